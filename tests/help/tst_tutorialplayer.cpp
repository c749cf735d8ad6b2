/*
 * Checks the tutorial player: how it builds its tree and its playlist from a database table, and
 * how its buttons, clock and selection follow the media object. Loading reads the table through
 * the default connection, so a database has to be open before loadTutorials(). Tree entries and
 * media sources are two parallel lists in table order, and a click or a source change is
 * translated by the shared index. The handlers are called directly with chosen states and times,
 * so most checks do not depend on a video really playing.
 */
#include <QtTest>

#include <QLCDNumber>
#include <QSplitter>
#include <QSqlDatabase>
#include <QToolButton>
#include <QTreeWidget>

#include <phonon/MediaObject>
#include <phonon/VideoPlayer>

#include "help/vexo_tutorialplayer.h"
#include "testsupport.h"

namespace {

// The rows of one category are deliberately not next to each other and differ in case and blanks.
// One loose row has an empty category and the other NULL, since both have to be treated as having
// none.
const char *const Tutorials = R"SQL(
CREATE TABLE "WelcomeWizard" ("Index" TEXT, "Category" TEXT, "File" TEXT);
INSERT INTO "WelcomeWizard" VALUES ('Intro', '  Getting   started ', 'a.webm');
INSERT INTO "WelcomeWizard" VALUES ('Loose', '', 'b.webm');
INSERT INTO "WelcomeWizard" VALUES ('Second', 'GETTING STARTED', 'c.webm');
INSERT INTO "WelcomeWizard" VALUES ('Measure', 'Measurement', 'd.webm');
INSERT INTO "WelcomeWizard" VALUES ('Also loose', NULL, 'e.webm');
INSERT INTO "WelcomeWizard" VALUES ('Third', 'getting started', 'f.webm');
)SQL";

// Flattens the two levels of the tree into lines, with children indented by two blanks. A category
// and a video without one both appear unindented, so the order of the lines is what tells the
// tests where each belongs.
QStringList treeLines(const QTreeWidget *tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = tree->topLevelItem(i);
        lines << top->text(0);
        for (int c = 0; c < top->childCount(); ++c)
            lines << QStringLiteral("  ") + top->child(c)->text(0);
    }
    return lines;
}

} // namespace

class TestTutorialPlayer : public QObject
{
    Q_OBJECT

private:
    void openDatabase(const QString &file, const QString &sql)
    {
        // An empty string means success for both helpers. The file has to be built before the
        // default connection is opened on it, as the player reads through that connection.
        const QString error = Vexo_Test::buildDatabase(file, sql);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(Vexo_Test::openDefaultDatabase(file), QString());
    }

private slots:
    void initTestCase()
    {
        openDatabase(QStringLiteral("tutorials.sqlite"), QString::fromUtf8(Tutorials));
    }

    void cleanupTestCase()
    {
        // The false keeps Qt from opening the connection just to close it. The temporary handle is
        // gone at the end of this statement, as it must be before removeDatabase(), which warns
        // about connections still in use.
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }

    void layout()
    {
        Vexo_TutorialPlayer player;
        QCOMPARE(player.objectName(), QStringLiteral("Dialog_TutorialPlayer"));
        QCOMPARE(player.windowTitle(), QStringLiteral("Quorlin tutorial"));
        QCOMPARE(player.size(), QSize(777, 534));
        auto *splitter = player.findChild<QSplitter *>(QStringLiteral("splitter"));
        QVERIFY(splitter);
        QCOMPARE(splitter->orientation(), Qt::Horizontal);
        QVERIFY(!splitter->childrenCollapsible());
        auto *tree = player.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        QVERIFY(tree);
        QCOMPARE(tree->columnCount(), 1);
        QVERIFY(tree->isHeaderHidden());
        QCOMPARE(tree->minimumWidth(), 120);
        for (const char *name : {"widget_video", "seekSlider", "volumeSlider", "lcdNumber"})
            QVERIFY2(player.findChild<QWidget *>(QLatin1String(name)), name);
        // The video player, which talks to the sound server, comes with its
        // first use, inside its place in the splitter.
        QVERIFY(!player.findChild<QWidget *>(QStringLiteral("videoPlayer")));
        // This call creates the video player, so the check that it is absent has to stay before
        // it.
        QVERIFY(player.mediaObject());
        auto *video = player.findChild<Phonon::VideoPlayer *>(QStringLiteral("videoPlayer"));
        QVERIFY(video);
        QCOMPARE(video->parentWidget(), player.findChild<QWidget *>(QStringLiteral("widget_video")));
        // The start state equals the stopped state: only play can be pressed.
        const QList<QPair<QString, bool>> buttons = {{"toolButton_play", true}, {"toolButton_pause", false}, {"toolButton_stop", false}};
        for (const auto &b : buttons) {
            auto *button = player.findChild<QToolButton *>(b.first);
            QVERIFY2(button, qPrintable(b.first));
            QCOMPARE(button->isEnabled(), b.second);
            QCOMPARE(button->iconSize(), QSize(24, 24));
            QVERIFY(button->autoRaise());
        }
    }

    void treeGroupsByCategoryIgnoringCaseAndBlanks()
    {
        Vexo_TutorialPlayer player;
        player.show();
        // The splitter gets its real sizes only when the window is laid out, so the size check
        // further down needs an exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(&player));
        player.loadTutorials();
        auto *tree = player.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        // "  Getting   started " is reduced to "Getting started", and that first spelling names
        // the group that "GETTING STARTED" and "getting started" join. Groups and loose videos
        // keep the order in which they first appear, so "Also loose" comes last although the row
        // after it belongs to the first group.
        const QStringList expected = {"Getting started", "  Intro", "  Second", "  Third", "Loose", "Measurement", "  Measure",
                                      "Also loose"};
        QCOMPARE(treeLines(tree), expected);
        QCOMPARE(player.items().size(), 6);
        QCOMPARE(player.sources().size(), 6);
        // Entry i belongs to source i, in table order.
        const QStringList titles = {"Intro", "Loose", "Second", "Measure", "Also loose", "Third"};
        const QStringList files = {"a.webm", "b.webm", "c.webm", "d.webm", "e.webm", "f.webm"};
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(player.items().at(i)->text(0), titles.at(i));
            // The table holds bare file names; they are resolved against the videos folder in the
            // working directory.
            QCOMPARE(player.sources().at(i).url(), QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("videos/") + files.at(i))));
        }
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        // The list and the video share the splitter as 100 to 400: the list
        // takes the small part (the splitter fills its width and keeps the
        // list's minimum of 120), the video the rest.
        const QList<int> sizes = player.findChild<QSplitter *>(QStringLiteral("splitter"))->sizes();
        QCOMPARE(sizes.size(), 2);
        // The list may take at most a quarter of the two sizes together, which leaves room for its
        // minimum of 120. Sizes of 120 and 400 pass, as 4 * 120 = 480 is not above 520.
        QVERIFY2(sizes.at(0) >= 120 && 4 * sizes.at(0) <= sizes.at(0) + sizes.at(1),
                 qPrintable(QStringLiteral("%1 and %2").arg(sizes.at(0)).arg(sizes.at(1))));
        // All sources are queued, the first one is current.
        QCOMPARE(player.mediaObject()->currentSource(), player.sources().first());
        // The current source is not part of the queue, so six videos leave five waiting.
        QCOMPARE(player.mediaObject()->queue().size(), 5);
        // One tick per 1000 ms matches the clock, which shows whole seconds.
        QCOMPARE(player.mediaObject()->tickInterval(), qint32(1000));
    }

    void reloadingLeavesOneEntryPerVideo()
    {
        Vexo_TutorialPlayer player;
        player.loadTutorials();
        const QStringList first = treeLines(player.findChild<QTreeWidget *>(QStringLiteral("treeWidget")));
        // Loading has to replace the tree, both lists and the queue. If it only added to them,
        // three loads would give 18 entries, and the index shared by entries and sources would no
        // longer fit the table.
        player.loadTutorials();
        player.loadTutorials();
        QCOMPARE(treeLines(player.findChild<QTreeWidget *>(QStringLiteral("treeWidget"))), first);
        QCOMPARE(player.items().size(), 6);
        QCOMPARE(player.sources().size(), 6);
        QCOMPARE(player.mediaObject()->queue().size(), 5);
    }

    void timeShowsMinutesAndSecondsOfTheHour_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        // Milliseconds are cut off and not rounded: 999 ms is still second 0, and 59999 ms in the
        // next row is 59 s and not a full minute.
        QTest::newRow("under a second") << qint64(999) << "00:00";
        QTest::newRow("59.9 s") << qint64(59999) << "00:59";
        QTest::newRow("61 s") << qint64(61000) << "01:01";
        // The sum is 3723 s, or 62 min 3 s. Only the minutes within the hour are shown, so 62
        // becomes 02 and the hour is dropped.
        QTest::newRow("1 h 2 min 3 s") << qint64((3600 + 2 * 60 + 3) * 1000) << "02:03";
        QTest::newRow("59 min 59 s") << qint64((59 * 60 + 59) * 1000) << "59:59";
    }
    void timeShowsMinutesAndSecondsOfTheHour()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        Vexo_TutorialPlayer player;
        // The time is checked both as shown after a tick and as returned by the static function,
        // so the two cannot drift apart.
        player.tick(ms);
        QCOMPARE(player.timeText(), text);
        QCOMPARE(Vexo_TutorialPlayer::formatTime(ms), text);
    }

    void buttonsFollowTheState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("play");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<bool>("stop");
        QTest::newRow("playing") << int(Phonon::PlayingState) << false << true << true;
        QTest::newRow("paused") << int(Phonon::PausedState) << true << false << true;
        QTest::newRow("stopped") << int(Phonon::StoppedState) << true << false << false;
    }
    void buttonsFollowTheState()
    {
        QFETCH(int, state);
        QFETCH(bool, play);
        QFETCH(bool, pause);
        QFETCH(bool, stop);
        Vexo_TutorialPlayer player;
        // Start from the opposite of what is expected.
        player.findChild<QToolButton *>(QStringLiteral("toolButton_play"))->setEnabled(!play);
        player.findChild<QToolButton *>(QStringLiteral("toolButton_pause"))->setEnabled(!pause);
        player.findChild<QToolButton *>(QStringLiteral("toolButton_stop"))->setEnabled(!stop);
        // 75000 ms is 75 s, shown as 01:15. Setting a time before the state change reveals that
        // stopping resets the clock to 00:00, while playing and pausing leave it alone.
        player.tick(75000);
        player.stateChanged(static_cast<Phonon::State>(state), Phonon::LoadingState);
        QCOMPARE(player.findChild<QToolButton *>(QStringLiteral("toolButton_play"))->isEnabled(), play);
        QCOMPARE(player.findChild<QToolButton *>(QStringLiteral("toolButton_pause"))->isEnabled(), pause);
        QCOMPARE(player.findChild<QToolButton *>(QStringLiteral("toolButton_stop"))->isEnabled(), stop);
        QCOMPARE(player.timeText(), state == Phonon::StoppedState ? QStringLiteral("00:00") : QStringLiteral("01:15"));
    }

    void loadingAndBufferingChangeNothing()
    {
        Vexo_TutorialPlayer player;
        // Playing is set first, so the buttons are in a known state that differs from the one at
        // the start. The two passing states that follow must neither enable play nor reset the
        // clock.
        player.stateChanged(Phonon::PlayingState, Phonon::StoppedState);
        player.tick(5000);
        player.stateChanged(Phonon::BufferingState, Phonon::PlayingState);
        player.stateChanged(Phonon::LoadingState, Phonon::BufferingState);
        QVERIFY(!player.findChild<QToolButton *>(QStringLiteral("toolButton_play"))->isEnabled());
        QVERIFY(player.findChild<QToolButton *>(QStringLiteral("toolButton_stop"))->isEnabled());
        QCOMPARE(player.timeText(), QStringLiteral("00:05"));
    }

    void sourceChangeFollowsInTheTree()
    {
        Vexo_TutorialPlayer player;
        player.loadTutorials();
        auto *tree = player.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        // Gives the clock a value other than zero, so that its reset by the source change can be
        // seen.
        player.tick(42000);
        player.sourceChanged(player.sources().at(3));
        QCOMPARE(tree->currentItem(), player.items().at(3));
        QCOMPARE(player.timeText(), QStringLiteral("00:00"));
        // A source that is not in the list has no entry to select, so the selection stays on the
        // fourth video instead of being cleared or moved.
        player.sourceChanged(Phonon::MediaSource(QUrl::fromLocalFile(QStringLiteral("/elsewhere/x.webm"))));
        QCOMPARE(tree->currentItem(), player.items().at(3));
    }

    void clickingPlaysTheVideoAndACategoryPlaysNothing()
    {
        Vexo_TutorialPlayer player;
        player.loadTutorials();
        auto *tree = player.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        player.itemClicked(player.items().at(2), 0);
        QCOMPARE(player.mediaObject()->currentSource(), player.sources().at(2));
        // A category is not in items() and has no source, so clicking it must leave the third
        // video as the current one.
        player.itemClicked(tree->topLevelItem(0), 0); // the category "Getting started"
        QCOMPARE(player.mediaObject()->currentSource(), player.sources().at(2));
    }

    void showingStartsTheFirstVideo()
    {
        Vexo_TutorialPlayer player;
        player.loadTutorials();
        // Moves away from the first video, so that showing the dialog has to bring back the
        // selection, the source and the full queue. After the click alone the fifth video would be
        // current.
        player.itemClicked(player.items().at(4), 0);
        player.show();
        QCOMPARE(player.findChild<QTreeWidget *>(QStringLiteral("treeWidget"))->currentItem(), player.items().first());
        QCOMPARE(player.mediaObject()->currentSource(), player.sources().first());
        QCOMPARE(player.mediaObject()->queue().size(), 5);
        player.close();
        QVERIFY(!player.isVisible());
    }

    void missingTableGivesAnEmptyList()
    {
        // The default connection is switched to a database without the WelcomeWizard table, which
        // must give an empty list and not a failure.
        openDatabase(QStringLiteral("empty.sqlite"), QStringLiteral("CREATE TABLE other (x TEXT);"));
        Vexo_TutorialPlayer player;
        player.loadTutorials();
        QCOMPARE(player.findChild<QTreeWidget *>(QStringLiteral("treeWidget"))->topLevelItemCount(), 0);
        QVERIFY(player.items().isEmpty());
        player.show(); // plays nothing
        // With no sources there is no first video to start, so showing the dialog has to leave the
        // media object without a source.
        QCOMPARE(player.mediaObject()->currentSource().type(), Phonon::MediaSource::Empty);
        player.close();
        // The default connection is shared by the whole class, so the full table is put back for
        // whatever runs after this test.
        openDatabase(QStringLiteral("tutorials.sqlite"), QString::fromUtf8(Tutorials));
    }
};

// Creates the application object and runs the test slots in the order they are declared. The moc
// file is included after the class because Q_OBJECT is used in a source file, and its generated
// code needs the full class definition.
QTEST_MAIN(TestTutorialPlayer)
#include "tst_tutorialplayer.moc"
