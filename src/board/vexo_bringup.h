#ifndef VEXO_BRINGUP_H
#define VEXO_BRINGUP_H

// The board's bring-up as a table of steps: load the board library, find and
// open the board, find the device under test, load the board's FPGA, read
// the device information and finally synchronise the chip's registers. Each
// step calls the board library (the last one the register map, through the
// synchronisation it is given) and reports what it found as progress lines;
// a step that fails says why and what a person should check. The runner
// keeps the version records, the names and counts the steps found.
//
// The runner needs no window: the initialisation dialog runs it one step at a
// time and shows its lines, the command line runs all steps at once.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>

#include "board/ebdll.h"

// What the last step synchronises: the register map writes its values to
// the chip and reads them back (writeFirst), or only reads the chip's.
class Vexo_RegisterSync
{
public:
    virtual ~Vexo_RegisterSync() = default;
    // False when a transfer failed, failure saying which and why.
    virtual bool synchroniseRegisters(bool writeFirst, QString &failure) = 0;
};

class Vexo_BringUp
{
    // The texts are the initialisation dialog's, which shows them.
    Q_DECLARE_TR_FUNCTIONS(Vexo_InitDLLDialog)

public:
    Vexo_BringUp();

    // The registers the last step synchronises (none: the step does
    // nothing), and whether it writes them to the chip before it reads them
    // back (the window's map) or only reads the chip's (a program that
    // takes the chip as it is).
    void setRegisterSync(Vexo_RegisterSync *sync, bool writeFirst = true)
    {
        registerSync = sync;
        syncWritesFirst = writeFirst;
    }
    Vexo_RegisterSync *registerSyncInUse() const { return registerSync; }
    // Where progress lines go ("Executing: EbBoardEnum", "    DLL Version: 3.1.0.12").
    void setLineHandler(std::function<void(const QString &)> handler) { lineHandler = std::move(handler); }

    void setProgramVersion(int a, int b, int c, int d);

    // The step names, in order: the board function each step calls (the
    // last one syncs the registers).
    static QStringList steps();
    static int stepCount();
    // What a person should check after a failure at the step.
    static QString adviceFor(int step);

    // Before a bring-up: nothing is known to be brought up.
    void start();
    // Performs step i, with its "Executing: <name>" line first. False when
    // it failed: failureMessage() and failureAdvice() say why. After the
    // last step has succeeded the board counts as brought up.
    bool runStep(int index);
    // Every step from the first; false at the first failure.
    bool runAll();

    // True after the last bring-up succeeded.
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
    // What to check after the failed step, with the board library's own
    // message about its call when it has one.
    QString failureAdvice() const { return advice; }
    int failedStep() const { return failedAt; }
    int boardCountFound() const { return boardCount; }
    QStringList boardNameList() const { return boardNames; }
    int controllerVersionFound() const { return controllerVersion; }
    int dutCountFound() const { return dutCount; }
    QStringList dutNameList() const { return dutNames; }
    quint32 captureConfigCount() const;
    quint32 dacConfigCount() const;

    // Pause between two board enumeration attempts, in milliseconds.
    static constexpr int enumerationPause = 200;

    static QString versionText(const EbVersion &version);

private:
    struct Step {
        const char *name;
        bool (Vexo_BringUp::*perform)(QString &message);
        const char *advice;
    };
    static const Step table[];

    bool enableDebugModule(QString &message);
    bool enumerateBoards(QString &message);
    bool openBoard(QString &message);
    bool enumerateDuts(QString &message);
    bool loadFpga(QString &message);
    bool readDutInformation(QString &message);
    bool syncRegisters(QString &message);

    void fail(int step, const QString &message);
    void line(const QString &text);
    QString hardwareVersionText(const EbVersion &version) const;

    std::function<void(const QString &)> lineHandler;
    Vexo_RegisterSync *registerSync = nullptr;
    bool syncWritesFirst = true;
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
    QString failure;
    QString advice;
    int failedAt = -1;
    // The failing step's calls succeeded but found no board, DUT or capture
    // configuration.
    bool foundNothing = false;
};

#endif
