/*
 * Builds the real ZR2200 window on the shipped data and follows its help entries, its schematic
 * display and its tutorial player to the files they lead to. The data is chosen once in
 * initTestCase, before a window exists; after that each test makes its own window. A ScriptedUi
 * stands beside every window, and where documents are opened its messages and openedUrls are the
 * evidence. The guide is compared with the menus in both directions, so an entry renamed on one
 * side alone fails.
 */
#include <QtTest>

#include <QAction>
#include <QGraphicsPixmapItem>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTableWidget>
#include <QTreeWidget>

#include "window/zr2200.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "help/vexo_tutorialplayer.h"
#include "testsupport.h"

// The help entries of the real device window on the shipped data: each one
// opens a document that is there, without a network.
class TestShippedDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the test functions, so no window is tried
        // without its data.
        QVERIFY(Vexo_Test::useShippedData());
    }

    void everyHelpEntryOpensAShippedPage()
    {
        // Declared before the window, so it is there while the window is built and is destroyed
        // after it.
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        // Drops what was recorded during construction, so the count of four below covers the
        // triggers alone.
        user.clear();
        for (const char *name : {"action_datasheet", "action_deviceUserGuide", "action_KXBUserGuide", "action_checkUpdate"}) {
            auto *action = window.findChild<QAction *>(QLatin1String(name));
            QVERIFY2(action, name);
            action->trigger();
        }
        // Checked before the count, so a failure prints the messages shown and not just a wrong
        // number.
        QVERIFY2(user.messages.isEmpty(), qPrintable(user.shown().join(QLatin1Char('\n'))));
        QCOMPARE(user.openedUrls.size(), 4);
        for (const QUrl &url : qAsConst(user.openedUrls)) {
            // toLocalFile() is empty for a URL that is not a file, so this check names the real
            // cause before the file checks run.
            QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
            QVERIFY2(QFileInfo(url.toLocalFile()).isFile(), qPrintable(url.toString()));
            QVERIFY2(QFileInfo(url.toLocalFile()).size() > 500, qPrintable(url.toString()));
        }
        // The data sheet of the ZR2200 is its register reference, which names
        // every register field of the map.
        const QString sheet = Vexo_Test::readFile(user.openedUrls.first().toLocalFile());
        // The first URL is the data sheet because action_datasheet is triggered first; changing
        // the order of the names above breaks this.
        QVERIFY(user.openedUrls.first().toLocalFile().endsWith(QLatin1String("docs/registers_zr2200.html")));
        for (const char *field : {"TIA_GAIN", "RLOAD", "REF_SOURCE", "INT_Z", "BIAS", "OP_MODE", "LOCK"})
            QVERIFY2(sheet.contains(QLatin1String(field)), field);
    }

    // The user's guide names every entry of the menus as "Menu ▸ Entry",
    // and every menu path it names is an entry the menus have.
    void guideNamesWhatTheMenusHave()
    {
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        QTextDocument page;
        page.setHtml(Vexo_Test::readFile(QStringLiteral("docs/guide/index.html")));
        // simplified() turns line breaks and runs of blanks into single spaces, so a menu path
        // wrapped in the HTML still matches.
        const QString text = page.toPlainText().simplified();
        QVERIFY(text.size() > 1000);
        // Menu texts carry "&" as the shortcut mark, which the page does not show: "&File" becomes
        // "File".
        auto plain = [](QString label) { return label.remove(QLatin1Char('&')).trimmed(); };
        QMap<QString, QStringList> menus;
        for (QAction *menuAction : window.menuBar()->actions()) {
            if (!menuAction->menu())
                continue;
            // operator[] creates the list, so a menu without entries still appears among the keys.
            QStringList &entries = menus[plain(menuAction->text())];
            for (QAction *entry : menuAction->menu()->actions()) {
                if (!entry->isSeparator() && !plain(entry->text()).isEmpty())
                    entries << plain(entry->text());
            }
        }
        // QMap returns its keys sorted, so the expected names are in alphabetical order, not in
        // that of the menu bar.
        QCOMPARE(QStringList(menus.keys()), QStringList({"Diagram", "Edit", "File", "Help", "RegisterMap"}));
        QVERIFY(menus.value(QStringLiteral("File")).contains(QStringLiteral("Runs...")));
        for (auto it = menus.constBegin(); it != menus.constEnd(); ++it) {
            for (const QString &entry : it.value()) {
                const QString path = it.key() + QStringLiteral(" \u25B8 ") + entry;
                QVERIFY2(text.contains(path), qPrintable(path));
            }
        }
        const QRegularExpression named(QStringLiteral("(\\w+) [\u25B8\u2192] "));
        for (auto match = named.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            // The plain text has no mark where an entry ends, so the rest of the text only has to
            // start with one of that menu's entries. An unknown menu word gives an empty list and
            // leaves known false.
            const QString after = text.mid(m.capturedEnd());
            bool known = false;
            for (const QString &entry : menus.value(m.captured(1)))
                known = known || after.startsWith(entry);
            QVERIFY2(known, qPrintable(m.captured(0) + after.left(30)));
        }
    }

    void schematicOfTheActiveSensorIsShipped()
    {
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        auto *types = window.findChild<QTableView *>(QStringLiteral("tableView_sensorType"));
        QVERIFY(types && types->model() && types->model()->rowCount() > 0);
        const QString type = types->model()->index(0, 0).data().toString();
        types->setCurrentIndex(types->model()->index(0, 0));
        window.updateSensorModel(types->model()->index(0, 0));
        auto *sensors = window.findChild<QTableView *>(QStringLiteral("tableView_sensor"));
        QVERIFY(sensors && sensors->model() && sensors->model()->rowCount() > 0);
        // The record is found by the type and the text in column 0, and its own field 0 is then
        // what activateSensor takes.
        const QSqlRecord record = window.findSensorRecord(type, sensors->model()->index(0, 0).data().toString());
        QVERIFY(!record.isEmpty());
        QVERIFY(window.activateSensor(type, record.value(0).toString()));
        // Messages and URLs from the activation do not count; only what showSchmatic does is
        // checked.
        user.clear();
        window.showSchmatic();
        QVERIFY2(user.messages.isEmpty(), qPrintable(user.shown().join(QLatin1Char('\n'))));
        QCOMPARE(user.openedUrls.size(), 1);
        QVERIFY(QFileInfo(user.openedUrls.first().toLocalFile()).isFile());
    }

    void tutorialsAndHelpStepsAreThere()
    {
        Vexo_Test::ScriptedUi user;
        ZR2200 window;
        Vexo_TutorialPlayer *player = nullptr;
        // The player is looked for among the top-level widgets, not the children of the window.
        // With several, the last one would be taken.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *p = qobject_cast<Vexo_TutorialPlayer *>(w))
                player = p;
        }
        QVERIFY(player);
        QVERIFY(!player->sources().isEmpty());
        for (const Phonon::MediaSource &source : player->sources()) {
            const QFileInfo file(source.url().toLocalFile());
            QVERIFY2(file.isFile(), qPrintable(source.url().toString()));
            QVERIFY2(file.size() < 1024 * 1024, qPrintable(source.url().toString()));
        }

        // A help step with a diagram symbol points at blocks of the real diagram.
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("tableWidget_helpBar"));
        auto *view = window.findChild<Vexo_GraphicsView *>(QStringLiteral("graphicsView"));
        // Row 1 is selected next, so the table must have it.
        QVERIFY(table && view && table->rowCount() > 2);
        table->setCurrentCell(1, 0);
        int shown = 0;
        const QList<QGraphicsItem *> items = view->items();
        for (QGraphicsItem *item : items) {
            if (auto *block = dynamic_cast<Vexo_GraphicsRegisterItem *>(item)) {
                // pointer() may be null, so it is tested before its visibility. Item visibility
                // does not depend on the view being on screen, so the window need not be shown.
                if (block->type() == Vexo_GraphicsRegisterItem::Block && block->pointer() && block->pointer()->isVisible())
                    ++shown;
            }
        }
        QVERIFY(shown > 0);
    }
};

QTEST_MAIN(TestShippedDocuments)
#include "tst_shippeddocuments.moc"
