#ifndef BOARDTEST_H
#define BOARDTEST_H

// Helpers of the board tests: the shared simulated board control and log
// capture under their names in these tests, and a scripted user for the
// initialisation dialog.

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "boardsuite.h"
#include "logcapture.h"
#include "simboard.h"
#include "testsupport.h"
#include "window/quorlin.h"

using BoardSim = Vexo_Test::SimBoard;
using Vexo_Test::LogCapture;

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

// Brings the board up through the window's own initialisation dialog, played
// as above, and applies the result as the program's start does; true when
// the board came up.
inline bool bringUp(Quorlin &window)
{
    const int result = runInitialisation(window.initializationDialog());
    window.setHardwareState(result == QDialog::Accepted);
    return result == QDialog::Accepted;
}

#endif
