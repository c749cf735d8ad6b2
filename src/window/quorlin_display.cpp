// Display of the converted series: the plotted quantity, the plot's scales,
// the measured-performance figures and the fixed value range inputs.
#include "window/quorlin.h"

#include <QAction>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <algorithm>
#include <qwt_plot.h>

#include "measurement/vexo_qwtplotform.h"
#include "measurement/vexo_seriesview.h"
#include "measurement/vexo_statistics.h"

namespace {

const int measuredRows = 3;

void setCell(QTableWidget *table, int row, const QString &text)
{
    if (QTableWidgetItem *item = table->item(row, 0))
        item->setText(text);
    else
        table->setItem(row, 0, new QTableWidgetItem(text));
}

} // namespace

void Quorlin::setupMeasuredPerformanceTable()
{
    QTableWidget *table = ui.tableWidget_measuredSystemPerformance;
    table->clear();
    table->setColumnCount(1);
    table->setRowCount(measuredRows);
    table->setHorizontalHeaderLabels(QStringList() << tr("Value"));
    table->setVerticalHeaderLabels(QStringList() << tr("Mean") << tr("Peak-to-Peak") << tr("RMS Noise"));
    for (int row = 0; row < measuredRows; ++row)
        table->setItem(row, 0, new QTableWidgetItem(tr("N/A")));
}

void Quorlin::watchDisplayItems()
{
    QAbstractItemModel *items = ui.comboBox_display->model();
    // An item whose text changes names another quantity from now on (the
    // operation mode or the sensor type changed).
    connect(items, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                    return;
                forgetDisplayItems(topLeft.row(), bottomRight.row());
                const int current = ui.comboBox_display->currentIndex();
                if (current >= topLeft.row() && current <= bottomRight.row())
                    displayIndexChanged(current);
            });
    // Before the list moves its current index over the changed rows.
    connect(items, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                forgetDisplayItems(first, last);
                moveDisplayKeys(last + 1, first - last - 1);
            });
    connect(items, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { moveDisplayKeys(first, last - first + 1); });
}

void Quorlin::forgetDisplayItems(int first, int last)
{
    for (int row = first; row <= last; ++row)
        displayValues.remove(row);
    if (yScaleMode >= first && yScaleMode <= last)
        yScaleMode = LostYScaleQuantity;
}

void Quorlin::moveDisplayKeys(int from, int by)
{
    QMap<int, Vexo_Series> moved;
    for (auto it = displayValues.begin(); it != displayValues.end(); ++it)
        moved.insert(it.key() >= from ? it.key() + by : it.key(), std::move(it.value()));
    displayValues.swap(moved);
    if (yScaleMode >= from)
        yScaleMode += by;
}

int Quorlin::yScaleInputMode() const
{
    return yScaleMode >= 0 ? yScaleMode : ui.comboBox_display->currentIndex();
}

void Quorlin::carryYScaleRange(int displayMode)
{
    if (displayMode < 0 || displayMode == yScaleMode)
        return;
    const int from = yScaleMode;
    // A range in use is carried into the new quantity; one that is not (the
    // box unticked: the inputs' numbers were never chosen for a plot) would
    // turn into numbers that mean nothing there.
    const bool carried = from >= 0 && ui.groupBox_yScale->isChecked();
    if (carried)
        updateYScaleRangeMap(); // still from the quantity the inputs are in
    else
        yScaleRangeMap.clear();
    yScaleMode = displayMode;
    if (from == NoYScaleQuantity)
        return;
    if (from == LostYScaleQuantity) {
        // Nothing to convert the range from any more; kept as it is it would
        // be read in another unit.
        ui.groupBox_yScale->setChecked(false);
    }
    if (!carried)
        showYScaleSpan();
    updateYScaleInputs();
}

void Quorlin::showYScaleSpan()
{
    // The converter's whole span, from its lowest to its highest code
    // (display mode 1), in every quantity.
    const int shown = yScaleMode;
    const double min = ui.doubleSpinBox_yScaleMin->value();
    const double max = ui.doubleSpinBox_yScaleMax->value();
    {
        const QSignalBlocker blockMin(ui.doubleSpinBox_yScaleMin);
        const QSignalBlocker blockMax(ui.doubleSpinBox_yScaleMax);
        ui.doubleSpinBox_yScaleMin->setValue(-32768.0);
        ui.doubleSpinBox_yScaleMax->setValue(32767.0);
        yScaleMode = 1;
        updateYScaleRangeMap();
        yScaleMode = shown;
        ui.doubleSpinBox_yScaleMin->setValue(min);
        ui.doubleSpinBox_yScaleMax->setValue(max);
    }
    // In the order low to high, whichever way the quantity runs.
    const QList<double> bounds = yScaleRangeMap.values(shown);
    yScaleRangeMap.remove(shown);
    if (bounds.size() == 2) {
        yScaleRangeMap.insert(shown, qMin(bounds.at(0), bounds.at(1)));
        yScaleRangeMap.insert(shown, qMax(bounds.at(0), bounds.at(1)));
    }
}

void Quorlin::displayIndexChanged(int displayMode)
{
    carryYScaleRange(displayMode);
    if (sampleTimes.isEmpty() || !displayValues.contains(displayMode)) {
        // Nothing to show in this quantity: the plot stays as it was, the
        // previous quantity's figures go.
        updateStatistics(false);
        return;
    }
    Vexo_QwtPlotForm *form = ui.frame_plot;
    form->setCurveSeries(&sampleTimes, &displayValues, displayMode);
    form->setLeftAxisTitle(ui.comboBox_display->currentText());
    updatePlotScale(false);
    if (form->histAction()->isChecked())
        form->toggleHist(true);
    updateStatistics(false);
}

void Quorlin::updatePlotScale(bool scrolling)
{
    Vexo_QwtPlotForm *form = ui.frame_plot;
    const int n = form->curvePointCount();
    if (n == 0)
        return;

    // The curve's time span; the series' times are ordered.
    const Vexo_SeriesView *view = form->curveView();
    double left, right;
    if (view) {
        left = view->x(0);
        right = view->x(n - 1);
    } else {
        const QRectF bounds = form->curveBounds();
        left = bounds.left();
        right = bounds.right();
    }

    double xMin = left, xMax = right;
    if (scrolling) {
        const double w = plotWindowSeconds;
        if (right < w) {
            xMin = left;
            xMax = left + w;
        } else {
            xMin = right - w;
            xMax = right;
        }
    }

    double yMin, yMax;
    if (ui.groupBox_yScale->isChecked()) {
        const double a = ui.doubleSpinBox_yScaleMin->value();
        const double b = ui.doubleSpinBox_yScaleMax->value();
        yMin = std::min(a, b);
        yMax = std::max(a, b);
    } else {
        // Lowest and highest value at or after the left end of the time axis.
        bool found = false;
        double low = 0.0, high = 0.0;
        if (view) {
            found = view->valueRange(view->lowerBound(xMin), n, low, high);
        } else {
            for (int i = 0; i < n; ++i) {
                const QPointF p = form->curvePoint(i);
                if (p.x() < xMin)
                    continue;
                low = found ? std::min(low, p.y()) : p.y();
                high = found ? std::max(high, p.y()) : p.y();
                found = true;
            }
        }
        Vexo_Statistics::automaticRange(low, high, yMin, yMax);
    }

    if (scrolling)
        form->setLiveScales(xMin, xMax, yMin, yMax);
    else
        form->setScales(xMin, xMax, yMin, yMax);
}

void Quorlin::updateStatistics(bool running)
{
    QTableWidget *table = ui.tableWidget_measuredSystemPerformance;
    static const Vexo_Series none;
    const auto it = displayValues.constFind(ui.comboBox_display->currentIndex());
    const Vexo_Series &values = it == displayValues.constEnd() ? none : it.value();
    const int n = values.size();
    const int first = running && n > 1 ? Vexo_Statistics::windowStart(sampleTimes, n, plotWindowSeconds) : 0;
    const QStringList texts = Vexo_Statistics::figureTexts(values, first, n,
                                                           Vexo_Statistics::unitOf(ui.comboBox_display->currentText()));
    for (int row = 0; row < measuredRows; ++row)
        setCell(table, row, texts.isEmpty() ? tr("N/A") : texts.at(row));
}

void Quorlin::updateYScaleInputs()
{
    const int index = ui.comboBox_display->currentIndex();
    const QString unit = index == 1 ? QString() : Vexo_Statistics::unitOf(ui.comboBox_display->currentText());
    ui.doubleSpinBox_yScaleMin->setSuffix(unit);
    ui.doubleSpinBox_yScaleMax->setSuffix(unit);

    // values() lists the most recently inserted first: the maximum's value
    // was added after the minimum's.
    const QList<double> bounds = yScaleRangeMap.values(index);
    if (bounds.size() == 2) {
        ui.doubleSpinBox_yScaleMin->setValue(bounds.at(1));
        ui.doubleSpinBox_yScaleMax->setValue(bounds.at(0));
    } else if (!bounds.isEmpty()) {
        ui.groupBox_yScale->setChecked(false);
    }
}
