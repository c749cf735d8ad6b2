// Inputs that fuzzing found mishandled, kept as regression tests: each case
// is the smallest form of a finding, checked against the behaviour the
// program must have.

#include <QtTest>
#include <memory>

#include "registers/vexo_registercombobox.h"
#include "registers/vexo_registerwidget.h"

class tst_HostileInput : public QObject
{
    Q_OBJECT

private slots:
    void copiedOptionsKeepTheirItems_data();
    void copiedOptionsKeepTheirItems();
};

void tst_HostileInput::copiedOptionsKeepTheirItems_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("line feeds") << QStringLiteral("0 : Off\n1 : On") << QStringList{"0 : Off", "1 : On"};
    QTest::newRow("carriage returns") << QStringLiteral("0 : Off\r\n1 : On\r\n") << QStringList{"0 : Off", "1 : On"};
    // Found by fuzzing: a line ending in two carriage returns kept one of
    // them, and the copy for the block dialog then dropped it, so the copy's
    // items differed from the field's.
    QTest::newRow("doubled carriage return") << QStringLiteral("0 : Off\r\r\n1 : On\r\r\r\n")
                                             << QStringList{"0 : Off", "1 : On"};
    QTest::newRow("blank lines") << QStringLiteral("\r\n  \r\n0 : Off\r\n\r\r\n") << QStringList{"0 : Off"};
}

void tst_HostileInput::copiedOptionsKeepTheirItems()
{
    QFETCH(QString, options);
    QFETCH(QStringList, items);
    Vexo_RegisterWidget field(options);
    field.setStartBit(0);
    field.setStopBit(0);
    QCOMPARE(field.options(), items);
    QVERIFY(field.comboBox());
    field.setValue(1);

    std::unique_ptr<Vexo_RegisterWidget> copy(field.clone());
    QCOMPARE(copy->options(), field.options());
    QVERIFY(copy->comboBox());
    QCOMPARE(copy->comboBox()->count(), field.comboBox()->count());
    for (int i = 0; i < field.comboBox()->count(); ++i)
        QCOMPARE(copy->comboBox()->itemText(i), field.comboBox()->itemText(i));
    QCOMPARE(copy->value(), field.value());
}

QTEST_MAIN(tst_HostileInput)
#include "tst_hostileinput.moc"
