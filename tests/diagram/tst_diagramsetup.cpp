/*
 * Checks how the main window builds its diagram scene from a device database and an SVG drawing.
 * Both are read by relative path, so each test puts the files in the working directory before it
 * constructs the window, and then inspects the view, the scene and the item pointers the window
 * keeps. The cases cover item positions, the initial scale and its behaviour on resize, a drawing
 * that is absent, and running the set-up repeatedly on one window. The database and the drawing
 * are reset before every case, so no case depends on another's files.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QGraphicsSvgItem>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>

#include "diagram/vexo_graphicsproxywidget.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsscene.h"
#include "diagram/vexo_graphicsview.h"
#include "openedwindow.h"
#include "testsupport.h"

// One register, one symbol and one block are enough to follow a row into the scene. The block's
// position (10, 20) is stored without the scene offset, which the tests expect to be added on
// loading.
static const char *const device = R"SQL(
CREATE TABLE "Register" ("Category" TEXT, "Address" TEXT, "Title" TEXT, "Permission" TEXT);
INSERT INTO "Register" VALUES ('Config', '0x10', 'Control', 'rw');
CREATE TABLE "Symbol" ("Address" TEXT, "Symbol" TEXT, "StartBit" TEXT, "StopBit" TEXT, "Options" TEXT, "Reset Value" TEXT, "Channel" TEXT, "Description" TEXT, "Tooltip" TEXT);
INSERT INTO "Symbol" VALUES ('0x10', 'GAIN', '0', '1', '', '0x1', '', 'Gain', '');
CREATE TABLE GraphicsBlock (X REAL, Y REAL, Width REAL, Height REAL, Name TEXT, Symbol TEXT);
INSERT INTO GraphicsBlock VALUES (10, 20, 30, 40, 'Gain', 'GAIN');
)SQL";

static const char *const picture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"300\">"
    "<rect x=\"0\" y=\"0\" width=\"400\" height=\"300\" fill=\"none\" stroke=\"black\"/></svg>";

// The window opened up, recording the schematic slot.
class DiagramWindow : public Vexo_Test::Opened<Quorlin>
{
public:
    // Counts calls instead of opening anything, so a test can tell a missing connection (0) from a
    // duplicate one (2 after a single click).
    int schematicRequests = 0;
    void showSchmatic() override { ++schematicRequests; }
};

class TestDiagramSetup : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before every data row.
    void init()
    {
        QFile::remove(QStringLiteral("db_zr2200.sqlite"));
        QVERIFY(QDir().mkpath(QStringLiteral("images")));
        // The drawing must go as well: missingDrawingLeavesTheBackgroundEmpty() relies on finding
        // none, whichever test ran before it.
        QFile::remove(QStringLiteral("images/zr2200.svg"));
        // The helper returns an error text, so an empty string means the database was built.
        QCOMPARE(Vexo_Test::buildDatabase(QStringLiteral("db_zr2200.sqlite"), QString::fromLatin1(device)), QString());
    }

    void fixedItemsArePlaced()
    {
        {
            // The inner block closes the file, which flushes it to disk before the window's
            // constructor looks for it.
            QFile file(QStringLiteral("images/zr2200.svg"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(picture);
        }
        // Declared before the window so that it is destroyed after it and can still record
        // whatever the window reports while closing.
        Vexo_Test::ScriptedUi user;
        DiagramWindow window;
        Vexo_GraphicsView *view = window.ui.graphicsView;
        QCOMPARE(view->registerMap, window.registerMap);
        auto *scene = qobject_cast<Vexo_GraphicsScene *>(view->scene());
        QVERIFY(scene);
        QCOMPARE(scene->getOffsetX(), 200.0);
        QCOMPARE(scene->getOffsetY(), 0.0);

        const auto blocks = view->registerItems(QStringLiteral("GAIN"), Vexo_GraphicsRegisterItem::Block);
        QCOMPARE(blocks.size(), 1);
        // The stored x of 10 plus the offset of 200 gives 210; y stays 20 + 0, and the size is not
        // changed.
        QCOMPARE(blocks.first()->rect(), QRectF(210, 20, 30, 40));

        // The drawing of the device, named in lower case, behind everything.
        QGraphicsSvgItem *background = window.backgroundItem;
        QVERIFY(background);
        QCOMPARE(background->scene(), scene);
        QCOMPARE(background->pos(), QPointF(200, 0));
        QVERIFY(background->flags() & QGraphicsItem::ItemStacksBehindParent);
        QVERIFY(background->renderer() && background->renderer()->isValid());
        QCOMPARE(background->boundingRect(), QRectF(0, 0, 400, 300));
        // items() lists the topmost item first, so last() is the lowest one. The point (220, 30)
        // lies inside both the block (x 210 to 240, y 20 to 60) and the drawing (x 200 to 600, y 0
        // to 300), so the order between them really is tested.
        QCOMPARE(scene->items(QPointF(220, 30)).last(), background);

        Vexo_GraphicsRegisterItem *caption = window.sensorCaptionItem;
        QVERIFY(caption);
        QCOMPARE(caption->scene(), scene);
        QCOMPARE(caption->type(), int(Vexo_GraphicsRegisterItem::Text));
        // The caption is 200 wide from x = 0, so it ends exactly where the drawing begins.
        QCOMPARE(caption->rect(), QRectF(0, 480, 200, 30));
        QCOMPARE(caption->text(), QString());

        QGraphicsSvgItem *icon = window.sensorIconItem;
        QVERIFY(icon);
        QCOMPARE(icon->scene(), scene);
        QCOMPARE(icon->pos(), QPointF(0, 240));

        Vexo_GraphicsProxyWidget *proxy = window.boardSettingProxy;
        QVERIFY(proxy);
        QCOMPARE(proxy->scene(), scene);
        QCOMPARE(proxy->pos(), QPointF(0, 530));
        QVERIFY(!proxy->isVisible());
        auto *button = qobject_cast<QPushButton *>(proxy->widget());
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Eval Board Setting"));
        QCOMPARE(button->size(), QSize(200, 50));
        QCOMPARE(button->font().pointSize(), 10);
        QVERIFY(button->font().bold());

        // The proxy is hidden at this point, so the signal is emitted directly instead of
        // simulating a mouse click.
        emit proxy->clicked();
        QCOMPARE(window.schematicRequests, 1);
        QVERIFY(user.messages.isEmpty());
    }

    // Whatever the size of the drawing, the view starts with the scene's
    // top-left corner (the strip with the sensor picture and the board
    // setting button) in its top-left corner: unscaled when the scene fits,
    // scaled down to show all of it when it is larger.
    void startsAtTheTopLeftCorner_data()
    {
        QTest::addColumn<QSize>("drawing");
        QTest::addColumn<QSize>("window");
        // The drawing starts at x = 200, so one of 1000 x 700 reaches x = 1200 and cannot fit a
        // window that is only 1000 wide.
        QTest::newRow("wider than the view") << QSize(1000, 700) << QSize(1000, 700);
        QTest::newRow("larger than the view") << QSize(2000, 1500) << QSize(1000, 700);
        QTest::newRow("smaller than the view") << QSize(300, 200) << QSize(1300, 1000);
    }

    void startsAtTheTopLeftCorner()
    {
        QFETCH(QSize, drawing);
        QFETCH(QSize, window);
        {
            QFile file(QStringLiteral("images/zr2200.svg"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // arg() replaces every occurrence of the lowest marker, so one call fills both the %1
            // of the svg element and that of the rectangle.
            file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                                      "<rect width=\"%1\" height=\"%2\" fill=\"none\" stroke=\"black\"/></svg>")
                           .arg(drawing.width())
                           .arg(drawing.height())
                           .toUtf8());
        }
        Vexo_Test::ScriptedUi user;
        DiagramWindow main;
        // The device window adds its pictures after the set-up.
        main.ui.graphicsView->scene()->addRect(QRectF(300, 100, 10, 10));
        main.resize(window);
        main.show();
        // The layout gives the viewport its final size only once the window is shown, so measuring
        // earlier would yield meaningless numbers.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        Vexo_GraphicsView *view = main.ui.graphicsView;
        QVERIFY(view->isVisible());
        const QRect viewport = view->viewport()->rect();
        const QRectF scene = view->sceneRect();
        // This is the viewport's size as if no scroll bars were shown, so the comparison below
        // does not depend on whether they currently take up room.
        const QSize room = view->maximumViewportSize();
        const bool larger = scene.width() > room.width() || scene.height() > room.height();
        QCOMPARE(larger, drawing != QSize(300, 200));
        QCOMPARE(view->transform().isIdentity(), !larger);
        // Equal factors in both directions mean the drawing is not distorted.
        QCOMPARE(view->transform().m11(), view->transform().m22());
        if (larger) {
            const QRect shown = view->mapFromScene(scene).boundingRect();
            // Mapping to whole pixels rounds, hence one pixel of slack on each side. Filling the
            // width or the height to within 3 pixels shows that the scene was not shrunk more than
            // needed.
            QVERIFY2(viewport.adjusted(-1, -1, 1, 1).contains(shown) && (shown.width() >= viewport.width() - 3
                                                                          || shown.height() >= viewport.height() - 3),
                     qPrintable(QStringLiteral("%1 x %2 in %3 x %4").arg(shown.width()).arg(shown.height())
                                    .arg(viewport.width()).arg(viewport.height())));
        }
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(view->mapFromScene(QPointF(0, 0)), QPoint(0, 0));

        // It stays there when the window grows.
        main.resize(window + QSize(200, 100));
        // The new size reaches the viewport through the event loop, so the check is retried until
        // it has arrived.
        QTRY_VERIFY(view->viewport()->width() > viewport.width());
        QCOMPARE(view->mapFromScene(QPointF(0, 0)), QPoint(0, 0));

        // Once the user zoomed, the view keeps the user's scale.
        QVERIFY(view->zoom(1.25));
        const QTransform zoomed = view->transform();
        main.resize(window);
        QTRY_VERIFY(view->viewport()->width() <= viewport.width());
        // Fitting the scene again on this resize would replace the transform, so equality shows
        // that the zoom switched the automatic fit off.
        QCOMPARE(view->transform(), zoomed);
    }

    void missingDrawingLeavesTheBackgroundEmpty()
    {
        Vexo_Test::ScriptedUi user;
        DiagramWindow window;
        QGraphicsSvgItem *background = window.backgroundItem;
        QVERIFY(background);
        // The item is still created, only with a renderer that has nothing loaded, so code using
        // backgroundItem need not expect a null pointer here.
        QVERIFY(!background->renderer()->isValid());
        QVERIFY(background->boundingRect().isEmpty());
        QCOMPARE(background->pos(), QPointF(200, 0));
        QCOMPARE(window.ui.graphicsView->registerItems(QStringLiteral("GAIN"), Vexo_GraphicsRegisterItem::Block).size(), 1);
        QVERIFY(user.messages.isEmpty());
    }

    void settingUpAgainReplacesTheScene()
    {
        Vexo_Test::ScriptedUi user;
        DiagramWindow window;
        // A QPointer turns null when its object is destroyed, so the checks below prove deletion
        // and not merely replacement.
        QPointer<QGraphicsScene> oldScene = window.ui.graphicsView->scene();
        QPointer<Vexo_GraphicsProxyWidget> oldProxy = window.boardSettingProxy;
        QVERIFY(oldScene);

        // Called while the view still shows its scene: the old one goes.
        window.setupDiagram();
        QVERIFY(!oldScene);
        QVERIFY(!oldProxy);
        QGraphicsScene *scene = window.ui.graphicsView->scene();
        QVERIFY(qobject_cast<Vexo_GraphicsScene *>(scene));
        QCOMPARE(window.boardSettingProxy->scene(), scene);
        QCOMPARE(window.sensorCaptionItem->scene(), scene);
        QCOMPARE(window.ui.graphicsView->registerItems(QStringLiteral("GAIN"), Vexo_GraphicsRegisterItem::Block).size(), 1);
        // Exactly one request shows that the new button is connected once.
        emit window.boardSettingProxy->clicked();
        QCOMPARE(window.schematicRequests, 1);

        // Called after the caller deleted the scene itself.
        delete window.ui.graphicsView->scene();
        // The view drops its pointer when the scene is destroyed, so the next set-up starts from a
        // view with no scene at all.
        QVERIFY(!window.ui.graphicsView->scene());
        window.setupDiagram();
        QVERIFY(window.ui.graphicsView->scene());
        QCOMPARE(window.ui.graphicsView->registerItems(QStringLiteral("GAIN"), Vexo_GraphicsRegisterItem::Block).size(), 1);
        emit window.boardSettingProxy->clicked();
        QCOMPARE(window.schematicRequests, 2);
    }
};

// Creates the QApplication that the widgets need. The moc file has to be included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDiagramSetup)
#include "tst_diagramsetup.moc"
