/*
 * Keeps the value of one register bit field in an editor it creates, and converts between that
 * value, whole register words and text. The constructor picks a spin box or a combo box from the
 * options; value() and setValue() hide from the other methods which one it is. Edits come back
 * through emitSignal(), which refreshes the diagram items and then emits both valueChanged()
 * signals. Beside the editor's value stands m_shadow, and needsWrite() compares the two. The bit
 * range has to be set before values are, because mask() and the spin box's maximum follow from it.
 */
#include "registers/vexo_registerwidget.h"

#include <QGraphicsScene>

#include "base/vexo_displaytext.h"
#include "registers/vexo_registercombobox.h"
#include "registers/vexo_registerspinbox.h"

Vexo_RegisterWidget::Vexo_RegisterWidget(const QString &options, QObject *parent)
    : QObject(parent)
{
    const QStringList lines = options.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines) {
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            m_options.append(line);
    }

    if (m_options.isEmpty()) {
        m_spinBox = new Vexo_RegisterSpinBox;
        m_spinBox->setRange(0, 256);
        connect(m_spinBox.data(), QOverload<int>::of(&QSpinBox::valueChanged), this, &Vexo_RegisterWidget::emitSignal);
        m_editor = m_spinBox.data();
        m_editorKind = SpinBoxEditor;
    } else {
        m_comboBox = new Vexo_RegisterComboBox;
        // refuseWideOptions() uses one index for m_options and the combo box rows, so both must
        // keep the same order.
        for (const QString &line : qAsConst(m_options))
            m_comboBox->addOption(line);
        connect(m_comboBox.data(), QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Vexo_RegisterWidget::emitSignal);
        m_editor = m_comboBox.data();
        m_editorKind = ComboBoxEditor;
    }
}

Vexo_RegisterWidget::~Vexo_RegisterWidget()
{
    // The QPointer is null once a widget tree has destroyed the editor, so it is not deleted
    // twice.
    if (m_editor && !m_editor->parent())
        delete m_editor.data();
}

void Vexo_RegisterWidget::setPermission(const QString &permission)
{
    m_permission = permission;
    if (m_editor)
        m_editor->setEnabled(permitsWrite(permission));
}

void Vexo_RegisterWidget::setStartBit(int bit)
{
    m_startBit = bit;
    applyRange();
}

void Vexo_RegisterWidget::setStopBit(int bit)
{
    m_stopBit = bit;
    applyRange();
}

void Vexo_RegisterWidget::applyRange()
{
    // The bits are set one at a time: going from 0..0 to 4..7 passes through 4..0, which is
    // skipped here; setStopBit(7) then gives the maximum 15. A lower maximum also pulls the spin
    // box's value down.
    if (m_spinBox && m_stopBit >= m_startBit)
        m_spinBox->setMaximum(mask());
}

int Vexo_RegisterWidget::mask() const
{
    const int w = width();
    if (w <= 0)
        return 0;
    // Shifting 1 by 31 would overflow the int, so wider fields get the largest int. Bits 4 to 7
    // have width 4 and give 15.
    if (w >= 31)
        return 0x7fffffff;
    return (1 << w) - 1;
}

QStringList Vexo_RegisterWidget::refuseWideOptions()
{
    QStringList refused;
    if (!m_comboBox || m_stopBit < m_startBit)
        return refused;
    const int limit = mask();
    // Backwards, so that a removal does not shift the rows still to be checked; prepend() restores
    // the original order.
    for (int i = m_options.size() - 1; i >= 0; --i) {
        if (Vexo_RegisterComboBox::codeOfLine(m_options.at(i)) <= limit)
            continue;
        refused.prepend(m_options.takeAt(i));
        m_comboBox->removeItem(i);
    }
    return refused;
}

void Vexo_RegisterWidget::updateShadow()
{
    m_shadow = value();
}

void Vexo_RegisterWidget::setShadowFromRegister(int registerValue)
{
    // The unsigned shift brings in zeros even when bit 31 makes the int negative; shifting by a
    // count outside 0 to 31 would be undefined. 0xA5 with bits 4 to 7 gives 0xA.
    m_shadow = (m_startBit >= 0 && m_startBit < 32) ? int(quint32(registerValue) >> m_startBit) & mask() : 0;
}

void Vexo_RegisterWidget::setResetValue(int v)
{
    // Set first, because setValue() can emit valueChanged(), and a receiver calling needsWrite()
    // must compare with the new shadow.
    m_shadow = v;
    setValue(v);
}

bool Vexo_RegisterWidget::needsWrite(bool changedOnly) const
{
    // A "wc" field is written only when it differs, even if the caller asks for a full write.
    if (changedOnly || m_permission.contains(QLatin1String("wc")))
        return value() != m_shadow;
    return true;
}

bool Vexo_RegisterWidget::permitsRead(const QString &permission)
{
    // A case-sensitive search anywhere in the text; an empty permission permits both reading and
    // writing.
    return !permission.contains(QLatin1String("wo"));
}

bool Vexo_RegisterWidget::permitsWrite(const QString &permission)
{
    return !permission.contains(QLatin1String("ro"));
}

bool Vexo_RegisterWidget::isReadable() const
{
    return permitsRead(m_permission);
}

bool Vexo_RegisterWidget::isWritable() const
{
    return permitsWrite(m_permission);
}

int Vexo_RegisterWidget::value() const
{
    if (m_spinBox)
        return m_spinBox->value();
    if (m_comboBox)
        return m_comboBox->value();
    return 0;
}

// The value 5 in bits 4 to 6 gives (5 & 7) << 4 = 0x50.
int Vexo_RegisterWidget::registerBits() const
{
    if (m_startBit < 0 || m_startBit > 31)
        return 0;
    // Only the field's own bits, shifted as the 32-bit register word they
    // are part of: a value whose bits reach past bit 31 loses them instead of
    // overflowing the int, and none reaches into another field.
    return int((quint32(value()) & quint32(mask())) << m_startBit);
}

// Leaves the shadow alone, so a value read from the chip also needs setShadowFromRegister() or
// updateShadow() to count as unchanged.
void Vexo_RegisterWidget::setRegisterValue(int registerValue)
{
    const int shifted = (m_startBit >= 0 && m_startBit < 32)
        ? int(quint32(registerValue) >> m_startBit) : 0;
    setValue(shifted & mask());
}

QString Vexo_RegisterWidget::displayText(int index) const
{
    // Decimal whatever the display format, and index is ignored; textForValue() follows the
    // format.
    if (m_spinBox)
        return QString::number(m_spinBox->value());
    if (m_comboBox)
        return m_comboBox->label(index);
    return QString();
}

QString Vexo_RegisterWidget::textForValue(int v) const
{
    if (m_spinBox)
        return m_spinBox->textFromValue(v);
    if (m_comboBox)
        return m_comboBox->labelOf(v);
    return QString();
}

namespace {

// A number as a person writes it: decimal, or with 0x or 0b before hexadecimal
// or binary digits. No sign, no blanks inside.
bool readNumber(const QString &text, qint64 &number)
{
    QString digits = text;
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    } else if (digits.startsWith(QLatin1String("0b"), Qt::CaseInsensitive)) {
        base = 2;
        digits = digits.mid(2);
    }
    // Twelve digits fit a qint64 in each base, so the conversion below cannot overflow.
    if (digits.isEmpty() || digits.size() > 12)
        return false;
    // Base 2 leaves "01". Checking each digit keeps out a sign, which toLongLong() would accept.
    const QString allowed = QStringLiteral("0123456789abcdef").left(base);
    for (const QChar c : qAsConst(digits)) {
        if (!allowed.contains(c.toLower()))
            return false;
    }
    bool ok = false;
    number = digits.toLongLong(&ok, base);
    return ok;
}

} // namespace

bool Vexo_RegisterWidget::valueOfText(const QString &text, int &value, QString *why) const
{
    const QString given = text.simplified();
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (given.isEmpty())
        return refuse(tr("no value given"));
    if (m_comboBox) {
        // Options come before plain numbers: "011" written as a code must go through codeOfLine(),
        // while readNumber() would take it as eleven.
        for (const QString &line : m_options) {
            const QString shown = Vexo_RegisterComboBox::labelOfLine(Vexo_DisplayText::optionLine(line));
            const QString written = Vexo_RegisterComboBox::labelOfLine(line);
            const QString code = line.section(QLatin1Char(':'), 0, 0).trimmed();
            if (given.compare(written, Qt::CaseInsensitive) == 0 || given.compare(shown, Qt::CaseInsensitive) == 0
                || given == code) {
                value = Vexo_RegisterComboBox::codeOfLine(line);
                return true;
            }
        }
    }
    qint64 number = 0;
    if (!readNumber(given, number))
        return refuse(tr("%1 is neither a number nor one of its values (%2)").arg(given, valuesText()));
    // Compared as qint64 before narrowing: 0x100000001 would turn into 1 as an int. Past the first
    // test the number fits, since mask() is at most 0x7fffffff.
    if (number > mask() || (m_comboBox && m_comboBox->indexOf(int(number)) < 0))
        return refuse(tr("%1 is not one of its values (%2)").arg(given, valuesText()));
    value = int(number);
    return true;
}

QString Vexo_RegisterWidget::valuesText() const
{
    if (!m_comboBox)
        return tr("0 to %1").arg(mask());
    QStringList values;
    for (const QString &line : m_options) {
        values << tr("%1 (%2)").arg(Vexo_RegisterComboBox::codeOfLine(line))
                      .arg(Vexo_RegisterComboBox::labelOfLine(Vexo_DisplayText::optionLine(line)));
    }
    return values.join(QStringLiteral(", "));
}

void Vexo_RegisterWidget::setPendingMark(bool pending, const QString &toolTip)
{
    const QString text = pending ? toolTip : QString();
    if (pending == m_pendingMark && (!m_editor || m_editor->toolTip() == text))
        return;
    m_pendingMark = pending;
    if (!m_editor)
        return;
    QFont font = m_editor->font();
    font.setBold(pending);
    font.setItalic(pending);
    m_editor->setFont(font);
    // A spin box marked for a refused entry shows the reason as its tool tip; setFieldToolTip()
    // holds this text back until that mark is cleared.
    if (m_spinBox)
        m_spinBox->setFieldToolTip(text);
    else
        m_editor->setToolTip(text);
}

// The items are not owned and the pointers are raw, so pass a new list before an item is
// destroyed.
void Vexo_RegisterWidget::setDiagramItems(const QList<Vexo_RegisterFieldItem *> &items)
{
    m_diagramItems = items;
    updateDiagramItems();
}

void Vexo_RegisterWidget::updateDiagramItems()
{
    const int v = value();
    for (Vexo_RegisterFieldItem *item : qAsConst(m_diagramItems)) {
        if (!item)
            continue;
        item->setItemValue(v);
        // The text shows just the bits in the item's mask: value 6 with mask 3 shows the text for
        // 2.
        item->setText(Vexo_DisplayText::translated(Vexo_DisplayText::RegisterContext,
                                                   textForValue(int(quint32(v) & item->mask()))));
        if (QGraphicsScene *scene = item->scene())
            scene->update();
    }
}

Vexo_RegisterWidget *Vexo_RegisterWidget::clone() const
{
    Vexo_RegisterWidget *copy = nullptr;
    if (m_editorKind == ComboBoxEditor) {
        QStringList items;
        if (m_comboBox) {
            for (int i = 0; i < m_comboBox->count(); ++i)
                items.append(m_comboBox->optionLine(i));
        }
        copy = new Vexo_RegisterWidget(items.join(QLatin1Char('\n')));
    } else {
        copy = new Vexo_RegisterWidget(QString());
        if (m_spinBox && copy->m_spinBox)
            copy->m_spinBox->setDisplayFormat(m_spinBox->displayFormat());
    }
    copy->setName(m_name);
    if (m_editor && copy->m_editor)
        copy->m_editor->setObjectName(m_editor->objectName());
    // Range before value: for bits 0 to 7, setStartBit(0) first gives the maximum 1, which would
    // cut a value of 200 already set.
    copy->setStartBit(m_startBit);
    copy->setStopBit(m_stopBit);
    const int v = value();
    if (copy->value() != v)
        copy->setValue(v);
    // The permission is not copied, so the enabled state has to be taken from the editor itself.
    if (copy->m_editor)
        copy->m_editor->setEnabled(!m_editor || m_editor->isEnabled());
    return copy;
}

void Vexo_RegisterWidget::setValue(int n)
{
    if (n == value())
        return;
    if (m_spinBox)
        m_spinBox->setValue(n);
    else if (m_comboBox)
        m_comboBox->setValue(n);
    // Usually emitSignal() has done this already; the call still matters when the editor's signals
    // are blocked.
    updateDiagramItems();
}

void Vexo_RegisterWidget::setValue(bool n)
{
    setValue(n ? 1 : 0);
}

void Vexo_RegisterWidget::setDisabled(int n)
{
    // The permission stays as it is, and the next setPermission() overrides this state.
    if (m_editor)
        m_editor->setDisabled(n != 0);
}

void Vexo_RegisterWidget::setDisabled(bool n)
{
    if (m_editor)
        m_editor->setDisabled(n);
}

void Vexo_RegisterWidget::emitSignal(int)
{
    updateDiagramItems();
    // Read again because the combo box's signal carries a row index, not the option's code.
    const int v = value();
    emit valueChanged(v);
    emit valueChanged(displayText());
}
