#ifndef VEXO_RUNSDIALOG_H
#define VEXO_RUNSDIALOG_H

// File > Runs...: the runs in the run store, newest first (start, duration,
// sensor, samples, how it ended, size, device variant, gain, bias, the
// quantity shown, and a name or note the user gives it, which the store
// keeps). Selecting runs shows them as at the end of a run: the plot, every
// display mode converted from the stored set-up, the statistics, and the
// settings each was recorded with (external settings and registers); the
// plot's own exports work on them. Several runs selected together are
// overlaid, each with its own legend entry, column of figures and column of
// settings. The plot's exports carry each run's own settings from the
// store, exactly as the export of the run did while it was measured; the
// CSV export holds every run shown. Runs can be deleted, and the store's
// size limit is set here.
//
// The dialog is not modal: it stays open beside the window, also while a
// measurement runs (which it must not hold up).

#include <QDialog>
#include <QList>
#include <QMap>
#include <QVector>
#include <memory>
#include <vector>

#include "measurement/vexo_series.h"
#include "persistence/vexo_runstore.h"

class QTableWidgetItem;
class QwtPlotCurve;
class Vexo_QwtPlotForm;

namespace Ui {
class Dialog_Runs;
}

class Vexo_RunsDialog : public QDialog
{
    Q_OBJECT

public:
    Vexo_RunsDialog(Vexo_RunStore *store, QWidget *parent = nullptr);
    ~Vexo_RunsDialog() override;

    // Reads the list of runs again (the selection is kept where it can be).
    void refresh();
    // Shows the runs, the first on the plot's own curve and in the first
    // column of figures, the others overlaid. False when one cannot be read
    // (the reason was shown).
    bool openRuns(const QList<qint64> &ids);

    // The ids of the runs in the list, in its order, and of those shown.
    QList<qint64> listedRuns() const;
    QList<qint64> shownRuns() const;
    Vexo_QwtPlotForm *plotForm() const;
    // Hexadecimal digits of a register value in the exports (the window's).
    void setRegisterDigits(int digits) { registerDigits = digits; }

signals:
    // The user chose another size limit (bytes).
    void sizeLimitChanged(qint64 bytes);

private slots:
    void openSelected();
    // Shows the selected runs, once the selection has settled.
    void previewSelected();
    void deleteSelected();
    void showDisplayMode(int displayMode);
    void updateButtons();
    void applySizeLimit();
    void noteEdited(QTableWidgetItem *item);

private:
    struct Shown {
        Vexo_RunRecord record;
        Vexo_Series times;
        QMap<int, Vexo_Series> values;
        QwtPlotCurve *curve = nullptr; // an overlay's own curve; null for the first run
    };

    QList<qint64> selectedRuns() const;
    void clearShown();
    void showFigures(int displayMode);
    // Widens the figures to what their columns hold.
    void fitFigures();
    void showSettings();
    void scalePlot();
    // Hands the shown runs, in the display mode shown, to the plot's exports.
    void describeExports(int displayMode);
    static QString runLabel(const Vexo_RunRecord &record);

    Ui::Dialog_Runs *ui;
    Vexo_RunStore *store;
    QList<Vexo_RunRecord> listed;
    std::vector<std::unique_ptr<Shown>> shown;
    bool filling = false;        // the list is being filled: its items change without the user
    bool previewPending = false; // a selection change is still to be shown
    int registerDigits = 2;
};

#endif
