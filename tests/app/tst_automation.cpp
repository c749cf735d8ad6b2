// The automation commands that show or hide a widget and that pick a tab,
// executed directly on a small window, what set lets into a spin box, and the
// answers it gives to boxes; the socket: what it leaves at its path and how it
// treats a line without end.

#include <QtTest>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLocalSocket>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/vexo_automation.h"
#include "registers/vexo_registerspinbox.h"
#include "logcapture.h"
#include "program.h"

namespace {

// Tests that need a second server put another path in the variable, while this one stays with the
// server that init() starts.
QString socketPath()
{
    return QDir::homePath() + QStringLiteral("/automation.sock");
}

// Sends a line to the server at path and waits for the answer line; empty
// when there is none.
QString ask(const QString &path, const QByteArray &line)
{
    // The socket is local to the call, so each question is a connection of its own that ends on
    // return.
    QLocalSocket client;
    client.connectToServer(path);
    if (!client.waitForConnected(5000))
        return QString();
    // write() only buffers the bytes. They go out while the wait below runs the event loop, which
    // also lets the server in this thread read them and answer.
    client.write(line);
    // The server answers in this thread's event loop.
    if (!QTest::qWaitFor([&]() { return client.canReadLine(); }, 5000))
        return QString();
    // Trimming takes off the line end, so the answer compares equal to plain text. An empty answer
    // therefore looks the same as no answer at all.
    return QString::fromUtf8(client.readLine()).trimmed();
}

// A socket file such as a killed program leaves behind: bound, never
// listened on, closed without removing it.
bool leaveStaleSocket(const QString &path)
{
    // The socket address takes raw bytes, so the name is converted to the encoding that the file
    // system uses.
    const QByteArray name = QFile::encodeName(path);
    // Zeroing the whole address also ends the copied path: memcpy() below brings no terminating
    // zero with it.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused too, because one byte must remain for the terminating zero: with a
    // 108-byte sun_path, 107 bytes fit and 108 do not.
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // bind() is what creates the file at the path, and it fails when something already stands
    // there. Without a listen() a later connect is refused, which is how the path shows itself as
    // stale.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    // close() frees the descriptor but leaves the file, so true means that the stale socket now
    // lies at the path.
    return bound;
}

} // namespace

// Qt Test calls init() before and cleanup() after every test function and every data row, so each
// row meets a fresh server and window. Most tests call execute() directly; the later ones go
// through the socket and so depend on the event loop running.
class TestAutomation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Vexo_Automation> automation;
    std::unique_ptr<QMainWindow> window;
    // The dock and the tabs belong to the window. These pointers dangle after cleanup() until
    // init() sets them again.
    QDockWidget *dock = nullptr;
    QTabWidget *tabs = nullptr;

private slots:
    void init()
    {
        // The variable must be set before the server is started, and set anew each time, since
        // some tests point it at another path and leave it so.
        qputenv("QUORLIN_AUTOMATION", socketPath().toLocal8Bit());
        // The caller owns the returned server. A null pointer means that none is listening, and
        // the test then stops here.
        automation.reset(Vexo_Automation::startIfRequested());
        QVERIFY(automation);
        window.reset(new QMainWindow);
        window->setWindowTitle(QStringLiteral("Automated"));
        tabs = new QTabWidget(window.get());
        tabs->setObjectName(QStringLiteral("tabWidget_centralWidget"));
        // The order of the tabs gives the indices that setPicksATab() expects: 0, 1 and 2. The
        // first one stays current until a command picks another.
        tabs->addTab(new QLabel(QStringLiteral("one")), QStringLiteral("Virtual Device"));
        tabs->addTab(new QLabel(QStringLiteral("two")), QStringLiteral("Measurement"));
        tabs->addTab(new QLabel(QStringLiteral("three")), QStringLiteral("Sensor Database"));
        window->setCentralWidget(tabs);
        dock = new QDockWidget(QStringLiteral("Register Map"), window.get());
        // Commands find their target by object name, so the names set here must match those
        // written in the tests.
        dock->setObjectName(QStringLiteral("dockWidget_register"));
        window->addDockWidget(Qt::BottomDockWidgetArea, dock);
        // Only column 1 gets items. Column 0 stays without any, for the case of a column that has
        // rows but no cell contents.
        auto *table = new QTableWidget(3, 2, window.get());
        table->setObjectName(QStringLiteral("tableWidget_figures"));
        for (int row = 0; row < 3; ++row)
            table->setItem(row, 1, new QTableWidgetItem(QStringLiteral("value %1").arg(row)));
        // An object with a name that is neither a widget nor a table, for the commands that must
        // refuse it.
        auto *action = new QAction(QStringLiteral("Save"), window.get());
        action->setObjectName(QStringLiteral("action_save"));
        // isVisible() is true only while the parents are shown too, so without this the dock could
        // not become visible by a command.
        window->show();
        // Hidden after the window is shown, so that showAndHideAWidget() starts from an invisible
        // dock.
        dock->hide();
        automation->setWindow(window.get());
    }

    // Deleting the window takes its children along, including the fields that a test added. The
    // server must go as well, or the next init() would find the path still listened on and get no
    // server.
    void cleanup()
    {
        window.reset();
        automation.reset();
    }

    void showAndHideAWidget()
    {
        QCOMPARE(automation->execute(QStringLiteral("visible dockWidget_register")), QStringLiteral("0"));
        QCOMPARE(automation->execute(QStringLiteral("show dockWidget_register")), QStringLiteral("ok"));
        QVERIFY(dock->isVisible());
        QCOMPARE(automation->execute(QStringLiteral("visible dockWidget_register")), QStringLiteral("1"));
        QCOMPARE(automation->execute(QStringLiteral("hide dockWidget_register")), QStringLiteral("ok"));
        QVERIFY(!dock->isVisible());
    }

    void showRefusesWhatIsNotAWidget_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        // The name exists here but is of the wrong kind, which gets a different error from a name
        // that is not found at all.
        QTest::newRow("action") << "show action_save" << "error: action_save is not a widget";
        QTest::newRow("missing") << "hide dockWidget_nothing" << "error: no object dockWidget_nothing";
    }

    void showRefusesWhatIsNotAWidget()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QCOMPARE(automation->execute(command), answer);
    }

    void setPicksATab_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("index");
        // Everything after the object name is the value, so a title with a blank needs no quoting.
        QTest::newRow("title with a space") << "Sensor Database" << "ok" << 2;
        // Indices count from zero: #1 is the second tab, and with three tabs #3 is the first one
        // out of range.
        QTest::newRow("index") << "#1" << "ok" << 1;
        // The beginning of a title is not enough: "Sensor" does not pick "Sensor Database". The
        // expected index 0 shows that a refused command leaves the current tab alone.
        QTest::newRow("unknown title") << "Sensor" << "error: tabWidget_centralWidget has no tab Sensor" << 0;
        QTest::newRow("index too large") << "#3" << "error: tabWidget_centralWidget has no tab #3" << 0;
    }

    void setPicksATab()
    {
        QFETCH(QString, value);
        QFETCH(QString, answer);
        QFETCH(int, index);
        QCOMPARE(automation->execute(QStringLiteral("set tabWidget_centralWidget ") + value), answer);
        QCOMPARE(tabs->currentIndex(), index);
    }

    // set gives a spin box a number only as typing it would: a register
    // field in its own base, any spin box within its range, nothing clamped.
    void setTakesANumberAsTypedIntoTheField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("after");
        QTest::newRow("hex field, upper case") << "spinBox_CMD" << "0xFF" << true << 255.0;
        // The field's base applies without a prefix as well: a5 is 10 * 16 + 5 = 165.
        QTest::newRow("hex field, no prefix") << "spinBox_CMD" << "a5" << true << 165.0;
        QTest::newRow("hex field, prefix alone") << "spinBox_CMD" << "0x" << false << 3.0;
        // 0x100 is 256, one above the field's range. The value stays at its starting 3 and is not
        // cut to 255.
        QTest::newRow("hex field, too large") << "spinBox_CMD" << "0x100" << false << 3.0;
        QTest::newRow("limit within range") << "doubleSpinBox_sampleLimit" << "5" << true << 5.0;
        // The limit's range ends at 1000, so clamping would give 1000; the expected 10 is the
        // value from before the command.
        QTest::newRow("limit beyond range") << "doubleSpinBox_sampleLimit" << "1e9" << false << 10.0;
        QTest::newRow("limit not a number") << "doubleSpinBox_sampleLimit" << "nan" << false << 10.0;
    }

    void setTakesANumberAsTypedIntoTheField()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        QFETCH(double, after);
        // Both fields are made in every row, whichever one the row names. They are added after
        // setWindow(), so the command has to find objects that came later.
        auto *field = new Vexo_RegisterSpinBox(window.get());
        field->setObjectName(QStringLiteral("spinBox_CMD"));
        field->setRange(0, 255);
        field->setDisplayFormat(Vexo_RegisterSpinBox::Hexadecimal);
        field->setValue(3);
        auto *limit = new QDoubleSpinBox(window.get());
        limit->setObjectName(QStringLiteral("doubleSpinBox_sampleLimit"));
        limit->setRange(1, 1000);
        limit->setValue(10);
        // Giving both texts to one arg() call replaces them together, so a % within a value would
        // not be taken for a place marker.
        const QString answer = automation->execute(QStringLiteral("set %1 %2").arg(name, value));
        QCOMPARE(answer, taken ? QStringLiteral("ok") : QStringLiteral("error: %1 does not take %2").arg(name, value));
        // Reading both kinds of field as double lets one data column serve them; whole numbers
        // from 0 to 255 are exact in it.
        const double now = name == QLatin1String("spinBox_CMD") ? double(field->value()) : limit->value();
        QCOMPARE(now, after);
    }

    void columnReadsAWholeTableColumn()
    {
        // The cells are joined by the control character 0x1f, so blanks within a cell cannot be
        // mistaken for a boundary. The escape ends before the v because v is not a hexadecimal
        // digit.
        QCOMPARE(automation->execute(QStringLiteral("column tableWidget_figures 1")),
                 QStringLiteral("value 0\x1fvalue 1\x1fvalue 2"));
        // Three cells without items read as empty texts, which leaves just the two separators
        // between them; the number of rows can still be told.
        QCOMPARE(automation->execute(QStringLiteral("column tableWidget_figures 0")), QStringLiteral("\x1f\x1f"));
        QCOMPARE(automation->execute(QStringLiteral("column action_save 0")),
                 QStringLiteral("error: action_save is not a table with data"));
    }

    // A box without a queued answer gets the one answer every stand-in for
    // the user gives; a queued answer comes first.
    void boxesGetTheDefaultAnswer_data()
    {
        // Buttons travel as int, so the data table needs no registered type for the flags.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("answer");
        QTest::newRow("Ok") << int(QMessageBox::Ok) << int(QMessageBox::NoButton) << int(QMessageBox::Ok);
        QTest::newRow("default No") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
                                    << int(QMessageBox::No);
        QTest::newRow("default Yes") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes)
                                     << int(QMessageBox::Yes);
        // With no default button named, the agreeing button is expected: Yes here, and Save or Ok
        // before Cancel in the rows below.
        QTest::newRow("Yes or No") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::NoButton)
                                   << int(QMessageBox::Yes);
        QTest::newRow("Save or Cancel") << int(QMessageBox::Cancel | QMessageBox::Save) << int(QMessageBox::NoButton)
                                        << int(QMessageBox::Save);
        QTest::newRow("Ok or Cancel") << int(QMessageBox::Cancel | QMessageBox::Ok) << int(QMessageBox::NoButton)
                                      << int(QMessageBox::Ok);
        // A box that names no buttons still has to get an answer, and that is Ok.
        QTest::newRow("no buttons") << int(QMessageBox::NoButton) << int(QMessageBox::NoButton) << int(QMessageBox::Ok);
    }

    void boxesGetTheDefaultAnswer()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, answer);
        Vexo_Ui::Message box;
        box.title = QStringLiteral("Question");
        box.buttons = QMessageBox::StandardButtons(buttons);
        box.defaultButton = QMessageBox::StandardButton(defaultButton);
        QCOMPARE(int(Vexo_Ui::defaultAnswer(box)), answer);
        QCOMPARE(int(automation->message(box)), answer);
        // Cancel is queued for every row, even where the box has no such button: a queued answer
        // is given as it stands. It serves one box only, so the second call below is back at the
        // default.
        QCOMPARE(automation->execute(QStringLiteral("answer Cancel")), QStringLiteral("ok"));
        QCOMPARE(automation->message(box), QMessageBox::Cancel);
        QCOMPARE(int(automation->message(box)), answer);
    }

    // The variable may name any path: only a socket is replaced there.
    void whatStandsAtThePathIsLeft_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << "file";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("link to a file") << "link";
    }
    void whatStandsAtThePathIsLeft()
    {
        QFETCH(QString, kind);
        const QString target = QDir::homePath() + QStringLiteral("/notes.txt");
        // The bytes 0x01 and 0xff make any rewriting as text show up in the comparison at the end.
        const QByteArray content = kind == QLatin1String("empty") ? QByteArray() : QByteArray("keep me\n\x01\xff");
        {
            // The inner block closes the file, so its content is on disk before the server looks
            // at the path.
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(content), qint64(content.size()));
        }
        QString path = target;
        if (kind == QLatin1String("link")) {
            path = QDir::homePath() + QStringLiteral("/link.sock");
            // Creating a link fails when the name is taken, so one left from an earlier run is
            // removed first. This removes the link, not its target.
            QFile::remove(path);
            QVERIFY(QFile::link(target, path));
        }
        qputenv("QUORLIN_AUTOMATION", path.toLocal8Bit());
        Vexo_Test::LogCapture log;
        std::unique_ptr<Vexo_Automation> second(Vexo_Automation::startIfRequested());
        QVERIFY(!second);
        QCOMPARE(log.linesContaining(QStringLiteral("Automation: not listening on ") + path).size(), 1);
        // The link itself must survive, not just the file behind it; for the other two rows the
        // path must not have turned into a link.
        QCOMPARE(QFileInfo(path).isSymLink(), kind == QLatin1String("link"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(!client.waitForConnected(1000));
    }

    void staleSocketIsReplaced()
    {
        const QString path = QDir::homePath() + QStringLiteral("/stale.sock");
        QVERIFY(leaveStaleSocket(path));
        qputenv("QUORLIN_AUTOMATION", path.toLocal8Bit());
        // This server runs beside the one from init(), which is possible because the two paths
        // differ.
        std::unique_ptr<Vexo_Automation> second(Vexo_Automation::startIfRequested());
        QVERIFY(second);
        // The title command answers from the window, and init() gave it only to the first server.
        second->setWindow(window.get());
        QCOMPARE(ask(path, "title\n"), QStringLiteral("Automated"));
    }

    // Another program's live socket at the path is left to it.
    void liveSocketOfAnotherProgramIsLeftAlone()
    {
        Vexo_Test::LogCapture log;
        // The variable still names the path from init(), where the first server listens, and that
        // one plays the other program.
        std::unique_ptr<Vexo_Automation> second(Vexo_Automation::startIfRequested());
        QVERIFY(!second);
        QCOMPARE(log.linesContaining(QStringLiteral("Automation: not listening on %1: another program listens there")
                                         .arg(socketPath()))
                     .size(),
                 1);
        // The refused start must not have removed or taken over the socket: the first server still
        // answers at it.
        QCOMPARE(ask(socketPath(), "title\n"), QStringLiteral("Automated"));
    }

    // Only so many connections are served at once: one more is closed at
    // once, the others go on, and a place that becomes free is taken again.
    void connectionsAreBounded()
    {
        Vexo_Test::LogCapture log;
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        // Three clients more than are served. The system completes a connection before the server
        // accepts it, so waitForConnected() succeeds for the surplus ones too, and their closing
        // shows only later.
        for (int i = 0; i < Vexo_Automation::MaxClients + 3; ++i) {
            clients.push_back(std::make_unique<QLocalSocket>());
            clients.back()->connectToServer(socketPath());
            QVERIFY(clients.back()->waitForConnected(5000));
        }
        const auto served = [&clients](int i) {
            clients.at(size_t(i))->write("title\n");
            return QTest::qWaitFor([&]() { return clients.at(size_t(i))->canReadLine(); }, 5000)
                   && clients.at(size_t(i))->readLine().trimmed() == "Automated";
        };
        // The wait runs the event loop in which the server accepts the clients in turn. With 8
        // places, clients 8, 9 and 10 are the ones to be closed.
        for (int i = Vexo_Automation::MaxClients; i < int(clients.size()); ++i)
            QTRY_COMPARE_WITH_TIMEOUT(clients.at(size_t(i))->state(), QLocalSocket::UnconnectedState, 10000);
        for (int i = 0; i < Vexo_Automation::MaxClients; ++i) {
            QVERIFY2(served(i), qPrintable(QString::number(i)));
            QCOMPARE(clients.at(size_t(i))->state(), QLocalSocket::ConnectedState);
        }
        // The expected text contains the number 8 itself, so it must be changed together with
        // MaxClients.
        QCOMPARE(log.linesContaining(QStringLiteral("Automation: already 8 connections; another one is closed")).size(), 3);
        clients.front()->disconnectFromServer();
        // The server learns of the free place only when its event loop runs, so the question is
        // repeated until one connection is taken.
        QTRY_VERIFY_WITH_TIMEOUT(ask(socketPath(), "title\n") == QLatin1String("Automated"), 10000);
    }

    // The real program with few descriptors and many more clients than it
    // has: it serves its own few, and a run afterwards still works.
    void manyClientsLeaveTheProgramItsDescriptors()
    {
        const QString home = QDir::homePath() + QStringLiteral("/descriptors");
        QVERIFY(QDir().mkpath(home));
        Vexo_Test::Program program;
        // prlimit sets both the soft and the hard limit, so the program cannot have more than 200
        // descriptors open, fewer than the 300 clients that follow.
        QVERIFY(program.start(home, {{QStringLiteral("QUORLIN_SIM_SAMPLE_RATE"), QStringLiteral("320")}},
                              {QStringLiteral("prlimit"), QStringLiteral("--nofile=200:200")}));
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")), qPrintable(program.last));
        QVERIFY2(!program.selectFirstSensor(QStringLiteral("CO")).isEmpty(), qPrintable(program.last));
        std::vector<std::unique_ptr<QLocalSocket>> others;
        for (int i = 0; i < 300; ++i) {
            others.push_back(std::make_unique<QLocalSocket>());
            others.back()->connectToServer(program.socketPath);
            // The result is left unchecked on purpose: a connection that fails is as acceptable
            // here as one that is closed again.
            others.back()->waitForConnected(1000);
        }
        // Gives the program time to deal with the crowd, so that the next answer comes from a
        // program that has met it.
        QTest::qWait(500);
        QCOMPARE(program.command(QStringLiteral("title")), QStringLiteral("ZR2200 v2.0.3.0"));
        QCOMPARE(program.command(QStringLiteral("set radioButton_runLimit 1")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("set doubleSpinBox_sampleLimit 1")), QStringLiteral("ok"));
        QCOMPARE(program.command(QStringLiteral("click pushButton_run")), QStringLiteral("ok"));
        // The run was limited above, so it ends by itself; the button's text tells when.
        QVERIFY2(program.waitForAnswer(QStringLiteral("text pushButton_run"), QStringLiteral("Run|0")), qPrintable(program.last));
        QCOMPARE(program.process.state(), QProcess::Running);
        QVERIFY(program.finish());
    }

    // A line may be as long as the limit; past it without a line end the
    // connection is dropped, so the buffer never holds more than one line, and
    // the server goes on serving others.
    void lineLongerThanTheLimitDropsTheConnection_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("dropped");
        // The line end does not count towards the limit: MaxLineLength bytes and then a newline
        // still make an accepted line.
        QTest::newRow("at the limit") << Vexo_Automation::MaxLineLength << true << false;
        // The line is read before its end comes.
        QTest::newRow("at the limit, its end in a later read") << -Vexo_Automation::MaxLineLength << true << false;
        // No end is sent, so the server has to drop the connection on the length alone.
        QTest::newRow("one byte more") << Vexo_Automation::MaxLineLength + 1 << false << true;
        QTest::newRow("1 MiB") << 1024 * 1024 << false << true;
        // An end that does arrive does not save a line that is too long.
        QTest::newRow("1 MiB with an end") << 1024 * 1024 << true << true;
    }
    void lineLongerThanTheLimitDropsTheConnection()
    {
        QFETCH(int, length);
        QFETCH(bool, ended);
        QFETCH(bool, dropped);
        // A negative length marks a row whose line end is sent separately. The sign must be read
        // before abs() removes it.
        const bool endLater = length < 0;
        // The 5 letters of the command count towards the length: for 65536 bytes, 65531 blanks
        // follow them.
        length = std::abs(length);
        // "title" padded with blanks, which a command may carry.
        QByteArray line = "title" + QByteArray(length - 5, ' ');
        if (ended && !endLater)
            line += '\n';
        Vexo_Test::LogCapture log;
        QLocalSocket client;
        client.connectToServer(socketPath());
        QVERIFY(client.waitForConnected(5000));
        client.write(line);
        if (endLater) {
            // This may return once a part is written; the rest goes out while the wait below runs
            // the event loop.
            QVERIFY(client.waitForBytesWritten(5000));
            // The server has read what came so far.
            QTest::qWait(200);
            // A full line without its end is not yet too long, so the connection must still be
            // open when the newline follows.
            QCOMPARE(client.state(), QLocalSocket::ConnectedState);
            client.write("\n");
        }
        if (dropped) {
            QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 10000);
            // The overlong line must be discarded and not executed, so no answer may have come
            // before the closing.
            QVERIFY(!client.canReadLine());
            QCOMPARE(log.linesContaining(QStringLiteral("Automation: a line longer than 65536 bytes")).size(), 1);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(client.canReadLine(), 10000);
            QCOMPARE(QString::fromUtf8(client.readLine()).trimmed(), QStringLiteral("Automated"));
            QCOMPARE(client.state(), QLocalSocket::ConnectedState);
            QVERIFY(log.linesContaining(QStringLiteral("a line longer than")).isEmpty());
        }
        // Checked in every row: a new client is served whether or not the long line cost the other
        // its connection.
        QCOMPARE(ask(socketPath(), "title\n"), QStringLiteral("Automated"));
    }
};

// With the widgets module in use this macro creates a QApplication, which the window needs. The
// moc file is included below because the class with Q_OBJECT is defined in this source and not in
// a header.
QTEST_MAIN(TestAutomation)
#include "tst_automation.moc"
