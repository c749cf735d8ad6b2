#ifndef VEXO_REGISTERENTRY_H
#define VEXO_REGISTERENTRY_H

// A register field value typed as text, read the one way every editor of a
// field reads it: the digits of the editor's base (2, 10 or 16), hexadecimal
// digits in either case after an optional "0x" or "0X", blanks around the
// number ignored. Whether the text is a value the field can take decides
// whether an editor takes it; nothing is corrected or clamped.

#include <QString>
#include <QValidator>

class Vexo_RegisterEntry
{
public:
    enum Verdict {
        Complete,   // a number from 0 to the maximum
        Incomplete, // no digit yet ("" or a bare "0x")
        TooLarge,   // a number beyond the maximum
        Malformed   // a character that is no digit of the base
    };

    static Vexo_RegisterEntry read(const QString &text, int base, int maximum);

    Verdict verdict() const { return m_verdict; }
    // The number when Complete, 0 otherwise.
    int value() const { return m_verdict == Complete ? m_value : 0; }
    // What an editor's validator answers: Acceptable only for a complete
    // entry; Intermediate while digits may still make one, or where the
    // entry stays in view to be corrected; Invalid for foreign characters.
    QValidator::State validatorState() const;

private:
    Verdict m_verdict = Incomplete;
    int m_value = 0;
};

#endif
