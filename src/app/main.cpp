#include <QApplication>
#include <QCoreApplication>
#include <QTranslator>

#include <memory>

#include "base/messagehandler.h"
#include "app/vexo_commandline.h"
#include "base/vexo_language.h"
#include "app/vexo_quitsignals.h"
#include "app/vexo_automation.h"
#include "window/zr2200.h"
#include "base/vexo_userfolder.h"
#include "base/vexo_ui.h"

int main(int argc, char *argv[])
{
    // Before any file name is converted: the log's path is the first.
    Vexo_UserFolder::keepFileNameBytes();
    // The log lives in the program's folder: a window's start makes it
    // before the first message, so that a first start is logged from its
    // beginning. Whether it could not be made is said once the window is
    // there.
    if (Vexo_CommandLine::startsWindow(argc, argv))
        Vexo_UserFolder::make();
    qInstallMessageHandler(messageHandler);
    // --help and --version, and a start without a display, end here.
    if (const int code = Vexo_CommandLine::beforeApplication(argc, argv); code >= 0)
        return code;

    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QStringLiteral("plugins"));
    QTranslator translator;
    QTranslator qtTranslator;
    Vexo_Language::installTranslators(app, translator, qtTranslator);
    // The toolkit has taken its own options; anything else is refused.
    if (const int code = Vexo_CommandLine::refuseUnknownArguments(QCoreApplication::arguments()); code >= 0)
        return code;
    // Remote control for end-to-end tests; inactive unless requested.
    std::unique_ptr<Vexo_Automation> automation(Vexo_Automation::startIfRequested());

    // A logout, Ctrl+C or a closed terminal closes the window as Quit does.
    Vexo_QuitSignals quitSignals;

    int code = 0;
    {
        ZR2200 window;
        // The program ends with its window, whatever else is still open
        // (a dialog of its own without a parent would keep it running).
        QObject::connect(&window, &Quorlin::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        if (automation)
            automation->setWindow(&window);
        quitSignals.setWindow(&window);
        // A close for a signal asks nothing (unsaved changes included).
        QObject::connect(&quitSignals, &Vexo_QuitSignals::closeRequested, &window,
                         [&window]() { window.setUnattendedClose(true); });
        window.showMaximized();
        // Said once, at start, when nothing of this session can be kept.
        Vexo_UserFolder::ensure(&window);
        // In the background: what earlier runs left is known at once.
        window.openRunStore();
        window.loadSettings();
        // A window closed meanwhile (a signal while a box or the bring-up
        // waited) has done its close already, and no window is left to end
        // the loop.
        int result = QDialog::Rejected;
        if (window.isVisible())
            result = Vexo_Ui::exec(window.initializationDialog());
        if (window.isVisible()) {
            window.setHardwareState(result == QDialog::Accepted);
            code = app.exec();
        }
    }
    return code;
}
