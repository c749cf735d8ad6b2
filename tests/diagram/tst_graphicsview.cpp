/*
 * Drives a Vexo_GraphicsView with simulated mouse and wheel events and checks its zoom limits, its
 * item lookup and the dialog it opens for a block. One register database serves the whole run,
 * while init builds a new container, view, scene and register map for each test and cleanup
 * deletes them together. A left-button release over a block opens a modal dialog whose editors are
 * copies of the register map's fields, and accepting it carries the edits back to the map.
 * ScriptedUi plays the user: its dialogHandler inspects or edits the dialog and returns the result
 * to apply. The handler has finished when the release call returns, so tests check what it
 * captured straight afterwards.
 */
#include <QtTest>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "diagram/vexo_graphicsproxywidget.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerspinbox.h"
#include "registers/vexo_registerwidget.h"
#include "testsupport.h"

// Two registers: 0x10 holds GAIN (a combo box field, bits 0-1) and MODE
// (bits 2-4, a spin box field); 0x11 holds LEVEL in channel 1 (stored as LEVEL1).
static const char *const registers = R"SQL(
CREATE TABLE "Register" ("Category" TEXT, "Address" TEXT, "Title" TEXT, "Permission" TEXT);
INSERT INTO "Register" VALUES ('Config', '0x10', 'Control', 'rw');
INSERT INTO "Register" VALUES ('Config', '0x11', 'Level', 'rw');
CREATE TABLE "Symbol" ("Address" TEXT, "Symbol" TEXT, "StartBit" TEXT, "StopBit" TEXT, "Options" TEXT, "Reset Value" TEXT, "Channel" TEXT, "Description" TEXT, "Tooltip" TEXT);
INSERT INTO "Symbol" VALUES ('0x10', 'GAIN', '0', '1', '00 : Low
01 : Mid
10 : High', '0x1', '', 'Gain', '');
INSERT INTO "Symbol" VALUES ('0x10', 'MODE', '2', '4', '', '0x3', '', 'Mode', '');
INSERT INTO "Symbol" VALUES ('0x11', 'LEVEL', '0', '3', '', '0x5', '1', 'Level', '');
)SQL";

// The container owns the view and the map, and the view owns the scene, so one delete in cleanup
// frees them all.
class TestGraphicsView : public QObject
{
    Q_OBJECT

    QWidget *container = nullptr;
    // Valid only between init and cleanup, like the scene and the map below.
    Vexo_GraphicsView *view = nullptr;
    QGraphicsScene *scene = nullptr;
    // Built anew for each test, so its fields start at the reset values GAIN 1, MODE 3 and LEVEL
    // 5, and edits made by one test cannot reach the next. The view does not know it until a test
    // calls setRegisterMap.
    Vexo_RegisterMap *map = nullptr;

    // Adds a block that the scene then owns. The default rectangle runs from -2000 to 3000 in both
    // directions and so covers the whole 800 by 600 view: a release at any view point hits it.
    // Tests that need a miss pass a small rectangle.
    Vexo_GraphicsRegisterItem *addBlock(const QString &name, const QStringList &symbols,
                                        const QRectF &rect = QRectF(-2000, -2000, 5000, 5000))
    {
        auto *block = new Vexo_GraphicsRegisterItem(rect);
        block->setName(name);
        block->setSymbols(symbols);
        scene->addItem(block);
        return block;
    }

    // Sends a release without a press, which is enough to open the dialog. The position is in
    // viewport coordinates.
    void release(const QPoint &pos)
    {
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    }

    // Reads the horizontal factor only; zoomOutStopsAtTheLowerLimit checks once that the vertical
    // one is equal.
    static double scaleOf(const QGraphicsView &v) { return v.transform().m11(); }

private slots:
    void initTestCase()
    {
        // The register database is built once, before the first init, because each
        // Vexo_RegisterMap takes its fields from the default connection.
        QCOMPARE(Vexo_Test::buildDatabase(QStringLiteral("db_view.sqlite"), QString::fromLatin1(registers)), QString());
        QCOMPARE(Vexo_Test::openDefaultDatabase(QStringLiteral("db_view.sqlite")), QString());
    }

    void init()
    {
        // A frameless view at the top-left corner of its parent, without
        // scroll bars, so its own and its viewport's coordinates coincide.
        container = new QWidget;
        container->resize(900, 700);
        // init runs again for each data row, so data-driven tests also start with an unscaled view
        // and no register map.
        view = new Vexo_GraphicsView(container);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setGeometry(0, 0, 800, 600);
        scene = new QGraphicsScene(view);
        // The scene rectangle has the size of the view, so at scale 1 a viewport point and a scene
        // point have the same numbers. Tests rely on this when they click at (250, 250) to hit a
        // block placed at (200, 200).
        scene->setSceneRect(0, 0, 800, 600);
        view->setScene(scene);
        map = new Vexo_RegisterMap(1, container);
        container->show();
        // The window has to be on screen before events are sent and global positions are compared.
        QVERIFY(QTest::qWaitForWindowExposed(container));
    }

    void cleanup()
    {
        // Also deletes the view, the scene and the map; those pointers must not be used until init
        // sets them again.
        delete container;
        container = nullptr;
    }

    void startsWithoutMapOnChannelZero()
    {
        // A view on the stack, without parent or scene. It goes out of scope before cleanup
        // deletes the map it refers to.
        Vexo_GraphicsView fresh;
        QVERIFY(!fresh.registerMap);
        QCOMPARE(fresh.channel, 0);
        fresh.setChannel(3);
        QCOMPARE(fresh.channel, 3);
        fresh.setRegisterMap(map);
        QCOMPARE(fresh.registerMap, map);
    }

    void zoomInStopsAtTheUpperLimit()
    {
        for (int i = 0; i < 20; ++i)
            view->zoomIn();
        // Each step multiplies the scale by 1.25, so 20 steps give about 86.74. The next would
        // give about 108.4 and is ignored.
        COMPARE_NEAR(scaleOf(*view), std::pow(1.25, 20), 1e-6);
        COMPARE_NEAR(scaleOf(*view), 86.736, 0.01);
        view->zoomIn();
        COMPARE_NEAR(scaleOf(*view), std::pow(1.25, 20), 1e-6);
        // Standing at the limit blocks only further zooming in; one step out still works and lands
        // on 1.25 to the power of 19.
        view->zoomOut();
        COMPARE_NEAR(scaleOf(*view), std::pow(1.25, 19), 1e-6);
    }

    void zoomOutStopsAtTheLowerLimit()
    {
        for (int i = 0; i < 11; ++i)
            view->zoomOut();
        // Each step multiplies by 0.8, which undoes one step in. Eleven steps give about 0.086; a
        // twelfth would give about 0.069 and has no effect.
        COMPARE_NEAR(scaleOf(*view), std::pow(0.8, 11), 1e-9);
        view->zoomOut();
        COMPARE_NEAR(scaleOf(*view), std::pow(0.8, 11), 1e-9);
        QCOMPARE(view->transform().m11(), view->transform().m22());
    }

    void wheelZoomsWithoutScrolling()
    {
        // The wheel can only be shown not to scroll if there is something to scroll, hence the
        // scroll bar and a scene much larger than the view.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scene->setSceneRect(0, 0, 5000, 5000);
        const QPoint centre(400, 300);
        // Sends the event to the viewport, as Qt does for a real wheel, with delta as the vertical
        // angle; one notch is 120.
        auto wheel = [&](int delta) {
            QWheelEvent event(centre, view->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &event);
        };
        wheel(120); // away from the user: zoom out
        // The factor is 2 to the power of -delta / 240, so 120 gives about 0.707.
        COMPARE_NEAR(scaleOf(*view), std::pow(2.0, -0.5), 1e-9);
        wheel(-240); // two notches towards the user
        // Factors multiply: -240 doubles the scale, and 0.707 * 2 is about 1.414.
        COMPARE_NEAR(scaleOf(*view), std::pow(2.0, 0.5), 1e-9);

        // At the upper limit a further notch neither zooms nor scrolls.
        for (int i = 0; i < 40; ++i)
            view->zoomIn();
        // From about 1.414 fewer than 20 steps reach the limit, so the loop of 40 certainly ends
        // there.
        const double limit = scaleOf(*view);
        // The middle position leaves room both ways, so a scroll in either direction would change
        // the value.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        const int scroll = view->verticalScrollBar()->value();
        QVERIFY(scroll > 0);
        wheel(-120);
        wheel(-120);
        QCOMPARE(scaleOf(*view), limit);
        QCOMPARE(view->verticalScrollBar()->value(), scroll);
    }

    void registerItemsMatchKindAndSymbol()
    {
        // A line carries a list of symbols and is found by each of them.
        auto *line = new Vexo_GraphicsRegisterItem(QLineF(0, 0, 0, 1), QLineF(0, 0, 1, 0));
        line->setSymbols({QStringLiteral("GAIN"), QStringLiteral("MODE")});
        auto *text = new Vexo_GraphicsRegisterItem(QRectF(0, 0, 5, 5), QString());
        text->setSymbols({QStringLiteral("GAIN")});
        auto *shade = new Vexo_GraphicsRegisterItem(QPolygonF(QRectF(0, 0, 5, 5)));
        // setSymbol stores the text as one symbol, so this shade answers to "GAIN, MODE" and not
        // to "GAIN" or "MODE" alone.
        shade->setSymbol(QStringLiteral("GAIN, MODE"));
        auto *otherShade = new Vexo_GraphicsRegisterItem(QPolygonF(QRectF(0, 0, 5, 5)));
        otherShade->setSymbol(QStringLiteral("MODE"));
        for (QGraphicsItem *item : {static_cast<QGraphicsItem *>(line), static_cast<QGraphicsItem *>(text),
                                    static_cast<QGraphicsItem *>(shade), static_cast<QGraphicsItem *>(otherShade)})
            scene->addItem(item);
        Vexo_GraphicsRegisterItem *block = addBlock(QStringLiteral("B"), {QStringLiteral("GAIN")});

        // The order of the found items is not part of the check, so both sides are sorted by
        // pointer before comparing.
        auto sorted = [](QList<Vexo_GraphicsRegisterItem *> list) {
            std::sort(list.begin(), list.end());
            return list;
        };
        // The block also carries GAIN, but this kind value leaves it out. The next call shows that
        // the same value does admit shades.
        QCOMPARE(sorted(view->registerItems(QStringLiteral("GAIN"), 0x1000E)), sorted({line, text}));
        QCOMPARE(sorted(view->registerItems(QStringLiteral("MODE"), 0x1000E)), sorted({line, otherShade}));
        QCOMPARE(view->registerItems(QStringLiteral("GAIN"), Vexo_GraphicsRegisterItem::Block),
                 QList<Vexo_GraphicsRegisterItem *>{block});
        QCOMPARE(view->registerItems(QStringLiteral("GAIN, MODE"), Vexo_GraphicsRegisterItem::Shade),
                 QList<Vexo_GraphicsRegisterItem *>{shade});
        // Symbols are matched with case, so the lower-case name finds nothing.
        QVERIFY(view->registerItems(QStringLiteral("gain"), 0x1000F).isEmpty());
    }

    void dialogPlacement_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("corner");
        // The view's rectangle is (0, 0) to (799, 599), edges included.
        QTest::newRow("middle") << QPoint(400, 300) << QPoint(400, 300);
        // Only 799 - 700 = 99 pixels remain to the right, fewer than 350, so the corner moves left
        // by 350.
        QTest::newRow("near the right edge") << QPoint(700, 300) << QPoint(350, 300);
        // Here 799 - 449 = 350 pixels remain. That is just enough, so the corner stays at the
        // point of release.
        QTest::newRow("exactly 350 from the right") << QPoint(449, 300) << QPoint(449, 300);
        // Near the left edge the shift goes the other way: 100 + 350 = 450.
        QTest::newRow("near the left edge") << QPoint(100, 300) << QPoint(450, 300);
        // The vertical shift is 100: up near the bottom edge, down near the top.
        QTest::newRow("near the bottom edge") << QPoint(400, 550) << QPoint(400, 450);
        QTest::newRow("near the top edge") << QPoint(400, 30) << QPoint(400, 130);
        // Both axes are adjusted independently: 790 - 350 = 440 and 590 - 100 = 490.
        QTest::newRow("bottom right corner") << QPoint(790, 590) << QPoint(440, 490);
    }

    void dialogPlacement()
    {
        QFETCH(QPoint, at);
        QFETCH(QPoint, corner);
        addBlock(QStringLiteral("Gain block"), {QStringLiteral("GAIN")});
        view->setRegisterMap(map);
        Vexo_Test::ScriptedUi user;
        QRect geometry;
        // The geometry has to be read inside the handler, while the dialog still exists. Returning
        // Rejected leaves the registers alone.
        user.dialogHandler = [&](QDialog *dialog) {
            geometry = dialog->geometry();
            return int(QDialog::Rejected);
        };
        release(at);
        QCOMPARE(user.dialogTitles, QStringList{QStringLiteral("Gain block")});
        // The dialog is a window in screen coordinates, so the expected view point is mapped to
        // global before comparing.
        QCOMPARE(geometry.topLeft(), view->mapToGlobal(corner));
    }

    void dialogListsTheBlockFields()
    {
        addBlock(QStringLiteral("Control"), {QStringLiteral("GAIN"), QStringLiteral("MODE")});
        view->setRegisterMap(map);
        Vexo_Test::ScriptedUi user;
        QStringList labels;
        QList<QWidget *> editors;
        bool buttonsSpan = false;
        bool modal = false;
        // The handler returns int, so QVERIFY and QCOMPARE, which leave a function with a plain
        // return, cannot be used in it. It records what it sees in the captured variables, and the
        // checks follow after the release.
        user.dialogHandler = [&](QDialog *dialog) {
            modal = dialog->isModal();
            auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
            if (!grid)
                return int(QDialog::Rejected);
            // Each symbol has one row, with its label in column 0 and its editor in column 1; the
            // button box takes the row after them.
            for (int row = 0; row < 2; ++row) {
                auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
                labels << (label ? label->text() : QString());
                editors << (grid->itemAtPosition(row, 1) ? grid->itemAtPosition(row, 1)->widget() : nullptr);
            }
            // A grid layout returns the same item for each cell that the item covers, so equal
            // pointers mean that it spans both columns.
            buttonsSpan = qobject_cast<QDialogButtonBox *>(grid->itemAtPosition(2, 0)->widget())
                          && grid->itemAtPosition(2, 1) == grid->itemAtPosition(2, 0);
            auto *combo = qobject_cast<QComboBox *>(editors.value(0));
            auto *spin = qobject_cast<QSpinBox *>(editors.value(1));
            if (!combo || !spin)
                return int(QDialog::Rejected);
            // Copies: same contents, but not the register map's own editors.
            if (combo == map->registerWidget(QStringLiteral("GAIN"), 0, false)->editor())
                return int(QDialog::Rejected);
            // The copies show the register values: GAIN resets to 1, which selects "01 : Mid", and
            // MODE resets to 3.
            labels << combo->currentText() << QString::number(spin->value());
            return int(QDialog::Rejected);
        };
        release(QPoint(400, 300));
        QVERIFY(modal);
        QCOMPARE(labels, (QStringList{QStringLiteral("GAIN"), QStringLiteral("MODE"), QStringLiteral("01 : Mid"),
                                      QStringLiteral("3")}));
        QVERIFY(buttonsSpan); // the button box spans both columns of the last row
        QVERIFY(user.messages.isEmpty());
    }

    void acceptSetsTheEditedValues()
    {
        addBlock(QStringLiteral("Control"), {QStringLiteral("GAIN"), QStringLiteral("MODE")});
        view->setRegisterMap(map);
        Vexo_RegisterWidget *gain = map->registerWidget(QStringLiteral("GAIN"), 0, false);
        Vexo_RegisterWidget *mode = map->registerWidget(QStringLiteral("MODE"), 0, false);
        QVERIFY(gain && mode);
        // The spies watch the map's own fields, not the copies in the dialog, so they count only
        // what accepting carries over.
        QSignalSpy gainChanged(gain, QOverload<int>::of(&Vexo_RegisterWidget::valueChanged));
        QSignalSpy modeChanged(mode, QOverload<int>::of(&Vexo_RegisterWidget::valueChanged));
        Vexo_Test::ScriptedUi user;

        // Untouched editors, accepted: nothing changes.
        user.dialogHandler = [](QDialog *) { return int(QDialog::Accepted); };
        release(QPoint(400, 300));
        QCOMPARE(gain->value(), 1);
        QCOMPARE(mode->value(), 3);
        QCOMPARE(gainChanged.count(), 0);
        QCOMPARE(modeChanged.count(), 0);

        // Edited and accepted: the fields take the copies' values.
        user.dialogHandler = [](QDialog *dialog) {
            auto *grid = static_cast<QGridLayout *>(dialog->layout());
            // The options are listed in the order 0, 1, 2, so index 2 is also the value 2 expected
            // below.
            static_cast<QComboBox *>(grid->itemAtPosition(0, 1)->widget())->setCurrentIndex(2);
            // MODE occupies bits 2 to 4, so 6 lies within its range of 0 to 7.
            static_cast<QSpinBox *>(grid->itemAtPosition(1, 1)->widget())->setValue(6);
            return int(QDialog::Accepted);
        };
        release(QPoint(400, 300));
        QCOMPARE(gain->value(), 2);
        QCOMPARE(mode->value(), 6);
        // One signal for each field over both dialogs: the accepted edit is applied once, and the
        // untouched first round added none.
        QCOMPARE(gainChanged.count(), 1);
        QCOMPARE(modeChanged.count(), 1);
        QCOMPARE(user.dialogTitles.size(), 2);
    }

    // The block dialog's copy of a field refuses an entry beyond the field's
    // range: Enter keeps the dialog open with the entry marked, OK waits
    // while it is marked, and a corrected entry is taken.
    void refusedEntryKeepsTheDialogOpen()
    {
        addBlock(QStringLiteral("Control"), {QStringLiteral("MODE")});
        view->setRegisterMap(map);
        Vexo_RegisterWidget *mode = map->registerWidget(QStringLiteral("MODE"), 0, false);
        QVERIFY(mode);
        // Set on the map's spin box before the dialog opens. The copy is then typed into with the
        // 0x prefix.
        mode->spinBox()->setDisplayFormat(Vexo_RegisterSpinBox::Hexadecimal);
        Vexo_Test::ScriptedUi user;
        bool found = false;
        // The start value -1 is neither Rejected (0) nor Accepted (1), so a handler that stopped
        // early cannot pass for one that ran.
        int resultAfterEnter = -1, resultAfterOk = -1, valueAfterEnter = -1;
        QString shownAfterEnter, reason;
        user.dialogHandler = [&](QDialog *dialog) {
            // The keys and the button click below are meant for visible widgets, so the handler
            // shows the dialog itself.
            dialog->show();
            auto *grid = static_cast<QGridLayout *>(dialog->layout());
            auto *spin = qobject_cast<Vexo_RegisterSpinBox *>(grid->itemAtPosition(0, 1)->widget());
            auto *box = dialog->findChild<QDialogButtonBox *>();
            found = spin && box;
            if (!found)
                return int(QDialog::Rejected);
            QLineEdit *edit = spin->findChild<QLineEdit *>();
            // Selecting the text makes the typed keys replace the entry instead of adding to it.
            edit->selectAll();
            // Three bits hold at most 7, so 9 is refused.
            QTest::keyClicks(spin, QStringLiteral("0x9"));
            QTest::keyClick(spin, Qt::Key_Return);
            // An open dialog that has not been accepted reports Rejected, so an Accepted here
            // would mean that Enter had closed it.
            resultAfterEnter = dialog->result();
            valueAfterEnter = spin->value();
            shownAfterEnter = edit->text();
            reason = spin->toolTip();
            box->button(QDialogButtonBox::Ok)->click();
            resultAfterOk = dialog->result();
            edit->selectAll();
            QTest::keyClicks(spin, QStringLiteral("0x6"));
            QTest::keyClick(spin, Qt::Key_Return);
            // The corrected entry lets Enter accept the dialog, and this result passes that on.
            // Otherwise MODE would not become 6.
            return dialog->result();
        };
        release(QPoint(400, 300));
        QVERIFY(found);
        QCOMPARE(resultAfterEnter, int(QDialog::Rejected));
        // The copy keeps its last good value, the reset value 3, while its text still shows the
        // refused 0x9 and its tooltip mentions it.
        QCOMPARE(valueAfterEnter, 3);
        QCOMPARE(shownAfterEnter, QStringLiteral("0x9"));
        QVERIFY2(reason.contains(QStringLiteral("0x9")), qPrintable(reason));
        QCOMPARE(resultAfterOk, int(QDialog::Rejected));
        QCOMPARE(mode->value(), 6);
    }

    void cancelChangesNothing()
    {
        addBlock(QStringLiteral("Control"), {QStringLiteral("GAIN"), QStringLiteral("MODE")});
        view->setRegisterMap(map);
        Vexo_RegisterWidget *gain = map->registerWidget(QStringLiteral("GAIN"), 0, false);
        Vexo_RegisterWidget *mode = map->registerWidget(QStringLiteral("MODE"), 0, false);
        QSignalSpy gainChanged(gain, QOverload<int>::of(&Vexo_RegisterWidget::valueChanged));
        Vexo_Test::ScriptedUi user;
        user.dialogHandler = [](QDialog *dialog) {
            auto *grid = static_cast<QGridLayout *>(dialog->layout());
            // Both edits differ from the current values, 0 against 1 and 7 against 3, so any
            // change that got through on cancel would show.
            static_cast<QComboBox *>(grid->itemAtPosition(0, 1)->widget())->setCurrentIndex(0);
            static_cast<QSpinBox *>(grid->itemAtPosition(1, 1)->widget())->setValue(7);
            return int(QDialog::Rejected);
        };
        release(QPoint(400, 300));
        QCOMPARE(user.dialogTitles.size(), 1);
        QCOMPARE(gain->value(), 1);
        QCOMPARE(mode->value(), 3);
        QCOMPARE(gainChanged.count(), 0);
    }

    void fieldsAreLookedUpOnTheViewChannel()
    {
        // The blanks around the name are deliberate: the lookup must ignore them.
        addBlock(QStringLiteral("Level"), {QStringLiteral(" LEVEL ")});
        view->setRegisterMap(map);
        // The symbol is stored as LEVEL1, so the block's plain LEVEL is found only because the
        // view is on channel 1.
        view->setChannel(1);
        Vexo_Test::ScriptedUi user;
        int shown = -1;
        user.dialogHandler = [&](QDialog *dialog) {
            auto *grid = static_cast<QGridLayout *>(dialog->layout());
            QWidget *editor = grid->itemAtPosition(0, 1) ? grid->itemAtPosition(0, 1)->widget() : nullptr;
            if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
                shown = spin->value();
                spin->setValue(9);
            }
            return int(QDialog::Accepted);
        };
        release(QPoint(400, 300));
        QVERIFY(user.messages.isEmpty());
        QCOMPARE(shown, 5);
        // Asking for the full stored name on channel 0 reaches the same field, which shows where
        // the edited 9 was written.
        QCOMPARE(map->registerWidget(QStringLiteral("LEVEL1"), 0, false)->value(), 9);
    }

    void unknownSymbolsGiveLabelsOnly()
    {
        addBlock(QStringLiteral("Nothing"), {QStringLiteral("NOPE"), QStringLiteral("MISSING")});
        view->setRegisterMap(map);
        Vexo_Test::ScriptedUi user;
        int editors = -1;
        QStringList labels;
        user.dialogHandler = [&](QDialog *dialog) {
            auto *grid = static_cast<QGridLayout *>(dialog->layout());
            editors = 0;
            for (int row = 0; row < grid->rowCount(); ++row) {
                // The button box covers both columns of its row, so a cell counts as an editor
                // only if its item differs from the one in column 0.
                if (grid->itemAtPosition(row, 1) && grid->itemAtPosition(row, 1) != grid->itemAtPosition(row, 0))
                    ++editors;
                // The cast skips the button box, so only symbol rows add a label.
                if (auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0) ? grid->itemAtPosition(row, 0)->widget() : nullptr))
                    labels << label->text();
            }
            // Accepting is the harder case here: with no editors there is nothing to carry over,
            // and the view has to cope with that.
            return int(QDialog::Accepted);
        };
        release(QPoint(400, 300));
        // Each unknown symbol gives its own warning, naming the symbol with the view's channel 0
        // appended. The dialog still opens, with both labels in place.
        QCOMPARE(user.shown(), (QStringList{QStringLiteral("Warning|Can not find register NOPE0"),
                                            QStringLiteral("Warning|Can not find register MISSING0")}));
        QCOMPARE(user.dialogTitles, QStringList{QStringLiteral("Nothing")});
        QCOMPARE(editors, 0);
        QCOMPARE(labels, (QStringList{QStringLiteral("NOPE"), QStringLiteral("MISSING")}));
    }

    void releaseOpensNothingOutsideABlock_data()
    {
        QTest::addColumn<QPoint>("where");
        // The button starts at y 530 and is 200 by 50, so this point lies on it.
        QTest::newRow("board setting button") << QPoint(100, 555);
        QTest::newRow("empty spot") << QPoint(600, 100);
        // The text item covers 550 to 650 across and 350 to 450 down. It carries GAIN as the block
        // does, so a symbol alone must not open a dialog.
        QTest::newRow("text item") << QPoint(600, 400);
    }

    void releaseOpensNothingOutsideABlock()
    {
        QFETCH(QPoint, where);
        // A small block, so that the three data points miss it.
        addBlock(QStringLiteral("Small"), {QStringLiteral("GAIN")}, QRectF(200, 200, 100, 100));
        auto *text = new Vexo_GraphicsRegisterItem(QRectF(550, 350, 100, 100), QStringLiteral("Text"));
        text->setSymbols({QStringLiteral("GAIN")});
        scene->addItem(text);
        auto *proxy = new Vexo_GraphicsProxyWidget();
        auto *button = new QPushButton(QStringLiteral("Eval Board Setting"));
        button->resize(200, 50);
        // The proxy takes ownership of the button, and the scene then takes the proxy.
        proxy->setWidget(button);
        scene->addItem(proxy);
        proxy->setPos(0, 530);
        view->setRegisterMap(map);
        Vexo_Test::ScriptedUi user;
        // A full press and release, unlike release(), because a push button needs both to be
        // clicked.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, where);
        QVERIFY(user.dialogTitles.isEmpty());
        QVERIFY(user.messages.isEmpty());
        // The block itself still opens its dialog afterwards.
        release(QPoint(250, 250));
        // The list holds one title in total, so the earlier click added none.
        QCOMPARE(user.dialogTitles, QStringList{QStringLiteral("Small")});
    }

    // While a help step shows a block's arrow, a click where the arrow
    // points (its picture lies over the block) still opens the block.
    void clickGoesThroughTheGuideArrow()
    {
        Vexo_GraphicsRegisterItem *block = addBlock(QStringLiteral("Small"), {QStringLiteral("GAIN")}, QRectF(200, 200, 100, 100));
        QGraphicsPixmapItem *arrow = block->pointer();
        // An arrow without a picture would cover nothing, and the click below would reach the
        // block directly.
        QVERIFY(arrow && !arrow->pixmap().isNull());
        arrow->show();
        view->setRegisterMap(map);
        const QPoint onArrow(255, 255); // the arrow's top-left corner sits at the block's centre (250, 250)
        // Makes sure the arrow really is the topmost item at this point. The view therefore has to
        // look beneath it to find the block.
        QCOMPARE(view->itemAt(onArrow), static_cast<QGraphicsItem *>(arrow));
        Vexo_Test::ScriptedUi user;
        release(onArrow);
        QCOMPARE(user.dialogTitles, QStringList{QStringLiteral("Small")});
    }

    void releaseWithoutMapOpensNothing()
    {
        // The block lies under the release point, so only the unset register map keeps the dialog
        // closed, and it does so without a warning.
        addBlock(QStringLiteral("Control"), {QStringLiteral("GAIN")});
        Vexo_Test::ScriptedUi user;
        release(QPoint(400, 300));
        QVERIFY(user.dialogTitles.isEmpty());
        QVERIFY(user.messages.isEmpty());
    }
};

QTEST_MAIN(TestGraphicsView)
#include "tst_graphicsview.moc"
