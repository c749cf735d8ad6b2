// What the window adds around its files and its state: where the file
// dialogs start (kept in the settings file with the recent configurations and
// the register dock's place), the status bar with the board in use and the
// confirmations of loads and saves, the run's data for the measurement
// export, and the shortcuts that have no place in the form's menus.
#include "window/quorlin.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>
#include <functional>

#include "board/vexo_hardware.h"
#include "measurement/vexo_qwtplotform.h"
#include "persistence/vexo_runexport.h"
#include "registers/vexo_registermap.h"

namespace {

// Bounds both the list in memory and the numbered keys in the settings, which run from 1 to 8.
const int recentLimit = 8;
const QString RecentKey = QStringLiteral("recentConfiguration%1");
const QString DockKey = QStringLiteral("registerDockGeometry");
const QString DockedValue = QStringLiteral("docked");

// Runs a function when the watched widget gets an event of the type: by
// default when it is about to be shown (before it is mapped, so a placement
// made there does not flicker).
class ShowWatcher : public QObject
{
public:
    ShowWatcher(QObject *parent, std::function<void()> onShow, QEvent::Type type = QEvent::Show)
        : QObject(parent), onShow(std::move(onShow)), type(type)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == type)
            onShow();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onShow;
    QEvent::Type type;
};

// Runs a function when the watched widget has moved or changed its size.
class MoveWatcher : public QObject
{
public:
    MoveWatcher(QObject *parent, std::function<void()> onMove) : QObject(parent), onMove(std::move(onMove)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            onMove();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onMove;
};

} // namespace

void Quorlin::setupFiles()
{
    fileFolders.setNamePrefix([this]() {
        QString prefix = Vexo_FileFolders::namePart(deviceName);
        if (!currentSensorType.isEmpty())
            prefix += QLatin1Char('_') + Vexo_FileFolders::namePart(currentSensorType);
        return prefix;
    });
    ui.frame_plot->setFileFolders(&fileFolders);
    // The preferences kept in the settings file are written as they change,
    // so that a session that ends without a close keeps them too.
    fileFolders.setChangeHandler([this]() { preferencesChanged(); });
    connect(ui.checkBox_helpBar, &QCheckBox::toggled, this, &Quorlin::preferencesChanged);
    connect(&featureTour, &QDialog::finished, this, &Quorlin::preferencesChanged);
    connect(ui.dockWidget_register, &QDockWidget::topLevelChanged, this, &Quorlin::preferencesChanged);
    connect(ui.dockWidget_register, &QDockWidget::dockLocationChanged, this, &Quorlin::preferencesChanged);
    connect(ui.frame_plot, &Vexo_QwtPlotForm::fileSaved, this, [this](const QString &fileName) {
        showStatusMessage(tr("Measurement data saved to %1").arg(QDir::toNativeSeparators(fileName)));
    });
    Vexo_ExportMetadata metadata;
    metadata.program = Vexo_RunExport::program();
    metadata.device = deviceName;
    ui.frame_plot->setExportMetadata(metadata);

    // What Write All would take to the chip; a click on it writes.
    pendingWritesButton = new QToolButton(statusBar());
    pendingWritesButton->setObjectName(QStringLiteral("toolButton_pendingWrites"));
    pendingWritesButton->setAutoRaise(true);
    pendingWritesButton->setToolTip(tr("Register fields whose value the chip has not been given yet (marked in the "
                                       "register map); click to write them all"));
    connect(pendingWritesButton, &QToolButton::clicked, ui.action_writeAllRegisters, &QAction::trigger);
    statusBar()->addPermanentWidget(pendingWritesButton);
    showPendingWrites();

    // The configuration file in use, and whether the window holds more.
    configurationLabel = new QLabel(statusBar());
    configurationLabel->setObjectName(QStringLiteral("label_configuration"));
    configurationLabel->setContentsMargins(8, 0, 8, 0);
    statusBar()->addPermanentWidget(configurationLabel);

    boardStatusLabel = new QLabel(statusBar());
    boardStatusLabel->setObjectName(QStringLiteral("label_boardStatus"));
    statusBar()->addPermanentWidget(boardStatusLabel);

    // The form's table gives these no shortcut; F5 acts on the Run button
    // from any tab.
    addAction(ui.action_run);
    connect(ui.action_run, &QAction::triggered, this, [this]() {
        if (!ui.tab_measurement->isEnabled() || !ui.pushButton_run->isEnabled()) {
            showStatusMessage(ui.tab_measurement->isEnabled()
                                  ? runUnavailableReason()
                                  : tr("Choose a sensor first: on the Sensor Database tab, click a sensor and Select"));
            return;
        }
        if (!ui.pushButton_run->isChecked())
            ui.tabWidget_centralWidget->setCurrentWidget(ui.tab_measurement);
        ui.pushButton_run->click();
    });
    // Run and the Measurement tab say why they are off; the button hears of
    // every change of its own state and of the tab's.
    ui.pushButton_run->installEventFilter(new ShowWatcher(this, [this]() { updateRunHints(); }, QEvent::EnabledChange));
    updateRunHints();
    connect(ui.action_saveConfigAs, &QAction::triggered, this, &Quorlin::saveConfigXml);
    updateRecentMenu();

    ui.dockWidget_register->installEventFilter(new ShowWatcher(this, [this]() { placeRegisterDock(); }));
    ui.dockWidget_register->installEventFilter(new MoveWatcher(this, [this]() {
        if (ui.dockWidget_register->isFloating() && registerDockPlaced)
            preferencesChanged();
    }));
    // Floated by the user for the first time: sized and placed then.
    connect(ui.dockWidget_register, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating && ui.dockWidget_register->isVisible())
            placeRegisterDock();
    });
}

void Quorlin::showPendingWrites()
{
    if (!pendingWritesButton)
        return;
    const int count = registerMap ? registerMap->pendingWrites() : 0;
    pendingWritesButton->setText(count == 1 ? tr("1 register change not yet written \u2014 Write All")
                                            : tr("%1 register changes not yet written \u2014 Write All").arg(count));
    pendingWritesButton->setVisible(count > 0);
}

QString Quorlin::runUnavailableReason() const
{
    if (!ui.tab_measurement->isEnabled())
        return tr("Choose a sensor first");
    if (!registerDataUsable)
        return tr("The device database cannot be used for the registers");
    if (!hardwarePresent && runState() == RunState::Idle)
        return tr("No board connected");
    return QString();
}

void Quorlin::updateRunHints()
{
    const QString reason = runUnavailableReason();
    ui.pushButton_run->setToolTip(reason.isEmpty() ? tr("Start or stop the measurement (F5)") : reason);
    ui.tabWidget_centralWidget->setTabToolTip(ui.tabWidget_centralWidget->indexOf(ui.tab_measurement),
                                              ui.tab_measurement->isEnabled() ? QString() : reason);
}

void Quorlin::showStatusMessage(const QString &text, int timeout)
{
    statusBar()->showMessage(text, timeout);
}

QString Quorlin::boardStatusText(bool present) const
{
    const bool simulated = isSimulatedBoardLibrary();
    if (!present)
        return simulated ? tr("Simulated board library: no board connected") : tr("No board connected");
    const QString names = tr("%1 with %2").arg(initDialog.boardNameList().value(0), initDialog.dutNameText());
    return simulated ? tr("Simulated board (no hardware): %1").arg(names) : tr("Board: %1").arg(names);
}

void Quorlin::noteRunStart()
{
    // The run's record as the run store will keep it, so that the live
    // export and the export of the stored run are the same.
    runStartTime = QDateTime::currentDateTime();
    ui.frame_plot->setExportMetadata(Vexo_RunExport::metadata(runRecord(), exportRegisterDigits()));
}

void Quorlin::addRecentConfiguration(const QString &fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    recentFiles.removeAll(path);
    recentFiles.prepend(path);
    while (recentFiles.size() > recentLimit)
        recentFiles.removeLast();
    updateRecentMenu();
    preferencesChanged();
}

void Quorlin::updateRecentMenu()
{
    QMenu *menu = ui.menu_recentConfigurations;
    menu->clear();
    for (int i = 0; i < recentFiles.size(); ++i) {
        const QString path = recentFiles.at(i);
        QAction *action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setObjectName(QStringLiteral("action_recentConfiguration%1").arg(i + 1));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path]() {
            if (!confirmDiscardChanges(tr("Load Configuration"), tr("Save them before another configuration is loaded?")))
                return;
            if (!loadConfigFile(path) && !QFileInfo::exists(path)) {
                recentFiles.removeAll(path);
                updateRecentMenu();
                preferencesChanged();
            }
        });
    }
    menu->setEnabled(!recentFiles.isEmpty());
}

void Quorlin::restoreFileSettings()
{
    fileFolders.restore(settings);
    recentFiles.clear();
    for (int i = 1; i <= recentLimit; ++i) {
        const QString path = settings.value(RecentKey.arg(i)).trimmed();
        if (!path.isEmpty() && !recentFiles.contains(path))
            recentFiles.append(path);
    }
    updateRecentMenu();

    QDockWidget *dock = ui.dockWidget_register;
    const QString place = settings.value(DockKey).trimmed();
    const QMap<QString, Qt::DockWidgetArea> areas = {{DockedValue, Qt::BottomDockWidgetArea}, // the one place it once had
                                                     {DockedValue + QStringLiteral(":left"), Qt::LeftDockWidgetArea},
                                                     {DockedValue + QStringLiteral(":right"), Qt::RightDockWidgetArea},
                                                     {DockedValue + QStringLiteral(":bottom"), Qt::BottomDockWidgetArea}};
    if (areas.contains(place)) {
        dock->setFloating(false);
        addDockWidget(areas.value(place), dock);
    } else if (!place.isEmpty()) {
        const bool floating = dock->isFloating();
        dock->setFloating(true);
        if (dock->restoreGeometry(QByteArray::fromBase64(place.toLatin1())))
            registerDockPlaced = true;
        else
            dock->setFloating(floating);
    }
}

void Quorlin::storeFileSettings()
{
    fileFolders.store(settings);
    for (int i = 1; i <= recentLimit; ++i)
        settings.remove(RecentKey.arg(i));
    for (int i = 0; i < recentFiles.size(); ++i)
        settings.insert(RecentKey.arg(i + 1), recentFiles.at(i));
    QDockWidget *dock = ui.dockWidget_register;
    if (!dock->isFloating()) {
        const Qt::DockWidgetArea area = dockWidgetArea(dock);
        settings.insert(DockKey, DockedValue + (area == Qt::LeftDockWidgetArea     ? QStringLiteral(":left")
                                                : area == Qt::BottomDockWidgetArea ? QStringLiteral(":bottom")
                                                                                   : QStringLiteral(":right")));
    } else if (registerDockPlaced) {
        settings.insert(DockKey, QString::fromLatin1(dock->saveGeometry().toBase64()));
    }
}

void Quorlin::placeRegisterDock()
{
    QDockWidget *dock = ui.dockWidget_register;
    if (!isVisible())
        return;
    if (!dock->isFloating()) {
        // Docked at a side: as wide as its register rows, but never more
        // than a good part of the window, so that the diagram stays in view.
        const Qt::DockWidgetArea area = dockWidgetArea(dock);
        if (registerDockSized || (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea))
            return;
        registerDockSized = true;
        const int wanted = registerDockContentSize().width();
        if (wanted > 0)
            resizeDocks({dock}, {qMin(wanted, int(width() * 0.45))}, Qt::Horizontal);
        return;
    }
    if (registerDockPlaced)
        return;
    registerDockPlaced = true;
    sizeRegisterDock();
    // Along the bottom of the central tabs, below the menu and tool bars.
    const QWidget *central = ui.tabWidget_centralWidget;
    const QRect area(central->mapToGlobal(QPoint(0, 0)), central->size());
    const QSize size = dock->frameGeometry().size();
    QRect place(QPoint(area.left(), qMax(area.top(), area.bottom() - size.height())), size);
    if (const QScreen *display = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect available = display->availableGeometry();
        place.moveRight(qMin(place.right(), available.right()));
        place.moveBottom(qMin(place.bottom(), available.bottom()));
        place.moveLeft(qMax(place.left(), available.left()));
        place.moveTop(qMax(place.top(), available.top()));
    }
    dock->move(place.topLeft());
}
