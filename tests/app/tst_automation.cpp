// The automation commands that show or hide a widget and that pick a tab,
// executed directly on a small window, and the answers it gives to boxes.

#include <QtTest>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

#include "app/vexo_automation.h"

class TestAutomation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Vexo_Automation> automation;
    std::unique_ptr<QMainWindow> window;
    QDockWidget *dock = nullptr;
    QTabWidget *tabs = nullptr;

private slots:
    void init()
    {
        qputenv("QUORLIN_AUTOMATION", (QDir::homePath() + QStringLiteral("/automation.sock")).toLocal8Bit());
        automation.reset(Vexo_Automation::startIfRequested());
        QVERIFY(automation);
        window.reset(new QMainWindow);
        tabs = new QTabWidget(window.get());
        tabs->setObjectName(QStringLiteral("tabWidget_centralWidget"));
        tabs->addTab(new QLabel(QStringLiteral("one")), QStringLiteral("Virtual Device"));
        tabs->addTab(new QLabel(QStringLiteral("two")), QStringLiteral("Measurement"));
        tabs->addTab(new QLabel(QStringLiteral("three")), QStringLiteral("Sensor Database"));
        window->setCentralWidget(tabs);
        dock = new QDockWidget(QStringLiteral("Register Map"), window.get());
        dock->setObjectName(QStringLiteral("dockWidget_register"));
        window->addDockWidget(Qt::BottomDockWidgetArea, dock);
        auto *table = new QTableWidget(3, 2, window.get());
        table->setObjectName(QStringLiteral("tableWidget_figures"));
        for (int row = 0; row < 3; ++row)
            table->setItem(row, 1, new QTableWidgetItem(QStringLiteral("value %1").arg(row)));
        auto *action = new QAction(QStringLiteral("Save"), window.get());
        action->setObjectName(QStringLiteral("action_save"));
        window->show();
        dock->hide();
        automation->setWindow(window.get());
    }

    void cleanup()
    {
        window.reset();
        automation.reset();
    }

    void showAndHideAWidget()
    {
        QCOMPARE(automation->execute(QStringLiteral("visible dockWidget_register")), QStringLiteral("0"));
        QCOMPARE(automation->execute(QStringLiteral("show dockWidget_register")), QStringLiteral("ok"));
        QVERIFY(dock->isVisible());
        QCOMPARE(automation->execute(QStringLiteral("visible dockWidget_register")), QStringLiteral("1"));
        QCOMPARE(automation->execute(QStringLiteral("hide dockWidget_register")), QStringLiteral("ok"));
        QVERIFY(!dock->isVisible());
    }

    void showRefusesWhatIsNotAWidget_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::newRow("action") << "show action_save" << "error: action_save is not a widget";
        QTest::newRow("missing") << "hide dockWidget_nothing" << "error: no object dockWidget_nothing";
    }

    void showRefusesWhatIsNotAWidget()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QCOMPARE(automation->execute(command), answer);
    }

    void setPicksATab_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("index");
        QTest::newRow("title with a space") << "Sensor Database" << "ok" << 2;
        QTest::newRow("index") << "#1" << "ok" << 1;
        QTest::newRow("unknown title") << "Sensor" << "error: tabWidget_centralWidget has no tab Sensor" << 0;
        QTest::newRow("index too large") << "#3" << "error: tabWidget_centralWidget has no tab #3" << 0;
    }

    void setPicksATab()
    {
        QFETCH(QString, value);
        QFETCH(QString, answer);
        QFETCH(int, index);
        QCOMPARE(automation->execute(QStringLiteral("set tabWidget_centralWidget ") + value), answer);
        QCOMPARE(tabs->currentIndex(), index);
    }

    void columnReadsAWholeTableColumn()
    {
        QCOMPARE(automation->execute(QStringLiteral("column tableWidget_figures 1")),
                 QStringLiteral("value 0\x1fvalue 1\x1fvalue 2"));
        QCOMPARE(automation->execute(QStringLiteral("column tableWidget_figures 0")), QStringLiteral("\x1f\x1f"));
        QCOMPARE(automation->execute(QStringLiteral("column action_save 0")),
                 QStringLiteral("error: action_save is not a table with data"));
    }

    // A box without a queued answer gets the one answer every stand-in for
    // the user gives; a queued answer comes first.
    void boxesGetTheDefaultAnswer_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("answer");
        QTest::newRow("Ok") << int(QMessageBox::Ok) << int(QMessageBox::NoButton) << int(QMessageBox::Ok);
        QTest::newRow("default No") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
                                    << int(QMessageBox::No);
        QTest::newRow("default Yes") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes)
                                     << int(QMessageBox::Yes);
        QTest::newRow("Yes or No") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::NoButton)
                                   << int(QMessageBox::Yes);
        QTest::newRow("Save or Cancel") << int(QMessageBox::Cancel | QMessageBox::Save) << int(QMessageBox::NoButton)
                                        << int(QMessageBox::Save);
        QTest::newRow("Ok or Cancel") << int(QMessageBox::Cancel | QMessageBox::Ok) << int(QMessageBox::NoButton)
                                      << int(QMessageBox::Ok);
        QTest::newRow("no buttons") << int(QMessageBox::NoButton) << int(QMessageBox::NoButton) << int(QMessageBox::Ok);
    }

    void boxesGetTheDefaultAnswer()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, answer);
        Vexo_Ui::Message box;
        box.title = QStringLiteral("Question");
        box.buttons = QMessageBox::StandardButtons(buttons);
        box.defaultButton = QMessageBox::StandardButton(defaultButton);
        QCOMPARE(int(Vexo_Ui::defaultAnswer(box)), answer);
        QCOMPARE(int(automation->message(box)), answer);
        QCOMPARE(automation->execute(QStringLiteral("answer Cancel")), QStringLiteral("ok"));
        QCOMPARE(automation->message(box), QMessageBox::Cancel);
        QCOMPARE(int(automation->message(box)), answer);
    }
};

QTEST_MAIN(TestAutomation)
#include "tst_automation.moc"
