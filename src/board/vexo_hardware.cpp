/*
 * Reaches the board through a dynamically loaded library and builds register, I2C, SPI, sampling,
 * streaming and capture operations from the functions it exports. resolveEbFunction loads the
 * library on first need and keeps found pointers in a table under one mutex, which is released
 * before a resolved function is called. The bus operations are ordered sequences of controller
 * register writes and reads; a failed write does not cut its sequence short but makes the final
 * result false. Board events travel the other way: the library calls DllEventCallback, which posts
 * to the window stored by SetDLLEventCallback under a second mutex.
 */
#include "board/vexo_hardware.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <cmath>
#include <mutex>

#include "base/messagehandler.h"
#include "board/ebdll.h"
#include "board/vexo_ebdllcallbackevent.h"
#include "base/vexo_ui.h"

namespace {

// The one board library object and its table of resolved functions.
struct BoardLibrary {
    // Guards both members below. It is not recursive, so a helper called with the lock held, such
    // as ensureLoaded, must not take it again.
    std::mutex mutex;
    QLibrary library;
    // Holds non-null pointers only, so a name that could not be resolved is looked up again on the
    // next request.
    QHash<QByteArray, QFunctionPointer> functions;
};

// Created on first use; the accessor returns null once the object has been destroyed at exit,
// which is why its callers test the pointer.
Q_GLOBAL_STATIC(BoardLibrary, boardLibrary)

// The files to try, in order: QUORLIN_EBDLL when set, otherwise "ebdll"
// beside the executable, then on the system's library search path.
QStringList libraryCandidates()
{
    // A configured file is the sole candidate: when it cannot be loaded, the default places are
    // not tried.
    const QString configured = QString::fromLocal8Bit(qgetenv("QUORLIN_EBDLL"));
    if (!configured.isEmpty())
        return {configured};
    QStringList candidates;
    // applicationDirPath needs an application object, so without one the search path is the only
    // place left.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/ebdll");
    candidates << QStringLiteral("ebdll");
    return candidates;
}

// Loads the library unless it is loaded already. Called with the lock held.
bool ensureLoaded(BoardLibrary &lib)
{
    if (lib.library.isLoaded())
        return true;
    const QStringList candidates = libraryCandidates();
    for (const QString &candidate : candidates) {
        // The default candidates carry no suffix; QLibrary tries the platform's own library
        // naming.
        lib.library.setFileName(candidate);
        if (lib.library.load())
            return true;
    }
    return false;
}

// Answers without triggering a load, unlike resolveEbFunction, so a release can tell whether there
// is anything to release.
bool boardLibraryLoaded()
{
    BoardLibrary *lib = boardLibrary();
    if (!lib)
        return false;
    std::lock_guard<std::mutex> locker(lib->mutex);
    return lib->library.isLoaded();
}

// Resolves a function for an operation; logs the import failure.
template <typename Function>
bool import(const char *name, Function &function)
{
    // Assigned in both cases, so the caller's pointer is null after a failed import.
    function = ebFunction<Function>(name);
    if (!function) {
        qDebug("Failed to import %s", name);
        return false;
    }
    return true;
}

// The two controller transfer primitives.
bool hardwareWrite(EbNewestHardwareWriteFn write, EbWord address, EbWord value)
{
    return write(0, 0, EbHardwareFlags, 0, 0, EbHardwareAddressWidth, address, EbHardwareDataWidth, value) != 0;
}

bool hardwareRead(EbNewestHardwareReadFn read, EbWord address, EbWord &value)
{
    // Collected in a local so that value is overwritten even on failure; a failed read that stores
    // nothing gives 0.
    EbWord result = 0;
    const bool ok = read(0, 0, EbHardwareFlags, 0, 0, EbHardwareAddressWidth, address, EbHardwareDataWidth, &result) != 0;
    value = result;
    return ok;
}

// Controller registers written in order; each write is made even after an
// earlier one failed.
bool hardwareWrites(EbNewestHardwareWriteFn write, std::initializer_list<std::pair<EbWord, EbWord>> writes)
{
    bool ok = true;
    // The write stands left of the && on purpose: with the operands swapped, a false ok would skip
    // the remaining writes.
    for (const auto &w : writes)
        ok = hardwareWrite(write, w.first, w.second) && ok;
    return ok;
}

// Both primitives, imported write first.
struct Primitives {
    EbNewestHardwareWriteFn write = nullptr;
    EbNewestHardwareReadFn read = nullptr;
};

bool importPrimitives(Primitives &bus)
{
    // Stops at the first failure: without the write primitive the read primitive is not looked up
    // and stays null.
    return import("EbNewestHardwareWrite", bus.write) && import("EbNewestHardwareRead", bus.read);
}

// One transfer of the I2C device on bus n: the bus is selected around it.
template <typename Transfer>
bool i2cTransfer(EbNewestHardwareWriteFn write, int n, Transfer transfer)
{
    // The bus is given as a one-bit mask, so n = 3 writes 8 to 0xD045. The shift requires n to be
    // non-negative and below the bit width of the word.
    bool ok = hardwareWrites(write, {{0xD045, EbWord(1) << n}, {0xD046, 0}});
    // The transfer runs even if the selection failed, and the closing write to 0xD046 follows even
    // if the transfer failed, so the sequence is completed in each case.
    ok = transfer() && ok;
    ok = hardwareWrite(write, 0xD046, EbWord(1) << n) && ok;
    return ok;
}

// The opening of an SPI transfer: the upper bits of the register address.
bool spiAddressHigh(EbNewestHardwareWriteFn write, EbWord reg)
{
    // Sends bits 4 to 11 of the address: 0x123 gives 0x12. The caller must follow with the low
    // four bits, here 3; higher bits are dropped.
    return hardwareWrites(write, {{0xD04B, 0}, {0xD04A, 0x10}, {0xD04C, (reg >> 4) & 0xFF}, {0xD048, 1}});
}

// TimedOut is kept apart from Failed because some callers return at once on a timeout, yet finish
// their remaining steps after a failed read.
enum class PollResult { Idle, Failed, TimedOut };

// Reads the status register while the read succeeds and bit 0 is set. After
// 101 busy reads in a row one more read is made and the transfer is given up.
PollResult pollStatus(EbNewestHardwareReadFn read, EbWord address)
{
    EbWord status = 0;
    bool ok = hardwareRead(read, address, status);
    int busyReads = 0;
    // There is no pause between reads, so the limit is a number of reads and not a time. If the
    // third read is the first with bit 0 clear, busyReads ends at 2 and the result is Idle. A
    // failed read ends the loop whatever its status bits say.
    while (ok && (status & 1)) {
        if (++busyReads == 101) {
            hardwareRead(read, address, status);
            return PollResult::TimedOut;
        }
        ok = hardwareRead(read, address, status);
    }
    return ok ? PollResult::Idle : PollResult::Failed;
}

QString hex(EbWord value)
{
    return QString::number(value, 16);
}

// Pads to at least two digits but does not cut longer values: 5 becomes "05" and 0x123 becomes
// "123".
QString hex2(EbWord value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

// A warning box; from another thread it is shown later by the GUI thread
// (widgets live only there).
void showWarning(const QString &text)
{
    const QString title = QCoreApplication::translate("Vexo_Hardware", "Warning");
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // The texts are captured by value because the lambda runs after this function has
        // returned; the calling thread does not wait for the box to be answered.
        QMetaObject::invokeMethod(
            app, [title, text]() { Vexo_Ui::warning(nullptr, title, text, QMessageBox::Ok); }, Qt::QueuedConnection);
        return;
    }
    Vexo_Ui::warning(nullptr, title, text, QMessageBox::Ok);
}

// Resolves a function for an operation; an import failure is logged and
// also shown to the user.
template <typename Function>
bool importOrWarn(const char *name, Function &function)
{
    if (import(name, function))
        return true;
    showWarning(QCoreApplication::translate("Vexo_Hardware", "Failed to import %1").arg(QLatin1String(name)));
    return false;
}

// The window that receives board events.
struct EventReceiver {
    // Needed because the library's callback may arrive on a different thread from the one that
    // sets or clears the window.
    std::mutex mutex;
    QObject *window = nullptr;
    QMetaObject::Connection destroyedConnection;
};

Q_GLOBAL_STATIC(EventReceiver, eventReceiver)

} // namespace

// With nothing loaded, names the first candidate without trying to load it. The candidate list is
// never empty, as constFirst requires.
QString ebdllFileName()
{
    BoardLibrary *lib = boardLibrary();
    if (!lib)
        return QString();
    std::lock_guard<std::mutex> locker(lib->mutex);
    if (lib->library.isLoaded())
        return lib->library.fileName();
    return libraryCandidates().constFirst();
}

QFunctionPointer resolveEbFunction(const char *name)
{
    BoardLibrary *lib = boardLibrary();
    if (!lib) // during exit
        return nullptr;
    // Held across lookup, load and insertion, so two threads asking at the same time cannot both
    // load the library or change the table together.
    std::lock_guard<std::mutex> locker(lib->mutex);
    const QByteArray key(name);
    const auto cached = lib->functions.constFind(key);
    if (cached != lib->functions.constEnd() && cached.value())
        return cached.value();
    if (!ensureLoaded(*lib))
        return nullptr;
    const QFunctionPointer function = lib->library.resolve(name);
    if (function)
        lib->functions.insert(key, function);
    return function;
}

// Forgets the pointers but leaves the library loaded; the next request resolves the name afresh.
// Pointers that callers have already stored, as Vexo_SampleReader does, are unaffected.
void clearEbFunctionCache()
{
    BoardLibrary *lib = boardLibrary();
    if (!lib)
        return;
    std::lock_guard<std::mutex> locker(lib->mutex);
    lib->functions.clear();
}

// Recognises the simulation by an exported function. The question itself loads the library if that
// has not happened yet.
bool isSimulatedBoardLibrary()
{
    return resolveEbFunction("SimControl_Reset") != nullptr;
}

// Returns a displayable text in each case: the library's message, a note that the function is
// missing, or a note that there is no message.
QString ReadLastError()
{
    const auto readLastError = ebFunction<EbBoardReadLastErrorFn>("EbBoardReadLastError");
    if (!readLastError)
        return QCoreApplication::translate("Vexo_Hardware", "Failed to import %1")
            .arg(QStringLiteral("EbBoardReadLastError"));
    const char *text = nullptr;
    if (readLastError(0, &text) && text)
        return QString::fromLocal8Bit(text);
    return QCoreApplication::translate("Vexo_Hardware", "No error message from board");
}

bool SetEbDLLLogFilename(const QByteArray &path)
{
    logDebug(QStringLiteral("Running SetEbDLLLogFilename"));
    EbDebugModuleSetOutputFilenameFn setOutputFilename = nullptr;
    if (!import("EbDebugModuleSetOutputFilename", setOutputFilename))
        return false;
    return setOutputFilename(path.constData()) != 0;
}

// frequency is left untouched when the import fails, so the caller should use it only after a true
// result.
bool GetSamplingFrequency(int n, double &frequency)
{
    logDebug(QStringLiteral("Running GetSamplingFrequency"));
    EbGetSamplingFrequencyFn getSamplingFrequency = nullptr;
    if (!import("EbGetSamplingFrequency", getSamplingFrequency))
        return false;
    return getSamplingFrequency(0, 0, n, &frequency) != 0;
}

// Closes the board before shutting the library down. The two imports are checked separately, so a
// missing close function does not prevent the shutdown, and the results of both calls are ignored.
void CloseBoard()
{
    logDebug(QStringLiteral("Running EbBoardClose"));
    EbBoardCloseFn boardClose = nullptr;
    if (import("EbBoardClose", boardClose))
        boardClose(0);
    logDebug(QStringLiteral("Running EbShutdown"));
    EbShutdownFn shutdown = nullptr;
    if (import("EbShutdown", shutdown))
        shutdown();
}

namespace {

// One sample: the converter started, its three result registers read.
bool readSample(const Primitives &bus, int &sample)
{
    EbWord low = 0, high = 0, extra = 0;
    bool ok = hardwareWrite(bus.write, 0xD048, 0x71);
    ok = hardwareRead(bus.read, 0xD04C, low) && ok;
    ok = hardwareRead(bus.read, 0xD04D, high) && ok;
    ok = hardwareRead(bus.read, 0xD04F, extra) && ok;
    // Builds a value from 0 to 65535: 14 bits from high and low, then bits 7 and 6 of extra as the
    // lowest two. With high 0x12, low 0x34 and extra 0xC0 this is 4660 * 4 + 3 = 18643. It is
    // computed even after a failed transfer, so it counts only when the result is true.
    sample = int(((high * 256 + low) & 0x3FFF) * 4 + ((extra >> 6) & 3));
    return ok;
}

} // namespace

// Looks both primitives up on each call; Vexo_SampleReader does the same work with pointers it
// keeps between samples.
bool ReadSample(int &sample)
{
    sample = 0;
    Primitives bus;
    if (!importPrimitives(bus))
        return false;
    return readSample(bus, sample);
}

// Stores both pointers or neither, so a failed attempt is simply repeated at the next read.
bool Vexo_SampleReader::resolve()
{
    if (write && readRegister)
        return true;
    Primitives bus;
    if (!importPrimitives(bus))
        return false;
    // Kept as generic function pointers; read() must cast them back to their exact types before
    // calling, since a call through another type is undefined.
    write = reinterpret_cast<QFunctionPointer>(bus.write);
    readRegister = reinterpret_cast<QFunctionPointer>(bus.read);
    return true;
}

bool Vexo_SampleReader::read(int &sample)
{
    sample = 0;
    if (!resolve())
        return false;
    Primitives bus;
    bus.write = reinterpret_cast<EbNewestHardwareWriteFn>(write);
    bus.read = reinterpret_cast<EbNewestHardwareReadFn>(readRegister);
    return readSample(bus, sample);
}

bool ReadI2C(int n, EbWord reg, EbWord &value)
{
    EbNewestHardwareWriteFn write = nullptr;
    EbBoardReadI2CDEVICEFn readDevice = nullptr;
    // Both functions are resolved before the bus is touched, so a missing one cannot leave the bus
    // selected.
    if (!import("EbNewestHardwareWrite", write) || !import("EbBoardReadI2CDEVICE", readDevice))
        return false;
    unsigned char byte = 0;
    const bool ok = i2cTransfer(write, n, [&]() { return readDevice(0, 0x48, int(reg), &byte, 1, 8) != 0; });
    // Set even when the transfer failed, and then 0 if the library stored nothing; after a failed
    // import value keeps its old content.
    value = byte;
    logDebug(QStringLiteral("Running ReadI2C read value 0x%1 from address 0x%2").arg(hex(value), hex(reg)));
    return ok;
}

bool WriteI2C(int n, EbWord reg, EbWord value)
{
    EbNewestHardwareWriteFn write = nullptr;
    EbBoardWriteI2CDEVICEFn writeDevice = nullptr;
    if (!import("EbNewestHardwareWrite", write) || !import("EbBoardWriteI2CDEVICE", writeDevice))
        return false;
    // One byte is sent, so 0x1FF goes out as 0xFF, while the log line below shows the full value.
    const unsigned char byte = static_cast<unsigned char>(value & 0xFF);
    const bool ok = i2cTransfer(write, n, [&]() { return writeDevice(0, 0x48, int(reg), &byte, 1, 8) != 0; });
    logDebug(QStringLiteral("Running WriteI2C write value 0x%1 to address 0x%2").arg(hex(value), hex(reg)));
    return ok;
}

bool ReadSPI(EbWord reg, EbWord &value)
{
    Primitives bus;
    if (!importPrimitives(bus))
        return false;
    bool ok = spiAddressHigh(bus.write, reg);
    // Completes the address with its low four bits and sets bit 7, which WriteSPI leaves clear:
    // for 0x123, 0xD04A receives 0x83. The result is then read from 0xD04C, the register that also
    // took the outgoing bytes, so the read must stay last.
    ok = hardwareWrites(bus.write, {{0xD04C, 1}, {0xD04A, (reg & 0xF) | 0x80}, {0xD048, 0x11}}) && ok;
    ok = hardwareRead(bus.read, 0xD04C, value) && ok;
    logDebug(QStringLiteral("Running ReadSPI read value 0x%1 from address 0x%2").arg(hex2(value), hex2(reg)));
    return ok;
}

bool WriteSPI(EbWord reg, EbWord value)
{
    EbNewestHardwareWriteFn write = nullptr;
    if (!import("EbNewestHardwareWrite", write))
        return false;
    bool ok = spiAddressHigh(write, reg);
    // For register 0x123 the address part here is 3. The value takes the place of the upper
    // address bits in 0xD04C, so it may be written only after spiAddressHigh has finished.
    ok = hardwareWrites(write, {{0xD04A, reg & 0xF}, {0xD04C, value}, {0xD048, 1}}) && ok;
    logDebug(QStringLiteral("Running WriteSPI write value 0x%1 to address 0x%2").arg(hex2(value), hex2(reg)));
    return ok;
}

bool ReadSPI_FPGA(EbWord reg, EbWord &value)
{
    Primitives bus;
    if (!importPrimitives(bus))
        return false;
    bool ok = hardwareWrites(bus.write, {{0xD024, reg}, {0xD020, 3}});
    // Polls the register just written, and must precede the data read. On a timeout the function
    // leaves with value unchanged; after a failed status read the data is still fetched, but the
    // result is false.
    const PollResult poll = pollStatus(bus.read, 0xD020);
    if (poll == PollResult::TimedOut)
        return false;
    ok = poll == PollResult::Idle && ok;
    EbWord data = 0;
    ok = hardwareRead(bus.read, 0xD026, data) && ok;
    value = data & 0xFF;
    logDebug(QStringLiteral("Running ReadSPI read value 0x%1 from address 0x%2").arg(hex2(value), hex2(reg)));
    return ok;
}

bool WriteSPI_FPGA(EbWord reg, EbWord value)
{
    logDebug(QStringLiteral("Running WriteSPI_FPGA write value 0x%1 to address 0x%2").arg(hex2(value), hex2(reg)));
    Primitives bus;
    if (!importPrimitives(bus))
        return false;
    const bool ok = hardwareWrites(bus.write, {{0xD024, reg}, {0xD026, value}, {0xD020, 1}});
    // Nothing is read back after the poll, so a timeout and a failed status read need no separate
    // handling: both give false.
    const PollResult poll = pollStatus(bus.read, 0xD020);
    return poll == PollResult::Idle && ok;
}

bool WriteSPI_FPGA_ZR2400(EbWord value)
{
    logDebug(QStringLiteral("Running WriteSPI_FPGA_ZR2400 write value 0x%1").arg(hex2(value)));
    Primitives bus;
    if (!importPrimitives(bus))
        return false;
    // The 16-bit value is split low byte first: 0x1234 puts 0x34 in 0xD084 and 0x12 in 0xD085, and
    // higher bits are dropped. 0xD082 comes last because it is the register polled next.
    const bool ok = hardwareWrites(bus.write, {{0xD083, 2}, {0xD084, value & 0xFF}, {0xD085, (value >> 8) & 0xFF}, {0xD082, 1}});
    const PollResult poll = pollStatus(bus.read, 0xD082);
    if (poll == PollResult::TimedOut)
        return false;
    logDebug(QStringLiteral("WriteSPI_FPGA_ZR2400 end"));
    return poll == PollResult::Idle && ok;
}

bool StartStreamRead(EbWord total, EbWord block)
{
    EbStartStreamReadFn startStreamRead = nullptr;
    if (!import("EbStartStreamRead", startStreamRead))
        return false;
    // Whole blocks: the total rounded up to a multiple of the block size.
    EbWord samples = 0;
    // A total of 1000 with blocks of 300 gives 4 blocks, so 1200 samples. A block size of 0 skips
    // the division and passes 0 samples on to the library.
    if (block != 0) {
        const double rounded = std::ceil(double(total) / double(block)) * double(block);
        samples = EbWord(quint64(rounded));
    }
    return startStreamRead(0, 0, samples, block, block) != 0;
}

// The library fills in delivered; it stays as the caller left it when the import fails.
bool GetStreamData(int *buffer, EbWord size, EbWord &delivered)
{
    EbGetStreamDataFn getStreamData = nullptr;
    if (!import("EbGetStreamData", getStreamData))
        return false;
    return getStreamData(0, 0, buffer, size, &delivered) != 0;
}

// A missing function is also shown to the user here, while StartStreamRead and GetStreamData only
// log it.
bool StopStreamRead()
{
    EbStopStreamReadFn stopStreamRead = nullptr;
    if (!importOrWarn("EbStopStreamRead", stopStreamRead))
        return false;
    return stopStreamRead(0, 0) != 0;
}

// Runs three stages in order, start, read and end, each entered only after the one before
// succeeded. The library's error text is fetched directly after a failed call and goes to the log.
bool CaptureData(EbWord count, int *buffer, EbWord &word)
{
    logDebug(QStringLiteral("Running EbBoardWriteCaptureStart"));
    EbBoardWriteCaptureStartFn captureStart = nullptr;
    if (!import("EbBoardWriteCaptureStart", captureStart))
        return false;
    // The third word carries the requested count, which is also passed to the read below, so the
    // two must agree.
    const EbWord configuration[EbCaptureConfigWords] = {0, 0, count, 0, 0, 0, EbCaptureConfigMode};
    if (!captureStart(0, 0, configuration)) {
        logDebug(ReadLastError());
        return false;
    }

    logDebug(QStringLiteral("Running EbBoardReadCaptureData"));
    EbBoardReadCaptureDataFn readCaptureData = nullptr;
    if (!import("EbBoardReadCaptureData", readCaptureData))
        return false;
    // The library writes through a word pointer straight into the caller's int buffer, which must
    // have room for count entries.
    if (!readCaptureData(0, 0, reinterpret_cast<EbWord *>(buffer), count, &word)) {
        logDebug(ReadLastError());
        return false;
    }

    logDebug(QStringLiteral("Running EbBoardWriteCaptureEnd"));
    EbBoardWriteCaptureEndFn captureEnd = nullptr;
    if (!import("EbBoardWriteCaptureEnd", captureEnd))
        return false;
    if (!captureEnd(0, 0)) {
        logDebug(ReadLastError());
        return false;
    }
    return true;
}

// Stores the window before the callback is configured, so an event that arrives at once already
// has a receiver. The inner block releases the lock before the import and a possible message box;
// held longer, it would block DllEventCallback. Call it on the GUI thread, as the error box is
// opened directly.
bool SetDLLEventCallback(QObject *window)
{
    {
        EventReceiver *receiver = eventReceiver();
        if (!receiver)
            return false;
        std::lock_guard<std::mutex> locker(receiver->mutex);
        // Drops the link to the previous window, whose destruction no longer matters once it is
        // replaced.
        QObject::disconnect(receiver->destroyedConnection);
        receiver->window = window;
        // A window that goes away stops receiving (the library may still call back).
        if (window) {
            receiver->destroyedConnection = QObject::connect(window, &QObject::destroyed, [window]() {
                EventReceiver *r = eventReceiver();
                if (!r)
                    return;
                std::lock_guard<std::mutex> lock(r->mutex);
                // The pointer is compared, not dereferenced, so a window registered in the
                // meantime is not cleared by the end of an older one.
                if (r->window == window)
                    r->window = nullptr;
            });
        }
    }
    logDebug(QStringLiteral("Set DLL Event Callback"));
    EbBoardConfigureDllEventCallbackFn configure = nullptr;
    if (!importOrWarn("EbBoardConfigureDllEventCallback", configure))
        return false;
    if (!configure(&DllEventCallback)) {
        Vexo_Ui::critical(nullptr,
                          QCoreApplication::translate("Vexo_Hardware", "%1 failed")
                              .arg(QStringLiteral("EbBoardConfigureDllEventCallback")),
                          ReadLastError(), QMessageBox::Ok);
        return false;
    }
    return true;
}

// Clears the window first, so events that still arrive before the library drops the callback are
// ignored.
void ReleaseDLLEventCallback()
{
    if (EventReceiver *receiver = eventReceiver()) {
        std::lock_guard<std::mutex> locker(receiver->mutex);
        QObject::disconnect(receiver->destroyedConnection);
        receiver->window = nullptr;
    }
    // Only a library that is in use is told; a missing one has nobody to call.
    if (!boardLibraryLoaded())
        return;
    logDebug(QStringLiteral("Release DLL Event Callback"));
    EbBoardConfigureDllEventCallbackFn configure = nullptr;
    if (import("EbBoardConfigureDllEventCallback", configure))
        configure(nullptr);
}

// Returns 1 when the event was posted and 0 when nobody receives it. It may run on a library
// thread, so it only queues the event, and Qt takes ownership of it. The lock is held while
// posting because the window's destroyed handler waits for the same lock, which keeps the object
// from disappearing midway.
int DllEventCallback(int code)
{
    EventReceiver *receiver = eventReceiver();
    if (!receiver) // during exit
        return 0;
    std::lock_guard<std::mutex> locker(receiver->mutex);
    if (!receiver->window)
        return 0;
    QCoreApplication::postEvent(receiver->window, new Vexo_EbDllCallbackEvent(code));
    return 1;
}
