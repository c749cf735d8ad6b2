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

    // The user's language, when a translation for it is shipped.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
#else
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
#endif
        app.installTranslator(&qtTranslator);
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("quorlin"), QStringLiteral("_"), QStringLiteral("translations")))
        app.installTranslator(&translator);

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
