/*
 * Checks how Vexo_GraphicsScene turns rows of the four Graphics tables into positioned items. A
 * test that needs rows first calls useDatabase, which writes a new database file and makes it the
 * default connection, and only then constructs the scene, because the constructor receives an
 * offset but no connection. The test then picks items out by type with itemsOfType and compares
 * their geometry, symbols, masks and pens with the values worked out from the row. A slot ending
 * in _data supplies the rows for the slot of the same name, and valueLists needs neither scene nor
 * database because it calls a static parser.
 */
#include <QtTest>


#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsscene.h"
#include "testsupport.h"

// Lets a QVariant, and with it a test data column, hold the expected lists of valueLists_data.
Q_DECLARE_METATYPE(QList<int>)

static const char *const tables = R"SQL(
CREATE TABLE GraphicsBlock (X TEXT, Y TEXT, Width TEXT, Height TEXT, Name TEXT, Symbol TEXT);
CREATE TABLE GraphicsText (X TEXT, Y TEXT, Width TEXT, Height TEXT, Name TEXT, Symbol TEXT, Mask TEXT, Color TEXT);
CREATE TABLE GraphicsShade (X TEXT, Y TEXT, Width TEXT, Height TEXT, TrianglePos TEXT, Name TEXT, Symbol TEXT, ShadeOption TEXT);
CREATE TABLE GraphicsLine (Start_X TEXT, Start_Y TEXT, End_Pos_X TEXT, End_Pos_Y TEXT, End_Neg_X TEXT, End_Neg_Y TEXT,
                           Name TEXT, Symbol TEXT, Mask TEXT, PosOption TEXT, NegOption TEXT, Color TEXT);
)SQL";

// The tables declare their columns as TEXT, so coordinates, masks and colours reach the scene as
// strings. That is why the tests can store '30.5', '0x0C' or 'abc' directly and check the parsing
// along with the placement.
class TestGraphicsScene : public QObject
{
    Q_OBJECT

    int fixture = 0;

    // Builds a database from the table definitions plus rows and makes it the
    // default connection.
    void useDatabase(const QString &rows, bool withTables = true)
    {
        // One test object serves the whole run, so the counter keeps growing and each call gets
        // its own file: scene1.sqlite, then scene2.sqlite. No test finds rows left by an earlier
        // one.
        const QString file = QStringLiteral("scene%1.sqlite").arg(++fixture);
        // Both helpers are expected to return an empty string; any other text appears in the
        // failure message.
        QCOMPARE(Vexo_Test::buildDatabase(file, (withTables ? QString::fromLatin1(tables) : QString()) + rows), QString());
        QCOMPARE(Vexo_Test::openDefaultDatabase(file), QString());
    }

    // Returns the matching items from the bottom of the stacking order to the top. The downcast
    // has no runtime check, so type must be a value that only Vexo_GraphicsRegisterItem reports.
    static QList<Vexo_GraphicsRegisterItem *> itemsOfType(const QGraphicsScene &scene, int type)
    {
        QList<Vexo_GraphicsRegisterItem *> result;
        const QList<QGraphicsItem *> all = scene.items(Qt::AscendingOrder);
        for (QGraphicsItem *item : all)
            if (item->type() == type)
                result.append(static_cast<Vexo_GraphicsRegisterItem *>(item));
        return result;
    }

private slots:
    void blockIsPlacedUnderTheOffset()
    {
        useDatabase(QStringLiteral("INSERT INTO GraphicsBlock VALUES ('10', '20', '30.5', '40', 'Gain', ' GAIN ,  OP   MODE,');"));
        Vexo_GraphicsScene scene(nullptr, 200, 0);
        const auto blocks = itemsOfType(scene, Vexo_GraphicsRegisterItem::Block);
        QCOMPARE(blocks.size(), 1);
        // The offset moves the position but not the size: 10 + 200 gives 210, 20 + 0 stays 20, and
        // the fractional width 30.5 survives.
        QCOMPARE(blocks.first()->rect(), QRectF(210, 20, 30.5, 40));
        QCOMPARE(blocks.first()->name(), QStringLiteral("Gain"));
        // The symbol text is split at commas, each part is trimmed and inner runs of blanks shrink
        // to one. The trailing comma yields an empty last entry, which is kept.
        QCOMPARE(blocks.first()->symbols(),
                 (QStringList{QStringLiteral("GAIN"), QStringLiteral("OP MODE"), QString()}));
        QCOMPARE(scene.getOffsetX(), 200.0);
        QCOMPARE(scene.getOffsetY(), 0.0);
    }

    void lineEndsAreShifted()
    {
        useDatabase(QStringLiteral("INSERT INTO GraphicsLine VALUES ('0', '0', '10', '0', '0', '10', 'Sw', 'GAIN, MODE', '0x0C', '1,x, 3', '', '');"));
        Vexo_GraphicsScene scene(nullptr, 200, 0);
        const auto lines = itemsOfType(scene, Vexo_GraphicsRegisterItem::Line);
        QCOMPARE(lines.size(), 1);
        Vexo_GraphicsRegisterItem *line = lines.first();
        // Lines move by a further (3, -3) on top of the offset: the start (0, 0) becomes (0 + 200
        // + 3, 0 + 0 - 3) = (203, -3). The positive and negative line share this start and differ
        // only in their ends.
        QCOMPARE(line->positiveLine(), QLineF(203, -3, 213, -3));
        QCOMPARE(line->negativeLine(), QLineF(203, -3, 203, 7));
        QCOMPARE(line->symbols(), (QStringList{QStringLiteral("GAIN"), QStringLiteral("MODE")}));
        QCOMPARE(line->mask(), 0x0Cu);
        // The part 'x' is not a number and is dropped without affecting its neighbours; the empty
        // negative option below gives an empty list.
        QCOMPARE(line->positiveValues(), (QList<int>{1, 3}));
        QVERIFY(line->negativeValues().isEmpty());
        // The row has an empty colour, so the line falls back to red.
        QCOMPARE(line->pen().color(), QColor(Qt::red));
        QCOMPARE(line->pen().width(), 1);
    }

    void shadeShapes_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QPolygonF>("shape");
        // Row rectangle: X 10, Y 20, 40 by 30, under offset (200, 0).
        const QPolygonF up({QPointF(230, 20), QPointF(250, 50), QPointF(210, 50)});
        // Each triangle has its tip at the middle of one edge and its base on the opposite edge.
        // Here the tip is at (250, 35), since 20 + 30 / 2 = 35. Point order matters, because
        // polygons are compared point by point.
        const QPolygonF right({QPointF(210, 20), QPointF(250, 35), QPointF(210, 50)});
        const QPolygonF down({QPointF(210, 20), QPointF(250, 20), QPointF(230, 50)});
        const QPolygonF left({QPointF(210, 35), QPointF(250, 20), QPointF(250, 50)});
        // A QPolygonF made from a rectangle is closed and has five points, the first repeated at
        // the end, whereas the triangles above have three.
        const QPolygonF rectangle(QRectF(210, 20, 40, 30));
        QTest::newRow("T") << "T" << up;
        QTest::newRow("top") << "top" << up;
        // Together with the rows around it this shows that leading blanks and case are ignored and
        // that the first letter decides, so "top" and "  t" both point up.
        QTest::newRow("t") << "  t" << up;
        QTest::newRow("R") << "Right" << right;
        QTest::newRow("b") << "b" << down;
        QTest::newRow("L") << "L" << left;
        QTest::newRow("empty") << "" << rectangle;
        // An unknown letter gives the full rectangle, just as an empty position does.
        QTest::newRow("other") << "x" << rectangle;
    }

    void shadeShapes()
    {
        QFETCH(QString, position);
        QFETCH(QPolygonF, shape);
        useDatabase(QStringLiteral("INSERT INTO GraphicsShade VALUES ('10', '20', '40', '30', '%1', 'Shade', ' GAIN,  MODE ', '1,x,3');")
                        .arg(position));
        Vexo_GraphicsScene scene(nullptr, 200, 0);
        const auto shades = itemsOfType(scene, Vexo_GraphicsRegisterItem::Shade);
        QCOMPARE(shades.size(), 1);
        QCOMPARE(shades.first()->polygon(), shape);
        // Unlike a block or a line, a shade keeps its symbol text as one entry. Blanks are tidied
        // but the comma stays, so the list has one element, not two.
        QCOMPARE(shades.first()->symbols(), QStringList{QStringLiteral("GAIN, MODE")});
        QCOMPARE(shades.first()->fillValues(), (QList<int>{1, 3}));
        QCOMPARE(shades.first()->name(), QStringLiteral("Shade"));
    }

    void valueLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("skips invalid") << "1,x,3" << QList<int>{1, 3};
        // Parts are read as hexadecimal after trimming: "a" is 10, "10" is 16 and "FF" is 255.
        QTest::newRow("hexadecimal") << " a, 10 ,FF" << QList<int>{10, 16, 255};
        QTest::newRow("empty") << "" << QList<int>{};
        // Empty parts are skipped here, while a block's symbol list keeps them.
        QTest::newRow("empty parts") << "2,,4" << QList<int>{2, 4};
    }

    void valueLists()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, values);
        QCOMPARE(Vexo_GraphicsScene::valueList(text), values);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<QColor>("lineColour");
        QTest::newRow("three parts") << "0, 128,255" << QColor(0, 128, 255) << QColor(0, 128, 255);
        // A colour needs three parts. With fewer, each kind of item uses its own default, black
        // for text and red for lines.
        QTest::newRow("two parts") << "10,20" << QColor(Qt::black) << QColor(Qt::red);
        QTest::newRow("empty") << "" << QColor(Qt::black) << QColor(Qt::red);
    }

    void colours()
    {
        QFETCH(QString, color);
        QFETCH(QColor, textColour);
        QFETCH(QColor, lineColour);
        // QString::arg replaces both occurrences of %1, so the text and the line get the same
        // colour string.
        useDatabase(QStringLiteral("INSERT INTO GraphicsText VALUES ('0', '0', '10', '10', 'T', 'GAIN', 'F', '%1');"
                                   "INSERT INTO GraphicsLine VALUES ('0', '0', '1', '0', '0', '1', 'L', 'GAIN', 'F', '', '', '%1');")
                        .arg(color));
        Vexo_GraphicsScene scene(nullptr, 0, 0);
        const auto texts = itemsOfType(scene, Vexo_GraphicsRegisterItem::Text);
        const auto lines = itemsOfType(scene, Vexo_GraphicsRegisterItem::Line);
        QCOMPARE(texts.size(), 1);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(texts.first()->pen().color(), textColour);
        QCOMPARE(lines.first()->pen().color(), lineColour);
        QCOMPARE(texts.first()->pen().color().alpha(), 255);
    }

    void textRows_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<unsigned int>("expected");
        // The mask is read as hexadecimal with or without the 0x prefix; text that cannot be
        // parsed gives 0, as an empty mask does.
        QTest::newRow("plain") << "0C" << 0x0Cu;
        QTest::newRow("prefixed") << "0x0C" << 0x0Cu;
        QTest::newRow("empty") << "" << 0u;
        QTest::newRow("invalid") << "zz" << 0u;
    }

    void textRows()
    {
        QFETCH(QString, mask);
        QFETCH(unsigned int, expected);
        useDatabase(QStringLiteral("INSERT INTO GraphicsText VALUES ('5', '6', '70', '20', 'Gain text', 'GAIN', '%1', '');").arg(mask));
        Vexo_GraphicsScene scene(nullptr, 200, 10);
        const auto texts = itemsOfType(scene, Vexo_GraphicsRegisterItem::Text);
        QCOMPARE(texts.size(), 1);
        // Text gets the plain offset without the extra shift of lines: 5 + 200 = 205 and 6 + 10 =
        // 16.
        QCOMPARE(texts.first()->rect(), QRectF(205, 16, 70, 20));
        QCOMPARE(texts.first()->text(), QString());
        QCOMPARE(texts.first()->mask(), expected);
        QCOMPARE(texts.first()->name(), QStringLiteral("Gain text"));
        // The item keeps only the bits inside its mask: 0xFF with mask 0x0C reads back as 0x0C,
        // and with mask 0 as 0.
        texts.first()->setItemValue(0xFF);
        QCOMPARE(texts.first()->value(), expected);
    }

    void blocksAreStackedOnTop()
    {
        // The four items overlap and the block is inserted first, so its place on top cannot come
        // from the order of the inserts.
        useDatabase(QStringLiteral(
            "INSERT INTO GraphicsBlock VALUES ('0', '0', '50', '50', 'B', 'GAIN');"
            "INSERT INTO GraphicsLine VALUES ('0', '0', '50', '0', '0', '50', 'L', 'GAIN', 'FF', '', '', '');"
            "INSERT INTO GraphicsText VALUES ('0', '0', '50', '50', 'T', 'GAIN', 'FF', '');"
            "INSERT INTO GraphicsShade VALUES ('0', '0', '50', '50', '', 'S', 'GAIN', '1');"));
        Vexo_GraphicsScene scene(nullptr, 0, 0);
        QList<int> order;
        const QList<QGraphicsItem *> all = scene.items(Qt::AscendingOrder);
        // Register items have types above UserType; the test skips built-in kinds such as the
        // block's pointer picture.
        for (QGraphicsItem *item : all)
            if (item->type() > QGraphicsItem::UserType)
                order.append(item->type());
        QCOMPARE(order, (QList<int>{Vexo_GraphicsRegisterItem::Shade, Vexo_GraphicsRegisterItem::Text,
                                    Vexo_GraphicsRegisterItem::Line, Vexo_GraphicsRegisterItem::Block}));
    }

    void missingTablesContributeNothing()
    {
        // Only the block table exists in this database. The reads of the other three tables must
        // yield no items and must not stop the block from being built.
        useDatabase(QStringLiteral("CREATE TABLE GraphicsBlock (X TEXT, Y TEXT, Width TEXT, Height TEXT, Name TEXT, Symbol TEXT);"
                                   "INSERT INTO GraphicsBlock VALUES ('1', '2', '3', '4', 'B', 'GAIN');"),
                    false);
        Vexo_GraphicsScene scene(nullptr, 0, 0);
        QCOMPARE(scene.items().size(), 2); // the block and its pointer picture
        QCOMPARE(itemsOfType(scene, Vexo_GraphicsRegisterItem::Block).size(), 1);
        QCOMPARE(itemsOfType(scene, Vexo_GraphicsRegisterItem::Block).first()->rect(), QRectF(1, 2, 3, 4));
    }

    void invalidNumbersReadAsZero()
    {
        useDatabase(QStringLiteral("INSERT INTO GraphicsBlock VALUES ('abc', NULL, '', '4', 'B', 'GAIN');"));
        Vexo_GraphicsScene scene(nullptr, 200, 0);
        const auto blocks = itemsOfType(scene, Vexo_GraphicsRegisterItem::Block);
        QCOMPARE(blocks.size(), 1);
        // 'abc', NULL and '' each read as 0, yet the row still produces an item and the offset
        // still applies, hence x = 0 + 200.
        QCOMPARE(blocks.first()->rect(), QRectF(200, 0, 0, 4));
    }

    // A coordinate or size that is not finite or lies far outside any chip
    // drawing reads as 0, like an invalid number; numbers within the bound
    // are kept.
    void numbersBeyondTheDrawingReadAsZero_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<double>("read");
        QTest::newRow("1e308") << "1e308" << 0.0;
        QTest::newRow("-1e308") << "-1e308" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        // The bound itself is included: 100000 is kept and 100001 becomes 0.
        QTest::newRow("just beyond") << "100001" << 0.0;
        QTest::newRow("at the bound") << "100000" << 100000.0;
        QTest::newRow("negative") << "-640" << -640.0;
    }
    void numbersBeyondTheDrawingReadAsZero()
    {
        QFETCH(QString, number);
        QFETCH(double, read);
        // One number fills each coordinate and size, except the line's start, which stays at 0 so
        // that the offset alone determines it.
        useDatabase(QStringLiteral("INSERT INTO GraphicsBlock VALUES ('%1', '%1', '%1', '%1', 'B', 'GAIN');"
                                   "INSERT INTO GraphicsText VALUES ('%1', '%1', '%1', '%1', 'T', 'GAIN', 'FF', '');"
                                   "INSERT INTO GraphicsShade VALUES ('%1', '%1', '%1', '%1', '', 'S', 'GAIN', '1');"
                                   "INSERT INTO GraphicsLine VALUES ('0', '0', '%1', '%1', '%1', '%1', 'L', 'GAIN', 'FF', '', '', '');")
                        .arg(number));
        Vexo_GraphicsScene scene(nullptr, 200, 0);
        // The scene's extent, from every item's box, stays near the drawing.
        QVERIFY(QRectF(-2e5, -2e5, 5e5, 5e5).contains(scene.itemsBoundingRect()));
        // For 100000 this is (100200, 100000) with sides of 100000, and for a rejected number an
        // empty rectangle at (200, 0). The sign is kept for sizes too, so -640 gives a rectangle
        // with negative width and height.
        const QRectF rect(200 + read, read, read, read);
        QCOMPARE(itemsOfType(scene, Vexo_GraphicsRegisterItem::Block).first()->rect(), rect);
        QCOMPARE(itemsOfType(scene, Vexo_GraphicsRegisterItem::Text).first()->rect(), rect);
        QCOMPARE(itemsOfType(scene, Vexo_GraphicsRegisterItem::Shade).first()->polygon(), QPolygonF(rect));
        Vexo_GraphicsRegisterItem *line = itemsOfType(scene, Vexo_GraphicsRegisterItem::Line).first();
        QCOMPARE(line->negativeLine(), QLineF(203, -3, 203 + read, -3 + read));
        // The box is normalised even when the line runs up and left: for -640 it starts at (-437,
        // -643) and measures 640 by 640. It has no margin for the pen.
        QCOMPARE(line->boundingRect(), QRectF(203 + qMin(0.0, read), -3 + qMin(0.0, read), qAbs(read), qAbs(read)));
    }
};

// Creates the application object and runs the slots. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestGraphicsScene)
#include "tst_graphicsscene.moc"
