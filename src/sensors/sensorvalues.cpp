/*
 * Turns texts such as "10m" or "2 to 10" into doubles. parseRange() splits a text and gives each
 * end to parseScaledNumber(), which separates number and suffix, lets parsePlainNumber() judge the
 * number and takes the scale from siPrefixMultiplier(). Nothing is kept between calls, and failure
 * is reported through a flag or the result, so a returned 0 alone does not tell a zero from a
 * refusal.
 */
#include "sensors/sensorvalues.h"

#include <QStringList>
#include <cmath>

double siPrefixMultiplier(const QString &unit)
{
    const QString text = unit.simplified();
    if (text.isEmpty())
        return 1.0;
    const QChar c = text.at(0);
    if (c == QLatin1Char('%'))
        return 1e-2;
    if (c == QLatin1Char('p'))
        return 1e-12;
    if (c == QLatin1Char('n'))
        return 1e-9;
    if (c == QLatin1Char('u'))
        return 1e-6;
    // Case matters here: "mV" gives 1e-3, while "MV" falls through to 1e6 below.
    if (c == QLatin1Char('m'))
        return 1e-3;
    if (c == QLatin1Char('k') || c == QLatin1Char('K'))
        return 1e3;
    if (c == QLatin1Char('M'))
        return 1e6;
    if (c == QLatin1Char('g') || c == QLatin1Char('G'))
        return 1e9;
    return 1.0;
}

double parsePlainNumber(const QString &text, bool *ok)
{
    bool parsed = false;
    const double value = text.toDouble(&parsed);
    const bool finite = parsed && std::isfinite(value);
    if (ok)
        *ok = finite;
    return finite ? value : 0.0;
}

double parseScaledNumber(const QString &text, bool *ok)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            compact.append(c);
    }

    bool plain = false;
    const double number = parsePlainNumber(compact, &plain);
    if (plain) {
        if (ok)
            *ok = true;
        return number;
    }

    int lastDigit = -1;
    // The search runs backwards so that exponent digits stay with the number: "1e3k" splits into
    // "1e3" and "k" and gives 1e6.
    for (int i = compact.size() - 1; i >= 0; --i) {
        if (compact.at(i) >= QLatin1Char('0') && compact.at(i) <= QLatin1Char('9')) {
            lastDigit = i;
            break;
        }
    }
    // Without a digit lastDigit is -1, so the whole text is the suffix: "k" gives 1000 with the
    // flag false.
    const QString suffix = compact.mid(lastDigit + 1);
    const double multiplier = siPrefixMultiplier(suffix);
    if (lastDigit < 0) {
        if (ok)
            *ok = false;
        return multiplier;
    }

    bool front = false;
    const double value = parsePlainNumber(compact.left(lastDigit + 1), &front) * multiplier;
    // A prefix can carry a number beyond the range of a double ("1e300G").
    const bool finite = front && std::isfinite(value);
    if (ok)
        *ok = finite;
    return finite ? value : 0.0;
}

bool parseRange(const QString &text, double &middle, double &low, double &high)
{
    // Spaces separate the parts, so each number must be written without one: "2m to 10m" has three
    // parts, "5 uA" has two and is refused.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 1) {
        bool ok = false;
        const double value = parseScaledNumber(parts.at(0), &ok);
        middle = low = high = value;
        return ok;
    }
    if (parts.size() == 3 && parts.at(1).compare(QLatin1String("to"), Qt::CaseInsensitive) == 0) {
        bool lowOk = false;
        bool highOk = false;
        double a = parseScaledNumber(parts.at(0), &lowOk);
        double b = parseScaledNumber(parts.at(2), &highOk);
        if (b < a)
            qSwap(a, b);
        low = a;
        high = b;
        middle = a / 2.0 + b / 2.0; // the sum of two large ends would overflow
        return lowOk && highOk;
    }
    return false;
}
