#ifndef SIM_BOARD_H
#define SIM_BOARD_H

// The state of the simulated board: the USB controller with its registers,
// the chip behind it, the faults the knobs configure, the record of calls and
// the diagnostic file. Everything is guarded by Board::mutex.

#include "board/ebdll.h"
#include "sim_chip.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace sim {

using Clock = std::chrono::steady_clock;
using Lock = std::unique_lock<std::mutex>;

// The 22 board functions, in the order of the board library contract.
enum Function {
    F_EbDebugModuleModifyAll,
    F_EbDebugModuleSetOutputFilename,
    F_EbBoardEnum,
    F_EbBoardOpen,
    F_EbBoardDUTEnum,
    F_EbBoardLoadFPGA,
    F_EbBoardReadDUTInfo,
    F_EbBoardReadLastError,
    F_EbGetSamplingFrequency,
    F_EbBoardClose,
    F_EbShutdown,
    F_EbNewestHardwareWrite,
    F_EbNewestHardwareRead,
    F_EbBoardReadI2CDEVICE,
    F_EbBoardWriteI2CDEVICE,
    F_EbStartStreamRead,
    F_EbGetStreamData,
    F_EbStopStreamRead,
    F_EbBoardConfigureDllEventCallback,
    F_EbBoardWriteCaptureStart,
    F_EbBoardReadCaptureData,
    F_EbBoardWriteCaptureEnd,
    FunctionCount
};

extern const char *const functionNames[FunctionCount];

// The function of that name, or -1.
int functionIndex(const std::string &name);

// Bit i set: function i is missing. Constant-initialised and hidden, so the
// resolvers of the indirect functions may read it while the library is still
// being relocated.
extern std::atomic<unsigned> missingFunctions __attribute__((visibility("hidden")));

inline bool functionMissing(int index)
{
    return (missingFunctions.load() >> index) & 1u;
}

struct Board {
    std::mutex mutex;

    // Knobs.
    double sampleRate = 32.0;
    SensorKind sensor = SensorKind::Gas;
    double concentration = NAN; // NAN: the sensor kind's default
    double sensitivity = NAN;
    double noise = NAN;
    AnalogKnobs analog;
    unsigned long long seed = 1;
    std::string dutName = "ZR2200EVB";
    size_t recordLimit = 200000;
    int eventCode = 1;

    // Faults.
    bool noBoard = false;
    bool noDut = false;
    bool noCaptureConfig = false;
    bool stuckBusy = false;
    int faultFunction = -1;
    long long faultFrom = 1;
    long long faultCount = 0;
    long long faultCalls = 0;
    long long failSampleFrom = 0;
    long long failSampleCount = 0;
    long long failSampleEvery = 0; // the fault comes again every so many conversions (0: once)
    long long conversions = 0; // conversions started since the sample fault was set
    bool rawSample = false;
    uint8_t rawLow = 0, rawHigh = 0, rawExtra = 0;
    bool captureEmpty = false; // a capture read succeeds with an out word of 0 and no samples
    long long eventDelay = -1; // set by the EVENT_DELAY knob, consumed by the scheduler
    bool eventRequested = false;

    // Hardware state.
    Chip chip;
    std::mt19937_64 random{1};
    uint8_t controller[0x100] = {};
    int busy = 0;
    int busyZr2400 = 0;
    int spiPage = 0;
    bool opened = false;
    bool fpgaLoaded = false;
    bool streaming = false;
    EbWord streamRemaining = 0;
    bool captureArmed = false;
    EbWord captureCount = 0;
    long long samples = 0; // samples produced since reset
    long long tick = -1;   // real-time pacing: tick of the last sample
    Clock::time_point epoch = Clock::now();

    // Library state.
    EbDllEventCallback callback = nullptr;
    bool debugEnabled = false;
    std::string diagPath;
    FILE *diagFile = nullptr;
    Clock::time_point diagRetry; // a file that cannot be opened is tried again from then on
    // The diagnostic file starts anew with each session and stops growing at
    // this size, so a run of several days cannot fill the disk.
    static constexpr long long diagLimit = 8LL * 1024 * 1024;
    long long diagWritten = 0;
    bool diagOpenedOnce = false;
    // Bytes written to each diagnostic file of this session, so a file named
    // again (the program names one per device and may switch back) goes on
    // where it stopped instead of starting over.
    std::map<std::string, long long> diagSizes;
    std::deque<std::string> record;
    std::string recordText;
    std::map<std::string, std::string> optionTexts;
    std::string optionText;
    char lastError[256] = "No error";

    ~Board();

    double nominalRate() const { return sampleRate > 0 ? sampleRate : 32.0; }
    AnalogKnobs knobs() const;

    // One line of the record (and of the diagnostic file while it is on).
    void addRecord(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void addRecordV(const char *format, va_list args);
    // Sets the text EbBoardReadLastError reports; returns 0, the failure.
    int fail(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // True when the function is to fail now (FAULT_FUNCTION).
    bool faulted(int function);

    void clearFaults();
    void powerOn();

    // Fills words with up to count converter samples, waiting for each in
    // real-time mode; stops early once *keepOn turns false while the lock is
    // released (no keepOn: all count). Returns the number of samples.
    EbWord sampleWords(Lock &lock, EbWord *words, EbWord count, const bool *keepOn);

    // A controller register write; may block for a conversion.
    int controllerWrite(EbWord address, uint8_t value, Lock &lock);
    uint8_t controllerRead(EbWord address);
    bool i2cReady(int deviceAddress);

private:
    uint8_t &reg(EbWord address) { return controller[address - 0xD000]; }
    // Produces the next converter sample, waiting (with the lock released)
    // until it is due in real-time mode.
    void nextSample(Lock &lock, uint8_t &low, uint8_t &high, uint8_t &extra);
    int convert(Lock &lock);
    void writeDiagnostic(const char *line);
};

Board &board();

// Fires board events from its own thread, as a real board library does.
class EventScheduler
{
public:
    ~EventScheduler();
    void schedule(long long milliseconds, int code);
    void cancel();

private:
    void loop();

    std::mutex mutex;
    std::condition_variable condition;
    std::thread worker;
    bool quit = false;
    bool pending = false;
    Clock::time_point due;
    int eventCode = 1;
};

EventScheduler &scheduler();

} // namespace sim

#endif
