// A run's samples kept as their codes: the code buffer read while another
// thread appends to it, and what the run's series made from the codes give
// against the walk over the same values stored one by one (the extremes of
// any range from the summary, the whole run's figures, the histogram, the
// plotted columns).

#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_histogram.h>

#include "measurement/vexo_codebuffer.h"
#include "measurement/vexo_plotcurve.h"
#include "measurement/vexo_qwtplotform.h"
#include "measurement/vexo_runsamples.h"
#include "measurement/vexo_series.h"
#include "measurement/vexo_seriesview.h"
#include "measurement/vexo_statistics.h"

namespace {

// Words of a run: a slow random walk with noise, flat stretches and the
// converter's extremes now and then.
QVector<int> runWords(int n, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<int> words;
    words.reserve(n);
    double level = 0;
    for (int i = 0; i < n; ++i) {
        level = qBound(-32768.0, level + random.bounded(21) - 10, 32767.0);
        int code = int(level) + int(random.bounded(5)) - 2;
        const int kind = int(random.bounded(1000));
        if (kind == 0)
            code = -32768;
        else if (kind == 1)
            code = 32767;
        else if ((i / 500) % 7 == 3)
            code = int(level); // flat
        words << (qBound(-32768, code, 32767) & 0xFFFF);
    }
    return words;
}

int codeOf(int word)
{
    return qint16(quint16(word));
}

// The codes after an average of the given length, as the run gives them.
QVector<int> averaged(const QVector<int> &words, int length)
{
    QVector<int> codes;
    for (int i = length - 1; i < words.size(); ++i) {
        int sum = 0;
        for (int k = i - length + 1; k <= i; ++k)
            sum += codeOf(words.at(k));
        codes << sum / length;
    }
    return codes;
}

// Tables of a rising, a falling and a bumpy quantity of the codes.
Vexo_RunSamples::Conversion conversion(int averageLength)
{
    Vexo_RunSamples::Conversion c;
    c.samplesPerSecond = 32;
    c.averageLength = averageLength;
    QVector<double> rising, falling, bumpy;
    for (int code = -32768; code < 32768; ++code) {
        rising << 2.5 + code * 2.5 / 32768.0;
        falling << 193.4568 - 123.45679012345678 * (2.5 + code * 2.5 / 32768.0);
        bumpy << (code % 100) * 0.5;
    }
    c.tables = {rising, QVector<double>(), falling, bumpy};
    return c;
}

// A run's series copied into stored values, point by point.
Vexo_Series stored(const Vexo_Series &series)
{
    Vexo_Series copy;
    for (int i = 0; i < series.size(); ++i)
        copy.append(series.at(i));
    return copy;
}

} // namespace

class tst_RunSamples : public QObject
{
    Q_OBJECT

private slots:
    // A reader sees every sample below the count complete while the
    // producer appends blocks across chunk boundaries; a copy keeps the
    // codes when the buffer starts again.
    void bufferReadWhileAppended()
    {
        Vexo_CodeBuffer buffer;
        const int total = 3 * Vexo_CodeBuffer::ChunkSize + 1234;
        std::atomic<bool> done{false};
        QThread *producer = QThread::create([&]() {
            QVector<int> block(97);
            for (int i = 0; i < total; i += block.size()) {
                const int n = qMin(block.size(), total - i);
                for (int k = 0; k < n; ++k)
                    block[k] = (i + k) * 7 + 0x10000; // the upper bits are not kept
                buffer.append(block.constData(), n);
            }
            done = true;
        });
        producer->start();
        int checked = 0;
        bool right = true;
        while (!done || checked < buffer.size()) {
            const int n = buffer.size();
            for (; checked < n; ++checked)
                right = right && buffer.word(checked) == ((checked * 7) & 0xFFFF);
        }
        producer->wait();
        delete producer;
        QVERIFY(right);
        QCOMPARE(buffer.size(), total);
        QCOMPARE(buffer.capacity(), 4 * Vexo_CodeBuffer::ChunkSize);
        QCOMPARE(buffer.code(0x8000 / 7 + 1), codeOf(((0x8000 / 7 + 1) * 7) & 0xFFFF));

        const Vexo_CodeBuffer kept = buffer;
        buffer = QVector<int>{1, 2, 3};
        QCOMPARE(kept.size(), total);
        QVERIFY(!kept.sharesWith(buffer));
        QCOMPARE(buffer, (QVector<int>{1, 2, 3}));
    }

    void extremesOfEveryRange_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("averageLength");
        QTest::newRow("short") << 700 << 1;
        QTest::newRow("past the largest bucket") << (1 << 20) + 70001 << 1;
        QTest::newRow("moving average") << 200000 << 10;
    }

    // The lowest and highest code of a range and which comes first, from
    // the summary, for ranges of every size and place, as a walk finds
    // them; the run built block by block as a run takes it.
    void extremesOfEveryRange()
    {
        QFETCH(int, samples);
        QFETCH(int, averageLength);
        const QVector<int> words = runWords(samples, quint32(samples));
        const QVector<int> codes = averaged(words, averageLength);
        Vexo_CodeBuffer buffer(words);
        Vexo_RunSamples run(buffer, conversion(averageLength));
        QRandomGenerator random(99);
        for (qint64 end = 0; end < samples;)
            run.extendTo(end += 1 + random.bounded(4000));
        QCOMPARE(run.count(), codes.size());
        QCOMPARE(run.firstSample(), averageLength - 1);

        for (int round = 0; round < 400; ++round) {
            const int span = round % 4 == 0 ? codes.size() : int(random.bounded(round % 2 ? 40 : 300000));
            const int first = int(random.bounded(qMax(1, codes.size() - span)));
            const int end = qMin(codes.size(), first + qMax(1, span));
            int low = codes.at(first), high = low, lowAt = first, highAt = first;
            for (int i = first; i < end; ++i) {
                if (codes.at(i) < low) {
                    low = codes.at(i);
                    lowAt = i;
                }
                if (codes.at(i) > high) {
                    high = codes.at(i);
                    highAt = i;
                }
            }
            const Vexo_RunSamples::Extremes e = run.extremes(first, end);
            const QString where = QStringLiteral("%1 .. %2").arg(first).arg(end);
            QVERIFY2(e.any && e.low == low && e.high == high, qPrintable(where));
            QVERIFY2(e.lowFirst == (lowAt <= highAt), qPrintable(where));
        }
        const int i = int(random.bounded(codes.size()));
        QCOMPARE(run.code(i), codes.at(i));
        QCOMPARE(run.codeCounts()[size_t(codes.at(i) + 32768)], quint32(codes.count(codes.at(i))));
    }

    // The whole run's figures, a window's figures and the histogram of a
    // run's series are those of the same values stored one by one, for a
    // rising, a falling and a bumpy quantity, and for a flat run.
    void figuresAndHistogramAsOfStoredValues_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("flat");
        QTest::newRow("rising") << 0 << false;
        QTest::newRow("falling") << 2 << false;
        QTest::newRow("bumpy") << 3 << false;
        QTest::newRow("rising, flat") << 0 << true;
        QTest::newRow("falling, flat") << 2 << true;
    }

    void figuresAndHistogramAsOfStoredValues()
    {
        QFETCH(int, mode);
        QFETCH(bool, flat);
        const QVector<int> words = flat ? QVector<int>(5000, 1234) : runWords(50000, 5);
        auto run = std::make_shared<Vexo_RunSamples>(Vexo_CodeBuffer(words), conversion(1));
        run->extendTo(words.size());
        const Vexo_Series values = Vexo_Series::runValues(run, mode, run->count());
        const Vexo_Series times = Vexo_Series::runTimes(run, run->count());
        const Vexo_Series own = stored(values);
        QCOMPARE(values, own);
        QCOMPARE(times.at(40), 40 / 32.0);

        const int n = own.size();
        for (int first : {0, n - 321, n - 2}) {
            QCOMPARE(Vexo_Statistics::figureTexts(values, first, n, QStringLiteral("mV")),
                     Vexo_Statistics::figureTexts(own, first, n, QStringLiteral("mV")));
        }
        QMap<int, Vexo_Series> runSeries{{mode, values}}, storedSeries{{mode, own}};
        const Vexo_Series storedTimes = stored(times);
        Vexo_SeriesView fromCodes(&times, &runSeries, mode), fromValues(&storedTimes, &storedSeries, mode);
        QVERIFY(fromCodes.run());
        QVERIFY(!fromValues.run());
        QCOMPARE(fromCodes.boundingRect(), fromValues.boundingRect());
        const QRectF bounds = fromValues.boundingRect();
        const double width = (bounds.bottom() - bounds.top()) / 20;
        QCOMPARE(fromCodes.histogram(bounds.top(), width, 20), fromValues.histogram(bounds.top(), width, 20));
    }

    // The plot of a run's series, drawn from the summary, is the picture
    // of the same points drawn one by one: zoomed out over the whole run,
    // into a few samples per column, past either end, upside down.
    void curveAsOfStoredValues()
    {
        const QVector<int> words = runWords(300000, 11);
        auto run = std::make_shared<Vexo_RunSamples>(Vexo_CodeBuffer(words), conversion(10));
        run->extendTo(words.size());
        const Vexo_Series times = Vexo_Series::runTimes(run, run->count());
        QMap<int, Vexo_Series> runSeries, storedSeries;
        for (int mode : {0, 2}) {
            runSeries.insert(mode, Vexo_Series::runValues(run, mode, run->count()));
            storedSeries.insert(mode, stored(runSeries.value(mode)));
        }
        const Vexo_Series storedTimes = stored(times);
        const double end = times.last();
        struct View {
            double x0, x1;
            bool upsideDown;
        };
        const QList<View> views{{0, end, false}, {1000, 1003.5, false}, {5000, 5040, false}, {-20, 60, false},
                                {end - 300, end + 100, false}, {0, end, true}, {2000, 2600, true}};
        for (int mode : {0, 2}) {
            for (const View &view : views) {
                QImage pictures[2];
                int vertices[2];
                for (int k = 0; k < 2; ++k) {
                    Vexo_QwtPlotForm form;
                    form.resize(700, 400);
                    form.setCurveSeries(k == 0 ? &times : &storedTimes, k == 0 ? &runSeries : &storedSeries, mode);
                    double low = 0, high = 0;
                    form.curveView()->valueRange(0, form.curvePointCount(), low, high);
                    if (view.upsideDown)
                        form.setScales(view.x0, view.x1, high, low);
                    else
                        form.setScales(view.x0, view.x1, low - 1, high + 1);
                    pictures[k] = form.plot()->canvas()->grab().toImage();
                    vertices[k] = form.curve()->lastDrawnVertices();
                }
                const QString which = QStringLiteral("mode %1, %2 .. %3").arg(mode).arg(view.x0).arg(view.x1);
                QVERIFY2(vertices[0] == vertices[1] && vertices[0] > 0, qPrintable(which));
                QVERIFY2(pictures[0] == pictures[1], qPrintable(which));
            }
        }
    }
};

QTEST_MAIN(tst_RunSamples)
#include "tst_runsamples.moc"
