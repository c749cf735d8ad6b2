/*
 * Tests Vexo_Xml, which parses XML within fixed limits and saves it. Table rows feed byte arrays
 * to the parser: accepted input is compared with the document written back, refused input with the
 * reported line and with a target document that must stay as it was. Further tests hold the size
 * limit to the byte, from memory and from a device, and check that a save either replaces its
 * target whole or leaves it alone. The save tests share the current directory and leave files in
 * it, so their order matters: one of them lists the directory and expects a single file.
 */
#include <QtTest>

#include <QBuffer>

#include "base/vexo_xml.h"
#include "testsupport.h"

namespace {

QByteArray nested(int depth)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

} // namespace

class TestXmlReader : public QObject
{
    Q_OBJECT

private slots:
    void accepts_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected"); // the document written back without indentation
        QTest::newRow("declaration and attributes")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\"><c b=\"x y\"/></r>")
            << "<r a=\"1\"><c b=\"x y\"/></r>";
        // Character 65 and hexadecimal 42 come back as A and B. Written back, the less-than sign
        // and the ampersand stay escaped in the attribute, while the greater-than sign and the
        // quote in element text come out plain.
        QTest::newRow("predefined entities and character references")
            << QByteArray("<r a=\"&lt;&amp;&#65;&#x42;\">&gt;&quot;</r>") << "<r a=\"&lt;&amp;AB\">>\"</r>";
        QTest::newRow("whitespace dropped, text kept")
            << QByteArray("<r>\n    <c>  text  </c>\n</r>") << "<r><c>  text  </c></r>";
        QTest::newRow("cdata and comment")
            << QByteArray("<r><!--note--><![CDATA[<raw>]]></r>") << "<r><!--note--><![CDATA[<raw>]]></r>";
        QTest::newRow("doctype without entities") << QByteArray("<!DOCTYPE r>\n<r/>") << "<r/>";
        // The byte E9 is read as Latin-1 because the declaration says so, and comes back as
        // U+00E9, in UTF-8 the two bytes C3 A9.
        QTest::newRow("latin-1 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xe9\"/>") << QString::fromUtf8("<r a=\"\xc3\xa9\"/>");
        // The innermost element is empty and is written back in its short form, so the expected
        // text swaps that one pair; every pair around it holds a child and stays.
        QTest::newRow("deepest allowed") << nested(Vexo_Xml::MaxDepth)
                                         << QString::fromLatin1(nested(Vexo_Xml::MaxDepth)).replace(QLatin1String("<e></e>"), QLatin1String("<e/>"));
    }
    void accepts()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        QDomDocument doc;
        Vexo_Xml::ParseError error;
        QVERIFY2(Vexo_Xml::parse(input, doc, &error), qPrintable(error.message));
        // An indent of -1 keeps toString from adding line breaks or spaces, so what is compared is
        // what the parser kept.
        QString text = doc.toString(-1);
        QCOMPARE(text.trimmed(), expected);
    }

    void rejects_data()
    {
        QTest::addColumn<QByteArray>("input");
        // A row gives -1 where the reported line is not checked; 0 is compared like any other
        // number.
        QTest::addColumn<int>("line");
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("text only") << QByteArray("hello") << -1;
        QTest::newRow("mismatched tag") << QByteArray("<r>\n<a></b></r>") << 2;
        QTest::newRow("two roots") << QByteArray("<r/><s/>") << 1;
        QTest::newRow("entity declaration") << QByteArray("<!DOCTYPE r [<!ENTITY x \"y\">]><r>&x;</r>") << 1;
        QTest::newRow("parameter entity") << QByteArray("<!DOCTYPE r [<!ENTITY % p \"y\">]><r/>") << 1;
        QTest::newRow("undeclared entity") << QByteArray("<r>&x;</r>") << 1;
        QTest::newRow("one level too deep") << nested(Vexo_Xml::MaxDepth + 1) << 1;
        QByteArray many = "<r>";
        // The loop includes MaxElements itself, so it adds MaxElements + 1 children, and the root
        // comes on top of them.
        for (int i = 0; i <= Vexo_Xml::MaxElements; ++i)
            many += "<e/>";
        many += "</r>";
        QTest::newRow("too many elements") << many << 1;
        QTest::newRow("too large") << QByteArray("<r>" + QByteArray(Vexo_Xml::MaxFileSize, 'x') + "</r>") << 0;
    }
    void rejects()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, line);
        QDomDocument doc;
        // The target starts with content of its own, so a parser that cleared or half filled it
        // before failing would be noticed at the end.
        doc.setContent(QStringLiteral("<kept/>"));
        Vexo_Xml::ParseError error;
        QVERIFY(!Vexo_Xml::parse(input, doc, &error));
        QVERIFY(!error.message.isEmpty());
        if (line >= 0)
            QCOMPARE(error.line, line);
        QCOMPARE(doc.documentElement().tagName(), QStringLiteral("kept")); // untouched on failure
    }

    // The limit itself is allowed: a file of exactly that many bytes parses,
    // from memory and from a device.
    void fileOfExactlyTheLimitParses()
    {
        // The opening tag takes 3 bytes and the closing tag 4, so 7 fewer blanks bring the total
        // to the limit exactly.
        QByteArray data = "<r>" + QByteArray(int(Vexo_Xml::MaxFileSize) - 7, ' ') + "</r>";
        QCOMPARE(qint64(data.size()), Vexo_Xml::MaxFileSize);
        QDomDocument doc;
        QVERIFY(Vexo_Xml::parse(data, doc));
        QCOMPARE(doc.documentElement().tagName(), QStringLiteral("r"));
        // The buffer works on data itself and keeps no copy, so data has to outlive it unchanged.
        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QDomDocument fromDevice;
        QVERIFY(Vexo_Xml::parse(&buffer, fromDevice));
        QCOMPARE(fromDevice.documentElement().tagName(), QStringLiteral("r"));
    }

    void deviceIsReadOnlyUpToTheLimit()
    {
        // With its tags the input is 7 bytes over the limit. One byte past the limit is enough to
        // know it is too large, so the position must end at MaxFileSize + 1 with the last 6 bytes
        // unread.
        QByteArray data = "<r>" + QByteArray(Vexo_Xml::MaxFileSize, ' ') + "</r>";
        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QDomDocument doc;
        Vexo_Xml::ParseError error;
        QVERIFY(!Vexo_Xml::parse(&buffer, doc, &error));
        QCOMPARE(buffer.pos(), qint64(Vexo_Xml::MaxFileSize + 1));
    }

    // A save whose file cannot be put in place at the end (a directory in
    // the way) reports the failure and leaves what is there as it was.
    void saveReportsAFailedCommit()
    {
        const QString name = QDir::current().absoluteFilePath(QStringLiteral("blocked.xml"));
        const QString inTheWay = Vexo_Test::makeUncommittable(name);
        QVERIFY(!inTheWay.isEmpty());
        // Taken once the obstacle is in place and before the save, so the same listing afterwards
        // shows that no temporary file was left behind.
        const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QDomDocument doc;
        doc.appendChild(doc.createElement(QStringLiteral("root")));
        QVERIFY(!Vexo_Xml::save(name, doc));
        QVERIFY(QFileInfo(inTheWay).isDir());
        QCOMPARE(QDir(inTheWay).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"content"}));
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), before);
    }

    void saveWritesDeclarationAndIndentationAtomically()
    {
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("root"));
        QDomElement child = doc.createElement(QStringLiteral("child"));
        // The literal is split because C is a hexadecimal digit and would otherwise be read as
        // part of the escape before it.
        child.setAttribute(QStringLiteral("name"), QString::fromUtf8("\xc2\xb0""C"));
        root.appendChild(child);
        doc.appendChild(root);
        Vexo_Xml::addDeclaration(doc);
        QVERIFY(Vexo_Xml::save(QStringLiteral("out.xml"), doc));
        QFile file(QStringLiteral("out.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // The bytes are compared raw, which fixes the UTF-8 encoding, the indent of four blanks
        // and the bare line feeds, the last one included.
        QCOMPARE(written, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n    <child name=\"\xc2\xb0""C\"/>\n</root>\n"));
        file.close();

        // A target that cannot be replaced leaves what was there.
        QDir().mkpath(QStringLiteral("folder.xml"));
        QVERIFY(!Vexo_Xml::save(QStringLiteral("folder.xml"), doc));
        QVERIFY(QFileInfo(QStringLiteral("folder.xml")).isDir());
        QVERIFY(!Vexo_Xml::save(QStringLiteral("no/such/folder/x.xml"), doc));
        // Hidden files are listed too, so a leftover temporary file would show. The check needs a
        // directory without other files, so a test that leaves a file there has to come after this
        // one.
        const QStringList left = QDir::current().entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList(QStringLiteral("out.xml")));
    }

    void namesAndWritableText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("name");
        // The text with each character XML cannot carry replaced by U+FFFD. This is separate from
        // being a name: "2x" is no name but stays as it is.
        QTest::addColumn<QString>("writable");
        QTest::newRow("plain name") << "helpBarOnTop" << true << "helpBarOnTop";
        QTest::newRow("with a prefix, dash, dot, digits") << "q:run-limit.2" << true << "q:run-limit.2";
        QTest::newRow("letters of other scripts") << QString::fromUtf8("Gr\xc3\xb6\xc3\x9f""e_\xce\xb1") << true
                                                  << QString::fromUtf8("Gr\xc3\xb6\xc3\x9f""e_\xce\xb1");
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("starts with a digit") << "2x" << false << "2x";
        QTest::newRow("blank") << "a b" << false << "a b";
        QTest::newRow("control character") << QStringLiteral("a\x01" "b") << false << QStringLiteral("a\uFFFDb");
        // Built from a QChar because a string literal cannot name a lone surrogate. Half a pair is
        // no character, so it is replaced by itself and the x after it stays.
        QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) + QLatin1String("x") << false << QStringLiteral("\uFFFDx");
        QTest::newRow("U+FFFE") << QStringLiteral("a\uFFFE") << false << QStringLiteral("a\uFFFD");
        QTest::newRow("a character beyond the BMP") << QString::fromUcs4(U"a\U00010400") << true << QString::fromUcs4(U"a\U00010400");
        QTest::newRow("tab, line feed, return in text") << "a\tb\nc\rd" << false << "a\tb\nc\rd";
    }

    void namesAndWritableText()
    {
        QFETCH(QString, text);
        QFETCH(bool, name);
        QFETCH(QString, writable);
        QCOMPARE(Vexo_Xml::isName(text), name);
        QCOMPARE(Vexo_Xml::writableText(text), writable);
    }

    // What would not read again is not written: the old file stays.
    void saveReadsTheFileBackFirst()
    {
        const QString name = QDir::current().absoluteFilePath(QStringLiteral("checked.xml"));
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("<old/>");
        // Closing writes out the buffered bytes, so the old content is on disk before the first
        // save is tried.
        old.close();
        QString error;
        // The inner element is never closed, so reading the bytes back fails and the target is not
        // touched.
        QVERIFY(!Vexo_Xml::save(name, QByteArray("<config><a></config>"), &error));
        QVERIFY2(error.startsWith(QLatin1String("the program made a file it could not read again")), qPrintable(error));
        // A name the reader lets through but XML cannot carry.
        QVERIFY(!Vexo_Xml::save(name, QByteArray("<config a\x01" "b=\"1\"/>"), &error));
        // The control character in the name is itself shown as U+FFFD, so the message stays
        // printable.
        QCOMPARE(error, QStringLiteral("the program made a file with a name that XML cannot carry (a\uFFFDb); nothing was written"));
        QDomDocument doc;
        doc.appendChild(doc.createElement(QStringLiteral("config")));
        // The same name set through the DOM, which accepts it; the overload that takes a document
        // has to refuse it as well.
        doc.documentElement().setAttribute(QStringLiteral("a\x01" "b"), 1);
        QVERIFY(!Vexo_Xml::save(name, doc));
        // Checked after all three refused saves, so not one of them may have written. The save
        // that follows shows that the target could be replaced all along.
        QCOMPARE(Vexo_Test::readFile(name), QStringLiteral("<old/>"));
        QVERIFY(Vexo_Xml::save(name, QByteArray("<new/>")));
        QCOMPARE(Vexo_Test::readFile(name), QStringLiteral("<new/>"));
    }
};

QTEST_MAIN(TestXmlReader)
#include "tst_xmlreader.moc"
