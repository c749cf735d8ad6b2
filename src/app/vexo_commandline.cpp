#include "app/vexo_commandline.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTranslator>

#include <cstdio>
#include <cstring>

#include "base/vexo_language.h"

namespace Vexo_CommandLine {

namespace {

enum class Request { Window, Help, Version };

// The program's own options answer on the terminal, without a display.
Request requestOf(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
            return Request::Help;
        if (!std::strcmp(argv[i], "--version"))
            return Request::Version;
    }
    return Request::Window;
}

QString usage()
{
    return QCoreApplication::translate("main",
                                       "Usage: quorlin [options]\n"
                                       "Evaluation program for the ZR2200 and ZR2202 sensor front ends.\n"
                                       "\n"
                                       "Options:\n"
                                       "  -h, --help     show this help and exit\n"
                                       "  --version      show the program's version and exit\n"
                                       "Other options are the toolkit's (for example -platform offscreen).\n"
                                       "\n"
                                       "Environment:\n"
                                       "  QUORLIN_EBDLL  the board library to load (default: libebdll.so beside the program)\n"
                                       "\n"
                                       "Files: the log, settings and custom sensors are in ~/.Quorlin.\n");
}

// The value of an option given as "-name value" or "--name value" (the
// toolkit's form); null when it is not given.
const char *optionValue(int argc, char *argv[], const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (!std::strcmp(arg + 1, name) && arg[0] == '-')
            return argv[i + 1];
    }
    return nullptr;
}

// Whether the toolkit will use its X11 platform and nothing else: named by
// -platform or QT_QPA_PLATFORM (without a fallback such as "wayland;xcb"),
// or neither, X11 being this toolkit's default.
bool usesOnlyX11(int argc, char *argv[])
{
    QString platform = QString::fromLocal8Bit(optionValue(argc, argv, "platform"));
    if (platform.isEmpty())
        platform = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM"));
    platform = platform.trimmed();
    return platform.isEmpty() || platform.section(QLatin1Char(':'), 0, 0) == QLatin1String("xcb");
}

// Why the X11 display named by -display or DISPLAY cannot be reached; empty
// when it can (or when that cannot be found out: then the toolkit says).
QString unreachableDisplay(int argc, char *argv[])
{
    const char *named = optionValue(argc, argv, "display");
    const QByteArray display = named ? QByteArray(named) : qgetenv("DISPLAY");
    if (display.isEmpty())
        return QCoreApplication::translate("main", "DISPLAY is not set");
    // The toolkit's own connection library, asked the way the toolkit will ask.
    QLibrary xcb(QStringLiteral("xcb"), 1);
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return QString();
    void *connection = connect(display.constData(), nullptr);
    const bool failed = !connection || hasError(connection);
    if (connection)
        disconnect(connection);
    return failed ? QCoreApplication::translate("main", "cannot connect to display %1").arg(QString::fromLocal8Bit(display))
                  : QString();
}

// Runs text() with the translators of the user's language and writes the
// result to the stream.
template <typename Text>
void say(int argc, char *argv[], std::FILE *stream, Text text)
{
    QCoreApplication app(argc, argv);
    QTranslator translator;
    QTranslator qtTranslator;
    Vexo_Language::installTranslators(app, translator, qtTranslator);
    std::fputs(text().toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The toolkit's X11 options, which it leaves in the arguments when another
// platform is in use: each with the number of values it takes.
int x11OptionValues(const QString &argument)
{
    QString name = argument;
    if (name.startsWith(QLatin1String("--")))
        name.remove(0, 1);
    if (name == QLatin1String("-display") || name == QLatin1String("-name") || name == QLatin1String("-visual"))
        return 1;
    if (name == QLatin1String("-nograb") || name == QLatin1String("-dograb"))
        return 0;
    return -1;
}

} // namespace

bool startsWindow(int argc, char *argv[])
{
    return requestOf(argc, argv) == Request::Window;
}

int beforeApplication(int argc, char *argv[])
{
    switch (requestOf(argc, argv)) {
    case Request::Version:
        say(argc, argv, stdout, [] { return QStringLiteral("Quorlin " QUORLIN_VERSION "\n"); });
        return 0;
    case Request::Help:
        say(argc, argv, stdout, usage);
        return 0;
    case Request::Window:
        break;
    }
    if (!usesOnlyX11(argc, argv))
        return -1;
    // Asked before the translators exist; the reason is told in the user's
    // language below.
    if (unreachableDisplay(argc, argv).isEmpty())
        return -1;
    say(argc, argv, stderr, [argc, argv] {
        return QCoreApplication::translate("main",
                                           "quorlin: no display found (%1); to run without one: "
                                           "QT_QPA_PLATFORM=offscreen quorlin\n")
            .arg(unreachableDisplay(argc, argv));
    });
    return NoDisplayExitCode;
}

int refuseUnknownArguments(const QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const int values = x11OptionValues(argument);
        if (values >= 0) {
            i += values;
            continue;
        }
        const QString refusal = argument.startsWith(QLatin1Char('-'))
                                    ? QCoreApplication::translate("main", "quorlin: unknown option %1\n")
                                    : QCoreApplication::translate("main", "quorlin: unexpected argument %1\n");
        std::fputs((refusal.arg(argument) + usage()).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return UsageExitCode;
    }
    return -1;
}

} // namespace Vexo_CommandLine
