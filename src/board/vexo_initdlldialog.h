#ifndef VEXO_INITDLLDIALOG_H
#define VEXO_INITDLLDIALOG_H

// Brings the board up: loads the board library, finds and opens the board,
// finds the device under test, loads the board's FPGA, reads the device
// information and finally writes and reads back all chip registers. The
// seven steps run one at a time from a short timer so that the dialog paints
// its progress between them. The dialog accepts itself when every step
// succeeded, or stops at the first failure with a red message, a hint at
// what to check and the board library's own message, and waits for Retry
// (which starts again from the first step) or Cancel. It keeps the version records the About box and the window title show.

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
    // Four 32-bit integers, shown as "%1.%2.%3.%4".
    struct VersionRecord {
        qint32 part[4] = {0, 0, 0, 0};
        QString text() const;
    };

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

    // The step names, in order.
    QStringList steps() const { return stepNames; }

    // Pause between two board enumeration attempts, in milliseconds.
    static constexpr int enumerationPause = 200;

public slots:
    // Performs the step whose index is the progress bar's value.
    void run();
    void done(int result) override;
    // Starts the bring-up again from the first step (the Retry button).
    void restart();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool runStep(int index, QString &message);
    void fail(int step, const QString &message);
    void appendLine(const QString &line);
    QString recordText(const VersionRecord &record) const;
    static VersionRecord fromLibrary(const EbVersion &version);

    Ui::Dialog_InitDLL *ui;
    QStringList stepNames;
    QTimer stepTimer;
    VersionRecord programVersion;
    bool programVersionSet = false;
    VersionRecord libraryVersion;
    VersionRecord firmwareVersion;
    VersionRecord fpgaVersion;
    VersionRecord dutVersion;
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
