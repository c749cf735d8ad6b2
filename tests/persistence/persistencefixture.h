/*
 * Supplies one SQL script as a string, which a test hands to its database builder to get a file
 * with known contents. The tables hang together by text: a symbol row names its register by
 * address, a type in sensorType names the table that holds its parts, and the rule columns GAIN
 * and BIAS carry symbol names. Tests compare exact register values with these rows, so a changed
 * row changes what they must expect.
 */
#ifndef PERSISTENCEFIXTURE_H
#define PERSISTENCEFIXTURE_H

// A small device database for the configuration and settings tests: four
// registers (one read-only), two sensor types with a rule each.

#include <QString>

namespace PersistenceFixture {

inline QString databaseSql()
{
    // Bit positions are text and include both ends: GAIN from 2 to 4 is three bits, so the Gas
    // rule's 5 puts 0x14 into register 0x11. Bit 6 of 0x12 belongs to no symbol.
    return QStringLiteral(R"SQL(
CREATE TABLE "Register" ("Category" TEXT, "Address" TEXT, "Title" TEXT, "Permission" TEXT);
INSERT INTO "Register" VALUES ('Main', '0x01', 'STATUS', 'ro');
INSERT INTO "Register" VALUES ('Main', '0x10', 'LOCK', 'rw');
INSERT INTO "Register" VALUES ('Main', '0x11', 'TIACN', 'rw');
INSERT INTO "Register" VALUES ('Main', '0x12', 'REFCN', 'rw');
CREATE TABLE "Symbol" ("Address" TEXT, "Symbol" TEXT, "StartBit" TEXT, "StopBit" TEXT, "Options" TEXT,
                       "Reset Value" TEXT, "Channel" TEXT, "Description" TEXT, "Tooltip" TEXT);
INSERT INTO "Symbol" VALUES ('0x01', 'READY', '0', '0', '', '1', '', '', '');
INSERT INTO "Symbol" VALUES ('0x10', 'LOCK', '0', '0', '', '1', '', '', '');
INSERT INTO "Symbol" VALUES ('0x11', 'RLOAD', '0', '1', '', '0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x11', 'GAIN', '2', '4', '', '0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x12', 'BIAS', '0', '3', '', '0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x12', 'ZERO', '4', '5', '', '0', '', '', '');
INSERT INTO "Symbol" VALUES ('0x12', 'REFSRC', '7', '7', '', '0', '', '', '');
CREATE TABLE "sensorType" ("Type" TEXT, "Description" TEXT, "Note" TEXT);
INSERT INTO "sensorType" VALUES ('Gas', 'toxic gas', '');
INSERT INTO "sensorType" VALUES ('Oxygen', 'oxygen', '');
CREATE TABLE "Gas" ("Part_Number" TEXT, "Custom" TEXT, "Sensitivity_(nA/ppm)" TEXT);
INSERT INTO "Gas" VALUES ('CO-1', 'no', '70');
INSERT INTO "Gas" VALUES ('H2S-2', 'no', '150');
CREATE TABLE "Oxygen" ("Part_Number" TEXT, "Custom" TEXT);
INSERT INTO "Oxygen" VALUES ('O2-A', 'no');
CREATE TABLE "sensorRule" ("Type" TEXT, "Icon" TEXT, "Schematic" TEXT, "GAIN" TEXT, "BIAS" TEXT);
INSERT INTO "sensorRule" VALUES ('Gas', '', '', '5', '3');
INSERT INTO "sensorRule" VALUES ('Oxygen', '', '', '2', '0');
)SQL");
}

} // namespace PersistenceFixture

#endif
