/*
 * Plays a user's path through the sensor tab: pick a type and a sensor, select it, copy it through
 * the dialog, then open a second window and find the copy again. The helpers stand in for mouse
 * clicks on the tables, and a scripted handler fills in the dialog. The steps depend on each
 * other, so their order matters.
 */
#include <QtTest>

#include <QPushButton>
#include <QSqlTableModel>
#include <QTableView>

#include "window/zr2200.h"
#include "sensors/vexo_customsensordialog.h"
#include "testsupport.h"

namespace {

// Looks at the first column and returns the first match; a null model or no match gives an invalid
// index.
QModelIndex rowWith(QAbstractItemModel *model, const QString &first)
{
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == first)
            return model->index(row, 0);
    }
    return QModelIndex();
}

// setCurrentIndex() alone doesn't emit clicked(), so the signal is sent by hand, after the current
// index is in place.
void click(QTableView *view, const QModelIndex &index)
{
    view->setCurrentIndex(index);
    emit view->clicked(index);
}

} // namespace

// The sensor tab of the device window with the shipped database: choosing a
// sensor, defining custom ones through the buttons and finding them again in
// the next run.
class TestSensorWorkflow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(Vexo_Test::useShippedData()); }

    void selectCopyAndKeep()
    {
        Vexo_Test::ScriptedUi user;
        QString partNumberShown;
        user.dialogHandler = [&partNumberShown](QDialog *d) {
            // Any other dialog is turned down, so an unexpected one can't hold up the run.
            auto *dialog = qobject_cast<Vexo_CustomSensorDialog *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            // Read before anything is changed, to see what the dialog was filled with. The part
            // number is left as it is, so the _2 checked later doesn't come from this handler.
            partNumberShown = dialog->fieldValue(QStringLiteral("Part_Number"));
            dialog->setFieldValue(QStringLiteral("Description"), QStringLiteral("my copy"));
            dialog->accept();
            return dialog->result();
        };
        {
            ZR2200 window;
            auto *types = window.findChild<QTableView *>(QStringLiteral("tableView_sensorType"));
            auto *sensors = window.findChild<QTableView *>(QStringLiteral("tableView_sensor"));
            QVERIFY(types && sensors);
            click(types, rowWith(types->model(), QStringLiteral("CO")));
            // The sensor table is searched only after the click on the type, when its model must
            // be there.
            QVERIFY(sensors->model());
            click(sensors, rowWith(sensors->model(), QStringLiteral("BGW-C500")));

            // Drops what was recorded so far, so the titles checked below come from the copy
            // alone. The handler must survive this, as the copy needs it.
            user.clear();
            window.findChild<QPushButton *>(QStringLiteral("pushButton_selectSensor"))->click();
            QCOMPARE(window.activeSensorType(), QStringLiteral("CO"));
            QCOMPARE(window.activePartNumber(), QStringLiteral("BGW-C500"));
            QVERIFY(window.findChild<QWidget *>(QStringLiteral("tab_measurement"))->isEnabled());

            window.findChild<QPushButton *>(QStringLiteral("pushButton_copySensor"))->click();
            QCOMPARE(user.dialogTitles, QStringList{QStringLiteral("Custom Sensor")});
            QCOMPARE(partNumberShown, QStringLiteral("BGW-C500"));
            const QModelIndex copy = rowWith(sensors->model(), QStringLiteral("BGW-C500_2"));
            QVERIFY(copy.isValid());
            QCOMPARE(sensors->currentIndex().row(), copy.row());
            // Looked up in lower case on purpose: the search must find BGW-C500_2 regardless of
            // case.
            const QSqlRecord record = window.findSensorRecord(QStringLiteral("CO"), QStringLiteral("bgw-c500_2"));
            // The handler touched nothing but the description, so this range and the next must
            // come from the copied sensor.
            QCOMPARE(record.value(QStringLiteral("Sensitivity_(nA/ppm)")).toString(), QStringLiteral("55 to 75"));
            QCOMPARE(record.value(QStringLiteral("Zero_Level_(nA)")).toString(), QStringLiteral("-10 to 10"));
            QCOMPARE(record.value(QStringLiteral("Description")).toString(), QStringLiteral("my copy"));
            QCOMPARE(record.value(QStringLiteral("Custom")).toString(), QStringLiteral("yes"));
            QVERIFY(window.findChild<QPushButton *>(QStringLiteral("pushButton_editSensor"))->isEnabled());
            window.close();
        }

        // The first window is closed and destroyed by now, so the next one has to get the copy
        // from what was stored. Clearing again limits the check below to messages from this second
        // start.
        user.clear();
        ZR2200 next;
        QCOMPARE(user.shown().filter(QStringLiteral("custom sensor")), QStringList());
        QVERIFY(next.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500_2")));
        QCOMPARE(next.findSensorRecord(QStringLiteral("CO"), QStringLiteral("BGW-C500_2")).value(QStringLiteral("Description")).toString(),
                 QStringLiteral("my copy"));
    }
};

QTEST_MAIN(TestSensorWorkflow)
#include "tst_sensorworkflow.moc"
