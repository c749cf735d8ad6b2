/*
 * Keeps each option line unchanged as the item's data beside the translated text on show, so codes
 * and labels do not depend on the language. Lookups by code go through indexOf(), which parses the
 * lines in item order.
 */
#include "registers/vexo_registercombobox.h"

#include <QFontMetrics>
#include <algorithm>

#include "base/vexo_displaytext.h"

Vexo_RegisterComboBox::Vexo_RegisterComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

int Vexo_RegisterComboBox::codeOfLine(const QString &line)
{
    // "010 : Low" gives the code text "010" and so 2; a line without a colon is all code.
    const int colon = line.indexOf(QLatin1Char(':'));
    const QString code = (colon < 0 ? line : line.left(colon)).trimmed();
    // Binary digits only: the toolkit's conversion also takes a sign, and a
    // code of -1 would spread over every other field of the register.
    const auto binaryDigit = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('1'); };
    // The empty text needs its own test, since all_of() is true for it.
    if (code.isEmpty() || !std::all_of(code.cbegin(), code.cend(), binaryDigit))
        return 0;
    bool ok = false;
    const int v = code.toInt(&ok, 2);
    // A number too large for an int also gives 0, which callers cannot tell from a real code 0.
    return ok ? v : 0;
}

QString Vexo_RegisterComboBox::labelOfLine(const QString &line)
{
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return QString();
    // Takes the text between the first and second colon, with runs of blanks reduced to one.
    return line.section(QLatin1Char(':'), 1, 1).simplified();
}

void Vexo_RegisterComboBox::addOption(const QString &line)
{
    addItem(Vexo_DisplayText::optionLine(line), line);
}

QString Vexo_RegisterComboBox::optionLine(int index) const
{
    const QVariant line = itemData(index);
    return line.isValid() ? line.toString() : itemText(index);
}

int Vexo_RegisterComboBox::value(int index) const
{
    // The current index is itself -1 when nothing is selected, so the range is checked after the
    // substitution.
    const int i = index < 0 ? currentIndex() : index;
    if (i < 0 || i >= count())
        return 0;
    return codeOfLine(optionLine(i));
}

QString Vexo_RegisterComboBox::label(int index) const
{
    const int i = index < 0 ? currentIndex() : index;
    if (i < 0 || i >= count())
        return QString();
    return labelOfLine(optionLine(i));
}

int Vexo_RegisterComboBox::indexOf(int code) const
{
    for (int i = 0; i < count(); ++i) {
        // A line without a readable code counts as 0 and can match a search for 0.
        if (codeOfLine(optionLine(i)) == code)
            return i;
    }
    return -1;
}

QString Vexo_RegisterComboBox::labelOf(int code) const
{
    const int i = indexOf(code);
    // The test is needed because label(-1) would answer for the current item.
    return i < 0 ? QString() : label(i);
}

namespace {

// How much wider than their ink the widest of the items are drawn.
int drawingSurplus(const QComboBox *box)
{
    const QFontMetrics metrics = box->fontMetrics();
    int surplus = 0;
    for (int i = 0; i < box->count(); ++i) {
        const QString text = box->itemText(i);
        // An advance of 52 pixels over ink of 49 gives 3; the largest difference of all items is
        // used, and never less than 0.
        surplus = std::max(surplus, metrics.horizontalAdvance(text) - metrics.boundingRect(text).width());
    }
    return surplus;
}

} // namespace

QSize Vexo_RegisterComboBox::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(drawingSurplus(this), 0);
}

QSize Vexo_RegisterComboBox::minimumSizeHint() const
{
    // Widened like sizeHint(), or a tight layout could still shrink the box below the room its
    // text takes.
    return QComboBox::minimumSizeHint() + QSize(drawingSurplus(this), 0);
}

void Vexo_RegisterComboBox::setValue(int val)
{
    // With an unknown code the old item stays current, so value() may differ from val afterwards.
    const int i = indexOf(val);
    if (i >= 0)
        setCurrentIndex(i);
}
