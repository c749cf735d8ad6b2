-- Device database of the ZR2200: registers, block diagram overlay, sensors,
-- operation-mode rules, supply currents, help steps and tutorials.
-- Built into db_zr2200.sqlite with sqlite3 -bail; the program only reads it.
-- Numbers that the program parses are text: addresses, masks and reset
-- values in hexadecimal, bits and mode codes in decimal, option codes in binary.

BEGIN TRANSACTION;

-- Registers; a permission containing "ro" makes a register read-only.
CREATE TABLE "Register" ("Category" TEXT, "Address" TEXT, "Title" TEXT, "Permission" TEXT);
INSERT INTO "Register" ("Category", "Address", "Title", "Permission") VALUES ('Status', '0x00', 'Status', 'ro');
INSERT INTO "Register" ("Category", "Address", "Title", "Permission") VALUES ('Status', '0x01', 'Lock', 'rw');
INSERT INTO "Register" ("Category", "Address", "Title", "Permission") VALUES ('Configuration', '0x10', 'TIA Control', 'rw');
INSERT INTO "Register" ("Category", "Address", "Title", "Permission") VALUES ('Configuration', '0x11', 'Reference Control', 'rw');
INSERT INTO "Register" ("Category", "Address", "Title", "Permission") VALUES ('Configuration', '0x12', 'Mode Control', 'rw');

-- Bit fields; option lines are "code : label" with the code in binary.
CREATE TABLE "Symbol" ("Address" TEXT, "Symbol" TEXT, "StartBit" TEXT, "StopBit" TEXT, "Options" TEXT, "Reset Value" TEXT, "Channel" TEXT, "Description" TEXT, "Tooltip" TEXT);
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x00', 'STATUS', '0', '0', '0 : Not ready
1 : Ready', '0x1', '', 'Device status: 1 once the device accepts configuration', 'Read-only');
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x01', 'LOCK', '0', '0', '0 : Unlocked (0x10 and 0x11 writable)
1 : Locked (0x10 and 0x11 read-only)', '0x0', '', 'Write protection of registers 0x10 and 0x11', 'Set to 0 before changing gain, load or reference');
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x10', 'TIA_GAIN', '2', '4', '000 : External resistance (R_EXT)
001 : 2.75K
010 : 3.5K
011 : 7K
100 : 14K
101 : 35K
110 : 120K
111 : 350K', '0x0', '', 'Feedback resistance of the transimpedance amplifier', 'Code 0 uses the external resistor R_EXT');
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x10', 'RLOAD', '0', '1', '00 : 10 Ohm
01 : 33 Ohm
10 : 50 Ohm
11 : 100 Ohm', '0x0', '', 'Load resistance in series with the working electrode', 'Lower values answer faster, higher values filter more');
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x11', 'REF_SOURCE', '7', '7', '0 : Internal (supply)
1 : External (VREF pin)', '0x0', '', 'Reference voltage source', 'The internal source is the supply voltage');
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x11', 'INT_Z', '5', '6', '00 : 20%
01 : 50%
10 : 67%
11 : Bypass', '0x0', '', 'Zero level of the output as a fraction of the reference', 'Bypass puts the full reference at the TIA input');
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x11', 'BIAS_SIGN', '4', '4', '0 : Positive (WE above RE)
1 : Negative (WE below RE)', '0x0', '', 'Polarity of the bias voltage', 'Negative for sensors that need a negative bias');
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x11', 'BIAS', '0', '3', '0000 : 0%
0001 : 1%
0010 : 2%
0011 : 4%
0100 : 6%
0101 : 8%
0110 : 10%
0111 : 12%
1000 : 14%
1001 : 16%
1010 : 18%
1011 : 20%
1100 : 22%
1101 : 24%', '0x0', '', 'Bias voltage as a percentage of the reference', 'Applied between the working and the reference electrode');
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x12', 'FET_SHORT', '7', '7', '0 : Disabled
1 : Enabled', '0x0', '', 'Shorting FET between the working and the reference electrode', 'Keeps an unbiased sensor ready while the amplifiers are off');
INSERT INTO "Symbol" ("Address", "Symbol", "StartBit", "StopBit", "Options", "Reset Value", "Channel", "Description", "Tooltip") VALUES ('0x12', 'OP_MODE', '0', '2', '000 : Deep sleep
001 : 2-lead galvanic cell
010 : Standby
011 : 3-lead amperometric cell
110 : Temperature measurement (TIA off)
111 : Temperature measurement (TIA on)', '0x3', '', 'Operation mode', 'Mode 011 measures a 3-lead sensor');

-- Block diagram overlay; coordinates are those of images/zr2200.svg.
-- Clickable blocks: the dialog edits the listed fields.
CREATE TABLE "GraphicsBlock" ("Name" TEXT, "X" REAL, "Y" REAL, "Width" REAL, "Height" REAL, "Symbol" TEXT);
INSERT INTO "GraphicsBlock" ("Name", "X", "Y", "Width", "Height", "Symbol") VALUES ('Reference', 500, 95, 200, 80, 'REF_SOURCE');
INSERT INTO "GraphicsBlock" ("Name", "X", "Y", "Width", "Height", "Symbol") VALUES ('Bias', 290, 195, 275, 115, 'BIAS, BIAS_SIGN');
INSERT INTO "GraphicsBlock" ("Name", "X", "Y", "Width", "Height", "Symbol") VALUES ('Zero Level', 635, 210, 150, 80, 'INT_Z');
INSERT INTO "GraphicsBlock" ("Name", "X", "Y", "Width", "Height", "Symbol") VALUES ('Shorting FET', 85, 362, 80, 98, 'FET_SHORT');
INSERT INTO "GraphicsBlock" ("Name", "X", "Y", "Width", "Height", "Symbol") VALUES ('Load Resistor', 140, 462, 100, 66, 'RLOAD');
INSERT INTO "GraphicsBlock" ("Name", "X", "Y", "Width", "Height", "Symbol") VALUES ('Transimpedance Gain', 276, 508, 344, 148, 'TIA_GAIN');
INSERT INTO "GraphicsBlock" ("Name", "X", "Y", "Width", "Height", "Symbol") VALUES ('Operation Mode', 695, 555, 210, 85, 'OP_MODE, FET_SHORT');
INSERT INTO "GraphicsBlock" ("Name", "X", "Y", "Width", "Height", "Symbol") VALUES ('Temperature Sensor', 695, 345, 150, 60, 'OP_MODE');
-- Value texts (label of the field's current option, up to its first "(").
CREATE TABLE "GraphicsText" ("Name" TEXT, "X" REAL, "Y" REAL, "Width" REAL, "Height" REAL, "Symbol" TEXT, "Mask" TEXT, "Color" TEXT);
INSERT INTO "GraphicsText" ("Name", "X", "Y", "Width", "Height", "Symbol", "Mask", "Color") VALUES ('Bias Value', 430, 250, 120, 28, 'BIAS', 'FF', '0,0,255');
INSERT INTO "GraphicsText" ("Name", "X", "Y", "Width", "Height", "Symbol", "Mask", "Color") VALUES ('Zero Level Value', 650, 250, 120, 28, 'INT_Z', 'FF', '0,0,255');
INSERT INTO "GraphicsText" ("Name", "X", "Y", "Width", "Height", "Symbol", "Mask", "Color") VALUES ('Load Value', 140, 500, 100, 22, 'RLOAD', 'FF', '0,0,255');
INSERT INTO "GraphicsText" ("Name", "X", "Y", "Width", "Height", "Symbol", "Mask", "Color") VALUES ('Gain Value', 320, 614, 160, 40, 'TIA_GAIN', 'FF', '0,0,255');
INSERT INTO "GraphicsText" ("Name", "X", "Y", "Width", "Height", "Symbol", "Mask", "Color") VALUES ('Mode Value', 705, 592, 190, 36, 'OP_MODE', 'FF', '0,0,255');
-- Shaded parts: filled while the field holds one of the listed values.
CREATE TABLE "GraphicsShade" ("Name" TEXT, "X" REAL, "Y" REAL, "Width" REAL, "Height" REAL, "TrianglePos" TEXT, "Symbol" TEXT, "ShadeOption" TEXT);
INSERT INTO "GraphicsShade" ("Name", "X", "Y", "Width", "Height", "TrianglePos", "Symbol", "ShadeOption") VALUES ('Control Amplifier On', 140, 210, 80, 80, 'Left', 'OP_MODE', '2,3,6,7');
INSERT INTO "GraphicsShade" ("Name", "X", "Y", "Width", "Height", "TrianglePos", "Symbol", "ShadeOption") VALUES ('TIA On', 440, 410, 90, 100, 'Right', 'OP_MODE', '1,3,7');
INSERT INTO "GraphicsShade" ("Name", "X", "Y", "Width", "Height", "TrianglePos", "Symbol", "ShadeOption") VALUES ('Bias Inverted', 355, 275, 40, 30, 'Left', 'BIAS_SIGN', '1');
INSERT INTO "GraphicsShade" ("Name", "X", "Y", "Width", "Height", "TrianglePos", "Symbol", "ShadeOption") VALUES ('Bias Positive', 332, 181, 16, 16, '', 'BIAS_SIGN', '0');
INSERT INTO "GraphicsShade" ("Name", "X", "Y", "Width", "Height", "TrianglePos", "Symbol", "ShadeOption") VALUES ('Temperature Sensor On', 700, 350, 140, 50, '', 'OP_MODE', '6,7');
-- Two-way switches. The program draws every point 3 right and 3 up of the
-- stored one, so the stored points are the drawn contacts moved by (-3, +3).
CREATE TABLE "GraphicsLine" ("Name" TEXT, "Start_X" REAL, "Start_Y" REAL, "End_Pos_X" REAL, "End_Pos_Y" REAL, "End_Neg_X" REAL, "End_Neg_Y" REAL, "Symbol" TEXT, "Mask" TEXT, "PosOption" TEXT, "NegOption" TEXT, "Color" TEXT);
INSERT INTO "GraphicsLine" ("Name", "Start_X", "Start_Y", "End_Pos_X", "End_Pos_Y", "End_Neg_X", "End_Neg_Y", "Symbol", "Mask", "PosOption", "NegOption", "Color") VALUES ('Reference Switch', 597, 163, 677, 113, 517, 113, 'REF_SOURCE', 'FF', '1', '0', '255,0,0');
INSERT INTO "GraphicsLine" ("Name", "Start_X", "Start_Y", "End_Pos_X", "End_Pos_Y", "End_Neg_X", "End_Neg_Y", "Symbol", "Mask", "PosOption", "NegOption", "Color") VALUES ('Bias Sign Switch', 297, 233, 337, 258, 337, 208, 'BIAS_SIGN', 'FF', '1', '0', '255,0,0');
INSERT INTO "GraphicsLine" ("Name", "Start_X", "Start_Y", "End_Pos_X", "End_Pos_Y", "End_Neg_X", "End_Neg_Y", "Symbol", "Mask", "PosOption", "NegOption", "Color") VALUES ('Gain Switch', 597, 570, 557, 538, 557, 603, 'TIA_GAIN', 'FF', '0', '1,2,3,4,5,6,7', '255,0,0');
INSERT INTO "GraphicsLine" ("Name", "Start_X", "Start_Y", "End_Pos_X", "End_Pos_Y", "End_Neg_X", "End_Neg_Y", "Symbol", "Mask", "PosOption", "NegOption", "Color") VALUES ('FET Short Switch', 107, 373, 107, 458, 85, 449, 'FET_SHORT', 'FF', '1', '0', '255,0,0');
INSERT INTO "GraphicsLine" ("Name", "Start_X", "Start_Y", "End_Pos_X", "End_Pos_Y", "End_Neg_X", "End_Neg_Y", "Symbol", "Mask", "PosOption", "NegOption", "Color") VALUES ('Output Select', 817, 463, 767, 423, 767, 463, 'OP_MODE', 'FF', '6,7', '', '255,0,0');

-- Sensor types: the first three columns are shown in the sensor table.
CREATE TABLE "sensorType" ("Type" TEXT, "Description" TEXT, "Manufacturer" TEXT, "Wires" TEXT);
INSERT INTO "sensorType" ("Type", "Description", "Manufacturer", "Wires") VALUES ('Oxygen', 'Galvanic oxygen cells', 'Vantorix Sensorik, Orlanne Cells', '2');
INSERT INTO "sensorType" ("Type", "Description", "Manufacturer", "Wires") VALUES ('CO', 'Carbon monoxide cells', 'Brimwold Gasworks, Vantorix Sensorik', '3');
INSERT INTO "sensorType" ("Type", "Description", "Manufacturer", "Wires") VALUES ('H2S', 'Hydrogen sulfide cells', 'Brimwold Gasworks, Orlanne Cells', '3');
INSERT INTO "sensorType" ("Type", "Description", "Manufacturer", "Wires") VALUES ('NO2', 'Nitrogen dioxide cells', 'Brimwold Gasworks, Orlanne Cells', '3');
INSERT INTO "sensorType" ("Type", "Description", "Manufacturer", "Wires") VALUES ('SO2', 'Sulfur dioxide cells', 'Vantorix Sensorik, Brimwold Gasworks', '3');
INSERT INTO "sensorType" ("Type", "Description", "Manufacturer", "Wires") VALUES ('DC', 'Plain DC voltage input', '', '');

-- Galvanic oxygen cells (2 wires). Output_in_air_(uA) holds a plain number: it is
-- read both as a number (gain choice) and as a range (sensitivity). RLOAD is the
-- recommended load in ohms.
CREATE TABLE "Oxygen" ("Part_Number" TEXT, "Custom" TEXT, "Description" TEXT, "Output_in_air_(uA)" TEXT, "Tolerance_in_Air_(uA)" TEXT, "Nominal_Range" TEXT, "RLOAD" TEXT, "Response_Time_(s)" TEXT, "Capacitance_(Farad)" TEXT, "Resistance_(Ohm)" TEXT, "Number_of_Wire" TEXT);
INSERT INTO "Oxygen" ("Part_Number", "Custom", "Description", "Output_in_air_(uA)", "Tolerance_in_Air_(uA)", "Nominal_Range", "RLOAD", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('VTX-OX80', 'no', 'Compact oxygen cell, 2 years', '80', '8', '0 to 25%', '50', '15', '0.002', '60', '2');
INSERT INTO "Oxygen" ("Part_Number", "Custom", "Description", "Output_in_air_(uA)", "Tolerance_in_Air_(uA)", "Nominal_Range", "RLOAD", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('VTX-OX240', 'no', 'High-output oxygen cell', '240', '24', '0 to 25%', '100', '12', '0.004', '40', '2');
INSERT INTO "Oxygen" ("Part_Number", "Custom", "Description", "Output_in_air_(uA)", "Tolerance_in_Air_(uA)", "Nominal_Range", "RLOAD", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('OLC-G25', 'no', 'Oxygen cell for breathing air', '100', '10', '0 to 25%', '10', '10', '0.0025', '50', '2');
INSERT INTO "Oxygen" ("Part_Number", "Custom", "Description", "Output_in_air_(uA)", "Tolerance_in_Air_(uA)", "Nominal_Range", "RLOAD", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('OLC-G100', 'no', 'Oxygen cell for enriched atmospheres', '55', '5', '0 to 100%', '33', '20', '0.0015', '80', '2');

-- Toxic-gas cells (3 wires): the sensitivity and the zero level are ranges
-- ("low to high"); a negative bias is given with its sign.
CREATE TABLE "CO" ("Part_Number" TEXT, "Custom" TEXT, "Description" TEXT, "Sensitivity_(nA/ppm)" TEXT, "Zero_Level_(nA)" TEXT, "Full_Scale_Range_(ppm)" TEXT, "Bias_Voltage_(mV)" TEXT, "Response_Time_(s)" TEXT, "Capacitance_(Farad)" TEXT, "Resistance_(Ohm)" TEXT, "Number_of_Wire" TEXT);
INSERT INTO "CO" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('BGW-C500', 'no', 'Carbon monoxide cell, 500 ppm', '55 to 75', '-10 to 10', '500', '0', '25', '0.005', '100', '3');
INSERT INTO "CO" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('BGW-C2000', 'no', 'Carbon monoxide cell, 2000 ppm', '15 to 25', '-20 to 20', '2000', '0', '30', '0.003', '120', '3');
INSERT INTO "CO" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('VTX-CO1K', 'no', 'Carbon monoxide cell, 1000 ppm', '60 to 90', '-5 to 5', '1000', '0', '20', '0.008', '90', '3');
CREATE TABLE "H2S" ("Part_Number" TEXT, "Custom" TEXT, "Description" TEXT, "Sensitivity_(nA/ppm)" TEXT, "Zero_Level_(nA)" TEXT, "Full_Scale_Range_(ppm)" TEXT, "Bias_Voltage_(mV)" TEXT, "Response_Time_(s)" TEXT, "Capacitance_(Farad)" TEXT, "Resistance_(Ohm)" TEXT, "Number_of_Wire" TEXT);
INSERT INTO "H2S" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('BGW-H100', 'no', 'Hydrogen sulfide cell, 100 ppm', '450 to 650', '-30 to 30', '100', '0', '30', '0.006', '110', '3');
INSERT INTO "H2S" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('OLC-H50', 'no', 'Hydrogen sulfide cell, 50 ppm', '700 to 1100', '-25 to 25', '50', '0', '35', '0.004', '95', '3');
CREATE TABLE "NO2" ("Part_Number" TEXT, "Custom" TEXT, "Description" TEXT, "Sensitivity_(nA/ppm)" TEXT, "Zero_Level_(nA)" TEXT, "Full_Scale_Range_(ppm)" TEXT, "Bias_Voltage_(mV)" TEXT, "Response_Time_(s)" TEXT, "Capacitance_(Farad)" TEXT, "Resistance_(Ohm)" TEXT, "Number_of_Wire" TEXT);
INSERT INTO "NO2" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('BGW-N30', 'no', 'Nitrogen dioxide cell with bias, 30 ppm', '-800 to -600', '-40 to 40', '30', '-200', '40', '0.002', '150', '3');
INSERT INTO "NO2" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('OLC-N50', 'no', 'Nitrogen dioxide cell, 50 ppm', '-500 to -300', '-20 to 20', '50', '0', '35', '0.003', '130', '3');
CREATE TABLE "SO2" ("Part_Number" TEXT, "Custom" TEXT, "Description" TEXT, "Sensitivity_(nA/ppm)" TEXT, "Zero_Level_(nA)" TEXT, "Full_Scale_Range_(ppm)" TEXT, "Bias_Voltage_(mV)" TEXT, "Response_Time_(s)" TEXT, "Capacitance_(Farad)" TEXT, "Resistance_(Ohm)" TEXT, "Number_of_Wire" TEXT);
INSERT INTO "SO2" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('VTX-S100', 'no', 'Sulfur dioxide cell, 100 ppm', '400 to 600', '-15 to 15', '100', '0', '30', '0.004', '140', '3');
INSERT INTO "SO2" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)", "Response_Time_(s)", "Capacitance_(Farad)", "Resistance_(Ohm)", "Number_of_Wire") VALUES ('BGW-S20', 'no', 'Sulfur dioxide cell, 20 ppm', '500 to 700', '-20 to 20', '20', '0', '25', '0.005', '125', '3');

-- A plain DC voltage at the output. A sensitivity of 1 nA/ppm makes the
-- concentration display equal the current in nA.
CREATE TABLE "DC" ("Part_Number" TEXT, "Custom" TEXT, "Description" TEXT, "Sensitivity_(nA/ppm)" TEXT, "Zero_Level_(nA)" TEXT, "Full_Scale_Range_(ppm)" TEXT, "Bias_Voltage_(mV)" TEXT);
INSERT INTO "DC" ("Part_Number", "Custom", "Description", "Sensitivity_(nA/ppm)", "Zero_Level_(nA)", "Full_Scale_Range_(ppm)", "Bias_Voltage_(mV)") VALUES ('DC', 'no', 'DC voltage applied at the board''s input', '1', '0', '0', '0');

-- Rules applied when a sensor is selected: picture, schematic and register
-- field values (OP_MODE first, so the mode's own rules come before the rest).
CREATE TABLE "sensorRule" ("Type" TEXT, "Number_of_Wire" TEXT, "Icon" TEXT, "Schematic" TEXT, "OP_MODE" TEXT, "FET_SHORT" TEXT, "RLOAD" TEXT);
INSERT INTO "sensorRule" ("Type", "Number_of_Wire", "Icon", "Schematic", "OP_MODE", "FET_SHORT", "RLOAD") VALUES ('Oxygen', '2', 'sensor_oxygen.svg', 'evalboard_2wire.svg', '3', '0', '2');
INSERT INTO "sensorRule" ("Type", "Number_of_Wire", "Icon", "Schematic", "OP_MODE", "FET_SHORT", "RLOAD") VALUES ('CO', '3', 'sensor_co.svg', 'evalboard_3wire.svg', '3', '0', '1');
INSERT INTO "sensorRule" ("Type", "Number_of_Wire", "Icon", "Schematic", "OP_MODE", "FET_SHORT", "RLOAD") VALUES ('H2S', '3', 'sensor_h2s.svg', 'evalboard_3wire.svg', '3', '0', '1');
INSERT INTO "sensorRule" ("Type", "Number_of_Wire", "Icon", "Schematic", "OP_MODE", "FET_SHORT", "RLOAD") VALUES ('NO2', '3', 'sensor_no2.svg', 'evalboard_3wire.svg', '3', '0', '1');
INSERT INTO "sensorRule" ("Type", "Number_of_Wire", "Icon", "Schematic", "OP_MODE", "FET_SHORT", "RLOAD") VALUES ('SO2', '3', 'sensor_so2.svg', 'evalboard_3wire.svg', '3', '0', '1');
INSERT INTO "sensorRule" ("Type", "Number_of_Wire", "Icon", "Schematic", "OP_MODE", "FET_SHORT", "RLOAD") VALUES ('DC', '', 'sensor_dc.svg', 'evalboard_dc.svg', '3', '0', '0');

-- Fields of the custom sensor form; Name is a column of the sensor tables.
CREATE TABLE "OxygenSensorParam" ("Name" TEXT, "Required" TEXT, "Options" TEXT, "Type" TEXT, "Lower_End_Default" TEXT, "Lower_End_Min" TEXT, "Lower_End_Max" TEXT, "Upper_End_Default" TEXT, "Upper_End_Min" TEXT, "Upper_End_Max" TEXT);
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Part_Number', 'yes', '', 'text', '', '', '', '', '', '');
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Description', 'no', '', 'text', '', '', '', '', '', '');
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Output_in_air_(uA)', 'yes', '', 'double', '100', '0', '10000', '', '', '');
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Tolerance_in_Air_(uA)', 'yes', '', 'double', '10', '0', '1000', '', '', '');
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Nominal_Range', 'yes', '0 to 25%;0 to 30%;0 to 100%', 'text', '', '', '', '', '', '');
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('RLOAD', 'yes', '10;33;50;100', 'text', '', '', '', '', '', '');
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Response_Time_(s)', 'yes', '', 'int', '15', '1', '600', '', '', '');
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Capacitance_(Farad)', 'yes', '', 'double', '0.002', '0', '1', '', '', '');
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Resistance_(Ohm)', 'yes', '', 'double', '50', '0', '100000', '', '', '');
INSERT INTO "OxygenSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Number_of_Wire', 'yes', '2', 'text', '', '', '', '', '', '');
CREATE TABLE "GasSensorParam" ("Name" TEXT, "Required" TEXT, "Options" TEXT, "Type" TEXT, "Lower_End_Default" TEXT, "Lower_End_Min" TEXT, "Lower_End_Max" TEXT, "Upper_End_Default" TEXT, "Upper_End_Min" TEXT, "Upper_End_Max" TEXT);
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Part_Number', 'yes', '', 'text', '', '', '', '', '', '');
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Description', 'no', '', 'text', '', '', '', '', '', '');
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Sensitivity_(nA/ppm)', 'yes', '', 'range', '55', '-100000', '100000', '75', '-100000', '100000');
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Zero_Level_(nA)', 'yes', '', 'range', '-10', '-10000', '10000', '10', '-10000', '10000');
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Full_Scale_Range_(ppm)', 'yes', '', 'int', '500', '1', '100000', '', '', '');
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Bias_Voltage_(mV)', 'yes', '', 'int', '0', '-1000', '1000', '', '', '');
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Response_Time_(s)', 'yes', '', 'int', '30', '1', '600', '', '', '');
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Capacitance_(Farad)', 'yes', '', 'double', '0.005', '0', '1', '', '', '');
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Resistance_(Ohm)', 'yes', '', 'double', '100', '0', '100000', '', '', '');
INSERT INTO "GasSensorParam" ("Name", "Required", "Options", "Type", "Lower_End_Default", "Lower_End_Min", "Lower_End_Max", "Upper_End_Default", "Upper_End_Min", "Upper_End_Max") VALUES ('Number_of_Wire', 'yes', '3', 'text', '', '', '', '', '', '');

-- Field values an operation mode imposes; column 0 is the mode in decimal.
CREATE TABLE "ModeRule" ("OP_MODE" TEXT, "FET_SHORT" TEXT);
INSERT INTO "ModeRule" ("OP_MODE", "FET_SHORT") VALUES ('0', '1');
INSERT INTO "ModeRule" ("OP_MODE", "FET_SHORT") VALUES ('1', '0');
INSERT INTO "ModeRule" ("OP_MODE", "FET_SHORT") VALUES ('2', '1');
INSERT INTO "ModeRule" ("OP_MODE", "FET_SHORT") VALUES ('3', '0');
INSERT INTO "ModeRule" ("OP_MODE", "FET_SHORT") VALUES ('6', '1');
INSERT INTO "ModeRule" ("OP_MODE", "FET_SHORT") VALUES ('7', '0');

-- Typical supply current in amperes per supply, chip temperature and mode;
-- supply and temperature are written as in the panel's items without unit.
CREATE TABLE "Power" ("Supply_(V)" TEXT, "Temp_(°C)" TEXT, "OP_MODE" TEXT, "Current_(A)" REAL);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '85', '0', 1.87e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '85', '1', 8.22e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '85', '2', 5.06e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '85', '3', 1.26e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '85', '6', 9.49e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '85', '7', 1.71e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '25', '0', 5.84e-07);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '25', '1', 6.32e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '25', '2', 3.89e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '25', '3', 9.73e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '25', '6', 7.3e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '25', '7', 1.31e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '-40', '0', 4.09e-07);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '-40', '1', 5.57e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '-40', '2', 3.42e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '-40', '3', 8.56e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '-40', '6', 6.42e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.0', '-40', '7', 1.16e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '85', '0', 1.92e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '85', '1', 8.45e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '85', '2', 5.2e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '85', '3', 1.3e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '85', '6', 9.75e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '85', '7', 1.75e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '25', '0', 6e-07);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '25', '1', 6.5e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '25', '2', 4e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '25', '3', 1e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '25', '6', 7.5e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '25', '7', 1.35e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '-40', '0', 4.2e-07);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '-40', '1', 5.72e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '-40', '2', 3.52e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '-40', '3', 8.8e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '-40', '6', 6.6e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('3.3', '-40', '7', 1.19e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '85', '0', 2.06e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '85', '1', 9.06e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '85', '2', 5.57e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '85', '3', 1.39e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '85', '6', 1.05e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '85', '7', 1.88e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '25', '0', 6.43e-07);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '25', '1', 6.97e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '25', '2', 4.29e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '25', '3', 1.07e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '25', '6', 8.04e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '25', '7', 1.45e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '-40', '0', 4.5e-07);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '-40', '1', 6.13e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '-40', '2', 3.77e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '-40', '3', 9.43e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '-40', '6', 7.08e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('4.1', '-40', '7', 1.27e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '85', '0', 2.21e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '85', '1', 9.74e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '85', '2', 6e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '85', '3', 1.5e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '85', '6', 1.12e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '85', '7', 2.02e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '25', '0', 6.92e-07);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '25', '1', 7.49e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '25', '2', 4.61e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '25', '3', 1.15e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '25', '6', 8.65e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '25', '7', 1.56e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '-40', '0', 4.84e-07);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '-40', '1', 6.6e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '-40', '2', 4.06e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '-40', '3', 1.01e-05);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '-40', '6', 7.61e-06);
INSERT INTO "Power" ("Supply_(V)", "Temp_(°C)", "OP_MODE", "Current_(A)") VALUES ('5.0', '-40', '7', 1.37e-05);

-- Rows of the estimated performance table: the six noise figures, in this order.
CREATE TABLE "EstimatePerformanceTooltip" ("Param" TEXT, "Tooltip" TEXT);
INSERT INTO "EstimatePerformanceTooltip" ("Param", "Tooltip") VALUES ('Noise Density', 'Voltage noise density of the amplifier chain at the output');
INSERT INTO "EstimatePerformanceTooltip" ("Param", "Tooltip") VALUES ('Sensor Noise (RMS)', 'RMS output noise caused by the amplifier noise acting on the sensor''s capacitance and resistance');
INSERT INTO "EstimatePerformanceTooltip" ("Param", "Tooltip") VALUES ('Sensor Noise (p-p)', 'Peak-to-peak value of the sensor noise (6.6 times the RMS value)');
INSERT INTO "EstimatePerformanceTooltip" ("Param", "Tooltip") VALUES ('Corner Frequency', 'Frequency above which the sensor''s capacitance raises the noise gain');
INSERT INTO "EstimatePerformanceTooltip" ("Param", "Tooltip") VALUES ('Output Noise (RMS)', 'RMS output noise of the feedback and load resistors');
INSERT INTO "EstimatePerformanceTooltip" ("Param", "Tooltip") VALUES ('Output Noise (p-p)', 'Peak-to-peak value of the output noise (6.6 times the RMS value)');

-- Help steps: title, description and the diagram field the step points at.
CREATE TABLE "HelpBar" ("Step" TEXT, "Description" TEXT, "Symbol" TEXT);
INSERT INTO "HelpBar" ("Step", "Description", "Symbol") VALUES ('1. Choose a sensor', 'Open the Sensor Database tab, click a sensor type and then a sensor, and press Select. The program sets gain, load, bias and zero level for the sensor and tells you how to set the jumpers of the evaluation board. New creates a sensor of your own from the type''s form.', '');
INSERT INTO "HelpBar" ("Step", "Description", "Symbol") VALUES ('2. Operation mode', 'Click the operation mode block to choose the mode. Mode 011 measures a 3-lead sensor; deep sleep and standby close the shorting FET. Modes 110 and 111 route the temperature sensor to VOUT.', 'OP_MODE');
INSERT INTO "HelpBar" ("Step", "Description", "Symbol") VALUES ('3. Transimpedance gain', 'Click the gain block to choose the feedback resistance. Code 000 uses the external resistor R_EXT whose value you enter in the panel on the left.', 'TIA_GAIN');
INSERT INTO "HelpBar" ("Step", "Description", "Symbol") VALUES ('4. Load resistor', 'Click the load resistor to choose the resistance in series with the working electrode.', 'RLOAD');
INSERT INTO "HelpBar" ("Step", "Description", "Symbol") VALUES ('5. Zero level', 'Click the zero level block to place the output''s zero level at 20%, 50% or 67% of the reference.', 'INT_Z');
INSERT INTO "HelpBar" ("Step", "Description", "Symbol") VALUES ('6. Bias voltage', 'Click the bias block to choose the bias between working and reference electrode and its sign.', 'BIAS');
INSERT INTO "HelpBar" ("Step", "Description", "Symbol") VALUES ('7. Reference', 'Click the reference block to choose between the supply and the external reference VREF.', 'REF_SOURCE');
INSERT INTO "HelpBar" ("Step", "Description", "Symbol") VALUES ('8. Measure', 'Open the Measurement tab and press Run. Write All sends the changed registers to the chip first.', '');
INSERT INTO "HelpBar" ("Step", "Description", "Symbol") VALUES ('9. Read the performance', 'The performance tables compare the measured mean, peak-to-peak and RMS noise with the estimated noise and supply current of the present configuration.', '');

-- Tutorial videos in the folder videos, grouped by category.
CREATE TABLE "WelcomeWizard" ("Index" TEXT, "Category" TEXT, "File" TEXT);
INSERT INTO "WelcomeWizard" ("Index", "Category", "File") VALUES ('Getting started', 'Getting Started', 'getting_started.webm');
INSERT INTO "WelcomeWizard" ("Index", "Category", "File") VALUES ('Measuring with a sensor', 'Measurement', 'sensor_measurement.webm');
INSERT INTO "WelcomeWizard" ("Index", "Category", "File") VALUES ('Registers and block diagram', 'Registers', 'registers_diagram.webm');

COMMIT;
