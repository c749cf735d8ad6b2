/*
 * Simulates the board behind its controller registers: a register write is stored and, at a few
 * command addresses, also moves a byte to or from the chip or starts a conversion whose result is
 * then read from other registers. Samples come from the chip's registers and the analog knobs,
 * paced by the clock when a sample rate is set. Calls on the board expect its mutex to be held
 * already, and taking a sample may release it for a while. Events are delivered by a separate
 * thread that has a mutex of its own.
 */
#include "sim_board.h"

#include <algorithm>
#include <cstring>

namespace sim {

// The order must match enum Function, because the same index selects a name here, a fault in
// faulted() and a bit in missingFunctions.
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

std::atomic<unsigned> missingFunctions{0};

namespace {

const int busyPolls = 2; // status reads that still find bit 0 set after a transfer starts

// The 16-bit word a sample's three bytes carry.
EbWord sampleWord(uint8_t low, uint8_t high, uint8_t extra)
{
    // The low 14 bits of high:low move up by two and the top two bits of extra fill the gap. For
    // low 0x34, high 0x12 and extra 0x80 this gives 0x1234 * 4 + 2 = 0x48D2.
    return ((EbWord(high) * 256 + low) & 0x3FFF) * 4 + ((extra >> 6) & 3);
}

} // namespace

Board::~Board()
{
    if (diagFile)
        std::fclose(diagFile);
}

// Works on a copy, so the defaults of the sensor kind do not overwrite the stored knobs. A knob
// that is not NAN wins over them, even for SensorKind::None.
AnalogKnobs Board::knobs() const
{
    AnalogKnobs k = analog;
    k.sensor = sensor;
    switch (sensor) {
    case SensorKind::Gas:
        k.concentration = 10.0;
        k.sensitivity = 70e-9;
        k.noise = 0.5e-9;
        break;
    case SensorKind::Oxygen:
        k.concentration = 20.9;
        k.sensitivity = 0.5e-6;
        k.noise = 5e-9;
        break;
    case SensorKind::None:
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

void Board::addRecord(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    addRecordV(format, args);
    va_end(args);
}

void Board::addRecordV(const char *format, va_list args)
{
    char line[512];
    std::vsnprintf(line, sizeof(line), format, args);
    record.emplace_back(line);
    // Drops the oldest lines; after the limit has been lowered, one call may drop many.
    while (record.size() > recordLimit && !record.empty())
        record.pop_front();
    if (debugEnabled && !diagPath.empty())
        writeDiagnostic(line);
}

void Board::writeDiagnostic(const char *line)
{
    // Not once per call while its folder is missing: at most once a second.
    if (!diagFile && diagWritten < diagLimit && Clock::now() >= diagRetry) {
        diagFile = std::fopen(diagPath.c_str(), diagOpenedOnce ? "a" : "w");
        if (diagFile)
            diagOpenedOnce = true;
        else
            diagRetry = Clock::now() + std::chrono::seconds(1);
    }
    if (!diagFile)
        return;
    const int written = std::fprintf(diagFile, "%s\n", line);
    diagWritten += written > 0 ? written : 0;
    diagSizes[diagPath] = diagWritten;
    // The line that crosses the limit is still written whole. With diagWritten at the limit, the
    // test at the top then keeps the file from being reopened.
    if (diagWritten >= diagLimit) {
        std::fprintf(diagFile, "diagnostic output stops here (size limit reached)\n");
        std::fclose(diagFile);
        diagFile = nullptr;
    } else {
        std::fflush(diagFile);
    }
}

int Board::fail(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(lastError, sizeof(lastError), format, args);
    va_end(args);
    return 0;
}

// Advances the call counter, so it must run once per call of the function. With faultFrom 3 and
// faultCount 2, calls 3 and 4 fail and call 5 works again; with faultCount 0, call 3 and all later
// ones fail.
bool Board::faulted(int function)
{
    if (function != faultFunction)
        return false;
    ++faultCalls;
    if (faultCalls < faultFrom || (faultCount > 0 && faultCalls >= faultFrom + faultCount))
        return false;
    fail("%s failed (simulated fault)", functionNames[function]);
    return true;
}

void Board::clearFaults()
{
    noBoard = noDut = noCaptureConfig = stuckBusy = false;
    faultFunction = -1;
    faultFrom = 1;
    faultCount = 0;
    faultCalls = 0;
    failSampleFrom = 0;
    failSampleCount = 0;
    failSampleEvery = 0;
    conversions = 0;
    rawSample = false;
    captureEmpty = false;
    missingFunctions.store(0);
    eventDelay = -1;
    eventRequested = false;
    for (const char *name : {"NO_BOARD", "NO_DUT", "NO_CAPTURE_CONFIG", "STUCK_BUSY", "FAULT_FUNCTION", "FAULT_FROM",
                             "FAULT_COUNT", "FAIL_SAMPLE_FROM", "FAIL_SAMPLE_COUNT", "FAIL_SAMPLE_EVERY", "RAW_SAMPLE", "CAPTURE_EMPTY",
                             "MISSING", "EVENT_DELAY"})
        optionTexts.erase(name);
}

// Leaves knobs, faults, record and callback alone. Reseeding makes the noise sequence repeat after
// each reset, and tick -1 with a new epoch restarts the pacing.
void Board::powerOn()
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

void Board::nextSample(Lock &lock, uint8_t &low, uint8_t &high, uint8_t &extra)
{
    if (sampleRate > 0) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - epoch).count();
        // Takes the next tick, or the first one not yet past if the caller is late, so missed
        // ticks are skipped. At 32 samples per second and 0.1 s elapsed, 3.2 rounds up to tick 4,
        // due at 0.125 s. Advancing tick before the unlock gives a concurrent caller a later one.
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
        const AnalogKnobs k = knobs();
        // Simulated time follows the sample count, not the clock: with 64 samples produced at 32
        // per second it is 2.0 s, however long the calls took.
        const double volts = chip.outputVoltage(k, double(samples) / nominalRate(), random);
        packSample(converterCode(volts, k.vref), low, high, extra);
    }
    ++samples;
}

EbWord Board::sampleWords(Lock &lock, EbWord *words, EbWord count, const bool *keepOn)
{
    EbWord n = 0;
    // A stop during the wait is noticed only after that sample has been stored, so the sample
    // still counts.
    while (n < count && (!keepOn || *keepOn)) {
        uint8_t low = 0, high = 0, extra = 0;
        nextSample(lock, low, high, extra);
        words[n++] = sampleWord(low, high, extra);
    }
    return n;
}

int Board::controllerWrite(EbWord address, uint8_t value, Lock &lock)
{
    // The address must lie in 0xD000 to 0xD0FF, the range reg() maps onto the array.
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
        // Comes before the device check, so a conversion runs whatever 0xD04B holds.
        if (value == 0x71)
            return convert(lock);
        if (reg(0xD04B) != 0) { // no device selected: the bus floats high
            if (value == 0x11)
                reg(0xD04C) = 0xFF;
            break;
        }
        if (value == 1) {
            // Command 0x10 sets the page, bit 7 marks a read, and the low four bits pick the
            // register within the page: page 1 with command 0x02 writes register 0x12.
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

// The fault counts conversions, failed ones included: from 5, count 2, every 10 fails conversions
// 5, 6, 15, 16 and so on. A failure leaves the result registers as they were. sampleWords() does
// not pass through here, so its samples do not fail this way.
int Board::convert(Lock &lock)
{
    if (failSampleFrom > 0) {
        ++conversions;
        long long k = conversions - failSampleFrom; // conversions since the fault's first one
        if (failSampleEvery > 0 && k >= 0)
            k %= failSampleEvery;
        if (k >= 0 && (failSampleCount <= 0 || k < failSampleCount))
            return fail("Converter did not answer (simulated fault)");
    }
    uint8_t low = 0, high = 0, extra = 0;
    nextSample(lock, low, high, extra);
    reg(0xD04C) = low;
    reg(0xD04D) = high;
    reg(0xD04F) = extra;
    return 1;
}

uint8_t Board::controllerRead(EbWord address)
{
    if (address == 0xD020) {
        // Taken before the count drops, so a transfer reads as 1, 1, then 0. The chip access
        // itself was finished during the write; the polling alone ends the busy state.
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

bool Board::i2cReady(int deviceAddress)
{
    // The chip sits at 0x48 on site 1: selected in 0xD045, bus granted (0xD046 = 0).
    return deviceAddress == 0x48 && (reg(0xD045) & 0x02) && reg(0xD046) == 0;
}

Board &board()
{
    // Built on first use, so Loader can reach it from another source file while static objects are
    // still being constructed.
    static Board instance;
    return instance;
}

EventScheduler::~EventScheduler()
{
    {
        // Set under the mutex so the worker cannot miss it between its test and its wait. The
        // mutex is released before join() because the worker needs it to leave the loop.
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    condition.notify_all();
    if (worker.joinable())
        worker.join();
}

void EventScheduler::schedule(long long milliseconds, int code)
{
    // There is a single slot: a new event replaces a pending one, and the notify makes the worker
    // wait for the new time.
    std::lock_guard<std::mutex> lock(mutex);
    pending = true;
    due = Clock::now() + std::chrono::milliseconds(std::max(0LL, milliseconds));
    eventCode = code;
    if (!worker.joinable())
        worker = std::thread([this] { loop(); });
    condition.notify_all();
}

void EventScheduler::cancel()
{
    std::lock_guard<std::mutex> lock(mutex);
    pending = false;
    condition.notify_all();
}

void EventScheduler::loop()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!quit) {
        if (!pending) {
            condition.wait(lock);
            continue;
        }
        // A wake-up before the due time starts the loop over, so a changed due time, a cancel or
        // quit is seen.
        if (condition.wait_until(lock, due) != std::cv_status::timeout && Clock::now() < due)
            continue;
        if (!pending || quit)
            continue;
        // Cleared before the unlock, so an event scheduled during the callback is kept.
        pending = false;
        const int code = eventCode;
        // The callback runs with neither mutex held: schedule() and cancel() lock this one, and a
        // callback that uses the board needs the other.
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

EventScheduler &scheduler()
{
    static EventScheduler instance;
    return instance;
}

} // namespace sim
