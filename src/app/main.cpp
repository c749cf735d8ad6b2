#include <QApplication>

#include "app/messagehandler.h"
#include "device/zr2200.h"
#include "window/vexo_ui.h"

int main(int argc, char *argv[])
{
    qInstallMessageHandler(messageHandler);
    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QStringLiteral("plugins"));

    int code = 0;
    {
        ZR2200 window;
        window.showMaximized();
        window.loadSettings();
        const int result = Vexo_Ui::exec(window.initializationDialog());
        window.setHardwareState(result == QDialog::Accepted);
        code = app.exec();
    }
    return code;
}
