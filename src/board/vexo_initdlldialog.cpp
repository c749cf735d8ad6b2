#include "board/vexo_initdlldialog.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>
#include <QShowEvent>
#include <QThread>
#include <cstring>

#include "board/vexo_hardware.h"
#include "registers/vexo_registermap.h"
#include "ui_vexo_initdlldialog.h"

namespace {

QStringList namesFrom(const char *const *names, int count)
{
    QStringList list;
    if (!names)
        return list;
    for (int i = 0; i < count; ++i)
        list << QString::fromLocal8Bit(names[i] ? names[i] : "");
    return list;
}

QString versionText(const EbVersion &version)
{
    return QStringLiteral("%1.%2.%3.%4").arg(version.part[0]).arg(version.part[1]).arg(version.part[2]).arg(version.part[3]);
}

} // namespace

namespace {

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

const Vexo_InitDLLDialog::Step Vexo_InitDLLDialog::bringUpSteps[] = {
    {"EbDebugModuleModifyAll", &Vexo_InitDLLDialog::enableDebugModule, libraryAdvice},
    {"EbBoardEnum", &Vexo_InitDLLDialog::enumerateBoards, boardAdvice},
    {"EbBoardOpen", &Vexo_InitDLLDialog::openBoard, boardAdvice},
    {"EbBoardDUTEnum", &Vexo_InitDLLDialog::enumerateDuts, dutAdvice},
    {"EbBoardLoadFPGA", &Vexo_InitDLLDialog::loadFpga, fpgaAdvice},
    {"EbBoardReadDUTInfo", &Vexo_InitDLLDialog::readDutInformation, dutAdvice},
    {"SyncRegister", &Vexo_InitDLLDialog::syncRegisters, registerAdvice},
};
const int Vexo_InitDLLDialog::bringUpStepCount = int(sizeof(bringUpSteps) / sizeof(bringUpSteps[0]));

Vexo_InitDLLDialog::Vexo_InitDLLDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::Dialog_InitDLL), dutInformation(EbDutInfoSize, '\0')
{
    ui->setupUi(this);
    setWindowTitle(tr("Initiating Board, please wait"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/qv-logo.png")));
    ui->label->hide();
    ui->label_advice->hide();
    retryButton = ui->buttonBox->addButton(tr("&Retry"), QDialogButtonBox::ActionRole);
    retryButton->setObjectName(QStringLiteral("pushButton_retry"));
    retryButton->setToolTip(tr("Bring the board up again from the first step"));
    retryButton->hide();
    connect(retryButton, &QPushButton::clicked, this, &Vexo_InitDLLDialog::restart);

    ui->progressBar->setRange(0, bringUpStepCount);

    // The steps follow each other without a pause: the next one is due as
    // soon as the event loop has painted what the last one showed.
    stepTimer.setSingleShot(true);
    connect(&stepTimer, &QTimer::timeout, this, &Vexo_InitDLLDialog::run);
}

Vexo_InitDLLDialog::~Vexo_InitDLLDialog()
{
    delete ui;
}

QStringList Vexo_InitDLLDialog::steps() const
{
    QStringList names;
    for (const Step &step : bringUpSteps)
        names << QString::fromLatin1(step.name);
    return names;
}

void Vexo_InitDLLDialog::setProgramVersion(int a, int b, int c, int d)
{
    programVersion = {{a, b, c, d}};
    programVersionSet = true;
}

QString Vexo_InitDLLDialog::hardwareVersionText(const EbVersion &version) const
{
    return initialised ? versionText(version) : tr("N/A");
}

QString Vexo_InitDLLDialog::programVersionText() const
{
    return programVersionSet ? versionText(programVersion) : tr("N/A");
}

QString Vexo_InitDLLDialog::libraryVersionText() const { return hardwareVersionText(libraryVersion); }
QString Vexo_InitDLLDialog::firmwareVersionText() const { return hardwareVersionText(firmwareVersion); }
QString Vexo_InitDLLDialog::fpgaVersionText() const { return hardwareVersionText(fpgaVersion); }
QString Vexo_InitDLLDialog::dutVersionText() const { return hardwareVersionText(dutVersion); }

QString Vexo_InitDLLDialog::dutNameText() const
{
    if (!initialised || dutNames.isEmpty())
        return tr("N/A");
    return dutNames.constFirst();
}

quint32 Vexo_InitDLLDialog::captureConfigCount() const
{
    quint32 count = 0;
    std::memcpy(&count, dutInformation.constData() + EbDutInfoCaptureConfigCountOffset, sizeof(count));
    return count;
}

quint32 Vexo_InitDLLDialog::dacConfigCount() const
{
    quint32 count = 0;
    std::memcpy(&count, dutInformation.constData() + EbDutInfoDacConfigCountOffset, sizeof(count));
    return count;
}

void Vexo_InitDLLDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) // the window system re-showing it (for example after minimising)
        return;
    restart();
}

void Vexo_InitDLLDialog::restart()
{
    ui->progressBar->setValue(0);
    ui->label->hide();
    ui->label_advice->hide();
    retryButton->hide();
    ui->textBrowser->clear();
    setWindowTitle(tr("Initiating Board, please wait"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/qv-logo.png")));
    // The first step waits for the dialog on screen (a window system may
    // take a while to show it), or at most firstPaintWait.
    awaitingFirstPaint = true;
    stepTimer.start(firstPaintWait);
}

void Vexo_InitDLLDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (awaitingFirstPaint && stepTimer.isActive()) {
        awaitingFirstPaint = false;
        stepTimer.start(0);
    }
}

QString Vexo_InitDLLDialog::adviceFor(int step)
{
    if (step < 0 || step >= bringUpStepCount || !bringUpSteps[step].advice)
        return QString();
    return tr(bringUpSteps[step].advice);
}

void Vexo_InitDLLDialog::done(int result)
{
    // A closed dialog runs no further step.
    stepTimer.stop();
    awaitingFirstPaint = false;
    QDialog::done(result);
}

void Vexo_InitDLLDialog::appendLine(const QString &line)
{
    ui->textBrowser->append(line);
}

void Vexo_InitDLLDialog::run()
{
    awaitingFirstPaint = false;
    const int index = ui->progressBar->value();
    if (index < 0 || index >= bringUpStepCount)
        return;
    const Step &step = bringUpSteps[index];
    qDebug("Executing: %s", step.name);
    appendLine(tr("Executing: %1").arg(QLatin1String(step.name)));
    // The line is on screen before the step runs (a step may take a while).
    ui->textBrowser->repaint();

    QString message;
    foundNothing = false;
    if (!(this->*step.perform)(message)) {
        fail(index, message);
        return;
    }
    if (!isVisible()) // closed while the step ran
        return;
    ui->progressBar->setValue(index + 1);
    if (index + 1 == ui->progressBar->maximum()) {
        initialised = true;
        accept();
    } else {
        stepTimer.start(0);
    }
}

void Vexo_InitDLLDialog::fail(int step, const QString &message)
{
    failure = message;
    qCritical("%s", qUtf8Printable(message));
    setWindowTitle(tr("Error"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/116.png")));
    ui->label->setText(message);
    ui->label->show();
    // The library's own words about its call that failed (a function it
    // lacks, or a call that succeeded but found nothing, it has nothing to
    // say about).
    QString advice = adviceFor(step);
    // The last step calls the library through the register map.
    const bool called = step == bringUpStepCount - 1
                        || (step < bringUpStepCount && resolveEbFunction(bringUpSteps[step].name));
    if (called && !foundNothing && resolveEbFunction("EbBoardReadLastError")) {
        const QString libraryMessage = ReadLastError().trimmed();
        if (!libraryMessage.isEmpty())
            advice += QLatin1Char('\n') + tr("Board library: %1").arg(libraryMessage);
    }
    ui->label_advice->setText(advice);
    ui->label_advice->setVisible(!advice.isEmpty());
    retryButton->show();
    retryButton->setDefault(true);
    initialised = false;
}

bool Vexo_InitDLLDialog::enableDebugModule(QString &message)
{
    const auto modifyAll = ebFunction<EbDebugModuleModifyAllFn>("EbDebugModuleModifyAll");
    if (!modifyAll || !modifyAll(1)) {
        message = tr("No Hardware Detected");
        return false;
    }
    return true;
}

bool Vexo_InitDLLDialog::enumerateBoards(QString &message)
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
        boardCount = 0;
        names = nullptr;
        libraryVersion = {{0, 0, 0, 0}};
        result = boardEnum(&boardCount, &names, &libraryVersion);
        if (result && boardCount > 0)
            break;
        if (attempt < attempts)
            QThread::msleep(enumerationPause);
    }
    if (!result) {
        boardNames.clear();
        message = tr("EbBoardEnum failed");
        return false;
    }
    boardNames = namesFrom(names, boardCount);
    appendLine(tr("    DLL Version: %1").arg(versionText(libraryVersion)));
    appendLine(tr("    Number of boards: %1").arg(boardCount));
    if (boardCount > 0)
        appendLine(tr("    Board[0] name:: %1").arg(boardNames.value(0)));
    if (boardCount <= 0) {
        message = tr("No Board Found");
        foundNothing = true;
        return false;
    }
    return true;
}

bool Vexo_InitDLLDialog::openBoard(QString &message)
{
    const auto boardOpen = ebFunction<EbBoardOpenFn>("EbBoardOpen");
    EbVersion version = {{0, 0, 0, 0}};
    int controller = 0;
    if (!boardOpen || !boardOpen(0, "", &controller, &version)) {
        message = tr("EbBoardOpen failed");
        return false;
    }
    controllerVersion = controller;
    firmwareVersion = version;
    appendLine(tr("    Cypress version: %1").arg(controllerVersion));
    appendLine(tr("    Firmware Version: %1").arg(versionText(firmwareVersion)));
    return true;
}

bool Vexo_InitDLLDialog::enumerateDuts(QString &message)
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
    if (dutCount > 0) {
        appendLine(tr("    DUT[0] Name: %1").arg(dutNames.value(0)));
        return true;
    }
    message = tr("No DUT board found");
    foundNothing = true;
    return false;
}

bool Vexo_InitDLLDialog::loadFpga(QString &message)
{
    const auto loadFpga = ebFunction<EbBoardLoadFPGAFn>("EbBoardLoadFPGA");
    EbVersion version = {{0, 0, 0, 0}};
    if (!loadFpga || !loadFpga(0, 0, "", &version)) {
        message = tr("EbBoardLoadFPGA failed");
        return false;
    }
    fpgaVersion = version;
    appendLine(tr("    FPGA Version: %1").arg(versionText(fpgaVersion)));
    return true;
}

bool Vexo_InitDLLDialog::readDutInformation(QString &message)
{
    const auto readDutInfo = ebFunction<EbBoardReadDUTInfoFn>("EbBoardReadDUTInfo");
    QByteArray information(EbDutInfoSize, '\0');
    EbVersion version = {{0, 0, 0, 0}};
    if (!readDutInfo || !readDutInfo(0, 0, reinterpret_cast<unsigned char *>(information.data()), &version)) {
        message = tr("EbBoardReadDUTInfo failed");
        return false;
    }
    dutInformation = information;
    dutVersion = version;
    appendLine(tr("    DUT Version: %1").arg(versionText(dutVersion)));
    appendLine(tr("    Capture Config Count: %1").arg(captureConfigCount()));
    appendLine(tr("    DAC Config Count: %1").arg(dacConfigCount()));
    if (captureConfigCount() == 0) {
        message = tr("No capture configuration found");
        foundNothing = true;
        return false;
    }
    return true;
}

bool Vexo_InitDLLDialog::syncRegisters(QString &message)
{
    if (!registerMap)
        return true;
    // A chip that does not take or give its registers is not brought up:
    // the window would show values the chip does not hold. The failure is
    // this dialog's to show, in its own place.
    registerMap->setFailureBoxes(false);
    const bool written = registerMap->writeAll(false);
    const bool read = written && registerMap->readAll();
    registerMap->setFailureBoxes(true);
    if (read)
        return true;
    message = tr("Register synchronisation failed: %1").arg(registerMap->lastFailure());
    return false;
}
