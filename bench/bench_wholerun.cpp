// Views of a whole run after 24 hours and after 7 days of samples at 32 per
// second: how long the GUI thread is busy with each, from the user's action
// until everything it causes is done (the busy time in the 150 ms after the
// action returns counts too; the loop has been idle for 100 ms before).
//
// The run is a real continuous run of the device window on the simulated
// board, read as fast as the board gives samples, recorded in the run store
// as every run is, and stopped with the Run button once it has its samples:
//
//  - Stop to idle: from the Stop click to the end of the run, its whole-run
//    view and the paint (once per run);
//  - end-of-run view: the window's statistics and plot scale of the whole
//    run again, with the paint they cause (the hooks the run's end calls);
//  - repaint: a replot of the whole-run view;
//  - display switch: the next display mode chosen in the display list;
//  - histogram on, histogram off: the plot's histogram button;
//  - reopen: File > Runs..., the run selected and opened (read from the run
//    store, converted, shown);
//  - the reopened run's display switch, histogram on/off and repaint.
//
// Beside them, measured in the same run: the canvas-only bound for the
// whole-run picture (references.h), drawn from a min/max per pixel column
// taken beforehand, which is what a view costs that does not depend on the
// length of the run.
//
//   bench_wholerun [--repeat N] [--no-week]
//
// Runs offscreen in a temporary home. Not a test: the figures depend on the
// machine.

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include "benchsupport.h"
#include "devicerun.h"
#include "persistence/vexo_runsdialog.h"
#include "references.h"

namespace {

using namespace Bench;

constexpr qint64 Day32 = qint64(24) * 3600 * 32;

QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1) + QStringLiteral(" ms");
}

// The whole run's picture as one lowest and one highest value per pixel
// column of the canvas, taken from the plot's curve, and the view that
// shows all of it.
struct WholeRun {
    Shown columns;
    View view;
};

WholeRun summarise(const Vexo_QwtPlotForm *form, int width)
{
    WholeRun r;
    const int n = form->curvePointCount();
    if (n == 0)
        return r;
    const double left = form->curvePoint(0).x(), right = form->curvePoint(n - 1).x();
    double low = form->curvePoint(0).y(), high = low;
    QVector<double> lowest(width, qInf()), highest(width, -qInf());
    for (int i = 0; i < n; ++i) {
        const QPointF p = form->curvePoint(i);
        const int c = qBound(0, int((p.x() - left) / (right - left) * (width - 1)), width - 1);
        lowest[c] = std::min(lowest[c], p.y());
        highest[c] = std::max(highest[c], p.y());
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    for (int c = 0; c < width; ++c) {
        if (lowest[c] > highest[c])
            continue;
        const double t = left + (right - left) * c / (width - 1);
        r.columns.t << t << t;
        r.columns.v << lowest[c] << highest[c];
    }
    r.view.xMin = left;
    r.view.xMax = right;
    Vexo_Statistics::automaticRange(low, high, r.view.yMin, r.view.yMax);
    return r;
}

struct Row {
    QString name;
    QVector<double> ms;
};

class Measurer
{
public:
    Measurer(DeviceWindow &w, SimControl &sim, int repeat) : w(w), sim(sim), repeat(repeat) {}

    QVector<Row> measure(qint64 samples, double &referenceMs, qint64 &kept)
    {
        QVector<Row> rows;
        bool stopped = false;
        Row stop{QStringLiteral("Stop to idle (once)"), {}};
        w.blockArrived = [&](qint64 first, qint64 count) {
            if (!stopped && first + count >= samples) {
                stopped = true;
                meter.begin();
                stopRun(w);
            }
        };
        sim.setSampleRate(0);
        runUntilEnded(w);
        {
            QEventLoop loop;
            QTimer::singleShot(150, &loop, &QEventLoop::quit);
            loop.exec();
        }
        stop.ms << meter.end();
        w.blockArrived = nullptr;
        rows << stop;
        kept = w.samplesKept();

        Vexo_QwtPlotForm *form = w.plotForm();
        QComboBox *display = w.displayList();
        rows << repeated(QStringLiteral("end-of-run view"), [&]() {
            w.updateStatistics(false);
            w.updatePlotScale(false);
        });
        rows << repeated(QStringLiteral("repaint"), [&]() { form->plot()->replot(); });
        rows << repeated(QStringLiteral("display switch"),
                         [&]() { display->setCurrentIndex((display->currentIndex() + 1) % display->count()); });
        display->setCurrentIndex(0);
        BusyMeter::settle(100);
        rows << histogram(form);

        w.showRuns();
        Vexo_RunsDialog *runs = w.runsWindow();
        auto *table = runs->findChild<QTableWidget *>(QStringLiteral("tableWidget_runs"));
        auto *open = runs->findChild<QPushButton *>(QStringLiteral("pushButton_openRun"));
        table->selectRow(0); // the newest run: this one
        rows << repeated(QStringLiteral("reopen (File > Runs..., Open)"), [&]() { open->click(); }, 300);
        Vexo_QwtPlotForm *reopened = runs->plotForm();
        auto *runDisplay = runs->findChild<QComboBox *>(QStringLiteral("comboBox_runDisplay"));
        rows << repeated(QStringLiteral("reopened run: display switch"),
                         [&]() { runDisplay->setCurrentIndex((runDisplay->currentIndex() + 1) % runDisplay->count()); });
        rows << histogram(reopened, QStringLiteral("reopened run: "));
        rows << repeated(QStringLiteral("reopened run: repaint"), [&]() { reopened->plot()->replot(); });
        runs->hide();

        // The reference: the whole run's picture from its columns.
        const QSize canvas = form->plot()->canvas()->size();
        const WholeRun whole = summarise(form, canvas.width());
        CanvasBound bound;
        bound.setSize(canvas);
        QVector<double> times;
        QElapsedTimer timer;
        for (int i = 0; i < 5 * repeat; ++i) {
            timer.start();
            bound.draw(whole.columns.t.constData(), whole.columns.v.constData(), 0, whole.columns.t.size(), whole.view);
            times << timer.nsecsElapsed() / 1e6;
        }
        referenceMs = median(times);
        return rows;
    }

private:
    Row repeated(const QString &name, const std::function<void()> &action, int afterMs = 150)
    {
        Row row{name, {}};
        for (int i = 0; i < repeat; ++i)
            row.ms << meter.measure(action, afterMs);
        return row;
    }

    QVector<Row> histogram(Vexo_QwtPlotForm *form, const QString &prefix = QString())
    {
        Row on{prefix + QStringLiteral("histogram on"), {}}, off{prefix + QStringLiteral("histogram off"), {}};
        QAction *hist = form->histAction();
        for (int i = 0; i < repeat; ++i) {
            on.ms << meter.measure([&]() { hist->trigger(); });
            off.ms << meter.measure([&]() { hist->trigger(); });
        }
        return {on, off};
    }

    DeviceWindow &w;
    SimControl &sim;
    int repeat;
    BusyMeter meter;
};

} // namespace

int main(int argc, char *argv[])
{
    int repeat = 5;
    bool week = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--no-week")
            week = false;
        else {
            std::fprintf(stderr, "usage: bench_wholerun [--repeat N] [--no-week]\n");
            return 2;
        }
    }
    BoardProcess board(argc, argv, "0");
    if (!board.ready())
        return 2;
    Process &process = board.process;
    SimControl &sim = board.sim;
    DeviceWindow w;
    if (!bringUp(w, process.ui))
        return 2;

    QTextStream out(stdout);
    const QSize canvas = w.plotForm()->plot()->canvas()->size();
    out << "Whole-run views of the device window (" << canvas.width() << "x" << canvas.height()
        << " canvas): GUI thread busy from the action to everything it causes,\nmedians of " << repeat
        << " (longest in brackets):\n";
    out.flush();
    QVector<QPair<QString, qint64>> lengths = {{QStringLiteral("24 h"), Day32}};
    if (week)
        lengths << qMakePair(QStringLiteral("7 d"), 7 * Day32);
    for (const auto &length : lengths) {
        Measurer measurer(w, sim, repeat);
        double referenceMs = 0;
        qint64 kept = 0;
        const QVector<Row> rows = measurer.measure(length.second, referenceMs, kept);
        out << " after " << length.first << " (" << kept << " samples):\n";
        double worst = 0;
        for (const Row &row : rows) {
            const double m = median(row.ms);
            if (!row.name.startsWith(QLatin1String("Stop")) && !row.name.startsWith(QLatin1String("reopen ")))
                worst = std::max(worst, m);
            out << "    " << row.name.leftJustified(34) << ms(m) << " (" << ms(maximum(row.ms)) << ")\n";
        }
        out << "    canvas-only bound of the whole-run picture " << ms(referenceMs) << "\n";
        out << "  HEADLINE after " << length.first << ": slowest whole-run view " << ms(worst) << " (target under 30 ms at 7 d), "
            << QString::number(referenceMs > 0 ? worst / referenceMs : 0, 'f', 0) << " x the canvas-only bound\n";
        out.flush();
    }
    if (!process.ui.boxes.isEmpty())
        out << "boxes shown: " << process.ui.boxes.join(QStringLiteral("; ")) << "\n";
    out.flush();
    return 0;
}
