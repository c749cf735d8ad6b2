// Register bit fields built from database text: the options text of a field
// ("code : label" lines) and its bit range decide the editor; register values,
// typed texts and copies then go through the field's own operations.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <memory>

#include "fuzzsupport.h"
#include "registers/vexo_registercombobox.h"
#include "registers/vexo_registerspinbox.h"
#include "registers/vexo_registerwidget.h"

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::makeApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // Bit numbers as the database gives them: decimal text, anything goes.
    const int startBit = input.ConsumeIntegralInRange<int>(-4, 40);
    const int stopBit = input.ConsumeIntegralInRange<int>(-4, 40);
    const int resetValue = input.ConsumeIntegral<int>();
    const int format = input.ConsumeIntegralInRange<int>(0, 3);
    const std::string typed = input.ConsumeRandomLengthString(64);
    const std::string permission = input.ConsumeRandomLengthString(8);
    const int registerValue = input.ConsumeIntegral<int>();
    const int wanted = input.ConsumeIntegral<int>();
    const std::string options = input.ConsumeRemainingBytesAsString();

    Vexo_RegisterWidget field(QString::fromUtf8(options.data(), static_cast<int>(options.size())));
    field.setName(QStringLiteral("FIELD"));
    field.setPermission(QString::fromLatin1(permission.data(), static_cast<int>(permission.size())));
    field.setStartBit(startBit);
    field.setStopBit(stopBit);
    field.setResetValue(resetValue);

    // Every option line is one item, which keeps the line as written and,
    // with no translation installed, shows it so.
    if (Vexo_RegisterComboBox *box = field.comboBox()) {
        check(box->count() == field.options().size(), "the combo box does not hold one item per option line");
        for (int i = 0; i < box->count(); ++i) {
            check(box->optionLine(i) == field.options().at(i), "an item does not keep its option line");
            check(box->itemText(i) == field.options().at(i), "an option line is not shown as written");
            check(box->value(i) == Vexo_RegisterComboBox::codeOfLine(box->optionLine(i)), "an item's code differs from its line's");
            (void)box->label(i);
        }
        field.setValue(wanted);
        const int current = field.value();
        check(box->indexOf(current) >= 0 || box->count() == 0, "the field holds a code no item carries");
        (void)field.displayText();
        (void)field.textForValue(wanted);
    } else {
        check(field.spinBox() != nullptr, "a field without options has no spin box");
        Vexo_RegisterSpinBox *spin = field.spinBox();
        spin->setDisplayFormat(format);
        field.setValue(wanted);
        check(field.value() >= spin->minimum() && field.value() <= spin->maximum(), "a spin box field left its range");
        QString text = QString::fromUtf8(typed.data(), static_cast<int>(typed.size()));
        int pos = text.size();
        const QValidator::State state = spin->validate(text, pos);
        const int fromText = spin->valueFromText(text);
        (void)state;
        (void)fromText;
        (void)spin->textFromValue(field.value());
        (void)spin->textFromValue(wanted);
    }

    field.setRegisterValue(registerValue);
    // The field's value, within its own bits, at its place in the 32-bit
    // register word (an option code wider than the field keeps to them).
    const quint32 bits = quint32(field.registerBits());
    if (startBit >= 0 && startBit <= 31)
        check(bits == (quint32(field.value()) & quint32(field.mask())) << startBit,
              "a field's register bits are not its value at its start bit");
    else
        check(bits == 0, "a field outside the register word gives register bits");
    (void)field.needsWrite(true);
    (void)field.needsWrite(false);
    field.updateShadow();
    check(!field.needsWrite(true), "a field needs writing right after its shadow was updated");

    std::unique_ptr<Vexo_RegisterWidget> copy(field.clone());
    check(copy->value() == field.value(), "a copy does not hold the field's value");
    check(copy->options() == field.options() || field.options().isEmpty(), "a copy does not hold the field's options");
    // Another value in the copy leaves the field as it was (any other value:
    // the field's may be the largest int).
    const int before = field.value();
    const int other = copy->value() == std::numeric_limits<int>::max() ? 0 : copy->value() + 1;
    copy->setValue(other);
    check(field.value() == before, "changing a copy changed the field");
    return 0;
}
