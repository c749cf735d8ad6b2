#ifndef VEXO_INITDLLDIALOG_H
#define VEXO_INITDLLDIALOG_H

// Shows the board's bring-up (Vexo_BringUp): loads the board library, finds
// and opens the board, finds the device under test, loads the board's FPGA,
// reads the device information and finally writes and reads back all chip
// registers. The seven steps run one at a time from a short timer so that
// the dialog paints its progress between them. The dialog accepts itself when every step
// succeeded, or stops at the first failure with a red message, a hint at
// what to check and the board library's own message, and waits for Retry
// (which starts again from the first step) or Cancel. It keeps the version records the About box and the window
// title show.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "board/vexo_bringup.h"

class QPushButton;
class QShowEvent;

namespace Ui {
class Dialog_InitDLL;
}

class Vexo_InitDLLDialog : public QDialog
{
    Q_OBJECT

public:
    explicit Vexo_InitDLLDialog(QWidget *parent = nullptr);
    ~Vexo_InitDLLDialog() override;

    // The bring-up the dialog shows.
    Vexo_BringUp &bringUp() { return runner; }
    const Vexo_BringUp &bringUp() const { return runner; }

    // The register map whose registers the last step writes and reads.
    void setRegisterMap(Vexo_RegisterSync *map) { runner.setRegisterSync(map); }
    void setProgramVersion(int a, int b, int c, int d) { runner.setProgramVersion(a, b, c, d); }

    // True after the last run succeeded.
    bool isInitialised() const { return runner.isInitialised(); }

    // The program's own version does not depend on the board: its text once
    // set, "N/A" before.
    bool hasProgramVersion() const { return runner.hasProgramVersion(); }
    QString programVersionText() const { return runner.programVersionText(); }
    // Versions of the hardware: the record's text after a successful run,
    // "N/A" otherwise.
    QString libraryVersionText() const { return runner.libraryVersionText(); }
    QString firmwareVersionText() const { return runner.firmwareVersionText(); }
    QString fpgaVersionText() const { return runner.fpgaVersionText(); }
    QString dutVersionText() const { return runner.dutVersionText(); }
    // Name 0 of the DUT names after a successful run, "N/A" otherwise.
    QString dutNameText() const { return runner.dutNameText(); }

    // What the last run found.
    QString failureMessage() const { return runner.failureMessage(); }
    int boardCountFound() const { return runner.boardCountFound(); }
    QStringList boardNameList() const { return runner.boardNameList(); }
    int controllerVersionFound() const { return runner.controllerVersionFound(); }
    int dutCountFound() const { return runner.dutCountFound(); }
    QStringList dutNameList() const { return runner.dutNameList(); }
    quint32 captureConfigCount() const { return runner.captureConfigCount(); }
    quint32 dacConfigCount() const { return runner.dacConfigCount(); }

    // What a person should check after a failure at the step.
    static QString adviceFor(int step) { return Vexo_BringUp::adviceFor(step); }

    // The step names, in order: the board function each step calls (the
    // last one syncs the registers).
    QStringList steps() const { return Vexo_BringUp::steps(); }

    // Pause between two board enumeration attempts, in milliseconds.
    static constexpr int enumerationPause = Vexo_BringUp::enumerationPause;
    // Longest wait for the dialog's first paint before the first step, in
    // milliseconds.
    static constexpr int firstPaintWait = 100;

public slots:
    // Performs the step whose index is the progress bar's value.
    void run();
    void done(int result) override;
    // Starts the bring-up again from the first step (the Retry button).
    void restart();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fail();
    void appendLine(const QString &line);

    Ui::Dialog_InitDLL *ui;
    QTimer stepTimer;
    Vexo_BringUp runner;
    bool awaitingFirstPaint = false;
    QPushButton *retryButton = nullptr;
};

#endif
