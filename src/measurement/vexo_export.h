#ifndef VEXO_EXPORT_H
#define VEXO_EXPORT_H

// The measurement exports as functions of a run's data: the tab-separated
// text, the CSV with the run's settings (of one run, or of several runs in
// one long table), and the picture of a plot. Nothing here needs a window:
// the plot form hands in what it shows, the runs dialog what the run store
// holds, and both write the same bytes for the same run.

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPen>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTextStream>
#include <QVector>
#include <functional>
#include <qwt_samples.h>
#include <qwt_series_data.h>
#include <qwt_text.h>

class QwtPlot;

// What the CSV export writes about a run in its comment lines.
struct Vexo_ExportMetadata {
    qint64 runId = 0; // the run store's id of the run; 0 when not known
    QString program;
    QDateTime runStart;
    QString device;
    QString board;
    QString sensorType;
    QString partNumber;
    double samplingFrequency = 0.0;
    // Each external setting as a plain number, its unit in the key: ("r_ext (ohm)", "1000").
    QList<QPair<QString, QString>> externalSettings;
    QList<QPair<quint32, quint32>> registers; // address, value
    int registerDigits = 2;                   // hexadecimal digits of a value
};

// One run as the exports write it: its settings and its points in one
// display quantity.
struct Vexo_ExportRun {
    Vexo_ExportMetadata metadata;
    // The display quantity's title with its unit in the last parentheses,
    // "Output Voltage (mV)".
    QString quantity;
    // (time in seconds, value); not owned.
    const QwtSeriesData<QPointF> *points = nullptr;
};

// A plot as the picture export draws it.
struct Vexo_PictureCurve {
    QString title;
    QPen pen;
    const QwtSeriesData<QPointF> *points = nullptr; // not owned
};

struct Vexo_Picture {
    QSize size;
    QString title;
    QwtText xTitle; // the axis titles as the plot shows them (font included)
    QwtText yTitle;
    // The view; each axis is widened to the major ticks around it, so that
    // both ends of every axis carry their tick and label.
    double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
    QList<Vexo_PictureCurve> curves; // a legend names them when there are several
    // The histogram instead of the curves, when it is shown.
    QVector<QwtIntervalSample> histogram;
};

namespace Vexo_Export {

// The CSV column name of a display quantity: "Output Voltage (mV)" gives
// "output_voltage_mV", "Temperature (°C)" "temperature_degC".
QString columnName(const QString &quantity);
// The quantity without its unit ("Output Voltage") and the unit ("mV").
QString quantityName(const QString &quantity);
QString unitName(const QString &quantity);

// The shortest text that reads back as exactly the same double, with a dot
// whatever the locale.
QString exactNumber(double value);

// The text export: the line "Index\t<quantity>\t<time title>", 52 hyphens,
// and one line "index\tvalue\ttime" per point. A note, when given, follows
// as the last line, after "# ". lineDone is called after each point's line.
void writeText(QTextStream &out, const Vexo_ExportRun &run, const QString &timeTitle, const QString &note = QString(),
               const std::function<void()> &lineDone = {});

// The CSV with settings. One run: the column line "time_s,<column>", the
// settings as "# key: value" lines, one row "time,value" per point. Several
// runs: one long table "run,time_s,<column>" whose first column is each
// run's id, the settings of each run keyed "run <id> ...", and the rows of
// the runs one after the other; the column is "value" when the runs'
// quantities differ (each run's quantity and unit are in its settings).
void writeCsv(QTextStream &out, const QList<Vexo_ExportRun> &runs, const std::function<void()> &lineDone = {});
// The CSV of one run written as it goes (a logging run): the column line and
// the settings first, then each row as it comes; the same bytes as
// writeCsv() of the run with all its points. The points of the run are not
// read here.
void writeCsvHead(QTextStream &out, const Vexo_ExportRun &run);
void writeCsvRow(QTextStream &out, double time, double value);
// The settings of one run as the CSV's comment lines, "# device: ZR2200".
void writeCsvSettings(QTextStream &out, const Vexo_ExportRun &run);

// The title line of a picture: the device, the sensor and the run's start,
// or the device and the number of runs when several are shown.
QString pictureTitle(const QList<Vexo_ExportMetadata> &runs);

// Gives an empty plot the picture's title, axes, grid, curves (or
// histogram) and legend.
void preparePlot(QwtPlot &plot, const Vexo_Picture &picture);
// The plot drawn into an image of the picture's size, on white.
QImage renderPicture(const Vexo_Picture &picture);

} // namespace Vexo_Export

#endif
