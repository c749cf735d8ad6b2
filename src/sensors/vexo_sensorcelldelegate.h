#ifndef VEXO_SENSORCELLDELEGATE_H
#define VEXO_SENSORCELLDELEGATE_H

// Shows the cells of a sensor table as the user reads them: numbers and
// ranges in the user's number format, texts in the user's language. The
// first column (the part number, the type) is a name and shown as it is; the
// model keeps the database's texts, by which every look-up goes.

#include <QStyledItemDelegate>

#include "base/vexo_displaytext.h"

class Vexo_SensorCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text shown for the cell.
    static QString shownText(const QModelIndex &index)
    {
        const QString text = index.data().toString();
        return index.column() > 0 ? Vexo_DisplayText::sensorCell(text) : text;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = shownText(index);
    }
};

#endif
