// The sensor tab: the device's sensor types and sensors in their tables, the
// buttons that follow the current one, and the activation of a sensor with
// the device hooks.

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

#include "base/vexo_displaytext.h"
#include "diagram/vexo_graphicsproxywidget.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "sensors/vexo_sensorcelldelegate.h"
#include "base/vexo_ui.h"

namespace {

// Marks the renderers created in this file, so that replacing one deletes it only if it was made
// here. A renderer without the mark is left to whoever owns it.
const char *const IconRendererProperty = "vexoSensorIconRenderer";

// Gives the view a new model and releases the selection model of the old one.
void setViewModel(QTableView *view, QAbstractItemModel *model)
{
    // A view creates a fresh selection model for a new model but does not delete the former one,
    // so the pointer has to be taken before setModel().
    QItemSelectionModel *old = view->selectionModel();
    view->setModel(model);
    // The selection model can be the same as before, for instance when the view is given the model
    // it already has; it is then still in use and must stay.
    if (old && old != view->selectionModel())
        old->deleteLater();
}

// The type check makes repeated calls harmless: a view that already has this kind of delegate
// keeps it, instead of gaining another one on each call.
void showCellsTranslated(QTableView *view)
{
    if (!dynamic_cast<Vexo_SensorCellDelegate *>(view->itemDelegate()))
        view->setItemDelegate(new Vexo_SensorCellDelegate(view));
}

// Reads a cell by its column name, so callers don't depend on the column order. Gives an empty
// string when the model is null or no QSqlTableModel, or when the row is out of range.
QString cellText(const QAbstractItemModel *model, int row, const QString &column)
{
    const auto *table = qobject_cast<const QSqlTableModel *>(model);
    if (!table || row < 0 || row >= table->rowCount())
        return QString();
    return table->record(row).value(column).toString();
}

} // namespace

// When type models already exist, the sensor table is detached and its buttons are disabled before
// the catalog is rebuilt, so that nothing can act on a row of the old tables meanwhile.
void Quorlin::setupSensorModels()
{
    showCellsTranslated(ui.tableView_sensorType);
    showCellsTranslated(ui.tableView_sensor);
    if (sensorTypeModel) {
        setViewModel(ui.tableView_sensor, nullptr);
        ui.pushButton_selectSensor->setEnabled(false);
        ui.pushButton_newSensor->setEnabled(false);
        ui.pushButton_copySensor->setEnabled(false);
        ui.pushButton_editSensor->setEnabled(false);
        ui.pushButton_removeSensor->setEnabled(false);
    }
    core->sensors().rebuild(deviceName);
}

void Quorlin::showSensorTypes()
{
    // A null model is passed on too and leaves the table empty. A new model brings a new selection
    // model, which is why the connection below is made on every call; Qt::UniqueConnection
    // prevents a second one if the selection model stayed.
    setViewModel(ui.tableView_sensorType, sensorTypeModel);
    if (!sensorTypeModel)
        return;
    // The sensor table follows the current type however it changes (mouse,
    // arrow keys, type-ahead), not only on a click.
    connect(ui.tableView_sensorType->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Quorlin::updateSensorModel, Qt::UniqueConnection);
    // Columns 0 to 2 are shown and those from 3 on are hidden. Both states are set, whatever the
    // view had before.
    for (int column = 0; column < sensorTypeModel->columnCount(); ++column)
        ui.tableView_sensorType->setColumnHidden(column, column >= 3);
    ui.tableView_sensorType->resizeColumnsToContents();
}

// Puts the sensors of the type in the given row into the sensor table. A type without an entry in
// sensorModels gives a null model and so an empty table.
void Quorlin::updateSensorModel(const QModelIndex &index)
{
    if (!index.isValid() || !sensorTypeModel)
        return;
    const QString type = sensorTypeModel->record(index.row()).value(QStringLiteral("Type")).toString();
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

    // These four act on a current sensor, so they stay off until updateSensorButtons() is told of
    // one. New needs only a type and is decided separately.
    ui.pushButton_selectSensor->setEnabled(false);
    ui.pushButton_copySensor->setEnabled(false);
    ui.pushButton_editSensor->setEnabled(false);
    ui.pushButton_removeSensor->setEnabled(false);
    ui.pushButton_newSensor->setEnabled(type != QLatin1String("DC"));
}

// Select is possible for any current sensor, Edit and Remove only for custom ones. An invalid
// index means that there is no current sensor and turns all four off.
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
    // Only the first letter counts: "Yes" and "y" both mark a custom sensor, while an empty or
    // missing value does not.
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

// The row comes from the index but the part number is read through the table's present model, so
// the index must belong to the model on show. The type is taken from the current row of the type
// table.
void Quorlin::selectSensor(const QModelIndex &index)
{
    const QModelIndex typeIndex = ui.tableView_sensorType->currentIndex();
    if (!index.isValid() || !typeIndex.isValid() || !sensorTypeModel)
        return;
    const QString type = sensorTypeModel->record(typeIndex.row()).value(QStringLiteral("Type")).toString();
    const QString partNumber = cellText(ui.tableView_sensor->model(), index.row(), QStringLiteral("Part_Number"));
    activateSensor(type, partNumber);
}

QSqlRecord Quorlin::findSensorRecord(const QString &type, const QString &partNumber) const
{
    return core->sensors().findSensorRecord(type, partNumber);
}

// Both lookups, the sensor's record and its rule, come before the first change, so a false return
// leaves the active sensor as it was. From there on the steps run through to the end and the
// result is true.
bool Quorlin::activateSensor(const QString &type, const QString &partNumber)
{
    if (type.isEmpty() || partNumber.isEmpty())
        return false;
    const QSqlRecord sensor = findSensorRecord(type, partNumber);
    if (sensor.isEmpty())
        return false;

    QSqlRecord rule;
    if (!core->sensors().findRule(type, sensor, rule)) {
        Vexo_Ui::warning(this, tr("Warning"), core->missingRuleText(type));
        return false;
    }

    const QString icon = rule.value(QStringLiteral("Icon")).toString();
    const QString iconFile = QStringLiteral("images/%1").arg(icon);
    // Without an icon name or a file for it, the picture shown so far stays.
    if (sensorIconItem && !icon.isEmpty() && QFileInfo(iconFile).isFile()) {
        // The item keeps using its renderer until setSharedRenderer() replaces it, so the previous
        // one is deleted only after that. The new renderer is a child of the item and goes with it
        // at the latest.
        QSvgRenderer *previous = sensorIconItem->renderer();
        const bool ownPrevious = previous && previous->property(IconRendererProperty).toBool();
        auto *renderer = new QSvgRenderer(Vexo_DisplayText::translatedPicture(iconFile), sensorIconItem);
        renderer->setProperty(IconRendererProperty, true);
        sensorIconItem->setSharedRenderer(renderer);
        if (ownPrevious)
            delete previous;
    }

    if (sensorCaptionItem)
        sensorCaptionItem->setText(type);

    schematicFile = rule.value(QStringLiteral("Schematic")).toString();

    // The flag is true until this method returns and then takes its former value again, so a
    // nested activation does not clear it too early.
    const QScopedValueRollback<bool> activating(sensorActivating, true);
    Vexo_SensorCatalog::applyRuleFields(rule, registerMap);

    // The updates below are not passed the sensor, so the new type and part number are stored
    // before they run.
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
    core->sensors().clearActiveSensor();
    if (sensorCaptionItem)
        sensorCaptionItem->setText(QString());
    // No picture, as before any sensor.
    if (sensorIconItem && sensorIconItem->renderer() && sensorIconItem->renderer()->isValid()) {
        QSvgRenderer *previous = sensorIconItem->renderer();
        const bool ownPrevious = previous->property(IconRendererProperty).toBool();
        // A renderer with nothing loaded is not valid, so a second call in a row fails the
        // isValid() check above and doesn't create another.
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
        // The range is widened before the value is set, since a spin box limits its value to its
        // range: with 1 to 5 left from a sensor, 0 would become 1.
        input->setRange(-1e9, 1e9);
        input->setSuffix(QString());
        input->setValue(0.0);
    }
    noteChange();
}

bool Quorlin::readCharacteristic(const QSqlRecord &record, const QString &prefix, double &value, QString &unit) const
{
    return Vexo_SensorCatalog::readCharacteristic(record, prefix, value, unit);
}

void Quorlin::updateSensorParameters()
{
    // The qualified call runs the version of Vexo_Device itself, even where the class of core
    // overrides it.
    core->Vexo_Device::updateSensorParameters();
}

void Quorlin::removeSensor()
{
    const QModelIndex typeIndex = ui.tableView_sensorType->currentIndex();
    if (!typeIndex.isValid() || !sensorTypeModel)
        return;
    const QString type = sensorTypeModel->index(typeIndex.row(), 0).data().toString();
    QSqlTableModel *model = sensorModels.value(type);
    const QModelIndex index = ui.tableView_sensor->currentIndex();
    // The current row is only removed if it belongs to the model of the current type; otherwise
    // the same row number would hit a different sensor.
    if (!index.isValid() || !model || index.model() != model)
        return;

    const int row = index.row();
    if (!model->removeRow(row)) {
        Vexo_Ui::warning(this, tr("Remove Sensor Failed"),
                         tr("Can not remove this sensor : %1").arg(model->lastError().text()));
        return;
    }
    saveCustomSensors();

    // The selection stays at the same row number, or goes to the first row if that number no
    // longer exists. With 3 rows left, removing row 1 selects row 1, removing row 3 selects row 0;
    // with none left, next stays -1.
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
    // Called directly because currentRowChanged may not be emitted when the row number stays the
    // same, although another sensor can now be in that row.
    updateSensorButtons(nextIndex);
}
