/*
 * Takes the user's place for the tests and prepares the files and databases they work on. A
 * ScriptedUi registers itself as the Vexo_Ui responder while it lives; a question is recorded
 * first and then answered from a queue, with a fixed fallback once that queue is empty. The
 * database helpers cut SQL text with splitSql and execute it one statement at a time on a QSQLITE
 * connection, and they report a failure as error text, so an empty string means success.
 * useShippedData writes relative to the current working folder, so that folder has to be set
 * before the call.
 */
#include "testsupport.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <cmath>
#include <tuple>

namespace Vexo_Test {

ScriptedUi::ScriptedUi()
{
    Vexo_Ui::setResponder(this);
}

ScriptedUi::~ScriptedUi()
{
    // A newer ScriptedUi may already have taken over: assigning make_unique<ScriptedUi>() to a
    // pointer builds the new object before the old one is destroyed. Without this test the old one
    // would unregister its successor.
    if (Vexo_Ui::responder() == this)
        Vexo_Ui::setResponder(nullptr);
}

QMessageBox::StandardButton ScriptedUi::message(const Vexo_Ui::Message &m)
{
    messages.append(m);
    // Runs after the message is recorded and before an answer is taken, so the hook can still
    // queue the answer to this very box.
    if (whileShown)
        whileShown(m);
    return answers.isEmpty() ? Vexo_Ui::defaultAnswer(m) : answers.dequeue();
}

QString ScriptedUi::fileName(const Vexo_Ui::FileRequest &request, QString *selectedFilter)
{
    fileRequests.append(request);
    // A queued filter is used up by the next request even if the caller passes no place for it or
    // no file name is queued, which keeps the two queues independent.
    if (!selectedFilters.isEmpty()) {
        const QString filter = selectedFilters.dequeue();
        if (selectedFilter)
            *selectedFilter = filter;
    }
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

bool ScriptedUi::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return urlsOpen;
}

int ScriptedUi::exec(QDialog *dialog)
{
    dialogTitles.append(dialog->windowTitle());
    if (dialogHandler)
        return dialogHandler(dialog);
    return QDialog::Rejected;
}

QStringList ScriptedUi::shown() const
{
    QStringList list;
    for (const Vexo_Ui::Message &m : messages)
        list << m.title + QLatin1Char('|') + m.text;
    return list;
}

// Empties the records but not the script: queued answers, names and filters stay and are used by
// the next questions.
void ScriptedUi::clear()
{
    messages.clear();
    fileRequests.clear();
    openedUrls.clear();
    dialogTitles.clear();
}

// One pass with two states, inside a quote or inside a line comment. "INSERT INTO t VALUES('a;b');
// -- c;d", a new line and "SELECT 1" give two statements, since the semicolons in the quote and in
// the comment do not cut.
QStringList splitSql(const QString &sql)
{
    QStringList statements;
    QString current;
    QChar quote;
    bool lineComment = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (lineComment) {
            if (c == QLatin1Char('\n'))
                lineComment = false;
            continue;
        }
        // A null quote means outside quotes. A doubled quote as in 'it''s' closes and reopens at
        // once, so it needs no case of its own.
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            lineComment = true;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            quote = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            current += c;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QString buildDatabase(const QString &fileName, const QString &sql)
{
    // Tables of an earlier file must not survive; a file that is not there is no error.
    QFile::remove(fileName);
    return changeDatabase(fileName, sql);
}

QString changeDatabase(const QString &fileName, const QString &sql)
{
    // A name of its own for each call leaves the default connection, which the program may be
    // using, untouched.
    const QString connection = QStringLiteral("fixture-") + QUuid::createUuid().toString();
    QString error;
    {
        // The handle and the query live in this inner block because removeDatabase() needs them
        // gone; otherwise Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(fileName);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            const QStringList statements = splitSql(sql);
            for (const QString &statement : statements) {
                if (!query.exec(statement)) {
                    error = query.lastError().text() + QStringLiteral(" in: ") + statement;
                    break;
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

QString openDefaultDatabase(const QString &fileName)
{
    const QString connection = QLatin1String(QSqlDatabase::defaultConnection);
    if (QSqlDatabase::contains(connection)) {
        // The false fetches the connection without opening it, and the temporary handle is gone
        // before the connection is removed.
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(fileName);
    if (!db.open())
        return db.lastError().text();
    return QString();
}

QString dataDir()
{
    return QString::fromLocal8Bit(qgetenv("QUORLIN_DATA_DIR"));
}

static bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString path = it.next();
        // Keeps the subfolders: /d/images/a/b.png copied from /d/images to images becomes
        // images/a/b.png.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so an earlier copy has to go first.
        QFile::remove(target);
        // The copy stands before the && so that the remaining files are still copied after one has
        // failed.
        ok = QFile::copy(path, target) && ok;
    }
    return ok;
}

bool useShippedData()
{
    const QString from = dataDir();
    if (from.isEmpty() || !QDir(from).exists())
        return false;
    bool ok = true;
    const QStringList dbs = QDir(from).entryList({QStringLiteral("db_*.sqlite")}, QDir::Files);
    for (const QString &db : dbs) {
        QFile::remove(db);
        ok = QFile::copy(from + QLatin1Char('/') + db, db) && ok;
    }
    for (const char *folder : {"images", "docs", "videos"}) {
        const QString sub = from + QLatin1Char('/') + QLatin1String(folder);
        if (QDir(sub).exists())
            ok = copyTree(sub, QLatin1String(folder)) && ok;
    }
    // A folder missing from the shipped data is passed over, but finding no database at all counts
    // as failure.
    return ok && !dbs.isEmpty();
}

QString simulatorLibrary()
{
    return QString::fromLocal8Bit(qgetenv("QUORLIN_EBDLL"));
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString makeUncommittable(const QString &fileName)
{
    const QFileInfo head(fileName);
    const QString folder = head.absolutePath();
    const QString directory = folder + QLatin1Char('/') + head.fileName() + QStringLiteral(".in-the-way");
    // The inner folder keeps the directory from being empty, so that removing it with a plain
    // rmdir fails too.
    if (!QDir().mkpath(directory + QStringLiteral("/content")))
        return QString();
    // The kernel follows at most 40 links in one look-up.
    QString previous = directory;
    // For co.xml, .co.xml.link0 points to the directory, .co.xml.link1 to .co.xml.link0 and so on,
    // until co.xml itself, the fiftieth link, points to .co.xml.link48.
    for (int i = 0; i < 50; ++i) {
        const QString link = i == 49 ? head.absoluteFilePath()
                                     : folder + QStringLiteral("/.%1.link%2").arg(head.fileName()).arg(i);
        // The target is a bare name, resolved in the link's own folder, where the whole chain
        // lies.
        if (!QFile::link(QFileInfo(previous).fileName(), link))
            return QString();
        previous = link;
    }
    return directory;
}

QDomElement customSensorElement(QDomDocument &doc, const QString &type,
                                const QList<QPair<QString, QString>> &properties)
{
    QDomElement sensor = doc.createElement(QStringLiteral("sensor"));
    sensor.setAttribute(QStringLiteral("type"), type);
    QDomElement component = doc.createElement(QStringLiteral("component"));
    QDomElement list = doc.createElement(QStringLiteral("properties"));
    for (const auto &p : properties) {
        QDomElement property = doc.createElement(QStringLiteral("property"));
        property.setAttribute(QStringLiteral("name"), p.first);
        property.setAttribute(QStringLiteral("value"), p.second);
        list.appendChild(property);
    }
    component.appendChild(list);
    sensor.appendChild(component);
    doc.appendChild(sensor);
    return sensor;
}

ZR2200Calc::Conversion conversion(double va, double vz, double g, double s, double o, double k, int mode)
{
    ZR2200Calc::Conversion c;
    // Both lists must keep the same order; two swapped doubles would still compile.
    std::tie(c.va, c.vz, c.g, c.s, c.o, c.k, c.mode) = std::make_tuple(va, vz, g, s, o, k, mode);
    return c;
}

bool compareNear(double actual, double expected, double tolerance, bool relative, const char *statement,
                 const char *file, int line)
{
    const double difference = std::fabs(actual - expected);
    // With an expected 1000 a relative tolerance of 0.001 allows 1; below 1 the scale stays 1, so
    // near zero it acts as an absolute one. The absolute check is strict, so a tolerance of 0
    // fails even for equal values. NaN fails both.
    const bool ok = relative ? difference <= tolerance * std::max(1.0, std::fabs(expected)) : difference < tolerance;
    // Passes go through qVerify as well, so that QtTest notices a success where QEXPECT_FAIL
    // announced a failure.
    if (ok)
        return QTest::qVerify(true, statement, "", file, line);
    // The shortest text that reads back as the same double, so two values that differ never print
    // alike.
    const auto number = [](double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest).toUtf8(); };
    const QByteArray message = "actual " + number(actual) + ", expected " + number(expected) + ", tolerance "
                               + number(tolerance) + (relative ? " (relative)" : "");
    return QTest::qVerify(false, statement, message.constData(), file, line);
}

} // namespace Vexo_Test
