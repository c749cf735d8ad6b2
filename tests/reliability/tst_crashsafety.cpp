// A program killed (SIGKILL) while it writes one of its files leaves either
// the previous file or the new one, never a mix or a truncated file.
//
// The test binary is its own child: started with QUORLIN_SAVE_LOOP naming a
// kind of file, its initTestCase builds the device window on the shipped
// data, writes the file's two versions once (and keeps copies of them), then
// saves the two versions alternately for ever. The parent kills it, either at
// a random moment or while the child is stopped with the new version's file
// open for writing (seen in /proc), and checks what is left on disk.

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "measurement/vexo_qwtplotform.h"
#include "reliabilityfixture.h"

using Reliability::Window;

namespace {

const char *const childVariable = "QUORLIN_SAVE_LOOP";

QString targetOf(const QString &kind)
{
    if (kind == QLatin1String("settings"))
        return Reliability::settingsFile();
    if (kind == QLatin1String("custom sensors"))
        return Reliability::customSensorFile();
    if (kind == QLatin1String("configuration"))
        return Reliability::homeFile(QStringLiteral("crash/configuration.xml"));
    if (kind == QLatin1String("register export"))
        return Reliability::homeFile(QStringLiteral("crash/registers.csv"));
    return Reliability::homeFile(QStringLiteral("crash/data.txt"));
}

// A custom carbon monoxide cell whose description is long enough to make
// the files that hold it large (so that writing them takes a while).
QDomElement bigSensor(QDomDocument &doc, const QString &partNumber, int variant, int descriptionLength)
{
    return Vexo_Test::customSensorElement(
        doc, QStringLiteral("CO"),
        {{"Part_Number", partNumber},
         {"Custom", "yes"},
         {"Description", QStringLiteral("variant %1 ").arg(variant) + QString(descriptionLength, QLatin1Char('a' + variant))},
         {"Sensitivity_(nA/ppm)", "60 to 70"},
         {"Zero_Level_(nA)", "0"},
         {"Full_Scale_Range_(ppm)", "500"},
         {"Bias_Voltage_(mV)", "0"},
         {"Number_of_Wire", "3"}});
}

bool addSensor(Window &window, const QString &partNumber, int variant, int descriptionLength)
{
    QDomDocument doc;
    return window.loadCustomSensorNode(bigSensor(doc, partNumber, variant, descriptionLength));
}

// The child: saves the two versions of one kind of file alternately, for ever.
[[noreturn]] void saveLoop(const QString &kind)
{
    const QString target = targetOf(kind);
    QDir().mkpath(QFileInfo(target).absolutePath());
    Vexo_Test::ScriptedUi scripted;
    Window window;
    Vexo_RegisterWidget *gain = window.getRegisterMap()->registerWidget(QStringLiteral("TIA_GAIN"), 0, false);
    std::function<void(int)> save;

    if (kind == QLatin1String("configuration")) {
        // The active custom sensor goes into the file with all its columns.
        addSensor(window, QStringLiteral("REL-BIG"), 0, 1 << 20);
        window.activateSensor(QStringLiteral("CO"), QStringLiteral("REL-BIG"));
        save = [&](int variant) {
            gain->setValue(1 + variant);
            scripted.fileNames.enqueue(target);
            window.saveConfigXml();
        };
    } else if (kind == QLatin1String("settings")) {
        save = [&](int variant) {
            window.ui.checkBox_helpBar->setChecked(variant == 1);
            window.saveSettings();
        };
    } else if (kind == QLatin1String("custom sensors")) {
        for (int i = 1; i < 40; ++i)
            addSensor(window, QStringLiteral("REL-BIG-%1").arg(i), 0, 25000);
        save = [&](int variant) {
            addSensor(window, QStringLiteral("REL-BIG-0"), variant, 25000); // replaces the earlier one
            window.saveCustomSensors();
        };
    } else if (kind == QLatin1String("register export")) {
        save = [&](int variant) {
            gain->setValue(1 + variant);
            scripted.fileNames.enqueue(target);
            window.getRegisterMap()->saveRegister();
        };
    } else {
        Vexo_QwtPlotForm *plot = window.ui.frame_plot;
        save = [plot, &target, &scripted](int variant) {
            QVector<QPointF> points;
            points.reserve(100000);
            for (int i = 0; i < 100000; ++i)
                points.append(QPointF(i / 32.0, 1000.0 + (i % 97) + variant));
            plot->setCurveSamples(points);
            scripted.fileNames.enqueue(target);
            scripted.selectedFilters.enqueue(QStringLiteral("Data files (*.txt)"));
            plot->save();
        };
    }

    save(0);
    QFile::copy(target, target + QStringLiteral(".A"));
    save(1);
    QFile::copy(target, target + QStringLiteral(".B"));
    QFile ready(target + QStringLiteral(".ready"));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    for (int variant = 0;; variant ^= 1)
        save(variant);
}

char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() ? text.at(close + 2) : 0;
}

// Whether the file descriptor of the process is open for writing.
bool openForWriting(qint64 pid, const QString &fd)
{
    QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = info.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("flags:")) {
            bool ok = false;
            const int flags = line.mid(6).trimmed().toInt(&ok, 8);
            return ok && (flags & 3) != 0; // write only or read and write
        }
    }
    return false;
}

// True when the (stopped) process has a file open for writing that is or
// will become the target: the target itself, an unnamed temporary file or
// one named after the target, in the target's folder.
bool writingTarget(qint64 pid, const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath() + QLatin1Char('/');
    const QString base = QFileInfo(target).fileName();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    const QStringList entries = fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    for (const QString &fd : entries) {
        const QString link = QFile::symLinkTarget(fds.filePath(fd));
        if (!link.startsWith(folder) || !openForWriting(pid, fd))
            continue;
        const QString name = link.mid(folder.size());
        if (name == base || name.startsWith(base + QLatin1Char('.')) || name.contains(QLatin1String("(deleted)")))
            return true;
    }
    return false;
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(Vexo_Test::useShippedData());
        QVERIFY(QDir().mkpath(Reliability::homeFile(QStringLiteral(".Quorlin"))));
        if (qEnvironmentVariableIsSet(childVariable))
            saveLoop(QString::fromLocal8Bit(qgetenv(childVariable)));
    }

    void killedWhileSaving_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("large"); // large enough that a kill must be able to land inside the write
        QTest::newRow("configuration") << "configuration" << true;
        QTest::newRow("settings") << "settings" << false;
        QTest::newRow("custom sensors") << "custom sensors" << true;
        QTest::newRow("register export") << "register export" << false;
        QTest::newRow("data export") << "data export" << true;
    }

    void killedWhileSaving()
    {
        QFETCH(QString, kind);
        QFETCH(bool, large);
        const QString target = targetOf(kind);
        const bool xml = target.endsWith(QLatin1String(".xml"));
        const int rounds = 4;
        int insideWrite = 0;
        int leftovers = 0;

        for (int round = 0; round < rounds; ++round) {
            for (const char *suffix : {"", ".A", ".B", ".ready"})
                QFile::remove(target + QLatin1String(suffix));

            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(childVariable), kind);
            child.setProcessEnvironment(env);
            child.setWorkingDirectory(QDir::currentPath());
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.setStandardOutputFile(QProcess::nullDevice());
            child.start(QCoreApplication::applicationFilePath(), QStringList());
            QVERIFY(child.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target + QStringLiteral(".ready")), 30000);
            const QByteArray versionA = Reliability::bytes(target + QStringLiteral(".A"));
            const QByteArray versionB = Reliability::bytes(target + QStringLiteral(".B"));
            QVERIFY(!versionA.isEmpty());
            QVERIFY(versionA != versionB);
            if (xml) {
                QVERIFY(QDomDocument().setContent(versionA));
                QVERIFY(QDomDocument().setContent(versionB));
            }

            const qint64 pid = child.processId();
            if (round % 2 == 0) {
                // At a random moment of the save loop.
                QTest::qWait(int(QRandomGenerator::global()->bounded(5, 200)));
            } else {
                // Stop the child at random moments until it is caught with
                // the new file open for writing, then kill it there.
                QElapsedTimer timer;
                timer.start();
                while (timer.elapsed() < 5000) {
                    ::kill(pid_t(pid), SIGSTOP);
                    QElapsedTimer stopping;
                    stopping.start();
                    while (processState(pid) != 'T' && processState(pid) != 't' && stopping.elapsed() < 1000)
                        QThread::usleep(50);
                    if (writingTarget(pid, target)) {
                        ++insideWrite;
                        break;
                    }
                    ::kill(pid_t(pid), SIGCONT);
                    QThread::usleep(QRandomGenerator::global()->bounded(20, 3000));
                }
            }
            ::kill(pid_t(pid), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            const QByteArray left = Reliability::bytes(target);
            QVERIFY2(left == versionA || left == versionB,
                     qPrintable(QStringLiteral("round %1: %2 holds %3 bytes, neither version (%4 or %5 bytes)")
                                    .arg(round)
                                    .arg(target)
                                    .arg(left.size())
                                    .arg(versionA.size())
                                    .arg(versionB.size())));
            if (xml)
                QVERIFY(QDomDocument().setContent(left));

            // Temporary files a killed save leaves beside the target.
            const QFileInfo info(target);
            const QStringList rest = info.dir().entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
            for (const QString &name : rest) {
                if (!name.endsWith(QLatin1String(".A")) && !name.endsWith(QLatin1String(".B"))
                    && !name.endsWith(QLatin1String(".ready"))) {
                    ++leftovers;
                    QFile::remove(info.dir().filePath(name));
                }
            }
        }
        qInfo("%s: %d rounds, %d killed inside a write, %d temporary files left behind", qPrintable(kind), rounds,
              insideWrite, leftovers);
        if (large)
            QVERIFY2(insideWrite > 0, "no kill landed inside a write");
        if (kind == QLatin1String("custom sensors"))
            QFile::remove(target); // the other children start without the big sensors
    }
};

QTEST_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
