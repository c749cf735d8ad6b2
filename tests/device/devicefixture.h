/*
 * Supplies tests with the text of a database script and with typed access to the widgets of a
 * device window. sql() runs nothing: it fills in the device name, appends the caller's statements
 * and returns the whole as one string. Probe adds no state of its own. Its panel accessors search
 * by object name at each call, so a renamed widget shows up as a null pointer at run time, while
 * estimate() goes through the window's ui member, where a renamed table stops the build.
 */
#ifndef DEVICEFIXTURE_H
#define DEVICEFIXTURE_H

// A small device database with known labels, and the device window opened
// up for the tests with short ways to its external-settings panel.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QString>

#include "window/zr2200.h"
#include "openedwindow.h"
#include "runwait.h"
#include "sensors/vexo_custominputspinbox.h"

namespace DeviceFixture {

// Registers 0x01 (LOCK), 0x10 (TIA_GAIN, RLOAD), 0x11 (REF_SOURCE, INT_Z,
// BIAS_SIGN, BIAS) and 0x12 (FET_SHORT, OP_MODE) with labels of known
// values; an oxygen type and a gas type; mode rules, supply currents and the
// six noise rows. The extra text names the device in a sensor description so
// that two fixture databases can be told apart.
inline QString sql(const QString &device = QStringLiteral("ZR2200"), const QString &extraSensors = QString())
{
    // Line breaks in the raw string separate the options of a field, so indenting them would
    // change the labels. Fields are placed by their start and stop bits: TIA_GAIN code 3 (20K)
    // with RLOAD code 1 (40 Ohm) makes 3 * 4 + 1 = 0x0D in register 0x10. The reset value 1 of
    // INT_Z, from bit 5, makes 0x20 in 0x11. Several rows are odd on purpose for edge cases: an
    // empty capacitance, a full scale of 0, a bias of n/a, and a mode rule with an unknown field
    // and a value that is no number.
    QString text = QStringLiteral(R"SQL(
CREATE TABLE "Register" ("Category" TEXT, "Address" TEXT, "Title" TEXT, "Permission" TEXT);
INSERT INTO "Register" VALUES ('Status', '0x01', 'Lock', 'rw');
INSERT INTO "Register" VALUES ('Configuration', '0x10', 'TIA Control', 'rw');
INSERT INTO "Register" VALUES ('Configuration', '0x11', 'Reference Control', 'rw');
INSERT INTO "Register" VALUES ('Configuration', '0x12', 'Mode Control', 'rw');
CREATE TABLE "Symbol" ("Address" TEXT, "Symbol" TEXT, "StartBit" TEXT, "StopBit" TEXT, "Options" TEXT, "Reset Value" TEXT, "Channel" TEXT, "Description" TEXT, "Tooltip" TEXT);
INSERT INTO "Symbol" VALUES ('0x01', 'LOCK', '0', '0', '0 : Unlocked
1 : Locked', '0x0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x10', 'TIA_GAIN', '2', '4', '000 : External
001 : 5K
010 : 10K
011 : 20K
100 : 40K
101 : 80K
110 : 160K
111 : 350K', '0x0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x10', 'RLOAD', '0', '1', '00 : 20 Ohm
01 : 40 Ohm
10 : 60 Ohm
11 : 80 Ohm', '0x0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x11', 'REF_SOURCE', '7', '7', '0 : Internal
1 : External', '0x0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x11', 'INT_Z', '5', '6', '00 : 20%
01 : 50%
10 : 67%
11 : Bypass', '0x1', '', '', '');
INSERT INTO "Symbol" VALUES ('0x11', 'BIAS_SIGN', '4', '4', '0 : Positive
1 : Negative', '0x0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x11', 'BIAS', '0', '3', '0000 : 0%
0001 : 4%
0010 : 8%
0011 : 25%
0100 : 50%', '0x0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x12', 'FET_SHORT', '7', '7', '0 : Off
1 : On', '0x0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x12', 'OP_MODE', '0', '2', '000 : Sleep
001 : Galvanic
010 : Standby
011 : Amperometric
110 : Temperature off
111 : Temperature on', '0x0', '', '', '');
CREATE TABLE "GraphicsText" ("Name" TEXT, "X" REAL, "Y" REAL, "Width" REAL, "Height" REAL, "Symbol" TEXT, "Mask" TEXT, "Color" TEXT);
INSERT INTO "GraphicsText" VALUES ('Gain', 10, 10, 50, 20, 'TIA_GAIN', 'FF', '0,0,0');
CREATE TABLE "sensorType" ("Type" TEXT, "Description" TEXT, "Manufacturer" TEXT);
INSERT INTO "sensorType" VALUES ('Oxygen', 'Oxygen cells', '%1');
INSERT INTO "sensorType" VALUES ('CO', 'Carbon monoxide cells', '%1');
CREATE TABLE "Oxygen" ("Part_Number" TEXT, "Custom" TEXT, "Output_in_air_(uA)" TEXT, "Tolerance_in_Air_(uA)" TEXT, "Nominal_Range" TEXT, "RLOAD" TEXT, "Capacitance_(Farad)" TEXT, "Resistance_(Ohm)" TEXT);
INSERT INTO "Oxygen" VALUES ('OX-T', 'no', '100', '10', '0 to 25%', '35', '1e-6', '980');
INSERT INTO "Oxygen" VALUES ('OX-NOC', 'no', '100', '10', '0 to 25%', '35', '', '980');
CREATE TABLE "CO" ("Part_Number" TEXT, "Custom" TEXT, "Sensitivity_(nA/ppm)" TEXT, "Zero_Level_(nA)" TEXT, "Full_Scale_Range_(ppm)" TEXT, "Bias_Voltage_(mV)" TEXT, "Capacitance_(Farad)" TEXT, "Resistance_(Ohm)" TEXT);
INSERT INTO "CO" VALUES ('CO-ZERO', 'no', '2 to 4', '1', '0', '-200', '1e-3', '100');
INSERT INTO "CO" VALUES ('CO-TIE', 'no', '2', '0', '500', '1500', '1e-3', '100');
INSERT INTO "CO" VALUES ('CO-NOBIAS', 'no', '2', '0', '500', 'n/a', '1e-3', '100');
CREATE TABLE "sensorRule" ("Type" TEXT, "Icon" TEXT, "Schematic" TEXT, "OP_MODE" TEXT);
INSERT INTO "sensorRule" VALUES ('Oxygen', '', '', '3');
INSERT INTO "sensorRule" VALUES ('CO', '', '', '3');
CREATE TABLE "ModeRule" ("OP_MODE" TEXT, "FET_SHORT" TEXT, "NO_SUCH_FIELD" TEXT, "LOCK" TEXT);
INSERT INTO "ModeRule" VALUES ('1', '1', '5', 'x');
INSERT INTO "ModeRule" VALUES ('0', '0', '', '');
CREATE TABLE "Power" ("Supply_(V)" TEXT, "Temp_(°C)" TEXT, "OP_MODE" TEXT, "Current_(A)" REAL);
INSERT INTO "Power" VALUES ('5.0', '25', '0', 1.5e-06);
INSERT INTO "Power" VALUES ('5.0', '25', '3', 1.25e-05);
INSERT INTO "Power" VALUES ('3.3', '-40', '3', 9.5e-06);
CREATE TABLE "EstimatePerformanceTooltip" ("Param" TEXT, "Tooltip" TEXT);
INSERT INTO "EstimatePerformanceTooltip" VALUES ('Noise density', 'tip 0');
INSERT INTO "EstimatePerformanceTooltip" VALUES ('Sensor noise (rms)', 'tip 1');
INSERT INTO "EstimatePerformanceTooltip" VALUES ('Sensor noise (pp)', 'tip 2');
INSERT INTO "EstimatePerformanceTooltip" VALUES ('Corner frequency', 'tip 3');
INSERT INTO "EstimatePerformanceTooltip" VALUES ('Output noise (rms)', 'tip 4');
INSERT INTO "EstimatePerformanceTooltip" VALUES ('Output noise (pp)', 'tip 5');
)SQL").arg(device);
    // The extra text is added after arg() has replaced both %1 markers, so a %1 inside it stays as
    // written. It has to consist of complete statements, and it can insert into the tables above
    // because they are created before it.
    return text + extraSensors;
}

// The device window opened up, with its external-settings panel and the
// estimated-performance table at hand.
class Probe : public Vexo_Test::Opened<ZR2200>
{
public:
    using Opened::Opened;
    // T cannot be deduced from the argument, so callers name it. The search covers all descendants
    // of the window, and the result is null both when no child has the name and when the one that
    // has it is of another type; callers must allow for that before they dereference it.
    template <class T> T *panel(const char *name) { return findChild<T *>(QString::fromLatin1(name)); }
    Vexo_CustomInputSpinBox *vref() { return panel<Vexo_CustomInputSpinBox>("doubleSpinBox_vref"); }
    Vexo_CustomInputSpinBox *rext() { return panel<Vexo_CustomInputSpinBox>("doubleSpinBox_rext"); }
    QComboBox *supply() { return panel<QComboBox>("comboBox_supply"); }
    QComboBox *temperature() { return panel<QComboBox>("comboBox_temp"); }
    QString estimate(int row) const
    {
        // item() returns null for a cell that was never filled and for a row outside the table.
        // Both read as an empty string here, so a test that expects empty text cannot tell them
        // from a cell whose text is empty.
        QTableWidgetItem *item = ui.tableWidget_estimatedDevicePerformance->item(row, 0);
        return item ? item->text() : QString();
    }
};

} // namespace DeviceFixture

#endif
