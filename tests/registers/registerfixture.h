#ifndef REGISTERFIXTURE_H
#define REGISTERFIXTURE_H

// A small device database for the register map tests, opening it as the
// application's default database connection, and the group titles of a tab.

#include <QGroupBox>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "testsupport.h"

namespace RegisterFixture {

// The titles of the register group boxes on a tab of the map, in order.
inline QStringList groupTitles(QWidget *tab)
{
    QStringList titles;
    const QList<QGroupBox *> boxes = tab->findChildren<QGroupBox *>();
    for (const QGroupBox *box : boxes)
        titles.append(box->title());
    return titles;
}

inline QString schema()
{
    return QStringLiteral(
        "CREATE TABLE \"Register\" (\"Category\" TEXT, \"Address\" TEXT, \"Title\" TEXT, \"Permission\" TEXT);\n"
        "CREATE TABLE \"Symbol\" (\"Address\" TEXT, \"Symbol\" TEXT, \"StartBit\" TEXT, \"StopBit\" TEXT, \"Options\" TEXT,"
        " \"Reset Value\" TEXT, \"Channel\" TEXT, \"Description\" TEXT, \"Tooltip\" TEXT);\n");
}

// Registers 0x10 (three fields: EN [7], GAIN [4:2], MODE [1:0] with options),
// 0x11 read-only, 0x12 write-only, 0x13 write-when-changed, 0x14 without fields,
// a register whose address text does not parse, and a channel category with
// channel fields GAIN and OFFS in channels 0 and 1, plus one in channel 3.
// With odd set, also a register whose address text does not parse (address 0).
inline QString sql(bool odd = true)
{
    const QString oddRegister = QStringLiteral(
        "INSERT INTO Register VALUES ('Odd', '1_5', 'Odd', 'rw');\n"
        "INSERT INTO Symbol VALUES ('1_5', 'ODD', 'x', '1', '', 'zz', ' x ', 'odd', '');\n");
    return schema() + QStringLiteral(
        "INSERT INTO Register VALUES ('Control', '10', 'Gain', 'rw');\n"
        "INSERT INTO Register VALUES ('Control', '11', 'Status', 'ro');\n"
        "INSERT INTO Register VALUES ('Channels', '20', 'Channel 0', 'rw');\n"
        "INSERT INTO Register VALUES ('Control', '12', 'Command', 'wo');\n"
        "INSERT INTO Register VALUES ('Control', '13', 'Trim', 'rw wc');\n"
        "INSERT INTO Register VALUES ('Control', '14', 'Spare', 'rw');\n"
        "INSERT INTO Register VALUES ('Channels', '21', 'Channel 1', 'rw');\n"
        "INSERT INTO Register VALUES ('Channels', '22', 'Channel 3', 'rw');\n"
        "INSERT INTO Symbol VALUES ('10', 'EN', '7', '7', '', '0', '', 'enable', 'tip EN');\n"
        "INSERT INTO Symbol VALUES ('10', ' GAIN ', '2', '4', '', '3', NULL, 'gain', '');\n"
        "INSERT INTO Symbol VALUES ('10', 'MODE', '0', '1', '00 : Off\n01 : On\n10 : Auto', '1', '', 'mode', '');\n"
        "INSERT INTO Symbol VALUES ('11', 'STATUS', '0', '7', '', '0', '', 'status', '');\n"
        "INSERT INTO Symbol VALUES ('12', 'CMD', '0', '7', '', '0', '', 'command', '');\n"
        "INSERT INTO Symbol VALUES ('13', 'TRIM', '0', '3', '', '5', '', 'trim', '');\n"
        "INSERT INTO Symbol VALUES ('20', 'GAIN', '0', '2', '', '1', '0', 'channel gain', '');\n"
        "INSERT INTO Symbol VALUES ('20', 'OFFS', '3', '7', '', '2', ' 0 ', 'channel offset', '');\n"
        "INSERT INTO Symbol VALUES ('21', 'GAIN', '0', '2', '', '4', '1', 'channel gain', '');\n"
        "INSERT INTO Symbol VALUES ('21', 'OFFS', '3', '7', '', '0', '1', 'channel offset', '');\n"
        "INSERT INTO Symbol VALUES ('22', 'GAIN', '0', '2', '', '0', '3', 'channel gain', '');\n")
        + (odd ? oddRegister : QString());
}

// Builds the database file and makes it the default connection's database.
inline QString open(const QString &fileName, const QString &text)
{
    const QString error = Vexo_Test::buildDatabase(fileName, text);
    if (!error.isEmpty())
        return error;
    QSqlDatabase db = QSqlDatabase::contains() ? QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false)
                                               : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.close();
    db.setDatabaseName(fileName);
    if (!db.open())
        return db.lastError().text();
    return QString();
}

} // namespace RegisterFixture

#endif
