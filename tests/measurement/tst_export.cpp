// The measurement exports as functions of a run's data: the CSV column
// names, the text and CSV files of one run and of runs overlaid, and the
// picture with its title, legend and the ticks at the ends of its axes.
#include <QtTest>

#include <QImage>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_scale_div.h>

#include "measurement/vexo_export.h"

namespace {

// A run's points at 32 samples per second.
QwtPointSeriesData *points(const QVector<double> &values)
{
    QVector<QPointF> p;
    // Steps of 1/32 s are exact in binary, so the times print without rounding: point 1 is at
    // 0.03125.
    for (int i = 0; i < values.size(); ++i)
        p << QPointF(i / 32.0, values.at(i));
    // The caller owns the series; the tests hold it in a unique_ptr for as long as a run points to
    // it.
    return new QwtPointSeriesData(p);
}

// Makes a run with fixed metadata in which only the id, sensor type, quantity and points vary. The
// points are not copied and must outlive the run; nullptr will do where only the metadata is used.
Vexo_ExportRun run(qint64 id, const QString &sensor, const QString &quantity, const QwtSeriesData<QPointF> *data)
{
    Vexo_ExportRun r;
    r.metadata.runId = id;
    r.metadata.program = QStringLiteral("Quorlin 9.9");
    // A fixed offset of 3600 s makes the start print as 14:15:00+01:00 whatever the time zone of
    // the machine.
    r.metadata.runStart = QDateTime(QDate(2026, 12, 18), QTime(14, 15, 0), Qt::OffsetFromUTC, 3600);
    r.metadata.device = QStringLiteral("ZR2200");
    r.metadata.board = QStringLiteral("KXB-USB 0001 / ZR2200EVB");
    r.metadata.sensorType = sensor;
    r.metadata.partNumber = QStringLiteral("P-%1").arg(id);
    r.metadata.samplingFrequency = 32.0;
    r.metadata.externalSettings = {{QStringLiteral("r_ext (ohm)"), QStringLiteral("1000")}};
    r.metadata.registers = {{0x10, 0x15}};
    r.quantity = quantity;
    r.points = data;
    return r;
}

QString csv(const QList<Vexo_ExportRun> &runs)
{
    QString text;
    QTextStream out(&text);
    Vexo_Export::writeCsv(out, runs);
    out.flush();
    return text;
}

// The major ticks of an axis in ascending order, so first() and last() are the outermost ones.
QList<double> majorTicks(const QwtPlot &plot, int axis)
{
    return plot.axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick);
}

} // namespace

// Compares the text exports with exact expected strings, and checks pictures through the prepared
// plot and the rendered pixels. The tests share no state; each builds its own runs with the
// helpers above.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    // The words before the parentheses become lower case joined by underscores, and the unit
    // follows with its case kept: "Output Voltage (mV)" gives output_voltage and then _mV. Signs
    // that do not suit a column name are spelled out, as "%" to percent.
    void columnNames_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("column");
        QTest::newRow("voltage") << "Output Voltage (mV)" << "output_voltage_mV";
        // The blank at the end of the quantity must not leave an underscore at the end of the
        // name.
        QTest::newRow("code, no unit") << "Output Code " << "output_code";
        QTest::newRow("temperature") << "Temperature (\u00B0C)" << "temperature_degC";
        QTest::newRow("oxygen") << "Oxygen (%)" << "oxygen_percent";
        // The micro sign U+00B5 and the Greek letter U+03BC look alike but are different
        // characters; both have to become "u".
        QTest::newRow("micro sign") << "Current (\u00B5A)" << "current_uA";
        QTest::newRow("Greek mu") << "Current (\u03BCA)" << "current_uA";
        QTest::newRow("nA") << "Current (nA)" << "current_nA";
        QTest::newRow("translated") << "Temperatur (\u00B0C)" << "temperatur_degC";
        // An empty quantity still needs a heading, so the column is called "value".
        QTest::newRow("nothing") << "" << "value";
    }
    void columnNames()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, column);
        QCOMPARE(Vexo_Export::columnName(quantity), column);
    }

    void oneRun()
    {
        std::unique_ptr<QwtPointSeriesData> data(points({1.5, 2.0}));
        // The column line comes first, then the settings behind "#", then the rows. The quantity
        // is split into its name and its unit, and 2.0 is written as "2" without trailing zeros.
        QCOMPARE(csv({run(7, "CO", "Output Voltage (mV)", data.get())}),
                 QStringLiteral("time_s,output_voltage_mV\n"
                                "# program: Quorlin 9.9\n"
                                "# run started: 2026-12-18T14:15:00+01:00\n"
                                "# device: ZR2200\n"
                                "# board: KXB-USB 0001 / ZR2200EVB\n"
                                "# sensor type: CO\n"
                                "# sensor part number: P-7\n"
                                "# quantity: Output Voltage\n"
                                "# unit: mV\n"
                                "# time unit: s\n"
                                "# sampling frequency (Hz): 32\n"
                                "# external setting r_ext (ohm): 1000\n"
                                "# register 0x10: 0x15\n"
                                "0,1.5\n"
                                "0.03125,2\n"));
    }

    // A run written as it goes gives the bytes of the run written whole.
    void csvWrittenAsItGoes()
    {
        // A negative value, a fraction that is not exact in binary, a very small and a long
        // number: both ways of writing must format each of them alike.
        const QVector<double> values = {1.5, -2.0, 0.1, 1e-9, 123456.789};
        std::unique_ptr<QwtPointSeriesData> data(points(values));
        const Vexo_ExportRun whole = run(3, "O2", "Oxygen (%)", data.get());
        Vexo_ExportRun head = whole;
        // The head is written without points, so it may depend only on the metadata and the
        // quantity.
        head.points = nullptr;
        QString text;
        QTextStream out(&text);
        Vexo_Export::writeCsvHead(out, head);
        // The time is worked out as in points(), otherwise the texts could differ in their last
        // digits.
        for (int i = 0; i < values.size(); ++i)
            Vexo_Export::writeCsvRow(out, i / 32.0, values.at(i));
        out.flush();
        QCOMPARE(text, csv({whole}));

        QString settings;
        QTextStream settingsOut(&settings);
        // The settings are the head without its column line, which the three checks below
        // establish from both ends.
        Vexo_Export::writeCsvSettings(settingsOut, head);
        settingsOut.flush();
        QVERIFY(text.startsWith(QStringLiteral("time_s,oxygen_percent\n") + settings));
        QVERIFY(settings.startsWith(QStringLiteral("# program: Quorlin 9.9\n")));
        QVERIFY(settings.endsWith(QStringLiteral("# register 0x10: 0x15\n")));
    }

    // Runs overlaid: one long table, each run's settings keyed with its id;
    // quantities of different units share the column "value".
    void runsOverlaid_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("column");
        QTest::newRow("same quantity") << "Output Voltage (mV)" << "output_voltage_mV";
        QTest::newRow("other unit") << "Oxygen (%)" << "value";
    }
    void runsOverlaid()
    {
        QFETCH(QString, second);
        QFETCH(QString, column);
        std::unique_ptr<QwtPointSeriesData> first(points({1.5, 2.0}));
        std::unique_ptr<QwtPointSeriesData> other(points({-3.0}));
        // The ids are deliberately not ascending: "# runs: 7, 3" and the rows must keep the order
        // in which the runs are passed.
        const QString text = csv({run(7, "CO", "Output Voltage (mV)", first.get()), run(3, "Oxygen", second, other.get())});
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(0, 5), QStringList({"run,time_s," + column, "# program: Quorlin 9.9", "# runs: 7, 3",
                                               "# time unit: s", "# run 7 started: 2026-12-18T14:15:00+01:00"}));
        QVERIFY(lines.contains(QStringLiteral("# run 3 sensor type: Oxygen")));
        QVERIFY(lines.contains(QStringLiteral("# run 3 unit: ") + Vexo_Export::unitName(second)));
        QVERIFY(lines.contains(QStringLiteral("# run 3 external setting r_ext (ohm): 1000")));
        QVERIFY(lines.contains(QStringLiteral("# run 7 register 0x10: 0x15")));
        // The program is common to the runs, so it is written once and without a run id.
        QCOMPARE(lines.filter(QStringLiteral("program")).size(), 1);
        // The text ends with a line break, so split() leaves an empty last string: three rows and
        // that one make four.
        QCOMPARE(lines.mid(lines.size() - 4), QStringList({"7,0,1.5", "7,0.03125,2", "3,0,-3", ""}));
        // The pattern needs one character other than "#", so the empty last string is not counted;
        // the column line and three rows remain.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^[^#]"))).size(), 1 + 3);
    }

    void textWithANote()
    {
        std::unique_ptr<QwtPointSeriesData> data(points({1.5, 2.0}));
        QString text;
        QTextStream out(&text);
        int lines = 0;
        // The line break inside the note must become a blank, or its second half would stand in
        // the file without "#".
        Vexo_Export::writeText(out, run(7, "CO", "Output Code ", data.get()), QStringLiteral("Time (Seconds)"),
                               QStringLiteral("which run\nthis is"), [&lines]() { ++lines; });
        out.flush();
        QCOMPARE(text, "Index\tOutput Code \tTime (Seconds)\n" + QString(52, QLatin1Char('-'))
                           + "\n0\t1.5\t0\n1\t2\t0.03125\n# which run this is\n");
        // The callback comes once for each data row, here two, and not for the heading or the
        // note.
        QCOMPARE(lines, 2);
    }

    void pictureTitles()
    {
        const Vexo_ExportMetadata m = run(7, "CO", "", nullptr).metadata;
        // The title gives the start in local time, so the expected text is converted in the same
        // way and the test holds in any time zone.
        const QString start = m.runStart.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(Vexo_Export::pictureTitle({m}), QStringLiteral("ZR2200, CO P-7, run of ") + start);
        // With only the device set, the sensor and the start of the run are left out of the title
        // along with their separators.
        Vexo_ExportMetadata live;
        live.device = QStringLiteral("ZR2200");
        QCOMPARE(Vexo_Export::pictureTitle({live}), QStringLiteral("ZR2200"));
        Vexo_ExportMetadata other = m;
        other.device = QStringLiteral("ZR2202");
        // A device is named once however many runs it has, while the number counts all of them: m,
        // m and other give two names and 3 runs.
        QCOMPARE(Vexo_Export::pictureTitle({m, m, other}), QStringLiteral("ZR2200, ZR2202, 3 runs"));
    }

    // The picture's axes end on major ticks around the view (a 10 s run
    // ends at 9.96875 s, its picture at the tick 10), a legend names the
    // runs when there are several, and the title line is drawn.
    void pictureAxesLegendAndTitle()
    {
        // The series are used by several plots in turn and stay owned here, so a plot must not
        // delete them. Declared first, they also outlive the plots.
        std::unique_ptr<QwtPointSeriesData> first(points({1.0, 2.0}));
        std::unique_ptr<QwtPointSeriesData> second(points({1.5}));
        Vexo_Picture picture;
        picture.size = QSize(500, 300);
        picture.title = QStringLiteral("ZR2200, CO BGW-C500, run of 2026-12-18 14:15:00");
        picture.xTitle = QwtText(QStringLiteral("Time (Seconds)"));
        picture.yTitle = QwtText(QStringLiteral("Output Voltage (mV)"));
        picture.xMin = 0.0;
        // Sample 319 is the last of the 320 that 10 s hold at 32 per second.
        picture.xMax = 319 / 32.0;
        // The view lies far from the curve's values of 1 to 2, so the checks on y show that the
        // axis follows the view and not the data.
        picture.yMin = 523.75;
        picture.yMax = 525.25;
        picture.curves = {{QStringLiteral("first"), QPen(Qt::black), first.get()}};

        QwtPlot single;
        Vexo_Export::preparePlot(single, picture);
        QCOMPARE(single.title().text(), picture.title);
        QCOMPARE(single.axisTitle(QwtPlot::yLeft).text(), picture.yTitle.text());
        QVERIFY(!single.legend());
        const QList<double> x = majorTicks(single, QwtPlot::xBottom);
        QCOMPARE(x.first(), 0.0);
        QCOMPARE(x.last(), 10.0);
        QCOMPARE(single.axisScaleDiv(QwtPlot::xBottom).upperBound(), 10.0);
        const QList<double> y = majorTicks(single, QwtPlot::yLeft);
        // The tick step on y is left open; the outer ticks only have to enclose the view, and the
        // axis has to end exactly on them.
        QVERIFY2(y.first() <= 523.75 && y.last() >= 525.25, qPrintable(QStringLiteral("%1 .. %2").arg(y.first()).arg(y.last())));
        QCOMPARE(single.axisScaleDiv(QwtPlot::yLeft).lowerBound(), y.first());
        QCOMPARE(single.axisScaleDiv(QwtPlot::yLeft).upperBound(), y.last());

        picture.curves << Vexo_PictureCurve{QStringLiteral("second"), QPen(Qt::red), second.get()};
        QwtPlot overlaid;
        Vexo_Export::preparePlot(overlaid, picture);
        auto *legend = qobject_cast<QwtLegend *>(overlaid.legend());
        QVERIFY(legend);
        QStringList titles;
        for (QwtPlotItem *item : overlaid.itemList(QwtPlotItem::Rtti_PlotCurve)) {
            // itemToInfo() gives the key under which the legend files an item's widgets; an empty
            // list means the curve has no entry.
            QVERIFY(!legend->legendWidgets(overlaid.itemToInfo(item)).isEmpty());
            titles << item->title().text();
        }
        QCOMPARE(titles, QStringList({"first", "second"}));

        // The title line is drawn above the plot: the band at the top of
        // the picture is no longer blank.
        const QImage titled = Vexo_Export::renderPicture(picture);
        // Only the title changes between the two pictures, so a difference in the top band comes
        // from it.
        picture.title.clear();
        const QImage plain = Vexo_Export::renderPicture(picture);
        QCOMPARE(titled.size(), QSize(500, 300));
        // Counts the dark pixels in the top 14 rows, in the middle 300 of the 500 columns; each
        // comparison adds 0 or 1.
        auto darkPixels = [](const QImage &image) {
            int dark = 0;
            for (int row = 0; row < 14; ++row) {
                for (int column = 100; column < 400; ++column)
                    dark += qGray(image.pixel(column, row)) < 128;
            }
            return dark;
        };
        // The band must be blank without a title, or the count for the titled picture would prove
        // nothing. That count has only a lower limit, as the exact number depends on the font.
        QCOMPARE(darkPixels(plain), 0);
        QVERIFY(darkPixels(titled) > 50);
    }

    void pictureOfTheHistogram()
    {
        Vexo_Picture picture;
        picture.size = QSize(300, 200);
        picture.xMin = 0.0;
        picture.xMax = 7.0;
        // Each sample is a value and its interval: 7 from 1 to 2, and 3 from 2 to 3.
        picture.histogram = {QwtIntervalSample(7.0, 1.0, 2.0), QwtIntervalSample(3.0, 2.0, 3.0)};
        QwtPlot plot;
        Vexo_Export::preparePlot(plot, picture);
        // Without curves in the picture no curve item may be attached; the bars are the only data.
        QCOMPARE(plot.itemList(QwtPlotItem::Rtti_PlotCurve).size(), 0);
        const QwtPlotItemList bars = plot.itemList(QwtPlotItem::Rtti_PlotHistogram);
        QCOMPARE(bars.size(), 1);
        // The cast relies on itemList() having picked the items by their histogram type.
        QCOMPARE(static_cast<QwtPlotHistogram *>(bars.first())->dataSize(), size_t(2));
        // The bars end at 3, yet the axis reaches 7, the end of the view, which must be a major
        // tick itself.
        QCOMPARE(majorTicks(plot, QwtPlot::xBottom).last(), 7.0);
    }
};

// QwtPlot is a widget, so the tests need the application object that this main creates.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
