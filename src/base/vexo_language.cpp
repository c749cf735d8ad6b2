#include "base/vexo_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace Vexo_Language {

void installTranslators(QCoreApplication &app, QTranslator &translator, QTranslator &qtTranslator, const QString &folder)
{
    QLocale language(QLocale::English);
    const QStringList preferred = QLocale().uiLanguages();
    for (const QString &name : preferred) {
        const QLocale candidate(name);
        if (candidate.language() == QLocale::English)
            break;
        if (candidate.language() == QLocale::C) // "C", "POSIX" or a name the toolkit does not know
            continue;
        if (translator.load(candidate, QStringLiteral("quorlin"), QStringLiteral("_"), folder)) {
            app.installTranslator(&translator);
            language = candidate;
            break;
        }
    }
    if (language.language() != QLocale::English
        && qtTranslator.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
#else
                             QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
#endif
        app.installTranslator(&qtTranslator);
}

} // namespace Vexo_Language
