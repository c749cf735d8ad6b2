#include "board/vexo_initdlldialog.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>
#include <QShowEvent>

#include "ui_vexo_initdlldialog.h"

Vexo_InitDLLDialog::Vexo_InitDLLDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::Dialog_InitDLL)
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

    ui->progressBar->setRange(0, Vexo_BringUp::stepCount());
    runner.setLineHandler([this](const QString &line) { appendLine(line); });

    // The steps follow each other without a pause: the next one is due as
    // soon as the event loop has painted what the last one showed.
    stepTimer.setSingleShot(true);
    connect(&stepTimer, &QTimer::timeout, this, &Vexo_InitDLLDialog::run);
}

Vexo_InitDLLDialog::~Vexo_InitDLLDialog()
{
    delete ui;
}

void Vexo_InitDLLDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) // the window system re-showing it (for example after minimising)
        return;
    // A show by the program starts from the first step, even after an earlier success.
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
    // The line is on screen before the step runs (a step may take a while).
    ui->textBrowser->repaint();
}

void Vexo_InitDLLDialog::run()
{
    awaitingFirstPaint = false;
    const int index = ui->progressBar->value();
    if (index < 0 || index >= Vexo_BringUp::stepCount())
        return;
    if (index == 0)
        runner.start();
    if (!runner.runStep(index)) {
        fail();
        return;
    }
    if (!isVisible()) // closed while the step ran
        return;
    ui->progressBar->setValue(index + 1);
    if (index + 1 == ui->progressBar->maximum())
        accept();
    else
        stepTimer.start(0);
}

void Vexo_InitDLLDialog::fail()
{
    setWindowTitle(tr("Error"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/116.png")));
    ui->label->setText(runner.failureMessage());
    ui->label->show();
    const QString advice = runner.failureAdvice();
    ui->label_advice->setText(advice);
    ui->label_advice->setVisible(!advice.isEmpty());
    retryButton->show();
    retryButton->setDefault(true);
}
