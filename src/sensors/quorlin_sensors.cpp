// Sensor types and sensors from the device database, the active sensor and
// its rule.

#include "window/quorlin.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QGraphicsSvgItem>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QSvgRenderer>

#include "base/messagehandler.h"
#include "diagram/vexo_graphicsproxywidget.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "base/vexo_ui.h"

namespace {

// Marks the renderers created in activateSensor() and clearActiveSensor(). Only a renderer that
// carries this property is deleted when it is replaced; one without it is left to its own owner.
const char *const IconRendererProperty = "vexoSensorIconRenderer";
// Kept on the type model, this names the device the models were built for, which may no longer be
// deviceName when they are replaced.
const char *const ModelDeviceProperty = "vexoDeviceName";

// The false argument keeps the look-up from opening a closed connection as a side effect.
QSqlDatabase defaultConnection()
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
}

// A table model over a table whose name comes from data. The model quotes
// the name as an identifier in every statement it makes, except a name that
// the driver would take as quoted already ("[...]" or "\"...\""); such a
// name is not used at all, so data can only ever name a table.
QSqlTableModel *createTableModel(const QString &table)
{
    auto *model = new QSqlTableModel(nullptr, defaultConnection());
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    const bool usable = !table.contains(QLatin1Char('[')) && !table.contains(QLatin1Char(']'))
                        && !table.startsWith(QLatin1Char('"')) && !table.endsWith(QLatin1Char('"'));
    if (!usable) {
        // The model returned here has no table, so it has no rows or columns. Callers can loop
        // over it without testing for null.
        qDebug("The sensor type name %s cannot name a table", qUtf8Printable(table));
        return model;
    }
    // A failed select() is only logged and the model is still returned, so a type without a
    // matching table shows up as an empty list.
    model->setTable(table);
    if (!model->select())
        logDebug(model->lastError().text());
    // The model hands out its rows in pieces (256 at a time from SQLite);
    // every look-up and the custom rows appended at the end need all of them.
    while (model->canFetchMore())
        model->fetchMore();
    return model;
}

// Gives the view a new model and releases the selection model of the old one.
void setViewModel(QTableView *view, QAbstractItemModel *model)
{
    // The old selection model has to be fetched first, because setModel() installs a new one
    // without deleting the old. If the view already shows the given model, setModel() changes
    // nothing and both pointers are equal, hence the test before the release.
    QItemSelectionModel *old = view->selectionModel();
    view->setModel(model);
    if (old && old != view->selectionModel())
        old->deleteLater();
}

// Reads by database field name, so changed header texts do not matter. A model of another class, a
// row out of range or an unknown column all give an empty string.
QString cellText(const QAbstractItemModel *model, int row, const QString &column)
{
    const auto *table = qobject_cast<const QSqlTableModel *>(model);
    if (!table || row < 0 || row >= table->rowCount())
        return QString();
    return table->record(row).value(column).toString();
}

} // namespace

// Builds the type model and then one sensor model per type, kept in sensorModels under the type's
// name. On a rebuild the old custom sensors are saved first, the views are moved off the old
// models next, and only then are those models deleted.
void Quorlin::setupSensorModels()
{
    // A rebuild (another device database): the custom sensors of the models
    // being replaced are written to their device's file first, so that they
    // are not lost with the models.
    QSqlTableModel *previousTypeModel = sensorTypeModel;
    // The pointers are copied out because sensorModels is cleared below, before the models can be
    // deleted.
    const QList<QSqlTableModel *> previousModels = sensorModels.values();
    if (sensorTypeModel) {
        const QString previousDevice = sensorTypeModel->property(ModelDeviceProperty).toString();
        if (!previousDevice.isEmpty()) {
            const QString current = deviceName;
            // saveCustomSensors() takes no device argument, so deviceName is switched to the old
            // device for the call and put back right after it.
            deviceName = previousDevice;
            saveCustomSensors();
            deviceName = current;
        }
        setViewModel(ui.tableView_sensor, nullptr);
        sensorModels.clear();
        sensorTypeModel = nullptr;
        ui.pushButton_selectSensor->setEnabled(false);
        ui.pushButton_newSensor->setEnabled(false);
        ui.pushButton_copySensor->setEnabled(false);
        ui.pushButton_editSensor->setEnabled(false);
        ui.pushButton_removeSensor->setEnabled(false);
    }

    // The type table goes from the old model straight to the new one; the
    // old models are deleted once no view shows them.
    sensorTypeModel = createTableModel(QStringLiteral("sensorType"));
    sensorTypeModel->setProperty(ModelDeviceProperty, deviceName);
    setViewModel(ui.tableView_sensorType, sensorTypeModel);
    qDeleteAll(previousModels);
    delete previousTypeModel;
    // The sensor table follows the current type however it changes (mouse,
    // arrow keys, type-ahead), not only on a click.
    connect(ui.tableView_sensorType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Quorlin::updateSensorModel, Qt::UniqueConnection);
    // Only columns 0 to 2 of the type table stay visible.
    for (int column = 0; column < sensorTypeModel->columnCount(); ++column)
        ui.tableView_sensorType->setColumnHidden(column, column >= 3);
    ui.tableView_sensorType->resizeColumnsToContents();

    for (int row = 0; row < sensorTypeModel->rowCount(); ++row) {
        const QString type = sensorTypeModel->record(row).value(QStringLiteral("Type")).toString();
        QSqlTableModel *model = createTableModel(type);
        for (int column = 0; column < model->columnCount(); ++column) {
            QString header = model->headerData(column, Qt::Horizontal).toString();
            // A field such as Part_Number gets a header on two lines, "Part" above "Number". The
            // field name itself is unchanged, so look-ups by "Part_Number" still work.
            header.replace(QLatin1Char('_'), QLatin1Char('\n'));
            model->setHeaderData(column, Qt::Horizontal, header);
        }
        // If two rows name the same type, the later model takes the place of the earlier one.
        // Without the delete, insert() would overwrite the only pointer to it.
        if (QSqlTableModel *earlier = sensorModels.value(type))
            delete earlier;
        sensorModels.insert(type, model);
    }

    // This comes last because custom rows go into the type models, which must exist and be fully
    // fetched by then.
    loadCustomSensors();
}

void Quorlin::updateSensorModel(const QModelIndex &index)
{
    if (!index.isValid() || !sensorTypeModel)
        return;
    const QString type = sensorTypeModel->record(index.row()).value(QStringLiteral("Type")).toString();
    // A type without a model yields null here, which leaves the sensor view empty.
    setViewModel(ui.tableView_sensor, sensorModels.value(type));
    // Likewise the buttons follow the current sensor, so Edit and Remove
    // never act on a row they were not enabled for.
    if (QItemSelectionModel *selection = ui.tableView_sensor->selectionModel())
        connect(selection, &QItemSelectionModel::currentRowChanged, this, &Quorlin::updateSensorButtons,
                Qt::UniqueConnection);
    ui.tableView_sensor->setColumnWidth(0, 100);
    ui.tableView_sensor->resizeColumnsToContents();
    // Sizing to contents leaves the last column at its content width until
    // the view is next resized; setting the stretch again lets it fill the
    // rest of the table's width now.
    QHeaderView *header = ui.tableView_sensor->horizontalHeader();
    if (header->stretchLastSection()) {
        header->setStretchLastSection(false);
        header->setStretchLastSection(true);
    }

    // The four buttons that act on a row stay off until a row becomes current. New depends on the
    // type alone and is off for "DC".
    ui.pushButton_selectSensor->setEnabled(false);
    ui.pushButton_copySensor->setEnabled(false);
    ui.pushButton_editSensor->setEnabled(false);
    ui.pushButton_removeSensor->setEnabled(false);
    ui.pushButton_newSensor->setEnabled(type != QLatin1String("DC"));
}

void Quorlin::updateSensorButtons(const QModelIndex &index)
{
    if (!index.isValid()) {
        ui.pushButton_selectSensor->setEnabled(false);
        ui.pushButton_copySensor->setEnabled(false);
        ui.pushButton_editSensor->setEnabled(false);
        ui.pushButton_removeSensor->setEnabled(false);
        return;
    }
    const QString partNumber = cellText(index.model(), index.row(), QStringLiteral("Part_Number"));
    // "Yes", "yes" and "y" all count as custom. A table without a Custom column gives an empty
    // string, so its rows cannot be edited or removed.
    const bool custom = cellText(index.model(), index.row(), QStringLiteral("Custom"))
                            .startsWith(QLatin1Char('y'), Qt::CaseInsensitive);
    ui.pushButton_selectSensor->setEnabled(true);
    ui.pushButton_copySensor->setEnabled(partNumber.compare(QLatin1String("DC"), Qt::CaseInsensitive) != 0);
    ui.pushButton_editSensor->setEnabled(custom);
    ui.pushButton_removeSensor->setEnabled(custom);
}

void Quorlin::selectSensor()
{
    selectSensor(ui.tableView_sensor->currentIndex());
}

// The index must belong to the model the sensor view shows, since only its row is used to read the
// part number from that model.
void Quorlin::selectSensor(const QModelIndex &index)
{
    const QModelIndex typeIndex = ui.tableView_sensorType->currentIndex();
    if (!index.isValid() || !typeIndex.isValid() || !sensorTypeModel)
        return;
    const QString type = sensorTypeModel->record(typeIndex.row()).value(QStringLiteral("Type")).toString();
    const QString partNumber = cellText(ui.tableView_sensor->model(), index.row(), QStringLiteral("Part_Number"));
    activateSensor(type, partNumber);
}

// Searches the first column of the type's model and returns the first match, or an empty record if
// there is none. Case and extra white space are ignored, so " ab  12" finds "AB 12", but the type
// must match exactly.
QSqlRecord Quorlin::findSensorRecord(const QString &type, const QString &partNumber) const
{
    const QString wanted = partNumber.simplified();
    const QSqlTableModel *model = sensorModels.value(type);
    if (!model)
        return QSqlRecord();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QSqlRecord record = model->record(row);
        if (record.isEmpty())
            continue;
        if (record.value(0).toString().simplified().compare(wanted, Qt::CaseInsensitive) == 0)
            return record;
    }
    return QSqlRecord();
}

// Makes a sensor active in two stages. The sensor's record and its rule are looked up first, and a
// false return from there leaves the active sensor as it was. After that the icon, caption,
// registers and inputs are changed and the result is true.
bool Quorlin::activateSensor(const QString &type, const QString &partNumber)
{
    if (type.isEmpty() || partNumber.isEmpty())
        return false;
    const QSqlRecord sensor = findSensorRecord(type, partNumber);
    if (sensor.isEmpty())
        return false;

    QSqlQuery query(defaultConnection());
    // Types whose table has a Number_of_Wire column have their rule chosen by wire count as well.
    // Both sides are compared as text, so a stored integer 3 matches the bound string "3".
    const bool byWires = sensor.contains(QStringLiteral("Number_of_Wire"));
    if (byWires) {
        query.prepare(QStringLiteral("SELECT * FROM sensorRule WHERE Type = ? AND CAST(Number_of_Wire AS TEXT) = ?"));
        query.addBindValue(type);
        query.addBindValue(sensor.value(QStringLiteral("Number_of_Wire")).toString());
    } else {
        query.prepare(QStringLiteral("SELECT * FROM sensorRule WHERE Type = ?"));
        query.addBindValue(type);
    }
    // Only the first matching rule is used. An empty result is not an SQL error, so it gives the
    // warning but no log entry.
    const bool found = query.exec() && query.next();
    if (!found) {
        if (query.lastError().isValid())
            logDebug(query.lastError().text());
        Vexo_Ui::warning(this, tr("Warning"),
                         tr("Add sensor rule can not be found in the database for sensor type: %1").arg(type));
        return false;
    }
    const QSqlRecord rule = query.record();

    const QString icon = rule.value(QStringLiteral("Icon")).toString();
    const QString iconFile = QStringLiteral("images/%1").arg(icon);
    // Without an icon name or an existing file, the previous picture stays.
    if (sensorIconItem && !icon.isEmpty() && QFileInfo(iconFile).isFile()) {
        QSvgRenderer *previous = sensorIconItem->renderer();
        const bool ownPrevious = previous && previous->property(IconRendererProperty).toBool();
        auto *renderer = new QSvgRenderer(iconFile, sensorIconItem);
        renderer->setProperty(IconRendererProperty, true);
        // The item must be given the new renderer before the previous one is deleted, or it would
        // be left pointing at a deleted object.
        sensorIconItem->setSharedRenderer(renderer);
        if (ownPrevious)
            delete previous;
    }

    if (sensorCaptionItem)
        sensorCaptionItem->setText(type);

    schematicFile = rule.value(QStringLiteral("Schematic")).toString();

    // The flag is set until the function returns and then goes back to its former value, so it
    // covers the register writes and all the updates below.
    const QScopedValueRollback<bool> activating(sensorActivating, true);
    if (registerMap) {
        for (int i = 0; i < rule.count(); ++i) {
            // Rule columns double as register names: a column with a register widget sets that
            // widget, and one without is skipped. A value that does not convert to an integer
            // leaves its widget alone.
            Vexo_RegisterWidget *field = registerMap->registerWidget(rule.fieldName(i), 0, false);
            if (!field)
                continue;
            bool isNumber = false;
            const int value = rule.value(i).toInt(&isNumber);
            if (isNumber)
                field->setValue(value);
        }
    }

    // Both names must be set before updateSensorParameters(), which finds the sensor's record
    // through them.
    currentSensorType = type;
    currentPartNumber = partNumber;

    updateSensorParameters();
    updateDisplayModes();
    if (!configurationLoading)
        applySensorConfiguration();
    if (ui.groupBox_yScale->isChecked()) {
        updateYScaleRangeMap();
        updateYScaleInputs();
    }
    ui.tab_measurement->setEnabled(true);
    ui.tabWidget_centralWidget->setCurrentIndex(0);
    updatePerformanceEstimates();
    if (boardSettingProxy)
        boardSettingProxy->setVisible(true);
    // An undo goes back to a sensor whose board the user has set up already.
    if (!restoringConfiguration)
        showBoardConfiguration(type);
    noteChange();
    return true;
}

void Quorlin::clearActiveSensor()
{
    currentSensorType.clear();
    currentPartNumber.clear();
    schematicFile.clear();
    if (sensorCaptionItem)
        sensorCaptionItem->setText(QString());
    // No picture, as before any sensor.
    if (sensorIconItem && sensorIconItem->renderer() && sensorIconItem->renderer()->isValid()) {
        // A renderer with nothing loaded is not valid, so clearing a second time does not create
        // another empty one.
        QSvgRenderer *previous = sensorIconItem->renderer();
        const bool ownPrevious = previous->property(IconRendererProperty).toBool();
        auto *empty = new QSvgRenderer(sensorIconItem);
        empty->setProperty(IconRendererProperty, true);
        sensorIconItem->setSharedRenderer(empty);
        if (ownPrevious)
            delete previous;
    }
    if (boardSettingProxy)
        boardSettingProxy->setVisible(false);
    ui.tab_measurement->setEnabled(false);
    // The characteristics inputs as they are before any sensor.
    for (Vexo_CustomInputSpinBox *input : {ui.doubleSpinBox_sensitivity, ui.doubleSpinBox_offset}) {
        // The range is widened before the value is set, so that 0.0 is not held to the limits of
        // the previous sensor.
        input->setRange(-1e9, 1e9);
        input->setSuffix(QString());
        input->setValue(0.0);
    }
    noteChange();
}

bool Quorlin::readCharacteristic(const QSqlRecord &record, const QString &prefix, double &value, QString &unit) const
{
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        value = record.value(i).toDouble();
        const int open = name.lastIndexOf(QLatin1Char('('));
        const int close = name.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < 0 || close < open)
            unit.clear();
        else
            unit = name.mid(open + 1, close - open - 1).simplified();
        return true;
    }
    return false;
}

void Quorlin::updateSensorParameters()
{
    const QSqlRecord record = findSensorRecord(currentSensorType, currentPartNumber);
    double value = 0.0;
    QString unit;

    // The prefix includes the bracket, so a field such as "Sensitivity_Error" does not match. A
    // characteristic that is not found only disables its input; the value and suffix shown there
    // stay.
    const bool sensitivity = readCharacteristic(record, QStringLiteral("Sensitivity_("), value, unit);
    ui.doubleSpinBox_sensitivity->setEnabled(sensitivity);
    if (sensitivity) {
        ui.doubleSpinBox_sensitivity->setValue(value);
        ui.doubleSpinBox_sensitivity->setSuffix(unit);
    }

    const bool offset = readCharacteristic(record, QStringLiteral("Offset_("), value, unit);
    ui.doubleSpinBox_offset->setEnabled(offset);
    if (offset) {
        ui.doubleSpinBox_offset->setValue(value);
        ui.doubleSpinBox_offset->setSuffix(unit);
    }
}

void Quorlin::removeSensor()
{
    const QModelIndex typeIndex = ui.tableView_sensorType->currentIndex();
    if (!typeIndex.isValid() || !sensorTypeModel)
        return;
    // The type is read from column 0 here and from the field "Type" elsewhere. Both must hold the
    // same text, as it is the key into sensorModels.
    const QString type = sensorTypeModel->index(typeIndex.row(), 0).data().toString();
    QSqlTableModel *model = sensorModels.value(type);
    const QModelIndex index = ui.tableView_sensor->currentIndex();
    // The selected row counts only if the view shows this type's model; otherwise the row number
    // would point into another table.
    if (!index.isValid() || !model || index.model() != model)
        return;

    const int row = index.row();
    // With manual submit, a row inserted but not yet submitted leaves the model at once, while a
    // row already in the table is only marked for deletion until a submit.
    if (!model->removeRow(row)) {
        Vexo_Ui::warning(this, tr("Remove Sensor Failed"),
                         tr("Can not remove this sensor : %1").arg(model->lastError().text()));
        return;
    }
    // Saving follows the removal so that the file no longer holds the sensor.
    saveCustomSensors();

    // The row that moves up into the gap is selected next. With five rows, removing row 2 selects
    // the new row 2, while removing row 4 leaves no row 4 and selects row 0. Once the model is
    // empty, nothing is selected.
    int next = -1;
    if (row < model->rowCount())
        next = row;
    else if (model->rowCount() > 0)
        next = 0;
    const QModelIndex nextIndex = next >= 0 ? model->index(next, 0) : QModelIndex();
    if (nextIndex.isValid()) {
        ui.tableView_sensor->setCurrentIndex(nextIndex);
        ui.tableView_sensor->selectRow(next);
    } else {
        ui.tableView_sensor->clearSelection();
        ui.tableView_sensor->setCurrentIndex(QModelIndex());
    }
    // Called directly because the view may already have moved its current index during the
    // removal, in which case setCurrentIndex() emits no change and the buttons would keep their
    // old state.
    updateSensorButtons(nextIndex);
}
