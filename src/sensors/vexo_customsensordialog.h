#ifndef VEXO_CUSTOMSENSORDIALOG_H
#define VEXO_CUSTOMSENSORDIALOG_H

// The form for a custom sensor. It has no fixed fields: setupFields() builds
// one row per parameter from the parameter description table
// "<prefix>SensorParam" of the device database.

#include <QDialog>
#include <QList>
#include <QMultiMap>
#include <QString>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;

class Vexo_CustomSensorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit Vexo_CustomSensorDialog(QWidget *parent = nullptr);

    // Builds the form from "<prefix>SensorParam" on the default connection.
    void setupFields(const QString &prefix);
    // Current value of a field ("Name" or "Name*") as text; empty if there is
    // no such field. A range reads "low to high", or one number when both
    // ends are equal.
    QString fieldValue(const QString &name) const;
    // Shows a value in a field; does nothing if there is no such field.
    void setFieldValue(const QString &name, const QString &value);

    // Field key (the parameter name, with "*" when required) to its input
    // widgets: two spin boxes ("Lower", "Upper") for a range, one widget else.
    const QMultiMap<QString, QWidget *> &fields() const { return fieldWidgets; }

public slots:
    // Accepts only when every required field has a value; otherwise shows the
    // "Required field" warning and stays open.
    void accept() override;

private:
    QList<QWidget *> widgetsOf(const QString &name) const;

    QVBoxLayout *verticalLayout = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *label_notes = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QMultiMap<QString, QWidget *> fieldWidgets;
};

#endif
