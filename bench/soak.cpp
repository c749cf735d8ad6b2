// Accelerated soak of a continuous measurement: the device window's own run
// loop on the simulated board, whose converter answers as fast as it is read
// (sample rate knob 0), until a given length of samples at 32 per second has
// been captured (24 hours by default: 2,764,800 samples). Then it checks that
// every captured sample was converted into every display mode's series and
// reports the wall time, the samples per second, the cost of a block at the
// start and at the end of the run, and the memory growth against the bytes
// the kept samples need.
//
// Two headlines: the memory growth per sample against the 2 bytes a
// sample's content is (a 16-bit code; its time follows from its index), with
// what a 30-day run would take (measured when the run is that long,
// otherwise extrapolated in proportion to the samples); and the run's samples
// per second against the board library's own single-sample rate (the
// transfers of a sample read with the functions looked up once), measured in
// the same process before and after the run.
//
//   soak [--hours H | --days D] [--first-run] [--quiet]
//
// The user's folder ~/.Quorlin of a fresh home is created first, as after the
// program's first run, so that the board library's diagnostic file and the
// program's log are written as they are for a user; --first-run leaves it
// out.
//
// Exit code 0 when every check passed. Not a test: the figures depend on the
// machine. scripts/soak builds and runs it (also under a leak checker).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "benchsupport.h"
#include "devicerun.h"
#include "window/zr2200.h"
#include "openedwindow.h"
#include "base/vexo_ui.h"

namespace {

// "VmRSS" or "VmHWM" of this process in bytes, from /proc/self/status.
qint64 statusBytes(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    // The file reports no size: read it whole, then look at its lines.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The device window, stopped by the sample count, with the cost of each block.
class SoakWindow : public Vexo_Test::Opened<ZR2200>
{
public:
    qint64 target = 0;    // samples to convert before the run is stopped
    QElapsedTimer clock;  // since the run started
    qint64 lastBlockNs = -1;
    QVector<qint64> blockNs; // time between the ends of two consecutive blocks
    qint64 stoppedAtNs = 0;

    void convertSamples(qint64 first, qint64 count) override
    {
        ZR2200::convertSamples(first, count);
        const qint64 now = clock.nsecsElapsed();
        if (lastBlockNs >= 0)
            blockNs.append(now - lastBlockNs);
        lastBlockNs = now;
        if (first + count >= target && ui.pushButton_run->isChecked()) {
            stoppedAtNs = now;
            ui.pushButton_run->setChecked(false); // as the user's Stop click
        }
    }

    // --- What the soak reads inside the program (the run's storage). ---
    // Samples read from the board, and kept by the window.
    qint64 captured() const { return captureThread.samplesRead(); }
    qint64 kept() const { return sampleTimes.size(); }
    // Samples kept in each display mode's series.
    QMap<int, qint64> keptByMode() const
    {
        QMap<int, qint64> lengths;
        for (auto it = displayValues.constBegin(); it != displayValues.constEnd(); ++it)
            lengths.insert(it.key(), it.value().size());
        return lengths;
    }
    // The time the window gives sample i, in seconds.
    double sampleTime(qint64 i) const { return sampleTimes.at(int(i)); }
    // What the kept samples need as the window stores them (the raw codes
    // as int, their times and one value per display mode as double), and
    // what its containers have reserved.
    qint64 neededBytes() const
    {
        return kept() * qint64(sizeof(int) + sizeof(double) * (1 + displayValues.size()));
    }
    qint64 reservedBytes() const
    {
        qint64 reserved = qint64(captureThread.samples.capacity()) * qint64(sizeof(int))
                          + qint64(sampleTimes.capacity()) * qint64(sizeof(double));
        for (const Vexo_Series &series : displayValues)
            reserved += qint64(series.capacity()) * qint64(sizeof(double));
        return reserved;
    }
};

// Mean of the block times in [from, to) in microseconds.
double meanMicroseconds(const QVector<qint64> &ns, int from, int to)
{
    from = qBound(0, from, ns.size());
    to = qBound(from, to, ns.size());
    if (to == from)
        return 0.0;
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += double(ns.at(i));
    return sum / (to - from) / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    double hours = 24.0;
    bool quiet = false;
    bool firstRun = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--hours" && i + 1 < argc)
            hours = std::atof(argv[++i]);
        else if (arg == "--days" && i + 1 < argc)
            hours = 24.0 * std::atof(argv[++i]);
        else if (arg == "--quiet")
            quiet = true;
        else if (arg == "--first-run")
            firstRun = true;
        else {
            std::fprintf(stderr, "usage: soak [--hours H | --days D] [--first-run] [--quiet]\n");
            return 2;
        }
    }
    if (!(hours > 0)) {
        std::fprintf(stderr, "soak: --hours must be positive\n");
        return 2;
    }

    // A home of its own, the working folder with the device data, the
    // simulated board answering as fast as it is read and keeping no record.
    const QString workDir = qEnvironmentVariableIsSet("QUORLIN_WORKDIR") ? qEnvironmentVariable("QUORLIN_WORKDIR")
                                                                         : QStringLiteral(QUORLIN_WORKDIR);
    // The user's folder exists from the second run on; then the board
    // library writes its diagnostic file there, and the program its log.
    Bench::Process process(argc, argv, true, workDir, !firstRun);
    if (!process.ready())
        return 2;
    const QTemporaryDir &home = process.home;
    const QString diagnosticFile = home.path() + QStringLiteral("/.Quorlin/diag_ZR2200.txt");
    if (qEnvironmentVariableIsEmpty("QUORLIN_EBDLL"))
        qputenv("QUORLIN_EBDLL", (workDir + QStringLiteral("/libebdll.so")).toLocal8Bit());
    qputenv("QUORLIN_SIM_SAMPLE_RATE", "0");
    qputenv("QUORLIN_SIM_RECORD_LIMIT", "1");
    qputenv("QUORLIN_SIM_SENSOR", "gas");
    qputenv("QUORLIN_SIM_CONCENTRATION", "50");
    Bench::SilentUi &ui = process.ui;

    const double rate = 32.0;
    const qint64 target = qint64(hours * 3600.0 * rate);
    int failures = 0;
    auto check = [&](bool ok, const QString &what) {
        if (!ok) {
            ++failures;
            std::fprintf(stderr, "soak: FAILED: %s\n", qPrintable(what));
        }
    };

    qint64 rssBefore = 0, rssAfter = 0, hwm = 0;
    double libraryRateBefore = 0, libraryRateAfter = 0;
    qint64 captured = 0, converted = 0, needed = 0, reserved = 0;
    QMap<int, qint64> seriesLengths;
    double wallSeconds = 0.0;
    QVector<qint64> blockNs;
    {
        SoakWindow window;
        window.target = target;
        window.showMaximized();
        window.setHardwareState(Vexo_Ui::exec(window.initializationDialog()) == QDialog::Accepted);
        check(window.windowTitle() == QLatin1String("ZR2200 v2.0.3.0"), QStringLiteral("the board came up"));
        check(window.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")), QStringLiteral("sensor selected"));
        ui.boxes.clear(); // the jumper information
        window.ui.tabWidget_centralWidget->setCurrentWidget(window.ui.tab_measurement);
        window.ui.radioButton_runContinous->setChecked(true);
        QCoreApplication::processEvents();

        libraryRateBefore = Bench::boardLibrarySampleRate(2.0);
        rssBefore = statusBytes("VmRSS");
        window.clock.start();
        window.ui.pushButton_run->click();
        Bench::waitUntilIdle(window); // the click may return before the run has ended
        wallSeconds = double(window.clock.nsecsElapsed()) / 1e9;
        rssAfter = statusBytes("VmRSS");
        hwm = statusBytes("VmHWM");
        libraryRateAfter = Bench::boardLibrarySampleRate(2.0);

        captured = window.captured();
        converted = window.kept();
        seriesLengths = window.keptByMode();
        needed = window.neededBytes();
        reserved = window.reservedBytes();
        blockNs = window.blockNs;

        check(ui.boxes.isEmpty(), QStringLiteral("no box during the run (%1)").arg(ui.boxes.join(QStringLiteral("; "))));
        check(!window.ui.pushButton_run->isChecked(), QStringLiteral("the run ended"));
        // The run is stopped once it has its samples; what the thread had
        // read by then is kept as well, so every captured sample is converted.
        check(converted >= target, QStringLiteral("converted %1 samples, wanted %2").arg(converted).arg(target));
        check(captured == converted, QStringLiteral("captured %1 == converted %2").arg(captured).arg(converted));
        check(seriesLengths.size() == window.ui.comboBox_display->count(),
              QStringLiteral("a series per display mode"));
        for (auto it = seriesLengths.constBegin(); it != seriesLengths.constEnd(); ++it)
            check(it.value() == converted, QStringLiteral("display mode %1 holds %2 values for %3 samples")
                                               .arg(it.key()).arg(it.value()).arg(converted));
        if (converted > 0) {
            check(qFuzzyCompare(window.sampleTime(converted - 1) + 1.0, double(converted - 1) / rate + 1.0),
                  QStringLiteral("the last sample's time"));
            // Every sample of the run in order, none twice, none skipped.
            bool ordered = true;
            for (qint64 i = 0; i < converted && ordered; i += 997)
                ordered = window.sampleTime(i) == double(i) / rate;
            check(ordered, QStringLiteral("sample times follow the sample index"));
        }
        window.close();
    }

    const int modes = seriesLengths.size();
    const qint64 growth = rssAfter - rssBefore;
    const int blocks = blockNs.size();
    const int tenth = qMax(1, blocks / 10);

    QTextStream out(stdout);
    out << "soak: " << hours << " h of samples at " << rate << " per second, display modes: " << modes << '\n';
    out << "  samples: captured " << captured << ", converted " << converted << " (wanted " << target << ")\n";
    out << "  wall time: " << QString::number(wallSeconds, 'f', 1) << " s, "
        << QString::number(wallSeconds > 0 ? converted / wallSeconds : 0.0, 'f', 0) << " samples per second ("
        << QString::number(wallSeconds > 0 ? converted / rate / wallSeconds : 0.0, 'f', 0) << " x real time)\n";
    out << "  block time: first tenth " << QString::number(meanMicroseconds(blockNs, 0, tenth), 'f', 1)
        << " us, last tenth " << QString::number(meanMicroseconds(blockNs, blocks - tenth, blocks), 'f', 1)
        << " us, whole run " << QString::number(meanMicroseconds(blockNs, 0, blocks), 'f', 1) << " us"
        << " (max " << QString::number(blocks ? *std::max_element(blockNs.begin(), blockNs.end()) / 1e6 : 0.0, 'f', 1)
        << " ms)\n";
    out << "  block time by tenth of the run (us):";
    for (int t = 0; t < 10 && blocks >= 10; ++t)
        out << ' ' << QString::number(meanMicroseconds(blockNs, t * blocks / 10, (t + 1) * blocks / 10), 'f', 0);
    out << '\n';
    out << "  memory: RSS " << QString::number(megabytes(rssBefore), 'f', 1) << " MiB before, "
        << QString::number(megabytes(rssAfter), 'f', 1) << " MiB after the run (peak "
        << QString::number(megabytes(hwm), 'f', 1) << " MiB); growth " << QString::number(megabytes(growth), 'f', 1)
        << " MiB for " << QString::number(megabytes(needed), 'f', 1) << " MiB of kept samples ("
        << QString::number(needed > 0 ? double(growth) / double(needed) : 0.0, 'f', 2) << " x), "
        << QString::number(megabytes(reserved), 'f', 1) << " MiB reserved by the vectors\n";
    if (!quiet)
        out << "  per sample: " << QString::number(converted > 0 ? double(growth) / converted : 0.0, 'f', 1)
            << " bytes of growth, " << QString::number(converted > 0 ? double(needed) / converted : 0.0, 'f', 1)
            << " bytes needed\n";
    // The content of a sample is its 16-bit code; its time is its index
    // over the rate.
    const double perSample = converted > 0 ? double(growth) / converted : 0.0;
    const qint64 month = qint64(30 * 24 * 3600 * rate);
    const bool monthRun = converted >= month;
    const double monthBytes = monthRun ? double(growth) : perSample * month;
    out << "HEADLINE memory: " << QString::number(perSample, 'f', 1) << " bytes of growth per sample, "
        << QString::number(perSample / 2.0, 'f', 1) << " x the 2 bytes of its content (target at most 4 bytes); "
        << "a 30-day run: " << QString::number(megabytes(qint64(monthBytes)), 'f', 0) << " MiB "
        << (monthRun ? "measured" : "extrapolated in proportion to the samples") << " (target: fits in 400 MB)\n";
    const double runRate = wallSeconds > 0 ? converted / wallSeconds : 0.0;
    const double libraryRate = std::max(libraryRateBefore, libraryRateAfter);
    out << "HEADLINE rate: the run took " << QString::number(runRate, 'f', 0)
        << " samples per second, the board library's single-sample rate is " << QString::number(libraryRate, 'f', 0)
        << " (before the run " << QString::number(libraryRateBefore, 'f', 0) << ", after "
        << QString::number(libraryRateAfter, 'f', 0) << "): "
        << QString::number(libraryRate > 0 ? 100.0 * runRate / libraryRate : 0.0, 'f', 1)
        << " % (target at least 70 %)\n";
    out << "  board library diagnostic file: "
        << (QFile::exists(diagnosticFile) ? QStringLiteral("%1 MiB").arg(megabytes(QFileInfo(diagnosticFile).size()), 0, 'f', 1)
                                          : QStringLiteral("none (no user folder yet)"))
        << '\n';
    const QString log = home.path() + QStringLiteral("/.Quorlin/Quorlin.log");
    out << "  program log: "
        << (QFile::exists(log) ? QStringLiteral("%1 MiB").arg(megabytes(QFileInfo(log).size()), 0, 'f', 1)
                               : QStringLiteral("none (no user folder yet)"))
        << '\n';
    out << (failures ? "soak: FAILED\n" : "soak: passed\n");
    out.flush();
    return failures ? 1 : 0;
}
