// The simulated board: a library with the board library's name and its 22
// functions, standing in for the USB controller board, the evaluation board
// and the ZR2200 on it. See the README section "The simulated board" for the
// knobs (environment variables QUORLIN_SIM_*, or SimControl_SetOption).
//
// Board functions can be made really missing: each of the 22 is exported as
// a GNU indirect function whose resolver answers with the implementation, or
// with null while the function is listed in the MISSING knob. dlsym (and so
// QLibrary::resolve) then finds no address for it, exactly as for a library
// that lacks the function, and finds it again once the knob is cleared.

#include "board/ebdll.h"
#include "ebdll_sim_control.h"
#include "sim_chip.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#define SIM_EXPORT __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;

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

const char *const functionNames[FunctionCount] = {
    "EbDebugModuleModifyAll", "EbDebugModuleSetOutputFilename", "EbBoardEnum", "EbBoardOpen",
    "EbBoardDUTEnum", "EbBoardLoadFPGA", "EbBoardReadDUTInfo", "EbBoardReadLastError",
    "EbGetSamplingFrequency", "EbBoardClose", "EbShutdown", "EbNewestHardwareWrite",
    "EbNewestHardwareRead", "EbBoardReadI2CDEVICE", "EbBoardWriteI2CDEVICE", "EbStartStreamRead",
    "EbGetStreamData", "EbStopStreamRead", "EbBoardConfigureDllEventCallback", "EbBoardWriteCaptureStart",
    "EbBoardReadCaptureData", "EbBoardWriteCaptureEnd"};

int functionIndex(const std::string &name)
{
    for (int i = 0; i < FunctionCount; ++i) {
        if (name == functionNames[i])
            return i;
    }
    return -1;
}

// Bit i set: function i is missing. Constant-initialised, so the resolvers
// may read it at any time.
std::atomic<unsigned> missingFunctions{0};

bool functionMissing(int index)
{
    return (missingFunctions.load() >> index) & 1u;
}

// Identity of the simulated hardware.
const EbVersion libraryVersion = {{3, 1, 0, 12}};
const EbVersion firmwareVersion = {{1, 4, 0, 0}};
const EbVersion fpgaVersion = {{2, 2, 0, 5}};
const EbVersion dutVersion = {{1, 0, 0, 0}};
const int controllerVersion = 68013;
const char *const boardNames[] = {"KXB-USB 0001", nullptr};
const int captureConfigCount = 2;
const int dacConfigCount = 1;

// Controller registers reached through EbNewestHardwareWrite/Read.
const EbWord controllerFirst = 0xD020;
const EbWord controllerLast = 0xD085;
const int busyPolls = 2; // status reads that still find bit 0 set after a transfer starts

std::string trimmed(const std::string &text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

double toDouble(const std::string &text, double fallback)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return fallback;
    char *end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    return (end && *end == '\0') ? value : fallback;
}

long long toInt(const std::string &text, long long fallback)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return fallback;
    char *end = nullptr;
    const long long value = std::strtoll(t.c_str(), &end, 0);
    return (end && *end == '\0') ? value : fallback;
}

bool toBool(const std::string &text)
{
    std::string t = trimmed(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return t == "1" || t == "true" || t == "yes" || t == "on";
}

std::vector<std::string> splitList(const std::string &text)
{
    std::vector<std::string> items;
    std::string current;
    for (char c : text) {
        if (c == ',' || c == ' ' || c == ';' || c == '\t') {
            if (!current.empty())
                items.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        items.push_back(current);
    return items;
}

struct Board {
    std::mutex mutex;

    // Knobs.
    double sampleRate = 32.0;
    sim::SensorKind sensor = sim::SensorKind::Gas;
    double concentration = NAN; // NAN: the sensor kind's default
    double sensitivity = NAN;
    double noise = NAN;
    sim::AnalogKnobs analog;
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
    long long conversions = 0; // conversions started since the sample fault was set
    bool rawSample = false;
    uint8_t rawLow = 0, rawHigh = 0, rawExtra = 0;
    bool captureEmpty = false; // a capture read succeeds with an out word of 0 and no samples
    long long eventDelay = -1; // set by the EVENT_DELAY knob, consumed by the scheduler
    bool eventRequested = false;

    // Hardware state.
    sim::Chip chip;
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

    ~Board()
    {
        if (diagFile)
            std::fclose(diagFile);
    }

    double nominalRate() const { return sampleRate > 0 ? sampleRate : 32.0; }

    sim::AnalogKnobs knobs() const
    {
        sim::AnalogKnobs k = analog;
        k.sensor = sensor;
        switch (sensor) {
        case sim::SensorKind::Gas:
            k.concentration = 10.0;
            k.sensitivity = 70e-9;
            k.noise = 0.5e-9;
            break;
        case sim::SensorKind::Oxygen:
            k.concentration = 20.9;
            k.sensitivity = 0.5e-6;
            k.noise = 5e-9;
            break;
        case sim::SensorKind::None:
            k.concentration = 0.0;
            k.sensitivity = 0.0;
            k.noise = 0.5e-9;
            break;
        }
        if (!std::isnan(concentration))
            k.concentration = concentration;
        if (!std::isnan(sensitivity))
            k.sensitivity = sensitivity;
        if (!std::isnan(noise))
            k.noise = noise;
        return k;
    }

    void addRecord(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        record.emplace_back(line);
        while (record.size() > recordLimit && !record.empty())
            record.pop_front();
        if (debugEnabled && !diagPath.empty()) {
            // Not once per call while its folder is missing: at most once a second.
            if (!diagFile && diagWritten < diagLimit && Clock::now() >= diagRetry) {
                diagFile = std::fopen(diagPath.c_str(), diagOpenedOnce ? "a" : "w");
                if (diagFile)
                    diagOpenedOnce = true;
                else
                    diagRetry = Clock::now() + std::chrono::seconds(1);
            }
            if (diagFile) {
                const int written = std::fprintf(diagFile, "%s\n", line);
                diagWritten += written > 0 ? written : 0;
                diagSizes[diagPath] = diagWritten;
                if (diagWritten >= diagLimit) {
                    std::fprintf(diagFile, "diagnostic output stops here (size limit reached)\n");
                    std::fclose(diagFile);
                    diagFile = nullptr;
                } else {
                    std::fflush(diagFile);
                }
            }
        }
    }

    int fail(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(lastError, sizeof(lastError), format, args);
        va_end(args);
        return 0;
    }

    // True when the function is to fail now (FAULT_FUNCTION).
    bool faulted(int function)
    {
        if (function != faultFunction)
            return false;
        ++faultCalls;
        if (faultCalls < faultFrom || (faultCount > 0 && faultCalls >= faultFrom + faultCount))
            return false;
        fail("%s failed (simulated fault)", functionNames[function]);
        return true;
    }

    void clearFaults()
    {
        noBoard = noDut = noCaptureConfig = stuckBusy = false;
        faultFunction = -1;
        faultFrom = 1;
        faultCount = 0;
        faultCalls = 0;
        failSampleFrom = 0;
        failSampleCount = 0;
        conversions = 0;
        rawSample = false;
        captureEmpty = false;
        missingFunctions.store(0);
        eventDelay = -1;
        eventRequested = false;
        for (const char *name : {"NO_BOARD", "NO_DUT", "NO_CAPTURE_CONFIG", "STUCK_BUSY", "FAULT_FUNCTION", "FAULT_FROM",
                                 "FAULT_COUNT", "FAIL_SAMPLE_FROM", "FAIL_SAMPLE_COUNT", "RAW_SAMPLE", "CAPTURE_EMPTY",
                                 "MISSING", "EVENT_DELAY"})
            optionTexts.erase(name);
    }

    void powerOn()
    {
        chip.reset();
        std::memset(controller, 0, sizeof(controller));
        busy = busyZr2400 = 0;
        spiPage = 0;
        opened = fpgaLoaded = streaming = captureArmed = false;
        streamRemaining = captureCount = 0;
        samples = 0;
        tick = -1;
        epoch = Clock::now();
        random.seed(seed);
        std::snprintf(lastError, sizeof(lastError), "No error");
    }

    uint8_t &reg(EbWord address) { return controller[address - 0xD000]; }

    // Produces the next converter sample, waiting (with the lock released)
    // until it is due in real-time mode.
    void nextSample(std::unique_lock<std::mutex> &lock, uint8_t &low, uint8_t &high, uint8_t &extra)
    {
        if (sampleRate > 0) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - epoch).count();
            tick = std::max(tick + 1, (long long)std::ceil(elapsed * sampleRate));
            const auto due = epoch + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(double(tick) / sampleRate));
            lock.unlock();
            std::this_thread::sleep_until(due);
            lock.lock();
        }
        if (rawSample) {
            low = rawLow;
            high = rawHigh;
            extra = rawExtra;
        } else {
            const sim::AnalogKnobs k = knobs();
            const double volts = chip.outputVoltage(k, double(samples) / nominalRate(), random);
            sim::packSample(sim::converterCode(volts, k.vref), low, high, extra);
        }
        ++samples;
    }

    // The 16-bit word a sample's three bytes carry.
    static EbWord sampleWord(uint8_t low, uint8_t high, uint8_t extra)
    {
        return ((EbWord(high) * 256 + low) & 0x3FFF) * 4 + ((extra >> 6) & 3);
    }

    // A controller register write; may block for a conversion.
    int controllerWrite(EbWord address, uint8_t value, std::unique_lock<std::mutex> &lock)
    {
        reg(address) = value;
        switch (address) {
        case 0xD020: // FPGA SPI transfer: 1 write, 3 read; bit 0 set while it runs
            if (value == 1)
                chip.write(reg(0xD024), reg(0xD026));
            else if (value == 3)
                reg(0xD026) = uint8_t(chip.read(reg(0xD024)));
            busy = busyPolls;
            break;
        case 0xD082: // chained SPI write (ZR2400 board): word in 0xD085:0xD084
            if (value == 1) {
                if (reg(0xD083) == 2)
                    chip.write(reg(0xD085), reg(0xD084));
                busyZr2400 = busyPolls;
            }
            break;
        case 0xD048: // SPI strobe: 1 write transaction, 0x11 read, 0x71 converter sample
            if (value == 0x71)
                return convert(lock);
            if (reg(0xD04B) != 0) { // no device selected: the bus floats high
                if (value == 0x11)
                    reg(0xD04C) = 0xFF;
                break;
            }
            if (value == 1) {
                const uint8_t command = reg(0xD04A);
                if (command == 0x10)
                    spiPage = reg(0xD04C);
                else if (!(command & 0x80))
                    chip.write(((spiPage << 4) | (command & 0x0F)) & 0xFF, reg(0xD04C));
            } else if (value == 0x11) {
                const uint8_t command = reg(0xD04A);
                if (command & 0x80)
                    reg(0xD04C) = uint8_t(chip.read(((spiPage << 4) | (command & 0x0F)) & 0xFF));
            }
            break;
        default:
            break;
        }
        return 1;
    }

    int convert(std::unique_lock<std::mutex> &lock)
    {
        if (failSampleFrom > 0) {
            ++conversions;
            if (conversions >= failSampleFrom && (failSampleCount <= 0 || conversions < failSampleFrom + failSampleCount))
                return fail("Converter did not answer (simulated fault)");
        }
        uint8_t low = 0, high = 0, extra = 0;
        nextSample(lock, low, high, extra);
        reg(0xD04C) = low;
        reg(0xD04D) = high;
        reg(0xD04F) = extra;
        return 1;
    }

    uint8_t controllerRead(EbWord address)
    {
        if (address == 0xD020) {
            const bool running = stuckBusy || busy > 0;
            if (busy > 0)
                --busy;
            return running ? 1 : 0;
        }
        if (address == 0xD082) {
            const bool running = stuckBusy || busyZr2400 > 0;
            if (busyZr2400 > 0)
                --busyZr2400;
            return running ? 1 : 0;
        }
        return reg(address);
    }

    bool i2cReady(int deviceAddress)
    {
        // The chip sits at 0x48 on site 1: selected in 0xD045, bus granted (0xD046 = 0).
        return deviceAddress == 0x48 && (reg(0xD045) & 0x02) && reg(0xD046) == 0;
    }
};

Board &board()
{
    static Board instance;
    return instance;
}

// Fires board events from its own thread, as a real board library does.
class EventScheduler
{
public:
    ~EventScheduler()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        condition.notify_all();
        if (worker.joinable())
            worker.join();
    }

    void schedule(long long milliseconds, int code)
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending = true;
        due = Clock::now() + std::chrono::milliseconds(std::max(0LL, milliseconds));
        eventCode = code;
        if (!worker.joinable())
            worker = std::thread([this] { loop(); });
        condition.notify_all();
    }

    void cancel()
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending = false;
        condition.notify_all();
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!quit) {
            if (!pending) {
                condition.wait(lock);
                continue;
            }
            if (condition.wait_until(lock, due) != std::cv_status::timeout && Clock::now() < due)
                continue;
            if (!pending || quit)
                continue;
            pending = false;
            const int code = eventCode;
            lock.unlock();
            EbDllEventCallback callback = nullptr;
            {
                Board &s = board();
                std::lock_guard<std::mutex> boardLock(s.mutex);
                callback = s.callback;
            }
            if (callback)
                callback(code);
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable condition;
    std::thread worker;
    bool quit = false;
    bool pending = false;
    Clock::time_point due;
    int eventCode = 1;
};

EventScheduler &scheduler()
{
    static EventScheduler instance;
    return instance;
}

// ---------------------------------------------------------------------------
// Knobs: name, default text, how the text is applied (with the lock held).

struct OptionDef {
    const char *name;
    const char *defaultText;
    void (*apply)(Board &s, const std::string &text);
};

sim::SensorKind sensorKind(const std::string &text)
{
    std::string t = trimmed(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (t == "oxygen" || t == "o2")
        return sim::SensorKind::Oxygen;
    if (t == "none" || t == "off")
        return sim::SensorKind::None;
    return sim::SensorKind::Gas;
}

const OptionDef optionDefs[] = {
    {"SAMPLE_RATE", "32", [](Board &s, const std::string &t) {
         s.sampleRate = std::max(0.0, toDouble(t, 32.0));
         s.tick = -1;
         s.epoch = Clock::now();
     }},
    {"SENSOR", "gas", [](Board &s, const std::string &t) { s.sensor = sensorKind(t); }},
    {"CONCENTRATION", "", [](Board &s, const std::string &t) { s.concentration = toDouble(t, NAN); }},
    {"SENSITIVITY", "", [](Board &s, const std::string &t) { s.sensitivity = toDouble(t, NAN); }},
    {"ZERO_CURRENT", "0", [](Board &s, const std::string &t) { s.analog.zeroCurrent = toDouble(t, 0.0); }},
    {"NOISE", "", [](Board &s, const std::string &t) { s.noise = toDouble(t, NAN); }},
    {"VOLTAGE_NOISE", "20e-6", [](Board &s, const std::string &t) { s.analog.voltageNoise = toDouble(t, 20e-6); }},
    {"VREF", "2.5", [](Board &s, const std::string &t) { s.analog.vref = toDouble(t, 2.5); }},
    {"SUPPLY", "3.3", [](Board &s, const std::string &t) { s.analog.supply = toDouble(t, 3.3); }},
    {"R_EXT", "10000", [](Board &s, const std::string &t) { s.analog.rExt = toDouble(t, 10000.0); }},
    {"DIE_TEMPERATURE", "25", [](Board &s, const std::string &t) { s.analog.dieTemperature = toDouble(t, 25.0); }},
    {"BIAS_STEP_RESPONSE", "1e-5", [](Board &s, const std::string &t) { s.analog.biasStepResponse = toDouble(t, 1e-5); }},
    {"SEED", "1", [](Board &s, const std::string &t) {
         s.seed = (unsigned long long)toInt(t, 1);
         s.random.seed(s.seed);
     }},
    {"DUT_NAME", "ZR2200EVB", [](Board &s, const std::string &t) { s.dutName = t.substr(0, 27); }},
    {"RECORD_LIMIT", "200000", [](Board &s, const std::string &t) {
         s.recordLimit = size_t(std::max(1LL, toInt(t, 200000)));
     }},
    {"NO_BOARD", "0", [](Board &s, const std::string &t) { s.noBoard = toBool(t); }},
    {"NO_DUT", "0", [](Board &s, const std::string &t) { s.noDut = toBool(t); }},
    {"NO_CAPTURE_CONFIG", "0", [](Board &s, const std::string &t) { s.noCaptureConfig = toBool(t); }},
    {"STUCK_BUSY", "0", [](Board &s, const std::string &t) { s.stuckBusy = toBool(t); }},
    {"MISSING", "", [](Board &, const std::string &t) {
         unsigned mask = 0;
         for (const std::string &name : splitList(t)) {
             const int index = functionIndex(name);
             if (index < 0)
                 std::fprintf(stderr, "ebdll simulator: MISSING names an unknown function: %s\n", name.c_str());
             else
                 mask |= 1u << index;
         }
         missingFunctions.store(mask);
     }},
    {"FAULT_FUNCTION", "", [](Board &s, const std::string &t) {
         const std::string name = trimmed(t);
         s.faultFunction = name.empty() ? -1 : functionIndex(name);
         if (!name.empty() && s.faultFunction < 0)
             std::fprintf(stderr, "ebdll simulator: FAULT_FUNCTION names an unknown function: %s\n", name.c_str());
         s.faultCalls = 0;
     }},
    {"FAULT_FROM", "1", [](Board &s, const std::string &t) {
         s.faultFrom = std::max(1LL, toInt(t, 1));
         s.faultCalls = 0;
     }},
    {"FAULT_COUNT", "0", [](Board &s, const std::string &t) {
         s.faultCount = std::max(0LL, toInt(t, 0));
         s.faultCalls = 0;
     }},
    {"FAIL_SAMPLE_FROM", "0", [](Board &s, const std::string &t) {
         s.failSampleFrom = std::max(0LL, toInt(t, 0));
         s.conversions = 0;
     }},
    {"FAIL_SAMPLE_COUNT", "0", [](Board &s, const std::string &t) {
         s.failSampleCount = std::max(0LL, toInt(t, 0));
         s.conversions = 0;
     }},
    {"RAW_SAMPLE", "", [](Board &s, const std::string &t) {
         const std::vector<std::string> bytes = splitList(t);
         s.rawSample = bytes.size() == 3;
         if (s.rawSample) {
             s.rawLow = uint8_t(toInt(bytes[0], 0));
             s.rawHigh = uint8_t(toInt(bytes[1], 0));
             s.rawExtra = uint8_t(toInt(bytes[2], 0));
         }
     }},
    {"CAPTURE_EMPTY", "0", [](Board &s, const std::string &t) { s.captureEmpty = toBool(t); }},
    {"EVENT_CODE", "1", [](Board &s, const std::string &t) { s.eventCode = int(toInt(t, 1)); }},
    {"EVENT_DELAY", "", [](Board &s, const std::string &t) {
         s.eventDelay = trimmed(t).empty() ? -1 : std::max(0LL, toInt(t, 0));
         s.eventRequested = true;
     }},
};

const OptionDef *optionDef(const std::string &name)
{
    for (const OptionDef &def : optionDefs) {
        if (name == def.name)
            return &def;
    }
    return nullptr;
}

// Applies a scheduled board event request made by the EVENT_DELAY knob.
// Called without the board lock.
void applyEventRequest()
{
    long long delay = -1;
    int code = 1;
    bool requested = false;
    {
        Board &s = board();
        std::lock_guard<std::mutex> lock(s.mutex);
        requested = s.eventRequested;
        delay = s.eventDelay;
        code = s.eventCode;
        s.eventRequested = false;
    }
    if (!requested)
        return;
    if (delay < 0)
        scheduler().cancel();
    else
        scheduler().schedule(delay, code);
}

// Reads the knobs from the environment when the library is loaded.
struct Loader {
    Loader()
    {
        {
            Board &s = board();
            std::lock_guard<std::mutex> lock(s.mutex);
            for (const OptionDef &def : optionDefs) {
                const std::string variable = std::string("QUORLIN_SIM_") + def.name;
                const char *value = std::getenv(variable.c_str());
                const std::string text = (value && *value) ? std::string(value) : std::string(def.defaultText);
                if (value && *value)
                    s.optionTexts[def.name] = text;
                def.apply(s, text);
            }
            s.powerOn();
        }
        applyEventRequest();
    }
};
Loader loader;

using Lock = std::unique_lock<std::mutex>;

// ---------------------------------------------------------------------------
// The board functions.

int impl_EbDebugModuleModifyAll(int enable)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbDebugModuleModifyAll %d", enable);
    if (s.faulted(F_EbDebugModuleModifyAll))
        return 0;
    s.debugEnabled = enable != 0;
    return 1;
}

int impl_EbDebugModuleSetOutputFilename(const char *path)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbDebugModuleSetOutputFilename");
    if (s.faulted(F_EbDebugModuleSetOutputFilename))
        return 0;
    if (!path)
        return s.fail("No file name given");
    if (s.diagFile) {
        std::fclose(s.diagFile);
        s.diagFile = nullptr;
    }
    s.diagPath = path;
    s.diagRetry = Clock::time_point();
    const auto known = s.diagSizes.find(s.diagPath);
    s.diagOpenedOnce = known != s.diagSizes.end();
    s.diagWritten = s.diagOpenedOnce ? known->second : 0;
    // The program names its diagnostic file after the device it drives
    // ("diag_ZR2202.txt"), and names it again when it switches to the other
    // variant: the only word a board library hears about which chip the
    // program expects. The simulated board carries that variant.
    std::string name = s.diagPath.substr(s.diagPath.find_last_of("/\\") + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (name.find("ZR2202") != std::string::npos)
        s.chip.setVariant(sim::Variant::ZR2202);
    else if (name.find("ZR2200") != std::string::npos)
        s.chip.setVariant(sim::Variant::ZR2200);
    return 1;
}

int impl_EbBoardEnum(int *boardCount, const char *const **names, EbVersion *version)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardEnum");
    if (s.faulted(F_EbBoardEnum))
        return 0;
    if (!boardCount || !names || !version)
        return s.fail("EbBoardEnum: missing output argument");
    *version = libraryVersion;
    *names = s.noBoard ? boardNames + 1 : boardNames;
    *boardCount = s.noBoard ? 0 : 1;
    return 1;
}

int impl_EbBoardOpen(int index, const char *, int *controller, EbVersion *firmware)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardOpen %d", index);
    if (s.faulted(F_EbBoardOpen))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (index != 0)
        return s.fail("There is no board %d", index);
    if (!controller || !firmware)
        return s.fail("EbBoardOpen: missing output argument");
    s.opened = true;
    *controller = controllerVersion;
    *firmware = firmwareVersion;
    return 1;
}

int impl_EbBoardDUTEnum(int index, int *dutCount, const char *const **names)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardDUTEnum %d", index);
    if (s.faulted(F_EbBoardDUTEnum))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (!s.opened)
        return s.fail("Board %d is not open", index);
    if (!dutCount || !names)
        return s.fail("EbBoardDUTEnum: missing output argument");
    static const char *dutNames[2] = {nullptr, nullptr};
    static char dutNameText[32];
    std::snprintf(dutNameText, sizeof(dutNameText), "%s", s.dutName.c_str());
    dutNames[0] = s.noDut ? nullptr : dutNameText;
    *names = dutNames;
    *dutCount = s.noDut ? 0 : 1;
    return 1;
}

int impl_EbBoardLoadFPGA(int index, int dut, const char *, EbVersion *version)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardLoadFPGA %d %d", index, dut);
    if (s.faulted(F_EbBoardLoadFPGA))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (!s.opened)
        return s.fail("Board %d is not open", index);
    if (s.noDut)
        return s.fail("No DUT board to load the FPGA for");
    if (!version)
        return s.fail("EbBoardLoadFPGA: missing output argument");
    s.fpgaLoaded = true;
    *version = fpgaVersion;
    return 1;
}

int impl_EbBoardReadDUTInfo(int index, int dut, unsigned char *info, EbVersion *version)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardReadDUTInfo %d %d", index, dut);
    if (s.faulted(F_EbBoardReadDUTInfo))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (!s.opened)
        return s.fail("Board %d is not open", index);
    if (s.noDut)
        return s.fail("No DUT board found");
    if (!info || !version)
        return s.fail("EbBoardReadDUTInfo: missing output argument");
    std::memset(info, 0, EbDutInfoSize);
    std::memcpy(info, s.dutName.c_str(), std::min<size_t>(s.dutName.size(), 27));
    const uint32_t captures = s.noCaptureConfig ? 0 : captureConfigCount;
    const uint32_t dacs = dacConfigCount;
    std::memcpy(info + EbDutInfoCaptureConfigCountOffset, &captures, sizeof(captures));
    std::memcpy(info + EbDutInfoDacConfigCountOffset, &dacs, sizeof(dacs));
    *version = dutVersion;
    return 1;
}

int impl_EbBoardReadLastError(int index, const char **text)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardReadLastError %d", index);
    if (s.faulted(F_EbBoardReadLastError))
        return 0;
    if (!text)
        return 0;
    *text = s.lastError;
    return 1;
}

int impl_EbGetSamplingFrequency(int index, int dut, int channel, double *frequency)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbGetSamplingFrequency %d %d %d", index, dut, channel);
    if (s.faulted(F_EbGetSamplingFrequency))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (!frequency)
        return s.fail("EbGetSamplingFrequency: missing output argument");
    *frequency = s.nominalRate();
    return 1;
}

int impl_EbBoardClose(int index)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardClose %d", index);
    if (s.faulted(F_EbBoardClose))
        return 0;
    s.opened = s.fpgaLoaded = s.streaming = s.captureArmed = false;
    return 1;
}

int impl_EbShutdown()
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbShutdown");
    if (s.faulted(F_EbShutdown))
        return 0;
    s.opened = s.fpgaLoaded = s.streaming = s.captureArmed = false;
    return 1;
}

int checkTransferFormat(Board &s, EbWord flags, EbWord addressWidth, EbWord address, EbWord dataWidth)
{
    if (s.noBoard)
        return s.fail("No board connected");
    if (flags != EbHardwareFlags || addressWidth != EbHardwareAddressWidth || dataWidth != EbHardwareDataWidth)
        return s.fail("Unsupported transfer format (flags 0x%x, widths %u/%u)", flags, addressWidth, dataWidth);
    if (address < controllerFirst || address > controllerLast)
        return s.fail("Address 0x%04x is not a controller register", address);
    return 1;
}

int impl_EbNewestHardwareWrite(EbWord, EbWord, EbWord flags, EbWord, EbWord, EbWord addressWidth, EbWord address,
                               EbWord dataWidth, EbWord value)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbNewestHardwareWrite 0x%02x 0x%02x", address, value);
    if (s.faulted(F_EbNewestHardwareWrite))
        return 0;
    if (!checkTransferFormat(s, flags, addressWidth, address, dataWidth))
        return 0;
    return s.controllerWrite(address, uint8_t(value & 0xFF), lock);
}

int impl_EbNewestHardwareRead(EbWord, EbWord, EbWord flags, EbWord, EbWord, EbWord addressWidth, EbWord address,
                              EbWord dataWidth, EbWord *value)
{
    Board &s = board();
    Lock lock(s.mutex);
    if (s.faulted(F_EbNewestHardwareRead) || !checkTransferFormat(s, flags, addressWidth, address, dataWidth)
        || !value) {
        s.addRecord("EbNewestHardwareRead 0x%02x -> fail", address);
        if (value)
            *value = 0;
        return 0;
    }
    *value = s.controllerRead(address);
    s.addRecord("EbNewestHardwareRead 0x%02x -> 0x%02x", address, *value);
    return 1;
}

int impl_EbBoardReadI2CDEVICE(int, int deviceAddress, int reg, unsigned char *buffer, int count, int width)
{
    Board &s = board();
    Lock lock(s.mutex);
    int ok = 1;
    if (s.faulted(F_EbBoardReadI2CDEVICE))
        ok = 0;
    else if (s.noBoard)
        ok = s.fail("No board connected");
    else if (!buffer || count < 1 || width != 8)
        ok = s.fail("Invalid I2C transfer");
    else if (!s.i2cReady(deviceAddress))
        ok = s.fail("I2C device 0x%02x did not acknowledge", unsigned(deviceAddress));
    if (!ok) {
        s.addRecord("EbBoardReadI2CDEVICE 0x%02x 0x%02x -> fail", unsigned(deviceAddress), unsigned(reg));
        return 0;
    }
    for (int i = 0; i < count; ++i)
        buffer[i] = uint8_t(s.chip.read((reg + i) & 0xFF));
    s.addRecord("EbBoardReadI2CDEVICE 0x%02x 0x%02x -> 0x%02x", unsigned(deviceAddress), unsigned(reg), buffer[0]);
    return 1;
}

int impl_EbBoardWriteI2CDEVICE(int, int deviceAddress, int reg, const unsigned char *buffer, int count, int width)
{
    Board &s = board();
    Lock lock(s.mutex);
    if (buffer && count >= 1)
        s.addRecord("EbBoardWriteI2CDEVICE 0x%02x 0x%02x 0x%02x", unsigned(deviceAddress), unsigned(reg), buffer[0]);
    else
        s.addRecord("EbBoardWriteI2CDEVICE 0x%02x 0x%02x", unsigned(deviceAddress), unsigned(reg));
    if (s.faulted(F_EbBoardWriteI2CDEVICE))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (!buffer || count < 1 || width != 8)
        return s.fail("Invalid I2C transfer");
    if (!s.i2cReady(deviceAddress))
        return s.fail("I2C device 0x%02x did not acknowledge", unsigned(deviceAddress));
    // The chip acknowledges every byte; it ignores writes to read-only or locked registers.
    for (int i = 0; i < count; ++i)
        s.chip.write((reg + i) & 0xFF, buffer[i]);
    return 1;
}

int impl_EbStartStreamRead(int index, int dut, EbWord total, EbWord block, EbWord bufferSamples)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbStartStreamRead %d %d %u %u %u", index, dut, total, block, bufferSamples);
    if (s.faulted(F_EbStartStreamRead))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (block == 0 || total == 0)
        return s.fail("Stream of %u samples in blocks of %u cannot start", total, block);
    s.streaming = true;
    s.streamRemaining = total;
    return 1;
}

int impl_EbGetStreamData(int index, int dut, void *buffer, EbWord size, EbWord *delivered)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbGetStreamData %d %d %u", index, dut, size);
    if (delivered)
        *delivered = 0;
    if (s.faulted(F_EbGetStreamData))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (!buffer || !delivered)
        return s.fail("EbGetStreamData: missing buffer");
    if (!s.streaming)
        return s.fail("No stream is running");
    const EbWord wanted = std::min<EbWord>(size / 4, s.streamRemaining);
    EbWord *words = static_cast<EbWord *>(buffer);
    EbWord n = 0;
    while (n < wanted && s.streaming) {
        uint8_t low = 0, high = 0, extra = 0;
        s.nextSample(lock, low, high, extra);
        words[n++] = Board::sampleWord(low, high, extra);
    }
    s.streamRemaining -= n;
    *delivered = n * 4;
    return 1;
}

int impl_EbStopStreamRead(int index, int dut)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbStopStreamRead %d %d", index, dut);
    if (s.faulted(F_EbStopStreamRead))
        return 0;
    if (!s.streaming)
        return s.fail("No stream is running");
    s.streaming = false;
    s.streamRemaining = 0;
    return 1;
}

int impl_EbBoardConfigureDllEventCallback(EbDllEventCallback callback)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardConfigureDllEventCallback");
    if (s.faulted(F_EbBoardConfigureDllEventCallback))
        return 0;
    s.callback = callback;
    return 1;
}

int impl_EbBoardWriteCaptureStart(int index, int dut, const EbWord *configuration)
{
    Board &s = board();
    Lock lock(s.mutex);
    if (configuration)
        s.addRecord("EbBoardWriteCaptureStart %d %d %u", index, dut, configuration[EbCaptureConfigCountWord]);
    else
        s.addRecord("EbBoardWriteCaptureStart %d %d", index, dut);
    if (s.faulted(F_EbBoardWriteCaptureStart))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (s.noCaptureConfig)
        return s.fail("The DUT board has no capture configuration");
    if (!configuration || configuration[EbCaptureConfigModeWord] != EbCaptureConfigMode)
        return s.fail("Invalid capture configuration");
    if (configuration[EbCaptureConfigCountWord] == 0)
        return s.fail("A capture of 0 samples cannot start");
    s.captureArmed = true;
    s.captureCount = configuration[EbCaptureConfigCountWord];
    return 1;
}

int impl_EbBoardReadCaptureData(int index, int dut, EbWord *buffer, EbWord count, EbWord *word)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardReadCaptureData %d %d %u", index, dut, count);
    if (word)
        *word = 0;
    if (s.faulted(F_EbBoardReadCaptureData))
        return 0;
    if (s.noBoard)
        return s.fail("No board connected");
    if (!buffer || !word)
        return s.fail("EbBoardReadCaptureData: missing buffer");
    if (!s.captureArmed)
        return s.fail("No capture was started");
    if (count > s.captureCount)
        return s.fail("The capture holds %u samples, %u were asked for", s.captureCount, count);
    if (s.captureEmpty)
        return 1; // success, and the out word says that nothing was captured
    for (EbWord n = 0; n < count; ++n) {
        uint8_t low = 0, high = 0, extra = 0;
        s.nextSample(lock, low, high, extra);
        buffer[n] = Board::sampleWord(low, high, extra);
    }
    *word = count;
    return 1;
}

int impl_EbBoardWriteCaptureEnd(int index, int dut)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.addRecord("EbBoardWriteCaptureEnd %d %d", index, dut);
    if (s.faulted(F_EbBoardWriteCaptureEnd))
        return 0;
    if (!s.captureArmed)
        return s.fail("No capture was started");
    s.captureArmed = false;
    return 1;
}

} // namespace

// Each board function is exported as an indirect function: its resolver gives
// the implementation, or null while the function is marked missing.
#define SIM_BOARD_FUNCTION(name)                                                                              \
    static_assert(std::is_same<decltype(&impl_##name), name##Fn>::value, #name " does not match the contract"); \
    extern "C" {                                                                                              \
    __attribute__((visibility("hidden"))) name##Fn resolve_##name(void) { return functionMissing(F_##name) ? nullptr : &impl_##name; }       \
    }                                                                                                         \
    extern "C" SIM_EXPORT decltype(impl_##name) name __attribute__((ifunc("resolve_" #name)));

SIM_BOARD_FUNCTION(EbDebugModuleModifyAll)
SIM_BOARD_FUNCTION(EbDebugModuleSetOutputFilename)
SIM_BOARD_FUNCTION(EbBoardEnum)
SIM_BOARD_FUNCTION(EbBoardOpen)
SIM_BOARD_FUNCTION(EbBoardDUTEnum)
SIM_BOARD_FUNCTION(EbBoardLoadFPGA)
SIM_BOARD_FUNCTION(EbBoardReadDUTInfo)
SIM_BOARD_FUNCTION(EbBoardReadLastError)
SIM_BOARD_FUNCTION(EbGetSamplingFrequency)
SIM_BOARD_FUNCTION(EbBoardClose)
SIM_BOARD_FUNCTION(EbShutdown)
SIM_BOARD_FUNCTION(EbNewestHardwareWrite)
SIM_BOARD_FUNCTION(EbNewestHardwareRead)
SIM_BOARD_FUNCTION(EbBoardReadI2CDEVICE)
SIM_BOARD_FUNCTION(EbBoardWriteI2CDEVICE)
SIM_BOARD_FUNCTION(EbStartStreamRead)
SIM_BOARD_FUNCTION(EbGetStreamData)
SIM_BOARD_FUNCTION(EbStopStreamRead)
SIM_BOARD_FUNCTION(EbBoardConfigureDllEventCallback)
SIM_BOARD_FUNCTION(EbBoardWriteCaptureStart)
SIM_BOARD_FUNCTION(EbBoardReadCaptureData)
SIM_BOARD_FUNCTION(EbBoardWriteCaptureEnd)

// ---------------------------------------------------------------------------
// The control interface.

extern "C" SIM_EXPORT void SimControl_Reset(void)
{
    {
        Board &s = board();
        Lock lock(s.mutex);
        s.clearFaults();
        s.powerOn();
        s.chip.setVariant(sim::Variant::ZR2200);
        s.record.clear();
    }
    scheduler().cancel();
}

extern "C" SIM_EXPORT void SimControl_ClearRecord(void)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.record.clear();
}

extern "C" SIM_EXPORT const char *SimControl_Record(void)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.recordText.clear();
    for (const std::string &line : s.record) {
        if (!s.recordText.empty())
            s.recordText += '\n';
        s.recordText += line;
    }
    return s.recordText.c_str();
}

extern "C" SIM_EXPORT int SimControl_ChipRegister(int address)
{
    Board &s = board();
    Lock lock(s.mutex);
    return s.chip.peek(address);
}

extern "C" SIM_EXPORT void SimControl_SetChipRegister(int address, int value)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.chip.poke(address, value);
}

extern "C" SIM_EXPORT void SimControl_SetOption(const char *name, const char *value)
{
    if (!name)
        return;
    const OptionDef *def = optionDef(trimmed(name));
    if (!def) {
        std::fprintf(stderr, "ebdll simulator: unknown option %s\n", name);
        return;
    }
    {
        Board &s = board();
        Lock lock(s.mutex);
        const bool given = value && *value;
        if (given)
            s.optionTexts[def->name] = value;
        else
            s.optionTexts.erase(def->name);
        def->apply(s, given ? std::string(value) : std::string(def->defaultText));
    }
    applyEventRequest();
}

extern "C" SIM_EXPORT const char *SimControl_Option(const char *name)
{
    Board &s = board();
    Lock lock(s.mutex);
    s.optionText.clear();
    if (!name)
        return s.optionText.c_str();
    const OptionDef *def = optionDef(trimmed(name));
    if (def) {
        const auto it = s.optionTexts.find(def->name);
        s.optionText = it != s.optionTexts.end() ? it->second : std::string(def->defaultText);
    }
    return s.optionText.c_str();
}

extern "C" SIM_EXPORT int SimControl_SampleCount(void)
{
    Board &s = board();
    Lock lock(s.mutex);
    return int(s.samples);
}
