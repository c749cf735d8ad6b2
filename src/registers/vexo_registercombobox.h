#ifndef VEXO_REGISTERCOMBOBOX_H
#define VEXO_REGISTERCOMBOBOX_H

// The editor of a register bit field with options. Every item is an option
// line "code : label", shown with its label in the user's language; the code
// is a binary number. Codes and labels are read from the line as written.

#include <QComboBox>

class Vexo_RegisterComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit Vexo_RegisterComboBox(QWidget *parent = nullptr);

    // Code and label of an option line (code 0 when it is not binary).
    static int codeOfLine(const QString &line);
    static QString labelOfLine(const QString &line);

    // Adds an item for the option line, shown translated.
    void addOption(const QString &line);
    // The option line of the item at index as written (its text for an item
    // added otherwise).
    QString optionLine(int index) const;

    // The code / label of the item at index (-1: the current item).
    int value(int index = -1) const;
    QString label(int index = -1) const;
    // The label of the first item carrying the code; empty if none.
    QString labelOf(int code) const;
    // Index of the first item carrying the code; -1 if none.
    int indexOf(int code) const;

    // Room for the whole of the widest item: the toolkit measures items by
    // their ink, which for some texts is narrower than the room drawing
    // them takes (the last letter of a label would be cut off).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Makes the first item carrying the code current; no change if none does.
    void setValue(int val);
};

#endif
