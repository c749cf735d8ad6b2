#include "persistence/vexo_runsdialog.h"

#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QPen>
#include <QSet>
#include <algorithm>
#include <utility>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>

#include "device/zr2200calc.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "measurement/vexo_seriesview.h"
#include "measurement/vexo_statistics.h"
#include "persistence/vexo_runexport.h"
#include "ui_vexo_runsdialog.h"
#include "window/vexo_ui.h"

namespace {

constexpr double GiB = 1024.0 * 1024.0 * 1024.0;

enum Column { StartColumn, DurationColumn, SensorColumn, SamplesColumn, EndedColumn, SizeColumn };

// Pens of the overlaid runs; the first run keeps the plot's own curve.
const Qt::GlobalColor OverlayColours[] = {Qt::red, Qt::darkGreen, Qt::magenta, Qt::darkCyan,
                                          Qt::darkYellow, Qt::blue, Qt::darkRed, Qt::gray};

QString durationText(double seconds)
{
    const qint64 total = qRound64(seconds); // 3.97 s of a run read as the 4 s they nearly are
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

// The run's codes made into every display mode of the run, exactly as the
// window converts them while the run goes on.
void convertRun(const Vexo_RunRecord &record, const QVector<int> &rawWords, Vexo_Series &times,
                QMap<int, Vexo_Series> &values)
{
    const int modes = record.displayModes.size();
    for (int n = 0; n < modes; ++n)
        values[n];
    if (!ZR2200Calc::convertible(record.conversion))
        return;
    auto samples = std::make_shared<Vexo_RunSamples>(Vexo_CodeBuffer(rawWords),
                                                     ZR2200Calc::runSamplesConversion(record.conversion, modes));
    samples->extendTo(rawWords.size());
    times = Vexo_Series::runTimes(samples, samples->count());
    for (int n = 0; n < modes; ++n)
        values[n] = Vexo_Series::runValues(samples, n, samples->count());
}

} // namespace

Vexo_RunsDialog::Vexo_RunsDialog(Vexo_RunStore *runStore, QWidget *parent)
    : QDialog(parent), ui(new Ui::Dialog_Runs), store(runStore)
{
    ui->setupUi(this);
    QHeaderView *header = ui->tableWidget_runs->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SensorColumn, QHeaderView::Stretch);

    QTableWidget *figures = ui->tableWidget_runStatistics;
    figures->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    figures->setRowCount(3);
    figures->setVerticalHeaderLabels({tr("Mean"), tr("Peak-to-Peak"), tr("RMS Noise")});

    // Only the runs' curves belong in the legend.
    ui->frame_runPlot->histogram()->setItemAttribute(QwtPlotItem::Legend, false);
    ui->doubleSpinBox_sizeLimit->setValue(store->sizeLimit() / GiB);

    connect(ui->pushButton_openRun, &QPushButton::clicked, this, &Vexo_RunsDialog::openSelected);
    connect(ui->pushButton_deleteRun, &QPushButton::clicked, this, &Vexo_RunsDialog::deleteSelected);
    connect(ui->tableWidget_runs, &QTableWidget::doubleClicked, this, &Vexo_RunsDialog::openSelected);
    connect(ui->tableWidget_runs, &QTableWidget::itemSelectionChanged, this, &Vexo_RunsDialog::updateButtons);
    connect(ui->comboBox_runDisplay, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Vexo_RunsDialog::showDisplayMode);
    connect(ui->doubleSpinBox_sizeLimit, &QDoubleSpinBox::editingFinished, this, &Vexo_RunsDialog::applySizeLimit);
    updateButtons();
}

Vexo_RunsDialog::~Vexo_RunsDialog()
{
    clearShown();
    delete ui;
}

Vexo_QwtPlotForm *Vexo_RunsDialog::plotForm() const
{
    return ui->frame_runPlot;
}

QList<qint64> Vexo_RunsDialog::listedRuns() const
{
    QList<qint64> ids;
    for (const Vexo_RunRecord &record : listed)
        ids.append(record.id);
    return ids;
}

QList<qint64> Vexo_RunsDialog::shownRuns() const
{
    QList<qint64> ids;
    for (const auto &run : shown)
        ids.append(run->record.id);
    return ids;
}

QString Vexo_RunsDialog::runLabel(const Vexo_RunRecord &record)
{
    const QString sensor = QStringLiteral("%1 %2").arg(record.sensorType, record.partNumber).trimmed();
    return QStringLiteral("%1  %2").arg(record.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), sensor)
        .trimmed();
}

void Vexo_RunsDialog::refresh()
{
    const QList<qint64> previous = selectedRuns();
    const QSet<qint64> selected(previous.begin(), previous.end());
    QTableWidget *table = ui->tableWidget_runs;
    QString error;
    QList<Vexo_RunRecord> runs;
    if (!store->runs(runs, &error)) {
        listed.clear();
        table->setRowCount(0);
        ui->label_storeSize->setText(tr("The run store %1 cannot be opened: %2").arg(store->path(), error));
        updateButtons();
        return;
    }
    listed = runs;

    const QLocale locale;
    table->clearSelection();
    table->setRowCount(listed.size());
    for (int row = 0; row < listed.size(); ++row) {
        const Vexo_RunRecord &r = listed.at(row);
        QString ended;
        if (r.how.isEmpty())
            ended = tr("recording");
        else if (r.how == QLatin1String("completed"))
            ended = tr("completed");
        else if (r.how == QLatin1String("stopped"))
            ended = tr("stopped");
        else if (r.how == QLatin1String("time-out"))
            ended = tr("time-out");
        else if (r.how == QLatin1String("fault"))
            ended = tr("fault");
        else if (r.how == QLatin1String("interrupted"))
            ended = tr("interrupted");
        else
            ended = r.how;
        const QString texts[] = {r.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                 durationText(r.durationSeconds()),
                                 QStringLiteral("%1 %2").arg(r.sensorType, r.partNumber).trimmed(),
                                 QString::number(r.samples),
                                 ended,
                                 locale.formattedDataSize(r.bytes, 1, QLocale::DataSizeTraditionalFormat)};
        for (int column = StartColumn; column <= SizeColumn; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            if (column == SamplesColumn || column == SizeColumn || column == DurationColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
        table->item(row, StartColumn)->setData(Qt::UserRole, r.id);
        if (selected.contains(r.id))
            table->selectRow(row);
    }
    const qint64 size = store->size();
    ui->label_storeSize->setText(tr("%1 runs, %2 on disk")
                                     .arg(listed.size())
                                     .arg(locale.formattedDataSize(qMax<qint64>(0, size), 1,
                                                                   QLocale::DataSizeTraditionalFormat)));
    updateButtons();
}

QList<qint64> Vexo_RunsDialog::selectedRuns() const
{
    QList<int> rows;
    const QModelIndexList indexes = ui->tableWidget_runs->selectionModel()->selectedRows();
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (int row : rows) {
        if (row < listed.size())
            ids.append(listed.at(row).id);
    }
    return ids;
}

void Vexo_RunsDialog::updateButtons()
{
    const QList<qint64> ids = selectedRuns();
    // A run that is being recorded (here or by another program) stays.
    bool recording = false;
    for (const Vexo_RunRecord &record : std::as_const(listed))
        recording = recording || (ids.contains(record.id) && record.how.isEmpty());
    ui->pushButton_openRun->setEnabled(!ids.isEmpty());
    ui->pushButton_deleteRun->setEnabled(!ids.isEmpty() && !recording);
}

void Vexo_RunsDialog::openSelected()
{
    const QList<qint64> ids = selectedRuns();
    if (!ids.isEmpty())
        openRuns(ids);
}

void Vexo_RunsDialog::clearShown()
{
    // The plot's curve refers to the shown series: let it go first.
    ui->frame_runPlot->clearCurve();
    ui->frame_runPlot->curve()->setTitle(QString());
    ui->frame_runPlot->setExportOverlays({});
    ui->frame_runPlot->setExportMetadata(Vexo_ExportMetadata());
    for (auto &run : shown)
        delete run->curve;
    shown.clear();
    ui->frame_runPlot->plot()->insertLegend(nullptr);
}

bool Vexo_RunsDialog::openRuns(const QList<qint64> &ids)
{
    clearShown();
    for (qint64 id : ids) {
        auto run = std::make_unique<Shown>();
        QVector<int> rawWords;
        QString error;
        if (!store->load(id, run->record, rawWords, &error)) {
            clearShown();
            Vexo_Ui::warning(this, tr("Warning"), tr("The run cannot be read from the run store: %1").arg(error));
            return false;
        }
        convertRun(run->record, rawWords, run->times, run->values);
        shown.push_back(std::move(run));
    }
    if (shown.empty())
        return false;

    QwtPlot *plot = ui->frame_runPlot->plot();
    ui->frame_runPlot->curve()->setTitle(runLabel(shown.front()->record));
    for (size_t i = 1; i < shown.size(); ++i) {
        Shown &run = *shown.at(i);
        run.curve = new Vexo_PlotCurve(runLabel(run.record));
        run.curve->setPen(QPen(OverlayColours[(i - 1) % (sizeof(OverlayColours) / sizeof(OverlayColours[0]))]));
        run.curve->attach(plot);
    }
    if (shown.size() > 1)
        plot->insertLegend(new QwtLegend, QwtPlot::BottomLegend);

    const Vexo_RunRecord &first = shown.front()->record;
    QComboBox *display = ui->comboBox_runDisplay;
    {
        const QSignalBlocker blocker(display);
        display->clear();
        display->addItems(first.displayModes);
        display->setCurrentIndex(qBound(0, first.displayMode, display->count() - 1));
    }
    showDisplayMode(display->currentIndex());
    return true;
}

void Vexo_RunsDialog::showDisplayMode(int displayMode)
{
    if (shown.empty() || displayMode < 0)
        return;
    Vexo_QwtPlotForm *form = ui->frame_runPlot;
    Shown &first = *shown.front();
    form->setCurveSeries(&first.times, &first.values, displayMode);
    form->setLeftAxisTitle(ui->comboBox_runDisplay->itemText(displayMode));
    for (size_t i = 1; i < shown.size(); ++i) {
        Shown &run = *shown.at(i);
        run.curve->setData(new Vexo_SeriesView(&run.times, &run.values, displayMode));
    }
    scalePlot();
    if (form->histAction()->isChecked())
        form->toggleHist(true);
    showFigures(displayMode);
    describeExports(displayMode);
}

void Vexo_RunsDialog::describeExports(int displayMode)
{
    Vexo_QwtPlotForm *form = ui->frame_runPlot;
    form->setExportMetadata(Vexo_RunExport::metadata(shown.front()->record, registerDigits));
    QList<Vexo_ExportRun> overlays;
    for (size_t i = 1; i < shown.size(); ++i) {
        const Shown &run = *shown.at(i);
        run.curve->dataSize(); // the view looks its series up
        overlays << Vexo_RunExport::run(run.record, displayMode, run.curve->data(), registerDigits);
    }
    form->setExportOverlays(overlays);
}

// As at the end of a run: the whole time span, and the automatic value
// range over every point shown.
void Vexo_RunsDialog::scalePlot()
{
    bool any = false;
    double left = 0.0, right = 0.0, low = 0.0, high = 0.0;
    for (const auto &run : shown) {
        const Vexo_SeriesView *view = run->curve ? dynamic_cast<const Vexo_SeriesView *>(run->curve->data())
                                                 : ui->frame_runPlot->curveView();
        const int n = view ? view->count() : 0;
        double runLow = 0.0, runHigh = 0.0;
        if (n == 0 || !view->valueRange(0, n, runLow, runHigh))
            continue;
        // The times rise with the index.
        const double x0 = view->x(0), x1 = view->x(n - 1);
        left = any ? std::min(left, x0) : x0;
        right = any ? std::max(right, x1) : x1;
        low = any ? std::min(low, runLow) : runLow;
        high = any ? std::max(high, runHigh) : runHigh;
        any = true;
    }
    if (!any)
        return;
    double yMin = 0.0, yMax = 0.0;
    Vexo_Statistics::automaticRange(low, high, yMin, yMax);
    ui->frame_runPlot->setScales(left, right, yMin, yMax);
}

void Vexo_RunsDialog::showFigures(int displayMode)
{
    QTableWidget *table = ui->tableWidget_runStatistics;
    table->setColumnCount(int(shown.size()));
    QStringList headers;
    for (int column = 0; column < int(shown.size()); ++column) {
        const Shown &run = *shown.at(column);
        headers.append(run.record.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        static const Vexo_Series none;
        const auto found = run.values.constFind(displayMode);
        const Vexo_Series &values = found == run.values.constEnd() ? none : found.value();
        const QStringList texts = Vexo_Statistics::figureTexts(
            values, 0, values.size(), Vexo_Statistics::unitOf(run.record.displayModes.value(displayMode)));
        for (int row = 0; row < 3; ++row)
            table->setItem(row, column, new QTableWidgetItem(texts.isEmpty() ? tr("N/A") : texts.at(row)));
    }
    table->setHorizontalHeaderLabels(headers);
}

void Vexo_RunsDialog::deleteSelected()
{
    const QList<qint64> ids = selectedRuns();
    if (ids.isEmpty())
        return;
    if (Vexo_Ui::question(this, tr("Delete runs"),
                          tr("Delete the selected runs from the run store?\nTheir samples cannot be brought back."),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    for (qint64 id : shownRuns()) {
        if (ids.contains(id)) {
            clearShown();
            ui->frame_runPlot->plot()->replot();
            ui->tableWidget_runStatistics->setColumnCount(0);
            break;
        }
    }
    QString error;
    store->remove(ids, &error);
    if (!error.isEmpty())
        Vexo_Ui::warning(this, tr("Warning"), tr("The runs could not be deleted: %1").arg(error));
    refresh();
}

void Vexo_RunsDialog::applySizeLimit()
{
    const qint64 bytes = qint64(ui->doubleSpinBox_sizeLimit->value() * GiB);
    if (qAbs(bytes - store->sizeLimit()) < qint64(GiB / 100))
        return;
    const qint64 used = store->size();
    if (used > bytes) {
        const QLocale locale;
        const QString text = tr("The run store takes %1, more than the new limit. Its oldest runs will be deleted "
                                "until it fits.\nSet the limit anyway?")
                                 .arg(locale.formattedDataSize(used, 1, QLocale::DataSizeTraditionalFormat));
        if (Vexo_Ui::question(this, tr("Size limit"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
            const QSignalBlocker blocker(ui->doubleSpinBox_sizeLimit);
            ui->doubleSpinBox_sizeLimit->setValue(store->sizeLimit() / GiB);
            return;
        }
    }
    store->setSizeLimit(bytes);
    emit sizeLimitChanged(bytes);
    refresh();
}
