/*
 * Checks how a window reads its settings from an XML file at start and writes them back, covering
 * defaults, the update question, the guided tour, damaged files and failed writes. A test usually
 * puts a file in place, builds a ScriptedUi and then a Window, calls loadSettings, and compares
 * widgets, recorded messages and the file saved afterwards. The ScriptedUi comes before the Window
 * so that it outlives it and also records what the window says while closing. The tests share one
 * settings folder under the home directory, so each one depends on the cleanup in init and on
 * undoing whatever that cleanup does not cover.
 */
#include <QtTest>

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QTabWidget>

#include "fullfolder.h"
#include "help/vexo_documentviewer.h"
#include "base/vexo_savefile.h"
#include "base/vexo_filefolders.h"
#include "openedwindow.h"
#include "persistencefixture.h"
#include "testsupport.h"

namespace {

using Window = Vexo_Test::Opened<Quorlin>;

// The path is worked out from the home directory on every call, so it follows a change of the HOME
// variable instead of keeping the first value.
QString settingsPath()
{
    return QDir::homePath() + QStringLiteral("/.Quorlin/.Settings_ZR2200.xml");
}

// Puts the bytes down exactly as given, so a test can supply broken XML or another encoding.
// Truncation matters when the new content is shorter than the old. The file is closed when the
// function returns, so a window loaded afterwards sees all of it.
void writeSettings(const QByteArray &content)
{
    QDir::home().mkpath(QStringLiteral(".Quorlin"));
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The attributes are pasted in without escaping: the caller supplies the quotes and anything XML
// needs escaped. An empty argument gives a config element with no attributes at all.
void writeConfig(const QByteArray &attributes)
{
    writeSettings("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config " + attributes + "/>\n");
}

// A file that is missing or does not parse gives a null element, whose tag name and attributes
// read as empty strings. Comparisons with a non-empty value therefore fail by themselves, but a
// test that expects an empty value must also ask hasAttribute.
QDomElement savedConfig()
{
    QDomDocument doc;
    doc.setContent(Vexo_Test::readFile(settingsPath()));
    return doc.documentElement();
}

// Gives the date in the form the settings file uses. A negative count lies in the future:
// daysAgo(-400) is 400 days from today.
QByteArray daysAgo(int days)
{
    return QDate::currentDate().addDays(-days).toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

const QString TourTitle = QStringLiteral("Software Overview");
// Title and text joined by a bar, the form in which ScriptedUi::shown() lists a message.
const QString UpdateQuestion = QStringLiteral("Check update|Do you want to check update for this software?");

} // namespace

// Qt Test runs the private slots as tests, except initTestCase, init and the slots ending in
// _data. A _data slot fills the table for the test of the same name, which then runs once for each
// row and reads its values with QFETCH.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the database is there when the first window is built.
    // The builder returns an error text, and an empty one means success.
    void initTestCase()
    {
        const QString error = Vexo_Test::buildDatabase(QStringLiteral("db_zr2200.sqlite"), PersistenceFixture::databaseSql());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Runs before every test and every data row, so each starts without a settings file and with
    // the name .bak free for a copy.
    void init()
    {
        QFile::remove(settingsPath());
        const QDir folder(QDir::homePath() + QStringLiteral("/.Quorlin"));
        // The pattern also catches numbered copies such as .bak.1. The Hidden flag is needed
        // because the names begin with a dot and would otherwise not be listed.
        for (const QString &copy : folder.entryList({QStringLiteral(".Settings_ZR2200.xml.bak*")}, QDir::Files | QDir::Hidden))
            QFile::remove(folder.filePath(copy));
    }

    void missingFileDoesNothing()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        // The default for this box is checked, as the test of a config without attributes shows.
        // Starting from unchecked makes it visible if loading applied defaults although there is
        // no file.
        window.ui.checkBox_helpBar->setChecked(false);
        window.loadSettings();
        QVERIFY(user.messages.isEmpty());
        QVERIFY(user.dialogTitles.isEmpty());
        QVERIFY(!window.ui.checkBox_helpBar->isChecked());
        // With no file the date stays unset, whereas a file that merely lacks the attribute sets
        // it to today.
        QVERIFY(!window.lastUpdateDate.isValid());
    }

    void firstCloseWritesDefaults()
    {
        Vexo_Test::ScriptedUi user;
        Window window;
        window.ui.checkBox_helpBar->setChecked(true);
        window.saveSettings();
        QVERIFY(user.messages.isEmpty());
        const QString text = Vexo_Test::readFile(settingsPath());
        // The declaration and the start of the root element are compared as raw text, because
        // savedConfig parses the file and would accept other spellings of the same XML.
        QVERIFY2(text.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config ")), qPrintable(text));
        const QDomElement config = savedConfig();
        QCOMPARE(config.tagName(), QStringLiteral("config"));
        QCOMPARE(config.attribute(QStringLiteral("showTourOnStartup")), QStringLiteral("1"));
        QCOMPARE(config.attribute(QStringLiteral("helpBarOnTop")), QStringLiteral("1"));
        // attribute() returns an empty string for a missing attribute too, so this line is what
        // proves that the unset date is written as an empty value.
        QVERIFY(config.hasAttribute(QStringLiteral("lastUpdateDate")));
        QCOMPARE(config.attribute(QStringLiteral("lastUpdateDate")), QString());
    }

    void configWithoutAttributesGivesDefaults()
    {
        writeConfig("");
        Vexo_Test::ScriptedUi user;
        Window window;
        // The box and the tab start opposite to the expected defaults, so the checks below pass
        // only if loading really sets them.
        window.ui.checkBox_helpBar->setChecked(false);
        window.ui.tabWidget_left->setCurrentIndex(0);
        window.loadSettings();
        QVERIFY(window.ui.checkBox_helpBar->isChecked());
        QCOMPARE(window.ui.tabWidget_left->currentIndex(), 1);
        // A missing date counts as today, which is also why no update question follows.
        QCOMPARE(window.lastUpdateDate, QDate::currentDate());
        QCOMPARE(user.dialogTitles, QStringList(TourTitle));
        QVERIFY(user.messages.isEmpty()); // no update question
        QVERIFY(window.featureTour.showOnStartup());
    }

    // The limit is strictly more than thirty days: a date 30 days back is not asked about, one 31
    // days back is. A future date never asks. Text that does not fit yyyyMMdd, such as 2024-01-01
    // with its dashes, asks at once, unlike a missing date.
    void updateQuestionAfterThirtyDays_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<bool>("asked");
        QTest::newRow("today") << daysAgo(0) << false;
        QTest::newRow("30 days") << daysAgo(30) << false;
        QTest::newRow("31 days") << daysAgo(31) << true;
        QTest::newRow("a year") << daysAgo(365) << true;
        QTest::newRow("future") << daysAgo(-400) << false;
        QTest::newRow("unreadable") << QByteArray("2024-01-01") << true;
        QTest::newRow("nonsense") << QByteArray("soon") << true;
    }
    void updateQuestionAfterThirtyDays()
    {
        QFETCH(QByteArray, date);
        QFETCH(bool, asked);
        // The tour is switched off so that its dialog does not mix with the update question.
        writeConfig("showTourOnStartup=\"0\" helpBarOnTop=\"1\" lastUpdateDate=\"" + date + "\"");
        Vexo_Test::ScriptedUi user;
        // The answer is queued for every row. Where no question is expected it simply stays in the
        // queue.
        user.answers.enqueue(QMessageBox::No);
        Window window;
        window.loadSettings();
        QCOMPARE(user.shown(), asked ? QStringList(UpdateQuestion) : QStringList());
        if (asked) {
            const Vexo_Ui::Message &m = user.messages.first();
            QCOMPARE(m.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(m.defaultButton, QMessageBox::Yes);
        }
        QVERIFY(user.openedUrls.isEmpty());
        QVERIFY(user.dialogTitles.isEmpty());
    }

    void decliningKeepsTheOldDate()
    {
        // 45 days is past the limit, so the question does appear. Writing the same date back means
        // the question returns at the next start, since declining does not count as having
        // checked.
        const QByteArray old = daysAgo(45);
        writeConfig("showTourOnStartup=\"0\" helpBarOnTop=\"0\" lastUpdateDate=\"" + old + "\"");
        Vexo_Test::ScriptedUi user;
        user.answers.enqueue(QMessageBox::No);
        Window window;
        window.loadSettings();
        QCOMPARE(user.shown(), QStringList(UpdateQuestion));
        window.saveSettings();
        const QDomElement config = savedConfig();
        QCOMPARE(config.attribute(QStringLiteral("lastUpdateDate")), QString::fromLatin1(old));
        QCOMPARE(config.attribute(QStringLiteral("showTourOnStartup")), QStringLiteral("0"));
        QCOMPARE(config.attribute(QStringLiteral("helpBarOnTop")), QStringLiteral("0"));
    }

    void acceptingOpensTheUpdatePageAndRenewsTheDate()
    {
        // 31 days is the smallest age that asks. No updateAddress is given, so the page comes from
        // the default, a file below the current directory.
        writeConfig("showTourOnStartup=\"0\" lastUpdateDate=\"" + daysAgo(31) + "\"");
        Vexo_Test::ScriptedUi user;
        user.answers.enqueue(QMessageBox::Yes);
        Window window;
        window.loadSettings();
        QCOMPARE(user.openedUrls.size(), 1);
        const QUrl url = user.openedUrls.first();
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), QDir::current().absoluteFilePath(QStringLiteral("docs/guide/update.html")));
        QCOMPARE(window.lastUpdateDate, QDate::currentDate());
        window.saveSettings();
        QCOMPARE(savedConfig().attribute(QStringLiteral("lastUpdateDate")), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    }

    // Without a program of the desktop to open it, the shipped update page
    // shows in the program's own viewer (and counts as seen); a web page
    // cannot, and the date stays.
    void updatePageWithoutAnOpener()
    {
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("docs/guide/update.html"));
        // The viewer needs a real page to show, so one is written at the default place before
        // checkUpdate is called.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(Vexo_SaveFile::save(path, "<html><head><title>Updates</title></head><body>none</body></html>"));
        Vexo_Test::ScriptedUi user;
        // Makes every attempt to hand an address to the desktop fail, which forces the fallback.
        user.urlsOpen = false;
        Window window;
        // A fixed old date tells a renewed date from an untouched one. checkUpdate is called
        // directly, so neither a settings file nor the thirty-day rule plays a part here.
        window.lastUpdateDate = QDate(2020, 5, 6);
        window.checkUpdate();
        QCOMPARE(user.shown(), QStringList());
        QCOMPARE(window.documentViewer()->document(), QUrl::fromLocalFile(path));
        QVERIFY(window.documentViewer()->isVisible());
        QCOMPARE(window.lastUpdateDate, QDate::currentDate());

        // The first half renewed the date to today, so it is set back; otherwise the last check
        // could not show that a failed opening leaves it alone.
        window.lastUpdateDate = QDate(2020, 5, 6);
        // The address goes straight into the window's settings under the same key the file uses as
        // attribute name, which saves a round through the file.
        window.settings.insert(QStringLiteral("updateAddress"), QStringLiteral("https://example.invalid/update"));
        window.checkUpdate();
        QCOMPARE(user.shown(), QStringList(QStringLiteral("File Error|No program to open https://example.invalid/update was found.")));
        QCOMPARE(window.lastUpdateDate, QDate(2020, 5, 6));
    }

    void addressesComeFromTheSettingsFileAndAreKept()
    {
        const QString kxb = QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/docs/kxb.pdf")).toString();
        // The update address holds a plain space on purpose. It has to be encoded as %20 when it
        // is opened, yet be saved again with the space as the user wrote it.
        writeConfig("showTourOnStartup=\"0\" updateAddress=\"https://example.invalid/kit update\" kxbGuideAddress=\""
                    + kxb.toUtf8() + "\"");
        Vexo_Test::ScriptedUi user;
        Window window;
        window.loadSettings();
        window.checkUpdate();
        window.showKXBUserGuide();
        QCOMPARE(user.openedUrls.size(), 2);
        QCOMPARE(user.openedUrls.at(0), QUrl(QStringLiteral("https://example.invalid/kit%20update")));
        QCOMPARE(user.openedUrls.at(1), QUrl(kxb));
        window.saveSettings();
        const QDomElement config = savedConfig();
        QCOMPARE(config.attribute(QStringLiteral("updateAddress")), QStringLiteral("https://example.invalid/kit update"));
        QCOMPARE(config.attribute(QStringLiteral("kxbGuideAddress")), kxb);
        // Defaults are not frozen into the file.
        QVERIFY(!config.hasAttribute(QStringLiteral("datasheetAddress")));
    }

    // A flag is read as an integer and any value but zero is true, so 7 and -1 count as set. Text
    // that is no integer, even the word true, counts as false, and so does an empty value. This
    // differs from a missing attribute, which gives the default of true.
    void flagsThatAreNotIntegersCountAsFalse_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("flag");
        QTest::newRow("yes") << QByteArray("yes") << false;
        QTest::newRow("true") << QByteArray("true") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("7") << QByteArray("7") << true;
        QTest::newRow("-1") << QByteArray("-1") << true;
    }
    void flagsThatAreNotIntegersCountAsFalse()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, flag);
        writeConfig("showTourOnStartup=\"" + value + "\" helpBarOnTop=\"" + value + "\"");
        Vexo_Test::ScriptedUi user;
        Window window;
        // Both widgets start at the opposite of the expected state. For value 1 the box starts
        // unchecked and tab 0 is current; loading must check the box and move to tab 1.
        window.ui.checkBox_helpBar->setChecked(!flag);
        window.ui.tabWidget_left->setCurrentIndex(flag ? 0 : 1);
        window.loadSettings();
        QCOMPARE(window.ui.checkBox_helpBar->isChecked(), flag);
        QCOMPARE(window.ui.tabWidget_left->currentIndex(), flag ? 1 : 0);
        QCOMPARE(window.featureTour.showOnStartup(), flag);
        QCOMPARE(user.dialogTitles, flag ? QStringList(TourTitle) : QStringList());
        auto *box = window.featureTour.findChild<QCheckBox *>(QStringLiteral("checkBox"));
        QVERIFY(box);
        // The box in the tour dialog has the reverse meaning of the flag: ticked means that the
        // tour is not shown at the next start.
        QCOMPARE(box->isChecked(), !flag);
    }

    void takingTheTourOpensThePlayer()
    {
        writeConfig("");
        Vexo_Test::ScriptedUi user;
        // Stands in for the user taking the tour: the dialog is accepted and the handler returns
        // the matching result code.
        user.dialogHandler = [](QDialog *dialog) {
            dialog->accept();
            return int(QDialog::Accepted);
        };
        Window window;
        QWidget *player = nullptr;
        // The player is a top-level widget, so it is looked up by object name among all of the
        // application's windows. It must exist already, still hidden, before the settings are
        // loaded.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Dialog_TutorialPlayer"))
                player = w;
        }
        QVERIFY(player);
        QVERIFY(!player->isVisible());
        window.loadSettings();
        QCOMPARE(user.dialogTitles, QStringList(TourTitle));
        QVERIFY(player->isVisible());
        // Closed here so that the player does not stay open on the screen after the check.
        player->close();
    }

    void tickedTourBoxIsWhatTheNextStartRespects()
    {
        writeConfig("");
        Vexo_Test::ScriptedUi user;
        {
            // The inner block ends the first session before the file is read and the second window
            // is built.
            Window window;
            window.loadSettings();
            QCOMPARE(user.dialogTitles.size(), 1);
            // Ticking the box has to reach the saved flag as its reverse, so the file should hold
            // 0.
            window.featureTour.findChild<QCheckBox *>(QStringLiteral("checkBox"))->setChecked(true);
            window.saveSettings();
        }
        QCOMPARE(savedConfig().attribute(QStringLiteral("showTourOnStartup")), QStringLiteral("0"));
        // Forgets the tour of the first session, so that the list checked below holds only what
        // the second start shows.
        user.clear();
        Window next;
        next.loadSettings();
        QVERIFY(user.dialogTitles.isEmpty());
    }

    // Some rows are broken XML, others are refused for another reason. The entity row is well
    // formed but declares an entity of its own. The deep row opens 100000 elements without closing
    // them, so it also tests that the nesting does not exhaust the reader. The last row is well
    // formed and is refused although only its size, just over 6 MiB, sets it apart.
    void malformedFilesAreReportedAndNothingApplied_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<config showTourOnStartup=\"0\" helpBarOnT");
        QTest::newRow("not xml") << QByteArray("showTourOnStartup=0\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("entities") << QByteArray("<!DOCTYPE config [<!ENTITY x \"0\">]>\n<config helpBarOnTop=\"&x;\"/>");
        QByteArray deep = "<config helpBarOnTop=\"0\">";
        for (int i = 0; i < 100000; ++i)
            deep += "<x>";
        QTest::newRow("deeply nested") << deep;
        QByteArray large = "<config helpBarOnTop=\"0\">";
        while (large.size() < 6 * 1024 * 1024)
            large += "<x a=\"padding padding padding padding padding padding padding padding\"/>\n";
        large += "</config>";
        QTest::newRow("very large") << large;
    }
    void malformedFilesAreReportedAndNothingApplied()
    {
        QFETCH(QByteArray, content);
        writeSettings(content);
        Vexo_Test::ScriptedUi user;
        Window window;
        // Several rows carry helpBarOnTop with the value 0, so a checked box and tab 1 show
        // whether any part of a refused file was applied.
        window.ui.checkBox_helpBar->setChecked(true);
        window.ui.tabWidget_left->setCurrentIndex(1);
        window.loadSettings();
        QCOMPARE(user.messages.size(), 1);
        QCOMPARE(user.messages.first().title, QStringLiteral("Error"));
        QCOMPARE(user.messages.first().icon, QMessageBox::Critical);
        // Only the beginning is compared here, since the row number and the reason differ with the
        // content.
        QVERIFY2(user.messages.first().text.startsWith(QStringLiteral("Load settings file %1 failed at row ").arg(settingsPath())),
                 qPrintable(user.messages.first().text));
        QVERIFY(user.dialogTitles.isEmpty());
        QVERIFY(window.ui.checkBox_helpBar->isChecked());
        QCOMPARE(window.ui.tabWidget_left->currentIndex(), 1);
        // An invalid date shows that loading stopped before the date default, which would have set
        // today.
        QVERIFY(!window.lastUpdateDate.isValid());
        // The file is kept beside itself, and the message names the copy;
        // only then does the close write a fresh file.
        const QString copy = settingsPath() + QStringLiteral(".bak");
        QVERIFY2(user.messages.first().text.endsWith(
                     QStringLiteral("\nIt was kept as %1. The settings start from their defaults.").arg(copy)),
                 qPrintable(user.messages.first().text));
        QCOMPARE(Vexo_Test::readFile(copy).toUtf8(), QString::fromUtf8(content).toUtf8());
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The bytes are compared as well as the text, because decoding can turn different invalid
        // bytes into the same replacement character.
        QVERIFY(kept.readAll() == content);
        window.close();
        QCOMPARE(savedConfig().tagName(), QStringLiteral("config"));
    }

    // Files the program reads without an error but cannot take over whole:
    // kept beside themselves, and said in one message.
    void filesNotTakenOverWholeAreKept_data()
    {
        // QString::arg replaces every %1 in the message with the settings path, so %1.bak becomes
        // the name of the copy. The last column tells the two outcomes apart: 1 is the state the
        // box had before loading, kept because nothing was taken over, and 0 is the value read
        // from the file.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // "icon title|text" up to the note about the copy
        QTest::addColumn<QString>("helpBar"); // helpBarOnTop written at close
        QTest::newRow("another root") << QByteArray("<Config helpBarOnTop=\"0\"/>")
                                      << "Error|The settings file %1 holds no settings: its root element is <Config>, "
                                         "not <config>.\nIt was kept as %1.bak. The settings start from their defaults."
                                      << "1";
        // Only the root element counts. A config element further down is not searched for, so its
        // value 0 must not reach the box.
        QTest::newRow("settings inside another element")
            << QByteArray("<settings><config helpBarOnTop=\"0\"/></settings>")
            << "Error|The settings file %1 holds no settings: its root element is <settings>, not <config>.\n"
               "It was kept as %1.bak. The settings start from their defaults."
            << "1";
        // UTF-7: "+AAE-" is U+0001, which the reader lets into a name but
        // XML cannot carry, and "+AAw-" a form feed.
        QTest::newRow("names XML cannot carry")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<config a+AAE-b=\"1\" helpBarOnTop=\"0\" "
                          "c+AAw-=\"2\" kept=\"yes\"/>")
            << "Warning|These settings in %1 cannot be written to an XML file again and are left out: a\uFFFDb, c\uFFFD\n"
               "It was kept as %1.bak."
            << "0";
    }

    void filesNotTakenOverWholeAreKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QString, helpBar);
        writeSettings(content);
        QFile::remove(settingsPath() + QStringLiteral(".bak"));
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            window.ui.checkBox_helpBar->setChecked(true);
            window.loadSettings();
            QCOMPARE(user.messages.size(), 1);
            QCOMPARE(user.messages.first().title + QLatin1Char('|') + user.messages.first().text, message.arg(settingsPath()));
            // Content that is not used at all is an error. Content used in part is only a warning,
            // and the icon has to agree with the title.
            QCOMPARE(user.messages.first().icon,
                     message.startsWith(QLatin1String("Error")) ? QMessageBox::Critical : QMessageBox::Warning);
            // Closing writes the new file, so this must come before the checks of the saved
            // content below.
            window.close();
        }
        QFile kept(settingsPath() + QStringLiteral(".bak"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == content);
        // What is written reads again, with what could be kept.
        const QDomElement written = savedConfig();
        QCOMPARE(written.tagName(), QStringLiteral("config"));
        QCOMPARE(written.attribute(QStringLiteral("helpBarOnTop")), helpBar);
        if (helpBar == QLatin1String("0"))
            QCOMPARE(written.attribute(QStringLiteral("kept")), QStringLiteral("yes"));
        user.clear();
        // A second start on the file just written must be silent, which proves that nothing
        // unreadable was carried into it.
        Window next;
        next.loadSettings();
        QCOMPARE(user.shown(), QStringList());
    }

    // A second failure does not overwrite the copy of the first; a file of
    // which no copy can be made is not replaced.
    void keptCopiesAreNeverOverwritten()
    {
        // The names for copies are .bak and then .bak.1 to .bak.99. All of them are freed first,
        // because the test goes on to use up every one.
        const QString copy = settingsPath() + QStringLiteral(".bak");
        QFile::remove(copy);
        for (int n = 1; n < 100; ++n)
            QFile::remove(copy + QStringLiteral(".%1").arg(n));
        Vexo_Test::ScriptedUi user;
        // Two different failures in a row: a parse error, then a wrong root element. The first
        // content goes to .bak, and since that name is then taken, the second goes to .bak.1.
        for (const QByteArray &content : {QByteArray("<config"), QByteArray("<Config/>")}) {
            writeSettings(content);
            Window window;
            window.loadSettings();
            window.close();
        }
        QCOMPARE(user.messages.size(), 2);
        // The dot after the 1 belongs to the sentence and makes the match exact; without it a copy
        // named .bak.12 would match too.
        QVERIFY(user.messages.at(1).text.contains(QStringLiteral("It was kept as %1.1.").arg(copy)));
        QCOMPARE(Vexo_Test::readFile(copy), QStringLiteral("<config"));
        QCOMPARE(Vexo_Test::readFile(copy + QStringLiteral(".1")), QStringLiteral("<Config/>"));

        // With .bak and .bak.1 already in use, filling 2 to 99 leaves no free name for another
        // copy.
        for (int n = 2; n < 100; ++n) {
            QFile other(copy + QStringLiteral(".%1").arg(n));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(QByteArray::number(n));
        }
        // This content differs from both earlier ones, so the last check can tell that the
        // unreadable file itself is still in place after the close.
        writeSettings("<config helpBarOnTop=");
        user.clear();
        {
            Window window;
            window.loadSettings();
            QCOMPARE(user.messages.size(), 1);
            QVERIFY2(user.messages.first().text.endsWith(
                         QLatin1String("It could not be kept aside, so it is not replaced. The settings start from their defaults.")),
                     qPrintable(user.messages.first().text));
            window.close();
        }
        QCOMPARE(Vexo_Test::readFile(settingsPath()), QStringLiteral("<config helpBarOnTop="));
    }

    void unwritableFileIsReported()
    {
        // mkpath creates the last part of the path as a directory too, so a folder now has the
        // name of the settings file and opening it for writing must fail.
        QDir::home().mkpath(QStringLiteral(".Quorlin/.Settings_ZR2200.xml")); // a folder in the way
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            window.saveSettings();
        }
        // Compared after the window is gone, so a second message given while closing would make
        // the list differ.
        QCOMPARE(user.shown(), QStringList(QStringLiteral("Failed to save current setting|Can not open file for write: %1\n"
                                                          "Filename refers to a directory").arg(settingsPath())));
        // The cleanup in init removes files and cannot remove this folder, so the test has to do
        // it itself. Otherwise the later tests could not write their settings.
        QDir::home().rmpath(QStringLiteral(".Quorlin/.Settings_ZR2200.xml"));
    }

    // Closing on a full disk keeps the old settings byte for byte and tells
    // the user why they were not saved.
    void closingOnAFullDiskKeepsTheOldFile()
    {
        // The real folder is removed first because FullFolder sets up its own at the same path.
        QDir(QDir::homePath() + QStringLiteral("/.Quorlin")).removeRecursively();
        Vexo_Test::FullFolder full(QDir::homePath() + QStringLiteral("/.Quorlin"));
        QVERIFY2(full.isValid(), qPrintable(full.error()));
        const QByteArray old = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config showTourOnStartup=\"0\" helpBarOnTop=\"1\"/>\n";
        QVERIFY2(full.put(QStringLiteral(".Settings_ZR2200.xml"), old), qPrintable(full.error()));
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            window.ui.checkBox_helpBar->setChecked(false);
            // The order matters: the old file is stored and the window built while there is still
            // room, so it is the save at close that meets the full folder. The space is released
            // before the window is destroyed.
            QVERIFY2(full.fill(), qPrintable(full.error()));
            window.close();
            full.release();
        }
        // Other messages may also appear on a full disk, so only those that mention a setting are
        // compared. The reason the system gives is appended to the expected text.
        QCOMPARE(user.shown().filter(QStringLiteral("setting")),
                 QStringList(QStringLiteral("Failed to save current setting|Can not open file for write: %1\n").arg(settingsPath())
                             + full.reason()));
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        // A write that failed halfway must not leave a temporary file beside the old one.
        const QStringList left = QDir(full.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.filter(QStringLiteral("Settings")), QStringList(QStringLiteral(".Settings_ZR2200.xml")));
    }

    // The user is told, once, and nothing is put anywhere else.
    void folderThatCannotBeMadeIsToldOnce()
    {
        // Remembered so that the variable can be put back, since every other test depends on the
        // real home directory.
        const QString home = QDir::homePath();
        const QString fakeHome = QDir::current().absoluteFilePath(QStringLiteral("fakehome"));
        QDir().mkpath(fakeHome);
        {
            QFile blocker(fakeHome + QStringLiteral("/.Quorlin"));
            QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
        }
        // QDir::homePath follows HOME on Unix. No check stands between here and the line that
        // restores it, because a failing check returns from the test at once and would leave the
        // later tests in the fake home.
        qputenv("HOME", fakeHome.toLocal8Bit());
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            // Two saves and the close each find the folder missing, yet the expected list holds a
            // single message.
            window.saveSettings();
            window.saveSettings();
        } // and once more at close
        qputenv("HOME", home.toLocal8Bit());
        QCOMPARE(user.shown(), QStringList(QStringLiteral("Warning|The folder %1/.Quorlin cannot be created: Not a directory\n"
                                                          "The settings, the custom sensors and the log of this session "
                                                          "are not kept.").arg(fakeHome)));
        QCOMPARE(user.messages.first().icon, QMessageBox::Warning);
        // The file in the way must still be a file and the only entry in the fake home, which
        // shows that it was not replaced and that nothing was written next to it.
        QVERIFY(QFileInfo(fakeHome + QStringLiteral("/.Quorlin")).isFile());
        QCOMPARE(QDir(fakeHome).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList(QStringLiteral(".Quorlin")));
    }

    void savingReplacesTheFileWhole()
    {
        // The old file is more than 20000 bytes long and the new one stays below 400 characters,
        // so any remainder of the old content would show in the size.
        writeSettings(QByteArray(20000, ' ') + "<config showTourOnStartup=\"1\"/>");
        Vexo_Test::ScriptedUi user;
        Window window;
        window.featureTour.setShowOnStartup(false);
        // An explicit save writes even though this window never loaded the file. The flag comes
        // from the window, which says 0, and not from the old file, which says 1.
        window.saveSettings();
        const QString text = Vexo_Test::readFile(settingsPath());
        QVERIFY(text.size() < 400);
        QCOMPARE(savedConfig().attribute(QStringLiteral("showTourOnStartup")), QStringLiteral("0"));
        const QStringList leftovers = QDir(QDir::homePath() + QStringLiteral("/.Quorlin")).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(leftovers.filter(QStringLiteral("Settings")), QStringList(QStringLiteral(".Settings_ZR2200.xml")));
    }

    // A session that ends on the other variant keeps its preferences where
    // the next start reads them.
    void preferencesOfASessionOnTheOtherVariantComeBack()
    {
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            window.loadSettings();
            window.ui.checkBox_helpBar->setChecked(false);
            // A file path is remembered, but what is handed back later is its folder, here the
            // current directory. The file a.xml itself is not created.
            window.folders().remember(Vexo_FileFolders::Configuration, QDir::current().absoluteFilePath(QStringLiteral("a.xml")));
            window.deviceName = QStringLiteral("ZR2202"); // as a switch leaves it
            window.close();
        }
        // The name of the file must not follow the device name the session ended on, or the next
        // start would look in the wrong place.
        QVERIFY(!QFileInfo::exists(QDir::homePath() + QStringLiteral("/.Quorlin/.Settings_ZR2202.xml")));
        Window next;
        next.loadSettings();
        QVERIFY(!next.ui.checkBox_helpBar->isChecked());
        QCOMPARE(next.folders().remembered(Vexo_FileFolders::Configuration), QDir::currentPath());
    }

    // An older version kept the settings under the variant its last session
    // ended on: that file, the newer one, is what the next start reads.
    void newerFileOfTheOtherVariantIsRead()
    {
        // The two files disagree about helpBarOnTop, 1 here and 0 in the other one, so the box
        // shows which of them was read.
        writeConfig("showTourOnStartup=\"0\" helpBarOnTop=\"1\"");
        const QString other = QDir::homePath() + QStringLiteral("/.Quorlin/.Settings_ZR2202.xml");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config showTourOnStartup=\"0\" helpBarOnTop=\"0\"/>\n");
        file.close();
        QFile own(settingsPath());
        // ReadWrite opens the file without truncating it, and setFileTime needs an open file to
        // work on.
        QVERIFY(own.open(QIODevice::ReadWrite));
        // Both files were written within moments of each other. Dating this one 60 seconds before
        // the other makes the order certain, however coarse the time stamps of the file system
        // are.
        QVERIFY(own.setFileTime(QFileInfo(other).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
        own.close();
        Vexo_Test::ScriptedUi user;
        {
            Window window;
            window.loadSettings();
            QVERIFY(!window.ui.checkBox_helpBar->isChecked());
            window.saveSettings();
        }
        // The preference read from the other file is saved under this variant's own name, so it
        // moves over.
        QCOMPARE(savedConfig().attribute(QStringLiteral("helpBarOnTop")), QStringLiteral("0"));
        // The cleanup in init does not cover this name. Left behind, the file could be read by a
        // later test as the newer one.
        QFile::remove(other);
    }

    // A changed folder or preference is written at once, not only at close:
    // a session that is killed keeps it. Before the file was read, nothing
    // is written over it.
    void changesAreWrittenAtOnce()
    {
        writeConfig("showTourOnStartup=\"0\" helpBarOnTop=\"1\" recentConfiguration1=\"/kept/one.xml\"");
        const QString folder = QDir::current().absoluteFilePath(QStringLiteral("configurations"));
        QVERIFY(QDir().mkpath(folder));
        Vexo_Test::ScriptedUi user;
        Window window;
        window.ui.checkBox_helpBar->setChecked(false);
        // Writes may be delayed, so the test waits before it concludes that none happened. The box
        // is unchecked, yet the file must still say 1 because it has not been loaded.
        QTest::qWait(400);
        QCOMPARE(savedConfig().attribute(QStringLiteral("helpBarOnTop")), QStringLiteral("1"));

        // Loading checks the box again, since the file holds 1. Unchecking it further down is
        // therefore a real change that must trigger a write.
        window.loadSettings();
        window.folders().remember(Vexo_FileFolders::Configuration, folder + QStringLiteral("/a.xml"));
        // QTRY_COMPARE reads the file again and again until it matches or time runs out, because
        // the write need not happen within the call that caused it.
        QTRY_COMPARE(savedConfig().attribute(QStringLiteral("configurationFolder")), folder);
        // The earlier entry has to survive the rewrite: an automatic save carries along settings
        // this session did not touch.
        QCOMPARE(savedConfig().attribute(QStringLiteral("recentConfiguration1")), QStringLiteral("/kept/one.xml"));
        window.ui.checkBox_helpBar->setChecked(false);
        QTRY_COMPARE(savedConfig().attribute(QStringLiteral("helpBarOnTop")), QStringLiteral("0"));
        QVERIFY(user.messages.isEmpty());
    }
};

// Provides a main function with an application object, which the widgets need. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
