#include "registers/vexo_registerspinbox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace {

// The colour of a field that holds a refused entry: its own background
// turned towards red, so the text stays readable in any palette.
QColor refusedBase(const QColor &base)
{
    const QColor red(Qt::red);
    const qreal share = 0.3;
    return QColor::fromRgbF(base.redF() * (1 - share) + red.redF() * share,
                            base.greenF() * (1 - share) + red.greenF() * share,
                            base.blueF() * (1 - share) + red.blueF() * share);
}

} // namespace

Vexo_RegisterSpinBox::Vexo_RegisterSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    // The digits on the way to an entry are no values of their own: "0x7"
    // passes through "0", "0x1F" through 0x1.
    setKeyboardTracking(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, &Vexo_RegisterSpinBox::entryEdited);
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &Vexo_RegisterSpinBox::clearMark);
}

void Vexo_RegisterSpinBox::setDisplayFormat(int displayFormat)
{
    if (format == displayFormat)
        return;
    format = displayFormat;
    clearMark();
    lineEdit()->setText(textFromValue(value()));
}

int Vexo_RegisterSpinBox::base() const
{
    switch (format) {
    case Hexadecimal:
        return 16;
    case Decimal:
        return 10;
    default:
        return 2;
    }
}

int Vexo_RegisterSpinBox::digitsOfMaximum(int base) const
{
    const int top = qMax(0, maximum());
    return qMax(1, QString::number(top, base).length());
}

QString Vexo_RegisterSpinBox::textFromValue(int value) const
{
    const int v = qMin(value, maximum());
    switch (format) {
    case Hexadecimal:
        return QStringLiteral("0x%1").arg(v, 0, 16);
    case Decimal:
        return QString::number(v);
    default:
        return QStringLiteral("%1").arg(v, digitsOfMaximum(2), 2, QLatin1Char('0'));
    }
}

int Vexo_RegisterSpinBox::valueFromText(const QString &text) const
{
    return Vexo_RegisterEntry::read(text, base(), maximum()).value();
}

QValidator::State Vexo_RegisterSpinBox::validate(QString &input, int &) const
{
    const Vexo_RegisterEntry entry = Vexo_RegisterEntry::read(input, base(), maximum());
    if (entry.verdict() == Vexo_RegisterEntry::Complete && entry.value() < minimum())
        return QValidator::Intermediate;
    return entry.validatorState();
}

void Vexo_RegisterSpinBox::fixup(QString &) const
{
}

QString Vexo_RegisterSpinBox::entryProblem(const QString &text) const
{
    const Vexo_RegisterEntry entry = Vexo_RegisterEntry::read(text, base(), maximum());
    const QString typed = text.trimmed();
    const QString kept = textFromValue(value());
    switch (entry.verdict()) {
    case Vexo_RegisterEntry::Complete:
        if (entry.value() >= minimum())
            return QString();
        return tr("%1 is less than %2, the smallest value of this field, and is not taken; the field keeps %3")
            .arg(typed, textFromValue(minimum()), kept);
    case Vexo_RegisterEntry::TooLarge:
        return tr("%1 is more than %2, the largest value of this field, and is not taken; the field keeps %3")
            .arg(typed, textFromValue(maximum()), kept);
    case Vexo_RegisterEntry::Incomplete:
        if (typed.isEmpty())
            return tr("No value was entered; the field keeps %1").arg(kept);
        return tr("%1 is not a complete number and is not taken; the field keeps %2").arg(typed, kept);
    case Vexo_RegisterEntry::Malformed:
        break;
    }
    return tr("%1 is not a number of this field and is not taken; the field keeps %2").arg(typed, kept);
}

void Vexo_RegisterSpinBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QSpinBox::keyPressEvent(event);
        return;
    }
    const QString text = lineEdit()->displayText();
    const QString problem = entryProblem(text);
    if (problem.isEmpty()) {
        // Commits the entry and passes Enter on (to a dialog's default button).
        QSpinBox::keyPressEvent(event);
        clearMark();
        return;
    }
    // The entry stays in view to be corrected, and Enter ends here: a
    // dialog around the field is not closed over it.
    markEntry(text, problem, true);
    event->accept();
}

void Vexo_RegisterSpinBox::focusOutEvent(QFocusEvent *event)
{
    const QString text = lineEdit()->displayText();
    const QString problem = entryProblem(text);
    // Takes an acceptable entry; puts the value back in view otherwise.
    QSpinBox::focusOutEvent(event);
    if (problem.isEmpty())
        clearMark();
    else
        markEntry(text, problem, true);
}

void Vexo_RegisterSpinBox::stepBy(int steps)
{
    const QString text = lineEdit()->displayText();
    const QString problem = entryProblem(text);
    // The toolkit does not step from a text it cannot take; it shows the
    // value again instead.
    QSpinBox::stepBy(steps);
    if (!problem.isEmpty())
        markEntry(text, problem, true);
}

// While typing, a number already beyond the field's range is marked at once:
// more digits only make it larger. An incomplete entry is left alone until
// it is committed.
void Vexo_RegisterSpinBox::entryEdited(const QString &text)
{
    const Vexo_RegisterEntry entry = Vexo_RegisterEntry::read(text, base(), maximum());
    if (entry.verdict() == Vexo_RegisterEntry::TooLarge)
        markEntry(text, entryProblem(text), false);
    else
        clearMark();
}

void Vexo_RegisterSpinBox::markEntry(const QString &text, const QString &reason, bool popUp)
{
    if (!marked) {
        plainToolTip = toolTip();
        ownPalette = testAttribute(Qt::WA_SetPalette);
        plainPalette = palette();
    }
    marked = true;
    refused = text;
    QPalette shown = plainPalette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        shown.setColor(group, QPalette::Base, refusedBase(plainPalette.color(group, QPalette::Base)));
    setPalette(shown);
    setToolTip(reason);
    if (popUp && isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), reason, this);
}

void Vexo_RegisterSpinBox::setFieldToolTip(const QString &text)
{
    if (marked)
        plainToolTip = text;
    else
        setToolTip(text);
}

void Vexo_RegisterSpinBox::clearMark()
{
    if (!marked)
        return;
    marked = false;
    refused.clear();
    setPalette(ownPalette ? plainPalette : QPalette());
    if (QToolTip::isVisible() && QToolTip::text() == toolTip())
        QToolTip::hideText();
    setToolTip(plainToolTip);
}
