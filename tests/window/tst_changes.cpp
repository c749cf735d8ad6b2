// The configuration in use and its changes, on the simulated board with the
// shipped data: the status bar names the file and tells of unsaved changes,
// Load, a variant switch and Quit ask before they throw such changes away,
// and Edit > Undo and Redo step through the user's changes (fields, panel,
// sensor), while the program's own (bring-up, load, read, run, switch) are no
// steps.

#include <QtTest>
#include <QLabel>
#include <QRadioButton>
#include <memory>

#include "../board/boardtest.h"
#include "../device/devicefixture.h"
#include "registers/vexo_registermap.h"
#include "testsupport.h"

using DeviceFixture::Probe;

class TestChanges : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private:
    std::unique_ptr<Probe> window;

    QLabel *status() const { return window->findChild<QLabel *>(QStringLiteral("label_configuration")); }
    QAction *undo() const { return window->ui.action_undo; }
    QAction *redo() const { return window->ui.action_redo; }
    // Lets the window take in what the last events changed.
    static void settle() { QCoreApplication::processEvents(); }
    QString file(const QString &name) const { return QDir::current().absoluteFilePath(name); }
    void save(const QString &name)
    {
        scripted->fileNames.enqueue(file(name));
        window->ui.action_saveConfig->trigger();
    }
    // The questions about unsaved changes shown since the last clear.
    QStringList questions() const
    {
        QStringList titles;
        for (const Vexo_Ui::Message &m : scripted->messages) {
            if (m.buttons == (QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel))
                titles << m.title;
        }
        return titles;
    }

private slots:
    void init()
    {
        sim.reset();
        scripted = std::make_unique<Vexo_Test::ScriptedUi>();
        window = std::make_unique<Probe>();
        QVERIFY(bringUp(*window));
        settle();
        scripted->clear();
    }
    void cleanup()
    {
        window.reset();
        scripted.reset();
    }

    // The state after the bring-up and the board's defaults is the start:
    // nothing to save, nothing to undo.
    void startIsNoChange()
    {
        QVERIFY(status());
        QCOMPARE(status()->text(), QStringLiteral("No configuration file"));
        QVERIFY(!window->hasUnsavedChanges());
        QVERIFY(!undo()->isEnabled());
        QVERIFY(!redo()->isEnabled());
        QCOMPARE(undo()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(redo()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        QCOMPARE(window->undoStack()->count(), 0);
    }

    // A sensor chosen, a field, the supply and a typed reference: four steps,
    // taken back one by one and made again, each with everything it set off.
    void undoAndRedoStepThroughChanges()
    {
        const Vexo_ConfigurationState start = window->configurationState();
        QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        settle();
        const Vexo_ConfigurationState selected = window->configurationState();
        QCOMPARE(undo()->text(), QStringLiteral("&Undo Select Sensor BGW-C500"));
        window->field(QStringLiteral("TIA_GAIN"))->setValue(7);
        settle();
        QCOMPARE(undo()->text(), QStringLiteral("&Undo Change TIA_GAIN"));
        const Vexo_ConfigurationState gain = window->configurationState();
        window->supply()->setCurrentIndex(window->supply()->findText(QStringLiteral("5.0 V")));
        settle();
        const Vexo_ConfigurationState supply = window->configurationState();
        // Typed digit by digit: one step.
        for (double v : {1.0, 1.2, 1.5}) {
            window->vref()->setValue(v);
            settle();
        }
        QCOMPARE(undo()->text(), QStringLiteral("&Undo Change VRef_EXT"));
        const Vexo_ConfigurationState typed = window->configurationState();
        QCOMPARE(window->undoStack()->count(), 4);
        scripted->clear();

        const QList<Vexo_ConfigurationState> states{start, selected, gain, supply, typed};
        for (int i = states.size() - 2; i >= 0; --i) {
            undo()->trigger();
            settle();
            const Vexo_ConfigurationState now = window->configurationState();
            QVERIFY2(now == states.at(i), qPrintable(QStringLiteral("%1: %2 [%3 %4]").arg(i).arg(now.differences(states.at(i)).join(QLatin1Char(' ')), now.partNumber, states.at(i).partNumber)));
        }
        QVERIFY(!undo()->isEnabled());
        QVERIFY(window->activeSensorType().isEmpty());
        QCOMPARE(window->displayItems().size(), 2);
        for (int i = 1; i < states.size(); ++i) {
            redo()->trigger();
            settle();
            QVERIFY2(window->configurationState() == states.at(i), qPrintable(QString::number(i)));
        }
        QVERIFY(!redo()->isEnabled());
        QCOMPARE(window->activePartNumber(), QStringLiteral("BGW-C500"));
        QCOMPARE(window->fieldValue(QStringLiteral("TIA_GAIN")), 7);
        QCOMPARE(window->vref()->value(), 1.5);
        // Nothing was recorded while undoing, and the sensor's board message
        // did not come again.
        QCOMPARE(window->undoStack()->count(), 4);
        QCOMPARE(scripted->shown(), QStringList());

        // A new change after an undo drops what could be redone.
        undo()->trigger();
        window->field(QStringLiteral("RLOAD"))->setValue(3);
        settle();
        QVERIFY(!redo()->isEnabled());
        QCOMPARE(window->undoStack()->count(), 4);
    }

    // Ctrl+Z and Ctrl+Shift+Z from anywhere in the window.
    void undoAndRedoByKeys()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->field(QStringLiteral("RLOAD"))->setValue(3);
        settle();
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->fieldValue(QStringLiteral("RLOAD")), 0);
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window->fieldValue(QStringLiteral("RLOAD")), 3);
    }

    // A load, a read of the chip, a run and a switch change the window
    // without being steps of the user's.
    void programChangesAreNoSteps()
    {
        QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        window->field(QStringLiteral("TIA_GAIN"))->setValue(6);
        settle();
        save(QStringLiteral("co.xml"));
        window->field(QStringLiteral("TIA_GAIN"))->setValue(2);
        settle();
        QCOMPARE(window->undoStack()->count(), 2); // the sensor with its gain, then the other gain

        scripted->answers.enqueue(QMessageBox::Discard);
        scripted->fileNames.enqueue(file(QStringLiteral("co.xml")));
        window->ui.action_loadConfig->trigger();
        settle();
        QCOMPARE(window->fieldValue(QStringLiteral("TIA_GAIN")), 6);
        QCOMPARE(window->undoStack()->count(), 0);
        QVERIFY(!window->hasUnsavedChanges());

        scripted->answers.enqueue(QMessageBox::Yes);
        window->ui.action_readAllRegisters->trigger(); // the load was not written: Read All asks
        settle();
        window->ui.radioButton_runLimit->setChecked(true);
        window->ui.doubleSpinBox_sampleLimit->setValue(1);
        window->ui.pushButton_run->click();
        QVERIFY(QTest::qWaitFor([this]() { return !window->ui.pushButton_run->isChecked(); }, 10000));
        settle();
        QCOMPARE(window->undoStack()->count(), 0);

        window->field(QStringLiteral("TIA_GAIN"))->setValue(3);
        settle();
        QCOMPARE(window->undoStack()->count(), 1);
        scripted->answers.enqueue(QMessageBox::Discard);
        window->panel<QRadioButton>("radioButton_2202")->click();
        QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2202"));
        settle();
        QCOMPARE(window->undoStack()->count(), 0);
        QCOMPARE(status()->text(), QStringLiteral("No configuration file"));
    }

    // The status bar names the file in use and tells whether the window
    // holds more than it; undoing back to it is no change any more.
    void statusBarNamesTheFileInUse()
    {
        QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        settle();
        QCOMPARE(status()->text(), QStringLiteral("No configuration file (unsaved changes)"));
        save(QStringLiteral("named.xml"));
        QCOMPARE(status()->text(), QStringLiteral("Configuration: named.xml"));
        QCOMPARE(status()->toolTip(), QDir::toNativeSeparators(file(QStringLiteral("named.xml"))));
        QCOMPARE(window->configurationFile(), file(QStringLiteral("named.xml")));
        window->ui.doubleSpinBox_offset->setValue(2.5);
        settle();
        QCOMPARE(status()->text(), QStringLiteral("Configuration: named.xml (unsaved changes)"));
        undo()->trigger();
        QCOMPARE(status()->text(), QStringLiteral("Configuration: named.xml"));
        QVERIFY(!window->hasUnsavedChanges());
    }

    // Load, a variant switch and Quit ask before they throw unsaved changes
    // away: Cancel keeps everything, Save saves first, Discard goes on.
    void unsavedChangesAreAskedAbout()
    {
        save(QStringLiteral("base.xml"));
        window->field(QStringLiteral("TIA_GAIN"))->setValue(5);
        settle();
        scripted->clear();

        scripted->answers.enqueue(QMessageBox::Cancel);
        window->ui.action_loadConfig->trigger();
        QCOMPARE(questions(), QStringList(QStringLiteral("Load Configuration")));
        QVERIFY(scripted->fileRequests.isEmpty()); // no file was asked for
        QCOMPARE(scripted->messages.first().defaultButton, QMessageBox::Save);
        QVERIFY2(scripted->messages.first().text.startsWith(QStringLiteral("The configuration base.xml has changes that are not saved.")),
                 qPrintable(scripted->messages.first().text));

        scripted->clear();
        scripted->answers.enqueue(QMessageBox::Cancel);
        window->panel<QRadioButton>("radioButton_2202")->click();
        QCOMPARE(questions(), QStringList(QStringLiteral("Switch Device")));
        QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2200"));
        QVERIFY(window->panel<QRadioButton>("radioButton_2200")->isChecked());
        QCOMPARE(window->fieldValue(QStringLiteral("TIA_GAIN")), 5);

        scripted->clear();
        scripted->answers.enqueue(QMessageBox::Cancel);
        window->show();
        window->close();
        QCOMPARE(questions(), QStringList(QStringLiteral("Quit")));
        QVERIFY(window->isVisible());

        // Save: the file is written, then the switch goes on.
        scripted->clear();
        const int gainRegister = window->registerValues().value(0x10);
        scripted->answers.enqueue(QMessageBox::Save);
        scripted->fileNames.enqueue(file(QStringLiteral("kept.xml")));
        window->panel<QRadioButton>("radioButton_2202")->click();
        QVERIFY(Vexo_Test::readFile(file(QStringLiteral("kept.xml")))
                    .contains(QStringLiteral("address=\"0x10\" value=\"0x%1\"").arg(gainRegister, 2, 16, QLatin1Char('0'))));
        QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2202"));

        // A close that is not the user's (a signal) asks nothing.
        window->field(QStringLiteral("TIA_GAIN"))->setValue(4);
        settle();
        QVERIFY(window->hasUnsavedChanges());
        scripted->clear();
        window->setUnattendedClose(true);
        window->close();
        QCOMPARE(questions(), QStringList());
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestChanges)
#include "tst_changes.moc"
