// The per-user folder: file names whose bytes are not valid UTF-8 reach the
// system unchanged (in-process, through the toolkit's own conversion, and on
// the real program with such a home), and a folder that cannot be made is
// reported once.

#include <QtTest>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextDecoder>
#include <QTextEncoder>
#endif
#include <dirent.h>
#include <sys/stat.h>

#include "base/vexo_userfolder.h"
#include "program.h"
#include "testsupport.h"

using Vexo_Test::Program;

namespace {

bool isFile(const QByteArray &path)
{
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// The names in a folder, as the system has them.
QList<QByteArray> entriesOf(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class TestUserFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Vexo_UserFolder::keepFileNameBytes(); }

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    void namesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("/home/ann") << QStringLiteral("/home/ann");
        QTest::newRow("UTF-8") << QByteArray("/home/j\xc3\xb6rg \xe2\x82\xac \xf0\x9f\x98\x80")
                               << QString::fromUtf8("/home/j\xc3\xb6rg \xe2\x82\xac \xf0\x9f\x98\x80");
        QTest::newRow("not UTF-8") << QByteArray("/home/\xff\xfe") << QStringLiteral("/home/\xdcff\xdcfe");
        QTest::newRow("Latin-1") << QByteArray("/home/j\xf6rg") << QStringLiteral("/home/j\xdcf6rg");
        QTest::newRow("cut off") << QByteArray("a\xe2\x82") << QStringLiteral("a\xdce2\xdc82");
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QStringLiteral("\xdcc0\xdcaf");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xbf") << QStringLiteral("\xdced\xdcb3\xdcbf");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\xdcf4\xdc90\xdc80\xdc80");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfx") << QStringLiteral("\xfeffx");
    }

    void namesKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(QFile::decodeName(bytes), text);
        QCOMPARE(QFile::encodeName(text), bytes);
        QCOMPARE(QString::fromLocal8Bit(bytes).toLocal8Bit(), bytes);

        // Read byte by byte, as a stream may get it: the same text (the dot
        // ends what the last bytes began).
        QTextDecoder decoder(QTextCodec::codecForLocale(), QTextCodec::IgnoreHeader);
        QString pieces;
        for (const char c : bytes + '.')
            pieces += decoder.toUnicode(&c, 1);
        QCOMPARE(pieces, text + QLatin1Char('.'));
    }

    void textsWithoutBytesAreEncodedAsUtf8()
    {
        QCOMPARE(QFile::encodeName(QStringLiteral("a\xd800z")), QByteArray("a?z")); // a lone high surrogate
        QCOMPARE(QFile::encodeName(QStringLiteral("a\xdc20z")), QByteArray("a?z")); // not one of the kept bytes
        // A pair split over two pieces of a stream.
        QTextEncoder encoder(QTextCodec::codecForLocale(), QTextCodec::IgnoreHeader);
        const QString face = QString::fromUtf8("\xf0\x9f\x98\x80");
        QByteArray encoded = encoder.fromUnicode(face.left(1));
        encoded += encoder.fromUnicode(face.mid(1));
        QCOMPARE(encoded, QByteArray("\xf0\x9f\x98\x80"));
    }
#endif

    // The real program with a home whose name is not UTF-8 keeps its files
    // in that very folder; no folder of another name appears.
    void homeThatIsNotUtf8()
    {
        const QByteArray base = QFile::encodeName(QDir::current().absoluteFilePath(QStringLiteral("homes")));
        QVERIFY(QDir().mkpath(QFile::decodeName(base)));
        const QByteArray home = base + "/\xff\xfe";
        QVERIFY(::mkdir(home.constData(), 0700) == 0);

        Program program;
        program.socketPath = QFile::decodeName(base) + QStringLiteral("/automation.sock");
        // HOME is given by the shell from octal escapes, so that nothing of
        // this process's own conversion takes part in naming it.
        QProcessEnvironment env = Vexo_Test::environmentWith({{QStringLiteral("QUORLIN_AUTOMATION"), program.socketPath},
                                                             {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                                             {QStringLiteral("QUORLIN_BASE"), QFile::decodeName(base)}});
        program.process.setProcessEnvironment(env);
        program.process.setWorkingDirectory(Vexo_Test::dataDir());
        program.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.process.start(QStringLiteral("/bin/sh"),
                              {QStringLiteral("-c"), QStringLiteral("HOME=\"$(printf '%s/\\377\\376' \"$QUORLIN_BASE\")\" "
                                                                    "exec \"$QUORLIN_EXECUTABLE\"")});
        QVERIFY(program.process.waitForStarted(10000));
        QElapsedTimer timer;
        timer.start();
        while (program.socket.state() != QLocalSocket::ConnectedState && timer.elapsed() < 30000
               && program.process.state() == QProcess::Running) {
            program.socket.connectToServer(program.socketPath);
            if (!program.socket.waitForConnected(500))
                QTest::qWait(50);
        }
        QCOMPARE(program.socket.state(), QLocalSocket::ConnectedState);
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")), qPrintable(program.last));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        // The toolkit cannot carry such a name: the folder is not used at
        // all, and the user is told.
        QCOMPARE(program.messages().filter(QStringLiteral("cannot be created")).size(), 1);
        QVERIFY(program.finish());
        QList<QByteArray> names = entriesOf(base);
        names.removeAll("automation.sock");
        QCOMPARE(names, QList<QByteArray>{"\xff\xfe"});
        QCOMPARE(entriesOf(home), QList<QByteArray>());
        return;
#endif
        QCOMPARE(program.messages().filter(QStringLiteral("Warning")), QStringList());

        // A custom sensor of this session, written at once.
        QVERIFY2(!program.selectFirstSensor(QStringLiteral("CO")).isEmpty(), qPrintable(program.last));
        QCOMPARE(program.command(QStringLiteral("click pushButton_copySensor")), QStringLiteral("ok"));
        QVERIFY2(program.waitForAnswer(QStringLiteral("modal"), QStringLiteral("Custom Sensor")), qPrintable(program.last));
        QCOMPARE(program.command(QStringLiteral("done 1")), QStringLiteral("ok"));
        const QByteArray folder = home + "/.Quorlin/";
        QVERIFY(QTest::qWaitFor([&]() { return isFile(folder + ".Custom_Sensor_ZR2200.xml"); }, 10000));
        QVERIFY(program.finish());

        QList<QByteArray> names = entriesOf(base);
        names.removeAll("automation.sock");
        QCOMPARE(names, QList<QByteArray>{"\xff\xfe"});
        QCOMPARE(entriesOf(home), QList<QByteArray>{".Quorlin"});
        const QList<QByteArray> files = entriesOf(folder);
        for (const QByteArray &name : {QByteArray("Quorlin.log"), QByteArray(".Settings_ZR2200.xml"),
                                       QByteArray(".Custom_Sensor_ZR2200.xml"), QByteArray("diag_ZR2200.txt")})
            QVERIFY2(files.contains(name), name.constData());
    }

    // On a first start the folder is there before the window is built, so
    // the log has what the building wrote too.
    void firstStartIsLoggedFromItsBeginning()
    {
        const QString home = QDir::current().absoluteFilePath(QStringLiteral("fresh"));
        QVERIFY(QDir().mkpath(home));
        Program program;
        QVERIFY(program.start(home));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")), qPrintable(program.last));
        QVERIFY(program.finish());
        const QString log = Vexo_Test::readFile(home + QStringLiteral("/.Quorlin/Quorlin.log"));
        for (const char *line : {"DEBUG : Running SetEbDLLLogFilename", "DEBUG : Set DLL Event Callback"})
            QVERIFY2(log.contains(QLatin1String(line)), line);
    }

    // A file where the folder belongs: the real program says so once, at
    // start, and goes on.
    void folderThatCannotBeMade()
    {
        const QString home = QDir::current().absoluteFilePath(QStringLiteral("blocked"));
        QVERIFY(QDir().mkpath(home));
        QFile blocker(home + QStringLiteral("/.Quorlin"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        Program program;
        QVERIFY(program.start(home));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")), qPrintable(program.last));
        QCOMPARE(program.messages(), QStringList(QStringLiteral("Warning|Warning|The folder %1/.Quorlin cannot be created: "
                                                                "Not a directory\nThe settings, the custom sensors and the "
                                                                "log of this session are not kept.")
                                                     .arg(home)));
        QVERIFY2(!program.selectFirstSensor(QStringLiteral("CO")).isEmpty(), qPrintable(program.last));
        QCOMPARE(program.command(QStringLiteral("click pushButton_copySensor")), QStringLiteral("ok"));
        QVERIFY2(program.waitForAnswer(QStringLiteral("modal"), QStringLiteral("Custom Sensor")), qPrintable(program.last));
        QCOMPARE(program.command(QStringLiteral("done 1")), QStringLiteral("ok"));
        QVERIFY(program.waitFor(QStringLiteral("modal"), [](const QString &a) { return a.isEmpty(); }));
        QCOMPARE(program.messages().filter(QStringLiteral("Warning")), QStringList());
        QVERIFY(program.finish());
        QVERIFY(QFileInfo(home + QStringLiteral("/.Quorlin")).isFile());
    }
};

QTEST_MAIN(TestUserFolder)
#include "tst_userfolder.moc"
