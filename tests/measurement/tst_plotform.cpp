// The measurement plot form: zoom steps, histogram, the two save formats and
// the curve's referenced data.
#include <QtTest>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QToolBar>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>

#include "measurement/vexo_plot.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "measurement/vexo_seriesview.h"
#include "base/vexo_filefolders.h"
#include "fullfolder.h"
#include "testsupport.h"

namespace {

// Numbers the values along x from 0, step apart: points({0, 10}, 10.0) gives (0, 0) and (10, 10).
// An empty list gives no points, which the histogram warnings rely on.
QVector<QPointF> points(const QVector<double> &ys, double step = 1.0)
{
    QVector<QPointF> p;
    for (int i = 0; i < ys.size(); ++i)
        p.append(QPointF(i * step, ys.at(i)));
    return p;
}

// Allows an absolute error of 1e-9 in x, y, width and height. The zoom steps are floating point
// sums, so 0.8 - 0.64 need not equal 0.16 bit for bit, and a relative tolerance would be of no use
// for edges lying at 0.
bool sameRect(const QRectF &a, const QRectF &b)
{
    auto near = [](double x, double y) { return qAbs(x - y) < 1e-9; };
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width()) && near(a.height(), b.height());
}

// The three formats of the save dialog: the filter picked and the name's
// extension.
void addFormats()
{
    // Shared by the full disk and the read-only folder tests. The columns have to be declared
    // before the first row, and each test fetches them by exactly these names and types.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("samples");
    QTest::newRow("text") << "Data files (*.txt)" << ".txt" << 3;
    QTest::newRow("CSV") << "CSV with settings (*.csv)" << ".csv" << 3;
    // 20000 rows make a file far larger than three do, so running out of space can strike in the
    // middle of the writing and not just at its end.
    QTest::newRow("CSV of a long run") << "CSV with settings (*.csv)" << ".csv" << 20000;
    QTest::newRow("PNG") << "Images (*.png)" << ".png" << 3;
}

// Both coordinates are exact in binary: x runs in steps of 1/32, y cycles through 17 levels from
// 1000 to 1004 in steps of 0.25. The values differ from each other from the second sample on.
QVector<QPointF> samples(int n)
{
    QVector<QPointF> p;
    for (int i = 0; i < n; ++i)
        p.append(QPointF(i / 32.0, 1000.0 + (i % 17) * 0.25));
    return p;
}

// An axis' labels drawn as the label itself draws (QwtText::draw, laid out
// at every paint): what the plot's axes must look like.
template <typename Draw>
class LabelDrawnByItself : public Draw
{
protected:
    // Overrides the label drawing of whichever scale draw is the template argument, so the same
    // reference works for the time axis and the value axis. The members are reached through this->
    // because the base class depends on the template parameter.
    void drawLabel(QPainter *painter, double value) const override
    {
        const QwtText text = this->label(value);
        if (text.isEmpty())
            return;
        // The size comes from the painter's font, the one the text is then drawn in; with another
        // font the alignment worked out from it would be off.
        const QSizeF size = text.textSize(painter->font());
        painter->save();
        // The transformation carries the label's position, alignment and rotation, so the text
        // itself is drawn at the origin. Passing true combines it with the transform the painter
        // already has instead of replacing it, and save and restore keep it from reaching the next
        // label.
        painter->setWorldTransform(this->labelTransformation(this->labelPosition(value), size), true);
        text.draw(painter, QRect(QPoint(0, 0), size.toSize()));
        painter->restore();
    }
};

// sameRect answers only true or false, so a failing check prints the actual rectangle through this
// text.
QString rectText(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one of the same name. ScriptedUi stands in for the user: it answers file dialogs from queues
// filled beforehand and records requests and messages. With no file name queued, a save is a
// cancelled dialog. Relative names land in the current directory, so the tests use different names
// there.
class TestPlotForm : public QObject
{
    Q_OBJECT

private slots:
    // The state of a form before it is given data: the curve is the visible item, the histogram is
    // hidden and its action unchecked.
    void structure()
    {
        Vexo_QwtPlotForm form;
        QCOMPARE(form.plot()->objectName(), QStringLiteral("plot"));
        QCOMPARE(form.bottomAxisTitle(), QStringLiteral("Time (Seconds)"));
        QCOMPARE(form.plot()->canvasBackground().color(), QColor(Qt::white));
        QCOMPARE(form.zoomer()->trackerMode(), QwtPicker::AlwaysOn);
        QVERIFY(form.histAction()->isCheckable());
        QVERIFY(!form.histAction()->isChecked());
        QVERIFY(!form.histogram()->isVisible());
        QVERIFY(form.curve()->isVisible());
        // Horizontal bars put the data values on the left axis and the counts on the bottom one,
        // which is why the bottom title changes to "Count" while the histogram is shown.
        QCOMPARE(form.histogram()->orientation(), Qt::Horizontal);
        // Nothing is saved until the histogram is first shown; the rectangle then takes the
        // curve's zoom base so that switching back can restore it.
        QCOMPARE(form.savedZoomBase(), QRectF(0, 0, 0, 0));

        // Tool bar order, with separators between the groups.
        QStringList order;
        // Separators have no name to compare, so each becomes a bar, and one list checks order and
        // grouping together.
        for (QAction *a : form.toolBar()->actions())
            order << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        QCOMPARE(order, QStringList({"action_home", "|", "action_backward", "action_forward", "|", "action_zoomIn",
                                     "action_zoomOut", "|", "action_hist", "action_saveImage"}));
        QVERIFY(form.findChild<QAction *>(QStringLiteral("action_saveImage")));
        // An icon that is null would leave the button without a picture, as happens when its
        // resource cannot be loaded.
        QVERIFY(!form.findChild<QAction *>(QStringLiteral("action_home"))->icon().isNull());
    }

    // The expected rectangles follow from moving the lower edges by 0.08 of the current size: 10 *
    // 0.08 = 0.8 when zooming in to 8, then 8 * 0.08 = 0.64 back when zooming out to 10.
    void zoomStepsShiftByAnEighthOfTheWidth()
    {
        Vexo_QwtPlotForm form;
        form.setCurveSamples(points({0, 10}, 10.0));
        // Setting the scales also makes them the zoom base, the bottom of the zoom stack that home
        // returns to.
        form.setScales(0, 10, 0, 10);
        const QRectF base(0, 0, 10, 10);
        QVERIFY2(sameRect(form.zoomer()->zoomBase(), base), qPrintable(rectText(form.zoomer()->zoomBase())));

        // Going home while already at the base must add nothing to the zoom stack; the index of 2
        // checked below counts just the two zoom steps.
        form.homeAction()->trigger();
        form.zoomInAction()->trigger();
        QVERIFY2(sameRect(form.zoomer()->zoomRect(), QRectF(0.8, 0.8, 8, 8)), qPrintable(rectText(form.zoomer()->zoomRect())));
        form.zoomOutAction()->trigger();
        // In then out does not come back: 0.8 - 0.64 on the left, width 10.
        QVERIFY2(sameRect(form.zoomer()->zoomRect(), QRectF(0.16, 0.16, 10, 10)), qPrintable(rectText(form.zoomer()->zoomRect())));
        // Zooming out pushes a further rectangle instead of going back to the previous one. The
        // stack is now the base at 0, the zoomed-in view at 1 and the zoomed-out view at 2.
        QCOMPARE(form.zoomer()->zoomRectIndex(), 2u);

        // Backward moves the index from 2 to 1 to 0 and leaves the rectangles on the stack, so
        // forward can then reach the zoomed-in view at 1 again.
        form.backwardAction()->trigger();
        form.backwardAction()->trigger();
        QVERIFY(sameRect(form.zoomer()->zoomRect(), base));
        form.forwardAction()->trigger();
        QVERIFY(sameRect(form.zoomer()->zoomRect(), QRectF(0.8, 0.8, 8, 8)));
        form.homeAction()->trigger();
        QCOMPARE(form.zoomer()->zoomRectIndex(), 0u);
        QVERIFY(sameRect(form.zoomer()->zoomRect(), base));
        // The zoomer's rectangle alone would not show that the plot followed, so the axis itself
        // is checked as well.
        QCOMPARE(form.plot()->axisScaleDiv(QwtPlot::xBottom).upperBound(), 10.0);
    }

    void histogramBins()
    {
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        form.setCurveSamples(points({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The left scale is wider than the data, -1 to 10 against 0 to 9. Getting it back at the
        // end therefore proves that it was restored and not computed anew from the samples.
        form.setScales(0, 9, -1, 10);
        // Taken before the switch, because showing the histogram replaces the zoom base.
        const QRectF curveBase = form.zoomer()->zoomBase();

        form.histAction()->setChecked(true);
        QVERIFY(user.messages.isEmpty());
        QVERIFY(!form.curve()->isVisible());
        QVERIFY(form.histogram()->isVisible());
        QCOMPARE(form.bottomAxisTitle(), QStringLiteral("Count"));
        QCOMPARE(form.savedZoomBase(), curveBase);

        // Bin width 0.45: value k lands in floor(k / 0.45), 9 in the last bin.
        const QVector<double> expected = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
        // The range from 0 to 9 is cut into 20 bins, which gives the width of 9 / 20 = 0.45.
        QCOMPARE(int(form.histogram()->dataSize()), 20);
        QVector<double> counts;
        for (int i = 0; i < 20; ++i)
            counts << form.histogram()->sample(i).value;
        QCOMPARE(counts, expected);
        // Each bar is inset by a tenth of the bin width on both sides, leaving gaps between
        // neighbours: bin 0 spans 0 to 0.45 and is drawn from 0.045 to 0.405. Bin 19 starts at 19
        // * 0.45 = 8.55, so its bar starts at 8.595.
        COMPARE_NEAR(form.histogram()->sample(0).interval.minValue(), 0.045, 1e-12);
        COMPARE_NEAR(form.histogram()->sample(0).interval.maxValue(), 0.405, 1e-12);
        COMPARE_NEAR(form.histogram()->sample(19).interval.minValue(), 8.595, 1e-12);
        // Counts have nothing in common with the curve's time range, so both axes scale themselves
        // to the bars while the histogram is shown.
        QVERIFY(form.plot()->axisAutoScale(QwtPlot::xBottom));
        QVERIFY(form.plot()->axisAutoScale(QwtPlot::yLeft));

        form.histAction()->setChecked(false);
        QVERIFY(form.curve()->isVisible());
        QVERIFY(!form.histogram()->isVisible());
        QCOMPARE(form.bottomAxisTitle(), QStringLiteral("Time (Seconds)"));
        // Switching off brings back the saved base and puts it on the axes, ending the automatic
        // scaling.
        QVERIFY(sameRect(form.zoomer()->zoomBase(), curveBase));
        QCOMPARE(form.plot()->axisScaleDiv(QwtPlot::yLeft).lowerBound(), -1.0);
        QCOMPARE(form.plot()->axisScaleDiv(QwtPlot::yLeft).upperBound(), 10.0);
    }

    void histogramWarnings_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QString>("text");
        // One flag covers the whole outcome: true means that the form refused and stayed with the
        // curve, false that it went over to a histogram without bars.
        QTest::addColumn<bool>("curveVisible");
        // Too few points: the curve stays, and so does the switch (unchecked).
        QTest::newRow("no data") << QVector<double>() << "Too few data to calculate histogram" << true;
        QTest::newRow("one point") << QVector<double>{4} << "Too few data to calculate histogram" << true;
        // Equal values span a range of zero, which cannot be divided into bins. Unlike with too
        // few points, the switch stays on and the curve is hidden.
        QTest::newRow("all equal") << QVector<double>{5, 5, 5} << "All the data are the same" << false;
    }

    void histogramWarnings()
    {
        QFETCH(QVector<double>, values);
        QFETCH(QString, text);
        QFETCH(bool, curveVisible);
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        form.setCurveSamples(points(values));
        // Checking the action runs the whole switch, warning included, before setChecked returns,
        // so the results can be read at once.
        form.histAction()->setChecked(true);
        QCOMPARE(user.shown(), QStringList({"Warning|" + text}));
        QCOMPARE(user.messages.first().icon, QMessageBox::Warning);
        // After a refusal the action has to be unchecked again, or the tool bar would show a
        // histogram that is not there.
        QCOMPARE(form.histAction()->isChecked(), !curveVisible);
        QCOMPARE(form.curve()->isVisible(), curveVisible);
        QCOMPARE(form.histogram()->isVisible(), !curveVisible);
        QCOMPARE(int(form.histogram()->dataSize()), 0);
    }

    // Switching off a histogram that is not shown leaves the curve's scales.
    void histogramOffBeforeOnKeepsTheScales()
    {
        Vexo_QwtPlotForm form;
        form.setCurveSamples(points({1, 2, 3}));
        form.setScales(0, 2, 0, 5);
        // Called directly because the action is already unchecked, and setting it to false again
        // would emit no signal. The saved zoom base is still the zero rectangle here, so restoring
        // it would wipe out the scales.
        form.toggleHist(false);
        QVERIFY2(sameRect(form.zoomer()->zoomBase(), QRectF(0, 0, 2, 5)), qPrintable(rectText(form.zoomer()->zoomBase())));
        QCOMPARE(form.plot()->axisScaleDiv(QwtPlot::xBottom).upperBound(), 2.0);
        QCOMPARE(form.plot()->axisScaleDiv(QwtPlot::yLeft).upperBound(), 5.0);
        QVERIFY(form.curve()->isVisible());
    }

    // A second click after "Too few data" asks again instead of collapsing
    // the axes to [0, 0].
    void histogramClickedAgainAfterTooFewData()
    {
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        form.setCurveSamples(points({4}));
        // The left scale starts at 3, away from 0, so axes that had collapsed or been reset would
        // show in the checks below.
        form.setScales(0, 2, 3, 5);
        // trigger() flips a checkable action as a click does. Since the refusal unchecks it, the
        // second trigger asks for the histogram again and brings a second warning; an action left
        // checked would be switched off instead.
        form.histAction()->trigger();
        form.histAction()->trigger();
        const QString warning = QStringLiteral("Warning|Too few data to calculate histogram");
        QCOMPARE(user.shown(), QStringList({warning, warning}));
        QVERIFY(!form.histAction()->isChecked());
        QVERIFY2(sameRect(form.zoomer()->zoomBase(), QRectF(0, 3, 2, 2)), qPrintable(rectText(form.zoomer()->zoomBase())));
        QCOMPARE(form.plot()->axisScaleDiv(QwtPlot::yLeft).lowerBound(), 3.0);
        QCOMPARE(form.plot()->axisScaleDiv(QwtPlot::yLeft).upperBound(), 5.0);
    }

    void saveText()
    {
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        const Vexo_Series times = {0, 1.0 / 32, 2.0 / 32};
        const QMap<int, Vexo_Series> series = {{0, {1, 2, 3}}};
        // The last argument is the key in the map of the series to draw. The form is handed the
        // addresses, so both containers must outlive its use of them.
        form.setCurveSeries(&times, &series, 0);
        form.setLeftAxisTitle(QStringLiteral("Output Voltage (mV)"));
        // The answer has to be queued before the action is triggered, because the dialog is asked
        // and answered during the call. The name has no extension and no filter is queued, so the
        // file becomes run.txt.
        user.fileNames.enqueue(QStringLiteral("run"));
        form.saveImageAction()->trigger();

        QCOMPARE(user.fileRequests.size(), 1);
        const Vexo_Ui::FileRequest &request = user.fileRequests.first();
        QVERIFY(request.save);
        QCOMPARE(request.caption, QStringLiteral("Save As..."));
        QCOMPARE(request.directory, QDir::homePath()); // a form without folders: the home, never the program's folder
        // The specified formats first, the CSV export after them.
        QCOMPARE(request.filter, QStringLiteral("Data files (*.txt);;Images (*.png);;CSV with settings (*.csv)"));

        QFile file(QStringLiteral("run.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The headings are the plot's current axis titles, and the value stands before the time.
        // The times are multiples of 1/32 and so have short exact decimals.
        const QByteArray expected = "Index\tOutput Voltage (mV)\tTime (Seconds)\n"
                                    + QByteArray(52, '-') + "\n"
                                    "0\t1\t0\n"
                                    "1\t2\t0.03125\n"
                                    "2\t3\t0.0625\n";
        QCOMPARE(file.readAll(), expected);
        QVERIFY(user.messages.isEmpty());
    }

    // Every number is written so that it reads back as the same number.
    void saveTextIsExact_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("line");
        // Six significant digits, a common default for printing doubles, would turn this time into
        // 10000 and give neighbouring samples the same one.
        QTest::newRow("after 10000 s") << 10000.03125 << 2500.0 << "0\t2500\t10000.03125";
        QTest::newRow("a day") << 86400.0 + 31.0 / 32 << -1.0 << "0\t-1\t86400.96875";
        // 2500 / 32768 is 0.0762939453125 exactly, so this value needs 17 significant digits to be
        // written in full.
        QTest::newRow("one code in mV") << 1.0 / 32 << 2500.0 + 2500.0 / 32768 << "0\t2500.0762939453125\t0.03125";
        QTest::newRow("small") << 0.0 << 1.25e-7 << "0\t1.25e-07\t0";
    }
    void saveTextIsExact()
    {
        QFETCH(double, time);
        QFETCH(double, value);
        QFETCH(QString, line);
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        // A second sample with the same value and a time 1/32 s later shows whether neighbouring
        // times stay apart in the file.
        form.setCurveSamples({QPointF(time, value), QPointF(time + 1.0 / 32, value)});
        user.fileNames.enqueue(QStringLiteral("exact.txt"));
        form.save();
        const QStringList lines = Vexo_Test::readFile(QStringLiteral("exact.txt")).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(2), line);
        // The next sample, 1/32 s later, keeps a time of its own.
        QCOMPARE(lines.value(3).section(QLatin1Char('\t'), 2).toDouble(), time + 1.0 / 32);
    }

    // The third heading is the bottom axis title at the moment of saving, hence "Count" here. The
    // rows are still the curve's samples and not the bins.
    void saveTextWhileHistogramShownNamesCount()
    {
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        form.setCurveSamples(points({1, 2}));
        form.setLeftAxisTitle(QStringLiteral("Output Code "));
        form.histAction()->setChecked(true);
        user.fileNames.enqueue(QStringLiteral("hist.txt"));
        form.save();
        QCOMPARE(Vexo_Test::readFile(QStringLiteral("hist.txt")),
                 QStringLiteral("Index\tOutput Code \tCount\n") + QString(52, '-') + "\n0\t1\t0\n1\t2\t1\n");
    }

    void fileNameExtensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("text, none") << "a" << "Data files (*.txt)" << "a.txt";
        QTest::newRow("text, upper case") << "b.TXT" << "Data files (*.txt)" << "b.TXT";
        // An empty filter means that none is queued, so the save goes by the filter the dialog
        // opened with, which is text for a new form.
        QTest::newRow("no filter given") << "c" << "" << "c.txt";
        QTest::newRow("image, none") << "d" << "Images (*.png)" << "d.png";
        QTest::newRow("image, upper case") << "e.PNG" << "Images (*.png)" << "e.PNG";
        QTest::newRow("CSV, none") << "g" << "CSV with settings (*.csv)" << "g.csv";
        // A suffix the program knows decides the format, whatever the filter.
        QTest::newRow("text typed, image filter") << "f.txt" << "Images (*.png)" << "f.txt";
        QTest::newRow("CSV typed, text filter") << "mydata.csv" << "Data files (*.txt)" << "mydata.csv";
        QTest::newRow("image typed, CSV filter") << "h.Png" << "CSV with settings (*.csv)" << "h.Png";
        // Another suffix is the user's: the filter gives the format only.
        QTest::newRow("other suffix") << "i.dat" << "Data files (*.txt)" << "i.dat";
        // The dot already typed is used and not doubled: "j." becomes "j.csv" and not "j..csv".
        QTest::newRow("name ending in a dot") << "j." << "CSV with settings (*.csv)" << "j.csv";
    }

    void fileNameExtensions()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        form.resize(400, 300);
        form.setCurveSamples(points({1, 2, 3}));
        user.fileNames.enqueue(name);
        if (!filter.isEmpty())
            user.selectedFilters.enqueue(filter);
        form.save();
        // The folder is listed after the save and searched for the exact spelling. On a file
        // system that ignores case, asking whether b.TXT exists would also succeed for b.txt.
        const QStringList before = QDir::current().entryList(QDir::Files);
        QVERIFY2(before.contains(written), qPrintable(before.join(QLatin1Char(' '))));
        // The contents are checked against the suffix written, since a known suffix outranks the
        // filter. Case is ignored for pictures because of the rows e.PNG and h.Png; i.dat falls
        // through to the text check.
        if (written.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
            QImage image;
            // Naming the format makes the loader read the data as PNG, so a text file given a
            // picture's suffix fails here.
            QVERIFY(image.load(written, "PNG"));
            // Compared with a grab of the plot and not with its size in widget units, because on a
            // high resolution screen a grab has more pixels.
            QCOMPARE(image.size(), form.plot()->grab().size());
        } else if (written.endsWith(QLatin1String(".csv"))) {
            QVERIFY(Vexo_Test::readFile(written).startsWith(QLatin1String("time_s,value\n# program: ")));
        } else {
            QVERIFY(Vexo_Test::readFile(written).startsWith(QLatin1String("Index\t")));
        }
        QVERIFY(QFile::remove(written));
        QVERIFY(user.messages.isEmpty());
    }

    // Each save dialog opens with the format last saved in: in the form,
    // and through the folders' settings after a restart.
    void dialogOpensWithTheFormatLastUsed()
    {
        Vexo_Test::ScriptedUi user;
        // Declared outside the block so that the folders outlive the first form, which uses them
        // through a pointer.
        Vexo_FileFolders folders;
        {
            Vexo_QwtPlotForm form;
            form.setFileFolders(&folders);
            form.setCurveSamples(points({1, 2, 3}));
            // The three names step through the rule: "first" is saved as text by default,
            // "second.csv" makes CSV the last format by its suffix, and "third" has no suffix and
            // so takes CSV from the filter now preselected.
            for (const char *name : {"first", "second.csv", "third"}) {
                user.fileNames.enqueue(QDir::current().absoluteFilePath(QLatin1String(name)));
                form.save();
            }
        }
        QCOMPARE(user.fileRequests.size(), 3);
        QCOMPARE(user.fileRequests.at(0).selectedFilter, QStringLiteral("Data files (*.txt)"));
        // A typed .csv under the text filter was a CSV save.
        QCOMPARE(user.fileRequests.at(1).selectedFilter, QStringLiteral("Data files (*.txt)"));
        QCOMPARE(user.fileRequests.at(2).selectedFilter, QStringLiteral("CSV with settings (*.csv)"));
        QVERIFY(QFile::exists(QStringLiteral("third.csv")));
        // The dialog's start path includes a suggested file name, whose suffix has to match the
        // preselected filter.
        QVERIFY(user.fileRequests.at(2).directory.endsWith(QLatin1String(".csv")));

        // The restart is played through by storing into a map and restoring a second object from
        // it, so what the new form knows has passed through the settings.
        QMap<QString, QString> settings;
        folders.store(settings);
        QCOMPARE(settings.value(QStringLiteral("dataExportFormat")), QStringLiteral("csv"));
        Vexo_FileFolders restarted;
        restarted.restore(settings);
        Vexo_QwtPlotForm form;
        form.setFileFolders(&restarted);
        // No name is queued, so this dialog is cancelled, but its request is recorded with the
        // filter it opened with. The second save of the form below works in the same way.
        form.save();
        QCOMPARE(user.fileRequests.last().selectedFilter, QStringLiteral("CSV with settings (*.csv)"));

        // A form without folders keeps the format itself.
        Vexo_QwtPlotForm plain;
        plain.setCurveSamples(points({1, 2}));
        user.fileNames.enqueue(QStringLiteral("plain"));
        user.selectedFilters.enqueue(QStringLiteral("Images (*.png)"));
        plain.save();
        plain.save();
        QCOMPARE(user.fileRequests.last().selectedFilter, QStringLiteral("Images (*.png)"));
        QVERIFY(QFile::exists(QStringLiteral("plain.png")));
    }

    // The picture is the plot as shown, with the title line of its runs and
    // the runs overlaid on it; the PNG file is that drawing.
    void pictureOfTheRunsShown()
    {
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        form.resize(500, 300);
        form.setCurveSamples(points({1, 2, 3}, 1.0 / 32));
        form.setLeftAxisTitle(QStringLiteral("Output Voltage (mV)"));
        form.setScales(0, 2.0 / 32, 1, 3);
        Vexo_ExportMetadata own;
        own.device = QStringLiteral("ZR2200");
        own.sensorType = QStringLiteral("CO");
        own.partNumber = QStringLiteral("BGW-C500");
        own.runStart = QDateTime(QDate(2026, 12, 18), QTime(14, 15, 0));
        form.setExportMetadata(own);
        QCOMPARE(form.picture().title, QStringLiteral("ZR2200, CO BGW-C500, run of 2026-12-18 14:15:00"));
        QCOMPARE(form.picture().curves.size(), 1);
        // 2/32 is exact in binary, so the right edge of the picture can be compared without a
        // tolerance.
        QCOMPARE(form.picture().xMax, 2.0 / 32);

        QwtPlotCurve overlay(QStringLiteral("the other run"));
        overlay.setSamples(points({2, 2}, 1.0 / 32));
        // The overlay is both attached to the plot, which draws it on screen, and announced below
        // as an export run, which gives the picture its metadata and samples.
        overlay.attach(form.plot());
        Vexo_ExportRun other;
        other.metadata = own;
        // data() is a pointer to the series the curve owns, so the curve has to live as long as
        // the run is used.
        other.points = overlay.data();
        form.setExportOverlays({other});
        const Vexo_Picture picture = form.picture();
        // With more than one run the title keeps the device they share and gives their number, in
        // place of the sensor and the start time of a single run.
        QCOMPARE(picture.title, QStringLiteral("ZR2200, 2 runs"));
        QCOMPARE(picture.curves.size(), 2);
        QCOMPARE(picture.curves.at(1).title, QStringLiteral("the other run"));
        QCOMPARE(picture.size, form.plot()->size());

        user.fileNames.enqueue(QStringLiteral("runs.png"));
        form.save();
        QImage saved;
        QVERIFY(saved.load(QStringLiteral("runs.png"), "PNG"));
        // Equality of images depends on their pixel format too, and a PNG may load in another
        // format than the one it was drawn in. Converting both leaves just the pixels to compare.
        QCOMPARE(saved.convertToFormat(QImage::Format_ARGB32),
                 Vexo_Export::renderPicture(picture).convertToFormat(QImage::Format_ARGB32));

        form.histAction()->setChecked(true);
        // While the histogram is shown the picture has its 20 bins and no curves, even though the
        // overlay is still attached.
        QCOMPARE(form.picture().histogram.size(), 20);
        QCOMPARE(form.picture().curves.size(), 0);
        // A plot by default deletes the items still attached when it is destroyed, and this curve
        // lives on the stack.
        overlay.detach();
    }

    void cancelledDialogWritesNothing()
    {
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        form.setCurveSamples(points({1, 2, 3}));
        const QStringList before = QDir::current().entryList(QDir::Files);
        // With no file name queued the dialog returns as cancelled, which has to leave the folder
        // as it was and is not reported as an error.
        form.save();
        QCOMPARE(QDir::current().entryList(QDir::Files), before);
        QVERIFY(user.messages.isEmpty());
    }

    void uncreatableTextFile()
    {
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        form.setCurveSamples(points({1, 2, 3}));
        // The parent folders do not exist. The save has to report that and not create them; the
        // system's reason is the second line of the message.
        const QString name = QDir::currentPath() + QStringLiteral("/missing/folder/out.txt");
        user.fileNames.enqueue(name);
        form.save();
        QCOMPARE(user.shown(), QStringList({"File error|Failed to create file " + name + "\nNo such file or directory"}));
        QCOMPARE(user.messages.first().icon, QMessageBox::Critical);
        QVERIFY(!QFile::exists(name));
    }

    // On a full disk each format keeps the old file byte for byte and says
    // why it failed.
    void fullDiskKeepsTheOldFile_data() { addFormats(); }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        QFETCH(int, samples);
        Vexo_Test::FullFolder full(QStringLiteral("full"));
        QVERIFY2(full.isValid(), qPrintable(full.error()));
        const QString name = full.filePath(QStringLiteral("run") + extension);
        const QByteArray old = "the old export\n";
        // The old file has to be written while there is still room, before fill() uses up the
        // space.
        QVERIFY2(full.put(QStringLiteral("run") + extension, old), qPrintable(full.error()));
        Vexo_Test::ScriptedUi user;
        Vexo_QwtPlotForm form;
        form.resize(200, 150);
        // The local variable samples hides the function of that name, so the function is called
        // through the global scope.
        form.setCurveSamples(::samples(samples));
        user.fileNames.enqueue(name);
        user.selectedFilters.enqueue(filter);
        // Filled as the last step before saving, so that building the form and its data does not
        // meet the full disk.
        QVERIFY2(full.fill(), qPrintable(full.error()));
        form.save();
        full.release();

        QCOMPARE(user.shown(), QStringList({"File error|Failed to create file " + name + "\n" + full.reason()}));
        QCOMPARE(user.messages.first().icon, QMessageBox::Critical);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // Hidden files are listed too, so a temporary file left behind by the failed save would be
        // found beside the old export.
        QCOMPARE(QDir(full.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(QStringLiteral("run") + extension));
    }

    // A read-only folder: every format, the picture too, says so with the
    // system's reason and leaves what is there.
    void readOnlyFolderIsReported_data() { addFormats(); }
    void readOnlyFolderIsReported()
    {
        QFETCH(QString, filter);
        QFETCH(QString, extension);
        QFETCH(int, samples);
        Vexo_Test::ReadOnlyFolder folder(QStringLiteral("read-only"));
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const QByteArray old = "the old export\n";
        QVERIFY2(folder.put(QStringLiteral("old") + extension, old), qPrintable(folder.error()));
        QVERIFY2(folder.makeReadOnly(), qPrintable(folder.error()));
        // "new" would have to be created in the folder, while "old" is already there and would be
        // replaced; the two can fail at different steps and with different reasons.
        for (const QString &base : {QStringLiteral("new"), QStringLiteral("old")}) {
            const QString name = folder.filePath(base + extension);
            // A fresh user and form for each name, so the single message checked below belongs to
            // this save.
            Vexo_Test::ScriptedUi user;
            Vexo_QwtPlotForm form;
            form.resize(200, 150);
            form.setCurveSamples(::samples(samples));
            user.fileNames.enqueue(name);
            user.selectedFilters.enqueue(filter);
            form.save();
            QCOMPARE(user.shown().size(), 1);
            const QStringList lines = user.shown().first().split(QLatin1Char('\n'));
            QCOMPARE(lines.first(), "File error|Failed to create file " + name);
            // Over a file that is there the toolkit may name that file instead.
            if (base == QLatin1String("new"))
                QCOMPARE(lines.value(1), folder.reason());
            else
                QVERIFY2(lines.value(1) == folder.reason() || lines.value(1).contains(QLatin1String("not writable")),
                         qPrintable(lines.value(1)));
        }
        // The old export is the sole entry expected: "new" was not created, and no temporary file,
        // hidden or not, remains.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(QStringLiteral("old") + extension));
        QCOMPARE(Vexo_Test::readFile(folder.filePath(QStringLiteral("old") + extension)).toUtf8(), old);
    }

    void curveRefersToTheSeries()
    {
        Vexo_QwtPlotForm form;
        Vexo_Series times = {0, 1};
        QMap<int, Vexo_Series> series;
        series[0] = {5, 6};
        // The curve is given the map and a key, not the vector behind the key. It can therefore
        // find the samples again after the map's entry has been removed and made anew.
        form.setCurveSeries(&times, &series, 0);
        QCOMPARE(form.curvePointCount(), 2);

        // No copy is held: the curve follows what is appended.
        times.append(2);
        series[0].append(7);
        QCOMPARE(form.curvePointCount(), 3);
        QCOMPARE(form.curvePoint(2), QPointF(2, 7));

        // The map may be cleared and refilled under the curve.
        series.clear();
        // With the key gone the curve has to count as empty, although the times are still there.
        QCOMPARE(form.curvePointCount(), 0);
        series[0] = {9, 8, 7};
        QCOMPARE(form.curvePointCount(), 3);
        QCOMPARE(form.curvePoint(0), QPointF(0, 9));
        // The times 0 to 2 and the values 7 to 9 give a rectangle from (0, 7) that is 2 wide and 2
        // high.
        QCOMPARE(form.curveBounds(), QRectF(0, 7, 2, 2));

        // Times and values of unequal length: only the complete points.
        times.append(3);
        QCOMPARE(form.curvePointCount(), 3);
    }

    void drawsOnlyTheVisiblePoints()
    {
        Vexo_QwtPlotForm form;
        form.resize(600, 400);
        Vexo_Series times;
        QMap<int, Vexo_Series> series;
        Vexo_Series &values = series[0];
        for (int i = 0; i < 100000; ++i) {
            times << i * 0.5;
            values << (i % 7);
        }
        form.setCurveSeries(&times, &series, 0);
        form.setScales(100, 200, 0, 7);
        // Grabbing the canvas paints it at once, without the form being shown; the curve notes
        // during that painting which samples it drew.
        form.plot()->canvas()->grab();
        // One point either side of [100, 200] s: indices 199 .. 401.
        QCOMPARE(form.curve()->lastDrawnFirst(), 199);
        QCOMPARE(form.curve()->lastDrawnLast(), 401);

        form.setScales(-5, 10, 0, 7);
        form.plot()->canvas()->grab();
        // The view starts before the first sample, so there is no earlier point to add and the
        // range stops at index 0. 10 s is index 20, plus one.
        QCOMPARE(form.curve()->lastDrawnFirst(), 0);
        QCOMPARE(form.curve()->lastDrawnLast(), 21);

        form.setScales(49990, 60000, 0, 7);
        form.plot()->canvas()->grab();
        // 49990 s is index 99980, less one. The view ends after the data, so the last index is
        // held at 99999 of the 100000 samples.
        QCOMPARE(form.curve()->lastDrawnFirst(), 99979);
        QCOMPARE(form.curve()->lastDrawnLast(), 99999);
    }

    // A live view whose scales stay: the axes keep their divisions, the
    // plot is not laid out again (nor for the same axis title again), and
    // each new block of samples is painted alone, from the last one drawn.
    // Scales that move repaint the whole visible window.
    void newSamplesAloneWhereTheViewStays()
    {
        Vexo_QwtPlotForm form;
        form.resize(600, 400);
        form.show();
        // The test follows real paint events, which a window does not get before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Vexo_Series times;
        QMap<int, Vexo_Series> series;
        // Times go on at 32 samples a second from where the last call stopped, and the values stay
        // within 0 to 4, inside the scales used below.
        auto add = [&](int n) {
            for (int i = 0; i < n; ++i) {
                times << times.size() / 32.0;
                series[0] << (times.size() % 5);
            }
        };
        add(100);
        form.setCurveSeries(&times, &series, 0);
        form.startLiveView();
        QFont font(QStringLiteral("Curier"), 12);
        form.setLeftAxisTitle(QStringLiteral("Output Code "), font);
        form.setLiveScales(0, 10, -1, 6);
        // Live painting comes later through the event loop, so the check is repeated until the
        // last of the first 100 samples has been drawn.
        QTRY_COMPARE(form.curve()->lastDrawnLast(), 99);
        QCOMPARE(form.curve()->lastDrawnFirst(), 0);

        // Counts the requests to lay the plot out again. Returning false lets every event go on to
        // the plot, so watching does not change what it does.
        struct Watch : QObject {
            int layouts = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                layouts += event->type() == QEvent::LayoutRequest;
                return false;
            }
        } watch;
        // Installed after the first painting, so the layout that the first title and scales call
        // for is not counted.
        form.plot()->installEventFilter(&watch);
        const QList<double> ticks = form.plot()->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
        for (int block = 1; block <= 3; ++block) {
            add(32);
            form.setLeftAxisTitle(QStringLiteral("Output Code "), font);
            form.setLiveScales(0, 10, -1, 6);
            QTRY_COMPARE(form.curve()->lastDrawnLast(), 99 + 32 * block);
            // Drawing starts at the last sample already drawn, since the line from there to the
            // first new one is still missing. Block 1 covers indices 99 to 131, block 2 goes on
            // from 131.
            QCOMPARE(form.curve()->lastDrawnFirst(), 99 + 32 * (block - 1));
        }
        // Layout requests are posted events; delivering those still waiting keeps a late one from
        // escaping the count.
        QCoreApplication::processEvents();
        QCOMPARE(watch.layouts, 0);
        QCOMPARE(form.plot()->axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick), ticks);

        // The window moves on: the whole of it, from the sample before it.
        add(32);
        form.setLiveScales(1, 11, -1, 6);
        QTRY_COMPARE(form.curve()->lastDrawnLast(), 99 + 32 * 4);
        // The window now starts at 1 s, which is index 32, and the sample before it is 31. The
        // scales have moved, so what is already on the canvas cannot be kept.
        QCOMPARE(form.curve()->lastDrawnFirst(), 31);
    }

    // 100,000 samples over a few hundred pixel columns: the line has at
    // most a lowest and a highest point per column, and still reaches the
    // values' whole range in every column (0 to 6 in each).
    // The axes lay each label text out once and draw it again from there:
    // pixel for pixel what the label drawn by itself gives, at every place a
    // scrolling view puts it, in seconds and as a clock, with negative and
    // fractional numbers.
    void axisLabelsLookAsDrawnByThemselves()
    {
        Vexo_Plot plot, reference;
        // The plot takes ownership of the scale draws. Apart from them both plots are set up
        // alike, so a difference in the pictures comes from the labels.
        reference.setAxisScaleDraw(QwtPlot::xBottom, new LabelDrawnByItself<Vexo_TimeScaleDraw>);
        reference.setAxisScaleDraw(QwtPlot::yLeft, new LabelDrawnByItself<Vexo_ScaleDraw>);
        for (Vexo_Plot *p : {&plot, &reference}) {
            p->resize(700, 300);
            p->setAxisTitle(QwtPlot::xBottom, QStringLiteral("Time (Seconds)"));
        }
        // The last view repeats the second, so its labels come up again after others have been
        // drawn in between. The rest bring in negative numbers, small fractions, and times that
        // cross 3600 s or lie far beyond it.
        const struct {
            double x0, x1, y0, y1;
        } views[] = {{0, 10, 0, 1}, {0.25, 10.25, -0.5, 2.5}, {3.7, 13.7, -0.5, 2.5}, {31.1, 41.1, -1234.5, 250},
                     {3595, 3605, 0.001, 0.004}, {146240, 146250, -3, 3}, {146249, 146250, -3, 3}, {0.25, 10.25, -0.5, 2.5}};
        for (const auto &v : views) {
            for (Vexo_Plot *p : {&plot, &reference}) {
                p->setAxisScale(QwtPlot::xBottom, v.x0, v.x1);
                p->setAxisScale(QwtPlot::yLeft, v.y0, v.y1);
                // New scales reach the axis widgets when the plot is replotted; without this the
                // grabs would show the previous view.
                p->replot();
            }
            const QString view = QStringLiteral("x %1..%2, y %3..%4").arg(v.x0).arg(v.x1).arg(v.y0).arg(v.y1);
            for (int axis : {QwtPlot::xBottom, QwtPlot::yLeft}) {
                const QImage drawn = plot.axisWidget(axis)->grab().toImage();
                const QImage expected = reference.axisWidget(axis)->grab().toImage();
                // Two null images would compare as equal, so a failed grab is ruled out first. The
                // comparison has no tolerance: a label shifted by one pixel fails.
                QVERIFY2(!drawn.isNull() && drawn == expected, qPrintable(view));
            }
        }
    }

    void drawsAPairPerPixelColumn()
    {
        Vexo_QwtPlotForm form;
        form.resize(600, 400);
        Vexo_Series times;
        QMap<int, Vexo_Series> series;
        for (int i = 0; i < 100000; ++i) {
            times << i * 0.5;
            series[0] << (i % 7);
        }
        form.setCurveSeries(&times, &series, 0);
        // The whole run is in view, and the left scale leaves room below 0 and above 6 so that the
        // extremes are not on the canvas edge.
        form.setScales(0, 50000, -1, 7);
        const QImage canvas = form.plot()->canvas()->grab().toImage();
        const int columns = form.plot()->canvas()->width();
        QCOMPARE(form.curve()->lastDrawnLast(), 99999);
        // Two points for each pixel column, with one column to spare for the edges. The lower
        // bound below catches the opposite mistake, a line thinned out so far that it no longer
        // follows the data.
        QVERIFY2(form.curve()->lastDrawnVertices() <= 2 * (columns + 1),
                 qPrintable(QStringLiteral("%1 points for %2 columns").arg(form.curve()->lastDrawnVertices()).arg(columns)));
        QVERIFY(form.curve()->lastDrawnVertices() >= columns / 2);
        const QwtScaleMap yMap = form.plot()->canvasMap(QwtPlot::yLeft);
        // The pixel rows of the highest and lowest value. With 100000 samples on a canvas at most
        // a few hundred pixels wide, each column holds many full cycles of 0 to 6, so the line has
        // to reach both rows.
        const int top = qRound(yMap.transform(6)), bottom = qRound(yMap.transform(0));
        for (int x : {columns / 4, columns / 2, 3 * columns / 4}) {
            // The curve is dark on a white canvas, so half grey tells them apart. The checks
            // accept one row more on either side, since rounding may place the line a pixel away.
            auto dark = [&](int y) { return qGray(canvas.pixel(x, y)) < 128; };
            QVERIFY2(dark(top) || dark(top + 1) || dark(top - 1), qPrintable(QString::number(x)));
            QVERIFY2(dark(bottom) || dark(bottom + 1) || dark(bottom - 1), qPrintable(QString::number(x)));
        }
    }
};

// Supplies main() with the application object that widgets need. The test class is declared in a
// source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestPlotForm)
#include "tst_plotform.moc"
