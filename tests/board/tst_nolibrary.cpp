// Without the board library: every operation fails with its import failure
// and the initialisation stops at its first step; once the library is there
// the next use loads it.

#include <QLabel>
#include <QtTest>

#include "board/vexo_hardware.h"
#include "board/vexo_initdlldialog.h"
#include "boardtest.h"

// Runs the board wrappers while QUORLIN_EBDLL names a file that does not exist and checks how the
// failure reaches the caller: a false result, a log line, a warning box or the initialisation
// dialog. The variable is the state the tests share: initTestCase() saves its value, init()
// overwrites it before every test and data row, and cleanupTestCase() puts it back. Qt Test runs
// the slots in declaration order, so the test that really loads the library has to stay last.
class TestNoLibrary : public QObject
{
    Q_OBJECT

private:
    QByteArray simulator;

private slots:
    // Runs once before the first init(), the last moment at which the variable still holds the
    // simulator's path. A failure here makes Qt Test skip the tests.
    void initTestCase()
    {
        simulator = qgetenv("QUORLIN_EBDLL");
        QVERIFY(!simulator.isEmpty());
    }

    void init()
    {
        qputenv("QUORLIN_EBDLL", QByteArray("/nonexistent/libebdll.so"));
    }

    void cleanupTestCase()
    {
        qputenv("QUORLIN_EBDLL", simulator);
    }

    // The name is worked out on each call: removing the variable between two calls in one test
    // already changes the answer.
    void libraryFileName()
    {
        QCOMPARE(ebdllFileName(), QStringLiteral("/nonexistent/libebdll.so"));
        qunsetenv("QUORLIN_EBDLL");
        // Beside the executable first.
        QCOMPARE(ebdllFileName(), QCoreApplication::applicationDirPath() + QStringLiteral("/ebdll"));
    }

    // The number selects the case in the switch of the test function. The expected import is the
    // first board function the operation needs, so reads too can name EbNewestHardwareWrite.
    void everyOperationFailsWithItsImportFailure_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QStringList>("logLines");
        QTest::newRow("ReadI2C") << 0 << QStringList({"Failed to import EbNewestHardwareWrite"});
        QTest::newRow("WriteI2C") << 1 << QStringList({"Failed to import EbNewestHardwareWrite"});
        QTest::newRow("ReadSPI") << 2 << QStringList({"Failed to import EbNewestHardwareWrite"});
        QTest::newRow("ReadSPI_FPGA") << 3 << QStringList({"Failed to import EbNewestHardwareWrite"});
        QTest::newRow("WriteSPI_FPGA") << 4
                                       << QStringList({"Running WriteSPI_FPGA write value 0x03 to address 0x12",
                                                       "Failed to import EbNewestHardwareWrite"});
        QTest::newRow("ReadSample") << 5 << QStringList({"Failed to import EbNewestHardwareWrite"});
        QTest::newRow("StartStreamRead") << 6 << QStringList({"Failed to import EbStartStreamRead"});
        QTest::newRow("GetStreamData") << 7 << QStringList({"Failed to import EbGetStreamData"});
        QTest::newRow("CaptureData") << 8
                                     << QStringList({"Running EbBoardWriteCaptureStart",
                                                     "Failed to import EbBoardWriteCaptureStart"});
        QTest::newRow("GetSamplingFrequency") << 9
                                              << QStringList({"Running GetSamplingFrequency",
                                                              "Failed to import EbGetSamplingFrequency"});
        QTest::newRow("SetEbDLLLogFilename") << 10
                                             << QStringList({"Running SetEbDLLLogFilename",
                                                             "Failed to import EbDebugModuleSetOutputFilename"});
    }

    void everyOperationFailsWithItsImportFailure()
    {
        QFETCH(int, operation);
        QFETCH(QStringList, logLines);
        LogCapture log;
        EbWord value = 7;
        int sample = 0;
        int buffer[4] = {};
        double frequency = 0;
        // Starts as true, so the check below passes only if the call itself returned false.
        bool ok = true;
        switch (operation) {
        case 0: ok = ReadI2C(1, 0x12, value); break;
        case 1: ok = WriteI2C(1, 0x12, 3); break;
        case 2: ok = ReadSPI(0x12, value); break;
        case 3: ok = ReadSPI_FPGA(0x12, value); break;
        case 4: ok = WriteSPI_FPGA(0x12, 3); break;
        case 5: ok = ReadSample(sample); break;
        case 6: ok = StartStreamRead(32, 32); break;
        // The size here is in bytes, 16 for four ints, while CaptureData below counts samples.
        case 7: ok = GetStreamData(buffer, sizeof(buffer), value); break;
        case 8: ok = CaptureData(4, buffer, value); break;
        case 9: ok = GetSamplingFrequency(0, frequency); break;
        default: ok = SetEbDLLLogFilename(QByteArray("diag.txt")); break;
        }
        QVERIFY(!ok);
        QCOMPARE(log.lines(), logLines);
    }

    void boxesWithoutTheLibrary()
    {
        Vexo_Test::ScriptedUi user;
        QObject window;
        QVERIFY(!SetDLLEventCallback(&window));
        QVERIFY(!StopStreamRead());
        QCOMPARE(user.shown(), QStringList({"Warning|Failed to import EbBoardConfigureDllEventCallback",
                                            "Warning|Failed to import EbStopStreamRead"}));
        QCOMPARE(ReadLastError(), QStringLiteral("Failed to import EbBoardReadLastError"));
        LogCapture log;
        CloseBoard();
        // A failed EbBoardClose does not end the sequence: EbShutdown is still tried.
        QCOMPARE(log.lines(), QStringList({"Running EbBoardClose", "Failed to import EbBoardClose", "Running EbShutdown",
                                           "Failed to import EbShutdown"}));
    }

    void initialisationFindsNoHardware()
    {
        Vexo_InitDLLDialog dialog;
        dialog.setProgramVersion(2, 0, 3, 0);
        LogCapture log;
        QCOMPARE(runInitialisation(&dialog), int(QDialog::Rejected));
        // The label is found by its object name; renaming it would make findChild() return null.
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("No Hardware Detected"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Error"));
        QCOMPARE(log.lines(QtCriticalMsg), QStringList({"No Hardware Detected"}));
        QCOMPARE(dialog.libraryVersionText(), QStringLiteral("N/A"));
        QCOMPARE(dialog.programVersionText(), QStringLiteral("2.0.3.0")); // known without a board
    }

    void libraryThatAppearsIsLoadedOnTheNextUse()
    {
        // Fails on purpose first: the same lookup must succeed once the path is right, so a miss
        // may not be remembered.
        QVERIFY(!resolveEbFunction("EbBoardOpen"));
        qputenv("QUORLIN_EBDLL", simulator);
        QVERIFY(resolveEbFunction("EbBoardOpen"));
        Vexo_InitDLLDialog dialog;
        QCOMPARE(runInitialisation(&dialog), int(QDialog::Accepted));
        QVERIFY(dialog.isInitialised());
    }
};

QTEST_MAIN(TestNoLibrary)
#include "tst_nolibrary.moc"
