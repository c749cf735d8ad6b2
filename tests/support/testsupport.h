#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

// Helpers shared by the tests: a scripted user for message boxes, file
// dialogs, modal dialogs and addresses, small device databases built from SQL
// text, access to the built working folder, and comparisons of floating-point
// values that say what differed.

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "device/zr2200calc.h"
#include "base/vexo_ui.h"

class QDialog;

namespace Vexo_Test {

// Answers everything the program would ask the user and records it.
// Unscripted message boxes are answered with their default (or first) button,
// unscripted file dialogs with an empty name (cancel), unscripted modal
// dialogs with reject, and addresses are "opened" successfully.
class ScriptedUi : public Vexo_Ui::Responder
{
public:
    ScriptedUi();   // installs itself
    ~ScriptedUi() override; // uninstalls itself

    QList<Vexo_Ui::Message> messages;
    QList<Vexo_Ui::FileRequest> fileRequests;
    QList<QUrl> openedUrls;
    QStringList dialogTitles; // window titles of the modal dialogs run

    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> fileNames;
    QQueue<QString> selectedFilters; // given along with the file names when not empty
    bool urlsOpen = true;
    // Called with every modal dialog instead of running it; returns its result.
    std::function<int(QDialog *)> dialogHandler;
    // Called with every box before it is answered, as a person who reads it
    // for a while (for example: the box shown for real until something
    // happened).
    std::function<void(const Vexo_Ui::Message &)> whileShown;

    QMessageBox::StandardButton message(const Vexo_Ui::Message &message) override;
    QString fileName(const Vexo_Ui::FileRequest &request, QString *selectedFilter) override;
    bool openUrl(const QUrl &url) override;
    int exec(QDialog *dialog) override;

    // "title|text" of every message shown, for compact assertions.
    QStringList shown() const;
    void clear();
};

// Creates an SQLite database file from SQL text (several statements).
// Returns an empty string on success, the error text otherwise.
QString buildDatabase(const QString &fileName, const QString &sql);
// Runs the statements of the SQL text on a database file, made if missing.
// Returns an empty string on success, the error text otherwise.
QString changeDatabase(const QString &fileName, const QString &sql);

// Makes the database file the default connection's (a previous default
// connection is closed and removed first). Returns an empty string on
// success, the error text otherwise.
QString openDefaultDatabase(const QString &fileName);

// Splits SQL text into statements at semicolons outside quotes and comments.
QStringList splitSql(const QString &sql);

// The built working folder (QUORLIN_DATA_DIR).
QString dataDir();
// Copies the shipped databases, images, docs and videos into the current
// working folder, so a test runs against the real device data.
bool useShippedData();

// Path of the simulated board library (QUORLIN_EBDLL).
QString simulatorLibrary();

// Reads a whole text file; empty when it cannot be read.
QString readFile(const QString &path);

// Makes fileName a place where an atomic save opens but cannot commit: the
// name is the head of a chain of symbolic links, longer than the system
// follows in one look-up, that ends at a directory. Opening the save sees
// no file and no directory there and writes its temporary file; the commit
// then follows the chain link by link and cannot put the file in place of
// the directory. (Permissions would not do for a test run as root.) Returns
// the directory, empty on failure.
QString makeUncommittable(const QString &fileName);

// A sensor's conversion as a window derives it: converter reference va (V),
// zero level vz (V), feedback resistance g (ohm), sensitivity s and offset o
// as shown, current unit k (1e6 for uA, 1e9 for nA) and operation mode; the
// other members at their defaults.
ZR2200Calc::Conversion conversion(double va, double vz, double g, double s, double o, double k, int mode);

// A sensor as the custom sensor file holds it: <sensor type="..."> with one
// component whose properties are the name and value pairs, in order. The
// element is the document's root.
QDomElement customSensorElement(QDomDocument &doc, const QString &type,
                                const QList<QPair<QString, QString>> &properties);

// Checks |actual - expected| < tolerance (relative: |actual - expected| <=
// tolerance * max(1, |expected|)) as a QtTest check of the statement; a
// failure gives both values and the tolerance. Used by the macros below.
bool compareNear(double actual, double expected, double tolerance, bool relative, const char *statement,
                 const char *file, int line);

} // namespace Vexo_Test

// The test function returns on a failure, as with QCOMPARE.
#define COMPARE_NEAR(actual, expected, tolerance) VEXO_COMPARE_NEAR(COMPARE_NEAR, false, actual, expected, tolerance)
#define COMPARE_RELATIVE(actual, expected, tolerance)                                                                  \
    VEXO_COMPARE_NEAR(COMPARE_RELATIVE, true, actual, expected, tolerance)
#define VEXO_COMPARE_NEAR(name, relative, actual, expected, tolerance)                                                 \
    do {                                                                                                               \
        if (!Vexo_Test::compareNear(actual, expected, tolerance, relative,                                             \
                                    #name "(" #actual ", " #expected ", " #tolerance ")", __FILE__, __LINE__))         \
            return;                                                                                                    \
    } while (false)

#endif
