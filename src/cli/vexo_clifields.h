#ifndef VEXO_CLIFIELDS_H
#define VEXO_CLIFIELDS_H

// Register fields and whole registers as the command line names them: a
// field by its name (in any case), a register by its address ("0x10"); a
// value as the register map shows it (an option's label such as "35K", or
// its whole line "101 : 35K") or as a number (decimal, 0x hexadecimal, 0b
// binary). A name or value that does not fit is refused with a message that
// names it.

#include <QList>
#include <QPair>
#include <QString>

#include "board/vexo_hardware.h"

class Vexo_RegisterMap;
class Vexo_RegisterWidget;

namespace Vexo_CliFields {

struct Target {
    QString name;                         // as the map knows it ("TIA_GAIN", "0x10")
    Vexo_RegisterWidget *field = nullptr; // null for a whole register
    EbWord address = 0;                   // the register (of the field)
};

// The field or register the text names; refused when there is none.
Target find(Vexo_RegisterMap *map, const QString &text);
// The register of a field.
EbWord addressOf(Vexo_RegisterMap *map, const Vexo_RegisterWidget *field);

// "NAME=VALUE" of a command's argument, split at its first "="; a usage
// error without one.
QPair<QString, QString> assignment(const QString &argument, const QString &command);

// A number in decimal, 0x hexadecimal or 0b binary (no sign); false when
// the text is none.
bool parseNumber(const QString &text, qint64 &value);

// The value the text gives the target; refused when it is no value the
// target can take.
int valueFor(Vexo_RegisterMap *map, const Target &target, const QString &text);
// Puts the value into the map's fields (nothing is transferred); refused
// when the target cannot be written now.
void assign(Vexo_RegisterMap *map, const Target &target, int value);
// The target's value in the map.
int valueOf(Vexo_RegisterMap *map, const Target &target);

// "NAME=value" as the read command prints it, with the register map's text
// of the value after it where it has one: "TIA_GAIN=5  (35K)", "0x10=0x14".
QString line(Vexo_RegisterMap *map, const Target &target, int value);
// The register map's text of a field's value ("35K"; the number for a field
// without options).
QString shownValue(const Vexo_RegisterWidget *field, int value);

} // namespace Vexo_CliFields

#endif
