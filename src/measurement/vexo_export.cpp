/*
 * Writes measured runs as tab-separated text or CSV and draws them as an image. The CSV writers
 * share one block of settings lines and one number format, so a file written row by row through
 * writeCsvHead() and writeCsvRow() matches what writeCsv() produces for a single run. Several runs
 * go into one long table whose first column tells them apart. For images, renderPicture() has
 * preparePlot() fill a plot that is never shown, then paints it onto a white image.
 */
#include "measurement/vexo_export.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_engine.h>
#include <qwt_text.h>
#include <memory>

#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_seriesview.h"
#include "measurement/vexo_statistics.h"

namespace {

// A comment line's value on one line.
QString oneLine(QString text)
{
    // A line break inside a value would start a line without the leading #, which a reader would
    // take for data.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// A run without points counts as empty, so the writers' loops never touch a null series. They ask
// once before looping.
int pointCount(const Vexo_ExportRun &run)
{
    // A view looks its series up again when asked for its size.
    return run.points ? int(run.points->size()) : 0;
}

// The settings of a run as comment lines, each key after the prefix.
void writeSettings(QTextStream &out, const Vexo_ExportRun &run, const QString &prefix, bool withProgram)
{
    const Vexo_ExportMetadata &m = run.metadata;
    auto comment = [&out, &prefix](const QString &key, const QString &value) {
        out << "# " << prefix << key << ": " << oneLine(value) << '\n';
    };
    if (withProgram)
        comment(QStringLiteral("program"), m.program);
    const QString started = m.runStart.isValid() ? m.runStart.toString(Qt::ISODate) : QString();
    // The prefix already ends in "run 3 " for a run in a long table, so the shorter key gives "run
    // 3 started" instead of "run 3 run started".
    comment(prefix.isEmpty() ? QStringLiteral("run started") : QStringLiteral("started"), started);
    comment(QStringLiteral("device"), m.device);
    comment(QStringLiteral("board"), m.board);
    comment(QStringLiteral("sensor type"), m.sensorType);
    comment(QStringLiteral("sensor part number"), m.partNumber);
    comment(QStringLiteral("quantity"), Vexo_Export::quantityName(run.quantity));
    comment(QStringLiteral("unit"), Vexo_Export::unitName(run.quantity));
    if (prefix.isEmpty())
        comment(QStringLiteral("time unit"), QStringLiteral("s"));
    // An unknown frequency (zero or less) keeps its key with an empty value, so the line is still
    // there to be found.
    comment(QStringLiteral("sampling frequency (Hz)"),
            m.samplingFrequency > 0.0 ? Vexo_Export::exactNumber(m.samplingFrequency) : QString());
    for (const auto &setting : m.externalSettings)
        comment(QStringLiteral("external setting ") + setting.first, setting.second);
    for (const auto &reg : m.registers) {
        // Both numbers are padded hexadecimal: register 5 holding 26, with registerDigits 4, gives
        // "register 0x05: 0x001a".
        comment(QStringLiteral("register 0x%1").arg(reg.first, 2, 16, QLatin1Char('0')),
                QStringLiteral("0x%1").arg(reg.second, m.registerDigits, 16, QLatin1Char('0')));
    }
}

// The run's number in the first column of a long table.
qint64 runNumber(const QList<Vexo_ExportRun> &runs, int index)
{
    const qint64 id = runs.at(index).metadata.runId;
    // Runs without a positive id go by their place in the list: ids 0 and 7 give 1 and 7. The
    // settings lines and the data rows both use this number, which is what links them.
    return id > 0 ? id : index + 1;
}

// The major ticks around [low, high]: the scale the picture's axis gets.
void alignToTicks(QwtPlot &plot, int axis, double low, double high)
{
    QwtLinearScaleEngine engine;
    double step = 0.0;
    // autoScale() changes low, high and step in place, widening the range to whole steps: 0.3 to
    // 9.7 with a step of 2 becomes 0 to 10.
    engine.autoScale(plot.axisMaxMajor(axis), low, high, step);
    plot.setAxisScale(axis, low, high, step);
}

} // namespace

namespace Vexo_Export {

QString quantityName(const QString &quantity)
{
    const QString unit = Vexo_Statistics::unitOf(quantity).trimmed();
    const int open = quantity.lastIndexOf(QLatin1Char('('));
    // Cuts at the last parenthesis, and only if a unit was found, so an earlier bracketed remark
    // stays part of the name.
    return (unit.isEmpty() || open < 0 ? quantity : quantity.left(open)).trimmed();
}

QString unitName(const QString &quantity)
{
    return Vexo_Statistics::unitOf(quantity).trimmed();
}

QString columnName(const QString &quantity)
{
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption);
    QString name = quantityName(quantity).toLower().replace(separators, QStringLiteral("_"));
    QString unit = unitName(quantity);
    // These signs are spelled out before the separators are replaced: % and the degree sign are
    // not word characters and would be lost as underscores. The micro sign exists as two code
    // points, and both become u.
    unit.replace(QLatin1Char('%'), QLatin1String("percent"));
    unit.replace(QChar(0x00B0), QLatin1String("deg"));
    unit.replace(QChar(0x00B5), QLatin1Char('u'));
    unit.replace(QChar(0x03BC), QLatin1Char('u'));
    unit.replace(separators, QStringLiteral("_"));
    QStringList parts;
    for (const QString &part : {name, unit}) {
        // Drops underscores at either end, so a name and a unit join with exactly one. The name
        // "Relative Humidity" with the unit "%" gives relative_humidity_percent; the unit keeps
        // its upper and lower case.
        const QString trimmed = part.section(QLatin1Char('_'), 0, -1, QString::SectionSkipEmpty);
        if (!trimmed.isEmpty())
            parts << trimmed;
    }
    return parts.isEmpty() ? QStringLiteral("value") : parts.join(QLatin1Char('_'));
}

QString exactNumber(double value)
{
    // The shortest text that reads back as the same double. QString::number() ignores the user's
    // locale, so the decimal sign is a point and can't be mistaken for the CSV's comma.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void writeText(QTextStream &out, const Vexo_ExportRun &run, const QString &timeTitle, const QString &note,
               const std::function<void()> &lineDone)
{
    out << "Index\t" << run.quantity << '\t' << timeTitle << '\n';
    out << QString(52, QLatin1Char('-')) << '\n';
    // Exact numbers: six digits would give neighbouring samples the same
    // time after 10,000 s.
    const int n = pointCount(run);
    for (int i = 0; i < n; ++i) {
        const QPointF p = run.points->sample(size_t(i));
        // The value comes before the time here, the reverse of the CSV's order.
        out << i << '\t' << exactNumber(p.y()) << '\t' << exactNumber(p.x()) << '\n';
        if (lineDone)
            lineDone();
    }
    if (!note.isEmpty())
        out << "# " << oneLine(note) << '\n';
}

void writeCsv(QTextStream &out, const QList<Vexo_ExportRun> &runs, const std::function<void()> &lineDone)
{
    if (runs.isEmpty())
        return;
    // The column line comes first and the settings follow as comment lines:
    // numpy's skiprows counts comment lines too, so only this order lets
    // loadtxt(..., comments='#', skiprows=1) and read_csv(..., comment='#')
    // both read the file as it is.
    if (runs.size() == 1) {
        const Vexo_ExportRun &run = runs.first();
        writeCsvHead(out, run);
        const int n = pointCount(run);
        for (int i = 0; i < n; ++i) {
            const QPointF p = run.points->sample(size_t(i));
            writeCsvRow(out, p.x(), p.y());
            if (lineDone)
                lineDone();
        }
        return;
    }

    // Runs that agree on the column name keep it. If one is voltage_mV and another
    // temperature_degC, the column is just "value", and each run's quantity and unit stand in its
    // settings lines.
    QSet<QString> columns;
    for (const Vexo_ExportRun &run : runs)
        columns.insert(columnName(run.quantity));
    out << "run,time_s," << (columns.size() == 1 ? *columns.constBegin() : QStringLiteral("value")) << '\n';
    // Written once, from the first run; writeSettings() is therefore told below to leave the
    // program out.
    out << "# program: " << oneLine(runs.first().metadata.program) << '\n';
    QStringList numbers;
    for (int r = 0; r < runs.size(); ++r)
        numbers << QString::number(runNumber(runs, r));
    out << "# runs: " << numbers.join(QStringLiteral(", ")) << '\n';
    out << "# time unit: s\n";
    for (int r = 0; r < runs.size(); ++r)
        writeSettings(out, runs.at(r), QStringLiteral("run %1 ").arg(runNumber(runs, r)), false);
    // The runs follow one another, each row carrying its run's number, so they may differ in
    // length and sample times.
    for (int r = 0; r < runs.size(); ++r) {
        const Vexo_ExportRun &run = runs.at(r);
        const QString number = QString::number(runNumber(runs, r));
        const int n = pointCount(run);
        for (int i = 0; i < n; ++i) {
            const QPointF p = run.points->sample(size_t(i));
            out << number << ',' << exactNumber(p.x()) << ',' << exactNumber(p.y()) << '\n';
            if (lineDone)
                lineDone();
        }
    }
}

void writeCsvHead(QTextStream &out, const Vexo_ExportRun &run)
{
    out << "time_s," << columnName(run.quantity) << '\n';
    writeSettings(out, run, QString(), true);
}

void writeCsvRow(QTextStream &out, double time, double value)
{
    out << exactNumber(time) << ',' << exactNumber(value) << '\n';
}

void writeCsvSettings(QTextStream &out, const Vexo_ExportRun &run)
{
    // The same lines as in writeCsvHead(), without the column line.
    writeSettings(out, run, QString(), true);
}

QString pictureTitle(const QList<Vexo_ExportMetadata> &runs)
{
    if (runs.isEmpty())
        return QString();
    if (runs.size() > 1) {
        QStringList devices;
        for (const Vexo_ExportMetadata &m : runs) {
            // Each device is named once, in order of first appearance: two runs on A and one on B
            // give "A, B, 3 runs".
            if (!m.device.isEmpty() && !devices.contains(m.device))
                devices << m.device;
        }
        const QString count = QCoreApplication::translate("Vexo_Export", "%1 runs").arg(runs.size());
        return devices.isEmpty() ? count : devices.join(QStringLiteral(", ")) + QStringLiteral(", ") + count;
    }
    const Vexo_ExportMetadata &m = runs.first();
    QStringList parts;
    if (!m.device.isEmpty())
        parts << m.device;
    // Trimming removes the space left over when the type or the part number is empty; if both are,
    // the sensor is left out of the title.
    const QString sensor = QStringLiteral("%1 %2").arg(m.sensorType, m.partNumber).trimmed();
    if (!sensor.isEmpty())
        parts << sensor;
    if (m.runStart.isValid())
        parts << QCoreApplication::translate("Vexo_Export", "run of %1").arg(m.runStart.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return parts.join(QStringLiteral(", "));
}

void preparePlot(QwtPlot &plot, const Vexo_Picture &picture)
{
    plot.resize(picture.size);
    plot.setCanvasBackground(QBrush(Qt::white));
    if (!picture.title.isEmpty()) {
        QwtText title(picture.title);
        QFont font = plot.font();
        font.setBold(true);
        title.setFont(font);
        plot.setTitle(title);
    }
    plot.setAxisTitle(QwtPlot::xBottom, picture.xTitle);
    plot.setAxisTitle(QwtPlot::yLeft, picture.yTitle);
    alignToTicks(plot, QwtPlot::xBottom, picture.xMin, picture.xMax);
    alignToTicks(plot, QwtPlot::yLeft, picture.yMin, picture.yMax);

    // Attached items belong to the plot, which deletes them with itself; the same holds for the
    // histogram and the curves below.
    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(QPen(QBrush(Qt::gray), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    grid->attach(&plot);

    // A histogram takes precedence: when there is one, the picture's curves are not drawn.
    if (!picture.histogram.isEmpty()) {
        auto *histogram = new QwtPlotHistogram(QString());
        histogram->setPen(QPen(Qt::blue));
        histogram->setBrush(QBrush(Qt::gray, Qt::SolidPattern));
        histogram->setStyle(QwtPlotHistogram::Columns);
        // The bars lie on their side: the value intervals run along the left axis and the counts
        // along the bottom one.
        histogram->setOrientation(Qt::Horizontal);
        histogram->setItemAttribute(QwtPlotItem::Legend, false);
        histogram->setSamples(picture.histogram);
        histogram->attach(&plot);
    } else {
        for (const Vexo_PictureCurve &c : picture.curves) {
            auto *curve = new Vexo_PlotCurve(c.title);
            curve->setPen(c.pen);
            // The window's series are referred to, not copied.
            if (const auto *view = dynamic_cast<const Vexo_SeriesView *>(c.points)) {
                // The curve deletes the data object it is given, so it gets a view of its own and
                // never the caller's.
                curve->setData(new Vexo_SeriesView(*view));
            } else if (c.points) {
                // Any other kind of series is copied point by point, as the curve can't take over
                // the caller's object. A null series leaves the curve empty but still attached.
                QVector<QPointF> points;
                points.reserve(int(c.points->size()));
                for (size_t i = 0; i < c.points->size(); ++i)
                    points << c.points->sample(i);
                curve->setSamples(points);
            }
            curve->attach(&plot);
        }
        if (picture.curves.size() > 1)
            plot.insertLegend(new QwtLegend, QwtPlot::BottomLegend);
    }
    // setAxisScale() only notes the limits; this applies them to the axes now, without waiting for
    // a replot.
    plot.updateAxes();
}

QImage renderPicture(const Vexo_Picture &picture)
{
    // A QwtPlot is a widget, so this must run in the GUI thread even though nothing appears on
    // screen.
    QwtPlot plot;
    preparePlot(plot, picture);
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the plot's own background is discarded below, so
    // this white is what shows around the canvas.
    image.fill(Qt::white);
    QwtPlotRenderer renderer;
    renderer.setDiscardFlag(QwtPlotRenderer::DiscardBackground, true);
    renderer.setDiscardFlag(QwtPlotRenderer::DiscardCanvasBackground, false);
    QPainter painter(&image);
    renderer.render(&plot, &painter, QRectF(QPointF(0, 0), QSizeF(picture.size)));
    // Ends painting before the image is handed back, so that no painter is still active on it.
    painter.end();
    return image;
}

} // namespace Vexo_Export
