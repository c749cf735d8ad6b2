#ifndef SENSORVALUES_H
#define SENSORVALUES_H

// Text forms of numeric sensor values: a number with an SI-prefix suffix
// ("10m", "5 uA", "3ppm") and a range of two such numbers around the word
// "to" ("2 to 10").

#include <QString>

// Reads a plain decimal number (with an optional exponent) and nothing else.
// The toolkit's own conversion also takes "nan", "inf" and "-inf"; they are
// no numbers here, nor is a value beyond the range of a double. Returns 0
// with *ok false for everything that is refused.
double parsePlainNumber(const QString &text, bool *ok = nullptr);

// Reads a number followed by an optional suffix whose first letter scales it:
// "%" 0.01, "p" 1e-12, "n" 1e-9, "u" 1e-6, "m" 1e-3, "k"/"K" 1e3, "M" 1e6,
// "g"/"G" 1e9, anything else 1. White space is ignored. A text without any
// digit yields the suffix's multiplier with *ok false; a text whose number
// part is not a number yields 0 with *ok false.
double parseScaledNumber(const QString &text, bool *ok = nullptr);

// Reads "x" (middle = low = high = x, returns x's ok flag) or "x to y" (low
// and high ordered, middle their mean, returns whether both parsed). Any other
// shape returns false and leaves the three values as they were.
bool parseRange(const QString &text, double &middle, double &low, double &high);

// Multiplier of a unit's SI-prefix letter (its first character after white
// space is collapsed); 1 for no or an unknown prefix.
double siPrefixMultiplier(const QString &unit);

#endif
