/*
 * Turns command-line text into registers, fields and values of the register map, and values back
 * into the text that is printed. A caller splits NAME=VALUE with assignment, looks the name up
 * with find, checks the value with valueFor and then hands it to assign, which changes the map and
 * transfers nothing. Target carries the result between these steps; a null field in it selects
 * whole-register handling. Refusals go through fail, which must not return, since the code after
 * it relies on what was just checked.
 */
#include "cli/vexo_clifields.h"

#include "cli/vexo_cli.h"
#include "device/vexo_zr2200model.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"

using namespace Vexo_Cli;

namespace Vexo_CliFields {

namespace {

// The digits are a minimum width filled with zeros: hex(5) gives 0x05, while a longer value is
// shown in full.
QString hex(qint64 value, int digits = 2)
{
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0'));
}

QStringList fieldNames(Vexo_RegisterMap *map)
{
    QStringList names;
    for (EbWord address : map->registerAddresses()) {
        for (Vexo_RegisterWidget *field : map->registerWidgets(address))
            names << field->name();
    }
    return names;
}

QStringList registerNames(Vexo_RegisterMap *map)
{
    QStringList names;
    for (EbWord address : map->registerAddresses())
        names << hex(address);
    return names;
}

// The bits of a register that its fields hold.
int registerMask(Vexo_RegisterMap *map, EbWord address)
{
    // A field's mask counts from bit 0, so it is shifted to the field's place first: mask 7 at
    // start bit 2 adds 0x1c.
    int mask = 0;
    for (Vexo_RegisterWidget *field : map->registerWidgets(address))
        mask |= field->mask() << field->startBit();
    return mask;
}

} // namespace

EbWord addressOf(Vexo_RegisterMap *map, const Vexo_RegisterWidget *field)
{
    for (EbWord address : map->registerAddresses()) {
        // The cast only lets contains compare the const pointer with the list's non-const ones;
        // the field is not changed.
        if (map->registerWidgets(address).contains(const_cast<Vexo_RegisterWidget *>(field)))
            return address;
    }
    return 0;
}

Target find(Vexo_RegisterMap *map, const QString &text)
{
    const QString name = text.trimmed();
    Target target;
    qint64 address = 0;
    // Only the 0x form is taken as an address. A plain 16 is looked up as a field name, and so is
    // 0xZZ, whose digits do not parse.
    if (name.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && parseNumber(name, address)) {
        if (!map->registerAddresses().contains(EbWord(address)))
            fail(RefusedValue, QStringLiteral("unknown register %1 (registers: %2)")
                                   .arg(name, registerNames(map).join(QStringLiteral(", "))));
        target.name = hex(address);
        target.address = EbWord(address);
        return target;
    }
    Vexo_RegisterWidget *field = map->registerWidget(name, 0, false);
    if (!field) {
        // The second look ignores case, so tia_gain finds TIA_GAIN; the first match in the order
        // of the map's registers wins.
        for (EbWord a : map->registerAddresses()) {
            for (Vexo_RegisterWidget *candidate : map->registerWidgets(a)) {
                if (!field && candidate->name().compare(name, Qt::CaseInsensitive) == 0)
                    field = candidate;
            }
        }
    }
    if (!field)
        fail(RefusedValue, QStringLiteral("unknown field %1 (fields: %2)")
                               .arg(name.isEmpty() ? QStringLiteral("\"\"") : name,
                                    fieldNames(map).join(QStringLiteral(", "))));
    target.name = field->name();
    target.field = field;
    target.address = addressOf(map, field);
    return target;
}

// Picks the base by the prefix and checks each digit before converting: 0b101 gives 5, 0x1F gives
// 31. On false, value may be unchanged or 0, so callers must test the result.
bool parseNumber(const QString &text, qint64 &value)
{
    QString digits = text.trimmed();
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        base = 16;
    else if (digits.startsWith(QLatin1String("0b"), Qt::CaseInsensitive))
        base = 2;
    if (base != 10)
        digits = digits.mid(2);
    // Digits of the base only: the toolkit's conversion would also take a
    // sign and blanks.
    const QString allowed = QStringLiteral("0123456789abcdef").left(base);
    // A bare 0x leaves nothing and is refused. Sixteen decimal digits fit 64 bits; sixteen
    // hexadecimal ones can still overflow, which ok reports below.
    if (digits.isEmpty() || digits.size() > 16)
        return false;
    for (QChar c : std::as_const(digits)) {
        if (!allowed.contains(c.toLower()))
            return false;
    }
    bool ok = false;
    value = digits.toLongLong(&ok, base);
    return ok;
}

int valueFor(Vexo_RegisterMap *map, const Target &target, const QString &text)
{
    const QString wanted = text.simplified();
    qint64 value = 0;
    if (!target.field) {
        if (!parseNumber(wanted, value))
            fail(RefusedValue, QStringLiteral("%1=%2: not a number").arg(target.name, text));
        const int mask = registerMask(map, target.address);
        // With a mask of 0x1f, 0x14 passes and 0x20 is refused, because no field could hold that
        // bit.
        if (value < 0 || value > 0xff || (value & ~qint64(mask)) != 0)
            fail(RefusedValue, QStringLiteral("%1=%2: out of range (the register's fields hold the bits %3)")
                                   .arg(target.name, text, hex(mask)));
        for (Vexo_RegisterWidget *field : map->registerWidgets(target.address)) {
            // Cuts out each field's part and asks the field itself, so a code it refuses cannot
            // come in through the whole register. With mask 7 at start bit 2, 0x14 gives 5.
            const int part = int(value >> field->startBit()) & field->mask();
            int checked = 0;
            QString why;
            if (!field->valueOfText(QString::number(part), checked, &why))
                fail(RefusedValue, QStringLiteral("%1=%2: %3 would be %4: %5").arg(target.name, text, field->name()).arg(part).arg(why));
        }
        return int(value);
    }
    int fieldValue = 0;
    QString why;
    // An option's whole line, as the register map's list shows it: its
    // code and its label must name the same option.
    const int colon = wanted.indexOf(QLatin1Char(':'));
    // When the two halves do not agree, the whole text goes to valueOfText below, which decides
    // and gives the reason.
    if (colon > 0 && target.field->comboBox()) {
        int code = 0;
        int label = 0;
        if (target.field->valueOfText(wanted.left(colon).trimmed(), code)
            && target.field->valueOfText(wanted.mid(colon + 1).trimmed(), label) && code == label)
            return code;
    }
    if (!target.field->valueOfText(wanted, fieldValue, &why))
        fail(RefusedValue, QStringLiteral("%1=%2: %3").arg(target.name, text, why));
    return fieldValue;
}

void assign(Vexo_RegisterMap *map, const Target &target, int value)
{
    // A whole register stands for all its fields. They are checked before anything is set, so one
    // read-only field refuses the assignment with the map unchanged.
    const QList<Vexo_RegisterWidget *> fields =
        target.field ? QList<Vexo_RegisterWidget *>{target.field} : map->registerWidgets(target.address);
    for (Vexo_RegisterWidget *field : fields) {
        if (!field->isWritable()) {
            // The lock bit makes the gain and reference registers read-only.
            const Vexo_RegisterWidget *lock = map->registerWidget(QStringLiteral("LOCK"), 0, false);
            const bool locked = lock && lock->value() != 0
                                && (target.address == Vexo_ZR2200Model::TiaControl
                                    || target.address == Vexo_ZR2200Model::ReferenceControl);
            fail(RefusedValue, QStringLiteral("%1: register %2 is read-only%3")
                                   .arg(target.name, hex(target.address),
                                        locked ? QStringLiteral(" while LOCK is set (write LOCK=0 first)") : QString()));
        }
    }
    if (target.field) {
        target.field->setValue(value);
        return;
    }
    map->setRegisterValues({{target.address, value}});
}

// Reads the map and not the chip; a caller that wants the chip's present value has to transfer the
// register first.
int valueOf(Vexo_RegisterMap *map, const Target &target)
{
    if (target.field)
        return target.field->value();
    QMap<EbWord, int> values;
    map->getRegisterValues(values);
    return values.value(target.address);
}

QString shownValue(const Vexo_RegisterWidget *field, int value)
{
    if (field->comboBox())
        return field->textForValue(value);
    return QString::number(value);
}

QString line(Vexo_RegisterMap *map, const Target &target, int value)
{
    // Four bits make one hexadecimal digit: a register width of 8 gives two digits, 16 gives four.
    if (!target.field)
        return QStringLiteral("%1=%2").arg(target.name, hex(value, qMax(2, map->getRegisterWidth() / 4)));
    const QString shown = shownValue(target.field, value);
    // The text in parentheses is left out when it would be empty or only repeat the number.
    if (shown.isEmpty() || shown == QString::number(value))
        return QStringLiteral("%1=%2").arg(target.name).arg(value);
    return QStringLiteral("%1=%2  (%3)").arg(target.name).arg(value).arg(shown);
}

QPair<QString, QString> assignment(const QString &argument, const QString &command)
{
    const int equals = argument.indexOf(QLatin1Char('='));
    // Position 0 means an empty name and is refused like a missing sign. A=B=C splits into A and
    // B=C; A= passes with an empty value, which valueFor has to judge.
    if (equals <= 0)
        fail(UsageError, QStringLiteral("%1: FIELD=VALUE expected, not \"%2\"").arg(command, argument));
    return {argument.left(equals), argument.mid(equals + 1)};
}

} // namespace Vexo_CliFields
