// The simulated board itself, reached the way the program reaches it: the
// chip's register file with its lock and read-only register, the converter
// codes that follow the chip's state and the knobs, pacing, streaming and
// capture data, faults, and really missing functions.

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <functional>

#include "board/ebdll.h"
#include "board/vexo_hardware.h"
#include "boardtest.h"

namespace {

// Sets registers through the program's own wrappers and knobs through BoardSim, then compares the
// converter's answer with a voltage computed by hand. Samples pass through readCode(), where
// signedCode() reads the low 16 bits as two's complement (0x8000 becomes -32768), and
// expectedCode() turns volts into the same scale. The simulator keeps its state between tests, so
// init() resets it before each one, except in the child process that the last test starts to check
// knobs given by the environment.
int signedCode(int word)
{
    return (word & 0x8000) ? (word & 0xFFFF) - 0x10000 : (word & 0xFFFF);
}

// The code the converter gives for a voltage, with VA = 2.5 V.
int expectedCode(double volts)
{
    // Zero volts gives -32768 and 2.5 V gives 0. For 1.2745 V the result is -1.2255 * 13107.2 =
    // -16062.87, rounded to -16063. Voltages outside the range stick at the end codes.
    return int(qBound(-32768.0, std::round((volts - 2.5) * 32768.0 / 2.5), 32767.0));
}

// A failed read gives 100000, which no 16-bit code can equal, so it cannot pass for a sample in a
// comparison.
int readCode()
{
    int word = 0;
    if (!ReadSample(word))
        return 100000;
    return signedCode(word);
}

// Calls the board function of that name with arguments it accepts, the way
// the program does (null buffers only where none is read or written).
int callBoardFunction(const QString &name)
{
    static EbWord words[64];
    static unsigned char bytes[EbDutInfoSize];
    static const EbWord capture[EbCaptureConfigWords] = {};
    const QByteArray n = name.toLatin1();
    int count = 0, controller = 0;
    const char *const *names = nullptr;
    const char *text = nullptr;
    EbVersion version = {{0, 0, 0, 0}};
    EbWord out = 0;
    double frequency = 0.0;
    const EbWord hw[] = {EbHardwareFlags, EbHardwareAddressWidth, 0xD04A, EbHardwareDataWidth};
    // The entries capture the locals by reference and so may run only before this function
    // returns. A board function added to everyEbFunction-style data rows needs an entry here too,
    // or it yields -1.
    const QMap<QByteArray, std::function<int()>> calls = {
        {"EbDebugModuleModifyAll", [&]() { return ebFunction<EbDebugModuleModifyAllFn>(n)(0); }},
        {"EbDebugModuleSetOutputFilename", [&]() { return ebFunction<EbDebugModuleSetOutputFilenameFn>(n)(nullptr); }},
        {"EbBoardEnum", [&]() { return ebFunction<EbBoardEnumFn>(n)(&count, &names, &version); }},
        {"EbBoardOpen", [&]() { return ebFunction<EbBoardOpenFn>(n)(0, "", &controller, &version); }},
        {"EbBoardDUTEnum", [&]() { return ebFunction<EbBoardDUTEnumFn>(n)(0, &count, &names); }},
        {"EbBoardLoadFPGA", [&]() { return ebFunction<EbBoardLoadFPGAFn>(n)(0, 0, "", &version); }},
        {"EbBoardReadDUTInfo", [&]() { return ebFunction<EbBoardReadDUTInfoFn>(n)(0, 0, bytes, &version); }},
        {"EbBoardReadLastError", [&]() { return ebFunction<EbBoardReadLastErrorFn>(n)(0, &text); }},
        {"EbGetSamplingFrequency", [&]() { return ebFunction<EbGetSamplingFrequencyFn>(n)(0, 0, 0, &frequency); }},
        {"EbBoardClose", [&]() { return ebFunction<EbBoardCloseFn>(n)(0); }},
        {"EbShutdown", [&]() { return ebFunction<EbShutdownFn>(n)(); }},
        {"EbNewestHardwareWrite",
         [&]() { return ebFunction<EbNewestHardwareWriteFn>(n)(0, 0, hw[0], 0, 0, hw[1], hw[2], hw[3], 0); }},
        {"EbNewestHardwareRead",
         [&]() { return ebFunction<EbNewestHardwareReadFn>(n)(0, 0, hw[0], 0, 0, hw[1], hw[2], hw[3], &out); }},
        {"EbBoardReadI2CDEVICE", [&]() { return ebFunction<EbBoardReadI2CDEVICEFn>(n)(0, 0x48, 0, bytes, 1, 8); }},
        {"EbBoardWriteI2CDEVICE", [&]() { return ebFunction<EbBoardWriteI2CDEVICEFn>(n)(0, 0x48, 0x20, bytes, 1, 8); }},
        {"EbStartStreamRead", [&]() { return ebFunction<EbStartStreamReadFn>(n)(0, 0, 64, 64, 64); }},
        {"EbGetStreamData", [&]() { return ebFunction<EbGetStreamDataFn>(n)(0, 0, words, 4, &out); }},
        {"EbStopStreamRead", [&]() { return ebFunction<EbStopStreamReadFn>(n)(0, 0); }},
        {"EbBoardConfigureDllEventCallback",
         [&]() { return ebFunction<EbBoardConfigureDllEventCallbackFn>(n)(nullptr); }},
        {"EbBoardWriteCaptureStart", [&]() { return ebFunction<EbBoardWriteCaptureStartFn>(n)(0, 0, capture); }},
        {"EbBoardReadCaptureData", [&]() { return ebFunction<EbBoardReadCaptureDataFn>(n)(0, 0, words, 1, &out); }},
        {"EbBoardWriteCaptureEnd", [&]() { return ebFunction<EbBoardWriteCaptureEndFn>(n)(0, 0); }},
    };
    // An unknown name gives an empty std::function, and a function that cannot be resolved is not
    // called; both return -1. That keeps them apart from 0, the board's own failure result.
    const auto call = calls.value(n);
    return call && resolveEbFunction(n.constData()) ? call() : -1;
}

} // namespace

class TestSimBoard : public QObject
{
    Q_OBJECT

private:
    BoardSim sim;

    // The result of ReadI2C is dropped. The start value 0xFFFF matches no register value expected
    // here, so a failed read that leaves it alone still fails the comparison.
    EbWord chip(EbWord reg)
    {
        EbWord value = 0xFFFF;
        ReadI2C(1, reg, value);
        return value;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(sim.load());
    }

    // Each test starts from the chip's reset values and default knobs, whatever the one before it
    // left behind.
    void init()
    {
        // Resetting the knobs in the child would wipe out the very values it has to check.
        if (qEnvironmentVariableIsSet("TST_SIMBOARD_CHILD")) // keep the knobs the environment gave
            return;
        sim.reset();
        // An empty value returns a knob to its default. NO_BOARD and the FAULT_ options are not in
        // this list; later tests rely on reset() to clear them.
        for (const char *knob : {"SAMPLE_RATE", "SENSOR", "CONCENTRATION", "SENSITIVITY", "ZERO_CURRENT", "NOISE",
                                 "VOLTAGE_NOISE", "VREF", "SUPPLY", "R_EXT", "DIE_TEMPERATURE", "SEED"})
            sim.setOption(knob, QString());
        // Has to follow the loop, which clears this knob as well. At 32 samples a second the 400
        // reads of the noise test alone would take 12.5 s.
        sim.setOption("SAMPLE_RATE", QStringLiteral("0"));
        // Makes the next use of a board function look it up again instead of using a pointer found
        // by an earlier test.
        clearEbFunctionCache();
    }

    void resetValues()
    {
        QCOMPARE(chip(0x00), EbWord(0x01)); // ready
        QCOMPARE(chip(0x01), EbWord(0x00));
        QCOMPARE(chip(0x10), EbWord(0x00));
        QCOMPARE(chip(0x11), EbWord(0x00));
        // Tests that never write 0x12 depend on this value, since mode 3 is the one that measures
        // the sensor.
        QCOMPARE(chip(0x12), EbWord(0x03));
        // A reset brings them back.
        QVERIFY(WriteI2C(1, 0x12, 0x07));
        sim.reset();
        QCOMPARE(chip(0x12), EbWord(0x03));
    }

    // Writing 1 to 0x01 locks 0x10 and 0x11, writing 0 unlocks them. The chip ignores a forbidden
    // write without an error, so the write calls still succeed and only reading back shows the
    // effect.
    void lockAndReadOnlyRegister()
    {
        QVERIFY(WriteI2C(1, 0x10, 0x0C));
        QVERIFY(WriteI2C(1, 0x11, 0x85));
        QVERIFY(WriteI2C(1, 0x01, 0x01));
        // Locked: 0x10 and 0x11 keep their values, 0x12 does not care.
        QVERIFY(WriteI2C(1, 0x10, 0x1F));
        // The other bus is tried as well: the lock belongs to the registers, not to the path the
        // write takes.
        QVERIFY(WriteSPI(0x11, 0x00));
        QVERIFY(WriteI2C(1, 0x12, 0x86));
        QCOMPARE(chip(0x10), EbWord(0x0C));
        QCOMPARE(chip(0x11), EbWord(0x85));
        QCOMPARE(chip(0x12), EbWord(0x86));
        QVERIFY(WriteI2C(1, 0x01, 0x00));
        QVERIFY(WriteI2C(1, 0x10, 0x1F));
        QCOMPARE(chip(0x10), EbWord(0x1F));

        QVERIFY(WriteI2C(1, 0x00, 0xFE));
        QCOMPARE(chip(0x00), EbWord(0x01));
        // The control interface bypasses both.
        sim.setChipRegister(0x00, 0x00);
        QCOMPARE(sim.chipRegister(0x00), 0x00);
    }

    // The good read after the failed one also shows that a missing acknowledgement does not block
    // the next transfer.
    void chipAnswersOnlyOnItsSite()
    {
        EbWord value = 0;
        QVERIFY(!ReadI2C(2, 0x12, value));
        QCOMPARE(ReadLastError(), QStringLiteral("I2C device 0x48 did not acknowledge"));
        QVERIFY(ReadI2C(1, 0x12, value));
        QCOMPARE(value, EbWord(0x03));
    }

    // The rows pack the register fields by hand. In 0x10 the gain code sits from bit 2 up, with 0
    // for the external resistor. In 0x11 bit 7 takes VREF instead of the supply, and bits 5 and 6
    // choose the zero level: 0.2, 1/2, 2/3 or the full voltage. The first row thus writes 0x14 and
    // 0xA0 and expects 1.25 + 0.0245 = 1.2745 V.
    void converterFollowsTheChip_data()
    {
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<int>("tiacn");
        QTest::addColumn<int>("refcn");
        QTest::addColumn<int>("modecn");
        QTest::addColumn<double>("volts");
        // The diagnostic file names the program gives, in order: each one that
        // names a device makes the chip that variant.
        QTest::addColumn<QStringList>("diagnosticFiles");

        // Gas sensor, 10 ppm at 70 nA/ppm (700 nA): V = Vz + I R.
        QTest::newRow("gas, 35K, Vz half of VREF") << "gas" << (5 << 2) << (0x80 | (1 << 5)) << 3 << 1.25 + 700e-9 * 35000
                                                   << QStringList();
        QTest::newRow("gas, 350K, Vz 2/3 of VREF") << "gas" << (7 << 2) << (0x80 | (2 << 5)) << 3
                                                   << 2.5 * 2.0 / 3.0 + 700e-9 * 350000 << QStringList();
        QTest::newRow("gas, external 10K, Vz 0.2 of supply") << "gas" << 0 << 0 << 3 << 3.3 * 0.2 + 700e-9 * 10000
                                                             << QStringList();
        QTest::newRow("gas, 2.75K, Vz at supply") << "gas" << (1 << 2) << (3 << 5) << 3 << 3.3 + 700e-9 * 2750
                                                  << QStringList();
        // Oxygen sensor, 20.9 % at 0.5 uA/% (10.45 uA): V = Vz - I R.
        QTest::newRow("oxygen, 14K") << "oxygen" << (4 << 2) << (0x80 | (2 << 5)) << 3 << 2.5 * 2.0 / 3.0 - 10.45e-6 * 14000
                                     << QStringList();
        // The real sum is 1.667 - 3.658 = -1.99 V. Every voltage below zero gives the lowest code,
        // so -10 stands for any of them.
        QTest::newRow("oxygen, 350K clamps") << "oxygen" << (7 << 2) << (0x80 | (2 << 5)) << 3 << -10.0 << QStringList();
        QTest::newRow("no sensor") << "none" << (7 << 2) << (0x80 | (1 << 5)) << 3 << 1.25 << QStringList();
        // Bit 7 of the mode register shorts the sensor: its current no longer counts and the zero
        // level of 1.25 V remains.
        QTest::newRow("shorted sensor") << "gas" << (7 << 2) << (0x80 | (1 << 5)) << (0x80 | 3) << 1.25 << QStringList();
        QTest::newRow("standby: zero level") << "gas" << (7 << 2) << (0x80 | (1 << 5)) << 2 << 1.25 << QStringList();
        // At 25 degrees this is 168.4568 / 123.4568 = 1.3645 V, and it falls as the chip warms.
        // Gain and reference are 0 here and do not enter the sum.
        QTest::newRow("temperature, TIA on") << "gas" << 0 << 0 << 7 << (193.4568 - 25.0) / 123.45679012345678
                                             << QStringList();
        QTest::newRow("temperature, TIA off") << "gas" << 0 << 0 << 6 << (193.4568 - 25.0) / 123.45679012345678
                                              << QStringList();
        // The ZR2202's gain steps differ: code 1 is 1K there.
        QTest::newRow("ZR2202, 1K") << "gas" << (1 << 2) << (3 << 5) << 3 << 3.3 + 700e-9 * 1000
                                    << QStringList{"diag_ZR2202.txt"};
        // The device name is in lower case here, so the match must ignore case.
        QTest::newRow("ZR2202, 120K") << "gas" << (7 << 2) << (0x80 | (1 << 5)) << 3 << 1.25 + 700e-9 * 120000
                                      << QStringList{"diag_zr2202.txt"};
        // The second file name holds no device, and the 1K gain of the first must survive it.
        QTest::newRow("a name without a device keeps it") << "gas" << (1 << 2) << (3 << 5) << 3 << 3.3 + 700e-9 * 1000
                                                          << QStringList{"diag_ZR2202.txt", "diag.txt"};
        QTest::newRow("back on the ZR2200, 2.75K") << "gas" << (1 << 2) << (3 << 5) << 3 << 3.3 + 700e-9 * 2750
                                                   << QStringList{"diag_ZR2202.txt", "diag_ZR2200.txt"};
    }

    void converterFollowsTheChip()
    {
        QFETCH(QString, sensor);
        QFETCH(int, tiacn);
        QFETCH(int, refcn);
        QFETCH(int, modecn);
        QFETCH(double, volts);
        QFETCH(QStringList, diagnosticFiles);
        // Goes before the readings because the variant decides what a gain code means. The order
        // of the names counts: the last one with a device in it wins.
        for (const QString &name : diagnosticFiles)
            QVERIFY(SetEbDLLLogFilename(QFile::encodeName(QDir::homePath() + QLatin1Char('/') + name)));
        sim.setOption("SENSOR", sensor);
        // Both noise sources have to be off, since the codes are compared for equality.
        sim.setOption("NOISE", QStringLiteral("0"));
        sim.setOption("VOLTAGE_NOISE", QStringLiteral("0"));
        QVERIFY(WriteI2C(1, 0x10, EbWord(tiacn)));
        QVERIFY(WriteI2C(1, 0x11, EbWord(refcn)));
        QVERIFY(WriteI2C(1, 0x12, EbWord(modecn)));
        QCOMPARE(readCode(), expectedCode(volts));
        // A second reading must repeat the first: without noise or a bias step nothing may drift
        // from sample to sample.
        QCOMPARE(readCode(), expectedCode(volts));
    }

    // The knobs are turned after the registers are written and act on the next reading, with no
    // further write to the chip.
    void knobsChangeTheReading()
    {
        sim.setOption("NOISE", QStringLiteral("0"));
        sim.setOption("VOLTAGE_NOISE", QStringLiteral("0"));
        QVERIFY(WriteI2C(1, 0x10, 5 << 2));
        QVERIFY(WriteI2C(1, 0x11, 0x80 | (1 << 5)));
        sim.setOption("CONCENTRATION", QStringLiteral("50"));
        sim.setOption("SENSITIVITY", QStringLiteral("20e-9"));
        sim.setOption("ZERO_CURRENT", QStringLiteral("100e-9"));
        sim.setOption("VREF", QStringLiteral("2.0"));
        // Vz = 1.0 V of the 2.0 V reference, which is the converter's reference too.
        const double volts = 1.0 + (20e-9 * 50 + 100e-9) * 35000;
        // expectedCode() assumes 2.5 V and cannot be used here. With 1.1 uA through 35K the
        // voltage is 1.0385 V, so the code is -0.9615 * 16384, rounded to -15753.
        QCOMPARE(readCode(), int(std::round((volts - 2.0) * 32768.0 / 2.0)));

        // Back to the default 2.5 V, which the expectedCode() calls below need.
        sim.setOption("VREF", QString());
        QVERIFY(WriteI2C(1, 0x12, 7));
        sim.setOption("DIE_TEMPERATURE", QStringLiteral("60"));
        QCOMPARE(readCode(), expectedCode((193.4568 - 60.0) / 123.45679012345678));
        QVERIFY(WriteI2C(1, 0x12, 3));
        // Gain code 0 switches to the external resistor; with another code R_EXT would have no
        // effect. The zero level is still 1.25 V, so 1.1 uA through 1K gives 1.2511 V.
        QVERIFY(WriteI2C(1, 0x10, 0));
        sim.setOption("R_EXT", QStringLiteral("1000"));
        QCOMPARE(readCode(), expectedCode(1.25 + (20e-9 * 50 + 100e-9) * 1000));
    }

    // Takes the standard deviation of 400 codes as the root of the mean square less the squared
    // mean. The limits are wide for that many samples: with independent noise of 4.6 codes the
    // mean is uncertain by about 0.23 codes, against the 1.5 allowed.
    void noiseHasTheGivenSpread()
    {
        sim.setOption("VOLTAGE_NOISE", QStringLiteral("0"));
        sim.setOption("NOISE", QStringLiteral("1e-9"));
        QVERIFY(WriteI2C(1, 0x10, 7 << 2));
        QVERIFY(WriteI2C(1, 0x11, 0x80 | (1 << 5)));
        const int n = 400;
        double sum = 0, squares = 0;
        for (int i = 0; i < n; ++i) {
            const double c = readCode();
            sum += c;
            squares += c * c;
        }
        const double mean = sum / n;
        const double spread = std::sqrt(squares / n - mean * mean);
        // 1 nA rms through 350 kOhm is 0.35 mV, 4.6 codes of 76.3 uV.
        QVERIFY2(spread > 3.5 && spread < 5.8, qPrintable(QString::number(spread)));
        COMPARE_NEAR(mean, expectedCode(1.25 + 700e-9 * 350000), 1.5);
    }

    // The low bits of 0x11 set the bias, and a change of bias adds a current that dies away over
    // the following samples. The voltage must jump at once and then come back to exactly the old
    // code.
    void biasStepGivesADecayingResponse()
    {
        sim.setOption("NOISE", QStringLiteral("0"));
        sim.setOption("VOLTAGE_NOISE", QStringLiteral("0"));
        QVERIFY(WriteI2C(1, 0x10, 5 << 2));
        QVERIFY(WriteI2C(1, 0x11, 0x80 | (1 << 5)));
        const int steady = readCode();
        // One bias step: 1 % of 2.5 V.
        QVERIFY(WriteI2C(1, 0x11, 0x80 | (1 << 5) | 1));
        const int first = readCode();
        // The step of 0.025 V adds 1e-5 * 0.025 = 250 nA, which is 8.75 mV across 35K or about 115
        // codes. This is why the check below can ask for a rise of more than 100.
        QCOMPARE(first, expectedCode(1.25 + (700e-9 + 1e-5 * 0.025) * 35000));
        int last = first;
        for (int i = 0; i < 64; ++i)
            last = readCode();
        QVERIFY(first > steady + 100);
        QCOMPARE(last, steady);
    }

    // Eight samples at 32 a second take 250 ms; the limit of 200 ms leaves room for timer
    // tolerance. There is no upper limit, so a busy machine does not fail the test.
    void realTimePacing()
    {
        sim.setOption("SAMPLE_RATE", QStringLiteral("32"));
        int word = 0;
        // Read before the timer starts, so that the eight timed samples follow one already
        // delivered.
        QVERIFY(ReadSample(word));
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 8; ++i)
            QVERIFY(ReadSample(word));
        // Eight more samples are due over a quarter of a second.
        QVERIFY2(timer.elapsed() >= 200, qPrintable(QString::number(timer.elapsed())));
        double frequency = 0;
        QVERIFY(GetSamplingFrequency(0, frequency));
        QCOMPARE(frequency, 32.0);
    }

    void streamAndCaptureCarryTheSameSamples()
    {
        sim.setOption("NOISE", QStringLiteral("0"));
        sim.setOption("VOLTAGE_NOISE", QStringLiteral("0"));
        QVERIFY(WriteI2C(1, 0x10, 6 << 2));
        QVERIFY(WriteI2C(1, 0x11, 0x80 | (2 << 5)));
        const int code = readCode();
        // The buffers below are filled with zeros, so with a code of 0 an untouched buffer would
        // look like good data.
        QVERIFY(code != 0);

        // The total is rounded up to whole blocks: 48 samples in blocks of 32 become 64.
        QVERIFY(StartStreamRead(48, 32));
        QVector<int> buffer(32, 0);
        EbWord delivered = 0;
        // Sizes and the delivered count are in bytes, four for each sample, so a block of 32
        // samples is 128.
        QVERIFY(GetStreamData(buffer.data(), 4 * 32, delivered));
        QCOMPARE(delivered, EbWord(4 * 32));
        for (int word : buffer)
            QCOMPARE(signedCode(word), code);
        // 64 samples asked for in all: 32 are left.
        QVERIFY(GetStreamData(buffer.data(), 4 * 32, delivered));
        QCOMPARE(delivered, EbWord(4 * 32));
        // An exhausted stream is no error: the call succeeds and delivers 0 bytes.
        QVERIFY(GetStreamData(buffer.data(), 4 * 32, delivered));
        QCOMPARE(delivered, EbWord(0));
        QVERIFY(StopStreamRead());

        // Wipes the stream's samples, which have the same code and would hide a capture that wrote
        // nothing.
        buffer.fill(0);
        EbWord word = 0;
        QVERIFY(CaptureData(32, buffer.data(), word));
        // Unlike the stream, the capture reports samples and not bytes.
        QCOMPARE(word, EbWord(32));
        for (int sample : buffer)
            QCOMPARE(signedCode(sample), code);
    }

    // One ReadI2C makes one EbBoardReadI2CDEVICE call, so the reads can be counted directly. With
    // FAULT_FROM at 3 two reads succeed and the later ones fail.
    void functionFailsFromItsNthCall()
    {
        sim.setOption("FAULT_FUNCTION", QStringLiteral("EbBoardReadI2CDEVICE"));
        sim.setOption("FAULT_FROM", QStringLiteral("3"));
        EbWord value = 0;
        QVERIFY(ReadI2C(1, 0x12, value));
        QVERIFY(ReadI2C(1, 0x12, value));
        QVERIFY(!ReadI2C(1, 0x12, value));
        QVERIFY(!ReadI2C(1, 0x12, value));
        QCOMPARE(ReadLastError(), QStringLiteral("EbBoardReadI2CDEVICE failed (simulated fault)"));
        // Setting an option starts the count again: two reads succeed, the third fails, and with a
        // count of 1 the fourth succeeds.
        sim.setOption("FAULT_COUNT", QStringLiteral("1"));
        QVERIFY(ReadI2C(1, 0x12, value));
        QVERIFY(ReadI2C(1, 0x12, value));
        QVERIFY(!ReadI2C(1, 0x12, value));
        QVERIFY(ReadI2C(1, 0x12, value));
        // A reset clears the fault.
        sim.reset();
        QCOMPARE(sim.option("FAULT_FUNCTION"), QString());
        // Three reads are needed to get past the call at which the old fault would have struck.
        QVERIFY(ReadI2C(1, 0x12, value));
        QVERIFY(ReadI2C(1, 0x12, value));
        QVERIFY(ReadI2C(1, 0x12, value));
    }

    // The failure text can still be fetched, because EbBoardReadLastError itself needs no board.
    void noBoardAnswersNothing()
    {
        sim.setOption("NO_BOARD", QStringLiteral("1"));
        EbWord value = 0;
        int word = 0;
        QVERIFY(!ReadI2C(1, 0x12, value));
        QVERIFY(!WriteSPI(0x12, 1));
        QVERIFY(!ReadSample(word));
        QVERIFY(!StartStreamRead(32, 32));
        QCOMPARE(ReadLastError(), QStringLiteral("No board connected"));
    }

    // What every board function does first: it records the call, fails
    // while a fault is set for it and, where it needs the board, refuses
    // while none is connected.
    void everyFunctionOpensAlike_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("needsBoard");
        // The first list must answer with no board connected, the second must refuse. A name in
        // either list also needs an entry in callBoardFunction().
        const QStringList library = {"EbDebugModuleModifyAll", "EbDebugModuleSetOutputFilename", "EbBoardEnum",
                                     "EbBoardReadLastError", "EbBoardClose", "EbShutdown", "EbStopStreamRead",
                                     "EbBoardConfigureDllEventCallback", "EbBoardWriteCaptureEnd"};
        const QStringList board = {"EbBoardOpen", "EbBoardDUTEnum", "EbBoardLoadFPGA", "EbBoardReadDUTInfo",
                                   "EbGetSamplingFrequency", "EbNewestHardwareWrite", "EbNewestHardwareRead",
                                   "EbBoardReadI2CDEVICE", "EbBoardWriteI2CDEVICE", "EbStartStreamRead",
                                   "EbGetStreamData", "EbBoardWriteCaptureStart", "EbBoardReadCaptureData"};
        for (const QString &name : library)
            QTest::newRow(qPrintable(name)) << name << false;
        for (const QString &name : board)
            QTest::newRow(qPrintable(name)) << name << true;
    }

    void everyFunctionOpensAlike()
    {
        QFETCH(QString, function);
        QFETCH(bool, needsBoard);
        // value() gives an empty string for an empty record, where indexing with -1 would be out
        // of range.
        const auto lastRecord = [this]() { return sim.record().value(sim.record().size() - 1); };

        sim.setOption("FAULT_FUNCTION", function);
        sim.clearRecord();
        QCOMPARE(callBoardFunction(function), 0);
        // Has to come before ReadLastError(), which calls a board function itself and so adds its
        // own entry to the record.
        QVERIFY2(lastRecord().startsWith(function), qPrintable(lastRecord()));
        // With the fault set on EbBoardReadLastError there is no way to fetch the text, so that
        // row skips the check.
        if (function != QLatin1String("EbBoardReadLastError"))
            QCOMPARE(ReadLastError(), function + QStringLiteral(" failed (simulated fault)"));

        sim.reset();
        sim.setOption("NO_BOARD", QStringLiteral("1"));
        sim.clearRecord();
        const int result = callBoardFunction(function);
        QVERIFY2(lastRecord().startsWith(function), qPrintable(lastRecord()));
        if (needsBoard) {
            QCOMPARE(result, 0);
            QCOMPARE(ReadLastError(), QStringLiteral("No board connected"));
        } else {
            // Rules out only -1, a function not found. A 0 is accepted here as long as the reason
            // is not the missing board.
            QVERIFY(result >= 0);
            QVERIFY(ReadLastError() != QLatin1String("No board connected"));
        }
    }

    void missingFunctionsAreReallyMissing()
    {
        // Looks the names up through QLibrary directly, past the program's own lookup, so a null
        // here means the library's symbol cannot be found.
        QLibrary library(Vexo_Test::simulatorLibrary());
        QVERIFY(library.load());
        QVERIFY(library.resolve("EbBoardOpen"));
        sim.setOption("MISSING", QStringLiteral("EbBoardOpen, EbShutdown"));
        QVERIFY(!library.resolve("EbBoardOpen"));
        QVERIFY(!library.resolve("EbShutdown"));
        QVERIFY(library.resolve("EbBoardClose"));
        QVERIFY(!resolveEbFunction("EbBoardOpen"));
        sim.setOption("MISSING", QString());
        QVERIFY(library.resolve("EbBoardOpen"));
        // The lookup that failed a moment ago must now succeed without clearing the cache.
        QVERIFY(resolveEbFunction("EbBoardOpen"));
    }

    // Compares the whole record, so it relies on init() leaving it empty and fails on an extra or
    // reordered call. ReadI2C makes two writes before the transfer and one after it; 3000 samples
    // in blocks of 2048 are rounded up to 4096.
    void recordFormats()
    {
        EbWord value = 0;
        QVERIFY(ReadI2C(1, 0x0A, value));
        QVERIFY(StartStreamRead(3000, 2048));
        QVERIFY(StopStreamRead());
        QCOMPARE(sim.record(), QStringList({"EbNewestHardwareWrite 0xd045 0x02", "EbNewestHardwareWrite 0xd046 0x00",
                                            "EbBoardReadI2CDEVICE 0x48 0x0a -> 0x00", "EbNewestHardwareWrite 0xd046 0x02",
                                            "EbStartStreamRead 0 0 4096 2048 2048", "EbStopStreamRead 0 0"}));
        sim.clearRecord();
        QVERIFY(sim.record().isEmpty());
    }

    // Runs in two roles. The parent starts its own executable again with the knobs in the
    // environment and a marker variable; the child sees the marker and checks what the library
    // took over when it was loaded.
    void environmentKnobsAreReadAtLoad()
    {
        if (qEnvironmentVariableIsSet("TST_SIMBOARD_CHILD")) {
            // In the child process started below.
            QCOMPARE(sim.option("SENSOR"), QStringLiteral("oxygen"));
            QCOMPARE(sim.option("DUT_NAME"), QStringLiteral("ZR2202EVB"));
            const auto dutEnum = ebFunction<EbBoardDUTEnumFn>("EbBoardDUTEnum");
            const auto boardOpen = ebFunction<EbBoardOpenFn>("EbBoardOpen");
            QVERIFY(!resolveEbFunction("EbBoardLoadFPGA"));
            QVERIFY(dutEnum && boardOpen);
            int controller = 0;
            EbVersion version = {{0, 0, 0, 0}};
            QVERIFY(boardOpen(0, "", &controller, &version));
            int count = 0;
            const char *const *names = nullptr;
            QVERIFY(dutEnum(0, &count, &names));
            QCOMPARE(count, 1);
            QCOMPARE(QString::fromLatin1(names[0]), QStringLiteral("ZR2202EVB"));
            // Without this return the child would go on to start a child of its own, and so on
            // without end.
            return;
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TST_SIMBOARD_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QUORLIN_SIM_SENSOR"), QStringLiteral("oxygen"));
        environment.insert(QStringLiteral("QUORLIN_SIM_DUT_NAME"), QStringLiteral("ZR2202EVB"));
        environment.insert(QStringLiteral("QUORLIN_SIM_MISSING"), QStringLiteral("EbBoardLoadFPGA"));
        child.setProcessEnvironment(environment);
        // The argument limits the child to this one test function; initTestCase() still runs there
        // and loads the library with the new environment.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("environmentKnobsAreReadAtLoad")});
        QVERIFY(child.waitForFinished(20000));
        // The exit code means something only after a normal exit, so a crash is checked first. Qt
        // Test returns a nonzero code when a check failed, and the child's output then becomes the
        // message here.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 child.readAllStandardOutput().constData());
    }
};

QTEST_MAIN(TestSimBoard)
#include "tst_simboard.moc"
