/*
 * Brings the evaluation board into use by running the steps of a fixed table, each of which calls
 * the board library or the register map. runAll() clears the last failure with start() and then
 * calls runStep() for each index until one fails; a caller that steps by itself does the same in
 * the same order. A step reports through its return value and message, and fail() turns these into
 * the stored failure, its step and the advice. The hardware texts show N/A until the last step has
 * succeeded.
 */
#include "board/vexo_bringup.h"

#include <QThread>
#include <cstring>

#include "board/vexo_hardware.h"

namespace {

// Copies the library's strings, so the list does not depend on memory the library owns. A null
// entry becomes an empty text, which keeps the later names at their own index; a null array gives
// an empty list whatever the count.
QStringList namesFrom(const char *const *names, int count)
{
    QStringList list;
    if (!names)
        return list;
    for (int i = 0; i < count; ++i)
        list << QString::fromLocal8Bit(names[i] ? names[i] : "");
    return list;
}

} // namespace

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation and leaves a plain literal, which the
// static table can hold; adviceFor() passes it to tr() when it is asked for.
const char *const libraryAdvice =
    QT_TRANSLATE_NOOP("Vexo_InitDLLDialog", "The board library could not be loaded or does not answer. Check that "
                                            "the KXB board's library (libebdll.so) is installed beside the program, "
                                            "or name it in QUORLIN_EBDLL.");
const char *const boardAdvice = QT_TRANSLATE_NOOP(
    "Vexo_InitDLLDialog", "Check that the KXB board is connected with its USB cable and powered, that no other "
                          "program uses it, and that you may use the USB device (on Linux the board's udev rule or "
                          "membership of the group that owns the device).");
const char *const dutAdvice = QT_TRANSLATE_NOOP(
    "Vexo_InitDLLDialog", "Check that the evaluation board sits firmly on the KXB board's connector and is powered.");
const char *const fpgaAdvice = QT_TRANSLATE_NOOP(
    "Vexo_InitDLLDialog", "Check the KXB board's power supply, then unplug the board and plug it in again.");
const char *const registerAdvice = QT_TRANSLATE_NOOP(
    "Vexo_InitDLLDialog", "The chip on the evaluation board does not take or give its registers. Check that the "
                          "evaluation board sits firmly on the KXB board's connector and is powered, then try again.");

} // namespace

// The order is the order of execution. A name is shown to the user and, except for the last, is
// also the library function that fail() looks up. The last entry is special: its success sets
// initialised, and fail() counts it as a library call without a lookup.
const Vexo_BringUp::Step Vexo_BringUp::table[] = {
    {"EbDebugModuleModifyAll", &Vexo_BringUp::enableDebugModule, libraryAdvice},
    {"EbBoardEnum", &Vexo_BringUp::enumerateBoards, boardAdvice},
    {"EbBoardOpen", &Vexo_BringUp::openBoard, boardAdvice},
    {"EbBoardDUTEnum", &Vexo_BringUp::enumerateDuts, dutAdvice},
    {"EbBoardLoadFPGA", &Vexo_BringUp::loadFpga, fpgaAdvice},
    {"EbBoardReadDUTInfo", &Vexo_BringUp::readDutInformation, dutAdvice},
    {"SyncRegister", &Vexo_BringUp::syncRegisters, registerAdvice},
};

// Sized from the start, so the two count readers stay inside the array even before the information
// was read: the farther one ends at byte 84 of 1408.
Vexo_BringUp::Vexo_BringUp()
    : dutInformation(EbDutInfoSize, '\0')
{
}

QString Vexo_BringUp::versionText(const EbVersion &version)
{
    return QStringLiteral("%1.%2.%3.%4").arg(version.part[0]).arg(version.part[1]).arg(version.part[2]).arg(version.part[3]);
}

int Vexo_BringUp::stepCount()
{
    return int(sizeof(table) / sizeof(table[0]));
}

QStringList Vexo_BringUp::steps()
{
    QStringList names;
    for (const Step &step : table)
        names << QString::fromLatin1(step.name);
    return names;
}

QString Vexo_BringUp::adviceFor(int step)
{
    if (step < 0 || step >= stepCount() || !table[step].advice)
        return QString();
    return tr(table[step].advice);
}

void Vexo_BringUp::setProgramVersion(int a, int b, int c, int d)
{
    programVersion = {{a, b, c, d}};
    programVersionSet = true;
}

// Earlier steps already store their versions, but they stay hidden until the whole sequence has
// succeeded, and again after a failure.
QString Vexo_BringUp::hardwareVersionText(const EbVersion &version) const
{
    return initialised ? versionText(version) : tr("N/A");
}

QString Vexo_BringUp::programVersionText() const
{
    return programVersionSet ? versionText(programVersion) : tr("N/A");
}

QString Vexo_BringUp::libraryVersionText() const { return hardwareVersionText(libraryVersion); }
QString Vexo_BringUp::firmwareVersionText() const { return hardwareVersionText(firmwareVersion); }
QString Vexo_BringUp::fpgaVersionText() const { return hardwareVersionText(fpgaVersion); }
QString Vexo_BringUp::dutVersionText() const { return hardwareVersionText(dutVersion); }

QString Vexo_BringUp::dutNameText() const
{
    if (!initialised || dutNames.isEmpty())
        return tr("N/A");
    return dutNames.constFirst();
}

quint32 Vexo_BringUp::captureConfigCount() const
{
    // Copied bytewise, because the position in the byte array need not be aligned for a 32-bit
    // read; the value is taken in the machine's own byte order.
    quint32 count = 0;
    std::memcpy(&count, dutInformation.constData() + EbDutInfoCaptureConfigCountOffset, sizeof(count));
    return count;
}

quint32 Vexo_BringUp::dacConfigCount() const
{
    quint32 count = 0;
    std::memcpy(&count, dutInformation.constData() + EbDutInfoDacConfigCountOffset, sizeof(count));
    return count;
}

void Vexo_BringUp::line(const QString &text)
{
    if (lineHandler)
        lineHandler(text);
}

void Vexo_BringUp::start()
{
    failure.clear();
    advice.clear();
    failedAt = -1;
}

bool Vexo_BringUp::runStep(int index)
{
    // An index outside the table returns false without fail(), so the stored failure and advice
    // stay as they were.
    if (index < 0 || index >= stepCount())
        return false;
    const Step &step = table[index];
    qDebug("Executing: %s", step.name);
    line(tr("Executing: %1").arg(QLatin1String(step.name)));

    QString message;
    foundNothing = false;
    if (!(this->*step.perform)(message)) {
        fail(index, message);
        return false;
    }
    // Only the index decides; earlier steps are not checked, so a caller that steps by itself must
    // keep the table's order.
    if (index + 1 == stepCount())
        initialised = true;
    return true;
}

bool Vexo_BringUp::runAll()
{
    start();
    for (int i = 0; i < stepCount(); ++i) {
        if (!runStep(i))
            return false;
    }
    return true;
}

void Vexo_BringUp::fail(int step, const QString &message)
{
    failure = message;
    failedAt = step;
    qCritical("%s", qUtf8Printable(message));
    // The library's own words about its call that failed (a function it
    // lacks, or a call that succeeded but found nothing, it has nothing to
    // say about).
    advice = adviceFor(step);
    // The last step calls the library through the register map.
    const bool called = step == stepCount() - 1 || (step < stepCount() && resolveEbFunction(table[step].name));
    // Example: EbBoardEnum succeeds with 0 boards, foundNothing is set, and the user gets the
    // advice alone. If the call itself fails, the library's last error is added on a new line,
    // unless it is blank.
    if (called && !foundNothing && resolveEbFunction("EbBoardReadLastError")) {
        const QString libraryMessage = ReadLastError().trimmed();
        if (!libraryMessage.isEmpty())
            advice += QLatin1Char('\n') + tr("Board library: %1").arg(libraryMessage);
    }
    initialised = false;
}

bool Vexo_BringUp::enableDebugModule(QString &message)
{
    // A library that is missing the function and a call that returns 0 give the same message.
    const auto modifyAll = ebFunction<EbDebugModuleModifyAllFn>("EbDebugModuleModifyAll");
    if (!modifyAll || !modifyAll(1)) {
        message = tr("No Hardware Detected");
        return false;
    }
    return true;
}

bool Vexo_BringUp::enumerateBoards(QString &message)
{
    const auto boardEnum = ebFunction<EbBoardEnumFn>("EbBoardEnum");
    if (!boardEnum) {
        message = tr("EbBoardEnum failed");
        return false;
    }
    const int attempts = 5;
    int result = 0;
    const char *const *names = nullptr;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        // Reset before each attempt, so that a failed call cannot leave values from the one
        // before.
        boardCount = 0;
        names = nullptr;
        libraryVersion = {{0, 0, 0, 0}};
        result = boardEnum(&boardCount, &names, &libraryVersion);
        // Success with no board is tried again just like a failure. At worst there are 5 calls
        // with 4 pauses between them, and the calling thread sleeps through the pauses.
        if (result && boardCount > 0)
            break;
        if (attempt < attempts)
            QThread::msleep(enumerationPause);
    }
    // Only the last attempt counts: four failures followed by a success with 0 boards end in "No
    // Board Found", not in "EbBoardEnum failed".
    if (!result) {
        boardNames.clear();
        message = tr("EbBoardEnum failed");
        return false;
    }
    boardNames = namesFrom(names, boardCount);
    line(tr("    DLL Version: %1").arg(versionText(libraryVersion)));
    line(tr("    Number of boards: %1").arg(boardCount));
    if (boardCount > 0)
        line(tr("    Board[0] name:: %1").arg(boardNames.value(0)));
    if (boardCount <= 0) {
        message = tr("No Board Found");
        foundNothing = true;
        return false;
    }
    return true;
}

bool Vexo_BringUp::openBoard(QString &message)
{
    const auto boardOpen = ebFunction<EbBoardOpenFn>("EbBoardOpen");
    EbVersion version = {{0, 0, 0, 0}};
    int controller = 0;
    // The library fills local variables, and the members change only after success, so a failed
    // call leaves the earlier versions in place.
    if (!boardOpen || !boardOpen(0, "", &controller, &version)) {
        message = tr("EbBoardOpen failed");
        return false;
    }
    controllerVersion = controller;
    firmwareVersion = version;
    line(tr("    Cypress version: %1").arg(controllerVersion));
    line(tr("    Firmware Version: %1").arg(versionText(firmwareVersion)));
    return true;
}

bool Vexo_BringUp::enumerateDuts(QString &message)
{
    const auto dutEnum = ebFunction<EbBoardDUTEnumFn>("EbBoardDUTEnum");
    int count = 0;
    const char *const *names = nullptr;
    if (!dutEnum || !dutEnum(0, &count, &names)) {
        message = tr("EbBoardDUTEnum failed");
        return false;
    }
    dutCount = count;
    dutNames = namesFrom(names, count);
    // value(0) gives an empty text if the library reports a count but no array of names.
    if (dutCount > 0) {
        line(tr("    DUT[0] Name: %1").arg(dutNames.value(0)));
        return true;
    }
    message = tr("No DUT board found");
    foundNothing = true;
    return false;
}

bool Vexo_BringUp::loadFpga(QString &message)
{
    const auto loadFpga = ebFunction<EbBoardLoadFPGAFn>("EbBoardLoadFPGA");
    EbVersion version = {{0, 0, 0, 0}};
    if (!loadFpga || !loadFpga(0, 0, "", &version)) {
        message = tr("EbBoardLoadFPGA failed");
        return false;
    }
    fpgaVersion = version;
    line(tr("    FPGA Version: %1").arg(versionText(fpgaVersion)));
    return true;
}

bool Vexo_BringUp::readDutInformation(QString &message)
{
    const auto readDutInfo = ebFunction<EbBoardReadDUTInfoFn>("EbBoardReadDUTInfo");
    QByteArray information(EbDutInfoSize, '\0');
    EbVersion version = {{0, 0, 0, 0}};
    if (!readDutInfo || !readDutInfo(0, 0, reinterpret_cast<unsigned char *>(information.data()), &version)) {
        message = tr("EbBoardReadDUTInfo failed");
        return false;
    }
    // Must be stored before the lines below, since captureConfigCount() and dacConfigCount() read
    // from this member. Only a capture count of 0 fails the step; a DAC count of 0 is just shown.
    dutInformation = information;
    dutVersion = version;
    line(tr("    DUT Version: %1").arg(versionText(dutVersion)));
    line(tr("    Capture Config Count: %1").arg(captureConfigCount()));
    line(tr("    DAC Config Count: %1").arg(dacConfigCount()));
    if (captureConfigCount() == 0) {
        message = tr("No capture configuration found");
        foundNothing = true;
        return false;
    }
    return true;
}

bool Vexo_BringUp::syncRegisters(QString &message)
{
    // Without a register map there is nothing to synchronise; the step succeeds and the bring-up
    // counts as complete.
    if (!registerSync)
        return true;
    // A chip that does not take or give its registers is not brought up:
    // the map would show values the chip does not hold.
    QString why;
    if (registerSync->synchroniseRegisters(syncWritesFirst, why))
        return true;
    message = tr("Register synchronisation failed: %1").arg(why);
    return false;
}
