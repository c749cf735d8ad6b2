#ifndef VEXO_REGISTERWIDGET_H
#define VEXO_REGISTERWIDGET_H

// One bit field of a chip register: its record in the register model (name,
// bit range, permission, shadow value) and the adapter to the editor that
// holds and shows its current value. Fields without options are edited in a
// spin box, fields with options ("code : label" lines) in a combo box.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "registers/vexo_registercombobox.h"
#include "registers/vexo_registerfielditem.h"
#include "registers/vexo_registerspinbox.h"

class QWidget;

class Vexo_RegisterWidget : public QObject
{
    Q_OBJECT
public:
    enum EditorKind { SpinBoxEditor = 0, ComboBoxEditor = 1 };

    explicit Vexo_RegisterWidget(const QString &options = QString(), QObject *parent = nullptr);
    // Deletes the editor unless a widget tree has taken it over.
    ~Vexo_RegisterWidget() override;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString permission() const { return m_permission; }
    // Stores the permission; the editor is enabled exactly when it has no "ro".
    void setPermission(const QString &permission);
    QStringList options() const { return m_options; }
    QString tooltip() const { return m_tooltip; }
    void setTooltip(const QString &tooltip) { m_tooltip = tooltip; }

    int startBit() const { return m_startBit; }
    int stopBit() const { return m_stopBit; }
    void setStartBit(int bit);
    void setStopBit(int bit);
    // stopBit - startBit + 1, and 2^width - 1 (0 for an empty range).
    int width() const { return m_stopBit - m_startBit + 1; }
    int mask() const;
    // Takes out the option lines whose code does not fit into the field's
    // bits (a database fault) and returns them: such a code would otherwise
    // reach into the neighbouring field's bits of the register. Call once
    // the bit range is set.
    QStringList refuseWideOptions();

    int shadow() const { return m_shadow; }
    void updateShadow();
    // The chip's value of the field is not known (UnknownShadow): any write
    // of the register, changed-only or not, writes it.
    void forgetShadow() { m_shadow = UnknownShadow; }
    // The field's bits of a register value read from the chip, whether or
    // not the editor has that value to show.
    void setShadowFromRegister(int registerValue);
    static constexpr int UnknownShadow = -1;
    void setResetValue(int v);
    bool needsWrite(bool changedOnly) const;
    // The permission rule: a "wo" (write only) register cannot be read, a
    // "ro" (read only) one cannot be written.
    static bool permitsRead(const QString &permission);
    static bool permitsWrite(const QString &permission);
    bool isReadable() const;
    bool isWritable() const;

    int value() const;
    int registerBits() const;
    void setRegisterValue(int registerValue);

    QString displayText(int index = -1) const;
    QString textForValue(int v) const;

    // The value a text stands for in the field, as a person gives it: a
    // label of one of its options (as written or as shown in the user's
    // language, in any case), an option's code as written ("011"), or a
    // number, decimal, 0x hexadecimal or 0b binary, that the field holds
    // (one of its codes, for a field with options). False, with what is
    // wrong in why, for any other text.
    bool valueOfText(const QString &text, int &value, QString *why = nullptr) const;
    // The values the field takes, for a person: "0 to 255", or its codes
    // with their labels ("0 (Disabled), 1 (Enabled)").
    QString valuesText() const;

    QWidget *editor() const { return m_editor; }
    int editorKind() const { return m_editorKind; }
    Vexo_RegisterSpinBox *spinBox() const { return m_spinBox; }
    Vexo_RegisterComboBox *comboBox() const { return m_comboBox; }

    // Marks the editor (a bold, slanted value) with the tool tip saying why,
    // or takes the mark off: the value differs from what the chip was last
    // given and has not been written yet.
    void setPendingMark(bool pending, const QString &toolTip = QString());
    bool hasPendingMark() const { return m_pendingMark; }

    QList<Vexo_RegisterFieldItem *> diagramItems() const { return m_diagramItems; }
    void setDiagramItems(const QList<Vexo_RegisterFieldItem *> &items);
    void updateDiagramItems();

    // An independent copy with the same editor contents, name and range; no
    // permission, no diagram items, shadow 0. The caller owns it.
    Vexo_RegisterWidget *clone() const;

signals:
    void valueChanged(int value);
    void valueChanged(const QString &text);

public slots:
    void setValue(int n);
    void setValue(bool n);
    void setDisabled(int n);
    void setDisabled(bool n);

private slots:
    void emitSignal(int);

private:
    void applyRange();

    QString m_name;
    QString m_permission;
    QStringList m_options;
    QString m_tooltip;
    int m_startBit = 0;
    int m_stopBit = 0;
    int m_shadow = 0;
    QPointer<Vexo_RegisterSpinBox> m_spinBox;
    QPointer<Vexo_RegisterComboBox> m_comboBox;
    QPointer<QWidget> m_editor;
    int m_editorKind = SpinBoxEditor;
    QList<Vexo_RegisterFieldItem *> m_diagramItems;
    bool m_pendingMark = false;
};

#endif
