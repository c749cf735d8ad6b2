/*
 * Exercises the graphics items of the diagram one by one, without the main window or a database. A
 * register item gets its kind from the constructor used, takes a value through its mask, and then
 * derives from the result which line, text or shade it shows. The tests check that state through
 * the getters and, where the drawing matters, render the scene into an image and look at single
 * pixels. The last tests cover the proxy that turns presses on an embedded button into a signal of
 * its own.
 */
#include <QtTest>

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QImage>
#include <QPainter>

#include "diagram/vexo_graphicsproxywidget.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "registers/vexo_registerwidget.h"

Q_DECLARE_METATYPE(QList<int>)

// Renders a scene into a white image the size of the scene rectangle.
static QImage render(QGraphicsScene &scene, const QRectF &area)
{
    // Source and target have the same size, so nothing is scaled. For an area that starts at (0,
    // 0), a pixel's coordinates are therefore also its scene coordinates.
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so without the fill the pixel checks would read random
    // colours.
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

// A result of 0 means that nothing visible was painted. Tests use this to tell an invisible item
// from a drawn one.
static int nonWhitePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++count;
    return count;
}

// Items that are added to a scene are created with new, because the scene deletes them. Items on
// the stack are never added to one.
class TestGraphicsItems : public QObject
{
    Q_OBJECT

private slots:
    void kindsHaveTheirTypeValues()
    {
        // The constructor arguments decide the kind: a rectangle gives a block, two lines a line,
        // a rectangle with a string a text, and a polygon a shade.
        Vexo_GraphicsRegisterItem block(QRectF(0, 0, 10, 10));
        Vexo_GraphicsRegisterItem line(QLineF(0, 0, 0, 10), QLineF(0, 0, 10, 0));
        Vexo_GraphicsRegisterItem text(QRectF(0, 0, 10, 10), QString());
        Vexo_GraphicsRegisterItem shade(QPolygonF(QRectF(0, 0, 10, 10)));
        // The values are QGraphicsItem::UserType, 65536, plus 1, 2, 4 and 8. Each kind has a bit
        // of its own above that base.
        QCOMPARE(block.type(), 65537);
        QCOMPARE(line.type(), 65538);
        QCOMPARE(text.type(), 65540);
        QCOMPARE(shade.type(), 65544);
        QVERIFY(block.acceptHoverEvents());
        QVERIFY(!line.acceptHoverEvents());
        QVERIFY(!text.acceptHoverEvents());
        QVERIFY(!shade.acceptHoverEvents());
        QCOMPARE(block.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(line.pen().color(), QColor(Qt::red));
        QCOMPARE(text.pen().color(), QColor(Qt::black));
        // An alpha of 0 makes the outline invisible, so blocks and shades show no border at first.
        QCOMPARE(block.pen().color().alpha(), 0);
        QCOMPARE(shade.pen().color().alpha(), 0);
        // By default the mask keeps the lowest eight bits, and the value is 0 before any is set.
        QCOMPARE(text.mask(), 255u);
        QCOMPARE(text.value(), 0u);
    }

    // Positive values, if there are any, decide alone: the positive line is drawn when the value
    // is among them. Otherwise the negative values decide the other way round, and the positive
    // line is drawn when the value is not among them. With both lists empty, any value other than
    // zero selects the positive line.
    void lineChoice_data()
    {
        QTest::addColumn<QList<int>>("positive");
        QTest::addColumn<QList<int>>("negative");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("positiveDrawn");
        QTest::newRow("positive values, contained") << QList<int>{1} << QList<int>{} << 1 << true;
        QTest::newRow("positive values, not contained") << QList<int>{1} << QList<int>{} << 2 << false;
        QTest::newRow("positive values win over negative") << QList<int>{1} << QList<int>{1} << 1 << true;
        QTest::newRow("negative values, contained") << QList<int>{} << QList<int>{0} << 0 << false;
        QTest::newRow("negative values, not contained") << QList<int>{} << QList<int>{0} << 3 << true;
        QTest::newRow("no values, zero") << QList<int>{} << QList<int>{} << 0 << false;
        QTest::newRow("no values, non-zero") << QList<int>{} << QList<int>{} << 2 << true;
    }

    void lineChoice()
    {
        QFETCH(QList<int>, positive);
        QFETCH(QList<int>, negative);
        QFETCH(int, value);
        QFETCH(bool, positiveDrawn);
        const QLineF negativeLine(20, 20, 20, 60);
        const QLineF positiveLine(20, 20, 60, 20);
        QGraphicsScene scene;
        // The negative line comes first in the constructor. Swapping the two would invert every
        // row.
        auto *item = new Vexo_GraphicsRegisterItem(negativeLine, positiveLine);
        scene.addItem(item);
        item->setPositiveValues(positive);
        item->setNegativeValues(negative);
        item->setItemValue(value);
        QCOMPARE(item->currentLine(), positiveDrawn ? positiveLine : negativeLine);
        // The bounds follow the chosen line and not the union of both, so they change with the
        // value. A horizontal line from 20 to 60 gives a width of 40 and a height of 0.
        QCOMPARE(item->boundingRect(), positiveDrawn ? QRectF(20, 20, 40, 0) : QRectF(20, 20, 0, 40));

        // The drawing shows the chosen line only.
        const QImage image = render(scene, QRectF(0, 0, 80, 80));
        QVERIFY(image.pixel(40, 20) != qRgb(255, 255, 255) || !positiveDrawn);
        // The point (40, 20) lies only on the positive line and (20, 40) only on the negative one.
        // The shared end at (20, 20) would tell nothing.
        QCOMPARE(image.pixel(40, 20) != qRgb(255, 255, 255), positiveDrawn);
        QCOMPARE(image.pixel(20, 40) != qRgb(255, 255, 255), !positiveDrawn);
    }

    void lineBoundsAreTruncated()
    {
        Vexo_GraphicsRegisterItem item(QLineF(10.7, 5.2, 3.9, 8.8), QLineF(0, 0, 1, 1));
        // Corner and size are truncated separately. The left edge 3.9 becomes 3 and the top 5.2
        // becomes 5, while the width 10.7 - 3.9 = 6.8 becomes 6 and the height 3.6 becomes 3.
        // Truncating the ends first would give a width of 7.
        QCOMPARE(item.boundingRect(), QRectF(3, 5, 6, 3));
        // Ends far beyond the range of an int still give the line's box.
        Vexo_GraphicsRegisterItem far(QLineF(0, 1e308, 3e9, -2.5), QLineF(0, 0, 1, 1));
        // Truncation goes towards zero, so the top of -2.5 becomes -2 and not -3. The width of 3e9
        // no longer fits a 32-bit int.
        QCOMPARE(far.boundingRect(), QRectF(0, -2, 3e9, 1e308));
    }

    // The stored value is the bitwise AND of value and mask: 1110 with 1100 leaves 1100, and 0x1AB
    // with 255 loses its ninth bit and leaves 0xAB. A mask of 0 turns every value into 0.
    void valuesAreMasked_data()
    {
        QTest::addColumn<unsigned int>("mask");
        QTest::addColumn<int>("value");
        QTest::addColumn<unsigned int>("expected");
        QTest::newRow("0x0C of 0x0E") << 0x0Cu << 0x0E << 0x0Cu;
        QTest::newRow("default mask") << 255u << 0x1AB << 0xABu;
        QTest::newRow("mask 0") << 0u << 7 << 0u;
    }

    void valuesAreMasked()
    {
        QFETCH(unsigned int, mask);
        QFETCH(int, value);
        QFETCH(unsigned int, expected);
        Vexo_GraphicsRegisterItem item(QRectF(0, 0, 10, 10), QString());
        item.setMask(mask);
        item.setItemValue(value);
        QCOMPARE(item.value(), expected);
    }

    void boundFieldDrivesMaskedValueAndText()
    {
        QGraphicsScene scene;
        auto *text = new Vexo_GraphicsRegisterItem(QRectF(0, 0, 100, 20), QString());
        auto *shade = new Vexo_GraphicsRegisterItem(QPolygonF(QRectF(0, 0, 10, 10)));
        scene.addItem(text);
        scene.addItem(shade);
        text->setMask(0x0C);
        shade->setMask(0x0C);
        // Fill values are compared with the masked value, so 0x0C has to be listed here even
        // though the field will be set to 0x0E.
        shade->setFillValues({0x0C});
        // Each line of the options pairs a bit pattern with its label. The field is declared after
        // the scene, so it is destroyed before the scene deletes the items it points to.
        Vexo_RegisterWidget field(QStringLiteral("0000 : Zero\n1100 : Twelve (x12)\n1110 : Fourteen"));
        field.setStartBit(0);
        field.setStopBit(3);
        field.setDiagramItems({text, shade});
        QVERIFY(!shade->isFilled());
        field.setValue(0x0E);
        // The field keeps its full value, and masking happens only in the items bound to it.
        QCOMPARE(field.value(), 0x0E);
        QCOMPARE(text->value(), 0x0Cu);
        // The label is looked up with the item's masked value: 1110 under the mask 1100 is 1100,
        // so the text is that of twelve and not "Fourteen".
        QCOMPARE(text->text(), QStringLiteral("Twelve (x12)"));
        QCOMPARE(text->displayedText(), QStringLiteral("Twelve "));
        QCOMPARE(shade->value(), 0x0Cu);
        QVERIFY(shade->isFilled());
    }

    // Only the part before the first opening bracket is displayed. A space before the bracket is
    // kept, and a text that begins with a bracket displays nothing.
    void textBeforeTheFirstBracket_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bracket") << "350K (gain 7)" << "350K ";
        QTest::newRow("two brackets") << "a(b)(c)" << "a";
        QTest::newRow("none") << "External" << "External";
        QTest::newRow("leading bracket") << "(x)" << "";
    }

    void textBeforeTheFirstBracket()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Vexo_GraphicsRegisterItem item(QRectF(0, 0, 10, 10), QStringLiteral("start"));
        QCOMPARE(item.text(), QStringLiteral("start"));
        item.setText(text);
        // Shortening affects the display only, and text() still returns the whole string.
        QCOMPARE(item.text(), text);
        QCOMPARE(item.displayedText(), shown);
    }

    void textIsDrawnInsideItsRectangle()
    {
        QGraphicsScene scene;
        auto *item = new Vexo_GraphicsRegisterItem(QRectF(10, 10, 100, 30), QString());
        scene.addItem(item);
        const QRectF area(0, 0, 120, 50);
        // With an empty text the item paints nothing, not even an outline of its rectangle, so any
        // later pixel comes from the text.
        QCOMPARE(nonWhitePixels(render(scene, area)), 0);
        item->setText(QStringLiteral("Gain (x1)"));
        const QImage image = render(scene, area);
        QVERIFY(nonWhitePixels(image) > 0);
        // Centred: nothing at the far left or right ends of the rectangle.
        for (int y = 0; y < image.height(); ++y) {
            QCOMPARE(image.pixel(11, y), qRgb(255, 255, 255));
            QCOMPARE(image.pixel(108, y), qRgb(255, 255, 255));
        }
    }

    void shadeShowsOnlyForItsFillValues()
    {
        QGraphicsScene scene;
        auto *item = new Vexo_GraphicsRegisterItem(QPolygonF(QRectF(10, 10, 40, 40)));
        scene.addItem(item);
        item->setMask(0x03);
        item->setFillValues({2});
        const QRectF area(0, 0, 60, 60);
        // The value 6 is the telling case: 6 & 3 = 2, so the shade is filled although 6 itself is
        // not a fill value. The value 3 stays 3 under the mask and leaves it empty.
        for (int value : {0, 1, 2, 3, 6}) {
            item->setItemValue(value);
            const bool filled = (value & 0x03) == 2;
            QCOMPARE(item->isFilled(), filled);
            QCOMPARE(nonWhitePixels(render(scene, area)) > 0, filled);
        }
        QCOMPARE(item->boundingRect(), QRectF(10, 10, 40, 40));
    }

    void symbolsAreSimplified()
    {
        Vexo_GraphicsRegisterItem block(QRectF(0, 0, 10, 10));
        // Space at both ends is removed and each inner run of white space becomes one blank, so
        // the tab and space in the second name shrink to a single one.
        block.setSymbols({QStringLiteral("  GAIN "), QStringLiteral("OP\t MODE")});
        QCOMPARE(block.symbols(), (QStringList{QStringLiteral("GAIN"), QStringLiteral("OP MODE")}));
        Vexo_GraphicsRegisterItem shade(QPolygonF(QRectF(0, 0, 10, 10)));
        // The single setter takes its string as one symbol. The comma does not split it into two.
        shade.setSymbol(QStringLiteral("GAIN, MODE"));
        QCOMPARE(shade.symbols(), QStringList{QStringLiteral("GAIN, MODE")});
        block.setName(QStringLiteral("Gain"));
        QCOMPARE(block.name(), QStringLiteral("Gain"));
    }

    void blockPointerSitsAtTheCentreHidden()
    {
        QGraphicsScene scene;
        auto *block = new Vexo_GraphicsRegisterItem(QRectF(100, 40, 60, 20));
        scene.addItem(block);
        QGraphicsPixmapItem *pointer = block->pointer();
        QVERIFY(pointer);
        QCOMPARE(pointer->parentItem(), block);
        // The centre of the block is 100 + 60 / 2 = 130 across and 40 + 20 / 2 = 50 down.
        QCOMPARE(pointer->scenePos(), QPointF(130, 50));
        QVERIFY(!pointer->isVisible());
        QCOMPARE(pointer->pixmap().size(), QSize(18, 32));
        pointer->show();
        QVERIFY(pointer->isVisible());
        // The pointer is a child item, 32 high against the block's 20. Showing it must not enlarge
        // the block's own bounds.
        QCOMPARE(block->boundingRect(), QRectF(100, 40, 60, 20));

        Vexo_GraphicsRegisterItem text(QRectF(0, 0, 10, 10), QString());
        QVERIFY(!text.pointer());
    }

    void hoveringPaintsTheBlockRed()
    {
        QGraphicsScene scene;
        auto *block = new Vexo_GraphicsRegisterItem(QRectF(10, 10, 40, 20));
        scene.addItem(block);
        const QRectF area(0, 0, 60, 40);
        QCOMPARE(nonWhitePixels(render(scene, area)), 0);

        // The hover events are sent straight to the item, so no view or real mouse movement is
        // needed.
        QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
        scene.sendEvent(block, &enter);
        QCOMPARE(block->pen().color(), QColor(Qt::red));
        // A cosmetic pen keeps its width on screen whatever the scale of the view.
        QVERIFY(block->pen().isCosmetic());
        const QImage image = render(scene, area);
        // The block spans 10 to 50 across, so (10, 20) is on its left edge and (30, 20) in its
        // interior. Hovering colours the outline and leaves the inside unfilled.
        QCOMPARE(image.pixel(10, 20), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(30, 20), qRgb(255, 255, 255));

        QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
        scene.sendEvent(block, &leave);
        QCOMPARE(block->pen().color().alpha(), 0);
        QCOMPARE(nonWhitePixels(render(scene, area)), 0);
    }

    void proxyReportsPressesOnAButton()
    {
        QGraphicsScene scene;
        auto *proxy = new Vexo_GraphicsProxyWidget();
        auto *button = new QPushButton(QStringLiteral("B"));
        button->resize(200, 50);
        // The proxy takes ownership of the button, and the scene in turn owns the proxy.
        proxy->setWidget(button);
        scene.addItem(proxy);
        QSignalSpy clicked(proxy, &Vexo_GraphicsProxyWidget::clicked);
        QSignalSpy buttonPressed(button, &QPushButton::pressed);

        QGraphicsView view(&scene);
        view.resize(300, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The middle of the button is mapped from the proxy to the scene and then to the viewport,
        // because the view centres a scene smaller than itself.
        const QPoint onButton = view.mapFromScene(proxy->mapToScene(QPointF(100, 25)));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onButton);
        QCOMPARE(clicked.count(), 1);
        // The proxy reports the click itself and does not pass the press on, so the button never
        // emits its own signal.
        QCOMPARE(buttonPressed.count(), 0);
        // A press elsewhere afterwards is not routed to the proxy.
        const QPoint elsewhere = view.mapFromScene(proxy->mapToScene(QPointF(250, 80)));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, elsewhere);
        QCOMPARE(clicked.count(), 1);
    }

    void proxyWithoutAButtonStaysSilent()
    {
        QGraphicsScene scene;
        auto *proxy = new Vexo_GraphicsProxyWidget();
        proxy->setWidget(new QLabel(QStringLiteral("label")));
        scene.addItem(proxy);
        QSignalSpy clicked(proxy, &Vexo_GraphicsProxyWidget::clicked);
        // A bare press is sent directly to the proxy. Since the embedded widget is a label and not
        // a button, no signal may follow.
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        scene.sendEvent(proxy, &press);
        QCOMPARE(clicked.count(), 0);
    }
};

QTEST_MAIN(TestGraphicsItems)
#include "tst_graphicsitems.moc"
