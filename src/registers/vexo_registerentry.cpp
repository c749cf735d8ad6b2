#include "registers/vexo_registerentry.h"

namespace {

// The value of an ASCII digit of the base, or -1.
int digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    return v < base ? v : -1;
}

} // namespace

Vexo_RegisterEntry Vexo_RegisterEntry::read(const QString &text, int base, int maximum)
{
    Vexo_RegisterEntry entry;
    QString digits = text.trimmed();
    if (base == 16 && (digits.startsWith(QLatin1String("0x")) || digits.startsWith(QLatin1String("0X"))))
        digits.remove(0, 2);
    if (digits.isEmpty())
        return entry;

    // Every character is looked at, so a foreign one is found behind any
    // number of digits; the number stops growing once it passes the maximum.
    const qint64 top = qMax(0, maximum);
    qint64 value = 0;
    bool tooLarge = false;
    for (const QChar c : qAsConst(digits)) {
        const int d = digitValue(c, base);
        if (d < 0) {
            entry.m_verdict = Malformed;
            return entry;
        }
        if (!tooLarge) {
            value = value * base + d;
            tooLarge = value > top;
        }
    }
    entry.m_verdict = tooLarge ? TooLarge : Complete;
    entry.m_value = tooLarge ? 0 : int(value);
    return entry;
}

QValidator::State Vexo_RegisterEntry::validatorState() const
{
    switch (m_verdict) {
    case Complete:
        return QValidator::Acceptable;
    case Malformed:
        return QValidator::Invalid;
    default:
        return QValidator::Intermediate;
    }
}
