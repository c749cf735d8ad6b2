#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

#include "app/messagehandler.h"
#include "app/vexo_automation.h"
#include "device/zr2200.h"
#include "window/vexo_ui.h"

int main(int argc, char *argv[])
{
    qInstallMessageHandler(messageHandler);
    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QStringLiteral("plugins"));

    // The user's language: the first of the preferred languages (LANGUAGE,
    // then LC_ALL, LC_MESSAGES or LANG) that the program speaks. English is
    // the language of the texts themselves; any other needs its translation
    // in the working folder. A user who prefers English to German gets
    // English, also with a German fallback in the list.
    QTranslator translator;
    QLocale language(QLocale::English);
    const QStringList preferred = QLocale().uiLanguages();
    for (const QString &name : preferred) {
        const QLocale candidate(name);
        if (candidate.language() == QLocale::English)
            break;
        if (candidate.language() == QLocale::C) // "C", "POSIX" or a name the toolkit does not know
            continue;
        if (translator.load(candidate, QStringLiteral("quorlin"), QStringLiteral("_"), QStringLiteral("translations"))) {
            app.installTranslator(&translator);
            language = candidate;
            break;
        }
    }
    // The toolkit's own texts (standard buttons, file dialogs) in the same
    // language, when the system has them.
    QTranslator qtTranslator;
    if (language.language() != QLocale::English
        && qtTranslator.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
#else
                             QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
#endif
        app.installTranslator(&qtTranslator);

    // Remote control for end-to-end tests; inactive unless requested.
    std::unique_ptr<Vexo_Automation> automation(Vexo_Automation::startIfRequested());

    int code = 0;
    {
        ZR2200 window;
        if (automation)
            automation->setWindow(&window);
        window.showMaximized();
        window.loadSettings();
        const int result = Vexo_Ui::exec(window.initializationDialog());
        window.setHardwareState(result == QDialog::Accepted);
        code = app.exec();
    }
    return code;
}
