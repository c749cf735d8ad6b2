/* Preloaded into the AddressSanitizer test run (scripts/sanitize). The media
 * framework's plug-ins (VLC's) keep memory from their start-up code and are
 * unloaded before LeakSanitizer reports at exit; their stack frames then have
 * no module name and cannot be told from the program's own. Keeping exactly
 * those plug-ins loaded lets scripts/lsan.supp name them. Every other library
 * is unloaded as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

int dlclose(void *handle)
{
    static int (*real_dlclose)(void *);
    struct link_map *map = NULL;
    if (!real_dlclose)
        real_dlclose = (int (*)(void *))dlsym(RTLD_NEXT, "dlclose");
    if (handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name
        && strstr(map->l_name, "/vlc/plugins/"))
        return 0;
    return real_dlclose(handle);
}
