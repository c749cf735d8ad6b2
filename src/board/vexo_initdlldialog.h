#ifndef VEXO_INITDLLDIALOG_H
#define VEXO_INITDLLDIALOG_H

// Brings the board up: loads the board library, finds and opens the board,
// finds the device under test, loads the board's FPGA, reads the device
// information and finally writes and reads back all chip registers. The
// seven steps run one at a time from a short timer so that the dialog paints
// its progress between them. The dialog accepts itself when every step
// succeeded, or stops at the first failure with a red message, a hint at
// what to check and the board library's own message, and waits for Retry
// (which starts again from the first step) or Cancel. It keeps the version records the About box and the window
// title show.

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "board/ebdll.h"

class QPushButton;
class QShowEvent;
class Vexo_RegisterMap;

namespace Ui {
class Dialog_InitDLL;
}

class Vexo_InitDLLDialog : public QDialog
{
    Q_OBJECT

public:
    explicit Vexo_InitDLLDialog(QWidget *parent = nullptr);
    ~Vexo_InitDLLDialog() override;

    // The register map whose registers the last step writes and reads.
    void setRegisterMap(Vexo_RegisterMap *map) { registerMap = map; }
    void setProgramVersion(int a, int b, int c, int d);

    // True after the last run succeeded.
    bool isInitialised() const { return initialised; }

    // The program's own version does not depend on the board: its text once
    // set, "N/A" before.
    bool hasProgramVersion() const { return programVersionSet; }
    QString programVersionText() const;
    // Versions of the hardware: the record's text after a successful run,
    // "N/A" otherwise.
    QString libraryVersionText() const;
    QString firmwareVersionText() const;
    QString fpgaVersionText() const;
    QString dutVersionText() const;
    // Name 0 of the DUT names after a successful run, "N/A" otherwise.
    QString dutNameText() const;

    // What the last run found.
    QString failureMessage() const { return failure; }
    int boardCountFound() const { return boardCount; }
    QStringList boardNameList() const { return boardNames; }
    int controllerVersionFound() const { return controllerVersion; }
    int dutCountFound() const { return dutCount; }
    QStringList dutNameList() const { return dutNames; }
    quint32 captureConfigCount() const;
    quint32 dacConfigCount() const;

    // What a person should check after a failure at the step.
    static QString adviceFor(int step);

    // The step names, in order: the board function each step calls (the
    // last one syncs the registers).
    QStringList steps() const;

    // Pause between two board enumeration attempts, in milliseconds.
    static constexpr int enumerationPause = 200;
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
    // One step of the bring-up: its name, what it does (false with the
    // message for the person when it fails) and what to check then
    // (untranslated; none for the last step).
    struct Step {
        const char *name;
        bool (Vexo_InitDLLDialog::*perform)(QString &message);
        const char *advice;
    };
    static const Step bringUpSteps[];
    static const int bringUpStepCount;

    bool enableDebugModule(QString &message);
    bool enumerateBoards(QString &message);
    bool openBoard(QString &message);
    bool enumerateDuts(QString &message);
    bool loadFpga(QString &message);
    bool readDutInformation(QString &message);
    bool syncRegisters(QString &message);

    void fail(int step, const QString &message);
    void appendLine(const QString &line);
    QString hardwareVersionText(const EbVersion &version) const;

    Ui::Dialog_InitDLL *ui;
    QTimer stepTimer;
    bool awaitingFirstPaint = false;
    EbVersion programVersion = {{0, 0, 0, 0}};
    bool programVersionSet = false;
    EbVersion libraryVersion = {{0, 0, 0, 0}};
    EbVersion firmwareVersion = {{0, 0, 0, 0}};
    EbVersion fpgaVersion = {{0, 0, 0, 0}};
    EbVersion dutVersion = {{0, 0, 0, 0}};
    bool initialised = false;
    int boardCount = 0;
    QStringList boardNames;
    int controllerVersion = 0;
    int dutCount = 0;
    QStringList dutNames;
    QByteArray dutInformation;
    Vexo_RegisterMap *registerMap = nullptr;
    QString failure;
    QPushButton *retryButton = nullptr;
    // The failing step's calls succeeded but found no board, DUT or capture
    // configuration.
    bool foundNothing = false;
};

#endif
