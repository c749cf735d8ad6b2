// The hardware access layer against the simulated board: the exact transfer
// sequences it sends (from the simulator's record), its log lines, its import
// failures and the board event callback.

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QtTest>
#include <atomic>

#include "board/ebdll.h"
#include "board/vexo_ebdllcallbackevent.h"
#include "board/vexo_hardware.h"
#include "boardtest.h"

using Vexo_Test::SimRecord::hardwareRead;
using Vexo_Test::SimRecord::hardwareWrite;

namespace {

// Records the code of each callback event delivered to it, in order of arrival. Delivery needs the
// event loop of the thread that owns the sink, so the tests compare codes with QTRY_COMPARE, which
// keeps that loop running while it waits.
class EventSink : public QObject
{
public:
    QList<int> codes;

protected:
    void customEvent(QEvent *event) override
    {
        // customEvent receives every event type in the user range, so the type is checked before
        // the static_cast, which is valid for this one event class. Other events are dropped.
        if (event->type() == Vexo_EbDllCallbackEvent::EventType)
            codes << static_cast<Vexo_EbDllCallbackEvent *>(event)->code();
    }
};

} // namespace

class TestHardwareLayer : public QObject
{
    Q_OBJECT

private:
    // One simulator serves all tests. It is loaded once in initTestCase and put back to a known
    // state before each test by init, so no test may rely on what an earlier one did.
    BoardSim sim;

private slots:
    void initTestCase()
    {
        QVERIFY(sim.load());
    }

    void init()
    {
        // Many tests end with an option such as MISSING or STUCK_BUSY still set. Without this
        // reset it would carry over into the next test.
        sim.reset();
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        // Resolved addresses are cached. A test that sets MISSING sees the import failure only if
        // the function has to be looked up again, so each test starts with an empty cache.
        clearEbFunctionCache();
    }

    void i2cWriteAndRead()
    {
        LogCapture log;
        QVERIFY(WriteI2C(1, 0x10, 0x0C));
        // The device transfer sits between two writes to 0xd046: 0x00 before it and 0x02 after it.
        // The whole record is compared, so an added, lost or reordered access fails the test.
        QCOMPARE(sim.record(), QStringList({hardwareWrite(0xd045, 0x02), hardwareWrite(0xd046, 0x00),
                                            QStringLiteral("EbBoardWriteI2CDEVICE 0x48 0x10 0x0c"),
                                            hardwareWrite(0xd046, 0x02)}));
        QCOMPARE(sim.chipRegister(0x10), 0x0C);

        // Drops the entries of the write, so that the next comparison covers the read alone.
        sim.clearRecord();
        EbWord value = 0;
        QVERIFY(ReadI2C(1, 0x10, value));
        QCOMPARE(value, EbWord(0x0C));
        QCOMPARE(sim.record(), QStringList({hardwareWrite(0xd045, 0x02), hardwareWrite(0xd046, 0x00),
                                            QStringLiteral("EbBoardReadI2CDEVICE 0x48 0x10 -> 0x0c"),
                                            hardwareWrite(0xd046, 0x02)}));
        // The log prints I2C numbers without padding (0xc), while the simulator's record pads them
        // to two digits (0x0c).
        QCOMPARE(log.lines(), QStringList({QStringLiteral("Running WriteI2C write value 0xc to address 0x10"),
                                           QStringLiteral("Running ReadI2C read value 0xc from address 0x10")}));
    }

    // A failing device write must not cut the sequence short. The closing write to 0xd046 still
    // goes out as the fourth entry, and the failure is reported through the return value.
    void i2cCarriesOutEveryStepOfAFailedTransfer()
    {
        sim.setOption("FAULT_FUNCTION", QStringLiteral("EbBoardWriteI2CDEVICE"));
        LogCapture log;
        QVERIFY(!WriteI2C(1, 0x12, 0x07));
        QCOMPARE(sim.record().size(), 4);
        QCOMPARE(sim.record().last(), hardwareWrite(0xd046, 0x02));
        // 0x03 is what the register holds after the reset. The refused value 0x07 must not have
        // reached it.
        QCOMPARE(sim.chipRegister(0x12), 0x03);
        // The log line names the value even though the transfer failed, so this line alone is no
        // proof of success.
        QCOMPARE(log.lines(), QStringList({QStringLiteral("Running WriteI2C write value 0x7 to address 0x12")}));
    }

    void spiReadSequence()
    {
        sim.setChipRegister(0x12, 0x5A);
        EbWord value = 0;
        QVERIFY(ReadSPI(0x12, value));
        QCOMPARE(value, EbWord(0x5A));
        // The first four accesses are the same as in the write sequence. The low digit of the
        // address then goes to 0xd04a with 0x80 set, so 0x12 gives 0x82. The result comes from the
        // single read of 0xd04c at the end.
        QCOMPARE(sim.record(), QStringList({hardwareWrite(0xd04b, 0x00), hardwareWrite(0xd04a, 0x10), hardwareWrite(0xd04c, 0x01),
                                            hardwareWrite(0xd048, 0x01), hardwareWrite(0xd04c, 0x01), hardwareWrite(0xd04a, 0x82),
                                            hardwareWrite(0xd048, 0x11), hardwareRead(0xd04c, 0x5a)}));
    }

    void spiWriteSequence()
    {
        QVERIFY(WriteSPI(0x11, 0xA4));
        // Here 0xd04a gets the low digit of the address without 0x80, so 0x11 gives 0x01. The data
        // byte follows in 0xd04c, and the last write to 0xd048 comes after both.
        QCOMPARE(sim.record(), QStringList({hardwareWrite(0xd04b, 0x00), hardwareWrite(0xd04a, 0x10), hardwareWrite(0xd04c, 0x01),
                                            hardwareWrite(0xd048, 0x01), hardwareWrite(0xd04a, 0x01), hardwareWrite(0xd04c, 0xa4),
                                            hardwareWrite(0xd048, 0x01)}));
        // Checks the effect as well as the sequence: the simulator has decoded these accesses into
        // a write of register 0x11.
        QCOMPARE(sim.chipRegister(0x11), 0xA4);
    }

    // The value and the address are both single hex digits, so that padding shows: the I2C lines
    // leave it out and the SPI lines pad to two digits.
    void logFormats_data()
    {
        QTest::addColumn<int>("bus");
        QTest::addColumn<QString>("readLine");
        QTest::addColumn<QString>("writeLine");
        QTest::newRow("I2C") << 0 << "Running ReadI2C read value 0x5 from address 0xa"
                             << "Running WriteI2C write value 0x5 to address 0xa";
        QTest::newRow("SPI") << 1 << "Running ReadSPI read value 0x05 from address 0x0a"
                             << "Running WriteSPI write value 0x05 to address 0x0a";
        // A read through the FPGA logs the same text as a direct SPI read, so the log cannot tell
        // the two apart. The write does carry its own name.
        QTest::newRow("SPI through FPGA") << 2 << "Running ReadSPI read value 0x05 from address 0x0a"
                                          << "Running WriteSPI_FPGA write value 0x05 to address 0x0a";
    }

    void logFormats()
    {
        QFETCH(int, bus);
        QFETCH(QString, readLine);
        QFETCH(QString, writeLine);
        LogCapture log;
        EbWord value = 0;
        // Each case writes first and then reads the same register back, so the expected log is
        // writeLine followed by readLine, the reverse of the column order.
        switch (bus) {
        case 0:
            QVERIFY(WriteI2C(1, 0x0A, 5));
            QVERIFY(ReadI2C(1, 0x0A, value));
            break;
        case 1:
            QVERIFY(WriteSPI(0x0A, 5));
            QVERIFY(ReadSPI(0x0A, value));
            break;
        default:
            QVERIFY(WriteSPI_FPGA(0x0A, 5));
            QVERIFY(ReadSPI_FPGA(0x0A, value));
            break;
        }
        QCOMPARE(value, EbWord(5));
        QCOMPARE(log.lines(), QStringList({writeLine, readLine}));
    }

    // An FPGA transfer sets up its registers, writes a command and then polls a status register
    // until it reads 0. For the read, the data at 0xd026 is fetched only after that.
    void fpgaTransfers()
    {
        sim.setChipRegister(0x11, 0x33);
        EbWord value = 0;
        QVERIFY(ReadSPI_FPGA(0x11, value));
        QCOMPARE(value, EbWord(0x33));
        // The simulated FPGA reports busy for two status reads.
        QCOMPARE(sim.record(), QStringList({hardwareWrite(0xd024, 0x11), hardwareWrite(0xd020, 0x03), hardwareRead(0xd020, 0x01),
                                            hardwareRead(0xd020, 0x01), hardwareRead(0xd020, 0x00), hardwareRead(0xd026, 0x33)}));

        sim.clearRecord();
        // Capturing starts after the first read, so the comparison at the end of the test holds
        // the lines of the two writes alone.
        LogCapture log;
        QVERIFY(WriteSPI_FPGA(0x10, 0x1C));
        // The set-up accesses and the final status read are checked separately. The number of busy
        // reads between them is left open here.
        QCOMPARE(sim.record().mid(0, 3), QStringList({hardwareWrite(0xd024, 0x10), hardwareWrite(0xd026, 0x1c), hardwareWrite(0xd020, 0x01)}));
        QCOMPARE(sim.record().last(), hardwareRead(0xd020, 0x00));
        QCOMPARE(sim.chipRegister(0x10), 0x1C);

        sim.clearRecord();
        QVERIFY(WriteSPI_FPGA_ZR2400(0x1208));
        // The 16-bit argument is split into bytes: 0x1208 sends the low byte 0x08 to 0xd084 and
        // the high byte 0x12 to 0xd085. The command at 0xd082 comes last, once both are in place.
        QCOMPARE(sim.record().mid(0, 4), QStringList({hardwareWrite(0xd083, 0x02), hardwareWrite(0xd084, 0x08),
                                                      hardwareWrite(0xd085, 0x12), hardwareWrite(0xd082, 0x01)}));
        // The high byte is the register address and the low byte its value, so 0x1208 stores 0x08
        // in register 0x12.
        QCOMPARE(sim.chipRegister(0x12), 0x08);
        QCOMPARE(log.lines(), QStringList({QStringLiteral("Running WriteSPI_FPGA write value 0x1c to address 0x10"),
                                           QStringLiteral("Running WriteSPI_FPGA_ZR2400 write value 0x1208"),
                                           QStringLiteral("WriteSPI_FPGA_ZR2400 end")}));
    }

    // With the busy bit never clearing, each FPGA operation must give up and return false instead
    // of looping for ever. The limit is the same for all three, though the ZR2400 write polls a
    // different address.
    void stuckBusyBitEndsAfter102StatusReads_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("statusAddress");
        QTest::addColumn<QStringList>("logLines");
        // No log line is expected here: the read logs its value, and after a timeout there is none
        // to report. The writes log before they poll, so their line is present even on failure.
        QTest::newRow("ReadSPI_FPGA") << 0 << 0xd020 << QStringList();
        QTest::newRow("WriteSPI_FPGA") << 1 << 0xd020
                                       << QStringList({"Running WriteSPI_FPGA write value 0x01 to address 0x10"});
        // The closing line "WriteSPI_FPGA_ZR2400 end" is not expected, since it belongs to a
        // completed transfer.
        QTest::newRow("WriteSPI_FPGA_ZR2400") << 2 << 0xd082
                                              << QStringList({"Running WriteSPI_FPGA_ZR2400 write value 0x1001"});
    }

    void stuckBusyBitEndsAfter102StatusReads()
    {
        QFETCH(int, operation);
        QFETCH(int, statusAddress);
        QFETCH(QStringList, logLines);
        sim.setOption("STUCK_BUSY", QStringLiteral("1"));
        LogCapture log;
        EbWord value = 0;
        bool ok = true;
        if (operation == 0)
            ok = ReadSPI_FPGA(0x10, value);
        else if (operation == 1)
            ok = WriteSPI_FPGA(0x10, 1);
        else
            ok = WriteSPI_FPGA_ZR2400(0x1001);
        QVERIFY(!ok);
        const QStringList reads = sim.record(QStringLiteral("EbNewestHardwareRead"));
        // The first count covers all hardware reads and the second those of the status address
        // that returned busy. As both are 102, no data register is read after the timeout.
        QCOMPARE(reads.size(), 102);
        QCOMPARE(reads.count(hardwareRead(statusAddress, 0x01)), 102);
        QCOMPARE(log.lines(), logLines);
    }

    // A sample is built from three bytes. The first two form a word, low byte first, of which bits
    // 13 to 0 are kept and shifted left by two; bits 7 and 6 of the third byte fill the gap. For
    // 0x34,0xd2,0x80 the word is 0xd234, masked 0x1234, shifted 0x48D0, and 0x80 adds 2, giving
    // 0x48D2.
    void sampleComposition_data()
    {
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<int>("sample");
        QTest::newRow("all ones") << "0xff,0xff,0xc0" << 0xFFFF;
        QTest::newRow("bit 14 of the pair dropped") << "0x00,0x40,0x00" << 0;
        QTest::newRow("bits above 13 dropped, extra bits 7:6 kept") << "0x34,0xd2,0x80" << 0x48D2;
        QTest::newRow("low extra bits ignored") << "0x01,0x00,0x3f" << 4;
    }

    void sampleComposition()
    {
        QFETCH(QString, bytes);
        QFETCH(int, sample);
        sim.setOption("RAW_SAMPLE", bytes);
        const QStringList parts = bytes.split(QLatin1Char(','));
        LogCapture log;
        // A composed sample lies between 0 and 0xFFFF, so -1 shows up if ReadSample returns true
        // without setting the value.
        int value = -1;
        QVERIFY(ReadSample(value));
        QCOMPARE(value, sample);
        // One write starts the sample and three reads fetch it. The third read is at 0xd04f, so
        // the addresses are not consecutive.
        QCOMPARE(sim.record(), QStringList({hardwareWrite(0xd048, 0x71), hardwareRead(0xd04c, parts[0].toInt(nullptr, 16)),
                                            hardwareRead(0xd04d, parts[1].toInt(nullptr, 16)),
                                            hardwareRead(0xd04f, parts[2].toInt(nullptr, 16))}));
        // Unlike the register reads, a sample read leaves no log line, even on success.
        QVERIFY(log.lines().isEmpty());
    }

    void failingSampleRead()
    {
        // The two options together make exactly the second sample fail: the first and third calls
        // must succeed, which shows that one failure does not block later reads.
        sim.setOption("FAIL_SAMPLE_FROM", QStringLiteral("2"));
        sim.setOption("FAIL_SAMPLE_COUNT", QStringLiteral("1"));
        int value = 0;
        QVERIFY(ReadSample(value));
        QVERIFY(!ReadSample(value));
        // All four transfers are still made.
        QCOMPARE(sim.record().size(), 8);
        QVERIFY(ReadSample(value));
    }

    void streamAsksForWholeBlocks()
    {
        // The requested size is rounded up to a whole number of blocks: 3000 with a block of 2048
        // needs two blocks, so 4096 is asked for.
        QVERIFY(StartStreamRead(3000, 2048));
        QCOMPARE(sim.record(), QStringList({QStringLiteral("EbStartStreamRead 0 0 4096 2048 2048")}));
        sim.clearRecord();
        sim.setOption("RAW_SAMPLE", QStringLiteral("0x01,0x02,0x40"));
        int buffer[16] = {};
        EbWord delivered = 0;
        // Lengths are in bytes, not in samples: 16 ints make the 64 seen in the record, and the
        // delivered count uses the same unit.
        QVERIFY(GetStreamData(buffer, sizeof(buffer), delivered));
        QCOMPARE(delivered, EbWord(sizeof(buffer)));
        // The stream delivers words already composed in the same way as ReadSample does. Bytes
        // 0x01,0x02 give 0x0201, times 4 is 0x0804, and 0x40 adds 1, so every word is 0x0805. The
        // buffer starts at zero, so an unfilled word fails.
        for (int word : buffer)
            QCOMPARE(word, 0x0201 * 4 + 1);
        QVERIFY(StopStreamRead());
        QCOMPARE(sim.record(), QStringList({QStringLiteral("EbGetStreamData 0 0 64"), QStringLiteral("EbStopStreamRead 0 0")}));
    }

    void captureSteps()
    {
        LogCapture log;
        // The buffer is filled with -1 so that any element the capture leaves untouched is found
        // by the contains check below.
        QVector<int> buffer(32, -1);
        EbWord word = 0;
        QVERIFY(CaptureData(32, buffer.data(), word));
        QVERIFY(word != 0);
        QVERIFY(!buffer.contains(-1));
        QCOMPARE(sim.record(), QStringList({QStringLiteral("EbBoardWriteCaptureStart 0 0 32"),
                                            QStringLiteral("EbBoardReadCaptureData 0 0 32"),
                                            QStringLiteral("EbBoardWriteCaptureEnd 0 0")}));
        QCOMPARE(log.lines(), QStringList({QStringLiteral("Running EbBoardWriteCaptureStart"),
                                           QStringLiteral("Running EbBoardReadCaptureData"),
                                           QStringLiteral("Running EbBoardWriteCaptureEnd")}));
    }

    // Each row makes one step of the capture fail and lists the calls and log lines up to that
    // point. Later steps must not appear in either list.
    void captureStopsAtTheFirstFailingStep_data()
    {
        QTest::addColumn<QString>("knob");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("logLines");
        QTest::newRow("start fails")
            << "FAULT_FUNCTION" << "EbBoardWriteCaptureStart" << QStringList({"EbBoardWriteCaptureStart 0 0 32"})
            << QStringList({"Running EbBoardWriteCaptureStart", "EbBoardWriteCaptureStart failed (simulated fault)"});
        // The start call itself is made and recorded here. What differs from a failing start is
        // the message in the log.
        QTest::newRow("no capture configuration")
            << "NO_CAPTURE_CONFIG" << "1" << QStringList({"EbBoardWriteCaptureStart 0 0 32"})
            << QStringList({"Running EbBoardWriteCaptureStart", "The DUT board has no capture configuration"});
        // After a failed read the capture end is not called, so the list of calls stops at the
        // read.
        QTest::newRow("read fails")
            << "FAULT_FUNCTION" << "EbBoardReadCaptureData"
            << QStringList({"EbBoardWriteCaptureStart 0 0 32", "EbBoardReadCaptureData 0 0 32"})
            << QStringList({"Running EbBoardWriteCaptureStart", "Running EbBoardReadCaptureData",
                            "EbBoardReadCaptureData failed (simulated fault)"});
        // The step is logged before its function is resolved, so the "Running" line appears
        // although the record holds no read call.
        QTest::newRow("read missing")
            << "MISSING" << "EbBoardReadCaptureData" << QStringList({"EbBoardWriteCaptureStart 0 0 32"})
            << QStringList({"Running EbBoardWriteCaptureStart", "Running EbBoardReadCaptureData",
                            "Failed to import EbBoardReadCaptureData"});
        QTest::newRow("end fails")
            << "FAULT_FUNCTION" << "EbBoardWriteCaptureEnd"
            << QStringList({"EbBoardWriteCaptureStart 0 0 32", "EbBoardReadCaptureData 0 0 32", "EbBoardWriteCaptureEnd 0 0"})
            << QStringList({"Running EbBoardWriteCaptureStart", "Running EbBoardReadCaptureData",
                            "Running EbBoardWriteCaptureEnd", "EbBoardWriteCaptureEnd failed (simulated fault)"});
    }

    void captureStopsAtTheFirstFailingStep()
    {
        QFETCH(QString, knob);
        QFETCH(QString, value);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, logLines);
        sim.setOption(knob.toLatin1().constData(), value);
        LogCapture log;
        QVector<int> buffer(32, 0);
        EbWord word = 0;
        QVERIFY(!CaptureData(32, buffer.data(), word));
        // Narrowed to the capture functions, so other EbBoard calls in the record do not disturb
        // the comparison.
        QCOMPARE(sim.record(QStringLiteral("EbBoard")).filter(QStringLiteral("Capture")), calls);
        QCOMPARE(log.lines(), logLines);
    }

    // Where a row removes two functions, the log line shows which is looked up first, since the
    // operation stops at the first failed import. Callers can see this order in the log, so it is
    // fixed here.
    void importFailureStopsBeforeAnyTransferAndIsRetried_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("I2C read: device function") << "EbBoardReadI2CDEVICE" << 0 << "Failed to import EbBoardReadI2CDEVICE";
        QTest::newRow("I2C read: write primitive first")
            << "EbNewestHardwareWrite,EbBoardReadI2CDEVICE" << 0 << "Failed to import EbNewestHardwareWrite";
        QTest::newRow("SPI read: write primitive first")
            << "EbNewestHardwareRead,EbNewestHardwareWrite" << 1 << "Failed to import EbNewestHardwareWrite";
        QTest::newRow("SPI read: read primitive") << "EbNewestHardwareRead" << 1 << "Failed to import EbNewestHardwareRead";
        QTest::newRow("sample read") << "EbNewestHardwareRead" << 2 << "Failed to import EbNewestHardwareRead";
        QTest::newRow("I2C write") << "EbBoardWriteI2CDEVICE" << 3 << "Failed to import EbBoardWriteI2CDEVICE";
    }

    void importFailureStopsBeforeAnyTransferAndIsRetried()
    {
        QFETCH(QString, missing);
        QFETCH(int, operation);
        QFETCH(QString, logLine);
        // Wraps the operation so that the same call can be made twice, once with the function
        // missing and once with it back.
        auto perform = [operation]() {
            EbWord value = 0;
            int sample = 0;
            switch (operation) {
            case 0:
                return ReadI2C(1, 0x12, value);
            case 1:
                return ReadSPI(0x12, value);
            case 2:
                return ReadSample(sample);
            default:
                return WriteI2C(1, 0x12, 3);
            }
        };
        sim.setOption("MISSING", missing);
        {
            LogCapture log;
            QVERIFY(!perform());
            QCOMPARE(log.lines(), QStringList({logLine}));
            // All functions an operation needs are resolved before its first transfer. Otherwise a
            // missing device function would leave the board with the opening writes done and the
            // closing one not.
            QVERIFY(sim.record().isEmpty());
        }
        // The library now has the function: the next use resolves it again.
        sim.setOption("MISSING", QString());
        // The cache is not cleared in between, so this passes only if a failed lookup is not
        // remembered.
        QVERIFY(perform());
        QVERIFY(!sim.record().isEmpty());
    }

    // Resolving and clearing the cache must be possible from different threads at once. One thread
    // clears it while both keep looking up the same function, and no lookup may come back null.
    void resolveFromTwoThreads()
    {
        std::atomic<int> failures{0};
        std::atomic<bool> go{false};
        QFunctionPointer first = nullptr;
        QFunctionPointer second = nullptr;
        auto work = [&](QFunctionPointer &result) {
            // Both threads spin here until go is set, so that their loops overlap instead of
            // running one after the other.
            while (!go.load()) {
            }
            for (int i = 0; i < 2000; ++i) {
                // The address of the result identifies the first thread. It alone clears the
                // cache, every 100 rounds, so 20 times in all.
                if (i % 100 == 0 && &result == &first)
                    clearEbFunctionCache();
                const QFunctionPointer f = resolveEbFunction("EbBoardReadI2CDEVICE");
                if (!f)
                    ++failures;
                result = f;
            }
        };
        QThread *a = QThread::create([&] { work(first); });
        QThread *b = QThread::create([&] { work(second); });
        a->start();
        b->start();
        go = true;
        // The two result pointers are plain variables, each written by one thread. They may be
        // read here only because wait has returned for both.
        QVERIFY(a->wait(20000));
        QVERIFY(b->wait(20000));
        delete a;
        delete b;
        QCOMPARE(failures.load(), 0);
        QVERIFY(first);
        // Clearing and resolving again must still lead to the same function address.
        QVERIFY(first == second);
    }

    void lastErrorText()
    {
        sim.setOption("FAULT_FUNCTION", QStringLiteral("EbBoardOpen"));
        const auto boardOpen = ebFunction<EbBoardOpenFn>("EbBoardOpen");
        QVERIFY(boardOpen);
        int controller = 0;
        EbVersion version = {{0, 0, 0, 0}};
        // The direct call fails with 0 and leaves an error text in the simulated library, which
        // ReadLastError then fetches.
        QCOMPARE(boardOpen(0, "", &controller, &version), 0);
        QCOMPARE(ReadLastError(), QStringLiteral("EbBoardOpen failed (simulated fault)"));

        // When fetching the text fails as well, a fixed sentence is returned, so the caller still
        // has something to show.
        sim.setOption("FAULT_FUNCTION", QStringLiteral("EbBoardReadLastError"));
        QCOMPARE(ReadLastError(), QStringLiteral("No error message from board"));

        // The calls above have cached the address of EbBoardReadLastError. Without clearing it,
        // MISSING would have no effect.
        clearEbFunctionCache();
        sim.setOption("MISSING", QStringLiteral("EbBoardReadLastError"));
        LogCapture log;
        QCOMPARE(ReadLastError(), QStringLiteral("Failed to import EbBoardReadLastError"));
        // The import failure is returned as the text and not logged too.
        QVERIFY(log.lines().isEmpty());
    }

    void stopStreamWithoutTheFunctionWarns()
    {
        sim.setOption("MISSING", QStringLiteral("EbStopStreamRead"));
        Vexo_Test::ScriptedUi user;
        {
            LogCapture log;
            QVERIFY(!StopStreamRead());
            QCOMPARE(log.lines(), QStringList({QStringLiteral("Failed to import EbStopStreamRead")}));
        }
        QCOMPARE(user.shown(), QStringList({QStringLiteral("Warning|Failed to import EbStopStreamRead")}));
        QCOMPARE(user.messages.first().icon, QMessageBox::Warning);
        // The box has no parent window, as StopStreamRead is given none.
        QVERIFY(!user.messages.first().parent);

        // From the capture thread the box is shown by the GUI thread.
        user.clear();
        // Starts as true, so the false checked below must have come from the thread.
        bool result = true;
        QThread *thread = QThread::create([&result] { result = StopStreamRead(); });
        thread->start();
        // This wait blocks the GUI thread without running its event loop. The worker must
        // therefore finish without waiting for the box, or the wait would time out. The box
        // appears once QTRY_COMPARE runs the loop.
        QVERIFY(thread->wait(10000));
        delete thread;
        QVERIFY(!result);
        QTRY_COMPARE(user.shown(), QStringList({QStringLiteral("Warning|Failed to import EbStopStreamRead")}));
    }

    void eventCallbackPostsToTheWindow()
    {
        Vexo_Test::ScriptedUi user;
        // Allocated on the heap because the test deletes it halfway to see what the callback does
        // without its receiver.
        EventSink *sink = new EventSink;
        {
            LogCapture log;
            QVERIFY(SetDLLEventCallback(sink));
            QCOMPARE(log.lines(), QStringList({QStringLiteral("Set DLL Event Callback")}));
        }
        QCOMPARE(sim.record(), QStringList({QStringLiteral("EbBoardConfigureDllEventCallback")}));
        QVERIFY(user.messages.isEmpty());

        // The simulated board calls back from its own thread.
        sim.setOption("EVENT_CODE", QStringLiteral("7"));
        sim.setOption("EVENT_DELAY", QStringLiteral("20"));
        QTRY_COMPARE(sink->codes, QList<int>({7}));

        // A return value of 1 means that the code was posted to the window. The event itself
        // arrives later, after the 7 already received.
        QCOMPARE(DllEventCallback(3), 1);
        QTRY_COMPARE(sink->codes, QList<int>({7, 3}));

        delete sink;
        // The callback notices that its receiver has been destroyed and returns 0 instead of
        // posting to a dangling pointer.
        QCOMPARE(DllEventCallback(4), 0);
        sim.setOption("EVENT_CODE", QString());
    }

    // Covers a missing function, which gives a warning box, and a function that is found but
    // fails, which gives a critical box with the library's own error text.
    void eventCallbackFailures()
    {
        EventSink sink;
        Vexo_Test::ScriptedUi user;
        sim.setOption("MISSING", QStringLiteral("EbBoardConfigureDllEventCallback"));
        {
            LogCapture log;
            QVERIFY(!SetDLLEventCallback(&sink));
            QCOMPARE(log.lines(), QStringList({QStringLiteral("Set DLL Event Callback"),
                                               QStringLiteral("Failed to import EbBoardConfigureDllEventCallback")}));
        }
        QCOMPARE(user.shown(), QStringList({QStringLiteral("Warning|Failed to import EbBoardConfigureDllEventCallback")}));

        user.clear();
        sim.setOption("MISSING", QString());
        sim.setOption("FAULT_FUNCTION", QStringLiteral("EbBoardConfigureDllEventCallback"));
        QVERIFY(!SetDLLEventCallback(&sink));
        QCOMPARE(user.shown(), QStringList({QStringLiteral(
                                   "EbBoardConfigureDllEventCallback failed|EbBoardConfigureDllEventCallback failed (simulated fault)")}));
        QCOMPARE(user.messages.first().icon, QMessageBox::Critical);
        // The window is remembered even so: a direct call still reaches it.
        QCOMPARE(DllEventCallback(5), 1);
        QTRY_COMPARE(sink.codes, QList<int>({5}));
        // The sink lives on the stack, so the callback must let go of it. The fault is still set,
        // so the return value is not checked; the target changes regardless, as the 0 on the next
        // line shows.
        SetDLLEventCallback(nullptr);
        QCOMPARE(DllEventCallback(6), 0);
    }

    void closeAndConfiguration()
    {
        LogCapture log;
        CloseBoard();
        QCOMPARE(sim.record(), QStringList({QStringLiteral("EbBoardClose 0"), QStringLiteral("EbShutdown")}));
        double frequency = 0;
        QVERIFY(GetSamplingFrequency(0, frequency));
        QCOMPARE(frequency, 32.0);
        QVERIFY(SetEbDLLLogFilename(QByteArray("diag.txt")));
        QCOMPARE(log.lines(), QStringList({QStringLiteral("Running EbBoardClose"), QStringLiteral("Running EbShutdown"),
                                           QStringLiteral("Running GetSamplingFrequency"),
                                           QStringLiteral("Running SetEbDLLLogFilename")}));

        log.clear();
        sim.clearRecord();
        sim.setOption("MISSING", QStringLiteral("EbBoardClose,EbShutdown,EbGetSamplingFrequency,EbDebugModuleSetOutputFilename"));
        // The first half of the test has resolved all four functions, so the cache must be emptied
        // for MISSING to take effect.
        clearEbFunctionCache();
        CloseBoard();
        QVERIFY(!GetSamplingFrequency(0, frequency));
        QVERIFY(!SetEbDLLLogFilename(QByteArray("diag.txt")));
        QVERIFY(sim.record().isEmpty());
        // CloseBoard goes on to EbShutdown even when EbBoardClose cannot be imported: the two
        // steps do not depend on each other.
        QCOMPARE(log.lines(), QStringList({QStringLiteral("Running EbBoardClose"), QStringLiteral("Failed to import EbBoardClose"),
                                           QStringLiteral("Running EbShutdown"), QStringLiteral("Failed to import EbShutdown"),
                                           QStringLiteral("Running GetSamplingFrequency"),
                                           QStringLiteral("Failed to import EbGetSamplingFrequency"),
                                           QStringLiteral("Running SetEbDLLLogFilename"),
                                           QStringLiteral("Failed to import EbDebugModuleSetOutputFilename")}));
    }

    void libraryIsTheConfiguredFile()
    {
        QVERIFY(resolveEbFunction("EbShutdown"));
        // Canonical paths are compared, so a relative path or a symbolic link to the same file
        // still counts as equal.
        QCOMPARE(QFileInfo(ebdllFileName()).canonicalFilePath(), QFileInfo(Vexo_Test::simulatorLibrary()).canonicalFilePath());
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestHardwareLayer)
#include "tst_hardwarelayer.moc"
