/*
 * Builds an input form at run time from a table that describes one parameter per row, and moves
 * values between its widgets and text. The constructor makes only the frame; setupFields() fills
 * the grid and enters each input in fieldWidgets, which fieldValue(), setFieldValue() and accept()
 * then consult, so there are no fields before it has run. A required field is stored under its
 * name plus "*", and widgetsOf() spares callers from knowing which form applies. The kind of
 * widget decides how a value is read or shown.
 */
#include "sensors/vexo_customsensordialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <climits>

#include "base/vexo_displaytext.h"
#include "base/messagehandler.h"
#include "sensors/sensorvalues.h"
#include "base/vexo_ui.h"

namespace {

// A field as the form names it: its name in the user's language, with the
// mark of a required field.
QString shownField(const QString &key)
{
    // The mark is not part of the name to look up, so it is cut off first and put back after:
    // "Gain*" is looked up as "Gain".
    const bool required = key.endsWith(QLatin1Char('*'));
    const QString shown = Vexo_DisplayText::sensorFieldName(required ? key.chopped(1) : key);
    return required ? shown + QLatin1Char('*') : shown;
}

// Goes through text, so the cell may be stored as a number or as a string. A missing column or a
// cell that is no plain number gives the fallback.
double cellNumber(const QSqlRecord &record, const char *column, double fallback)
{
    bool ok = false;
    const double value = parsePlainNumber(record.value(QLatin1String(column)).toString().trimmed(), &ok);
    return ok ? value : fallback;
}

QDoubleSpinBox *makeNumberBox(const QString &name, double minimum, double maximum, double value, int decimals)
{
    QDoubleSpinBox *box = new QDoubleSpinBox;
    box->setObjectName(name);
    // Decimals come first because QDoubleSpinBox rounds its limits and value to them: at the
    // default of 2 a limit of 0.00125 would become 0.
    box->setDecimals(decimals);
    if (decimals > 0)
        box->setSingleStep(0.00001);
    // QDoubleSpinBox would collapse a reversed range to its minimum; swapped, 10 and 2 give 2 to
    // 10.
    if (minimum > maximum)
        qSwap(minimum, maximum);
    box->setRange(minimum, maximum);
    // Set after the range, which limits it: a default of 0 in a range of 5 to 10 shows 5.
    box->setValue(value);
    return box;
}

} // namespace

// The still empty grid is placed above the note and the buttons, so the rows setupFields() adds
// later appear over them.
Vexo_CustomSensorDialog::Vexo_CustomSensorDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Vexo_CustomSensorDialog"));
    resize(244, 109);
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/qv-logo.png")));
    setWindowTitle(tr("Custom Sensor"));

    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    verticalLayout->addLayout(gridLayout);

    label_notes = new QLabel(this);
    label_notes->setObjectName(QStringLiteral("label_notes"));
    QFont font = label_notes->font();
    font.setBold(true);
    label_notes->setFont(font);
    label_notes->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    label_notes->setText(tr("Notes:  fileds with * are required"));
    verticalLayout->addWidget(label_notes);

    buttonBox = new QDialogButtonBox(this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &Vexo_CustomSensorDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Call it once per dialog, since grid rows are counted from 0 on each call. Without a connection,
// or when the query fails, the form stays without fields and the reason is only logged.
void Vexo_CustomSensorDialog::setupFields(const QString &prefix)
{
    // The false keeps the look-up from opening a closed connection.
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    if (!db.isValid() || !db.driver()) {
        qDebug("Custom sensor form: no database connection");
        return;
    }
    // A table name cannot be bound as a query parameter, so the driver quotes it as an identifier.
    const QString table = db.driver()->escapeIdentifier(prefix + QStringLiteral("SensorParam"), QSqlDriver::TableName);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(table))) {
        logDebug(query.lastError().text());
        return;
    }

    int row = 0;
    while (query.next()) {
        const QSqlRecord record = query.record();
        const QString required = record.value(QStringLiteral("Required")).toString();
        const QString type = record.value(QStringLiteral("Type")).toString();
        const QString options = record.value(QStringLiteral("Options")).toString();
        QString key = record.value(QStringLiteral("Name")).toString();
        // The test is case-sensitive: a lower-case "y" makes the field required. The marked key is
        // also the one stored in fieldWidgets.
        if (required.startsWith(QLatin1Char('y')))
            key.append(QLatin1Char('*'));

        QLabel *label = new QLabel(shownField(key), this);
        gridLayout->addWidget(label, row, 0);

        // The order of the cases matters. A non-blank option list gives a combo box whatever the
        // type; then an optional parameter gets a line edit even if it is numeric, and can so be
        // left empty, which a spin box cannot. A type not named here gets only its label.
        if (!options.simplified().isEmpty()) {
            QComboBox *combo = new QComboBox(this);
            const QStringList choices = options.split(QLatin1Char(';'));
            // Each item shows a display text but carries the raw choice as data, which is what
            // fieldValue() returns and setFieldValue() searches for.
            for (const QString &choice : choices)
                combo->addItem(Vexo_DisplayText::sensorCell(choice), choice);
            gridLayout->addWidget(combo, row, 1, 1, 3);
            // A repeated parameter name replaces the earlier entry, so look-ups see only the
            // newest widget.
            fieldWidgets.remove(key);
            fieldWidgets.insert(key, combo);
        } else if (required.startsWith(QLatin1Char('n')) || type.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0) {
            QLineEdit *edit = new QLineEdit(this);
            gridLayout->addWidget(edit, row, 1, 1, 3);
            fieldWidgets.remove(key);
            fieldWidgets.insert(key, edit);
        } else if (type.compare(QLatin1String("int"), Qt::CaseInsensitive) == 0
                   || type.compare(QLatin1String("double"), Qt::CaseInsensitive) == 0
                   || type.compare(QLatin1String("range"), Qt::CaseInsensitive) == 0) {
            // A whole number uses the same kind of box with 0 decimals, so reading and setting
            // need no separate case for it.
            const bool isInt = type.compare(QLatin1String("int"), Qt::CaseInsensitive) == 0;
            const bool isRange = type.compare(QLatin1String("range"), Qt::CaseInsensitive) == 0;
            QDoubleSpinBox *lower = makeNumberBox(QStringLiteral("Lower"),
                                                  cellNumber(record, "Lower_End_Min", INT_MIN),
                                                  cellNumber(record, "Lower_End_Max", INT_MAX),
                                                  cellNumber(record, "Lower_End_Default", 0.0), isInt ? 0 : 5);
            lower->setParent(this);
            fieldWidgets.remove(key);
            fieldWidgets.insert(key, lower);
            if (isRange) {
                gridLayout->addWidget(lower, row, 1);
                gridLayout->addWidget(new QLabel(tr("to"), this), row, 2);
                QDoubleSpinBox *upper = makeNumberBox(QStringLiteral("Upper"),
                                                      cellNumber(record, "Upper_End_Min", INT_MIN),
                                                      cellNumber(record, "Upper_End_Max", INT_MAX),
                                                      cellNumber(record, "Upper_End_Default", 0.0), 5);
                upper->setParent(this);
                gridLayout->addWidget(upper, row, 3);
                // Inserted without a remove, so both ends share the key. QMultiMap returns the
                // latest insert first, here the upper box, which is why the ends are told apart by
                // object name and not by position.
                fieldWidgets.insert(key, upper);
            } else {
                gridLayout->addWidget(lower, row, 1, 1, 3);
            }
        }
        ++row;
    }
}

// For a required field both "Gain" and "Gain*" are found; for an optional one only the bare name
// is.
QList<QWidget *> Vexo_CustomSensorDialog::widgetsOf(const QString &name) const
{
    if (fieldWidgets.contains(name))
        return fieldWidgets.values(name);
    const QString required = name + QLatin1Char('*');
    if (fieldWidgets.contains(required))
        return fieldWidgets.values(required);
    return {};
}

QString Vexo_CustomSensorDialog::fieldValue(const QString &name) const
{
    const QList<QWidget *> widgets = widgetsOf(name);
    if (widgets.isEmpty())
        return QString();
    // With no item selected the data is invalid and the result is empty.
    if (const QComboBox *combo = qobject_cast<const QComboBox *>(widgets.first()))
        return combo->currentData().toString();
    if (const QLineEdit *edit = qobject_cast<const QLineEdit *>(widgets.first()))
        return edit->text();

    // Flags tell whether an end exists, because 0 is a valid value for either.
    bool haveLow = false;
    bool haveHigh = false;
    double low = 0.0;
    double high = 0.0;
    for (const QWidget *widget : widgets) {
        const QDoubleSpinBox *box = qobject_cast<const QDoubleSpinBox *>(widget);
        if (!box)
            continue;
        if (box->objectName().startsWith(QLatin1Char('L'), Qt::CaseInsensitive)) {
            low = box->value();
            haveLow = true;
        } else {
            high = box->value();
            haveHigh = true;
        }
    }
    if (!haveLow && !haveHigh)
        return QString();
    if (!haveLow)
        return QString::number(high, 'g', 6);
    // An int or double field has only the lower box and gives one number. Ends of 2 and 10 give "2
    // to 10", ends of 5 and 5 just "5".
    if (!haveHigh || low == high)
        return QString::number(low, 'g', 6);
    return QStringLiteral("%1 to %2").arg(QString::number(low, 'g', 6), QString::number(high, 'g', 6));
}

// Takes the text fieldValue() produces; a single number goes to both ends of a range.
void Vexo_CustomSensorDialog::setFieldValue(const QString &name, const QString &value)
{
    const QList<QWidget *> widgets = widgetsOf(name);
    if (widgets.isEmpty())
        return;
    if (QComboBox *combo = qobject_cast<QComboBox *>(widgets.first())) {
        // Compared with the raw choice, whole and case-sensitive. A value that is not among the
        // choices leaves the selection as it was.
        const int index = combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            combo->setCurrentIndex(index);
        return;
    }
    if (QLineEdit *edit = qobject_cast<QLineEdit *>(widgets.first())) {
        edit->setText(value);
        return;
    }

    // parseRange fills the values exactly when the text has the shape of one
    // part or of two parts around "to", whether or not the numbers parsed.
    double middle = qQNaN();
    double low = qQNaN();
    double high = qQNaN();
    parseRange(value, middle, low, high);
    // NaN can only mean that parseRange() left the values alone, because the number parser refuses
    // "nan" as text.
    if (qIsNaN(low) || qIsNaN(high))
        return;
    for (QWidget *widget : widgets) {
        QDoubleSpinBox *box = qobject_cast<QDoubleSpinBox *>(widget);
        if (!box)
            continue;
        // The box rounds and limits what it is given, so it may show another number than the text
        // held.
        if (box->objectName().startsWith(QLatin1Char('L'), Qt::CaseInsensitive))
            box->setValue(low);
        else
            box->setValue(high);
    }
}

// Stops at the first empty required field in key order. A spin box always yields a number, so the
// check concerns line edits and combo boxes; a range appears twice among the keys, which merely
// repeats its check.
void Vexo_CustomSensorDialog::accept()
{
    const QList<QString> keys = fieldWidgets.keys();
    for (const QString &key : keys) {
        if (key.endsWith(QLatin1Char('*')) && fieldValue(key).isEmpty()) {
            Vexo_Ui::warning(this, tr("Required field"), tr("Field %1 can not be empty").arg(shownField(key)));
            return;
        }
    }
    QDialog::accept();
}
