#include <QtTest>

#include <QDialog>
#include <QDockWidget>
#include <QFileDialog>
#include <QMessageBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <qwt_plot.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <QHeaderView>
#include <QTableView>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>

#include "window/zr2200.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "help/vexo_featuretour.h"
#include "registers/vexo_registermap.h"
#include "testsupport.h"

// The device window on the shipped data, laid out at the window sizes of
// small screens: what must stay readable and reachable.
class TestWindowLayout : public QObject
{
    Q_OBJECT

    template <typename T>
    static T *child(QWidget &window, const char *name)
    {
        T *widget = window.findChild<T *>(QLatin1String(name));
        if (!widget)
            qWarning("no %s", name);
        return widget;
    }

    static bool showAt(QWidget &window, const QSize &size)
    {
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QTest::qWait(50); // the layouts settle on posted events
        return true;
    }

    // Shows the window at the size and then its register dock; the dock,
    // null when either cannot be shown.
    static QDockWidget *showRegisterDock(QWidget &window, const QSize &size)
    {
        auto *dock = child<QDockWidget>(window, "dockWidget_register");
        if (!dock || !showAt(window, size))
            return nullptr;
        dock->show();
        return dock;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(Vexo_Test::useShippedData());
    }

    void windowSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1600 x 1000") << QSize(1600, 1000);
        QTest::newRow("1280 x 760") << QSize(1280, 760);
        QTest::newRow("1024 x 640") << QSize(1024, 640);
    }

    // The device group box keeps room for its title and both radio buttons
    // however short the window is.
    void devicePanelKeepsItsRows_data() { windowSizes_data(); }
    void devicePanelKeepsItsRows()
    {
        QFETCH(QSize, size);
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        QVERIFY(showAt(window, size));
        auto *box = child<QGroupBox>(window, "groupBox_deviceNames");
        QVERIFY(box);
        QVERIFY(box->minimumHeight() == 35);
        QVERIFY2(box->height() >= box->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("%1 < %2").arg(box->height()).arg(box->minimumSizeHint().height())));
        for (const char *name : {"radioButton_2200", "radioButton_2202"}) {
            auto *radio = child<QRadioButton>(window, name);
            QVERIFY(radio);
            QVERIFY2(radio->isVisible(), name);
            QVERIFY2(radio->height() >= radio->sizeHint().height(), name);
            QVERIFY2(box->rect().contains(radio->geometry()), name);
        }
    }

    // The diagram starts at its top-left corner, with the strip left of the
    // chip drawing (sensor picture, caption, board setting button) in view,
    // and all of it in view: scaled down where the window is too small for
    // it, at unit scale where it fits.
    void diagramStartsAtTheLeftStrip_data() { windowSizes_data(); }
    void diagramStartsAtTheLeftStrip()
    {
        QFETCH(QSize, size);
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        QVERIFY(showAt(window, size));
        auto *view = child<Vexo_GraphicsView>(window, "graphicsView");
        QVERIFY(view && view->scene());
        QCOMPARE(view->mapFromScene(QPointF(0, 0)), QPoint(0, 0));
        const QRectF scene = view->sceneRect();
        QVERIFY2(scene.left() <= 0 && scene.right() >= 1100, qPrintable(QStringLiteral("%1").arg(scene.width())));
        const QSize room = view->maximumViewportSize();
        const double fit = qMin(room.width() / scene.width(), room.height() / scene.height());
        QCOMPARE(view->transform().m11(), qMin(1.0, fit));
        QCOMPARE(view->transform().m22(), qMin(1.0, fit));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
    }

    // The central tab widget takes the width the left column does not need:
    // in a 1600 pixel window the whole diagram fits at unit scale.
    void extraWidthGoesToTheCentralTabs()
    {
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        QVERIFY(showAt(window, QSize(1600, 1000)));
        auto *left = child<QWidget>(window, "frame_left");
        auto *tabs = child<QTabWidget>(window, "tabWidget_centralWidget");
        auto *view = child<Vexo_GraphicsView>(window, "graphicsView");
        QVERIFY(left && tabs && view);
        QVERIFY(left->width() >= 340);
        QVERIFY2(tabs->width() > 2 * left->width(), qPrintable(QStringLiteral("%1 %2").arg(left->width()).arg(tabs->width())));
        QVERIFY2(view->viewport()->width() >= view->sceneRect().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(view->viewport()->width()).arg(view->sceneRect().width())));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }

    // The sensor table starts right at the top of its frame, fills the
    // frame's width, and every column can be scrolled into view.
    void sensorTableUsesItsFrame_data()
    {
        windowSizes_data();
        QTest::newRow("2400 x 1000") << QSize(2400, 1000); // all columns fit
    }
    void sensorTableUsesItsFrame()
    {
        QFETCH(QSize, size);
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        auto *tabs = child<QTabWidget>(window, "tabWidget_centralWidget");
        auto *types = child<QTableView>(window, "tableView_sensorType");
        auto *sensors = child<QTableView>(window, "tableView_sensor");
        auto *frame = child<QFrame>(window, "frame_sensor");
        QVERIFY(tabs && types && sensors && frame);
        tabs->setCurrentIndex(2);
        QVERIFY(showAt(window, size));
        QVERIFY(types->model() && types->model()->rowCount() > 1);
        const QModelIndex co = types->model()->index(1, 0);
        types->setCurrentIndex(co);
        window.updateSensorModel(co);
        QTest::qWait(50);
        QVERIFY(sensors->model() && sensors->model()->columnCount() > 5);

        const int margin = frame->layout()->contentsMargins().top();
        QVERIFY2(sensors->y() <= frame->contentsRect().top() + margin + 2,
                 qPrintable(QStringLiteral("table at %1 in its frame").arg(sensors->y())));
        QHeaderView *header = sensors->horizontalHeader();
        const int viewport = sensors->viewport()->width();
        QVERIFY2(header->length() >= viewport, qPrintable(QStringLiteral("%1 < %2").arg(header->length()).arg(viewport)));
        QCOMPARE(sensors->horizontalScrollBar()->maximum(), qMax(0, header->length() - viewport));
    }

    // In the register map, neighbouring field labels of a register stay
    // apart even where an editor is narrower than its label.
    void registerLabelsStayApart()
    {
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        Vexo_RegisterMap *map = window.getRegisterMap();
        QDockWidget *dock = showRegisterDock(window, QSize(1280, 760));
        QVERIFY(map && dock);
        dock->resize(1200, 400);
        int pairs = 0;
        for (int tab = 0; tab < map->count(); ++tab) {
            map->setCurrentIndex(tab);
            QTest::qWait(50);
            const QList<QGroupBox *> boxes = map->widget(tab)->findChildren<QGroupBox *>();
            for (QGroupBox *box : boxes) {
                QList<QLabel *> labels = box->findChildren<QLabel *>();
                std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
                for (int i = 1; i < labels.size(); ++i) {
                    QLabel *left = labels.at(i - 1);
                    const int textEnd = left->x() + left->fontMetrics().horizontalAdvance(left->text());
                    const int gap = labels.at(i)->x() - textEnd;
                    QVERIFY2(gap >= left->fontMetrics().averageCharWidth() * 2,
                             qPrintable(QStringLiteral("%1 | %2: %3 pixels").arg(left->text(), labels.at(i)->text()).arg(gap)));
                    ++pairs;
                }
            }
        }
        QVERIFY(pairs >= 5); // the shipped map has several fields per register
    }

    // The software overview shows its whole word-wrapped invitation.
    void featureTourShowsItsWholeText()
    {
        Vexo_FeatureTour tour;
        tour.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tour));
        QTest::qWait(50);
        auto *text = tour.findChild<QLabel *>(QStringLiteral("label_2"));
        QVERIFY(text && text->wordWrap());
        QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(text->height()).arg(text->heightForWidth(text->width()))));
        for (const char *name : {"checkBox", "buttonBox"}) {
            auto *widget = tour.findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(widget && widget->height() >= widget->sizeHint().height(), name);
            QVERIFY2(widget->y() >= text->geometry().bottom(), name);
        }
    }

    // On the measurement tab the plot keeps room for its vertical axis title
    // (the tab scrolls instead), and the Run button keeps a button's size
    // rather than taking the rest of its row.
    void measurementTabKeepsThePlotReadable_data() { windowSizes_data(); }
    void measurementTabKeepsThePlotReadable()
    {
        QFETCH(QSize, size);
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        auto *tabs = child<QTabWidget>(window, "tabWidget_centralWidget");
        auto *types = child<QTableView>(window, "tableView_sensorType");
        QVERIFY(tabs && types && types->model());
        const QString type = types->model()->index(0, 0).data().toString();
        types->setCurrentIndex(types->model()->index(0, 0));
        window.updateSensorModel(types->model()->index(0, 0));
        auto *sensors = child<QTableView>(window, "tableView_sensor");
        QVERIFY(sensors && sensors->model() && sensors->model()->rowCount() > 0);
        QVERIFY(window.activateSensor(type, sensors->model()->index(0, 0).data().toString()));
        tabs->setCurrentIndex(1);
        QVERIFY(showAt(window, size));
        window.convertSamples(0, 0); // titles the plot for the display mode, as a run does
        QTest::qWait(50);
        auto *plotFrame = child<QWidget>(window, "frame_plot");
        QVERIFY(plotFrame);
        auto *plot = plotFrame->findChild<QwtPlot *>();
        QVERIFY(plot);
        const QwtText title = plot->axisTitle(QwtPlot::yLeft);
        QVERIFY(!title.text().isEmpty());
        const int titleLength = QFontMetrics(title.font()).horizontalAdvance(title.text());
        QVERIFY2(plot->axisWidget(QwtPlot::yLeft)->height() >= titleLength,
                 qPrintable(QStringLiteral("axis %1 < title %2").arg(plot->axisWidget(QwtPlot::yLeft)->height()).arg(titleLength)));

        auto *run = child<QPushButton>(window, "pushButton_run");
        QVERIFY(run);
        QVERIFY(run->width() >= 120);
        QVERIFY2(run->width() <= 2 * qMax(120, run->sizeHint().width()), qPrintable(QString::number(run->width())));
    }

    // Small screens: a maximised window on a 1366 x 768 screen, and one on a
    // 1600 x 1000 screen at a scale factor of 2 (800 x 500 in the logical
    // pixels the layouts work in; fonts scale with the factor, so the layout
    // is the same as at 800 x 500 unscaled). The window fits, and every
    // essential control is in view or can be scrolled into view.
    void smallScreensKeepEverythingReachable_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366 x 768 screen") << QSize(1366, 720);
        QTest::newRow("1600 x 1000 at scale factor 2") << QSize(800, 460);
    }
    void smallScreensKeepEverythingReachable()
    {
        QFETCH(QSize, size);
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        auto *types = child<QTableView>(window, "tableView_sensorType");
        QVERIFY(types && types->model());
        window.updateSensorModel(types->model()->index(1, 0));
        QVERIFY(window.activateSensor(QStringLiteral("CO"), QStringLiteral("BGW-C500")));
        QVERIFY(showAt(window, size));
        QVERIFY2(window.minimumSizeHint().height() <= size.height() && window.minimumSizeHint().width() <= size.width(),
                 qPrintable(QStringLiteral("needs %1 x %2").arg(window.minimumSizeHint().width()).arg(window.minimumSizeHint().height())));
        QCOMPARE(window.size(), size);

        auto *central = child<QTabWidget>(window, "tabWidget_centralWidget");
        const QList<QPair<int, QStringList>> essentials = {
            {-1, {"radioButton_2200", "radioButton_2202", "doubleSpinBox_vref", "comboBox_temp", "tableWidget_helpBar",
                  "textBrowser_helpBar", "checkBox_helpBar", "label_boardStatus"}},
            {0, {"graphicsView"}},
            {1, {"doubleSpinBox_sensitivity", "comboBox_display", "doubleSpinBox_sampleLimit", "pushButton_run", "toolBar"}},
            {2, {"tableView_sensorType", "pushButton_selectSensor", "tableView_sensor", "pushButton_removeSensor"}},
        };
        for (const auto &tab : essentials) {
            if (tab.first >= 0)
                central->setCurrentIndex(tab.first);
            QTest::qWait(20);
            for (const QString &name : tab.second) {
                QWidget *widget = name == QLatin1String("toolBar") ? child<QWidget>(window, "frame_plot")->findChild<QWidget *>(name)
                                                                   : window.findChild<QWidget *>(name);
                QVERIFY2(widget, qPrintable(name));
                QVERIFY2(widget->isVisible(), qPrintable(name));
                // In view, after scrolling its scroll area where it has one
                // (as much of it as the area's viewport can show).
                QRect clip = window.rect();
                QSize visible = widget->size();
                for (QWidget *p = widget->parentWidget(); p && p != &window; p = p->parentWidget()) {
                    if (auto *area = qobject_cast<QScrollArea *>(p)) {
                        visible = visible.boundedTo(area->viewport()->size());
                        const QRect inArea(widget->mapTo(area->widget(), QPoint(0, 0)), visible);
                        area->ensureVisible(inArea.center().x(), inArea.center().y(), (visible.width() + 1) / 2,
                                           (visible.height() + 1) / 2);
                        QTest::qWait(10);
                        clip &= QRect(area->viewport()->mapTo(&window, QPoint(0, 0)), area->viewport()->size());
                        break;
                    }
                }
                const QRect shown(widget->mapTo(&window, QPoint(0, 0)), visible);
                // (A pixel or two of a frame may overlap.)
                QVERIFY2(clip.adjusted(-2, -2, 2, 2).contains(shown), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6,%7 %8x%9")
                                                              .arg(name).arg(shown.x()).arg(shown.y()).arg(shown.width())
                                                              .arg(shown.height()).arg(clip.x()).arg(clip.y())
                                                              .arg(clip.width()).arg(clip.height())));
            }
        }
    }

    // On a small screen every dialog opens within the screen's free area,
    // with room for its frame and title bar: the bring-up, File > Runs...,
    // the document viewer, the overview and the tutorial player, the custom
    // sensor form of each type and a block's dialog; one larger than the
    // screen is made smaller and placed over the window.
    void everyDialogFitsTheScreen()
    {
        Vexo_Test::ScriptedUi user;
        user.urlsOpen = false;
        QStringList opened;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        auto check = [&](QWidget *dialog) {
            QVERIFY2(dialog->isVisible(), qPrintable(dialog->objectName()));
            const QRect frame = dialog->frameGeometry();
            QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1: %2,%3 %4 x %5 on %6 x %7")
                                                              .arg(dialog->windowTitle()).arg(frame.x()).arg(frame.y())
                                                              .arg(frame.width()).arg(frame.height())
                                                              .arg(available.width()).arg(available.height())));
            // What its layout needs leaves room for a title bar and borders
            // on a screen of 1024 x 600.
            const QSize needed = dialog->minimumSizeHint() + QSize(12, 38);
            QVERIFY2(needed.width() <= 1024 && needed.height() <= 600,
                     qPrintable(QStringLiteral("%1 needs %2 x %3").arg(dialog->windowTitle()).arg(needed.width()).arg(needed.height())));
            opened << dialog->windowTitle();
        };
        user.dialogHandler = [&](QDialog *dialog) {
            dialog->show();
            // (Checked as soon as it is on screen: the bring-up's steps
            // follow each other without a pause and would close it.)
            if (!QTest::qWaitForWindowExposed(dialog))
                return int(QDialog::Rejected);
            check(dialog);
            dialog->hide();
            return int(QDialog::Rejected);
        };
        ZR2200 window;
        QVERIFY(showAt(window, available.size()));
        Vexo_Ui::exec(window.initializationDialog());

        window.findChild<QAction *>(QStringLiteral("action_runs"))->trigger();
        window.findChild<QAction *>(QStringLiteral("action_deviceUserGuide"))->trigger();
        for (const char *name : {"Dialog_Runs", "Dialog_DocumentViewer"}) {
            auto *dialog = window.findChild<QDialog *>(QLatin1String(name));
            QVERIFY2(dialog, name);
            check(dialog);
            QVERIFY2(dialog->width() >= dialog->minimumSizeHint().width(), name);
            dialog->close();
        }
        window.findChild<QAction *>(QStringLiteral("action_welcomeWizard"))->trigger();
        auto topLevel = [](const char *name) -> QDialog * {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String(name))
                    return qobject_cast<QDialog *>(widget);
            }
            return nullptr;
        };
        QDialog *tour = topLevel("Dialog_FeatureTour");
        QVERIFY(tour);
        check(tour);
        tour->accept();
        QDialog *player = topLevel("Dialog_TutorialPlayer");
        QVERIFY(player);
        check(player);
        player->close();

        auto *types = child<QTableView>(window, "tableView_sensorType");
        int forms = 0; // a DC input has no form
        for (int row = 0; row < types->model()->rowCount(); ++row) {
            types->setCurrentIndex(types->model()->index(row, 0));
            window.updateSensorModel(types->model()->index(row, 0));
            auto *button = child<QPushButton>(window, "pushButton_newSensor");
            forms += button->isEnabled();
            button->click();
        }
        QCOMPARE(forms, types->model()->rowCount() - 1);
        auto *view = child<Vexo_GraphicsView>(window, "graphicsView");
        const QList<Vexo_GraphicsRegisterItem *> blocks = view->registerItems(QStringLiteral("BIAS"), Vexo_GraphicsRegisterItem::Block);
        QVERIFY(!blocks.isEmpty());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->mapFromScene(blocks.first()->sceneBoundingRect().center()));
        QCOMPARE(opened.size(), 5 + forms + 1);
        QVERIFY2(user.messages.isEmpty(), qPrintable(user.shown().join(QLatin1Char('\n'))));

        // A dialog larger than the screen.
        QDialog large(&window);
        large.resize(available.size() + QSize(400, 300));
        large.show();
        check(&large);
        QVERIFY(large.frameGeometry().contains(window.frameGeometry().center()));
        // One the program placed keeps its place where it fits.
        QDialog placed(&window);
        placed.resize(200, 100);
        placed.move(40, 50);
        placed.show();
        QCOMPARE(placed.pos(), QPoint(40, 50));
    }

    // Every dialog opens centred on its window, wherever the window is: one
    // of the register map in the hidden register dock (the register export's
    // file dialog, a message box), File > Runs..., the overview the window
    // shows without being its parent, the custom sensor form.
    void dialogsOpenCentredOnTheirWindow()
    {
        Vexo_Test::ScriptedUi user;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        ZR2200 window;
        window.setGeometry(QRect(available.topLeft() + QPoint(20, 40), available.size() * 3 / 4));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.frameGeometry().center() != available.center());
        QStringList offCentre;
        auto check = [&](QWidget *dialog, const QString &name) {
            if (!dialog || !dialog->isVisible()) {
                offCentre << name + QStringLiteral(" not shown");
                return;
            }
            // Centred, then moved onto the screen as far as it is larger; the
            // frame's size is only guessed before a window manager gives it.
            QRect centred(QPoint(), dialog->frameGeometry().size());
            centred.moveCenter(window.frameGeometry().center());
            centred.moveTopLeft(QPoint(qBound(available.left(), centred.left(), available.right() - centred.width() + 1),
                                       qBound(available.top(), centred.top(), available.bottom() - centred.height() + 1)));
            const QPoint away = dialog->frameGeometry().center() - centred.center();
            if (std::abs(away.x()) > 20 || std::abs(away.y()) > 20)
                offCentre << QStringLiteral("%1: %2 px across, %3 px down of the middle (at %4,%5)")
                                 .arg(name).arg(away.x()).arg(away.y())
                                 .arg(dialog->frameGeometry().x()).arg(dialog->frameGeometry().y());
        };

        auto *map = window.findChild<Vexo_RegisterMap *>();
        QVERIFY(map && !map->isVisible());
        window.findChild<QAction *>(QStringLiteral("action_saveRegister"))->trigger();
        QCOMPARE(user.fileRequests.size(), 1);
        QFileDialog files(user.fileRequests.first().parent, user.fileRequests.first().caption);
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.resize(400, 300);
        files.show();
        check(&files, QStringLiteral("the register export"));
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("text"), QMessageBox::Ok, map);
        box.show();
        check(&box, QStringLiteral("a box of the register map"));

        window.findChild<QAction *>(QStringLiteral("action_runs"))->trigger();
        check(window.findChild<QDialog *>(QStringLiteral("Dialog_Runs")), QStringLiteral("the runs"));
        window.findChild<QAction *>(QStringLiteral("action_welcomeWizard"))->trigger();
        QDialog *tour = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("Dialog_FeatureTour"))
                tour = qobject_cast<QDialog *>(widget);
        }
        check(tour, QStringLiteral("the overview"));
        if (tour)
            tour->reject();
        user.dialogHandler = [&](QDialog *dialog) {
            dialog->show();
            check(dialog, dialog->windowTitle());
            dialog->hide();
            return int(QDialog::Rejected);
        };
        auto *types = child<QTableView>(window, "tableView_sensorType");
        types->setCurrentIndex(types->model()->index(1, 0));
        window.updateSensorModel(types->model()->index(1, 0));
        child<QPushButton>(window, "pushButton_newSensor")->click();
        QVERIFY2(offCentre.isEmpty(), qPrintable(offCentre.join(QLatin1Char('\n'))));
    }

    // The register dock, floated by the user, opens wide enough for the
    // widest register row with its Read and Write buttons, as far as the
    // screen allows.
    void registerDockOpensWideEnough()
    {
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        Vexo_RegisterMap *map = window.getRegisterMap();
        QDockWidget *dock = showRegisterDock(window, QSize(1000, 700));
        QVERIFY(map && dock);
        dock->setFloating(true);
        QVERIFY(QTest::qWaitForWindowExposed(dock));
        QVERIFY(dock->isFloating());
        int content = 0;
        for (int tab = 0; tab < map->count(); ++tab) {
            auto *area = qobject_cast<QScrollArea *>(map->widget(tab));
            QVERIFY(area && area->widget());
            content = qMax(content, area->widget()->sizeHint().width());
        }
        const int screen = dock->screen()->availableGeometry().width();
        QVERIFY2(dock->width() >= qMin(content, int(screen * 0.9) - 40),
                 qPrintable(QStringLiteral("dock %1, rows %2, screen %3").arg(dock->width()).arg(content).arg(screen)));
        QVERIFY(dock->width() <= screen);
        if (dock->width() > content + 20) {
            for (int tab = 0; tab < map->count(); ++tab) {
                map->setCurrentIndex(tab);
                QTest::qWait(20);
                QCOMPARE(qobject_cast<QScrollArea *>(map->widget(tab))->horizontalScrollBar()->maximum(), 0);
            }
        }
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
