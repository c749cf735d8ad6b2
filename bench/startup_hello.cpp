// The start-up benchmark's reference: a hello-world window with one QwtPlot,
// shown maximized as the program's window is, built with the same compiler
// flags and run with the same platform and environment; it reports when it
// was shown and first idle (startupprobe.h). Started by bench_startup.

#include <QMainWindow>
#include <qwt_plot.h>
#include <qwt_text.h>

#include "startupprobe.h"

int main(int argc, char *argv[])
{
    const long long mainNs = StartupProbe::now();
    StartupProbe::Application app(argc, argv, mainNs);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hello"));
    auto *plot = new QwtPlot(QwtText(QStringLiteral("Hello, world")), &window);
    plot->setCanvasBackground(QBrush(Qt::white));
    window.setCentralWidget(plot);
    app.mainWindow = &window;
    window.showMaximized();
    return app.execAndReport();
}
