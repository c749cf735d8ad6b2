#ifndef VEXO_LANGUAGE_H
#define VEXO_LANGUAGE_H

// The user's language: the first of the preferred languages (LANGUAGE, then
// LC_ALL, LC_MESSAGES or LANG) that the program speaks. English is the
// language of the texts themselves; any other needs its translation,
// quorlin_<language>.qm, in the folder given. A user who prefers English to
// German gets English, also with a German fallback in the list. The
// toolkit's own texts (standard buttons, file dialogs) follow in the same
// language, when the system has them.

#include <QString>

class QCoreApplication;
class QTranslator;

namespace Vexo_Language {

void installTranslators(QCoreApplication &app, QTranslator &translator, QTranslator &qtTranslator,
                        const QString &folder = QStringLiteral("translations"));

} // namespace Vexo_Language

#endif
