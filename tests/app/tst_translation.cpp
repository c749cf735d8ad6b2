// The program in German: the shipped translation on the device window and
// its boxes, the parts of it that read numbers and units from shown texts,
// the choice of the translation by the user's environment, and a German text
// for every translatable text of the sources.

#include <QtTest>

#include <QDomDocument>
#include <QGraphicsSvgItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlTableModel>
#include <QSvgRenderer>
#include <QTableView>
#include <QTableWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include "base/vexo_displaytext.h"
#include "window/zr2200.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "measurement/vexo_plot.h"
#include "measurement/vexo_qwtplotform.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "sensors/vexo_custominputspinbox.h"
#include "sensors/vexo_customsensordialog.h"
#include "sensors/vexo_sensorcelldelegate.h"
#include "openedwindow.h"
#include "program.h"
#include "testsupport.h"

namespace {

using Window = Vexo_Test::Opened<ZR2200>;

// A cell without an item gives an empty string instead of being left out, so entry n of the list
// is row n of the table and a missing cell shows up in a comparison at its own place.
QStringList column(QTableWidget *table)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
    return cells;
}

// Rows without a header item give an empty title, which keeps this list in step with the one from
// column().
QStringList rowTitles(QTableWidget *table)
{
    QStringList titles;
    for (int row = 0; row < table->rowCount(); ++row)
        titles << (table->verticalHeaderItem(row) ? table->verticalHeaderItem(row)->text() : QString());
    return titles;
}

// For a page that is not in the tab widget, indexOf() gives -1 and tabText(-1) an empty string, so
// a moved or removed tab fails the comparison with its title instead of crashing the test.
QString tabTitle(QTabWidget *tabs, QWidget *page)
{
    return tabs->tabText(tabs->indexOf(page));
}

// Saves the configuration through the menu: the external settings'
// attributes, and the sensor and register lists as written.
QMap<QString, QString> savedConfiguration(Window &w, Vexo_Test::ScriptedUi &user, const QString &name)
{
    const QString path = QDir::current().absoluteFilePath(name);
    // The name has to be in the queue before the action is triggered, because the file is asked
    // for while trigger() runs.
    user.fileNames.enqueue(path);
    w.ui.action_saveConfig->trigger();
    QDomDocument doc;
    // A file that is missing or is no XML gives an empty map. Two such maps would compare equal,
    // which is why worksInGerman() also checks single values such as the version after it compares
    // the German and English maps.
    if (!doc.setContent(Vexo_Test::readFile(path)))
        return {};
    QMap<QString, QString> saved;
    saved.insert(QStringLiteral("version"), doc.documentElement().attribute(QStringLiteral("version")));
    const QDomNamedNodeMap attributes =
        doc.documentElement().firstChildElement(QStringLiteral("external_settings")).attributes();
    // The attributes share the map with the version and the two lists, so an attribute named like
    // one of them would replace it or be replaced by it.
    for (int i = 0; i < attributes.count(); ++i)
        saved.insert(attributes.item(i).nodeName(), attributes.item(i).nodeValue());
    // Both lists are kept as serialised XML under their element names, so one string comparison
    // covers their elements, attributes and values. The 0 is the indentation. A list that is
    // absent from the file gives an empty text.
    for (const char *list : {"sensors_list", "registers_list"}) {
        QString text;
        QTextStream out(&text);
        doc.documentElement().firstChildElement(QLatin1String(list)).save(out, 0);
        saved.insert(QLatin1String(list), text);
    }
    return saved;
}

// Finds the row by the model's own text in column 0, not by what the delegate shows, so callers
// pass the database's English type or the part number in either language. A view without a model
// and a text that is not found both end in the QFAIL, which leaves only this function: the calling
// test runs on and meets its next check.
void click(QTableView *view, const QString &first)
{
    QAbstractItemModel *model = view->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data().toString() == first) {
            // Setting the current index does not emit clicked(), so the signal is sent by hand as
            // well. Slots connected to clicked() would not run without it, while the selection
            // would already look right.
            view->setCurrentIndex(index);
            emit view->clicked(index);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row %1").arg(first)));
}

// Clicks a sensor type, a sensor and Select, as the engineer does.
void choose(Window &w, const QString &type, const QString &partNumber)
{
    // The order matters: the click on the type decides which model the sensor view has, and
    // click() reads the view's model when it is called. With the calls swapped, the part number
    // would be looked up in the model of the type chosen before, or in none.
    click(w.ui.tableView_sensorType, type);
    click(w.ui.tableView_sensor, partNumber);
    w.ui.pushButton_selectSensor->click();
}

// Mean, peak-to-peak and noise of a few made-up values of a display mode.
QStringList statisticsOf(Window &w, int displayMode)
{
    // With the values 1, 2 and 3 the mean is 2, the peak-to-peak value 3 - 1 = 2, and the noise
    // sqrt((1 + 0 + 1) / 2) = 1 when the squares are divided by n - 1. These are whole numbers, so
    // the resulting texts carry no decimal separator and can be compared between languages.
    w.sampleTimes = {0.0, 0.5, 1.0};
    w.displayValues.clear();
    // Each display mode gets the same three values, so whichever mode is selected next has data,
    // and the texts of two modes can differ only in what the mode itself adds, such as the unit.
    for (int n = 0; n < w.ui.comboBox_display->count(); ++n)
        w.displayValues.insert(n, {1.0, 2.0, 3.0});
    // The mode is set before the statistics are computed, as the texts take their unit from the
    // mode that is current then.
    w.ui.comboBox_display->setCurrentIndex(displayMode);
    w.updateStatistics(false);
    return column(w.ui.tableWidget_measuredSystemPerformance);
}

// With the variable unset this is an empty string, and the paths built on it start at the root
// directory. everyTextIsTranslated() therefore checks first that the translation file exists.
QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("QUORLIN_SOURCE_DIR"));
}

// The texts of the device databases and pictures as the build collected
// them for the translations: context and text of each.
QList<QPair<QString, QString>> deviceTexts()
{
    QList<QPair<QString, QString>> texts;
    const QString source = Vexo_Test::readFile(QString::fromLocal8Bit(qgetenv("QUORLIN_DEVICE_TEXTS")));
    // Each of the two groups takes the inside of a C string literal: characters other than quote
    // and backslash, or a backslash with whatever follows it. An escaped quote thus does not end
    // the text early. The two literals must be separated by exactly a comma and one space,
    // otherwise the entry is not matched.
    static const QRegularExpression entry(QStringLiteral("QT_TRANSLATE_NOOP\\(\"((?:[^\"\\\\]|\\\\.)*)\", \"((?:[^\"\\\\]|\\\\.)*)\"\\)"));
    auto unescaped = [](QString text) {
        text.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\t"), QLatin1String("\t"));
        return text.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
    };
    for (auto it = entry.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The texts are decoded because a translation is looked up by the text as the running
        // program holds it, with a real line break where the collected source has a backslash and
        // an n. Entries keep the file's order, and repeated ones stay in the list.
        texts.append({unescaped(match.captured(1)), unescaped(match.captured(2))});
    }
    return texts;
}

// The cells of a sensor table's column as the view shows them.
QStringList shownColumn(QTableView *view, int column)
{
    // Goes through the delegate's shownText(), so it gives the German cells where index.data()
    // gives the database's text. A view without a model gives an empty list: value() on it is then
    // an empty string, but first() needs at least one row.
    QStringList cells;
    for (int row = 0; view->model() && row < view->model()->rowCount(); ++row)
        cells << Vexo_SensorCellDelegate::shownText(view->model()->index(row, column));
    return cells;
}

QImage rendered(QSvgRenderer *renderer)
{
    QImage image(renderer->defaultSize(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Without the fill, transparent parts of the drawing would
    // keep them, and two renderings of the same picture could compare as different.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer->render(&painter);
    return image;
}

// The translation file's problems: texts without a finished translation, and
// translations whose placeholders or accelerators differ from the source.
QStringList problemsOf(const QString &tsFile, int *messages)
{
    QStringList problems;
    // When the file cannot be opened, the count in messages is left as the caller had it; it is
    // set to 0 only after a successful open.
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read %1").arg(tsFile)};
    QXmlStreamReader xml(&file);
    // Both are carried from element to element. In a .ts file a context's name comes before its
    // messages and a message's source before its translation, so at each translation they hold the
    // texts it belongs to.
    QString context, source;
    *messages = 0;
    // Matches numbered placeholders such as %1 or %12. Forms like %n or %L1 do not match and so
    // are not compared.
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    auto placeholders = [](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        // Sorted, because a translation may use the placeholders in another order: "%1 of %2" and
        // "%2: %1" both give %1, %2. The list keeps repeats, so a placeholder used twice in the
        // source must be there twice in the translation.
        found.sort();
        return found;
    };
    // A doubled ampersand is a literal one and must not count: "&Datei" gives 1, "A && B" gives 2
    // - 2 = 0. Only the number is compared, since the letter behind the ampersand may differ
    // between languages.
    auto accelerators = [](const QString &text) { return text.count(QLatin1Char('&')) - 2 * text.count(QLatin1String("&&")); };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++*messages;
            const QString where = QStringLiteral("%1: \"%2\"").arg(context, source);
            // The attribute has to be read before readElementText(), which moves the reader on to
            // the end tag, where the attributes of the start tag are gone.
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString translation = xml.readElementText();
            // The checks form a chain, so a message is reported for its first problem only. A
            // missing translation would otherwise be listed again for its placeholders and
            // accelerators.
            if (unfinished || translation.isEmpty())
                problems << QStringLiteral("no translation for %1").arg(where);
            else if (placeholders(translation) != placeholders(source))
                problems << QStringLiteral("other placeholders in %1").arg(where);
            else if (accelerators(translation) != accelerators(source))
                problems << QStringLiteral("other accelerators in %1").arg(where);
        }
    }
    // A syntax error ends the loop just as the end of the file does. Without this entry a file cut
    // off halfway would look complete, with no problem in the part that was read.
    if (xml.hasError())
        problems << QStringLiteral("%1: %2").arg(tsFile, xml.errorString());
    return problems;
}

} // namespace

// QtTest runs the private slots in the order they are declared, with initTestCase() before the
// first and cleanupTestCase() after the last; each _data() slot supplies the rows for the test of
// the same name. The tests share the application's installed translator and default locale, so one
// that changes them, like worksInGerman(), has to put them back for those that follow.
class TestTranslation : public QObject
{
    Q_OBJECT

    QTranslator german;
    // Counted up for each start of the real program, so that each row of languageFromEnvironment()
    // gets a home directory of its own: start1, start2 and so on. Settings left by one start
    // cannot reach the next.
    int starts = 0;

private slots:
    // Words and number formats come from two places, the installed translator and the default
    // locale, and both must be German before a test builds its window. A failure here keeps QtTest
    // from running the tests at all, as they would only report English texts one by one.
    void initTestCase()
    {
        QVERIFY(Vexo_Test::useShippedData());
        QVERIFY2(german.load(QStringLiteral("quorlin_de"), Vexo_Test::dataDir() + QStringLiteral("/translations")),
                 "the compiled German translation is missing");
        QVERIFY(QCoreApplication::installTranslator(&german));
        // German numbers too: a decimal comma in the inputs.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // The translator is a member of the test object, so it is taken out of the application before
    // that object goes away. The default locale is set to C, not to the one the process started
    // with.
    void cleanupTestCase()
    {
        QCoreApplication::removeTranslator(&german);
        QLocale::setDefault(QLocale::c());
    }

    void windowTextsAreGerman()
    {
        // Declared before the window, here and in the other tests, so that it is destroyed after
        // it and is in place for as long as the window lives.
        Vexo_Test::ScriptedUi user;
        Window w;
        Ui::MainWindow_Quorlin &ui = w.ui;
        QCOMPARE(ui.menu_File->title(), QStringLiteral("&Datei"));
        QCOMPARE(ui.menu_Help->title(), QStringLiteral("&Hilfe"));
        QCOMPARE(ui.action_saveConfig->text(), QStringLiteral("Konfiguration &speichern"));
        QCOMPARE(tabTitle(ui.tabWidget_centralWidget, ui.tab_measurement), QStringLiteral("Messung"));
        QCOMPARE(tabTitle(ui.tabWidget_centralWidget, ui.tab_sensorDB), QStringLiteral("Sensordatenbank"));
        QCOMPARE(tabTitle(ui.tabWidget_left, ui.tab_performance), QStringLiteral("Leistungsdaten"));
        QCOMPARE(ui.pushButton_run->text(), QStringLiteral("Start"));
        QCOMPARE(ui.radioButton_runLimit->text(), QStringLiteral("Dauer"));
        QCOMPARE(ui.label_runLimits->text(), QStringLiteral("Sekunden"));
        // The comma comes from the default locale, not from the translation: this check fails if
        // only the translator is installed.
        QCOMPARE(w.findChild<Vexo_CustomInputSpinBox *>(QStringLiteral("doubleSpinBox_vref"))->text(), QStringLiteral("4,1 V"));

        QTableWidget *measured = ui.tableWidget_measuredSystemPerformance;
        QCOMPARE(rowTitles(measured), (QStringList{QStringLiteral("Mittelwert"), QStringLiteral("Spitze-Spitze"),
                                                     QStringLiteral("Rauschen (RMS)")}));
        QCOMPARE(measured->horizontalHeaderItem(0)->text(), QStringLiteral("Wert"));
        // No samples have been taken yet, so the three measured rows show the German text for a
        // value that is not available.
        QCOMPARE(column(measured), (QStringList{QStringLiteral("k. A."), QStringLiteral("k. A."), QStringLiteral("k. A.")}));
        QTableWidget *estimated = ui.tableWidget_estimatedDevicePerformance;
        QCOMPARE(rowTitles(estimated).constLast(), QStringLiteral("Stromaufnahme"));

        w.setHardwareState(false);
        QCOMPARE(w.windowTitle(), QStringLiteral("ZR2200 v2.0.3.0 : Keine Hardware"));
    }

    // Each row is a configuration file that must be refused, with the title of the box and the
    // text before and after the file's path. The path itself is known only at run time and is
    // added by the test.
    void boxesAreGerman_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("textStart");
        QTest::addColumn<QString>("textEnd");
        QTest::newRow("other device") << "<?xml version=\"1.0\"?>\n<Quorlin_config version=\"1\" device_name=\"ZR2202\"/>\n"
                                      << "Ungültige Datei" << "Datei " << " ist keine gültige Konfigurationsdatei für den Baustein ZR2200";
        // The entity is declared but not used anywhere, so the declaration alone must be enough
        // for the refusal.
        QTest::newRow("entity") << "<?xml version=\"1.0\"?>\n<!DOCTYPE q [<!ENTITY e \"x\">]>\n<Quorlin_config/>\n"
                                << "Fehler" << "Laden der Konfigurationsdatei " << ": Entity-Definitionen sind nicht erlaubt";
        // Seventy nested start tags go six beyond the limit of 64. They are never closed, so the
        // file is also malformed, and the expected text shows that the depth is reported and not
        // the missing end tags.
        QTest::newRow("too deep") << QStringLiteral("<?xml version=\"1.0\"?>\n") + QString(QStringLiteral("<a>")).repeated(70)
                                  << "Fehler" << "Laden der Konfigurationsdatei "
                                  << ": Elemente sind tiefer als 64 Ebenen verschachtelt";
    }

    void boxesAreGerman()
    {
        QFETCH(QString, content);
        QFETCH(QString, title);
        QFETCH(QString, textStart);
        QFETCH(QString, textEnd);
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("config.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
        // Closing writes out what QFile still buffers. The window reads the same path below and
        // could otherwise find an empty or partial file.
        file.close();

        Vexo_Test::ScriptedUi user;
        Window w;
        // Drops whatever was recorded while the window was built, so the counts of exactly one
        // file request and one message below belong to the load alone.
        user.clear();
        user.fileNames.enqueue(path);
        w.ui.action_loadConfig->trigger();
        QCOMPARE(user.fileRequests.size(), 1);
        QCOMPARE(user.fileRequests.first().caption, QStringLiteral("Konfigurationsdatei öffnen:"));
        QCOMPARE(user.fileRequests.first().filter, QStringLiteral("XML-Dateien (*.xml)"));
        QCOMPARE(user.messages.size(), 1);
        QCOMPARE(user.messages.first().title, title);
        // The start is compared together with the path, so the message must name the file that was
        // chosen, with nothing between the two.
        QVERIFY2(user.messages.first().text.startsWith(textStart + path), qPrintable(user.messages.first().text));
        QVERIFY2(user.messages.first().text.endsWith(textEnd), qPrintable(user.messages.first().text));
    }

    // Selecting a sensor, the display modes and their units, the statistics
    // and the device's estimates behave in German as they do in English.
    void worksInGerman_data()
    {
        // Type and part number are the database's texts and the same in both languages, while
        // jumpers, items and unit are what the German window must show. The entry "Ausgangscode "
        // ends in a space because that mode has no unit in brackets.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("partNumber");
        QTest::addColumn<QString>("jumpers");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("unit");
        QTest::newRow("gas") << "CO" << "BGW-C500" << "ÖFFNEN"
                             << QStringList{QStringLiteral("Ausgangsspannung (mV)"), QStringLiteral("Ausgangscode "),
                                            QStringLiteral("Konzentration (ppm)"), QStringLiteral("Strom (nA)")}
                             << "ppm";
        QTest::newRow("oxygen") << "Oxygen" << "VTX-OX80" << "SCHLIESSEN"
                                << QStringList{QStringLiteral("Ausgangsspannung (mV)"), QStringLiteral("Ausgangscode "),
                                               QStringLiteral("Sauerstoff (%)"), QStringLiteral("Strom (uA)")}
                                << "%";
    }

    void worksInGerman()
    {
        QFETCH(QString, type);
        QFETCH(QString, partNumber);
        QFETCH(QString, jumpers);
        QFETCH(QStringList, items);
        QFETCH(QString, unit);
        Vexo_Test::ScriptedUi user;

        // The same selection in English first, for the figures to expect.
        QCoreApplication::removeTranslator(&german);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QStringList englishEstimates;
        QStringList englishStatistics;
        QMap<QString, QString> englishConfig;
        {
            // The inner block destroys the English window before the German translator is
            // installed again, so the two windows never exist side by side.
            Window english;
            choose(english, type, partNumber);
            // Saved before statisticsOf() changes the display mode. The German window below is
            // saved at the same point, so the two files describe the same state and can be
            // compared whole.
            englishConfig = savedConfiguration(english, user, QStringLiteral("english.xml"));
            englishEstimates = column(english.ui.tableWidget_estimatedDevicePerformance);
            englishStatistics = statisticsOf(english, 2);
        }
        QVERIFY(QCoreApplication::installTranslator(&german));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        englishEstimates.replaceInStrings(QRegularExpression(QStringLiteral("^N/A$")), QStringLiteral("k. A."));
        // The same figures, with the German decimal comma.
        englishEstimates.replaceInStrings(QStringLiteral("."), QStringLiteral(","));

        Window w;
        Ui::MainWindow_Quorlin &ui = w.ui;
        // Clears what the English run and the building of this window left behind, so the single
        // message expected below is the one that choosing the sensor brings up.
        user.clear();
        choose(w, type, partNumber);
        QCOMPARE(w.activeSensorType(), type);
        QCOMPARE(w.activePartNumber(), partNumber);
        QVERIFY(ui.tab_measurement->isEnabled());
        QCOMPARE(user.messages.size(), 1);
        QCOMPARE(user.messages.first().title, QStringLiteral("Board-Konfiguration eventuell nötig ..."));
        QVERIFY2(user.messages.first().text.startsWith(QStringLiteral("Bitte die 2-Draht-Jumper auf dem Evaluation Board %1,\n"
                                                                      "um es richtig für den Sensortyp %2 einzustellen!")
                                                           .arg(jumpers, type)),
                 qPrintable(user.messages.first().text));

        // A configuration saved in German holds the same settings, sensor and
        // register values, written language-neutral.
        const QMap<QString, QString> config = savedConfiguration(w, user, QStringLiteral("german.xml"));
        QCOMPARE(config, englishConfig);
        QCOMPARE(config.value(QStringLiteral("version")), QStringLiteral("2.0.3.0")); // known without a board
        QCOMPARE(config.value(QStringLiteral("supply")), QStringLiteral("5.0"));
        QCOMPARE(config.value(QStringLiteral("ic_temp")), QStringLiteral("25"));
        // The reference voltage is shown with a decimal comma in the panel, which makes it the
        // setting where a text copied from the screen into the file would be noticed.
        QVERIFY2(!config.value(QStringLiteral("vref_ext")).contains(QLatin1Char(',')), qPrintable(config.value(QStringLiteral("vref_ext"))));

        // The supply and temperature items still give the supply current.
        const QStringList estimates = column(ui.tableWidget_estimatedDevicePerformance);
        QCOMPARE(estimates, englishEstimates);
        QVERIFY2(estimates.constLast().endsWith(QLatin1String(" uA")), qPrintable(estimates.constLast()));

        // Display modes carry their units into the statistics and the range inputs.
        QCOMPARE(w.displayItems(), items);
        const QStringList statistics = statisticsOf(w, 2);
        // The two lists can be equal although the languages differ, because the values 1, 2, 3
        // give whole numbers and the units are written alike in both.
        QCOMPARE(statistics, englishStatistics);
        QCOMPARE(statistics.first(), QStringLiteral("2 %1").arg(unit));
        // The range inputs are brought up to date by this call, from the mode that is current at
        // that moment. statisticsOf(w, 2) has just selected the concentration, hence its unit as
        // the suffix.
        w.updateYScaleInputs();
        QCOMPARE(ui.doubleSpinBox_yScaleMax->suffix(), unit);
        // Takes the expected unit out of the mode's own title: for "Strom (nA)" the part after the
        // bracket is "nA)", and without its last character "nA", so the mean must read "2 nA".
        QCOMPARE(statisticsOf(w, 3).first(), QStringLiteral("2 %1").arg(items.at(3).section(QLatin1Char('('), 1).chopped(1)));
        // A mode without a unit still has the space after the number, and its range inputs have no
        // suffix at all. The second update is needed to remove the unit set for the earlier mode.
        QCOMPARE(statisticsOf(w, 1).first(), QStringLiteral("2 "));
        w.updateYScaleInputs();
        QCOMPARE(ui.doubleSpinBox_yScaleMax->suffix(), QString());

        // The temperature mode.
        Vexo_RegisterWidget *mode = w.field("OP_MODE");
        QVERIFY(mode);
        // Changing the register alone must rename the third display mode from gas to temperature,
        // and the statistics must follow with the new unit, without the sensor being chosen again.
        mode->setValue(6);
        QCOMPARE(w.displayItems().value(2), QStringLiteral("Temperatur (°C)"));
        QCOMPARE(statisticsOf(w, 2).first(), QStringLiteral("2 °C"));
    }

    // A picture is chosen by the translated image filter.
    void plotExportByGermanFilter()
    {
        Vexo_Test::ScriptedUi user;
        Window w;
        // The name has no extension on purpose: the export has to choose the format by the
        // selected filter and add the matching ending. That lets the three exports below share one
        // name and still write three files.
        const QString base = QDir::current().absoluteFilePath(QStringLiteral("plot"));
        user.fileNames.enqueue(base);
        user.selectedFilters.enqueue(QStringLiteral("Bilder (*.png)"));
        w.ui.frame_plot->findChild<QAction *>(QStringLiteral("action_saveImage"))->trigger();
        QCOMPARE(user.fileRequests.size(), 1);
        QCOMPARE(user.fileRequests.first().caption, QStringLiteral("Speichern unter..."));
        QCOMPARE(user.fileRequests.first().filter,
                 QStringLiteral("Datendateien (*.txt);;Bilder (*.png);;CSV mit Einstellungen (*.csv)"));
        QVERIFY(QFile::exists(base + QStringLiteral(".png")));
        // Loading the file again shows that it holds a readable picture and not merely that
        // something with the right name was written.
        QVERIFY(!QImage(base + QStringLiteral(".png")).isNull());

        user.fileNames.enqueue(base);
        user.selectedFilters.enqueue(QStringLiteral("Datendateien (*.txt)"));
        w.ui.frame_plot->findChild<QAction *>(QStringLiteral("action_saveImage"))->trigger();
        const QString text = Vexo_Test::readFile(base + QStringLiteral(".txt"));
        QVERIFY2(text.startsWith(QStringLiteral("Index\t")), qPrintable(text));
        // Section 0 up to the first line break is the heading line alone, so the translated time
        // column must be the last one in it, whatever the data lines hold.
        QVERIFY(text.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral("\tZeit (Sekunden)")));

        // The CSV export by its German filter; its keys stay as they are.
        user.fileNames.enqueue(base);
        user.selectedFilters.enqueue(QStringLiteral("CSV mit Einstellungen (*.csv)"));
        w.ui.frame_plot->findChild<QAction *>(QStringLiteral("action_saveImage"))->trigger();
        const QString csv = Vexo_Test::readFile(base + QStringLiteral(".csv"));
        QVERIFY2(csv.startsWith(QStringLiteral("time_s,")) && csv.contains(QStringLiteral("\n# device: ZR2200\n")), qPrintable(csv));
    }

    // Every translatable text of the sources and of the device databases and
    // pictures, as lupdate finds it now, has a German translation with the
    // same placeholders and accelerators.
    void everyTextIsTranslated()
    {
        const QString shipped = sourceDir() + QStringLiteral("/translations/quorlin_de.ts");
        QVERIFY2(QFile::exists(shipped), qPrintable(shipped));
        int messages = 0;
        QStringList problems = problemsOf(shipped, &messages);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // A file without any messages would have no problems either. The lower bound keeps an
        // empty or wrongly read translation file from passing.
        QVERIFY(messages > 100);

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const QString bin = QLibraryInfo::path(QLibraryInfo::BinariesPath);
#else
        const QString bin = QLibraryInfo::location(QLibraryInfo::BinariesPath);
#endif
        const QString lupdate = bin + QStringLiteral("/lupdate");
        // Without the tool only the comparison with the current sources is left out; the shipped
        // file has already been checked by then.
        if (!QFileInfo(lupdate).isExecutable())
            QSKIP("lupdate is not installed");
        // lupdate changes the file it is given, so it works on a copy and the source tree stays as
        // it is. A copy left by an earlier run is removed first, since QFile::copy() does not
        // overwrite. The copy also takes over the original's permissions, so it is made writable
        // in case the sources are read-only.
        const QString fresh = QDir::current().absoluteFilePath(QStringLiteral("fresh_de.ts"));
        QFile::remove(fresh);
        QVERIFY(QFile::copy(shipped, fresh));
        QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Merges the texts found now into the copy. A text without an entry is added as
        // unfinished, which problemsOf() then reports, and -no-obsolete drops entries whose text
        // is no longer in the sources. With the channels merged, the tool's error output is part
        // of the failure message below.
        process.start(lupdate, {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                                sourceDir() + QStringLiteral("/src"), QString::fromLocal8Bit(qgetenv("QUORLIN_DEVICE_TEXTS")),
                                QStringLiteral("-ts"), fresh});
        // False after a minute, and also when the process could not be started at all, so the exit
        // code is looked at only for a run that has ended.
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == 0, process.readAll().constData());
        problems = problemsOf(fresh, &messages);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Every text of the device databases and pictures that the program shows
    // (as the build collected them) has its German translation in the
    // compiled translation, under the contexts of the program's look-ups.
    void everyDeviceTextIsGerman()
    {
        const QList<QPair<QString, QString>> texts = deviceTexts();
        // An empty list, as from an unset variable or an unreadable file, would pass the loop
        // below without a single look-up. The message shows the path that was tried.
        QVERIFY2(!texts.isEmpty(), qgetenv("QUORLIN_DEVICE_TEXTS").constData());
        QSet<QString> contexts;
        QStringList missing;
        for (const auto &text : texts) {
            contexts.insert(text.first);
            // Asks the translator object directly, because it returns an empty text when it has no
            // entry. The application's translate() would fall back to the English source and hide
            // the gap.
            if (german.translate(text.first.toUtf8().constData(), text.second.toUtf8().constData()).isEmpty())
                missing << QStringLiteral("%1: \"%2\"").arg(text.first, text.second);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no German for\n") + missing.join(QLatin1Char('\n'))));
        const QSet<QString> expected{QLatin1String(Vexo_DisplayText::RegisterContext), QLatin1String(Vexo_DisplayText::DiagramContext),
                                     QLatin1String(Vexo_DisplayText::SensorContext), QLatin1String(Vexo_DisplayText::EstimateContext),
                                     QLatin1String(Vexo_DisplayText::HelpContext), QLatin1String(Vexo_DisplayText::TutorialContext)};
        // Comparing the sets works both ways: a context that the program looks up but the
        // collected texts lack fails, and so does a collected context that no look-up uses.
        QCOMPARE(contexts, expected);
    }

    // What the window shows of the device database is German; the
    // databases' English texts stay what the program looks things up by.
    void databaseTextsAreGerman()
    {
        Vexo_Test::ScriptedUi user;
        Window w;
        Ui::MainWindow_Quorlin &ui = w.ui;

        // The register map: tabs, groups, descriptions and options.
        Vexo_RegisterMap *map = w.registerMap;
        QCOMPARE(map->tabText(0), QStringLiteral("Status"));
        QCOMPARE(map->tabText(1), QStringLiteral("Konfiguration"));
        QStringList groups;
        for (QGroupBox *group : map->findChildren<QGroupBox *>())
            groups << group->title();
        // The address in brackets follows the translated name, so the German must replace the name
        // only and leave the address untouched.
        QVERIFY2(groups.contains(QStringLiteral("TIA-Steuerung (0x10)")) && groups.contains(QStringLiteral("Sperre (0x01)")),
                 qPrintable(groups.join(QStringLiteral(", "))));
        QStringList tips;
        for (QLabel *label : map->findChildren<QLabel *>())
            tips << label->toolTip();
        QVERIFY2(tips.contains(QStringLiteral("Rückkopplungswiderstand des Transimpedanzverstärkers")),
                 qPrintable(tips.join(QStringLiteral(", "))));
        Vexo_RegisterWidget *mode = w.field(QStringLiteral("OP_MODE"));
        Vexo_RegisterWidget *gain = w.field(QStringLiteral("TIA_GAIN"));
        QVERIFY(mode && gain);
        // Value 3 is 011 in three binary digits, the prefix of the option text. The prefix stays
        // the same in both languages, and only the description behind it is translated.
        QCOMPARE(mode->value(), 3);
        QCOMPARE(mode->comboBox()->currentText(), QStringLiteral("011 : Amperometrische 3-Elektroden-Zelle"));
        QCOMPARE(gain->comboBox()->itemText(1), QStringLiteral("001 : 2,75K"));
        // What the device reads from the options is the database's.
        QCOMPARE(mode->textForValue(3), QStringLiteral("3-lead amperometric cell"));
        gain->setValue(1);
        QCOMPARE(gain->value(), 1);
        // The option reads "2,75K" on the screen, yet the resistor must come out as 2.75 * 1000 =
        // 2750. If the shown text with its comma were parsed as a plain number, this would fail.
        QCOMPARE(w.getFeedbackResistorValue(), 2750.0);

        // The block diagram: the value texts, a block's dialog, the picture.
        const QList<Vexo_GraphicsRegisterItem *> modeTexts =
            ui.graphicsView->registerItems(QStringLiteral("OP_MODE"), Vexo_GraphicsRegisterItem::Text);
        QVERIFY(!modeTexts.isEmpty());
        QCOMPARE(modeTexts.first()->displayedText(), QStringLiteral("Amperometrische 3-Elektroden-Zelle"));
        QStringList titles;
        // Has to be set before the click below, which opens the block's dialog. It notes the title
        // and answers as if the dialog had been cancelled.
        user.dialogHandler = [&titles](QDialog *dialog) {
            titles << dialog->windowTitle();
            return int(QDialog::Rejected);
        };
        const QList<Vexo_GraphicsRegisterItem *> zero =
            ui.graphicsView->registerItems(QStringLiteral("INT_Z"), Vexo_GraphicsRegisterItem::Block);
        QVERIFY(!zero.isEmpty());
        w.resize(1400, 900);
        w.show();
        // The click needs a window that is really on the screen and laid out. Before that, the
        // view's size and scroll position are not settled, and the mapped point could miss the
        // block.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ui.graphicsView->ensureVisible(zero.first());
        // Sent to the viewport, since that is the widget which receives a graphics view's mouse
        // events, and given in its coordinates: the centre of the block, mapped from the scene.
        // ensureVisible() has scrolled the block into view beforehand.
        QTest::mouseClick(ui.graphicsView->viewport(), Qt::LeftButton, Qt::NoModifier,
                          ui.graphicsView->mapFromScene(zero.first()->sceneBoundingRect().center()));
        QCOMPARE(titles, QStringList{QStringLiteral("Nullpunkt")});
        const QByteArray picture = Vexo_DisplayText::translatedPicture(QStringLiteral("images/zr2200.svg"));
        QVERIFY(picture.contains("Regelverstärker") && !picture.contains("Control amplifier"));
        // This local renderer hides the translator member of the same name for the rest of the
        // function.
        QSvgRenderer german(picture);
        QSvgRenderer english(QStringLiteral("images/zr2200.svg"));
        QCOMPARE(rendered(w.backgroundItem->renderer()), rendered(&german));
        // Shows that the comparison above means something: if both pictures rendered alike, it
        // would also pass for a window with the English background.
        QVERIFY(rendered(&german) != rendered(&english));

        // The help bar, the estimates, the tutorials.
        QCOMPARE(ui.tableWidget_helpBar->item(0, 0)->text(), QStringLiteral("1. Sensor wählen"));
        ui.tableWidget_helpBar->setCurrentCell(2, 0);
        QVERIFY2(ui.textBrowser_helpBar->toPlainText().startsWith(QStringLiteral("Klicken Sie auf den Verstärkungsblock")),
                 qPrintable(ui.textBrowser_helpBar->toPlainText()));
        QTableWidget *estimated = ui.tableWidget_estimatedDevicePerformance;
        QCOMPARE(rowTitles(estimated).first(), QStringLiteral("Rauschdichte"));
        QCOMPARE(estimated->verticalHeaderItem(0)->toolTip(), QStringLiteral("Spannungsrauschdichte der Verstärkerkette am Ausgang"));
        QStringList videos;
        // The tutorials are in a window of their own, so they are looked for among the top-level
        // widgets by the name of their tree. Each such window adds two titles, its first group and
        // that group's first entry, so the comparison also requires that there is exactly one.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *tree = widget->findChild<QTreeWidget *>(QStringLiteral("treeWidget")))
                videos << tree->topLevelItem(0)->text(0) << tree->topLevelItem(0)->child(0)->text(0);
        }
        QCOMPARE(videos, (QStringList{QStringLiteral("Erste Schritte"), QStringLiteral("Erste Schritte")}));

        // The sensor database: column titles and cells; the sensor is
        // still found and selected by its English type and its part number.
        QCOMPARE(w.sensorTypeModel->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Beschreibung"));
        QCOMPARE(shownColumn(ui.tableView_sensorType, 1).value(1), QStringLiteral("Kohlenmonoxidzellen"));
        QCOMPARE(shownColumn(ui.tableView_sensorType, 0).value(1), QStringLiteral("CO"));
        click(ui.tableView_sensorType, QStringLiteral("CO"));
        QSqlTableModel *co = w.sensorModels.value(QStringLiteral("CO"));
        // The click on the type must put the model kept for that type into the sensor view. The
        // checks below read both co and the view and rely on their being the same.
        QVERIFY(co && ui.tableView_sensor->model() == co);
        QCOMPARE(co->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Typenbezeichnung"));
        QCOMPARE(co->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Empfindlichkeit\n(nA/ppm)"));
        QCOMPARE(shownColumn(ui.tableView_sensor, 0).first(), QStringLiteral("BGW-C500"));
        QCOMPARE(shownColumn(ui.tableView_sensor, 1).first(), QStringLiteral("nein"));
        QCOMPARE(shownColumn(ui.tableView_sensor, 2).first(), QStringLiteral("Kohlenmonoxidzelle, 500 ppm"));
        QCOMPARE(shownColumn(ui.tableView_sensor, 3).first(), QStringLiteral("55 bis 75"));
        QCOMPARE(shownColumn(ui.tableView_sensor, 4).first(), QStringLiteral("-10 bis 10"));
        QCOMPARE(shownColumn(ui.tableView_sensor, 8).first(), QStringLiteral("0,005"));
        // Same cell as the German text in column 2 above: the translation happens on the way to
        // the screen, and the model keeps the database's English.
        QCOMPARE(co->index(0, 2).data().toString(), QStringLiteral("Carbon monoxide cell, 500 ppm"));
        choose(w, QStringLiteral("CO"), QStringLiteral("BGW-C500"));
        QCOMPARE(w.activeSensorType(), QStringLiteral("CO"));

        // The custom sensor form: fields and choices shown in German, the
        // values it gives written as the database writes them.
        Vexo_CustomSensorDialog form;
        form.setupFields(QStringLiteral("Oxygen"));
        QStringList labels;
        for (QLabel *label : form.findChildren<QLabel *>())
            labels << label->text();
        QVERIFY2(labels.contains(QStringLiteral("Typenbezeichnung*")) && labels.contains(QStringLiteral("Nennbereich*")),
                 qPrintable(labels.join(QStringLiteral(", "))));
        // The form's map of fields has the mark for required fields in its key, while
        // setFieldValue() and fieldValue() below are called with the plain column name.
        auto *range = qobject_cast<QComboBox *>(form.fields().value(QStringLiteral("Nominal_Range*")));
        QVERIFY(range);
        QCOMPARE(range->itemText(1), QStringLiteral("0 bis 30%"));
        // The form takes the database's English value, selects the matching choice with its German
        // text, and gives the English value back. A custom sensor saved in German would otherwise
        // hold texts that look-ups in the database do not know.
        form.setFieldValue(QStringLiteral("Nominal_Range"), QStringLiteral("0 to 100%"));
        QCOMPARE(range->currentText(), QStringLiteral("0 bis 100%"));
        QCOMPARE(form.fieldValue(QStringLiteral("Nominal_Range")), QStringLiteral("0 to 100%"));
    }

    // Numbers on the screen have the user's decimal separator, as the
    // panel's own inputs do: the supply and temperature choices, the
    // estimates, the statistics, the plot's axes and read-out. Files keep
    // the dot.
    void numbersInTheUsersFormat()
    {
        Vexo_Test::ScriptedUi user;
        Window w;
        Ui::MainWindow_Quorlin &ui = w.ui;
        auto *supply = w.findChild<QComboBox *>(QStringLiteral("comboBox_supply"));
        auto *temperature = w.findChild<QComboBox *>(QStringLiteral("comboBox_temp"));
        QVERIFY(supply && temperature);
        QStringList supplies;
        for (int i = 0; i < supply->count(); ++i)
            supplies << supply->itemText(i);
        QCOMPARE(supplies, (QStringList{QStringLiteral("3,0 V"), QStringLiteral("3,3 V"), QStringLiteral("4,1 V"),
                                        QStringLiteral("5,0 V")}));
        QCOMPARE(temperature->itemText(2), QStringLiteral("-40 °C"));
        supply->setCurrentIndex(0);
        // The highest reference voltage follows the supply, so the first choice, shown as "3,0 V",
        // must be understood as 3.0. This shows that the number behind the choice survives the
        // decimal comma.
        QCOMPARE(w.findChild<Vexo_CustomInputSpinBox *>(QStringLiteral("doubleSpinBox_vref"))->maximum(), 3.0);

        choose(w, QStringLiteral("CO"), QStringLiteral("BGW-C500"));
        const QStringList estimates = column(ui.tableWidget_estimatedDevicePerformance);
        // All cells are joined into one text: at least one must have a comma and none a dot. That
        // also rules out a cell reading "k. A.", so the chosen sensor must yield a figure in each
        // row.
        QVERIFY2(estimates.join(QString()).contains(QLatin1Char(',')) && !estimates.join(QString()).contains(QLatin1Char('.')),
                 qPrintable(estimates.join(QStringLiteral(" | "))));
        QCOMPARE(estimates.constLast(), QStringLiteral("9,73 uA"));
        // Beside the German row titles, shown whole: the panel makes room.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ui.tabWidget_left->setCurrentWidget(ui.tab_performance);
        // Gives the event loop time to lay out the page that has just been brought to the front.
        // The widths compared below would otherwise be those from before the switch.
        QTest::qWait(50);
        QTableWidget *table = ui.tableWidget_estimatedDevicePerformance;
        // The cast is there for access only: sizeHintForColumn() is public in QAbstractItemView
        // but protected in QTableView. The call is virtual, so the table's own version still runs.
        const int needed = static_cast<QAbstractItemView *>(table)->sizeHintForColumn(0);
        QVERIFY2(needed <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(table->viewport()->width())));

        w.sampleTimes = {0.0, 0.5, 1.0};
        w.displayValues.clear();
        // The halves force a decimal separator into the mean: 7.5 / 3 = 2.5, shown as "2,5 mV".
        // Peak-to-peak is 3.5 - 1.5 = 2 and the noise sqrt((1 + 0 + 1) / 2) = 1, both shown
        // without decimals.
        for (int n = 0; n < ui.comboBox_display->count(); ++n)
            w.displayValues.insert(n, {1.5, 2.5, 3.5});
        ui.comboBox_display->setCurrentIndex(0);
        w.updateStatistics(false);
        QCOMPARE(column(ui.tableWidget_measuredSystemPerformance),
                 (QStringList{QStringLiteral("2,5 mV"), QStringLiteral("2 mVpp"), QStringLiteral("1 mV rms")}));

        auto *plot = static_cast<Vexo_Plot *>(ui.frame_plot->plot());
        for (int axis : {int(QwtPlot::yLeft), int(QwtPlot::xBottom)}) {
            QCOMPARE(plot->scaleDraw(axis)->label(524.8).text(), QStringLiteral("524,8"));
            // The axes take the decimal comma but no thousands separator, which the German locale
            // would otherwise write as 12.000.
            QCOMPARE(plot->scaleDraw(axis)->label(12000).text(), QStringLiteral("12000"));
        }
        // 3725.5 seconds are 1 hour (3600), 2 minutes (120) and 5.5 seconds. Minutes and seconds
        // are padded to two digits, and the 1 asks for one decimal.
        QCOMPARE(Vexo_TimeScaleDraw::clockText(3725.5, 1), QStringLiteral("1:02:05,5"));
        ui.frame_plot->setLeftAxisTitle(QStringLiteral("Ausgangsspannung (mV)"));
        // The unit in the read-out comes from the brackets of the axis title set just before. The
        // text is split at a comma followed by a space, so the decimal comma inside "524,75" does
        // not divide it.
        QCOMPARE(ui.frame_plot->trackerText(QPointF(2.5, 524.75)).section(QStringLiteral(", "), 1),
                 QStringLiteral("524,75 mV"));

        // The configuration file keeps the choices as written.
        const QMap<QString, QString> config = savedConfiguration(w, user, QStringLiteral("numbers.xml"));
        // The first supply choice is still selected and reads "3,0 V" on the screen, so the file
        // must hold the number with a dot and without the unit.
        QCOMPARE(config.value(QStringLiteral("supply")), QStringLiteral("3.0"));
        QCOMPARE(config.value(QStringLiteral("ic_temp")), QStringLiteral("25"));
    }

    // The real program takes its language from the environment.
    void languageFromEnvironment_data()
    {
        // Each row gives the two variables and the texts that the program must then show. LANGUAGE
        // is a list in order of preference and goes before LANG, which decides when LANGUAGE is
        // empty.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("LANGUAGE and LANG") << "de" << "de_DE.UTF-8" << "Start|0" << "Sekunden";
        QTest::newRow("LANG alone") << "" << "de_DE.UTF-8" << "Start|0" << "Sekunden";
        QTest::newRow("LANGUAGE alone") << "de_DE" << "C.UTF-8" << "Start|0" << "Sekunden";
        QTest::newRow("English") << "" << "en_US.UTF-8" << "Run|0" << "Seconds";
        QTest::newRow("C") << "" << "C" << "Run|0" << "Seconds";
        // English comes first and must win, although a German translation exists for the next
        // entry. The program's own texts are English, so finding no translation file for it must
        // not lead on to German.
        QTest::newRow("English before German") << "en_GB:de" << "de_DE.UTF-8" << "Run|0" << "Seconds";
        // Entries without a translation are passed over until one fits: neither fr_FR nor xx has
        // one, so the third entry gives German, even though LANG asks for French as well.
        QTest::newRow("French, then German") << "fr_FR:xx:de" << "fr_FR.UTF-8" << "Start|0" << "Sekunden";
    }

    void languageFromEnvironment()
    {
        QFETCH(QString, language);
        QFETCH(QString, lang);
        QFETCH(QString, run);
        QFETCH(QString, seconds);
        // Only what the row gives: none of the test's own locale variables.
        const QMap<QString, QString> env{{QStringLiteral("LANG"), lang},
                                         {QStringLiteral("LANGUAGE"), language},
                                         {QStringLiteral("LC_ALL"), QString()},
                                         {QStringLiteral("LC_MESSAGES"), QString()}};
        Vexo_Test::Program program;
        const QString home = QDir::homePath() + QStringLiteral("/start%1").arg(++starts);
        // The settings directory is made before the program starts, so the program finds it in its
        // new home.
        QVERIFY(QDir().mkpath(home + QStringLiteral("/.Quorlin")));
        QVERIFY(program.start(home, env));
        // The program needs time to come up, so the test waits until the window's title is the
        // expected one before it asks for single texts. On failure the last answer received is
        // shown.
        QVERIFY2(program.waitForAnswer(QStringLiteral("title"), QStringLiteral("ZR2200 v2.0.3.0")), qPrintable(program.last));
        QCOMPARE(program.command(QStringLiteral("text pushButton_run")), run);
        QCOMPARE(program.command(QStringLiteral("text label_runLimits")), seconds);
        QVERIFY(program.finish());
    }
};

// Supplies main() with the application object that the widgets need. The .moc file is included
// because the class with Q_OBJECT is defined in this .cpp file and not in a header.
QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
