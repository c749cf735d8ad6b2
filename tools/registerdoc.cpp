// Writes the register reference of a device as one HTML page, from the
// device database the program itself reads (tables Register and Symbol).
//
//   registerdoc <db_device.sqlite> <device name> <output.html>
//
// The page is the program's "Datasheet" document: it lists every register
// with its address, permission and reset value, and every bit field with its
// bits, reset value, description and choices.

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>
#include <QVector>
#include <algorithm>
#include <cstdio>

namespace {

// One row of Symbol, a bit field inside a register. startBit is the low end and stopBit the high
// end, both inclusive, so a one-bit field has them equal. reset is the field's own value, not yet
// shifted to its place in the register. Empty options mean that the field takes a plain number.
struct Field {
    QString symbol;
    int startBit = 0;
    int stopBit = 0;
    int reset = 0;
    QString channel;
    QString description;
    QString tooltip;
    QStringList options;
};

// One row of Register with its fields. The address is kept twice: addressText is the database's
// spelling, used to look up Symbol rows and to build link anchors, while address is the parsed
// number, used for sorting and display.
struct Register {
    QString category;
    QString addressText;
    quint32 address = 0;
    QString title;
    QString permission;
    QVector<Field> fields;
};

// Also used inside href and id attributes, which works because toHtmlEscaped() replaces double
// quotes as well as angle brackets and ampersands.
QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// Gives 0 for text that is empty, malformed or too large for an int, so callers cannot tell that
// from a real 0. The 0x prefix is dropped in base 16 only: "0x1F" gives 31 there, but 0 in base
// 10.
int parseNumber(const QString &text, int base)
{
    QString t = text.trimmed();
    if (base == 16 && t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    bool ok = false;
    const int value = t.toInt(&ok, base);
    return ok ? value : 0;
}

// Looks for the codes anywhere in the text, case-sensitively, so several can apply: "ro wc"
// becomes "read only, written when changed". Text with none of the codes, including empty text,
// counts as read and write.
QString permissionText(const QString &permission)
{
    QStringList words;
    if (permission.contains(QLatin1String("ro")))
        words << QStringLiteral("read only");
    if (permission.contains(QLatin1String("wo")))
        words << QStringLiteral("write only");
    if (permission.contains(QLatin1String("wc")))
        words << QStringLiteral("written when changed");
    if (words.isEmpty())
        words << QStringLiteral("read and write");
    return words.join(QStringLiteral(", "));
}

// Returns the exit status 1, so that main can report an error and leave in one statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "registerdoc: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

// Works in stages: read all registers and fields, sort them, build the whole page in memory, then
// write it. An error while reading therefore ends the program before the output file is touched.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name is the first of the four.
    if (args.size() != 4)
        return fail(QStringLiteral("usage: registerdoc <database> <device name> <output.html>"));
    const QString databaseFile = args.at(1);
    const QString device = args.at(2);
    const QString output = args.at(3);
    if (!QFileInfo(databaseFile).isFile())
        return fail(QStringLiteral("no database %1").arg(databaseFile));

    // This block ends the lifetime of the database handle and both queries before removeDatabase()
    // is called; Qt warns that the connection is still in use if any of them is alive then.
    QVector<Register> registers;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("registerdoc"));
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return fail(db.lastError().text());
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT * FROM Register")))
            return fail(query.lastError().text());
        // Columns are fetched by name, so their order in the table does not matter. A column that
        // does not exist yields an empty text, and through parseNumber a 0.
        while (query.next()) {
            const QSqlRecord row = query.record();
            Register reg;
            reg.category = row.value(QStringLiteral("Category")).toString();
            reg.addressText = row.value(QStringLiteral("Address")).toString();
            reg.address = static_cast<quint32>(parseNumber(reg.addressText, 16));
            reg.title = row.value(QStringLiteral("Title")).toString();
            reg.permission = row.value(QStringLiteral("Permission")).toString();
            registers.append(reg);
        }
        QSqlQuery symbols(db);
        // Prepared once and run again for each register; every run takes one newly bound address.
        symbols.prepare(QStringLiteral("SELECT * FROM Symbol WHERE Address = ?"));
        for (Register &reg : registers) {
            // The address is bound as the text read from Register, not as the parsed number, so
            // both tables must spell it alike.
            symbols.addBindValue(reg.addressText);
            if (!symbols.exec())
                return fail(symbols.lastError().text());
            while (symbols.next()) {
                const QSqlRecord row = symbols.record();
                Field field;
                // Line breaks and runs of spaces inside the name become single spaces, which keeps
                // it on one line in the summary's comma-separated list.
                field.symbol = row.value(QStringLiteral("Symbol")).toString().simplified();
                field.startBit = parseNumber(row.value(QStringLiteral("StartBit")).toString(), 10);
                field.stopBit = parseNumber(row.value(QStringLiteral("StopBit")).toString(), 10);
                field.reset = parseNumber(row.value(QStringLiteral("Reset Value")).toString(), 16);
                field.channel = row.value(QStringLiteral("Channel")).toString().simplified();
                field.description = row.value(QStringLiteral("Description")).toString();
                field.tooltip = row.value(QStringLiteral("Tooltip")).toString();
                // The choices are stored one per line. Blank lines are dropped, and trimming also
                // removes a carriage return left before the line feed.
                const QStringList lines = row.value(QStringLiteral("Options")).toString().split(QLatin1Char('\n'));
                for (const QString &line : lines) {
                    if (!line.trimmed().isEmpty())
                        field.options << line.trimmed();
                }
                reg.fields.append(field);
            }
            // Highest bits first, the order in which a register is usually written out.
            std::sort(reg.fields.begin(), reg.fields.end(),
                      [](const Field &a, const Field &b) { return a.stopBit > b.stopBit; });
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("registerdoc"));
    // Registers with equal addresses keep the order in which the query returned them. An address
    // that could not be parsed is 0 and so sorts to the front.
    std::stable_sort(registers.begin(), registers.end(),
                     [](const Register &a, const Register &b) { return a.address < b.address; });

    QString html;
    QTextStream out(&html);
    // Filled with width 2, base 16 and a zero as padding: 10 gives 0x0a. The width is a minimum,
    // so a larger value such as 256 is shown in full as 0x100.
    const QString hex2 = QStringLiteral("0x%1");
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>" << esc(device) << " register reference</title>\n"
        << "<style>\n"
           "body{font-family:sans-serif;max-width:60em;margin:2em auto;padding:0 1em;color:#222;line-height:1.4}\n"
           "h1{color:#005500}h2{margin-top:2em;border-bottom:1px solid #ccc}\n"
           "table{border-collapse:collapse;margin:0.5em 0 1.5em}th,td{border:1px solid #bbb;padding:0.25em 0.6em;"
           "vertical-align:top;text-align:left}th{background:#eef3ee}code{font-family:monospace}\n"
           ".note{background:#fffbe6;border:1px solid #e6d98c;padding:0.5em 1em}\n"
           "ul.options{margin:0;padding-left:1.2em}\n"
           "</style>\n</head>\n<body>\n";
    out << "<h1>" << esc(device) << " register reference</h1>\n";
    out << "<p class=\"note\">This page is generated from the device database that Quorlin reads "
           "(<code>" << esc(QFileInfo(databaseFile).fileName()) << "</code>). It describes the registers and bit "
           "fields exactly as the program's register map and block diagram use them. The chip maker's data sheet "
           "remains the reference for electrical characteristics.</p>\n";
    out << "<p>Registers are " << 8 << " bits wide and are reached over I2C. Register values in configuration files "
           "and register exports are written as <code>0x</code> followed by lower-case hexadecimal digits.</p>\n";

    out << "<h2 id=\"summary\">Register summary</h2>\n<table>\n<tr><th>Address</th><th>Name</th><th>Category</th>"
           "<th>Access</th><th>Reset value</th><th>Fields</th></tr>\n";
    for (const Register &reg : qAsConst(registers)) {
        int reset = 0;
        QStringList names;
        for (const Field &f : reg.fields) {
            // Moves each field's reset value to its bit position and adds it up: 3 at bit 4 and 5
            // at bit 0 give 0x30 + 0x05 = 0x35. The sum is right only while fields do not overlap
            // and each value fits its field.
            reset += f.reset << f.startBit;
            names << f.symbol;
        }
        // The link target is built from addressText exactly like the heading's id in the next
        // loop; change both together or the links break.
        out << "<tr><td><a href=\"#reg" << esc(reg.addressText) << "\"><code>" << hex2.arg(reg.address, 2, 16, QLatin1Char('0'))
            << "</code></a></td><td>" << esc(reg.title) << "</td><td>" << esc(reg.category) << "</td><td>"
            << esc(permissionText(reg.permission)) << "</td><td><code>"
            << (reg.fields.isEmpty() ? QStringLiteral("&ndash;") : hex2.arg(reset & 0xff, 2, 16, QLatin1Char('0')))
            << "</code></td><td>" << esc(names.join(QStringLiteral(", "))) << "</td></tr>\n";
    }
    out << "</table>\n";

    for (const Register &reg : qAsConst(registers)) {
        out << "<h2 id=\"reg" << esc(reg.addressText) << "\">" << esc(reg.title) << " (<code>"
            << hex2.arg(reg.address, 2, 16, QLatin1Char('0')) << "</code>)</h2>\n";
        out << "<p>Category: " << esc(reg.category) << ". Access: " << esc(permissionText(reg.permission)) << ".</p>\n";
        if (reg.fields.isEmpty()) {
            out << "<p>No bit fields: the program neither shows, reads, writes nor exports this register.</p>\n";
            continue;
        }
        out << "<table>\n<tr><th>Bits</th><th>Field</th><th>Reset</th><th>Description</th><th>Choices</th></tr>\n";
        for (const Field &f : reg.fields) {
            // A single bit shows as "3", a range with its high end first, as "7:4".
            const QString bits = f.startBit == f.stopBit ? QString::number(f.startBit)
                                                         : QStringLiteral("%1:%2").arg(f.stopBit).arg(f.startBit);
            out << "<tr><td>" << bits << "</td><td><code>" << esc(f.symbol) << "</code>";
            if (!f.channel.isEmpty())
                out << " (channel " << esc(f.channel) << ")";
            out << "</td><td><code>" << hex2.arg(f.reset, 2, 16, QLatin1Char('0')) << "</code></td><td>"
                << esc(f.description);
            // The tooltip is added only when it says something other than the description,
            // ignoring surrounding white space.
            if (!f.tooltip.trimmed().isEmpty() && f.tooltip.trimmed() != f.description.trimmed())
                out << "<br>" << esc(f.tooltip);
            out << "</td><td>";
            if (f.options.isEmpty()) {
                // The largest value of the field's width: bits 6:4 are three bits, so (1 << 3) - 1
                // = 7.
                out << "number, 0 to " << ((1 << (f.stopBit - f.startBit + 1)) - 1);
            } else {
                out << "<ul class=\"options\">";
                for (const QString &option : f.options)
                    out << "<li>" << esc(option) << "</li>";
                out << "</ul>";
            }
            out << "</td></tr>\n";
        }
        out << "</table>\n";
    }
    out << "<p><a href=\"guide/index.html\">Evaluation board and program guide</a></p>\n</body>\n</html>\n";
    out.flush();

    // QSaveFile writes to a temporary file and replaces the output only in commit(), so an
    // existing page survives a failed run.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot write %1").arg(output));
    // commit() does not report a failure of the last buffered write: flush
    // and look at the file's error state first.
    const QByteArray bytes = html.toUtf8();
    // The checks run left to right and stop at the first failure. The size compared is that of the
    // UTF-8 bytes, which can exceed the number of characters in html.
    const bool written = file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        file.cancelWriting();
        return fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    }
    if (!file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
    return 0;
}
