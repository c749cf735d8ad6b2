// The floating-point checks the tests use: where the tolerance ends, and a
// failure that gives both values and the tolerance. The checks run in a
// child process of this test (a failing check would fail this test itself),
// whose output is read here.

#include <QtTest>

#include "program.h"
#include "testsupport.h"

namespace {

// Tells the two roles of this binary apart: initTestCase sets it for the child and main tests for
// it. Its presence decides, not its value.
const char childVariable[] = "QUORLIN_COMPARISONS_CHILD";

} // namespace

// Run by the child: each row passes or fails.
class Comparisons : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("relative");
        QTest::newRow("near within") << 12730.4 << 12730.0 << 1.0 << false;
        // The difference equals the tolerance, |3 - 2| = 1, and rows_data expects a failure: the
        // absolute check excludes its bound. Whole numbers keep rounding out of the case.
        QTest::newRow("near at the tolerance") << 3.0 << 2.0 << 1.0 << false;
        QTest::newRow("near beyond") << 12730.0 << 12740.0 << 1.0 << false;
        // Comparisons with NaN are false, so a check that merely looked for too large a difference
        // would let this row pass.
        QTest::newRow("near of nan") << qQNaN() << 1.0 << 1.0 << false;
        QTest::newRow("relative within") << 2000.001 << 2000.0 << 1e-6 << true;
        // The difference 0.5 is exactly 0.25 times the expected 2.0, and rows_data expects a pass:
        // unlike the absolute check, this one includes its bound.
        QTest::newRow("relative at the tolerance") << 2.5 << 2.0 << 0.25 << true;
        // The difference of 5e-8 is half the expected value, far beyond a relative 1e-6, yet the
        // row has to pass: for values this small the tolerance acts as an absolute amount, and
        // 5e-8 is less than 1e-6.
        QTest::newRow("relative below one") << 1.5e-7 << 1e-7 << 1e-6 << true;
        QTest::newRow("relative beyond") << 2.5 << 2.0 << 1e-9 << true;
    }

    void check()
    {
        QFETCH(double, actual);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        QFETCH(bool, relative);
        if (relative)
            COMPARE_RELATIVE(actual, expected, tolerance);
        else
            COMPARE_NEAR(actual, expected, tolerance);
    }
};

class TestComparisons : public QObject
{
    Q_OBJECT

    QStringList lines;

private slots:
    void initTestCase()
    {
        QProcess child;
        // Without the variable the child would run TestComparisons too and start a child of its
        // own, and so on.
        child.setProcessEnvironment(Vexo_Test::environmentWith({{QLatin1String(childVariable), QStringLiteral("1")}}));
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        // qExec returns the number of failures: the absolute check at its bound, beyond it and
        // with NaN, and the relative check beyond its bound.
        QCOMPARE(child.exitCode(), 4); // the failing rows
        lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    }

    void rows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("result"); // the line of the row's result, from its start
        QTest::newRow("near within") << "near within" << "PASS";
        QTest::newRow("near at the tolerance")
            << "near at the tolerance"
            << "FAIL!  : Comparisons::check(near at the tolerance) 'COMPARE_NEAR(actual, expected, tolerance)' "
               "returned FALSE. (actual 3, expected 2, tolerance 1)";
        QTest::newRow("near beyond") << "near beyond"
                                     << "FAIL!  : Comparisons::check(near beyond) 'COMPARE_NEAR(actual, expected, tolerance)' "
                                        "returned FALSE. (actual 12730, expected 12740, tolerance 1)";
        QTest::newRow("near of nan") << "near of nan"
                                     << "FAIL!  : Comparisons::check(near of nan) 'COMPARE_NEAR(actual, expected, tolerance)' "
                                        "returned FALSE. (actual nan, expected 1, tolerance 1)";
        QTest::newRow("relative within") << "relative within" << "PASS";
        QTest::newRow("relative at the tolerance") << "relative at the tolerance" << "PASS";
        QTest::newRow("relative below one") << "relative below one" << "PASS";
        QTest::newRow("relative beyond")
            << "relative beyond"
            << "FAIL!  : Comparisons::check(relative beyond) 'COMPARE_RELATIVE(actual, expected, tolerance)' "
               "returned FALSE. (actual 2.5, expected 2, tolerance 1e-09 (relative))";
    }

    // Requires exactly one output line with the row's tag, so a row that is missing or reported
    // twice fails here. The start of the line is compared because a passing line goes on after
    // PASS with the function and row name.
    void rows()
    {
        QFETCH(QString, row);
        QFETCH(QString, result);
        const QString tag = QStringLiteral("Comparisons::check(%1)").arg(row);
        const QStringList found = lines.filter(tag);
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().startsWith(result), qPrintable(found.first()));
    }
};

int main(int argc, char **argv)
{
    // Created before the roles part, since both ask it for applicationFilePath.
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(childVariable)) {
        Comparisons comparisons;
        return QTest::qExec(&comparisons, QStringList{QCoreApplication::applicationFilePath()});
    }
    TestComparisons test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_comparisons.moc"
