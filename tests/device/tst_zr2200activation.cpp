#include <QtTest>

#include <QSqlQuery>

#include "window/zr2200.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "testsupport.h"

// Activating a sensor whose rule sets the operation mode to the sensor mode
// must not re-activate the sensor that was active before, inside the new
// activation.
class TestZR2200Activation : public QObject
{
    Q_OBJECT

private:
    static QString firstPart(const QString &table)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT Part_Number FROM ") + table + QStringLiteral(" LIMIT 1"));
        return query.exec() && query.next() ? query.value(0).toString() : QString();
    }

private slots:
    void ruleSettingTheModeActivatesOnlyTheNewSensor()
    {
        QVERIFY(Vexo_Test::useShippedData());
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        const QString co = firstPart(QStringLiteral("CO"));
        const QString h2s = firstPart(QStringLiteral("H2S"));
        QVERIFY(!co.isEmpty() && !h2s.isEmpty());

        QVERIFY(window.activateSensor(QStringLiteral("CO"), co));
        Vexo_RegisterWidget *mode = window.getRegisterMap()->registerWidget(QStringLiteral("OP_MODE"), 0, false);
        QVERIFY(mode);
        QCOMPARE(mode->value(), 3);
        mode->setValue(0); // the user leaves the sensor mode
        user.clear();

        QVERIFY(window.activateSensor(QStringLiteral("H2S"), h2s));
        QCOMPARE(mode->value(), 3);
        QCOMPARE(window.activeSensorType(), QStringLiteral("H2S"));
        QCOMPARE(window.activePartNumber(), h2s);
        int jumperBoxes = 0;
        for (const Vexo_Ui::Message &m : user.messages) {
            if (m.title == QLatin1String("Board configuration may be required ...")) {
                ++jumperBoxes;
                QVERIFY2(m.text.contains(QLatin1String("H2S")), qPrintable(m.text));
            }
        }
        QCOMPARE(jumperBoxes, 1);

        // Setting the mode back to 3 by hand still re-activates the sensor.
        mode->setValue(0);
        user.clear();
        mode->setValue(3);
        QCOMPARE(user.messages.size(), 1);
        QVERIFY(user.messages.first().text.contains(QLatin1String("H2S")));
    }
};

QTEST_MAIN(TestZR2200Activation)
#include "tst_zr2200activation.moc"
