#include "board/vexo_initdlldialog.h"

#include <QCoreApplication>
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

} // namespace

QString Vexo_InitDLLDialog::VersionRecord::text() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(part[0]).arg(part[1]).arg(part[2]).arg(part[3]);
}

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

    stepNames << QStringLiteral("EbDebugModuleModifyAll") << QStringLiteral("EbBoardEnum")
              << QStringLiteral("EbBoardOpen") << QStringLiteral("EbBoardDUTEnum") << QStringLiteral("EbBoardLoadFPGA")
              << QStringLiteral("EbBoardReadDUTInfo") << QStringLiteral("SyncRegister");
    ui->progressBar->setRange(0, stepNames.size());

    stepTimer.setSingleShot(true);
    stepTimer.setInterval(10);
    connect(&stepTimer, &QTimer::timeout, this, &Vexo_InitDLLDialog::run);
}

Vexo_InitDLLDialog::~Vexo_InitDLLDialog()
{
    delete ui;
}

void Vexo_InitDLLDialog::setProgramVersion(int a, int b, int c, int d)
{
    programVersion.part[0] = a;
    programVersion.part[1] = b;
    programVersion.part[2] = c;
    programVersion.part[3] = d;
    programVersionSet = true;
}

QString Vexo_InitDLLDialog::recordText(const VersionRecord &record) const
{
    return initialised ? record.text() : tr("N/A");
}

QString Vexo_InitDLLDialog::programVersionText() const
{
    return programVersionSet ? programVersion.text() : tr("N/A");
}

QString Vexo_InitDLLDialog::libraryVersionText() const { return recordText(libraryVersion); }
QString Vexo_InitDLLDialog::firmwareVersionText() const { return recordText(firmwareVersion); }
QString Vexo_InitDLLDialog::fpgaVersionText() const { return recordText(fpgaVersion); }
QString Vexo_InitDLLDialog::dutVersionText() const { return recordText(dutVersion); }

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

Vexo_InitDLLDialog::VersionRecord Vexo_InitDLLDialog::fromLibrary(const EbVersion &version)
{
    VersionRecord record;
    for (int i = 0; i < 4; ++i)
        record.part[i] = version.part[i];
    return record;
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
    stepTimer.start();
}

QString Vexo_InitDLLDialog::adviceFor(int step)
{
    switch (step) {
    case 0:
        return tr("The board library could not be loaded or does not answer. Check that the KXB board's library "
                  "(libebdll.so) is installed beside the program, or name it in QUORLIN_EBDLL.");
    case 1:
    case 2:
        return tr("Check that the KXB board is connected with its USB cable and powered, that no other program "
                  "uses it, and that you may use the USB device (on Linux the board's udev rule or membership of "
                  "the group that owns the device).");
    case 3:
    case 5:
        return tr("Check that the evaluation board sits firmly on the KXB board's connector and is powered.");
    case 4:
        return tr("Check the KXB board's power supply, then unplug the board and plug it in again.");
    default:
        return QString();
    }
}

void Vexo_InitDLLDialog::done(int result)
{
    // A closed dialog runs no further step.
    stepTimer.stop();
    QDialog::done(result);
}

void Vexo_InitDLLDialog::appendLine(const QString &line)
{
    ui->textBrowser->append(line);
}

void Vexo_InitDLLDialog::run()
{
    const int index = ui->progressBar->value();
    if (index < 0 || index >= stepNames.size())
        return;
    qDebug("Executing: %s", qUtf8Printable(stepNames.at(index)));
    appendLine(tr("Executing: %1").arg(stepNames.at(index)));
    QCoreApplication::processEvents();

    QString message;
    foundNothing = false;
    if (!runStep(index, message)) {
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
        stepTimer.start();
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
    const bool called = step < stepNames.size() && resolveEbFunction(stepNames.at(step).toLatin1().constData());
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

bool Vexo_InitDLLDialog::runStep(int index, QString &message)
{
    switch (index) {
    case 0: {
        const auto modifyAll = ebFunction<EbDebugModuleModifyAllFn>("EbDebugModuleModifyAll");
        if (!modifyAll || !modifyAll(1)) {
            message = tr("No Hardware Detected");
            return false;
        }
        return true;
    }
    case 1: {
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
            EbVersion version = {{0, 0, 0, 0}};
            result = boardEnum(&boardCount, &names, &version);
            libraryVersion = fromLibrary(version);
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
        appendLine(tr("    DLL Version: %1").arg(libraryVersion.text()));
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
    case 2: {
        const auto boardOpen = ebFunction<EbBoardOpenFn>("EbBoardOpen");
        EbVersion version = {{0, 0, 0, 0}};
        int controller = 0;
        if (!boardOpen || !boardOpen(0, "", &controller, &version)) {
            message = tr("EbBoardOpen failed");
            return false;
        }
        controllerVersion = controller;
        firmwareVersion = fromLibrary(version);
        appendLine(tr("    Cypress version: %1").arg(controllerVersion));
        appendLine(tr("    Firmware Version: %1").arg(firmwareVersion.text()));
        return true;
    }
    case 3: {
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
    case 4: {
        const auto loadFpga = ebFunction<EbBoardLoadFPGAFn>("EbBoardLoadFPGA");
        EbVersion version = {{0, 0, 0, 0}};
        if (!loadFpga || !loadFpga(0, 0, "", &version)) {
            message = tr("EbBoardLoadFPGA failed");
            return false;
        }
        fpgaVersion = fromLibrary(version);
        appendLine(tr("    FPGA Version: %1").arg(fpgaVersion.text()));
        return true;
    }
    case 5: {
        const auto readDutInfo = ebFunction<EbBoardReadDUTInfoFn>("EbBoardReadDUTInfo");
        QByteArray information(EbDutInfoSize, '\0');
        EbVersion version = {{0, 0, 0, 0}};
        if (!readDutInfo || !readDutInfo(0, 0, reinterpret_cast<unsigned char *>(information.data()), &version)) {
            message = tr("EbBoardReadDUTInfo failed");
            return false;
        }
        dutInformation = information;
        dutVersion = fromLibrary(version);
        appendLine(tr("    DUT Version: %1").arg(dutVersion.text()));
        appendLine(tr("    Capture Config Count: %1").arg(captureConfigCount()));
        appendLine(tr("    DAC Config Count: %1").arg(dacConfigCount()));
        if (captureConfigCount() == 0) {
            message = tr("No capture configuration found");
            foundNothing = true;
            return false;
        }
        return true;
    }
    case 6:
        // The register map reports its own transfer errors.
        if (registerMap) {
            registerMap->writeAll(false);
            registerMap->readAll();
        }
        return true;
    default:
        return false;
    }
}
