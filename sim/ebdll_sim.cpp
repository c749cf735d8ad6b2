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
//
// This file holds the functions themselves; the board's state is in
// sim_board, the knobs in sim_knobs.

#include "board/ebdll.h"
#include "ebdll_sim_control.h"
#include "sim_board.h"
#include "sim_knobs.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <type_traits>

#define SIM_EXPORT __attribute__((visibility("default")))

using namespace sim;

namespace {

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

// What every board function does first: finds the board and holds its lock
// for the whole call, records the call, fails when a fault is configured for
// the function and, for a function that needs a connected board, refuses
// while there is none. A function whose record line tells the outcome
// records the call itself (the constructor without a format).
enum class Needs { Library, Board };

class Call
{
public:
    Call(Function function, Needs needs) : function(function), board(sim::board()), lock(board.mutex)
    {
        admit(needs);
    }

    Call(Function function, Needs needs, const char *format, ...) __attribute__((format(printf, 4, 5)))
        : function(function), board(sim::board()), lock(board.mutex)
    {
        va_list args;
        va_start(args, format);
        board.addRecordV(format, args);
        va_end(args);
        admit(needs);
    }

    // False when a fault or the missing board has answered for the function.
    explicit operator bool() const { return admitted; }

    const Function function;
    Board &board;
    Lock lock;

private:
    void admit(Needs needs)
    {
        if (board.faulted(function))
            return;
        if (needs == Needs::Board && board.noBoard) {
            board.fail("No board connected");
            return;
        }
        admitted = true;
    }

    bool admitted = false;
};

int impl_EbDebugModuleModifyAll(int enable)
{
    Call call(F_EbDebugModuleModifyAll, Needs::Library, "EbDebugModuleModifyAll %d", enable);
    if (!call)
        return 0;
    call.board.debugEnabled = enable != 0;
    return 1;
}

int impl_EbDebugModuleSetOutputFilename(const char *path)
{
    Call call(F_EbDebugModuleSetOutputFilename, Needs::Library, "EbDebugModuleSetOutputFilename");
    if (!call)
        return 0;
    Board &s = call.board;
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
        s.chip.setVariant(Variant::ZR2202);
    else if (name.find("ZR2200") != std::string::npos)
        s.chip.setVariant(Variant::ZR2200);
    return 1;
}

int impl_EbBoardEnum(int *boardCount, const char *const **names, EbVersion *version)
{
    Call call(F_EbBoardEnum, Needs::Library, "EbBoardEnum");
    if (!call)
        return 0;
    Board &s = call.board;
    if (!boardCount || !names || !version)
        return s.fail("EbBoardEnum: missing output argument");
    *version = libraryVersion;
    *names = s.noBoard ? boardNames + 1 : boardNames;
    *boardCount = s.noBoard ? 0 : 1;
    return 1;
}

int impl_EbBoardOpen(int index, const char *, int *controller, EbVersion *firmware)
{
    Call call(F_EbBoardOpen, Needs::Board, "EbBoardOpen %d", index);
    if (!call)
        return 0;
    Board &s = call.board;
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
    Call call(F_EbBoardDUTEnum, Needs::Board, "EbBoardDUTEnum %d", index);
    if (!call)
        return 0;
    Board &s = call.board;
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

// The board open with a DUT board on it.
int checkDut(Board &s, int index, const char *noDut)
{
    if (!s.opened)
        return s.fail("Board %d is not open", index);
    if (s.noDut)
        return s.fail("%s", noDut);
    return 1;
}

int impl_EbBoardLoadFPGA(int index, int dut, const char *, EbVersion *version)
{
    Call call(F_EbBoardLoadFPGA, Needs::Board, "EbBoardLoadFPGA %d %d", index, dut);
    if (!call || !checkDut(call.board, index, "No DUT board to load the FPGA for"))
        return 0;
    Board &s = call.board;
    if (!version)
        return s.fail("EbBoardLoadFPGA: missing output argument");
    s.fpgaLoaded = true;
    *version = fpgaVersion;
    return 1;
}

int impl_EbBoardReadDUTInfo(int index, int dut, unsigned char *info, EbVersion *version)
{
    Call call(F_EbBoardReadDUTInfo, Needs::Board, "EbBoardReadDUTInfo %d %d", index, dut);
    if (!call || !checkDut(call.board, index, "No DUT board found"))
        return 0;
    Board &s = call.board;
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
    Call call(F_EbBoardReadLastError, Needs::Library, "EbBoardReadLastError %d", index);
    if (!call || !text)
        return 0;
    *text = call.board.lastError;
    return 1;
}

int impl_EbGetSamplingFrequency(int index, int dut, int channel, double *frequency)
{
    Call call(F_EbGetSamplingFrequency, Needs::Board, "EbGetSamplingFrequency %d %d %d", index, dut, channel);
    if (!call)
        return 0;
    if (!frequency)
        return call.board.fail("EbGetSamplingFrequency: missing output argument");
    *frequency = call.board.nominalRate();
    return 1;
}

int impl_EbBoardClose(int index)
{
    Call call(F_EbBoardClose, Needs::Library, "EbBoardClose %d", index);
    if (!call)
        return 0;
    Board &s = call.board;
    s.opened = s.fpgaLoaded = s.streaming = s.captureArmed = false;
    return 1;
}

int impl_EbShutdown()
{
    Call call(F_EbShutdown, Needs::Library, "EbShutdown");
    if (!call)
        return 0;
    Board &s = call.board;
    s.opened = s.fpgaLoaded = s.streaming = s.captureArmed = false;
    return 1;
}

// The one transfer format of the controller registers (the board is there).
int checkTransferFormat(Board &s, EbWord flags, EbWord addressWidth, EbWord address, EbWord dataWidth)
{
    if (flags != EbHardwareFlags || addressWidth != EbHardwareAddressWidth || dataWidth != EbHardwareDataWidth)
        return s.fail("Unsupported transfer format (flags 0x%x, widths %u/%u)", flags, addressWidth, dataWidth);
    if (address < controllerFirst || address > controllerLast)
        return s.fail("Address 0x%04x is not a controller register", address);
    return 1;
}

int impl_EbNewestHardwareWrite(EbWord, EbWord, EbWord flags, EbWord, EbWord, EbWord addressWidth, EbWord address,
                               EbWord dataWidth, EbWord value)
{
    Call call(F_EbNewestHardwareWrite, Needs::Board, "EbNewestHardwareWrite 0x%02x 0x%02x", address, value);
    if (!call || !checkTransferFormat(call.board, flags, addressWidth, address, dataWidth))
        return 0;
    return call.board.controllerWrite(address, uint8_t(value & 0xFF), call.lock);
}

int impl_EbNewestHardwareRead(EbWord, EbWord, EbWord flags, EbWord, EbWord, EbWord addressWidth, EbWord address,
                              EbWord dataWidth, EbWord *value)
{
    Call call(F_EbNewestHardwareRead, Needs::Board);
    Board &s = call.board;
    if (!call || !checkTransferFormat(s, flags, addressWidth, address, dataWidth) || !value) {
        s.addRecord("EbNewestHardwareRead 0x%02x -> fail", address);
        if (value)
            *value = 0;
        return 0;
    }
    *value = s.controllerRead(address);
    s.addRecord("EbNewestHardwareRead 0x%02x -> 0x%02x", address, *value);
    return 1;
}

// An I2C transfer the chip takes part in (the board is there).
int checkI2cTransfer(Board &s, int deviceAddress, bool buffer, int count, int width)
{
    if (!buffer || count < 1 || width != 8)
        return s.fail("Invalid I2C transfer");
    if (!s.i2cReady(deviceAddress))
        return s.fail("I2C device 0x%02x did not acknowledge", unsigned(deviceAddress));
    return 1;
}

int impl_EbBoardReadI2CDEVICE(int, int deviceAddress, int reg, unsigned char *buffer, int count, int width)
{
    Call call(F_EbBoardReadI2CDEVICE, Needs::Board);
    Board &s = call.board;
    if (!call || !checkI2cTransfer(s, deviceAddress, buffer, count, width)) {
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
    Call call(F_EbBoardWriteI2CDEVICE, Needs::Board);
    Board &s = call.board;
    if (buffer && count >= 1)
        s.addRecord("EbBoardWriteI2CDEVICE 0x%02x 0x%02x 0x%02x", unsigned(deviceAddress), unsigned(reg), buffer[0]);
    else
        s.addRecord("EbBoardWriteI2CDEVICE 0x%02x 0x%02x", unsigned(deviceAddress), unsigned(reg));
    if (!call || !checkI2cTransfer(s, deviceAddress, buffer, count, width))
        return 0;
    // The chip acknowledges every byte; it ignores writes to read-only or locked registers.
    for (int i = 0; i < count; ++i)
        s.chip.write((reg + i) & 0xFF, buffer[i]);
    return 1;
}

int impl_EbStartStreamRead(int index, int dut, EbWord total, EbWord block, EbWord bufferSamples)
{
    Call call(F_EbStartStreamRead, Needs::Board, "EbStartStreamRead %d %d %u %u %u", index, dut, total, block,
              bufferSamples);
    if (!call)
        return 0;
    Board &s = call.board;
    if (block == 0 || total == 0)
        return s.fail("Stream of %u samples in blocks of %u cannot start", total, block);
    s.streaming = true;
    s.streamRemaining = total;
    return 1;
}

// The opening of the two block reads: the out word cleared first (a read
// that fails delivers nothing), then the call admitted, both buffers given
// and the stream or capture running.
int openBlockRead(Call &call, const void *buffer, EbWord *out, bool running, const char *notRunning)
{
    if (out)
        *out = 0;
    if (!call)
        return 0;
    if (!buffer || !out)
        return call.board.fail("%s: missing buffer", functionNames[call.function]);
    if (!running)
        return call.board.fail("%s", notRunning);
    return 1;
}

int impl_EbGetStreamData(int index, int dut, void *buffer, EbWord size, EbWord *delivered)
{
    Call call(F_EbGetStreamData, Needs::Board, "EbGetStreamData %d %d %u", index, dut, size);
    if (!openBlockRead(call, buffer, delivered, call.board.streaming, "No stream is running"))
        return 0;
    // A stream stopped while a sample is awaited ends the block there.
    Board &s = call.board;
    const EbWord wanted = std::min<EbWord>(size / 4, s.streamRemaining);
    const EbWord n = s.sampleWords(call.lock, static_cast<EbWord *>(buffer), wanted, &s.streaming);
    s.streamRemaining -= n;
    *delivered = n * 4;
    return 1;
}

// The end of a stream or a capture, refused when none is running.
int endBlockReads(Call &call, bool &running, const char *notRunning)
{
    if (!call)
        return 0;
    if (!running)
        return call.board.fail("%s", notRunning);
    running = false;
    return 1;
}

int impl_EbStopStreamRead(int index, int dut)
{
    Call call(F_EbStopStreamRead, Needs::Library, "EbStopStreamRead %d %d", index, dut);
    if (!endBlockReads(call, call.board.streaming, "No stream is running"))
        return 0;
    call.board.streamRemaining = 0;
    return 1;
}

int impl_EbBoardConfigureDllEventCallback(EbDllEventCallback callback)
{
    Call call(F_EbBoardConfigureDllEventCallback, Needs::Library, "EbBoardConfigureDllEventCallback");
    if (!call)
        return 0;
    call.board.callback = callback;
    return 1;
}

int impl_EbBoardWriteCaptureStart(int index, int dut, const EbWord *configuration)
{
    Call call(F_EbBoardWriteCaptureStart, Needs::Board);
    Board &s = call.board;
    if (configuration)
        s.addRecord("EbBoardWriteCaptureStart %d %d %u", index, dut, configuration[EbCaptureConfigCountWord]);
    else
        s.addRecord("EbBoardWriteCaptureStart %d %d", index, dut);
    if (!call)
        return 0;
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
    Call call(F_EbBoardReadCaptureData, Needs::Board, "EbBoardReadCaptureData %d %d %u", index, dut, count);
    Board &s = call.board;
    if (!openBlockRead(call, buffer, word, s.captureArmed, "No capture was started"))
        return 0;
    if (count > s.captureCount)
        return s.fail("The capture holds %u samples, %u were asked for", s.captureCount, count);
    if (s.captureEmpty)
        return 1; // success, and the out word says that nothing was captured
    // The captured block is read whole, however long its samples take.
    s.sampleWords(call.lock, buffer, count, nullptr);
    *word = count;
    return 1;
}

int impl_EbBoardWriteCaptureEnd(int index, int dut)
{
    Call call(F_EbBoardWriteCaptureEnd, Needs::Library, "EbBoardWriteCaptureEnd %d %d", index, dut);
    return endBlockReads(call, call.board.captureArmed, "No capture was started");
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
