// A seeded random walk of user actions on the device window over the
// simulated board: variant switches, sensor selection, short runs, register
// reads and writes, configurations saved and loaded, display mode, filter,
// supply and the diagram's block dialogs, in whatever order the seed gives.
// Faults that need two actions in a row show up here. After every step the
// window must answer, no error or warning box may have appeared that the step
// did not call for, and the chip must hold what the register transfers put
// there.
//
// A seed replays exactly: every choice comes from one std::mt19937. The
// environment chooses a single walk instead of the table (scripts/walk runs
// long walks with new seeds):
//   QUORLIN_WALK_SEED=<seed> QUORLIN_WALK_STEPS=<steps> tests/tst_randomwalk
// and QUORLIN_WALK_TRACE=1 lists every step as it is taken.

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "../board/boardtest.h"
#include "board/vexo_initdlldialog.h"
#include "window/zr2200.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "openedwindow.h"
#include "runwait.h"
#include "registers/vexo_registercombobox.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "testsupport.h"

namespace {

using Window = Vexo_Test::Opened<ZR2200>;

// The longest one step may take before the walk takes the window for hung,
// and the longest an event posted to the window may wait.
constexpr int StepBoundMs = 30000;
constexpr int AnswerBoundMs = 2000;
// How many of the last actions a failure lists.
constexpr int ReplayedActions = 15;

const QString UnsupportedMode = QStringLiteral("Warning|The eval-kit does not support this configuration");

// Makes the tab pages that hold the widget current, as a user clicks the
// tabs on the way to it.
void bringToFront(QWidget *widget)
{
    for (QWidget *page = widget; page; page = page->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->currentWidget() != page)
            tabs->setCurrentWidget(page);
    }
    QCoreApplication::processEvents();
}

bool usable(QWidget *widget)
{
    return widget && widget->isEnabled();
}

// Answers the events of one type posted to the window, and keeps the longest
// time one of them waited.
class AnswerProbe : public QObject
{
public:
    AnswerProbe() : type(QEvent::Type(QEvent::registerEventType())) {}

    void post(QObject *window)
    {
        ++posted;
        sent.insert(posted, clock());
        QCoreApplication::postEvent(window, new QEvent(type));
    }
    // Waits for every posted event up to the bound; true when all came.
    bool settle(int boundMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!sent.isEmpty() && timer.elapsed() < boundMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return sent.isEmpty();
    }
    qint64 longestWaitMs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != type)
            return QObject::eventFilter(watched, event);
        // The events come in the order they were posted.
        if (!sent.isEmpty())
            longestWaitMs = qMax(longestWaitMs, clock() - sent.take(sent.firstKey()));
        return true;
    }

private:
    qint64 clock() const { return started.elapsed(); }
    const QEvent::Type type;
    QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    int posted = 0;
    QMap<int, qint64> sent;
};

// A configuration file the walk saved: on which variant, with which values.
struct SavedConfiguration {
    QString device;
    QMap<EbWord, int> registers;
};

class Walk
{
public:
    Walk(quint32 seed, Window &window, Vexo_Test::SimBoard &sim, Vexo_Test::ScriptedUi &user, const QString &folder)
        : seed(seed), random(seed), window(window), sim(sim), user(user), folder(folder)
    {
        window.installEventFilter(&probe);
        user.dialogHandler = [this](QDialog *dialog) { return answerDialog(dialog); };
    }
    ~Walk()
    {
        window.removeEventFilter(&probe);
        user.dialogHandler = nullptr;
    }

    // Takes one step; empty when every invariant held afterwards, otherwise
    // what went wrong, with the seed and the last actions to replay it.
    QString step(int number);
    // The step just taken, as the failure report lists it.
    QString lastAction() const { return history.value(history.size() - 1); }

private:
    struct Action {
        const char *name;
        int weight;
        bool (Walk::*run)(); // false: not possible now, another is chosen
    };
    static const QList<Action> &actions();

    // Random choices, the same on every platform for a seed.
    int pick(int n) { return n > 0 ? int(random() % quint32(n)) : 0; }
    bool chance(int percent) { return pick(100) < percent; }
    void note(const QString &text) { stepNotes << text; }

    // Actions.
    bool switchVariant();
    bool selectSensor();
    bool limitedRun();
    bool continuousRun();
    bool readAll();
    bool writeAll();
    bool writeOneRegister();
    bool readOneRegister();
    bool transferOneRegister(const char *transfer);
    bool setField();
    bool clickBlock();
    bool saveConfiguration();
    bool loadConfiguration();
    bool loadRecentConfiguration();
    bool saveRegisters();
    bool displayMode();
    bool digitalFilter();
    bool supply();
    bool temperature();
    bool pickItem(const char *name);
    bool reference();
    bool sensorCheck();
    bool fixedRange();
    bool zoom();
    bool boardEvent();
    bool plotTool();
    bool exportMeasurement();
    bool undoOrRedo();

    // Helpers of the actions.
    bool run(bool continuous);
    bool load(const QString &fileName, QAction *action);
    int answerDialog(QDialog *dialog);
    // Asks the simulated board for a board event after delayMs; waits
    // until the window has answered it with an initialisation run.
    void requestBoardEvent(int delayMs);
    bool awaitBringUp(int before);
    void editBlockDialog(QDialog *dialog);
    void showRegisterDock();
    QList<Vexo_RegisterWidget *> fields() const;
    Vexo_RegisterWidget *field(const char *name) const
    {
        return window.getRegisterMap() ? window.getRegisterMap()->registerWidget(QLatin1String(name), 0, false)
                                       : nullptr;
    }
    int fieldValue(const char *name) const
    {
        const Vexo_RegisterWidget *f = field(name);
        return f ? f->value() : -1;
    }
    QRadioButton *variantButton(const char *name) const
    {
        return window.findChild<QRadioButton *>(QLatin1String(name));
    }
    // The run cannot convert its samples: a current mode with no
    // sensitivity or no feedback resistance.
    bool conversionImpossible() const;

    // Invariants.
    QString checkAfterStep(const QList<Vexo_Ui::Message> &boxes, bool galvanic);
    QString compareChip(const QList<EbWord> &addresses, const char *after) const;
    bool fieldsOffer(EbWord address, int value) const;
    QString compareMap(const QMap<EbWord, int> &expected, const char *after) const;
    QString report(int number, const QString &problem) const;

    const quint32 seed;
    std::mt19937 random;
    Window &window;
    Vexo_Test::SimBoard &sim;
    Vexo_Test::ScriptedUi &user;
    const QString folder;
    AnswerProbe probe;

    QStringList history;
    QStringList stepNotes;
    QMap<QString, SavedConfiguration> saved;

    // What the step expects to hold, or allows, afterwards.
    QList<EbWord> chipMatches;        // registers the chip must hold as the map does
    bool chipWasRead = false;         // ... because they were read from it
    std::optional<QMap<EbWord, int>> mapMatches; // values the map must hold
    QStringList allowedBoxes;         // "title|text" of error and warning boxes it may show
    QStringList requiredBoxes;        // ... and of those it must show
    QString savedFile;                // a file it saved
    QString exportFile;               // a register export it wrote
    QList<QPair<QString, int>> blockValues; // fields and values of an accepted block dialog
    int bringUps = 0;                 // initialisation runs played
    bool bringUpMissing = false;      // a board event the window did not answer
    QString enabledDuringRun;         // an action that should have waited for the run's end
    QString undoneWrong;              // what an undo or redo did not put back
};

const QList<Walk::Action> &Walk::actions()
{
    static const QList<Action> list = {
        {"switch variant", 6, &Walk::switchVariant},
        {"select sensor", 10, &Walk::selectSensor},
        {"limited run", 7, &Walk::limitedRun},
        {"continuous run", 3, &Walk::continuousRun},
        {"Read All", 6, &Walk::readAll},
        {"Write All", 9, &Walk::writeAll},
        {"write one register", 3, &Walk::writeOneRegister},
        {"read one register", 2, &Walk::readOneRegister},
        {"set a field", 14, &Walk::setField},
        {"click a diagram block", 9, &Walk::clickBlock},
        {"save configuration", 5, &Walk::saveConfiguration},
        {"load configuration", 5, &Walk::loadConfiguration},
        {"load recent configuration", 2, &Walk::loadRecentConfiguration},
        {"save registers", 2, &Walk::saveRegisters},
        {"display mode", 5, &Walk::displayMode},
        {"digital filter", 3, &Walk::digitalFilter},
        {"supply", 4, &Walk::supply},
        {"temperature", 2, &Walk::temperature},
        {"reference", 2, &Walk::reference},
        {"sensor check", 2, &Walk::sensorCheck},
        {"fixed range", 2, &Walk::fixedRange},
        {"zoom", 2, &Walk::zoom},
        {"board event", 2, &Walk::boardEvent},
        {"plot tool", 3, &Walk::plotTool},
        {"export measurement", 2, &Walk::exportMeasurement},
        {"undo or redo", 4, &Walk::undoOrRedo},
    };
    return list;
}

QString Walk::step(int number)
{
    chipMatches.clear();
    chipWasRead = false;
    mapMatches.reset();
    allowedBoxes.clear();
    requiredBoxes.clear();
    savedFile.clear();
    exportFile.clear();
    bringUpMissing = false;
    enabledDuringRun.clear();
    blockValues.clear();
    stepNotes.clear();
    undoneWrong.clear();
    user.fileNames.clear();
    const int boxesBefore = user.messages.size();
    // While the plot shows a histogram, every change of the quantity shown
    // computes it again, and a quantity of one value or of too few points
    // is answered by the histogram's warning.
    auto *histogram = window.ui.frame_plot->findChild<QAction *>(QStringLiteral("action_hist"));
    if (histogram && histogram->isChecked())
        allowedBoxes << QStringLiteral("Warning|All the data are the same")
                     << QStringLiteral("Warning|Too few data to calculate histogram");
    // Whether the operation mode became the galvanic one during the step (a
    // map that a switch builds starts in another mode).
    bool galvanic = false;
    QPointer<Vexo_RegisterWidget> mode = field("OP_MODE");
    QMetaObject::Connection modeChanges;
    if (mode)
        modeChanges = QObject::connect(mode, QOverload<int>::of(&Vexo_RegisterWidget::valueChanged),
                                       [&galvanic](int v) { galvanic = galvanic || v == 1; });

    // While the step runs, the window is pinged from the event loop (a run,
    // a dialog); a step that never returns is taken for hung, and the run or
    // dialog it hangs in is ended so that the walk can report it.
    bool hung = false;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer ping;
    QObject::connect(&ping, &QTimer::timeout, [&]() {
        probe.post(&window);
        if (elapsed.elapsed() > StepBoundMs && !hung) {
            hung = true;
            window.ui.pushButton_run->setChecked(false);
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    ping.start(50);
    probe.longestWaitMs = 0;

    QString name;
    for (int attempt = 0; attempt < 20 && name.isEmpty(); ++attempt) {
        int total = 0;
        for (const Action &action : actions())
            total += action.weight;
        int chosen = pick(total);
        for (const Action &action : actions()) {
            if (chosen < action.weight) {
                if ((this->*action.run)())
                    name = QLatin1String(action.name);
                break;
            }
            chosen -= action.weight;
        }
    }
    ping.stop();
    history << QStringLiteral("%1: %2%3").arg(number).arg(name.isEmpty() ? QStringLiteral("(nothing possible)") : name,
                                                stepNotes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(stepNotes.join(QStringLiteral(", "))));
    if (hung)
        return report(number, QStringLiteral("the step did not end within %1 ms").arg(StepBoundMs));
    if (bringUpMissing)
        return report(number, QStringLiteral("the window did not answer the board event with an initialisation run"));
    if (!enabledDuringRun.isEmpty())
        return report(number, QStringLiteral("%1 was enabled during the run").arg(enabledDuringRun));

    const QList<Vexo_Ui::Message> boxes = user.messages.mid(boxesBefore);
    if (mode)
        QObject::disconnect(modeChanges);
    const QString problem = checkAfterStep(boxes, galvanic);
    return problem.isEmpty() ? QString() : report(number, problem);
}

QString Walk::report(int number, const QString &problem) const
{
    return QStringLiteral("seed %1, step %2: %3\nthe last actions:\n  %4\nreplay: QUORLIN_WALK_SEED=%1 "
                          "QUORLIN_WALK_STEPS=%2 tests/tst_randomwalk")
        .arg(seed)
        .arg(number)
        .arg(problem, history.mid(qMax(0, history.size() - ReplayedActions)).join(QStringLiteral("\n  ")));
}

// ---------------------------------------------------------------------------
// Invariants

QString Walk::checkAfterStep(const QList<Vexo_Ui::Message> &boxes, bool galvanic)
{
    if (!undoneWrong.isEmpty())
        return undoneWrong;
    // The window answers at once.
    if (probe.longestWaitMs > AnswerBoundMs)
        return QStringLiteral("an event waited %1 ms for the window during the step").arg(probe.longestWaitMs);
    probe.post(&window);
    if (!probe.settle(AnswerBoundMs))
        return QStringLiteral("the window did not answer an event within %1 ms").arg(AnswerBoundMs);

    // Idle again, with nothing left locked or busy.
    if (window.runState() != Quorlin::RunState::Idle || window.ui.pushButton_run->isChecked())
        return QStringLiteral("the run did not end");
    if (QApplication::overrideCursor())
        return QStringLiteral("the busy cursor stayed");
    if (!window.ui.tab_virtualDevice->isEnabled() || !window.ui.toolBar->isEnabled())
        return QStringLiteral("the window stayed locked");
    if (QApplication::activeModalWidget())
        return QStringLiteral("a modal dialog stayed open: %1").arg(QApplication::activeModalWidget()->windowTitle());

    // Only the boxes the step called for. The galvanic operation mode is
    // always answered by its warning.
    QStringList required = requiredBoxes;
    if (galvanic)
        required << UnsupportedMode;
    QStringList shownBoxes;
    for (const Vexo_Ui::Message &box : boxes) {
        if (box.icon != QMessageBox::Critical && box.icon != QMessageBox::Warning)
            continue;
        const QString shown = box.title + QLatin1Char('|') + box.text;
        if (!allowedBoxes.contains(shown) && !required.contains(shown))
            return QStringLiteral("an unexpected box: %1").arg(shown);
        shownBoxes << shown;
    }
    for (const QString &box : qAsConst(required)) {
        if (!shownBoxes.contains(box))
            return QStringLiteral("the box did not come: %1").arg(box);
    }

    // Every file the step meant to give was asked for, and a save that
    // showed no error wrote its file.
    if (!user.fileNames.isEmpty())
        return QStringLiteral("no file dialog asked for %1").arg(user.fileNames.join(QStringLiteral(", ")));
    if (!savedFile.isEmpty() && !QFileInfo::exists(savedFile))
        return QStringLiteral("%1 was not written").arg(savedFile);

    // An accepted block dialog gives its fields the values it showed.
    for (const auto &shown : qAsConst(blockValues)) {
        const Vexo_RegisterWidget *f = window.getRegisterMap()->registerWidget(shown.first, 0, false);
        if (!f || f->value() != shown.second)
            return QStringLiteral("the block dialog's %1 = %2 is %3 in the map")
                .arg(shown.first)
                .arg(shown.second)
                .arg(f ? f->value() : -1);
    }

    if (!chipMatches.isEmpty()) {
        const QString chip = compareChip(chipMatches, chipWasRead ? "the read" : "the transfer");
        if (!chip.isEmpty())
            return chip;
    }
    if (mapMatches) {
        const QString map = compareMap(*mapMatches, "the load");
        if (!map.isEmpty())
            return map;
    }
    if (!exportFile.isEmpty()) {
        QMap<EbWord, int> values;
        window.getRegisterMap()->getRegisterValues(values);
        QStringList lines{QStringLiteral("address,value")};
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            lines << QStringLiteral("0x%1,0x%2").arg(it.key(), 2, 16, QLatin1Char('0')).arg(it.value(), 2, 16, QLatin1Char('0'));
        const QString written = Vexo_Test::readFile(exportFile).trimmed();
        if (written != lines.join(QLatin1Char('\n')))
            return QStringLiteral("the register export holds\n%1\ninstead of\n%2").arg(written, lines.join(QLatin1Char('\n')));
    }
    return QString();
}

QString Walk::compareChip(const QList<EbWord> &addresses, const char *after) const
{
    QMap<EbWord, int> values;
    window.getRegisterMap()->getRegisterValues(values);
    QStringList differences;
    for (EbWord address : addresses) {
        const int chip = sim.chipRegister(int(address));
        // The simulated chip is one for both variants: it may hold a value
        // written on the other, such as a temperature mode the ZR2202 does
        // not have. Its fields cannot show that; a read leaves them as they are.
        if (chipWasRead && !fieldsOffer(address, chip))
            continue;
        if (chip != values.value(address))
            differences << QStringLiteral("0x%1: chip 0x%2, map 0x%3")
                               .arg(address, 2, 16, QLatin1Char('0'))
                               .arg(chip, 2, 16, QLatin1Char('0'))
                               .arg(values.value(address), 2, 16, QLatin1Char('0'));
    }
    if (differences.isEmpty())
        return QString();
    return QStringLiteral("after %1 on the %2 the chip and the register map differ: %3")
        .arg(QLatin1String(after), window.getDeviceName(), differences.join(QStringLiteral("; ")));
}

bool Walk::fieldsOffer(EbWord address, int value) const
{
    for (const Vexo_RegisterWidget *f : window.getRegisterMap()->registerWidgets(address)) {
        const int code = (value >> f->startBit()) & f->mask();
        if (f->comboBox() && f->comboBox()->indexOf(code) < 0)
            return false;
        if (f->spinBox() && (code < f->spinBox()->minimum() || code > f->spinBox()->maximum()))
            return false;
    }
    return true;
}

QString Walk::compareMap(const QMap<EbWord, int> &expected, const char *after) const
{
    QMap<EbWord, int> values;
    window.getRegisterMap()->getRegisterValues(values);
    QStringList differences;
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        if (values.value(it.key()) != it.value())
            differences << QStringLiteral("0x%1: map 0x%2, expected 0x%3")
                               .arg(it.key(), 2, 16, QLatin1Char('0'))
                               .arg(values.value(it.key()), 2, 16, QLatin1Char('0'))
                               .arg(it.value(), 2, 16, QLatin1Char('0'));
    }
    if (differences.isEmpty())
        return QString();
    return QStringLiteral("after %1 the register map differs: %2").arg(QLatin1String(after), differences.join(QStringLiteral("; ")));
}

// ---------------------------------------------------------------------------
// Actions

bool Walk::switchVariant()
{
    QRadioButton *to2202 = variantButton("radioButton_2202");
    QRadioButton *to2200 = variantButton("radioButton_2200");
    if (!to2202 || !to2200)
        return false;
    QRadioButton *other = to2202->isChecked() ? to2200 : to2202;
    bringToFront(other);
    if (!usable(other))
        return false;
    note(other->text());
    // What was not saved is given up when the window asks.
    if (window.hasUnsavedChanges())
        user.answers.enqueue(QMessageBox::Discard);
    other->click();
    return true;
}

bool Walk::selectSensor()
{
    QTableView *types = window.ui.tableView_sensorType;
    QTableView *sensors = window.ui.tableView_sensor;
    bringToFront(types);
    if (!usable(types) || !types->model() || types->model()->rowCount() == 0)
        return false;
    const QModelIndex type = types->model()->index(pick(types->model()->rowCount()), 0);
    types->scrollTo(type);
    QTest::mouseClick(types->viewport(), Qt::LeftButton, Qt::NoModifier, types->visualRect(type).center());
    note(type.data().toString());
    if (!sensors->model() || sensors->model()->rowCount() == 0)
        return true;
    const QModelIndex sensor = sensors->model()->index(pick(sensors->model()->rowCount()), 0);
    sensors->scrollTo(sensor);
    const QPoint at = sensors->visualRect(sensor).center();
    QTest::mouseClick(sensors->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    note(sensor.data().toString());
    if (chance(30)) {
        note(QStringLiteral("double-click"));
        QTest::mouseDClick(sensors->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else if (usable(window.ui.pushButton_selectSensor)) {
        window.ui.pushButton_selectSensor->click();
    }
    return true;
}

bool Walk::conversionImpossible() const
{
    if (fieldValue("OP_MODE") != 3)
        return false;
    const auto *rext = window.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_rext"));
    const bool noFeedback = fieldValue("TIA_GAIN") == 0 && rext && rext->value() == 0.0;
    return window.ui.doubleSpinBox_sensitivity->value() == 0.0 || noFeedback;
}

bool Walk::run(bool continuous)
{
    Ui::MainWindow_Quorlin &form = window.ui;
    bringToFront(form.pushButton_run);
    if (!usable(form.pushButton_run) || form.pushButton_run->isChecked())
        return false;
    if (conversionImpossible())
        allowedBoxes << QStringLiteral("Sensor parameter error!|Sensor sensitivity or gain is zero!\n\n Please check "
                                       "input settings and run again...");
    if (window.sensorCheck()->isChecked() && field("BIAS") && !field("BIAS")->isWritable())
        allowedBoxes << QStringLiteral("Sensor check error!|BIAS (11h) is locked, sensor check WILL NOT work!");
    // The run writes the changed registers first.
    chipMatches = window.getRegisterMap()->registerAddresses();

    // What the user does while the run goes on is chosen now, so that the
    // choices do not depend on how many blocks came in the meantime.
    const int stopAfterMs = 150 + pick(600);
    const int clickAtMs = pick(stopAfterMs);
    const int clickWhat = pick(5);
    const int clickIndex = pick(4);
    QTimer stop;
    QTimer click;
    stop.setSingleShot(true);
    click.setSingleShot(true);
    if (continuous) {
        form.radioButton_runContinous->click();
        note(QStringLiteral("stopped after %1 ms").arg(stopAfterMs));
        QObject::connect(&stop, &QTimer::timeout, [&form]() {
            if (form.pushButton_run->isChecked())
                form.pushButton_run->click();
        });
        if (clickWhat == 4) {
            // A board event during the run waits for its end.
            QObject::connect(&click, &QTimer::timeout, [this]() { requestBoardEvent(0); });
        }
        QObject::connect(&click, &QTimer::timeout, [this, &form, clickWhat, clickIndex]() {
            // What is still enabled during the run; the register actions and
            // loading a configuration wait for its end.
            QAction *waits = nullptr;
            switch (clickWhat) {
            case 0:
                if (form.comboBox_display->isEnabled() && form.comboBox_display->count() > 0)
                    form.comboBox_display->setCurrentIndex(clickIndex % form.comboBox_display->count());
                break;
            case 1:
                waits = form.action_writeAllRegisters;
                break;
            case 2:
                waits = form.action_readAllRegisters;
                break;
            case 3:
                waits = form.action_loadConfig;
                break;
            default:
                break;
            }
            if (waits && waits->isEnabled() && form.pushButton_run->isChecked())
                enabledDuringRun = waits->objectName();
            if (waits)
                waits->trigger();
        });
        stop.start(stopAfterMs);
        click.start(clickAtMs);
    } else {
        form.radioButton_runLimit->click();
        const int seconds = 1 + pick(2);
        form.doubleSpinBox_sampleLimit->setValue(seconds);
        note(QStringLiteral("%1 s").arg(seconds));
    }
    const int before = bringUps;
    // The Run button, or its shortcut's action (F5) from wherever the user is.
    if (chance(25)) {
        note(QStringLiteral("F5"));
        form.action_run->trigger();
    } else {
        form.pushButton_run->click();
    }
    Vexo_Test::waitForRunEnd(window, StepBoundMs + 5000);
    if (continuous && clickWhat == 4)
        return awaitBringUp(before);
    return true;
}

bool Walk::limitedRun()
{
    return run(false);
}

bool Walk::continuousRun()
{
    return run(true);
}

bool Walk::readAll()
{
    QAction *action = window.ui.action_readAllRegisters;
    if (!action->isEnabled())
        return false;
    // Changes not written yet are given up for what the chip holds.
    if (window.getRegisterMap()->pendingWrites() > 0)
        user.answers.enqueue(QMessageBox::Yes);
    action->trigger();
    chipMatches = window.getRegisterMap()->registerAddresses();
    chipWasRead = true;
    return true;
}

bool Walk::writeAll()
{
    QAction *action = window.ui.action_writeAllRegisters;
    if (!action->isEnabled())
        return false;
    action->trigger();
    chipMatches = window.getRegisterMap()->registerAddresses();
    return true;
}

void Walk::showRegisterDock()
{
    if (!window.ui.dockWidget_register->isVisible())
        window.ui.dockWidget_register->toggleViewAction()->trigger();
    QCoreApplication::processEvents();
}

bool Walk::writeOneRegister() { return transferOneRegister("Write"); }

bool Walk::readOneRegister()
{
    chipWasRead = transferOneRegister("Read");
    return chipWasRead;
}

// Clicks the Read or Write button of a register picked at random, where the
// register has one that can be clicked.
bool Walk::transferOneRegister(const char *transfer)
{
    showRegisterDock();
    const QList<EbWord> addresses = window.getRegisterMap()->registerAddresses();
    if (addresses.isEmpty())
        return false;
    const EbWord address = addresses.at(pick(addresses.size()));
    const QString prefix = QStringLiteral("PushButton_%1_").arg(QLatin1String(transfer));
    for (QPushButton *button : window.getRegisterMap()->registerButtons(address)) {
        if (button->objectName().startsWith(prefix) && usable(button)) {
            note(button->objectName());
            button->click();
            chipMatches = {address};
            return true;
        }
    }
    return false;
}

QList<Vexo_RegisterWidget *> Walk::fields() const
{
    QList<Vexo_RegisterWidget *> list;
    const Vexo_RegisterMap *map = window.getRegisterMap();
    for (EbWord address : map->registerAddresses()) {
        for (Vexo_RegisterWidget *f : map->registerWidgets(address)) {
            if (usable(f->editor()))
                list << f;
        }
    }
    return list;
}

bool Walk::setField()
{
    showRegisterDock();
    const QList<Vexo_RegisterWidget *> editable = fields();
    if (editable.isEmpty())
        return false;
    Vexo_RegisterWidget *f = editable.at(pick(editable.size()));
    if (QComboBox *box = f->comboBox()) {
        if (box->count() == 0)
            return false;
        box->setCurrentIndex(pick(box->count()));
    } else if (QSpinBox *spin = f->spinBox()) {
        spin->setValue(spin->minimum() + pick(spin->maximum() - spin->minimum() + 1));
    } else {
        return false;
    }
    note(QStringLiteral("%1 = %2").arg(f->name()).arg(f->value()));
    return true;
}

bool Walk::clickBlock()
{
    Vexo_GraphicsView *view = window.ui.graphicsView;
    bringToFront(view);
    if (!usable(view) || !view->scene())
        return false;
    QList<Vexo_GraphicsRegisterItem *> blocks;
    for (QGraphicsItem *item : view->scene()->items(Qt::AscendingOrder)) {
        if (item->type() == Vexo_GraphicsRegisterItem::Block && item->isVisible())
            blocks << static_cast<Vexo_GraphicsRegisterItem *>(item);
    }
    if (blocks.isEmpty())
        return false;
    Vexo_GraphicsRegisterItem *block = blocks.at(pick(blocks.size()));
    view->ensureVisible(block, 0, 0);
    QCoreApplication::processEvents();
    const QPoint at = view->mapFromScene(block->sceneBoundingRect().center());
    note(block->name());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

int Walk::answerDialog(QDialog *dialog)
{
    // A board event's initialisation run is played through; every other
    // dialog here is a block's.
    if (qobject_cast<Vexo_InitDLLDialog *>(dialog)) {
        ++bringUps;
        return runInitialisation(dialog);
    }
    if (!chance(60)) {
        note(QStringLiteral("cancelled"));
        return QDialog::Rejected;
    }
    editBlockDialog(dialog);
    return QDialog::Accepted;
}

void Walk::editBlockDialog(QDialog *dialog)
{
    // Each row: the field's name, and its editor (a copy of the map's).
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    for (int row = 0; grid && row < grid->rowCount(); ++row) {
        QLayoutItem *labelItem = grid->itemAtPosition(row, 0);
        QLayoutItem *item = grid->itemAtPosition(row, 1);
        auto *label = labelItem ? qobject_cast<QLabel *>(labelItem->widget()) : nullptr;
        if (!label || !item || item == labelItem || !item->widget())
            continue;
        const bool edit = chance(70);
        if (auto *box = qobject_cast<Vexo_RegisterComboBox *>(item->widget())) {
            if (edit && box->count() > 0 && box->isEnabled())
                box->setCurrentIndex(pick(box->count()));
            blockValues.append({label->text().simplified(), box->value()});
        } else if (auto *spin = qobject_cast<QSpinBox *>(item->widget())) {
            if (edit && spin->isEnabled())
                spin->setValue(spin->minimum() + pick(spin->maximum() - spin->minimum() + 1));
            blockValues.append({label->text().simplified(), spin->value()});
        }
    }
    note(QStringLiteral("accepted"));
}

void Walk::requestBoardEvent(int delayMs)
{
    note(QStringLiteral("board event after %1 ms").arg(delayMs));
    sim.setOption("EVENT_DELAY", QString::number(delayMs));
}

bool Walk::awaitBringUp(int before)
{
    QElapsedTimer waited;
    waited.start();
    while (bringUps == before && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sim.setOption("EVENT_DELAY", QString());
    bringUpMissing = bringUps == before;
    // The initialisation writes every register and reads them back.
    chipMatches = window.getRegisterMap()->registerAddresses();
    chipWasRead = true;
    return true;
}

// The board library reports an event (a board plugged in again): the window
// brings the board up again.
bool Walk::boardEvent()
{
    const int before = bringUps;
    requestBoardEvent(pick(50));
    return awaitBringUp(before);
}

bool Walk::saveConfiguration()
{
    QAction *action = chance(50) ? window.ui.action_saveConfig : window.ui.action_saveConfigAs;
    if (!action->isEnabled())
        return false;
    const QString fileName = QStringLiteral("%1/walk-%2.xml").arg(folder).arg(pick(3));
    user.fileNames.enqueue(fileName);
    note(QFileInfo(fileName).fileName());
    QFile::remove(fileName);
    action->trigger();
    savedFile = fileName;
    if (!QFileInfo::exists(fileName)) {
        saved.remove(fileName);
        return true;
    }
    QMap<EbWord, int> values;
    window.getRegisterMap()->getRegisterValues(values);
    saved.insert(fileName, {window.getDeviceName(), values});
    return true;
}

bool Walk::load(const QString &fileName, QAction *action)
{
    const SavedConfiguration configuration = saved.value(fileName);
    note(QFileInfo(fileName).fileName() + QStringLiteral(" of the ") + configuration.device);
    if (configuration.device.compare(window.getDeviceName(), Qt::CaseInsensitive) != 0) {
        requiredBoxes << QStringLiteral("Invalid file|File %1 is not a valid configuration file for device %2: it "
                                        "was saved for device %3")
                             .arg(fileName, window.getDeviceName(), configuration.device);
    } else {
        // The registers as saved, whatever the sensor in the file sets.
        mapMatches = configuration.registers;
    }
    if (window.hasUnsavedChanges())
        user.answers.enqueue(QMessageBox::Discard);
    action->trigger();
    return true;
}

// Edit > Undo or Redo: every value the step changed is back as it was
// before it (undo) or after it (redo).
bool Walk::undoOrRedo()
{
    QUndoStack *steps = window.undoStack();
    window.settleChanges();
    const bool undo = chance(60);
    QAction *action = undo ? window.ui.action_undo : window.ui.action_redo;
    if (!action->isEnabled())
        return false;
    const auto *change = dynamic_cast<const Vexo_ConfigurationChange *>(
        steps->command(undo ? steps->index() - 1 : steps->index()));
    if (!change)
        return false;
    note(action->text());
    const Vexo_ConfigurationState wanted = undo ? change->stateBefore() : change->stateAfter();
    const Vexo_ConfigurationState other = undo ? change->stateAfter() : change->stateBefore();
    action->trigger();
    const Vexo_ConfigurationState now = window.configurationState();
    QStringList wrong;
    if (!now.sameSensor(wanted))
        wrong << QStringLiteral("the sensor %1 instead of %2").arg(now.partNumber, wanted.partNumber);
    for (const QString &name : wanted.differences(other)) {
        const bool field = wanted.fields.contains(name);
        const QString is = field ? QString::number(now.fields.value(name)) : name == QLatin1String("sensitivity")
                                                                                  ? QString::number(now.sensitivity)
                                                                              : name == QLatin1String("offset")
                                                                                  ? QString::number(now.offset)
                                                                                  : now.external.value(name);
        const QString was = field ? QString::number(wanted.fields.value(name)) : name == QLatin1String("sensitivity")
                                                                                   ? QString::number(wanted.sensitivity)
                                                                               : name == QLatin1String("offset")
                                                                                   ? QString::number(wanted.offset)
                                                                                   : wanted.external.value(name);
        if (is != was)
            wrong << QStringLiteral("%1 is %2, not %3").arg(name, is, was);
    }
    if (!wrong.isEmpty())
        undoneWrong = QStringLiteral("after %1: %2").arg(action->text(), wrong.join(QStringLiteral("; ")));
    return true;
}

bool Walk::loadConfiguration()
{
    QAction *action = window.ui.action_loadConfig;
    if (saved.isEmpty() || !action->isEnabled())
        return false;
    const QString fileName = saved.keys().at(pick(saved.size()));
    user.fileNames.enqueue(fileName);
    return load(fileName, action);
}

bool Walk::loadRecentConfiguration()
{
    QMenu *menu = window.ui.menu_recentConfigurations;
    QList<QAction *> recent;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled() && saved.contains(action->toolTip()))
            recent << action;
    }
    if (!menu->isEnabled() || recent.isEmpty())
        return false;
    QAction *action = recent.at(pick(recent.size()));
    return load(action->toolTip(), action);
}

bool Walk::saveRegisters()
{
    QAction *action = window.ui.action_saveRegister;
    if (!action->isEnabled())
        return false;
    exportFile = QStringLiteral("%1/registers-%2.csv").arg(folder).arg(pick(2));
    QFile::remove(exportFile);
    user.fileNames.enqueue(exportFile);
    note(QFileInfo(exportFile).fileName());
    action->trigger();
    return true;
}

bool Walk::digitalFilter()
{
    QCheckBox *box = window.ui.checkBox_digitalFilter;
    bringToFront(box);
    if (!usable(box))
        return false;
    box->click();
    note(box->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    return true;
}

bool Walk::displayMode() { return pickItem("comboBox_display"); }
bool Walk::supply() { return pickItem("comboBox_supply"); }
bool Walk::temperature() { return pickItem("comboBox_temp"); }

// Any item of one of the window's lists.
bool Walk::pickItem(const char *name)
{
    QComboBox *box = window.findChild<QComboBox *>(QLatin1String(name));
    bringToFront(box);
    if (!usable(box) || box->count() == 0)
        return false;
    box->setCurrentIndex(pick(box->count()));
    note(box->currentText());
    return true;
}

bool Walk::reference()
{
    const char *name = chance(50) ? "doubleSpinBox_vref" : "doubleSpinBox_rext";
    auto *spin = window.findChild<QDoubleSpinBox *>(QLatin1String(name));
    bringToFront(spin);
    if (!usable(spin))
        return false;
    spin->setValue(spin->minimum() + (spin->maximum() - spin->minimum()) * pick(1001) / 1000.0);
    note(QStringLiteral("%1 = %2").arg(QLatin1String(name)).arg(spin->value()));
    return true;
}

bool Walk::sensorCheck()
{
    QCheckBox *box = window.sensorCheck();
    bringToFront(box);
    if (!usable(box))
        return false;
    box->click();
    note(box->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    return true;
}

bool Walk::fixedRange()
{
    QGroupBox *group = window.ui.groupBox_yScale;
    bringToFront(group);
    if (!usable(group))
        return false;
    group->setChecked(!group->isChecked());
    if (group->isChecked()) {
        const double low = pick(200) - 100;
        window.ui.doubleSpinBox_yScaleMin->setValue(low);
        window.ui.doubleSpinBox_yScaleMax->setValue(low + 1 + pick(500));
    }
    note(group->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    return true;
}

bool Walk::zoom()
{
    QAction *action = chance(50) ? window.ui.action_zoomIn : window.ui.action_zoomOut;
    if (!action->isEnabled())
        return false;
    note(action->objectName());
    action->trigger();
    return true;
}

// The walk's own output only: the program's debug lines (one per board
// call) and the offscreen platform's notes on the floating register dock
// would bury it.
QtMessageHandler programHandler = nullptr;
void dropDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg || text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (programHandler)
        programHandler(type, context, text);
}

// The plot's own tools: zoom, pan, the histogram and back to the whole run.
bool Walk::plotTool()
{
    static const char *const names[] = {"action_home", "action_backward", "action_forward",
                                        "action_zoomIn", "action_zoomOut", "action_hist"};
    auto *action = window.ui.frame_plot->findChild<QAction *>(QLatin1String(names[pick(6)]));
    bringToFront(window.ui.frame_plot);
    if (!action || !action->isEnabled())
        return false;
    note(action->objectName());
    // The histogram of a plot without data is refused with a warning.
    if (action->objectName() == QLatin1String("action_hist") && !action->isChecked()) {
        if (window.ui.frame_plot->curvePointCount() < 2)
            requiredBoxes << QStringLiteral("Warning|Too few data to calculate histogram");
        else
            allowedBoxes << QStringLiteral("Warning|All the data are the same");
    }
    action->trigger();
    return true;
}

bool Walk::exportMeasurement()
{
    auto *action = window.ui.frame_plot->findChild<QAction *>(QStringLiteral("action_saveImage"));
    bringToFront(window.ui.frame_plot);
    if (!action || !action->isEnabled())
        return false;
    static const char *const filters[] = {"Data files (*.txt)", "Images (*.png)", "CSV with settings (*.csv)"};
    static const char *const suffixes[] = {"txt", "png", "csv"};
    const int kind = pick(3);
    savedFile = QStringLiteral("%1/measurement.%2").arg(folder, QLatin1String(suffixes[kind]));
    QFile::remove(savedFile);
    user.fileNames.enqueue(savedFile);
    user.selectedFilters.enqueue(QLatin1String(filters[kind]));
    note(QFileInfo(savedFile).fileName());
    action->trigger();
    user.selectedFilters.clear();
    return true;
}

// The seeds of the walks in the suite, and how many steps each takes.
const QList<quint32> SuiteSeeds = {20261218u, 7u, 4242u};
constexpr int SuiteSteps = 200;

} // namespace

class tst_RandomWalk : public Vexo_Test::BoardSuite
{
    Q_OBJECT

private slots:
    void walk_data();
    void walk();
    void runAfterVariantSwitch_data();
    void runAfterVariantSwitch();
    void sensorCheckEndsWithTheBias_data();
    void sensorCheckEndsWithTheBias();
    void protectedRegisterAfterUnlockInTheMap();
    void cleanup();

private:
    void startSuite() override { programHandler = qInstallMessageHandler(dropDebugLines); }
    void openWindow();

    std::unique_ptr<Window> window;
};

void tst_RandomWalk::openWindow()
{
    sim.reset();
    sim.setOption("SAMPLE_RATE", QStringLiteral("0")); // the samples at once
    scripted = std::make_unique<Vexo_Test::ScriptedUi>();
    window = std::make_unique<Window>();
    window->resize(1280, 900);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(bringUp(*window));
    QCOMPARE(scripted->shown(), QStringList());
}

void tst_RandomWalk::walk_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    const QByteArray seedText = qgetenv("QUORLIN_WALK_SEED");
    const QByteArray stepsText = qgetenv("QUORLIN_WALK_STEPS");
    bool stepsOk = false;
    const int steps = stepsText.toInt(&stepsOk);
    if (!seedText.isEmpty()) {
        bool ok = false;
        const quint32 seed = seedText.toUInt(&ok);
        QVERIFY2(ok, "QUORLIN_WALK_SEED is not a number from 0 to 4294967295");
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << (stepsOk ? steps : 1000);
        return;
    }
    for (quint32 seed : SuiteSeeds)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << (stepsOk ? steps : SuiteSteps);
}

void tst_RandomWalk::walk()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    openWindow();
    if (QTest::currentTestFailed())
        return;

    const QString folder = QDir::homePath() + QStringLiteral("/walk");
    QVERIFY(QDir().mkpath(folder));
    Walk walk(seed, *window, sim, *scripted, folder);
    // QUORLIN_WALK_TRACE lists every step as it is taken.
    const bool trace = qEnvironmentVariableIsSet("QUORLIN_WALK_TRACE");
    for (int number = 1; number <= steps; ++number) {
        const QString problem = walk.step(number);
        if (trace)
            fprintf(stderr, "%s\n", qPrintable(walk.lastAction()));
        if (!problem.isEmpty())
            QFAIL(qPrintable(problem));
    }
}

void tst_RandomWalk::runAfterVariantSwitch_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    // The sensor's rule opens the shorting FET again on the new map, whose
    // reset value it then equals; a locked chip takes none of the protected
    // registers until the lock is cleared on it.
    QTest::newRow("shorting FET closed") << QStringLiteral("FET_SHORT") << 1;
    QTest::newRow("chip locked") << QStringLiteral("LOCK") << 1;
}

// Found by the walk (seeds 4242 and 20261218): a field set and written on
// one variant, then a switch and a run. The run writes the registers that
// changed; the new map must not take its reset values for what the chip
// holds, or the run measures with a configuration the map does not show.
void tst_RandomWalk::runAfterVariantSwitch()
{
    QFETCH(QString, field);
    QFETCH(int, value);
    openWindow();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
    window->field(field)->setValue(value);
    window->ui.action_writeAllRegisters->trigger();
    QCOMPARE(window->fieldValue(field), value);
    QVERIFY(sim.chipRegister(field == QLatin1String("LOCK") ? 0x01 : 0x12) != 0);

    scripted->answers.enqueue(QMessageBox::Discard); // the changes not saved
    window->findChild<QRadioButton *>(QStringLiteral("radioButton_2202"))->click();
    QCOMPARE(window->getDeviceName(), QStringLiteral("ZR2202"));
    QCOMPARE(window->activePartNumber(), QStringLiteral("BGW-C500"));
    QVERIFY(window->ui.pushButton_run->isEnabled());
    window->ui.radioButton_runLimit->click();
    window->ui.doubleSpinBox_sampleLimit->setValue(1);
    window->ui.pushButton_run->click();
    QVERIFY(Vexo_Test::waitForRunEnd(*window));

    QMap<EbWord, int> map;
    window->getRegisterMap()->getRegisterValues(map);
    QMap<EbWord, int> chip;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        chip.insert(it.key(), sim.chipRegister(int(it.key())));
    QCOMPARE(chip, map);
    QCOMPARE(scripted->shown().filter(QStringLiteral("Error")), QStringList());
}

void tst_RandomWalk::sensorCheckEndsWithTheBias_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("failingSample"); // from this sample on the converter does not answer
    QTest::addColumn<int>("biasWrites");
    QTest::addColumn<QStringList>("boxes");
    // Up for the second second, back after it.
    QTest::newRow("two-second run") << false << 2 << QString() << 2 << QStringList();
    QTest::newRow("locked chip") << true << 2 << QString() << 0
                                 << QStringList{QStringLiteral("Sensor check error!|BIAS (11h) is locked, sensor check WILL "
                                                               "NOT work!")};
    // The board fails during the second second: the bias goes back in the
    // map, and to the chip with the next write, without a second error.
    QTest::newRow("board fails in the second second")
        << false << 3 << QStringLiteral("50") << 1
        << QStringList{QStringLiteral("Warning|Wait too long for the data, capture will stop.\nPossible Reason: Converter "
                                      "did not answer (simulated fault)")};
}

// Found by the walk (seed 4242): a two-second run with the sensor check
// ends before the third second, where the check sets the bias back; on a
// locked chip the raised bias never reaches the chip at all. Either way the
// bias must end where it started.
void tst_RandomWalk::sensorCheckEndsWithTheBias()
{
    QFETCH(bool, locked);
    QFETCH(int, seconds);
    QFETCH(QString, failingSample);
    QFETCH(int, biasWrites);
    QFETCH(QStringList, boxes);
    openWindow();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(window->activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
    const int bias = window->fieldValue("BIAS");
    QVERIFY(bias >= 0);
    if (locked)
        window->field("LOCK")->setValue(1);
    window->ui.action_writeAllRegisters->trigger();
    QCOMPARE(sim.chipRegister(0x01), locked ? 1 : 0);
    window->sensorCheck()->click();
    QVERIFY(window->sensorCheck()->isChecked());
    window->ui.radioButton_runLimit->click();
    window->ui.doubleSpinBox_sampleLimit->setValue(seconds);
    sim.setOption("FAIL_SAMPLE_FROM", failingSample);
    sim.clearRecord();
    scripted->clear();
    window->ui.pushButton_run->click();
    QVERIFY(Vexo_Test::waitForRunEnd(*window));

    QCOMPARE(window->fieldValue("BIAS"), bias);
    QCOMPARE(sim.deviceTransfers().filter(QStringLiteral("EbBoardWriteI2CDEVICE 0x48 0x11 ")).size(), biasWrites);
    QCOMPARE(scripted->shown().filter(QRegularExpression(QStringLiteral("^(Warning|Error|Sensor check error!)\\|"))), boxes);
    sim.setOption("FAIL_SAMPLE_FROM", QString());
    window->ui.action_writeAllRegisters->trigger();
    QMap<EbWord, int> map;
    window->getRegisterMap()->getRegisterValues(map);
    QCOMPARE(sim.chipRegister(0x11), map.value(0x11));
}

// Found by the walk (seed 3758890316): the chip locked by a write, the lock
// cleared in the map only, then one protected register written by its own
// button. The chip must not be left ignoring it while the map shows the
// value as written.
void tst_RandomWalk::protectedRegisterAfterUnlockInTheMap()
{
    openWindow();
    if (QTest::currentTestFailed())
        return;
    window->field("LOCK")->setValue(1);
    window->ui.action_writeAllRegisters->trigger();
    QCOMPARE(sim.chipRegister(0x01), 1);
    window->field("LOCK")->setValue(0);
    window->field("TIA_GAIN")->setValue(window->fieldValue("TIA_GAIN") == 5 ? 6 : 5);
    auto *write = window->getRegisterMap()->findChild<QPushButton *>(QStringLiteral("PushButton_Write_0x10"));
    QVERIFY(write);
    QVERIFY(write->isEnabled());
    write->click();

    QMap<EbWord, int> map;
    window->getRegisterMap()->getRegisterValues(map);
    QCOMPARE(sim.chipRegister(0x10), map.value(0x10));
    QCOMPARE(sim.chipRegister(0x01), 0);
    QCOMPARE(scripted->shown(), QStringList());
}

void tst_RandomWalk::cleanup()
{
    if (window && scripted && window->hasUnsavedChanges())
        scripted->answers.enqueue(QMessageBox::Discard);
    if (window)
        window->close();
    window.reset();
    scripted.reset();
}

QTEST_MAIN(tst_RandomWalk)
#include "tst_randomwalk.moc"
