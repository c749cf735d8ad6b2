/*
 * Supplies the sensor tests with a device database and a main window they can drive and observe.
 * The script from sql() becomes the database file through build(), which has to run before a
 * window or a form opens that file. Window overrides the device hooks with recorders, sends clicks
 * through the real views, and reads rows and button states back from the models and widgets. The
 * tables are shaped for the tests: row order, spellings and odd cells are relied on by number and
 * by text, so a changed or inserted row can break expectations elsewhere. The custom sensor file
 * lies under the home folder and outlasts a window.
 */
#ifndef SENSORFIXTURE_H
#define SENSORFIXTURE_H

// A small device database for the sensor tests and a main window that
// records the device hooks that sensor activation calls.

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QGraphicsSvgItem>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStringList>
#include <QTableView>

#include "diagram/vexo_graphicsproxywidget.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "openedwindow.h"
#include "testsupport.h"

namespace SensorFixture {

// Register 0x10 holds TIA_GAIN [4:2] and RLOAD [1:0]; register 0x11 holds
// BIAS [3:0]. Sensor types: Gas (rules by wire count), Oxygen (no wire
// column), DC and dc (the same table), RTD, Pressure, LoadCell, NoRule (no
// rule), Spare (empty), a type whose name holds a double quote and one
// whose name looks like a quoted identifier.
inline QString sql()
{
    // The raw string needs its own delimiter because column names such as "Sensitivity_(nA/ppm)"
    // contain a bracket followed by a quote, which would end a plain raw string. The degree signs
    // are why the text goes through fromUtf8. DC and dc reach one table because SQLite ignores
    // case in table names. RTD, Pressure and LoadCell have no parameter table of their own; their
    // input columns are listed in GasSensorParam as optional text fields. Cells such as the
    // minimum 10 above the maximum -10 are deliberate test input.
    return QString::fromUtf8(R"SQL(
CREATE TABLE "Register" ("Category" TEXT, "Address" TEXT, "Title" TEXT, "Permission" TEXT);
CREATE TABLE "Symbol" ("Address" TEXT, "Symbol" TEXT, "StartBit" TEXT, "StopBit" TEXT, "Options" TEXT,
  "Reset Value" TEXT, "Channel" TEXT, "Description" TEXT, "Tooltip" TEXT);
INSERT INTO Register VALUES ('Control', '10', 'TIACN', 'rw');
INSERT INTO Register VALUES ('Control', '11', 'REFCN', 'rw');
INSERT INTO Symbol VALUES ('10', 'TIA_GAIN', '2', '4', '', '0', '', 'gain', '');
INSERT INTO Symbol VALUES ('10', 'RLOAD', '0', '1', '', '1', '', 'load', '');
INSERT INTO Symbol VALUES ('11', 'BIAS', '0', '3', '', '0', '', 'bias', '');

CREATE TABLE sensorType (Type TEXT, Description TEXT, Vendor TEXT, Internal TEXT);
INSERT INTO sensorType VALUES ('Gas', 'toxic gas', 'any', 'hidden');
INSERT INTO sensorType VALUES ('Oxygen', 'oxygen cell', 'any', 'hidden');
INSERT INTO sensorType VALUES ('DC', 'direct current', 'any', 'hidden');
INSERT INTO sensorType VALUES ('dc', 'same table, other spelling', 'any', 'hidden');
INSERT INTO sensorType VALUES ('RTD', 'thermometer', 'any', 'hidden');
INSERT INTO sensorType VALUES ('Pressure', 'pressure', 'any', 'hidden');
INSERT INTO sensorType VALUES ('LoadCell', 'load cell', 'any', 'hidden');
INSERT INTO sensorType VALUES ('NoRule', 'no rule', 'any', 'hidden');
INSERT INTO sensorType VALUES ('Spare', 'no database sensors', 'any', 'hidden');
INSERT INTO sensorType VALUES ('Odd"Type', 'quoted name', 'any', 'hidden');
INSERT INTO sensorType VALUES ('[Gas]', 'looks quoted', 'any', 'hidden');

CREATE TABLE Gas (Part_Number TEXT, Custom TEXT, Number_of_Wire TEXT, "Sensitivity_(nA/ppm)" TEXT,
  "Offset_( mV  )" TEXT, "Zero_Level_(nA)" TEXT);
INSERT INTO Gas VALUES ('CO-AX', 'no', '2', '2.5', '-1.5', '0');
INSERT INTO Gas VALUES ('H2S  B4', 'no', '3', '0.7', '0', '0');
INSERT INTO Gas VALUES ('CUSTOM-YES', 'Yes', '2', '1', '0', '0');
INSERT INTO Gas VALUES ('CUSTOM-EMPTY', '', '2', '1', '0', '0');

CREATE TABLE Oxygen (Part_Number TEXT, Custom TEXT, "Output_in_air_(uA)" TEXT);
INSERT INTO Oxygen VALUES ('O2-A2', 'no', '80 to 120');

CREATE TABLE DC (Part_Number TEXT, Custom TEXT);
INSERT INTO DC VALUES ('dc', 'no');
INSERT INTO DC VALUES ('DC-1', 'no');

CREATE TABLE RTD (Part_Number TEXT, Custom TEXT, Class TEXT, "Error@0°C_(+/-Ohm)" TEXT,
  "TCR_(Ohm/Ohm/°C)" TEXT, "Resistance@0°C_(Ohm)" TEXT, "Sensitivity_(mv/°C)" TEXT);
INSERT INTO RTD VALUES ('PT100', 'no', 'A', '0.06', '0.00385', '100', '0.385');

CREATE TABLE Pressure (Part_Number TEXT, Custom TEXT, "Max_(psi)" TEXT, "Full_Scale_Output_(+/-mV)" TEXT,
  "Sensitivity_(mV/psi)" TEXT);
INSERT INTO Pressure VALUES ('P-100', 'no', '100', '50', '0.5');

CREATE TABLE LoadCell (Part_Number TEXT, Custom TEXT, "Max_(lbf)" TEXT, "Full_Scale_Output_(+/-mV)" TEXT,
  "Sensitivity_(mV/lbf)" TEXT);

CREATE TABLE NoRule (Part_Number TEXT, Custom TEXT);
INSERT INTO NoRule VALUES ('NR-1', 'no');

CREATE TABLE Spare (Part_Number TEXT, Custom TEXT, Note TEXT);

CREATE TABLE "Odd""Type" (Part_Number TEXT, Custom TEXT);
INSERT INTO "Odd""Type" VALUES ('Q-1', 'no');

CREATE TABLE sensorRule (Type TEXT, Number_of_Wire TEXT, Icon TEXT, Schematic TEXT, TIA_GAIN TEXT,
  RLOAD TEXT, "Unused" TEXT);
INSERT INTO sensorRule VALUES ('Gas', '2', 'two.svg', 'two.pdf', '3', '2', 'x');
INSERT INTO sensorRule VALUES ('Gas', '3', '', 'three.pdf', '5', '2x', 'x');
INSERT INTO sensorRule VALUES ('Oxygen', '9', 'missing.svg', 'oxygen.pdf', '6', '3', '');
INSERT INTO sensorRule VALUES ('DC', '', '', '', '', '', '');
INSERT INTO sensorRule VALUES ('RTD', '', '', '', '', '', '');
INSERT INTO sensorRule VALUES ('Pressure', '', '', '', '', '', '');
INSERT INTO sensorRule VALUES ('Spare', '', '', 'spare.pdf', '1', '', '');

CREATE TABLE GasSensorParam (Name TEXT, Required TEXT, Options TEXT, Type TEXT,
  Lower_End_Default TEXT, Lower_End_Min TEXT, Lower_End_Max TEXT,
  Upper_End_Default TEXT, Upper_End_Min TEXT, Upper_End_Max TEXT);
INSERT INTO GasSensorParam VALUES ('Part_Number', 'yes', '', 'text', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Number_of_Wire', 'yes', '2;3', 'int', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Sensitivity_(nA/ppm)', 'yes', '', 'range', '1', '0', '100', '2', '0', '100');
INSERT INTO GasSensorParam VALUES ('Zero_Level_(nA)', 'yes', '', 'double', '0.5', '10', '-10', '', '', '');
INSERT INTO GasSensorParam VALUES ('Notes', 'no', '', 'double', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Vendor', 'Yes', '', 'text', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Wires', 'yes', '', 'int', 'x', 'x', 'x', '', '', '');
INSERT INTO GasSensorParam VALUES ('Picture', 'yes', '', 'image', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Gas_Kind', 'yes', ';CO;H2S', 'text', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Class', 'no', '', 'text', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('TCR_(Ohm/Ohm/°C)', 'no', '', 'text', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Resistance@0°C_(Ohm)', 'no', '', 'text', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Max_(psi)', 'no', '', 'text', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Max_(lbf)', 'no', '', 'text', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Full_Scale_Output_(+/-mV)', 'no', '', 'text', '', '', '', '', '', '');
INSERT INTO GasSensorParam VALUES ('Note', 'no', '', 'text', '', '', '', '', '', '');

CREATE TABLE OxygenSensorParam (Name TEXT, Required TEXT, Options TEXT, Type TEXT,
  Lower_End_Default TEXT, Lower_End_Min TEXT, Lower_End_Max TEXT,
  Upper_End_Default TEXT, Upper_End_Min TEXT, Upper_End_Max TEXT);
INSERT INTO OxygenSensorParam VALUES ('Part_Number', 'yes', '', 'text', '', '', '', '', '', '');
INSERT INTO OxygenSensorParam VALUES ('Output_in_air_(uA)', 'yes', '', 'range', '80', '0', '1000', '120', '0', '1000');
)SQL");
}

// Returns an error text, empty on success, so a caller compares the result with an empty string.
inline QString build()
{
    // The file name has to stay the one the tests open as their default connection.
    return Vexo_Test::buildDatabase(QStringLiteral("db_zr2200.sqlite"), sql());
}

inline QString customSensorFile()
{
    // The folder part is repeated in writeCustomSensorFile(), which creates it; the two have to
    // change together.
    return QDir::homePath() + QStringLiteral("/.Quorlin/.Custom_Sensor_ZR2200.xml");
}

// Writes the custom sensor file (creating the folder).
inline bool writeCustomSensorFile(const QByteArray &data)
{
    // QFile does not create folders, so without this step the open below fails in a fresh home
    // folder. An existing folder is no error for mkpath.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.Quorlin"));
    QFile file(customSensorFile());
    // Truncate drops an earlier, longer content. The result is false both when the file cannot be
    // opened and when fewer bytes are taken than were given; the file is closed when it goes out
    // of scope.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that must
// tell them apart has to check for existence itself.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main window opened up to what the sensor code changes, recording the
// device hooks in the order they are called together with whether the
// measurement tab was enabled at that moment ("+" or "-").
class Window : public Vexo_Test::Opened<Quorlin>
{
public:
    // Hook calls in order, for example "updateDisplayModes+". This class never empties the list,
    // so entries of earlier clicks stay until the test clears it.
    QStringList calls;

    // Unlike the other hooks here, this one goes on to the real implementation, so its effects on
    // the window can be tested too.
    void updateSensorParameters() override
    {
        // Recorded before the base method runs, so the order and the tab state are those at the
        // moment of the call and not what the base method leaves behind.
        record(QStringLiteral("updateSensorParameters"));
        Quorlin::updateSensorParameters();
    }
    // This hook and the next three stop at the record: the base versions do not run, so a test
    // sees that they were called and nothing of their effect.
    void updateDisplayModes() override { record(QStringLiteral("updateDisplayModes")); }
    void applySensorConfiguration() override { record(QStringLiteral("applySensorConfiguration")); }
    void updateYScaleRangeMap() override { record(QStringLiteral("updateYScaleRangeMap")); }
    void updatePerformanceEstimates() override { record(QStringLiteral("updatePerformanceEstimates")); }
    void showBoardConfiguration(const QString &type) override
    {
        // The argument becomes part of the entry: type Gas with the measurement tab disabled is
        // recorded as "showBoardConfiguration(Gas)-".
        record(QStringLiteral("showBoardConfiguration(%1)").arg(type));
    }

    // Clicks a sensor type as the user would (through the view's signal).
    bool clickType(const QString &type)
    {
        // The comparison is exact and case-sensitive, so DC and dc are two different rows here
        // although they share a table.
        for (int row = 0; row < sensorTypeModel->rowCount(); ++row) {
            if (sensorTypeModel->index(row, 0).data().toString() == type) {
                const QModelIndex index = sensorTypeModel->index(row, 0);
                // The current index is moved first, as with a real click, so a slot that asks the
                // view for its current row finds the new one. Moving it does not emit clicked(),
                // hence the explicit signal.
                ui.tableView_sensorType->setCurrentIndex(index);
                emit ui.tableView_sensorType->clicked(index);
                return true;
            }
        }
        // No such type: nothing was selected and no signal sent. Tests check the result so that a
        // misspelt type does not go unnoticed.
        return false;
    }

    // Clicks a row of the shown sensor table; -1 for the first column's text.
    QModelIndex clickSensor(int row)
    {
        // The row is counted in the model now on show. A view without a model, a negative row or
        // one past the end gives an invalid index, and the signal is still sent with it.
        QAbstractItemModel *shown = ui.tableView_sensor->model();
        const QModelIndex index = shown ? shown->index(row, 0) : QModelIndex();
        ui.tableView_sensor->setCurrentIndex(index);
        emit ui.tableView_sensor->clicked(index);
        return index;
    }

    // Finds the first row with exactly this part number, or -1. Of two sensors with the same
    // number the later one cannot be found this way and has to be addressed by its row.
    int rowOf(const QString &type, const QString &partNumber) const
    {
        // An unknown type gives a null pointer, which the loop condition tests before it asks for
        // the row count. The model loads rows from SQLite in blocks and rowCount() counts the
        // loaded ones, which is enough for tables of a few rows.
        const QSqlTableModel *m = sensorModels.value(type);
        for (int row = 0; m && row < m->rowCount(); ++row) {
            if (m->index(row, 0).data().toString() == partNumber)
                return row;
        }
        return -1;
    }

    // The first column in row order, duplicates included. An unknown type gives an empty list,
    // just as an empty table does.
    QStringList partNumbers(const QString &type) const
    {
        QStringList list;
        const QSqlTableModel *m = sensorModels.value(type);
        for (int row = 0; m && row < m->rowCount(); ++row)
            list << m->index(row, 0).data().toString();
        return list;
    }

    // One letter per button in a fixed order, with a dash in the place of a disabled one: with
    // just select and new enabled the text is "SN---". A button also counts as disabled when a
    // widget around it is.
    QString buttons()
    {
        QString s;
        s += ui.pushButton_selectSensor->isEnabled() ? QLatin1Char('S') : QLatin1Char('-');
        s += ui.pushButton_newSensor->isEnabled() ? QLatin1Char('N') : QLatin1Char('-');
        s += ui.pushButton_copySensor->isEnabled() ? QLatin1Char('C') : QLatin1Char('-');
        s += ui.pushButton_editSensor->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
        s += ui.pushButton_removeSensor->isEnabled() ? QLatin1Char('R') : QLatin1Char('-');
        return s;
    }

private:
    void record(const QString &name)
    {
        // The tab is asked at the moment of the call, because a later look would show just the
        // final state and not the order of enabling and hook calls.
        calls << name + (ui.tab_measurement->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
    }
};

} // namespace SensorFixture

#endif
