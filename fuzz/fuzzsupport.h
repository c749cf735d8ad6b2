#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

// Shared by the fuzz targets: a private home and working folder with the
// built device data, an offscreen application, a user that answers every
// box and dialog at once, and the device window opened up for resetting its
// state between inputs.

#include <QByteArray>
#include <QMap>
#include <QQueue>
#include <QString>

#include "window/zr2200.h"
#include "openedwindow.h"
#include "base/vexo_ui.h"

class QSqlTableModel;

namespace Fuzz {

// Answers every message box with its default (or first) button, every file
// dialog with the next queued name (cancel when none), every modal dialog
// with reject; addresses "open" successfully.
class Responder : public Vexo_Ui::Responder
{
public:
    QQueue<QString> fileNames;
    int messages = 0;
    QStringList texts; // "title|text" of the messages since the last clear

    QMessageBox::StandardButton message(const Vexo_Ui::Message &message) override;
    QString fileName(const Vexo_Ui::FileRequest &request, QString *selectedFilter) override;
    bool openUrl(const QUrl &url) override;
    int exec(QDialog *dialog) override;
    void clear();
};

// Prepares the process once (from LLVMFuzzerInitialize): sets the offscreen
// platform, makes a private HOME and working folder (removed at exit), copies
// the built device databases and pictures there, creates the application and
// installs the responder. Debug output of the program is dropped. With
// keepWindow a device window is built and returned (the target keeps it for
// all inputs); otherwise one is built and destroyed, so that the plug-ins it
// loads once per process are loaded before the first input. Leaks are not
// tracked during this one-time set-up: what the system libraries keep from
// their first use is not a finding of any input.
class Window;
Window *initialise(int *argc, char ***argv, bool keepWindow);
// All that a target which needs no device data and no window prepares: the
// offscreen application, for the whole process.
void makeApplication();
// Makes the files and folders named in libFuzzer's arguments (corpus
// folders, inputs, -artifact_prefix=, -dict= and the like) absolute, so
// that they still name the same after the target changed its working
// folder; libFuzzer reads the arguments after its initialisation hook.
// initialise() does it.
void absoluteArguments(int *argc, char ***argv);
// A private folder of the process (removed at exit), in memory where the
// system has such a file system.
QString privateFolder();
Responder &responder();
// The private folders.
QString homeDir();
QString workDir();
// Writes data to a file (replacing it); aborts on failure.
void writeFile(const QString &path, const QByteArray &data);
// Restores the pristine device database in the working folder.
void restoreDatabase();
// Delivers the events an input posted (requests and deferred calls of the
// window's widgets, objects handed over for deletion), as the event loop
// would after a user's action: left in the queue they pile up, and every
// widget destroyed searches the queue.
void deliverPostedEvents();

// The device window opened up, with its state reset between inputs.
class Window : public Vexo_Test::Opened<ZR2200>
{
public:
    Window();
    // Discards custom sensors and changes in the sensor models, forgets the
    // active sensor and puts back the register values of construction, so
    // that one input does not depend on the ones before it.
    void reset();
    // Rows whose Custom cell begins with "y", over all sensor models.
    int customSensorCount() const;
    // Reads the tutorial list and the help bar from the database again.
    void reloadGuidance();

private:
    QMap<EbWord, int> initialValues;
};

} // namespace Fuzz

#endif
