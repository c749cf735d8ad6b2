#include <QtTest>

#include <QAction>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QScrollBar>
#include <QToolButton>

#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "help/vexo_documentviewer.h"
#include "base/vexo_savefile.h"
#include "openedwindow.h"
#include "testsupport.h"

namespace {

// The position of a step matters as much as its content: the first and last rows have no symbol
// but switch tabs, while the middle row without a symbol must not. The blanks in ' RLOAD ' check
// that symbols are trimmed before they are compared.
const char *const Fixture = R"SQL(
CREATE TABLE "Register" ("Category" TEXT, "Address" TEXT, "Title" TEXT, "Permission" TEXT);
CREATE TABLE "Symbol" ("Address" TEXT, "Symbol" TEXT, "StartBit" TEXT, "StopBit" TEXT, "Options" TEXT, "Reset Value" TEXT, "Channel" TEXT, "Description" TEXT, "Tooltip" TEXT);
CREATE TABLE "HelpBar" ("Step" TEXT, "Description" TEXT, "Symbol" TEXT);
INSERT INTO "HelpBar" VALUES ('Choose a sensor', 'first step', '');
INSERT INTO "HelpBar" VALUES ('Gain', 'the gain', 'GAIN');
INSERT INTO "HelpBar" VALUES ('Load', 'the load', ' RLOAD ');
INSERT INTO "HelpBar" VALUES ('Measure', 'press run', '');
INSERT INTO "HelpBar" VALUES ('Performance', 'read the tables', '');
CREATE TABLE "WelcomeWizard" ("Index" TEXT, "Category" TEXT, "File" TEXT);
INSERT INTO "WelcomeWizard" VALUES ('One', 'Start', 'one.webm');
)SQL";

using Window = Vexo_Test::Opened<Quorlin>;

// Three blocks: A for GAIN, B for GAIN and RLOAD, C for BIAS.
struct Blocks {
    // Plain pointers: the scene owns the items, so these are valid only as long as the view keeps
    // that scene.
    Vexo_GraphicsRegisterItem *a = nullptr;
    Vexo_GraphicsRegisterItem *b = nullptr;
    Vexo_GraphicsRegisterItem *c = nullptr;

    explicit Blocks(Vexo_GraphicsView *view)
    {
        // Adding to a scene that already exists leaves the window's own items in place; a new one
        // is made only when the view has none.
        if (!view->scene())
            view->setScene(new QGraphicsScene(view));
        a = add(view, QRectF(0, 0, 10, 10), {"GAIN"});
        b = add(view, QRectF(20, 0, 10, 10), {"GAIN", "RLOAD"});
        c = add(view, QRectF(40, 0, 10, 10), {"BIAS"});
    }
    // addItem() hands ownership of the item to the scene, so nothing here deletes it.
    static Vexo_GraphicsRegisterItem *add(Vexo_GraphicsView *view, const QRectF &rect, const QStringList &symbols)
    {
        auto *item = new Vexo_GraphicsRegisterItem(rect);
        item->setSymbols(symbols);
        view->scene()->addItem(item);
        return item;
    }
    // Gives one character per block in the order a, b, c: 'x' where the item's pointer is visible,
    // '-' where it is hidden. With GAIN selected, a and b carry the symbol and c does not, so the
    // result is "xx-".
    QString marks() const
    {
        QString s;
        for (const Vexo_GraphicsRegisterItem *item : {a, b, c})
            s += item->pointer()->isVisible() ? QLatin1Char('x') : QLatin1Char('-');
        return s;
    }
};

} // namespace

class TestHelpBar : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all the tests, which is enough because no test here rebuilds the database.
    void initTestCase()
    {
        // The helper returns an error text, which QVERIFY2 prints if the build fails.
        const QString error = Vexo_Test::buildDatabase(QStringLiteral("db_zr2200.sqlite"), QString::fromUtf8(Fixture));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void tableListsTheStepsReadOnly()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        QCOMPARE(window.ui.tableWidget_helpBar->rowCount(), 5);
        QCOMPARE(window.ui.tableWidget_helpBar->item(0, 0)->text(), QStringLiteral("Choose a sensor"));
        QCOMPARE(window.ui.tableWidget_helpBar->item(4, 0)->text(), QStringLiteral("Performance"));
        // Selecting must stay possible because it is what triggers a step; only editing is ruled
        // out.
        const Qt::ItemFlags flags = window.ui.tableWidget_helpBar->item(2, 0)->flags();
        QVERIFY(flags & Qt::ItemIsSelectable);
        QVERIFY(flags & Qt::ItemIsEnabled);
        QVERIFY(!(flags & Qt::ItemIsEditable));
        window.setupHelpBar(); // again, as after reopening the database
        // Still 5 and not 10: the second set-up replaces the rows instead of appending to them.
        QCOMPARE(window.ui.tableWidget_helpBar->rowCount(), 5);
    }

    void stepsBringTheirPartToTheFront()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // The blocks are added after the window has been set up, so marking has to look the items
        // up at the time a step is chosen.
        Blocks blocks(window.ui.graphicsView);
        // Index 1 on the left is the help bar and index 0 the performance tab. In the centre, 0 is
        // the diagram and 2 the sensor database.
        window.ui.tabWidget_left->setCurrentIndex(1);
        // Starts on a central tab that no step leads to, so the moves to 2 and 0 below cannot pass
        // by accident.
        window.ui.tabWidget_centralWidget->setCurrentIndex(1);

        window.ui.tableWidget_helpBar->setCurrentCell(0, 0); // first row, no symbol: the sensor database
        QCOMPARE(window.ui.textBrowser_helpBar->toPlainText(), QStringLiteral("first step"));
        QCOMPARE(window.ui.tabWidget_centralWidget->currentIndex(), 2);
        QCOMPARE(blocks.marks(), QStringLiteral("---"));

        window.ui.tableWidget_helpBar->setCurrentCell(1, 0); // GAIN: the diagram with its blocks marked
        QCOMPARE(window.ui.textBrowser_helpBar->toPlainText(), QStringLiteral("the gain"));
        QCOMPARE(window.ui.tabWidget_centralWidget->currentIndex(), 0);
        QCOMPARE(blocks.marks(), QStringLiteral("xx-"));

        window.ui.tableWidget_helpBar->setCurrentCell(2, 0); // RLOAD (blanks around it in the table)
        // Only b lists RLOAD, so the mark on a from the previous step must also have been taken
        // away.
        QCOMPARE(blocks.marks(), QStringLiteral("-x-"));

        // Leaves the diagram on purpose: the next step must clear the marks yet stay on this tab,
        // while a step with a symbol would move back to index 0.
        window.ui.tabWidget_centralWidget->setCurrentIndex(1);
        window.ui.tableWidget_helpBar->setCurrentCell(3, 0); // a middle row without symbol
        QCOMPARE(window.ui.textBrowser_helpBar->toPlainText(), QStringLiteral("press run"));
        QCOMPARE(blocks.marks(), QStringLiteral("---"));
        QCOMPARE(window.ui.tabWidget_centralWidget->currentIndex(), 1);
        QCOMPARE(window.ui.tabWidget_left->currentIndex(), 1);

        window.ui.tableWidget_helpBar->setCurrentCell(4, 0); // last row: the performance tables
        QCOMPARE(window.ui.tabWidget_left->currentIndex(), 0);
        QCOMPARE(window.ui.textBrowser_helpBar->toPlainText(), QStringLiteral("read the tables"));

        // The last step moved the left side to index 0, so the help bar is brought back before the
        // next steps are tried.
        window.ui.tabWidget_left->setCurrentIndex(1);
        window.ui.tableWidget_helpBar->setCurrentCell(1, 0);
        QCOMPARE(blocks.marks(), QStringLiteral("xx-"));
        window.ui.tableWidget_helpBar->setCurrentCell(0, 0); // back to the first row hides the marks
        QCOMPARE(blocks.marks(), QStringLiteral("---"));
        QCOMPARE(window.ui.tabWidget_centralWidget->currentIndex(), 2);
    }

    void columnOnlyChangeDoesNothing()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        Blocks blocks(window.ui.graphicsView);
        window.ui.tableWidget_helpBar->setCurrentCell(1, 0);
        // A marker text that no step contains; if the step were applied again, "the gain" would
        // overwrite it.
        window.ui.textBrowser_helpBar->setPlainText(QStringLiteral("unchanged"));
        window.ui.tabWidget_centralWidget->setCurrentIndex(1);
        // The arguments are the current row and column followed by the previous row and column, as
        // in the table's currentCellChanged signal. The row stays at 1 and only the column goes
        // from 0 to 1, so nothing may be refreshed.
        window.updateHelpBar(1, 1, 1, 0);
        QCOMPARE(window.ui.textBrowser_helpBar->toPlainText(), QStringLiteral("unchanged"));
        QCOMPARE(window.ui.tabWidget_centralWidget->currentIndex(), 1);
        QCOMPARE(blocks.marks(), QStringLiteral("xx-"));
    }

    void marksFollowTheLeftTabs()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        Blocks blocks(window.ui.graphicsView);
        window.ui.tabWidget_left->setCurrentIndex(1);
        window.ui.tableWidget_helpBar->setCurrentCell(1, 0);
        QCOMPARE(blocks.marks(), QStringLiteral("xx-"));
        window.ui.tabWidget_left->setCurrentIndex(0); // performance tab in front
        QCOMPARE(blocks.marks(), QStringLiteral("---"));
        // Emptied so that the text found after the tab change can only come from the step being
        // applied again.
        window.ui.textBrowser_helpBar->clear();
        window.ui.tabWidget_left->setCurrentIndex(1); // help bar back in front
        QCOMPARE(blocks.marks(), QStringLiteral("xx-"));
        QCOMPARE(window.ui.textBrowser_helpBar->toPlainText(), QStringLiteral("the gain"));

        window.ui.tableWidget_helpBar->setCurrentCell(4, 0); // the last step moves to the performance tab itself
        QCOMPARE(window.ui.tabWidget_left->currentIndex(), 0);
        // The last step is an exception to being applied again on return: doing so would overwrite
        // this text with "read the tables" and lead straight back to the performance tab.
        window.ui.textBrowser_helpBar->setPlainText(QStringLiteral("kept"));
        window.ui.tabWidget_left->setCurrentIndex(1);
        QCOMPARE(window.ui.textBrowser_helpBar->toPlainText(), QStringLiteral("kept"));
    }

    // With no current row there is no step to apply, so changing tabs in both directions must
    // leave the text alone.
    void noCurrentRowIgnoresTheTabs()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        window.ui.textBrowser_helpBar->setPlainText(QStringLiteral("kept"));
        // Two changes are made because setting the index that is already current emits no signal.
        window.ui.tabWidget_left->setCurrentIndex(0);
        window.ui.tabWidget_left->setCurrentIndex(1);
        QCOMPARE(window.ui.textBrowser_helpBar->toPlainText(), QStringLiteral("kept"));
    }

    void aboutShowsEveryVersion()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // Triggered by object name, so the connection between the menu action and its slot is
        // tested too.
        window.findChild<QAction *>(QStringLiteral("action_about"))->trigger();
        QCOMPARE(user.messages.size(), 1);
        const Vexo_Ui::Message &m = user.messages.first();
        QVERIFY(m.about);
        QCOMPARE(m.title, QStringLiteral("Quorlin"));
        // Nothing has supplied version numbers to this window, so each entry falls back to N/A
        // instead of being left out.
        QCOMPARE(m.text, QStringLiteral("Quorlin for ZR2200\n\n\nGUI Version : N/A\nDLL Version : N/A\nFirmware Version : N/A\n"
                                        "DUT Version : N/A\nFPGA Version : N/A"));
    }

    void documentsOpenTheirAddresses()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // The expected addresses are absolute and start from the working directory.
        const QString docs = QDir::current().absoluteFilePath(QStringLiteral("docs"));
        window.showDatasheet();
        window.showDeviceUserGuide();
        window.showKXBUserGuide();
        window.checkUpdate();
        QCOMPARE(user.openedUrls.size(), 4);
        QCOMPARE(user.openedUrls.at(0), QUrl::fromLocalFile(docs + QStringLiteral("/registers_ZR2200.html")));
        QUrl guide = QUrl::fromLocalFile(docs + QStringLiteral("/guide/index.html"));
        // The fragment is set separately because fromLocalFile() would treat a '#' as part of the
        // file name and encode it.
        guide.setFragment(QStringLiteral("ZR2200"));
        QCOMPARE(user.openedUrls.at(1), guide);
        QCOMPARE(user.openedUrls.at(2), QUrl::fromLocalFile(docs + QStringLiteral("/guide/kxb.html")));
        QCOMPARE(user.openedUrls.at(3), QUrl::fromLocalFile(docs + QStringLiteral("/guide/update.html")));
        QCOMPARE(QUrl(window.documentAddress(QStringLiteral("evaluationBoardGuideAddress"))),
                 QUrl::fromLocalFile(docs + QStringLiteral("/guide/index.html")));
        // The raw address still holds the %1 marker; showDatasheet() fills in the device, which
        // gives registers_ZR2200.html above.
        QVERIFY(window.documentAddress(QStringLiteral("datasheetAddress")).contains(QLatin1String("%1")));
        // An unknown key gives an empty address and no message.
        QVERIFY(window.documentAddress(QStringLiteral("noSuchDocument")).isEmpty());
        QVERIFY(user.messages.isEmpty());
    }

    // A desktop without a program to open documents: pages and pictures of
    // docs open in the program's own viewer, which follows the links
    // between them and hands any other link back to the desktop; anything
    // else says that no program was found and where the file is.
    void documentsWithoutADesktopOpener_data()
    {
        QTest::addColumn<QString>("address"); // in docs, or a web page; empty: the KXB guide's default
        QTest::addColumn<QString>("shown");   // the viewer's title; empty: not shown
        QTest::addColumn<QString>("message");
        QTest::newRow("HTML guide") << "" << "KXB board guide - Quorlin" << "";
        QTest::newRow("place on a page") << "guide/index.html#ZR2200" << "User guide - Quorlin" << "";
        QTest::newRow("picture") << "board.svg" << "board.svg - Quorlin" << "";
        QTest::newRow("PDF") << "kxb.pdf" << ""
                             << "Open Error|No program to open kxb.pdf was found.\nThe file is %docs/kxb.pdf";
        QTest::newRow("missing page") << "guide/absent.html" << ""
                                      << "Open Error|The document %docs/guide/absent.html is missing.";
        QTest::newRow("web page") << "https://example.invalid/kit" << ""
                                  << "Open Error|No program to open https://example.invalid/kit was found.";
    }
    void documentsWithoutADesktopOpener()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        const QString docs = QDir::current().absoluteFilePath(QStringLiteral("docs"));
        QVERIFY(QDir().mkpath(docs + QStringLiteral("/guide")));
        // The 200 paragraphs before the ZR2200 heading push it below the first screenful, and the
        // 200 after it leave enough page to scroll it into view. Without them the scroll check
        // further down would have nothing to measure.
        const QList<QPair<QString, QByteArray>> files = {
            {"guide/kxb.html", "<html><head><title>KXB board guide</title></head><body><p>KXB</p>"
                               "<a href=\"index.html#ZR2200\">guide</a> <a href=\"https://example.invalid/x\">web</a>"
                               " <a href=\"../kxb.pdf\">pdf</a></body></html>"},
            {"guide/index.html", "<html><head><title>User guide</title></head><body><h1>Guide</h1>"
                                 + QByteArray("<p>text</p>").repeated(200) + "<h3 id=\"ZR2200\">ZR2200</h3>"
                                 + QByteArray("<p>more</p>").repeated(200) + "</body></html>"},
            {"board.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                          "<rect width=\"40\" height=\"20\"/></svg>"},
            {"kxb.pdf", "%PDF-1.4\n"}};
        // Written again for every row, so each one starts from the same pages.
        for (const auto &file : files)
            QVERIFY(Vexo_SaveFile::save(docs + QLatin1Char('/') + file.first, file.second));
        // Turns a row's path into a file URL. The part before '#' goes through fromLocalFile() and
        // the fragment is appended afterwards: guide/index.html#ZR2200 becomes the URL of
        // docs/guide/index.html followed by #ZR2200. Web addresses and the empty default pass
        // through unchanged.
        if (!address.isEmpty() && !address.startsWith(QLatin1String("https:")))
            address = QUrl::fromLocalFile(docs + QLatin1Char('/') + address.section(QLatin1Char('#'), 0, 0)).toString()
                      + (address.contains(QLatin1Char('#')) ? QLatin1Char('#') + address.section(QLatin1Char('#'), 1) : QString());
        message.replace(QStringLiteral("%docs"), docs);

        Vexo_Test::ScriptedUi user;
        // Makes each request to the desktop fail while still recording it, which is what sends the
        // window to its own viewer or to a message.
        user.urlsOpen = false;
        Window window;
        // The setting is replaced only when the row names an address; otherwise the default for
        // the KXB guide is used.
        if (!address.isEmpty())
            window.settings.insert(QStringLiteral("kxbGuideAddress"), address);
        window.showKXBUserGuide();
        const QUrl url = address.isEmpty() ? QUrl::fromLocalFile(docs + QStringLiteral("/guide/kxb.html"))
                                           : QUrl(address, QUrl::TolerantMode);
        QCOMPARE(user.openedUrls, QList<QUrl>{url}); // the desktop was asked first
        // Null is acceptable in the rows that expect a message, because the viewer need not have
        // been created.
        auto *viewer = window.findChild<Vexo_DocumentViewer *>(QStringLiteral("Dialog_DocumentViewer"));
        if (shown.isEmpty()) {
            // shown() joins title and text with '|', the same form as the expected column.
            QCOMPARE(user.shown(), QStringList(message));
            QVERIFY(!viewer || !viewer->isVisible());
            return;
        }
        QCOMPARE(user.shown(), QStringList());
        // The viewer must not be modal, so the main window stays usable while a guide is open.
        QVERIFY(viewer && viewer->isVisible() && !viewer->isModal());
        QCOMPARE(viewer->windowTitle(), shown);
        QCOMPARE(viewer->document(), url);
        QTextBrowser *browser = viewer->findChild<QTextBrowser *>(QStringLiteral("textBrowser_document"));
        QVERIFY(browser);
        if (url.fileName() == QLatin1String("board.svg")) {
            QVERIFY(browser->toHtml().contains(QLatin1String("board.svg")));
            // The picture must be stored in the document as a decoded image under its own URL; a
            // reference in the HTML alone would display nothing.
            QVERIFY(!browser->document()->resource(QTextDocument::ImageResource, url).value<QImage>().isNull());
            return;
        }
        if (url.hasFragment()) {
            // Scrolled to the place, once the window has its size.
            QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);
            return;
        }
        // The link checks below fit only the KXB page, which is the one with links on it.
        if (url.fileName() != QLatin1String("kxb.html"))
            return;
        QVERIFY(browser->toPlainText().contains(QLatin1String("KXB")));
        // A link to another page is followed in the viewer, back goes back;
        // a web link and a PDF go to the desktop (which still has nothing).
        emit browser->anchorClicked(QUrl(QStringLiteral("index.html#ZR2200")));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("User guide - Quorlin"));
        viewer->findChild<QToolButton *>(QStringLiteral("toolButton_back"))->click();
        QCOMPARE(viewer->document(), url);
        // Forgets the first request, so the lists below hold only what the two links caused.
        user.clear();
        emit browser->anchorClicked(QUrl(QStringLiteral("https://example.invalid/x")));
        emit browser->anchorClicked(QUrl(QStringLiteral("../kxb.pdf")));
        // The relative link is resolved against the current page: ../kxb.pdf seen from
        // docs/guide/kxb.html is docs/kxb.pdf.
        QCOMPARE(user.openedUrls, QList<QUrl>({QUrl(QStringLiteral("https://example.invalid/x")),
                                              QUrl::fromLocalFile(docs + QStringLiteral("/kxb.pdf"))}));
        QCOMPARE(user.shown(), QStringList({"Open Error|No program to open https://example.invalid/x was found.",
                                            "Open Error|No program to open kxb.pdf was found.\nThe file is " + docs + "/kxb.pdf"}));
        // Links that are handed to the desktop leave the page in the viewer as it was, even when
        // the desktop cannot open them.
        QCOMPARE(viewer->document(), url);
    }

    // Addresses from the settings file reach the desktop only when they are
    // web pages or files inside docs; "%docs" stands for the address of docs.
    void onlyWebPagesAndShippedFilesAreOpened_data()
    {
        // The reason the refusal gives; none: the address is opened.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        const QString scheme = QStringLiteral("Only web pages (http, https) and files in the documents folder");
        const QString outside = QStringLiteral("Only files in the documents folder");
        QTest::newRow("http") << "http://example.invalid/kit" << QString();
        // The escaped blank, the query and the fragment must all reach the desktop unaltered.
        QTest::newRow("https") << "https://example.invalid/kit%20update?x=1#top" << QString();
        QTest::newRow("file in docs") << "%docs/guide/kxb.html" << QString();
        QTest::newRow("file in docs with a fragment") << "%docs/guide/kxb.html#ZR2200" << QString();
        QTest::newRow("missing file in docs") << "%docs/guide/absent.html" << QString(); // the desktop says it cannot
        // A link is judged by where it leads, and this one ends at guide/kxb.html inside docs.
        QTest::newRow("link within docs") << "%docs/alias.html" << QString();
        QTest::newRow("program") << "file:///usr/bin/xterm" << outside;
        QTest::newRow("script") << "javascript:alert(1)" << scheme;
        QTest::newRow("network share") << "smb://host/share" << scheme;
        QTest::newRow("file on another host") << "file://host/share/kxb.html" << "Files on other computers";
        QTest::newRow("web address without a host") << "https:kit.html" << "names no host";
        QTest::newRow("no scheme") << "docs/guide/kxb.html" << scheme;
        QTest::newRow("docs itself") << "%docs" << outside;
        // Two steps up from docs/guide end beside docs, at outside.html, which does exist there.
        // The refusal therefore comes from its place and not from a missing file.
        QTest::newRow("dot-dot out of docs") << "%docs/guide/../../outside.html" << outside;
        // %2E%2E is an encoded "..", so the path has to be decoded before its place is judged.
        QTest::newRow("encoded dot-dot out of docs") << "%docs/%2E%2E/outside.html" << outside;
        // The path of docsX begins with the same characters as that of docs, so comparing prefixes
        // without a separator would accept it.
        QTest::newRow("folder beside docs") << "%docsX/x.html" << outside;
        QTest::newRow("link out of docs") << "%docs/escape.html" << outside;
        QTest::newRow("file in a linked folder outside") << "%docs/bin/xterm" << outside;
        QTest::newRow("dot-dot after a link") << "%docs/bin/../outside.html" << outside; // the link's parent, not docs
        // The target does not exist, but the link points outside docs and is refused for that,
        // unlike the plain missing file above, which is passed on.
        QTest::newRow("dangling link") << "%docs/nowhere.html" << outside;
    }
    void onlyWebPagesAndShippedFilesAreOpened()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        const QString work = QDir::currentPath();
        QVERIFY(QDir().mkpath(QStringLiteral("docs/guide")));
        QVERIFY(QDir().mkpath(QStringLiteral("docsX")));
        QVERIFY(QDir().mkpath(QStringLiteral("bin")));
        for (const char *name : {"docs/guide/kxb.html", "outside.html", "docsX/x.html", "bin/xterm"}) {
            QFile f{QString::fromLatin1(name)};
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html></html>");
        }
        // Each pair is the target followed by the link to create. The first target is relative and
        // therefore resolved from the folder of the link, docs, not from the working directory.
        const QList<QPair<QString, QString>> links = {{"guide/kxb.html", "docs/alias.html"},
                                                      {work + "/outside.html", "docs/escape.html"},
                                                      {work + "/bin", "docs/bin"},
                                                      {work + "/absent.html", "docs/nowhere.html"}};
        // Links left by an earlier row are kept, since creating one again would fail. isSymLink()
        // also recognises the dangling link, which exists() would report as absent.
        for (const auto &link : links)
            QVERIFY(QFileInfo(link.second).isSymLink() || QFile::link(link.first, link.second));
        // Replaces the marker with a file URL, so %docsX/x.html turns into the address of the
        // neighbouring folder.
        address.replace(QStringLiteral("%docs"), QUrl::fromLocalFile(work + QStringLiteral("/docs")).toString());

        QDir::home().mkpath(QStringLiteral(".Quorlin"));
        QFile settings(QDir::homePath() + QStringLiteral("/.Quorlin/.Settings_ZR2200.xml"));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // One arg() call fills both attributes, so a %20 inside the address is not mistaken for
        // another marker. The escaping keeps characters such as & and quotes from breaking the
        // XML.
        settings.write(QStringLiteral("<config showTourOnStartup=\"0\" kxbGuideAddress=\"%1\" updateAddress=\"%1\"/>")
                           .arg(address.toHtmlEscaped())
                           .toUtf8());
        settings.close();

        Vexo_Test::ScriptedUi user;
        Window window;
        window.loadSettings();
        // An old date that is clearly not today, so it shows whether checkUpdate() recorded a
        // check.
        window.lastUpdateDate = QDate(2020, 5, 6);
        window.showKXBUserGuide();
        window.checkUpdate();
        const QUrl url(address, QUrl::TolerantMode);
        if (reason.isEmpty()) {
            // Two equal entries, one from the guide and one from the update page, since both
            // settings hold the same address.
            QCOMPARE(user.openedUrls, QList<QUrl>({url, url}));
            QVERIFY(user.messages.isEmpty());
            QCOMPARE(window.lastUpdateDate, QDate::currentDate());
            return;
        }
        QVERIFY(user.openedUrls.isEmpty());
        QCOMPARE(user.messages.size(), 2);
        QCOMPARE(user.messages.at(0).title, QStringLiteral("Open Error"));
        // The same refusal appears under a different title depending on the caller: "Open Error"
        // for the guide, "File Error" for the update page.
        QCOMPARE(user.messages.at(1).title, QStringLiteral("File Error"));
        for (const Vexo_Ui::Message &m : qAsConst(user.messages)) {
            QCOMPARE(m.icon, QMessageBox::Warning);
            // The first line quotes the address in fully encoded form; the reason is looked for
            // only in the lines after it, so text within the address cannot satisfy that check.
            QVERIFY2(m.text.startsWith(QStringLiteral("URL %1 is refused\n").arg(url.toString(QUrl::FullyEncoded))),
                     qPrintable(m.text));
            QVERIFY2(m.text.section(QLatin1Char('\n'), 1).contains(reason), qPrintable(m.text));
        }
        // A refused address does not count as an update check, so the date stays untouched.
        QCOMPARE(window.lastUpdateDate, QDate(2020, 5, 6));
    }

    void schematic_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("opens");
        // An empty name would resolve to the docs folder itself, so it has to be handled as no
        // schematic.
        QTest::newRow("none") << QString() << false;
        QTest::newRow("present") << "gas sensor.html" << true;
        QTest::newRow("missing") << "absent.pdf" << false;
        QTest::newRow("folder") << "sub" << false;
        QTest::newRow("outside docs") << "../outside.html" << false;
        QTest::newRow("folder beside docs") << "../docsX/x.html" << false; // its path begins with the path of docs
    }
    void schematic()
    {
        QFETCH(QString, file);
        QFETCH(bool, opens);
        QDir().mkpath(QStringLiteral("docs/sub"));
        QDir().mkpath(QStringLiteral("docsX"));
        // The files outside docs really exist, so the rows that name them fail because of their
        // place. The blank in "gas sensor.html" checks that such a name survives the conversion to
        // a URL.
        for (const char *name : {"docs/gas sensor.html", "outside.html", "docsX/x.html"}) {
            QFile f{QString::fromLatin1(name)};
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html></html>");
        }
        Vexo_Test::ScriptedUi user;
        Window window;
        // Set directly on the window, so no sensor has to be chosen first.
        window.schematicFile = file;
        window.showSchmatic();
        if (opens) {
            QVERIFY(user.messages.isEmpty());
            QCOMPARE(user.openedUrls, QList<QUrl>({QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("docs/") + file))}));
        } else {
            QVERIFY(user.openedUrls.isEmpty());
            // No name, a missing file, a folder and a place outside docs all give the same
            // message, and nothing is sent to the desktop.
            QCOMPARE(user.shown(), QStringList(QStringLiteral("File not found|No schematic file found for this sensor")));
            QCOMPARE(user.messages.first().icon, QMessageBox::Warning);
        }
    }

    void tutorialActionShowsTheTourAndTheTourLeadsToThePlayer()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        QWidget *tour = nullptr;
        QWidget *player = nullptr;
        // Both dialogs already exist after the window is constructed, though hidden. They are
        // looked up among the application's top-level widgets by object name.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Dialog_FeatureTour"))
                tour = w;
            if (w->objectName() == QLatin1String("Dialog_TutorialPlayer"))
                player = w;
        }
        QVERIFY(tour && player);
        window.findChild<QAction *>(QStringLiteral("action_welcomeWizard"))->trigger();
        QVERIFY(tour->isVisible());
        // The tour must leave the main window usable, so it is shown without being modal.
        QVERIFY(!static_cast<QDialog *>(tour)->isModal());
        QVERIFY(user.dialogTitles.isEmpty());
        // Accepting the tour is what brings up the player.
        static_cast<QDialog *>(tour)->accept();
        QVERIFY(player->isVisible());
        // Closed explicitly so that it does not stay on screen after the test.
        player->close();
    }
};

// Supplies main() with a QApplication, which has to exist before any of the windows above is
// constructed.
QTEST_MAIN(TestHelpBar)
#include "tst_helpbar.moc"
