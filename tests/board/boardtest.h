#ifndef BOARDTEST_H
#define BOARDTEST_H

// Helpers of the board tests: the simulated board's control interface, a
// capture of the program's log, and a scripted user for the initialisation
// dialog.

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "../../sim/ebdll_sim_control.h"
#include "testsupport.h"

struct BoardSim {
    QLibrary library;
    SimControl_ResetFn reset = nullptr;
    SimControl_ClearRecordFn clearRecord = nullptr;
    SimControl_RecordFn recordText = nullptr;
    SimControl_ChipRegisterFn chipRegister = nullptr;
    SimControl_SetChipRegisterFn setChipRegister = nullptr;
    SimControl_SetOptionFn setOptionFunction = nullptr;
    SimControl_OptionFn optionFunction = nullptr;
    SimControl_SampleCountFn sampleCount = nullptr;

    bool load()
    {
        library.setFileName(Vexo_Test::simulatorLibrary());
        if (!library.load())
            return false;
        reset = reinterpret_cast<SimControl_ResetFn>(library.resolve("SimControl_Reset"));
        clearRecord = reinterpret_cast<SimControl_ClearRecordFn>(library.resolve("SimControl_ClearRecord"));
        recordText = reinterpret_cast<SimControl_RecordFn>(library.resolve("SimControl_Record"));
        chipRegister = reinterpret_cast<SimControl_ChipRegisterFn>(library.resolve("SimControl_ChipRegister"));
        setChipRegister = reinterpret_cast<SimControl_SetChipRegisterFn>(library.resolve("SimControl_SetChipRegister"));
        setOptionFunction = reinterpret_cast<SimControl_SetOptionFn>(library.resolve("SimControl_SetOption"));
        optionFunction = reinterpret_cast<SimControl_OptionFn>(library.resolve("SimControl_Option"));
        sampleCount = reinterpret_cast<SimControl_SampleCountFn>(library.resolve("SimControl_SampleCount"));
        return reset && clearRecord && recordText && chipRegister && setChipRegister && setOptionFunction
               && optionFunction && sampleCount;
    }

    void setOption(const char *name, const QString &value)
    {
        setOptionFunction(name, value.toUtf8().constData());
    }
    QString option(const char *name) const { return QString::fromUtf8(optionFunction(name)); }

    QStringList record() const
    {
        return QString::fromUtf8(recordText()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The record lines that start with the prefix.
    QStringList record(const QString &prefix) const
    {
        QStringList lines;
        const QStringList all = record();
        for (const QString &line : all) {
            if (line.startsWith(prefix))
                lines << line;
        }
        return lines;
    }
};

// Collects the program's log messages while it exists.
class LogCapture
{
public:
    LogCapture()
    {
        QMutexLocker locker(&mutex());
        current() = this;
        previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        QMutexLocker locker(&mutex());
        current() = nullptr;
    }

    QStringList lines() const
    {
        QMutexLocker locker(&mutex());
        return collected;
    }
    QStringList lines(QtMsgType type) const
    {
        QMutexLocker locker(&mutex());
        QStringList list;
        for (int i = 0; i < collected.size(); ++i) {
            if (types.at(i) == type)
                list << collected.at(i);
        }
        return list;
    }
    QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList list;
        const QStringList all = lines();
        for (const QString &line : all) {
            if (line.startsWith(prefix))
                list << line;
        }
        return list;
    }
    void clear()
    {
        QMutexLocker locker(&mutex());
        collected.clear();
        types.clear();
    }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static LogCapture *&current()
    {
        static LogCapture *instance = nullptr;
        return instance;
    }
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        QMutexLocker locker(&mutex());
        if (current()) {
            current()->collected << text;
            current()->types << type;
        }
    }

    QtMessageHandler previous = nullptr;
    QStringList collected;
    QList<QtMsgType> types;
};

// Plays the user at the initialisation dialog: shows it and runs a local
// event loop, as a modal run does, until the dialog has accepted itself, or
// until it shows its red failure message and Cancel is pressed. Returns the
// dialog's result.
inline int runInitialisation(QDialog *dialog, int timeoutMs = 20000)
{
    QEventLoop loop;
    QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QTimer user;
    QElapsedTimer elapsed;
    QObject::connect(&user, &QTimer::timeout, dialog, [dialog, &elapsed, timeoutMs]() {
        QLabel *label = dialog->findChild<QLabel *>(QStringLiteral("label"));
        if ((label && label->isVisible()) || elapsed.elapsed() > timeoutMs) {
            QDialogButtonBox *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            if (box && box->button(QDialogButtonBox::Cancel))
                box->button(QDialogButtonBox::Cancel)->click();
            else
                dialog->reject();
        }
    });
    elapsed.start();
    user.start(5);
    dialog->show();
    if (dialog->isVisible())
        loop.exec();
    return dialog->result();
}

#endif
