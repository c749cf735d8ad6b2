// Numeric sensor value texts: scaled numbers ("10m", "5 uA"), ranges
// ("2 to 10") and unit-aware number inputs, as read from the device
// database, the custom sensor file and the user's typing.

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzzsupport.h"
#include "sensors/sensorvalues.h"
#include "sensors/vexo_custominputspinbox.h"

namespace {

// Built once in LLVMFuzzerInitialize and shared by all inputs, so each input sets the suffix and
// the text again before reading the value.
Vexo_CustomInputSpinBox *input = nullptr;

void check(bool condition, const char *what, const QString &text)
{
    if (!condition) {
        std::fprintf(stderr, "%s for \"%s\"\n", what, qUtf8Printable(text));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::makeApplication();
    input = new Vexo_CustomInputSpinBox;
    input->setRange(-1e300, 1e300);
    input->setDecimals(6);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the unit of the number input, the rest is text.
    static const char *const units[] = {"nA/ppm", "mV", "kOhm", "uA", "%", "V", " MOhm", ""};
    // The remainder keeps the index within the eight units: a first byte of 10 gives index 2,
    // "kOhm". The suffix is set before the text below is entered.
    input->setSuffix(QString::fromLatin1(units[data[0] % 8]));
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));

    bool ok = true;
    const double number = parseScaledNumber(text, &ok);
    // This holds for failed parses too, and it comes first because a NaN would fail the equality
    // comparisons below with a misleading message.
    check(std::isfinite(number), "a number is not finite", text);
    if (!ok) {
        // Either the number part was no number (0) or there was no digit at
        // all (the suffix's multiplier alone).
        static const double multipliers[] = {0.0, 1.0, 1e-2, 1e-12, 1e-9, 1e-6, 1e-3, 1e3, 1e6, 1e9};
        bool known = false;
        for (double m : multipliers)
            known = known || number == m;
        check(known, "a failed number is neither 0 nor a multiplier", text);
    }
    // Starts as the opposite of ok, so a parser that left the flag unset would fail the
    // comparison.
    bool again = false;
    const double repeat = parseScaledNumber(text, &again);
    check(again == ok && repeat == number, "parsing is not repeatable", text);

    // A marker value in all three outputs lets the last branch prove that parseRange left them
    // untouched.
    double middle = -7.0;
    double low = -7.0;
    double high = -7.0;
    const bool range = parseRange(text, middle, low, high);
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Empty parts are dropped and case is ignored, so "2  TO 10" also lands here. The returned
    // flag is not checked in this branch, only the three values.
    if (parts.size() == 3 && parts.at(1).compare(QLatin1String("to"), Qt::CaseInsensitive) == 0) {
        check(std::isfinite(low) && std::isfinite(high) && std::isfinite(middle), "a range is not finite", text);
        check(low <= high, "a range has its ends in the wrong order", text);
        // Halving before adding keeps two huge ends from overflowing. For "2 to 10" the mean is 6
        // and the tolerance 6e-9; below a magnitude of 1 it stays at 1e-9.
        check(std::fabs(middle - (low / 2.0 + high / 2.0)) <= 1e-9 * std::fmax(1.0, std::fabs(middle)),
              "a range's middle is not its mean", text);
    } else if (parts.size() == 1) {
        bool single = false;
        const double value = parseScaledNumber(parts.at(0), &single);
        check(range == single, "a single number's range flag differs from its own", text);
        check(middle == value && low == value && high == value, "a single number does not fill the three values", text);
    } else {
        check(!range && middle == -7.0 && low == -7.0 && high == -7.0, "a text of another shape was taken as a range", text);
    }

    input->setValueFromText(text);
    const double shown = input->value();
    check(shown >= input->minimum() && shown <= input->maximum(), "the input shows a value outside its range", text);
    (void)input->scaledValue();
    (void)input->valueText();
    return 0;
}
