#ifndef VEXO_ADDRESSPOLICY_H
#define VEXO_ADDRESSPOLICY_H

// Which addresses the program hands to the desktop's opener. Document and
// update addresses can come from the settings file, which anyone who can
// write the user's home can change; the desktop opens whatever it is given
// (programs, other protocols, network shares). So only web pages (http and
// https with a host) and files inside the program's own documents folder are
// opened; the folder and the file are compared in their canonical form, so
// neither ".." nor a symbolic link leads out of it.

#include <QString>
#include <QUrl>

namespace Vexo_AddressPolicy {

// Empty when the desktop may open the address; otherwise the reason why not,
// as a sentence for the user.
QString refusal(const QUrl &url, const QString &documentsFolder);

// The canonical form of an absolute path whose last components need not
// exist: the existing part with its links resolved, the rest appended. Empty
// when the path cannot name anything (a dangling link, ".." after a component
// that does not exist, a NUL character).
QString resolvedPath(const QString &path);

} // namespace Vexo_AddressPolicy

#endif
