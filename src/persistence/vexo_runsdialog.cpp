/*
 * Lists the runs of a store, draws the selected ones over each other, and lets the user rename and
 * delete runs and set the store's size limit. refresh() fills the table and keeps the records in
 * listed, whose order is the row order other methods index by. A selection leads through
 * previewSelected() or openSelected() to openRuns(), which loads and converts the runs into shown;
 * showDisplayMode() then points the curves at one quantity and renews scales, figures and export
 * descriptions. The curves refer to series inside shown, so clearShown() detaches them before
 * those go. The filling flag marks table changes made by the code, so that they are not taken for
 * the user's.
 */
#include "persistence/vexo_runsdialog.h"

#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QPen>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>

#include "base/vexo_displaytext.h"
#include "device/zr2200calc.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "measurement/vexo_seriesview.h"
#include "measurement/vexo_statistics.h"
#include "persistence/vexo_runexport.h"
#include "ui_vexo_runsdialog.h"
#include "base/vexo_ui.h"

namespace {

constexpr double GiB = 1024.0 * 1024.0 * 1024.0;

// The list's columns by their place in the table (the order in which they
// are shown is set in the constructor).
enum Column {
    StartColumn,
    DurationColumn,
    SensorColumn,
    SamplesColumn,
    EndedColumn,
    SizeColumn,
    VariantColumn,
    GainColumn,
    BiasColumn,
    QuantityColumn,
    NoteColumn,
    // Stays last, so that its value is the number of columns: it sizes the text array in refresh()
    // and bounds the loops over columns.
    ColumnCount
};

// Pens of the overlaid runs; the first run keeps the plot's own curve.
const Qt::GlobalColor OverlayColours[] = {Qt::red, Qt::darkGreen, Qt::magenta, Qt::darkCyan,
                                          Qt::darkYellow, Qt::blue, Qt::darkRed, Qt::gray};

// How many runs the Delete question names one by one.
constexpr int NamedRuns = 10;

// Hours are neither padded nor carried into days: 3725.4 s rounds to 3725 and gives 1:02:05, and
// 90000 s gives 25:00:00.
QString durationText(double seconds)
{
    const qint64 total = qRound64(seconds); // 3.97 s of a run read as the 4 s they nearly are
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

// Local time of whoever looks at the list, as in the exports. A record without a valid start gives
// an empty text.
QString startText(const Vexo_RunRecord &record)
{
    return record.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A number with 4 significant digits and the SI prefix that keeps it
// between 1 and 1000: 350000 ohm as "350 kΩ".
QString scaledText(double value, const QString &unit)
{
    if (!std::isfinite(value))
        return QString();
    // Ordered from large to small, because the loop below takes the first factor that the
    // magnitude reaches.
    static const struct {
        double factor;
        const char *prefix;
    } prefixes[] = {{1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1.0, ""}, {1e-3, "m"}, {1e-6, "\u00B5"}};
    const double magnitude = std::fabs(value);
    for (const auto &p : prefixes) {
        // The last entry also takes whatever is smaller, zero included, so the loop returns for
        // every finite value: 2e-8 is divided by 1e-6 and shown as 0.02 with the micro prefix.
        if (magnitude >= p.factor || p.factor == 1e-6)
            return QStringLiteral("%1 %2%3").arg(Vexo_DisplayText::number(value / p.factor, 'g', 4),
                                                  QString::fromUtf8(p.prefix), unit);
    }
    return QString();
}

// Zero and negative gains give an empty text. NaN fails the comparison as well, and infinity is
// turned away by scaledText().
QString gainText(double ohm)
{
    return ohm > 0.0 ? scaledText(ohm, QStringLiteral("\u03A9")) : QString();
}

// The sign is written apart from the magnitude, so that a positive bias carries a plus: 0.3 V
// reads +300 mV and -0.05 V reads -50 mV, while zero has no sign.
QString biasText(double volts)
{
    if (!std::isfinite(volts))
        return QString();
    const double mv = volts * 1000.0;
    const QString number = Vexo_DisplayText::number(std::fabs(mv), 'g', 4);
    return mv == 0.0 ? QStringLiteral("0 mV") : QStringLiteral("%1%2 mV").arg(QLatin1String(mv < 0 ? "-" : "+"), number);
}

// The record keeps how a run ended as a fixed word, translated here for display. An empty word
// means that the run has not ended, which updateButtons() relies on too; a word not known here is
// shown as it stands.
QString endedText(const QString &how)
{
    if (how.isEmpty())
        return Vexo_RunsDialog::tr("recording");
    if (how == QLatin1String("completed"))
        return Vexo_RunsDialog::tr("completed");
    if (how == QLatin1String("stopped"))
        return Vexo_RunsDialog::tr("stopped");
    if (how == QLatin1String("time-out"))
        return Vexo_RunsDialog::tr("time-out");
    if (how == QLatin1String("fault"))
        return Vexo_RunsDialog::tr("fault");
    if (how == QLatin1String("interrupted"))
        return Vexo_RunsDialog::tr("interrupted");
    return how;
}

// The run's codes made into every display mode of the run, exactly as the
// window converts them while the run goes on.
void convertRun(const Vexo_RunRecord &record, const QVector<int> &rawWords, Vexo_Series &times,
                QMap<int, Vexo_Series> &values)
{
    const int modes = record.displayModes.size();
    // The access alone creates an empty series for the mode, so that each mode has its entry even
    // when the function returns early below.
    for (int n = 0; n < modes; ++n)
        values[n];
    const double fs = record.conversion.fs;
    // Sample times need a finite, positive sampling frequency. Without it, or without a usable
    // conversion, the series stay empty, but openRuns() still shows the run's settings.
    if (!ZR2200Calc::convertible(record.conversion) || !std::isfinite(fs) || !(fs > 0.0))
        return;
    // The times and the values of all modes are made from this one shared object, so the codes are
    // handed over once however many modes the run has.
    auto samples = std::make_shared<Vexo_RunSamples>(Vexo_CodeBuffer(rawWords),
                                                     ZR2200Calc::runSamplesConversion(record.conversion, modes));
    // Has to come before the series are made, because they take their length from count().
    samples->extendTo(rawWords.size());
    times = Vexo_Series::runTimes(samples, samples->count());
    for (int n = 0; n < modes; ++n)
        values[n] = Vexo_Series::runValues(samples, n, samples->count());
}

} // namespace

// The store is asked for its size limit right here, so it must not be null. The list is not filled
// by the constructor; that takes a call of refresh().
Vexo_RunsDialog::Vexo_RunsDialog(Vexo_RunStore *runStore, QWidget *parent)
    : QDialog(parent), ui(new Ui::Dialog_Runs), store(runStore)
{
    ui->setupUi(this);
    QTableWidget *list = ui->tableWidget_runs;
    QHeaderView *header = list->horizontalHeader();
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call above, which sets the mode of every section and would undo this
    // exception for the notes.
    header->setSectionResizeMode(NoteColumn, QHeaderView::Interactive);
    // What tells the runs apart first, then how long and how they went, the
    // user's name for the run last, where it has the room.
    const Column order[] = {StartColumn,   VariantColumn,  SensorColumn, GainColumn,  BiasColumn, QuantityColumn,
                            DurationColumn, SamplesColumn, EndedColumn,  SizeColumn,  NoteColumn};
    // moveSection() works with visual positions, which shift with each move, so the section's
    // present position is looked up anew. The section comes from this place or further right, so
    // places already settled stay put. The logical numbers do not change, and the Column values
    // remain valid for items.
    for (int place = 0; place < ColumnCount; ++place)
        header->moveSection(header->visualIndex(order[place]), place);

    QTableWidget *figures = ui->tableWidget_runStatistics;
    figures->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    figures->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Three rows, in the order in which showFigures() takes the texts from figureTexts().
    figures->setRowCount(3);
    figures->setVerticalHeaderLabels({tr("Mean"), tr("Peak-to-Peak"), tr("RMS Noise")});
    figures->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    figures->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Each run's column as wide as its values; more runs than there is room
    // for scroll sideways instead of being cut.
    QTreeWidget *settingsView = ui->treeWidget_runSettings;
    settingsView->header()->setStretchLastSection(false);
    settingsView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    settingsView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Only the runs' curves belong in the legend.
    ui->frame_runPlot->histogram()->setItemAttribute(QwtPlotItem::Legend, false);
    // The maximum goes first: a spin box clamps a value to its range, and a clamped limit would
    // show less than the store really allows.
    ui->doubleSpinBox_sizeLimit->setMaximum(Vexo_RunStore::MaximumSizeLimit / GiB);
    ui->doubleSpinBox_sizeLimit->setValue(store->sizeLimit() / GiB);

    connect(ui->pushButton_openRun, &QPushButton::clicked, this, &Vexo_RunsDialog::openSelected);
    connect(ui->pushButton_deleteRun, &QPushButton::clicked, this, &Vexo_RunsDialog::deleteSelected);
    // A double click on the note is left out, so that it can serve to edit that cell.
    connect(list, &QTableWidget::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() != NoteColumn)
            openSelected();
    });
    connect(list, &QTableWidget::itemSelectionChanged, this, &Vexo_RunsDialog::updateButtons);
    connect(list, &QTableWidget::itemSelectionChanged, this, [this]() {
        // A selection made row by row (with the keyboard, a drag) is shown
        // once it has settled.
        if (filling || previewPending)
            return;
        // One queued call stands for all the selection signals that arrive before the event loop
        // runs again; previewSelected() clears the flag.
        previewPending = true;
        QTimer::singleShot(0, this, &Vexo_RunsDialog::previewSelected);
    });
    // This signal also comes when code changes an item, which is why such changes are made with
    // filling set.
    connect(list, &QTableWidget::itemChanged, this, &Vexo_RunsDialog::noteEdited);
    connect(ui->comboBox_runDisplay, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Vexo_RunsDialog::showDisplayMode);
    connect(ui->doubleSpinBox_sizeLimit, &QDoubleSpinBox::editingFinished, this, &Vexo_RunsDialog::applySizeLimit);
    updateButtons();
}

// Members are destroyed before the base class deletes the child widgets. Without clearShown() the
// series in shown would go while the plot's curve still referred to them.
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

// In the order in which the runs were opened; the first is the one drawn with the plot's own
// curve.
QList<qint64> Vexo_RunsDialog::shownRuns() const
{
    QList<qint64> ids;
    for (const auto &run : shown)
        ids.append(run->record.id);
    return ids;
}

// Names a run in the legend. The note is cut to 40 characters to keep the entry short, and
// trimming drops the gaps left by a missing start or sensor.
QString Vexo_RunsDialog::runLabel(const Vexo_RunRecord &record)
{
    const QString sensor = QStringLiteral("%1 %2").arg(record.sensorType, record.partNumber).trimmed();
    QString label = QStringLiteral("%1  %2").arg(startText(record), sensor).trimmed();
    if (!record.note.isEmpty())
        label += QStringLiteral("  \u201C%1\u201D").arg(record.note.left(40));
    return label;
}

void Vexo_RunsDialog::refresh()
{
    // Remembered by id, since a run's row can change when others are added or deleted.
    const QList<qint64> previous = selectedRuns();
    const QSet<qint64> selected(previous.begin(), previous.end());
    QTableWidget *table = ui->tableWidget_runs;
    QString error;
    QList<Vexo_RunRecord> runs;
    // Filling the table emits itemChanged and itemSelectionChanged, which would otherwise store
    // notes and queue a preview. The rollback also restores the flag on the early return below.
    const QScopedValueRollback<bool> quiet(filling, true);
    if (!store->runs(runs, &error)) {
        // The records and the rows are emptied together, because other methods use a row number as
        // an index into listed.
        listed.clear();
        table->setRowCount(0);
        ui->label_storeSize->setText(tr("The run store %1 cannot be opened: %2").arg(store->path(), error));
        updateButtons();
        return;
    }
    listed = runs;

    const QLocale locale;
    const bool writable = !store->isReadOnly();
    // Existing rows are reused for the new list, so an old selection would end up on whichever run
    // now stands in that row.
    table->clearSelection();
    table->setRowCount(listed.size());
    for (int row = 0; row < listed.size(); ++row) {
        const Vexo_RunRecord &r = listed.at(row);
        QString texts[ColumnCount];
        texts[StartColumn] = startText(r);
        texts[DurationColumn] = durationText(r.durationSeconds());
        texts[SensorColumn] = QStringLiteral("%1 %2").arg(r.sensorType, r.partNumber).trimmed();
        texts[SamplesColumn] = QString::number(r.samples);
        texts[EndedColumn] = endedText(r.how);
        texts[SizeColumn] = locale.formattedDataSize(r.bytes, 1, QLocale::DataSizeTraditionalFormat);
        texts[VariantColumn] = r.device;
        texts[GainColumn] = gainText(r.conversion.g);
        texts[BiasColumn] = biasText(r.biasVolts);
        // A mode number that is not in the run's own list leaves the cell empty.
        texts[QuantityColumn] = r.displayModes.value(r.displayMode).trimmed();
        texts[NoteColumn] = r.note;
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (column == NoteColumn && writable)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (column == SamplesColumn || column == SizeColumn || column == DurationColumn || column == GainColumn
                || column == BiasColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one that was in the cell
            // before.
            table->setItem(row, column, item);
        }
        table->item(row, StartColumn)->setData(Qt::UserRole, r.id);
        if (!r.note.isEmpty())
            table->item(row, NoteColumn)->setToolTip(r.note);
        if (selected.contains(r.id))
            table->selectRow(row);
    }
    const qint64 size = store->size();
    QString summary = tr("%1 runs, %2 on disk")
                          .arg(listed.size())
                          .arg(locale.formattedDataSize(qMax<qint64>(0, size), 1, QLocale::DataSizeTraditionalFormat));
    if (!writable)
        summary += tr(" (read-only)");
    ui->label_storeSize->setText(summary);
    ui->doubleSpinBox_sizeLimit->setEnabled(writable);
    updateButtons();
}

// Gives the ids from top to bottom, whatever order the rows were picked in. The topmost selected
// run thus becomes the first run in openRuns(), and previewSelected() can compare the list with
// what is shown.
QList<qint64> Vexo_RunsDialog::selectedRuns() const
{
    QList<int> rows;
    const QModelIndexList indexes = ui->tableWidget_runs->selectionModel()->selectedRows();
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (int row : rows) {
        // When the store cannot be read, refresh() empties listed before the table, and a
        // selection signal in between would bring row numbers with no record behind them.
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
    // A single unfinished run in the selection blocks Delete for the whole selection; opening it
    // stays possible.
    for (const Vexo_RunRecord &record : std::as_const(listed))
        recording = recording || (ids.contains(record.id) && record.how.isEmpty());
    ui->pushButton_openRun->setEnabled(!ids.isEmpty());
    ui->pushButton_deleteRun->setEnabled(!ids.isEmpty() && !recording && !store->isReadOnly());
}

// Loads the runs even when they are shown already, unlike previewSelected(), so Open or a double
// click reads them from the store afresh.
void Vexo_RunsDialog::openSelected()
{
    const QList<qint64> ids = selectedRuns();
    if (!ids.isEmpty())
        openRuns(ids);
}

void Vexo_RunsDialog::previewSelected()
{
    // Cleared before anything is opened: a warning box in openRuns() runs its own event loop, and
    // a selection change made meanwhile must be able to queue another preview.
    previewPending = false;
    const QList<qint64> ids = selectedRuns();
    // A selection that is shown already is not loaded again, and an empty one leaves the plot as
    // it is.
    if (!ids.isEmpty() && ids != shownRuns())
        openRuns(ids);
}

void Vexo_RunsDialog::noteEdited(QTableWidgetItem *item)
{
    if (filling || !item || item->column() != NoteColumn || item->row() >= listed.size())
        return;
    // A reference into listed, so that the assignment further down changes the kept record and not
    // a copy.
    Vexo_RunRecord &record = listed[item->row()];
    const QString note = item->text().trimmed();
    if (note == record.note)
        return;
    QString error;
    // The store comes first. The record, the cell and the shown run change only after it has
    // accepted the note; when it fails, the cell goes back to the old text.
    if (!store->setNote(record.id, note, &error)) {
        const QScopedValueRollback<bool> quiet(filling, true);
        item->setText(record.note);
        Vexo_Ui::warning(this, tr("Warning"), tr("The note cannot be kept in the run store: %1").arg(error));
        return;
    }
    record.note = note;
    {
        // Setting the text and the tool tip emits itemChanged again, which would lead back into
        // this method.
        const QScopedValueRollback<bool> quiet(filling, true);
        item->setText(note);
        item->setToolTip(note);
    }
    // The legend and the settings name the run by it too.
    for (auto &run : shown) {
        if (run->record.id != record.id)
            continue;
        run->record.note = note;
        // The first shown run has no curve of its own; its pointer is null and the plot's built-in
        // curve stands for it.
        QwtPlotCurve *curve = run->curve ? run->curve : ui->frame_runPlot->curve();
        curve->setTitle(runLabel(run->record));
        showSettings();
        ui->frame_runPlot->plot()->replot();
    }
}

void Vexo_RunsDialog::clearShown()
{
    // The plot's curve refers to the shown series: let it go first.
    ui->frame_runPlot->clearCurve();
    ui->frame_runPlot->curve()->setTitle(QString());
    // The overlays hold pointers to the data of the runs' curves, so they are dropped before those
    // curves are deleted.
    ui->frame_runPlot->setExportOverlays({});
    ui->frame_runPlot->setExportMetadata(Vexo_ExportMetadata());
    // Deleting a curve also detaches it from the plot. For the first run the pointer is null, and
    // the delete does nothing.
    for (auto &run : shown)
        delete run->curve;
    shown.clear();
    // Passing null removes the present legend, so that openRuns() starts without one.
    ui->frame_runPlot->plot()->insertLegend(nullptr);
}

// Shows the given runs together, the first one leading. What was shown before goes first, and one
// run that cannot be read clears the whole set and gives false, as does an empty list. Damaged
// runs do not count as a failure.
bool Vexo_RunsDialog::openRuns(const QList<qint64> &ids)
{
    clearShown();
    QStringList damaged;
    for (qint64 id : ids) {
        // Kept behind a pointer because the plot holds the addresses of its times and values,
        // which must not move when shown grows.
        auto run = std::make_unique<Shown>();
        QVector<int> rawWords;
        QString error;
        QString damage;
        if (!store->load(id, run->record, rawWords, &error, &damage)) {
            clearShown();
            showSettings();
            Vexo_Ui::warning(this, tr("Warning"), tr("The run cannot be read from the run store: %1").arg(error));
            return false;
        }
        // Here load() has succeeded, but rawWords may hold fewer codes than were recorded; with
        // 600 left of 1000, the message says 600 of its 1000 samples.
        if (!damage.isEmpty())
            damaged.append(tr("The run of %1 is damaged: %2. It is shown as far as it is sound: %3 of its %4 samples.")
                               .arg(startText(run->record), damage)
                               .arg(rawWords.size())
                               .arg(run->record.samples));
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
        // The eight colours repeat: the run at index 1 is red, the one at index 8 gray, and the
        // one at index 9 red again.
        run.curve->setPen(QPen(OverlayColours[(i - 1) % (sizeof(OverlayColours) / sizeof(OverlayColours[0]))]));
        run.curve->attach(plot);
    }
    // A run on its own needs no legend; the settings and the figures name it by its start.
    if (shown.size() > 1)
        plot->insertLegend(new QwtLegend, QwtPlot::BottomLegend);

    // The first run supplies the choice of quantities. The other runs are shown by the same mode
    // number, whatever their own lists call it.
    const Vexo_RunRecord &first = shown.front()->record;
    QComboBox *display = ui->comboBox_runDisplay;
    {
        // Clearing and filling the box would call showDisplayMode() with passing indexes. It is
        // called once below instead, which also covers an index that did not change.
        const QSignalBlocker blocker(display);
        display->clear();
        display->addItems(first.displayModes);
        // The mode shown during the run is chosen again, kept within the list: with four modes, a
        // stored 7 selects index 3.
        display->setCurrentIndex(qBound(0, first.displayMode, display->count() - 1));
    }
    showDisplayMode(display->currentIndex());
    showSettings();
    // One message for all damaged runs, given once the plot already shows what is left of them.
    if (!damaged.isEmpty())
        Vexo_Ui::warning(this, tr("Warning"), damaged.join(QLatin1Char('\n')));
    return true;
}

// Also called by the combo box, which reports -1 when it has no entry; that and the state without
// runs are ignored.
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
        // setData() takes ownership of the new view and deletes the old one. Export overlays that
        // pointed at the old data are out of date until describeExports() renews them below.
        run.curve->setData(new Vexo_SeriesView(&run.times, &run.values, displayMode));
    }
    // Has to wait for the new views, because it reads the time and value ranges from the curves.
    scalePlot();
    if (form->histAction()->isChecked())
        form->toggleHist(true);
    showFigures(displayMode);
    describeExports(displayMode);
}

// Needs at least one shown run, since the first is read without a check; showDisplayMode() sees to
// that. The first run describes the plot's own curve, and the others go along as overlays.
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
        // The first run's view comes from the plot form, the others' from their own curves. Data
        // of another type casts to null and counts as no points.
        const Vexo_SeriesView *view = run->curve ? dynamic_cast<const Vexo_SeriesView *>(run->curve->data())
                                                 : ui->frame_runPlot->curveView();
        const int n = view ? view->count() : 0;
        double runLow = 0.0, runHigh = 0.0;
        // A run without points or without a value range must not stretch the axes.
        if (n == 0 || !view->valueRange(0, n, runLow, runHigh))
            continue;
        // The times rise with the index.
        const double x0 = view->x(0), x1 = view->x(n - 1);
        // The first usable run sets the limits and later ones widen them: spans of 0 to 10 s and 0
        // to 25 s give 0 to 25 s. Comparing with the initial zeros instead would pull values of
        // 2.1 to 2.3 down to zero.
        left = any ? std::min(left, x0) : x0;
        right = any ? std::max(right, x1) : x1;
        low = any ? std::min(low, runLow) : runLow;
        high = any ? std::max(high, runHigh) : runHigh;
        any = true;
    }
    // With nothing to draw, the scales stay as they are.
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
        headers.append(startText(run.record));
        // Stands in for a mode the run has no series for. It is static so that the reference below
        // remains valid.
        static const Vexo_Series none;
        const auto found = run.values.constFind(displayMode);
        const Vexo_Series &values = found == run.values.constEnd() ? none : found.value();
        // The unit comes from this run's own name for the mode, which may differ from the first
        // run's. The figures cover all its values.
        const QStringList texts = Vexo_Statistics::figureTexts(
            values, 0, values.size(), Vexo_Statistics::unitOf(run.record.displayModes.value(displayMode)));
        // An empty list means that there are no figures, and all three rows then say so.
        for (int row = 0; row < 3; ++row)
            table->setItem(row, column, new QTableWidgetItem(texts.isEmpty() ? tr("N/A") : texts.at(row)));
    }
    table->setHorizontalHeaderLabels(headers);
    // Comes last, because the header texts set just above count towards the column widths.
    fitFigures();
}

void Vexo_RunsDialog::fitFigures()
{
    // Every column as wide as its figures, and the table as wide as its
    // columns (a figure cut off reads as another number).
    QTableWidget *table = ui->tableWidget_runStatistics;
    table->resizeColumnsToContents();
    const int columns = table->horizontalHeader()->length();
    const int width = table->verticalHeader()->sizeHint().width() + columns + 2 * table->frameWidth();
    // At least 340 pixels wide: columns that add up to 250 leave it at 340, while 520 makes it
    // 520.
    table->setMinimumWidth(qMax(340, width));
    // The height is added up the same way, from the header, both frame edges and then each row.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row);
    if (table->horizontalScrollBar()->isVisible() || width > table->minimumWidth())
        height += table->horizontalScrollBar()->sizeHint().height();
    table->setFixedHeight(height);
}

// The stored set-up of each shown run, one column per run, so that
// overlaid runs can be told apart by what differed.
void Vexo_RunsDialog::showSettings()
{
    QTreeWidget *tree = ui->treeWidget_runSettings;
    tree->clear();
    QStringList headers{tr("Setting")};
    for (const auto &run : shown)
        headers.append(startText(run->record));
    tree->setColumnCount(headers.size());
    tree->setHeaderLabels(headers);
    // Without runs only the heading of the first column remains. openRuns() after a failed load
    // and deleteSelected() call this to empty the view.
    if (shown.empty())
        return;

    // A value that is not finite gives an empty cell instead of a number that could be mistaken
    // for a setting.
    const auto number = [](double value, const QString &unit = QString()) {
        if (!std::isfinite(value))
            return QString();
        const QString text = Vexo_DisplayText::number(value);
        return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
    };
    // Without a parent the row goes to the top level, and in either case the tree owns it. Column
    // 0 holds the name, so the run at index i is written to column i + 1.
    const auto addRow = [&](QTreeWidgetItem *parent, const QString &name,
                            const std::function<QString(const Vexo_RunRecord &)> &value) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, name);
        for (size_t i = 0; i < shown.size(); ++i)
            item->setText(int(i) + 1, value(shown.at(i)->record));
    };
    addRow(nullptr, tr("Name / note"), [](const Vexo_RunRecord &r) { return r.note; });
    addRow(nullptr, tr("Device"), [](const Vexo_RunRecord &r) { return r.device; });
    addRow(nullptr, tr("Board"), [](const Vexo_RunRecord &r) { return r.board; });
    addRow(nullptr, tr("Evaluation board"), [](const Vexo_RunRecord &r) { return r.dut; });
    addRow(nullptr, tr("Sensor"), [](const Vexo_RunRecord &r) {
        return QStringLiteral("%1 %2").arg(r.sensorType, r.partNumber).trimmed();
    });
    addRow(nullptr, tr("Ended"), [](const Vexo_RunRecord &r) { return endedText(r.how); });
    addRow(nullptr, tr("Duration"), [](const Vexo_RunRecord &r) { return durationText(r.durationSeconds()); });
    addRow(nullptr, tr("Samples"), [](const Vexo_RunRecord &r) { return QString::number(r.samples); });
    addRow(nullptr, tr("Sampling frequency"), [&](const Vexo_RunRecord &r) { return number(r.conversion.fs, tr("Hz")); });
    addRow(nullptr, tr("Shown during the run"),
           [](const Vexo_RunRecord &r) { return r.displayModes.value(r.displayMode).trimmed(); });
    addRow(nullptr, tr("Operation mode"), [](const Vexo_RunRecord &r) { return QString::number(r.conversion.mode); });
    addRow(nullptr, tr("Gain"), [](const Vexo_RunRecord &r) { return gainText(r.conversion.g); });
    addRow(nullptr, tr("Bias"), [](const Vexo_RunRecord &r) { return biasText(r.biasVolts); });
    addRow(nullptr, tr("Converter reference"), [&](const Vexo_RunRecord &r) { return number(r.conversion.va, tr("V")); });
    addRow(nullptr, tr("Zero level"), [&](const Vexo_RunRecord &r) { return number(r.conversion.vz, tr("V")); });
    addRow(nullptr, tr("Zero level reference"), [&](const Vexo_RunRecord &r) { return number(r.conversion.vs, tr("V")); });
    // The unit is chosen for each run, so an oxygen run beside another kind shows uA/% next to
    // nA/ppm in the same row.
    addRow(nullptr, tr("Sensitivity"), [&](const Vexo_RunRecord &r) {
        return number(r.conversion.s, r.conversion.oxygen ? tr("uA/%") : tr("nA/ppm"));
    });
    addRow(nullptr, tr("Offset"), [&](const Vexo_RunRecord &r) {
        return number(r.conversion.o, r.conversion.oxygen ? tr("uA") : tr("nA"));
    });
    addRow(nullptr, tr("Moving average"),
           [](const Vexo_RunRecord &r) { return r.conversion.filter ? tr("on") : tr("off"); });

    // Every name any of them has, in order.
    QStringList names;
    QList<int> addresses;
    for (const auto &run : shown) {
        for (auto it = run->record.externalSettings.constBegin(); it != run->record.externalSettings.constEnd(); ++it) {
            if (!names.contains(it.key()))
                names.append(it.key());
        }
        for (auto it = run->record.registers.constBegin(); it != run->record.registers.constEnd(); ++it) {
            if (!addresses.contains(it.key()))
                addresses.append(it.key());
        }
    }
    std::sort(names.begin(), names.end());
    std::sort(addresses.begin(), addresses.end());
    auto *external = new QTreeWidgetItem(tree, {tr("External settings")});
    // A run that lacks the setting gets an empty cell, so the columns stay aligned.
    for (const QString &name : std::as_const(names))
        addRow(external, name, [&name](const Vexo_RunRecord &r) { return r.externalSettings.value(name); });
    auto *registers = new QTreeWidgetItem(tree, {tr("Registers")});
    // Pads to two digits but does not cut: 12 gives 0x0c and 300 gives 0x12c.
    const auto hex = [](int value) { return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')); };
    for (int address : std::as_const(addresses))
        addRow(registers, hex(address), [&](const Vexo_RunRecord &r) {
            // value() gives 0 for a missing register, so without this check it would look like one
            // that holds 0x00.
            return r.registers.contains(address) ? hex(r.registers.value(address)) : QString();
        });
    tree->expandAll();
}

void Vexo_RunsDialog::deleteSelected()
{
    const QList<qint64> ids = selectedRuns();
    if (ids.isEmpty())
        return;
    // Each run by its start, sensor, length and name, so that the user sees
    // which go.
    QStringList names;
    // The topmost selected row, kept for placing the focus once the list has been filled again.
    int firstRow = -1;
    for (int row = 0; row < listed.size(); ++row) {
        const Vexo_RunRecord &r = listed.at(row);
        if (!ids.contains(r.id))
            continue;
        if (firstRow < 0)
            firstRow = row;
        // Later runs are only counted: with 13 selected, ten are named and the closing line says
        // that there are 3 more.
        if (names.size() == NamedRuns)
            continue;
        QString name = tr("the run of %1 (%2, %3, %4 samples)")
                           .arg(startText(r), QStringLiteral("%1 %2").arg(r.sensorType, r.partNumber).trimmed(),
                                durationText(r.durationSeconds()))
                           .arg(r.samples);
        if (!r.note.isEmpty())
            name += QStringLiteral(" \u201C%1\u201D").arg(r.note.left(60));
        names.append(name);
    }
    if (ids.size() > names.size())
        names.append(tr("and %1 more").arg(ids.size() - names.size()));
    // The first name exists in both cases, because selectedRuns() takes its ids from listed, which
    // the loop above went through.
    const QString text = ids.size() == 1
                             ? tr("Delete %1 from the run store?\nIts samples cannot be brought back.").arg(names.first())
                             : tr("Delete these %1 runs from the run store?\n%2\nTheir samples cannot be brought back.")
                                   .arg(ids.size())
                                   .arg(names.join(QLatin1Char('\n')));
    // No is the default button, so pressing Enter keeps the runs.
    if (Vexo_Ui::question(this, tr("Delete runs"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        ui->tableWidget_runs->setFocus();
        return;
    }
    // One shown run among those to be deleted takes down the whole overlay, not just its own
    // curve, before the store is changed.
    for (qint64 id : shownRuns()) {
        if (ids.contains(id)) {
            clearShown();
            ui->frame_runPlot->plot()->replot();
            ui->tableWidget_runStatistics->setColumnCount(0);
            showSettings();
            break;
        }
    }
    QString error;
    store->remove(ids, &error);
    if (!error.isEmpty())
        Vexo_Ui::warning(this, tr("Warning"), tr("The runs could not be deleted: %1").arg(error));
    // Done after a failure too, so that the list shows what the store really holds now.
    refresh();
    // The list keeps the focus, on the run that now stands where the first
    // deleted one did (not shown until the user picks it).
    QTableWidget *table = ui->tableWidget_runs;
    if (table->rowCount() > 0) {
        const QScopedValueRollback<bool> quiet(filling, true);
        // Deleting rows 3 and 4 puts the focus on the run that moved up to row 3; deleting the
        // last of five rows, row 4, brings it back to row 3.
        const int row = qBound(0, firstRow, table->rowCount() - 1);
        // NoUpdate moves the current cell without selecting it, so Delete pressed again does not
        // act on a run the user has not picked.
        table->setCurrentCell(row, table->currentColumn() < 0 ? StartColumn : table->currentColumn(),
                              QItemSelectionModel::NoUpdate);
    }
    table->setFocus();
    updateButtons();
}

void Vexo_RunsDialog::applySizeLimit()
{
    QDoubleSpinBox *spin = ui->doubleSpinBox_sizeLimit;
    // The signal also comes when the focus merely leaves the box, and the box shows the limit
    // rounded. With one decimal, differences below GiB / 10 / 2, about 53.7 million bytes, are
    // therefore ignored and the exact limit stays.
    const qint64 bytes = qint64(spin->value() * GiB);
    // Half a step of what the box shows is no change.
    if (qAbs(bytes - store->sizeLimit()) < qint64(GiB / std::pow(10.0, spin->decimals()) / 2))
        return;
    // The user is asked only when the new limit would cost runs; raising it, or lowering it to no
    // less than the space used, goes through directly.
    const qint64 used = store->size();
    if (used > bytes) {
        const QLocale locale;
        const QString text = tr("The run store takes %1, more than the new limit. Its oldest runs will be deleted "
                                "until it fits.\nSet the limit anyway?")
                                 .arg(locale.formattedDataSize(used, 1, QLocale::DataSizeTraditionalFormat));
        if (Vexo_Ui::question(this, tr("Size limit"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
            const QSignalBlocker blocker(spin);
            // After a No the box returns to the limit that still holds.
            spin->setValue(store->sizeLimit() / GiB);
            return;
        }
    }
    if (!store->setSizeLimit(bytes))
        return;
    // Sent only once the store has accepted the limit. The list is then read again, because a
    // lower limit may have removed its oldest runs.
    emit sizeLimitChanged(bytes);
    refresh();
}
