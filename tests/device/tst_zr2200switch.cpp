// Switching between the ZR2200 and the ZR2202 rebuilds everything that comes
// from the device database, in place.

#include <QtTest>
#include <QGraphicsScene>
#include <QScrollBar>
#include <QGraphicsSvgItem>
#include <QPointer>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <memory>

#include "devicefixture.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "testsupport.h"

using DeviceFixture::Probe;

namespace {

QString manufacturer(QSqlTableModel *model)
{
    return model && model->rowCount() > 0 ? model->record(0).value(QStringLiteral("Manufacturer")).toString() : QString();
}

QStringList partNumbers(QSqlTableModel *model)
{
    QStringList parts;
    for (int row = 0; model && row < model->rowCount(); ++row)
        parts << model->record(row).value(0).toString();
    return parts;
}

} // namespace

class tst_ZR2200Switch : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Vexo_Test::ScriptedUi> scripted;
    std::unique_ptr<Probe> window;

    void choose2202() { window->panel<QRadioButton>("radioButton_2202")->click(); }
    void choose2200() { window->panel<QRadioButton>("radioButton_2200")->click(); }

private slots:
    void init();
    void cleanup();

    void switchesDatabaseAndBack();
    void sameVariantDoesNothing();
    void newFieldsAreWired();
    void oxygenLoadOnlyOnZR2200();
    void customSensorsSurviveTheSwitch();
    void missingDatabase();
    void sensorTheOtherVariantLacks();
    void helpBarOfTheDeviceInUse();
    void titleAndDiagramAsAtStart();
};

void tst_ZR2200Switch::init()
{
    scripted = std::make_unique<Vexo_Test::ScriptedUi>();
    const QString only2200 = QStringLiteral(
        "INSERT INTO \"CO\" VALUES ('CO-ONLY2200', 'no', '2', '0', '500', '1500', '1e-3', '100');\n");
    QCOMPARE(Vexo_Test::buildDatabase(QStringLiteral("db_zr2200.sqlite"), DeviceFixture::sql(QStringLiteral("ZR2200"), only2200)),
             QString());
    QCOMPARE(Vexo_Test::buildDatabase(QStringLiteral("db_zr2202.sqlite"), DeviceFixture::sql(QStringLiteral("ZR2202"))), QString());
    window = std::make_unique<Probe>();
    QCOMPARE(scripted->shown(), QStringList());
}

void tst_ZR2200Switch::cleanup()
{
    window.reset();
    scripted.reset();
}

void tst_ZR2200Switch::switchesDatabaseAndBack()
{
    window->vref()->setValue(4.0);
    QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("CO-ONLY2200")));
    QCOMPARE(window->fieldValue("BIAS"), 4);
    const QPointer<Vexo_RegisterMap> firstMap = window->getRegisterMap();
    const QPointer<QGraphicsScene> firstScene = window->ui.graphicsView->scene();
    scripted->clear();

    choose2202();
    QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2202"));
    QCOMPARE(QFileInfo(QSqlDatabase::database().databaseName()).fileName(), QStringLiteral("db_zr2202.sqlite"));
    QVERIFY(firstMap.isNull());
    QVERIFY(firstScene.isNull());
    QVERIFY(window->getRegisterMap());
    QCOMPARE(window->ui.dockWidget_register->widget(), window->getRegisterMap());
    QCOMPARE(window->ui.graphicsView->registerMap, window->getRegisterMap());
    QCOMPARE(manufacturer(window->sensorTypeModel), QStringLiteral("ZR2202"));
    QVERIFY(!partNumbers(window->sensorModels.value(QStringLiteral("CO"))).contains(QStringLiteral("CO-ONLY2200")));
    QVERIFY(!window->ui.tab_measurement->isEnabled());
    // The sensor is not in this database: it is no longer the active one,
    // the user is told, and neither the display nor the estimates are its.
    QCOMPARE(scripted->shown(), QStringList{QStringLiteral("Warning|The sensor CO CO-ONLY2200 is not in the sensor "
                                                           "database of the ZR2202; no sensor is selected now.")});
    QVERIFY(window->activeSensorType().isEmpty());
    QVERIFY(window->activePartNumber().isEmpty());
    QCOMPARE(window->fieldValue("OP_MODE"), 0);
    QCOMPARE(window->displayItems(), (QStringList{QStringLiteral("Output Voltage (mV)"), QStringLiteral("Output Code ")}));
    QCOMPARE(window->estimate(1), QStringLiteral("N/A"));
    QCOMPARE(window->estimate(6), QStringLiteral("1.5 uA"));
    QVERIFY(window->sensorCheck());
    // A sensor both variants have comes along to the ZR2200.
    QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("CO-TIE")));
    scripted->clear();

    // The external resistor picture is placed in the new scene.
    QGraphicsSvgItem *picture = window->externalResistorPicture();
    QVERIFY(picture);
    QCOMPARE(picture->scene(), window->ui.graphicsView->scene());
    QCOMPARE(picture->pos(), QPointF(483.219, 515.2));
    QCOMPARE(window->sensorIconItem->pos(), QPointF(0, 212));

    choose2200();
    QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2200"));
    QCOMPARE(QFileInfo(QSqlDatabase::database().databaseName()).fileName(), QStringLiteral("db_zr2200.sqlite"));
    QCOMPARE(manufacturer(window->sensorTypeModel), QStringLiteral("ZR2200"));
    QVERIFY(partNumbers(window->sensorModels.value(QStringLiteral("CO"))).contains(QStringLiteral("CO-ONLY2200")));
    // The sensor that was active is active again, and the device configured
    // for it on the new register map.
    QCOMPARE(window->activeSensorType(), QStringLiteral("CO"));
    QCOMPARE(window->activePartNumber(), QStringLiteral("CO-TIE"));
    QVERIFY(window->ui.tab_measurement->isEnabled());
    QCOMPARE(window->fieldValue("BIAS"), 4);
    QCOMPARE(window->fieldValue("OP_MODE"), 3);
    QCOMPARE(window->displayItems().size(), 4);
    QCOMPARE(scripted->shown(), QStringList{QStringLiteral("Board configuration may be required ...|Please OPEN 2-wire jumper "
                                                           "pins on the Evaluation Board\nto properly configure it for CO  type sensor!\n")});
    // The fields of 0x10 to 0x12 are bound to the new scene's items.
    QCOMPARE(window->field("TIA_GAIN")->diagramItems().size(), 1);
    QCOMPARE(window->field("TIA_GAIN")->diagramItems().first()->scene(), window->ui.graphicsView->scene());
}

void tst_ZR2200Switch::sameVariantDoesNothing()
{
    Vexo_RegisterMap *map = window->getRegisterMap();
    window->changeVirtualDevice(false);
    QCOMPARE(window->getRegisterMap(), map);
    QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2200"));
    choose2202();
    Vexo_RegisterMap *second = window->getRegisterMap();
    window->changeVirtualDevice(true);
    QCOMPARE(window->getRegisterMap(), second);
}

void tst_ZR2200Switch::newFieldsAreWired()
{
    choose2202();
    // LOCK of the new map protects 0x10 and 0x11.
    window->field("LOCK")->setValue(1);
    for (Vexo_RegisterWidget *field : window->getRegisterMap()->registerWidgets(0x11))
        QVERIFY(!field->isWritable());
    window->field("LOCK")->setValue(0);

    // TIA_GAIN of the new map drives the new picture and R_EXT.
    QGraphicsSvgItem *picture = window->externalResistorPicture();
    QVERIFY(picture->isVisible());
    window->field("TIA_GAIN")->setValue(3);
    QVERIFY(!picture->isVisible());
    QVERIFY(!window->rext()->isEnabled());

    // OP_MODE of the new map applies the mode rules.
    window->field("OP_MODE")->setValue(7);
    QCOMPARE(window->displayItems().size(), 3);
    window->field("OP_MODE")->setValue(1);
    QVERIFY(scripted->shown().contains(QStringLiteral("Warning|The eval-kit does not support this configuration")));
    QCOMPARE(window->fieldValue("FET_SHORT"), 1);

    // RLOAD of the new map refreshes the noise figures.
    QVERIFY(window->activateSensor(QStringLiteral("Oxygen"), QStringLiteral("OX-T")));
    window->field("RLOAD")->setValue(0);
    QCOMPARE(window->estimate(3), QStringLiteral("159.236 Hz"));
    window->field("RLOAD")->setValue(3);
    QCOMPARE(window->estimate(3), QString::number(1 / (6.28 * 1e-6 * 1060), 'g', 6) + QStringLiteral(" Hz"));
}

void tst_ZR2200Switch::oxygenLoadOnlyOnZR2200()
{
    QVERIFY(window->activateSensor(QStringLiteral("Oxygen"), QStringLiteral("OX-T")));
    QCOMPARE(window->fieldValue("RLOAD"), 1);
    choose2202();
    // Re-activated on the ZR2202: the load keeps the value it has.
    QCOMPARE(window->activeSensorType(), QStringLiteral("Oxygen"));
    QCOMPARE(window->fieldValue("RLOAD"), 0);
    QCOMPARE(window->fieldValue("INT_Z"), 2);
    window->field("RLOAD")->setValue(2);
    QVERIFY(window->activateSensor(QStringLiteral("Oxygen"), QStringLiteral("OX-T")));
    QCOMPARE(window->fieldValue("RLOAD"), 2);
}

void tst_ZR2200Switch::customSensorsSurviveTheSwitch()
{
    QSqlTableModel *model = window->sensorModels.value(QStringLiteral("Oxygen"));
    QVERIFY(model);
    QSqlRecord record = model->record();
    record.setValue(QStringLiteral("Part_Number"), QStringLiteral("MY-OX"));
    record.setValue(QStringLiteral("Custom"), QStringLiteral("yes"));
    record.setValue(QStringLiteral("Output_in_air_(uA)"), QStringLiteral("90"));
    record.setValue(QStringLiteral("Nominal_Range"), QStringLiteral("0 to 25%"));
    QVERIFY(model->insertRecord(-1, record));
    QVERIFY(partNumbers(model).contains(QStringLiteral("MY-OX")));

    choose2202();
    QVERIFY(!partNumbers(window->sensorModels.value(QStringLiteral("Oxygen"))).contains(QStringLiteral("MY-OX")));
    choose2200();
    QVERIFY(partNumbers(window->sensorModels.value(QStringLiteral("Oxygen"))).contains(QStringLiteral("MY-OX")));
    const QSqlRecord back = window->findSensorRecord(QStringLiteral("Oxygen"), QStringLiteral("MY-OX"));
    QCOMPARE(back.value(QStringLiteral("Output_in_air_(uA)")).toString(), QStringLiteral("90"));
}

// The other variant starts in the sensor mode: its new map must not be shown
// with the estimates and quantities of a sensor that variant lacks.
void tst_ZR2200Switch::sensorTheOtherVariantLacks()
{
    QCOMPARE(Vexo_Test::changeDatabase(QStringLiteral("db_zr2202.sqlite"),
                                       QStringLiteral("UPDATE Symbol SET \"Reset Value\" = '0x3' WHERE Symbol = 'OP_MODE';")),
             QString());
    QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("CO-ONLY2200")));
    window->ui.comboBox_display->setCurrentIndex(2);
    QVERIFY(window->estimate(1) != QLatin1String("N/A"));
    scripted->clear();

    choose2202();
    QCOMPARE(window->fieldValue("OP_MODE"), 3);
    QVERIFY(window->activeSensorType().isEmpty());
    QCOMPARE(window->displayItems(), (QStringList{QStringLiteral("Output Voltage (mV)"), QStringLiteral("Output Code ")}));
    for (int row = 0; row < 6; ++row)
        QCOMPARE(window->estimate(row), QStringLiteral("N/A"));
    QCOMPARE(window->estimate(6), QStringLiteral("12.5 uA"));
    QVERIFY(!window->ui.groupBox_sensorCharacteristic->isEnabled());
    QCOMPARE(scripted->shown().size(), 1);
}

void tst_ZR2200Switch::missingDatabase()
{
    QVERIFY(QFile::remove(QStringLiteral("db_zr2202.sqlite")));
    choose2202();
    QCOMPARE(scripted->messages.size(), 1);
    QCOMPARE(scripted->messages.first().icon, QMessageBox::Critical);
    QCOMPARE(scripted->messages.first().title, QStringLiteral("Cannot open database"));
    QVERIFY(scripted->messages.first().text.startsWith(QStringLiteral("Unable to establish a database connection: ")));
    QVERIFY(scripted->messages.first().text.endsWith(
        QDir::current().absoluteFilePath(QStringLiteral("db_zr2202.sqlite")) + QStringLiteral(" does not exist")));
    QVERIFY(!QFile::exists(QStringLiteral("db_zr2202.sqlite")));
    QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2202"));
    QVERIFY(window->getRegisterMap()->registerAddresses().isEmpty());
    QCOMPARE(window->sensorTypeModel ? window->sensorTypeModel->rowCount() : 0, 0);
    scripted->clear();

    // The missing fields were reported on the way; back on the ZR2200
    // everything is there again.
    choose2200();
    QVERIFY(!window->getRegisterMap()->registerAddresses().isEmpty());
    QVERIFY(window->field("LOCK"));
    QCOMPARE(manufacturer(window->sensorTypeModel), QStringLiteral("ZR2200"));
}

// The ZR2200 database has help steps, the ZR2202 one has none: after the
// switch the help bar is empty, and back on the ZR2200 it has its steps.
void tst_ZR2200Switch::helpBarOfTheDeviceInUse()
{
    window.reset();
    const QString steps = QStringLiteral(
        "CREATE TABLE \"HelpBar\" (\"Step\" TEXT, \"Description\" TEXT, \"Symbol\" TEXT);\n"
        "INSERT INTO \"HelpBar\" VALUES ('Choose a sensor', 'first step', '');\n"
        "INSERT INTO \"HelpBar\" VALUES ('Gain', 'the gain', 'TIA_GAIN');\n");
    QCOMPARE(Vexo_Test::buildDatabase(QStringLiteral("db_zr2200.sqlite"), DeviceFixture::sql(QStringLiteral("ZR2200"), steps)),
             QString());
    window = std::make_unique<Probe>();
    QTableWidget *table = window->ui.tableWidget_helpBar;
    QCOMPARE(table->rowCount(), 2);
    table->setCurrentCell(1, 0);
    QCOMPARE(window->ui.textBrowser_helpBar->toPlainText(), QStringLiteral("the gain"));

    choose2202();
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(window->ui.textBrowser_helpBar->toPlainText(), QString());
    window->performanceTabIndexChanged(1); // nothing to show, nothing to fail
    QCOMPARE(window->ui.textBrowser_helpBar->toPlainText(), QString());

    choose2200();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Gain"));
    table->setCurrentCell(0, 0);
    QCOMPARE(window->ui.textBrowser_helpBar->toPlainText(), QStringLiteral("first step"));
}

// The title names the device in use in either hardware state, and the
// diagram of each device is shown as at start: at the view's scale (here the
// user's zoom), scrolled to the top-left corner.
void tst_ZR2200Switch::titleAndDiagramAsAtStart()
{
    Vexo_GraphicsView *view = window->ui.graphicsView;
    window->resize(900, 600); // smaller than the diagram, so it scrolls
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->setHardwareState(true);
    QCOMPARE(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0"));
    // The user's zoom, large enough for the diagram to scroll.
    for (int i = 0; i < 5; ++i)
        view->zoomIn();
    view->showOrigin();
    const QTransform atStart = view->transform();
    QVERIFY(view->verticalScrollBar()->maximum() > 0);

    choose2202();
    QCOMPARE(window->windowTitle(), QStringLiteral("ZR2202 v2.0.3.0"));
    QCOMPARE(view->transform(), atStart);
    QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum());
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->minimum());

    window->setHardwareState(false);
    QCOMPARE(window->windowTitle(), QStringLiteral("ZR2202 v2.0.3.0 : No Hardware"));
    choose2200();
    QCOMPARE(window->windowTitle(), QStringLiteral("ZR2200 v2.0.3.0 : No Hardware"));
    QCOMPARE(view->transform(), atStart);
    QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum());
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->minimum());
}

QTEST_MAIN(tst_ZR2200Switch)
#include "tst_zr2200switch.moc"
