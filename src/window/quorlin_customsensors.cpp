// Custom sensors: the new/copy/edit flow through the custom sensor dialog;
// the device's sensors keep them, in the user's file.

#include "window/quorlin.h"

#include <QSqlTableModel>
#include <memory>

#include "base/vexo_ui.h"
#include "sensors/vexo_customsensordialog.h"

// Mode 2 needs a selected sensor; modes 1 and 2 fill the dialog from the selected one, and any
// other mode leaves the fields as the dialog set them up.
void Quorlin::runCustomSensorDialog(int mode)
{
    const QModelIndex typeIndex = ui.tableView_sensorType->currentIndex();
    if (!typeIndex.isValid() || !sensorTypeModel)
        return;
    const QString type = sensorTypeModel->index(typeIndex.row(), 0).data().toString();
    QSqlTableModel *model = sensorModels.value(type);
    if (!model)
        return;

    // The sensor table may still show another type's model, where the same row number would mean
    // an unrelated sensor; such a selection counts as none.
    const QModelIndex sensorIndex = ui.tableView_sensor->currentIndex();
    const bool haveSource = sensorIndex.isValid() && sensorIndex.model() == model;
    if (mode == 2 && !haveSource)
        return;
    // Without a source the row is -1: mode 1 then still goes on, with nothing copied into the
    // dialog.
    const int sourceRow = haveSource ? sensorIndex.row() : -1;

    std::unique_ptr<Vexo_CustomSensorDialog> dialog(new Vexo_CustomSensorDialog);
    dialog->setupFields(type.compare(QLatin1String("Oxygen"), Qt::CaseInsensitive) == 0 ? type
                                                                                        : QStringLiteral("Gas"));

    // The model's record without a row carries just the column names, which are also the keys of
    // the dialog's fields.
    const QSqlRecord columns = model->record();
    const QSqlRecord source = haveSource ? model->record(sourceRow) : QSqlRecord();
    if ((mode == 1 || mode == 2) && haveSource) {
        for (int i = 0; i < columns.count(); ++i)
            dialog->setFieldValue(columns.fieldName(i), source.value(columns.fieldName(i)).toString());
    }

    if (Vexo_Ui::exec(dialog.get()) != QDialog::Accepted)
        return;

    QSqlRecord record = columns;
    for (int i = 0; i < record.count(); ++i)
        record.setValue(i, dialog->fieldValue(record.fieldName(i)));
    dialog.reset();

    // A negative row ends the flow before anything is saved or selected.
    const int row = core->sensors().addCustomSensor(type, record, mode, sourceRow);
    if (row < 0)
        return;
    // Kept at once: a session that ends without a close (a logout, a crash)
    // does not lose it.
    saveCustomSensors();

    // The row belongs to this model, so it is selected only while the table shows that model.
    if (ui.tableView_sensor->model() == model) {
        const QModelIndex index = model->index(row, 0);
        ui.tableView_sensor->setCurrentIndex(index);
        ui.tableView_sensor->selectRow(row);
        updateSensorButtons(index);
    }
}

QDomElement Quorlin::customSensorComponent(QDomDocument &doc, const QSqlRecord &record) const
{
    return Vexo_SensorCatalog::customSensorComponent(doc, record);
}

void Quorlin::saveCustomSensors()
{
    core->sensors().save();
}

QString Quorlin::matchSensorType(const QString &type)
{
    return core->sensors().matchSensorType(type);
}

// The node is passed by value but shares its data with the caller's element, so loadSensorsList()
// sees a type rewritten here.
bool Quorlin::loadCustomSensorNode(QDomNode node)
{
    return core->sensors().loadCustomSensorNode(node);
}

void Quorlin::loadCustomSensors()
{
    core->sensors().load();
}
