-- First schema; the device data comes with its own change.
CREATE TABLE "Register" ("Category" TEXT, "Address" TEXT, "Title" TEXT, "Permission" TEXT);
CREATE TABLE "Symbol" ("Address" TEXT, "Symbol" TEXT, "StartBit" TEXT, "StopBit" TEXT, "Options" TEXT, "Reset Value" TEXT, "Channel" TEXT, "Description" TEXT, "Tooltip" TEXT);
