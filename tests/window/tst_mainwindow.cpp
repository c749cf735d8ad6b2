#include <QtTest>

#include "device/zr2200.h"
#include "testsupport.h"

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void constructsWithShippedDatabase()
    {
        QVERIFY(Vexo_Test::useShippedData());
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow_Quorlin"));
        QVERIFY(!user.shown().contains(QStringLiteral("Cannot open database|") + QString()));
        for (const Vexo_Ui::Message &m : user.messages)
            QVERIFY2(m.title != QLatin1String("Cannot open database"), qPrintable(m.text));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
