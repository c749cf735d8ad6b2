// The user's settings: whether the software overview is offered at start,
// whether the help bar is in front, the date of the last visit to the update
// page, the folders of the file dialogs, the recent configurations, the
// register dock's place and (optionally) the addresses of the documents. Kept
// in "~/.Quorlin/.Settings_<device>.xml" under the device the program starts
// with, whatever variant is in use, and written whenever one changes.
#include "window/quorlin.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include "base/vexo_savefile.h"
#include "base/vexo_userfolder.h"
#include "base/vexo_xml.h"
#include "base/vexo_ui.h"

namespace {

const QString ShowTourKey = QStringLiteral("showTourOnStartup");
const QString HelpBarKey = QStringLiteral("helpBarOnTop");
const QString DateKey = QStringLiteral("lastUpdateDate");
const QString DateFormat = QStringLiteral("yyyyMMdd");

// Integer text, non-zero meaning true; other text means false; absent means
// the default.
bool flagSetting(const QMap<QString, QString> &settings, const QString &key, bool defaultValue)
{
    if (!settings.contains(key))
        return defaultValue;
    bool ok = false;
    const int value = settings.value(key).trimmed().toInt(&ok);
    return ok && value != 0;
}

// Path of a settings file that could not be read whole and could not be
// kept aside either; it is then never replaced by this window.
const char *const KeptFileProperty = "vexoKeptSettingsFile";

QString settingsFilePath(const QString &deviceName)
{
    return Vexo_UserFolder::filePath(QStringLiteral(".Settings_%1.xml").arg(deviceName));
}

// The settings file the last session wrote: the program's own, unless an
// older version left a newer one under the name of the variant its last
// session ended on.
QString lastWrittenSettingsFile(const QString &own)
{
    const QFileInfo ownFile(own);
    QFileInfo newest = ownFile;
    const QFileInfoList others = ownFile.dir().entryInfoList({QStringLiteral(".Settings_*.xml")},
                                                            QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &other : others) {
        if (other.fileName() != ownFile.fileName() && (!newest.isFile() || other.lastModified() > newest.lastModified()))
            newest = other;
    }
    return newest.filePath();
}

} // namespace

void Quorlin::loadSettings()
{
    // From now on a changed preference is kept at once (it would otherwise
    // replace the file's before it was read).
    settingsLoaded = true;
    setProperty(KeptFileProperty, QVariant());
    const QString own = settingsFilePath(settingsDevice);
    if (own.isEmpty())
        return;
    // A missing settings file is the first start: nothing to say. One that
    // cannot be read now may still hold the user's settings: it is not
    // replaced.
    const QString path = lastWrittenSettingsFile(own);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (QFileInfo(path).isFile())
            setProperty(KeptFileProperty, path);
        return;
    }
    QDomDocument doc;
    Vexo_Xml::ParseError error;
    const bool parsed = Vexo_Xml::parse(&file, doc, &error);
    file.close();

    // A file that is not taken over as a whole is kept beside itself before
    // the settings are written again; what the message adds about that.
    const auto keepAside = [this, &path]() {
        bool kept = false;
        const QString note = Vexo_SaveFile::keepCopyNote(path, kept);
        if (!kept)
            setProperty(KeptFileProperty, path);
        return note;
    };
    const QString defaults = tr("The settings start from their defaults.");
    if (!parsed) {
        const QString note = keepAside();
        Vexo_Ui::critical(this, tr("Error"),
                          error.describe(tr("Load settings file %1 failed at row %2 column %3 : %4"), path)
                              + QLatin1Char('\n') + note + QLatin1Char(' ') + defaults);
        return;
    }
    const QDomElement config = doc.documentElement();
    if (config.tagName() != QLatin1String("config")) {
        const QString note = keepAside();
        Vexo_Ui::critical(this, tr("Error"),
                          tr("The settings file %1 holds no settings: its root element is <%2>, not <config>.")
                                  .arg(path, Vexo_Xml::writableText(config.tagName()).left(40))
                              + QLatin1Char('\n') + note + QLatin1Char(' ') + defaults);
        return;
    }

    // Only what can be written back as it was read is kept.
    QMap<QString, QString> values;
    QStringList unwritable;
    const QDomNamedNodeMap attributes = config.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (Vexo_Xml::isName(attribute.name()) && Vexo_Xml::writableText(attribute.value()) == attribute.value())
            values.insert(attribute.name(), attribute.value());
        else if (unwritable.size() < 12)
            unwritable.append(Vexo_Xml::writableText(attribute.name()).left(40));
    }
    if (!unwritable.isEmpty()) {
        unwritable.sort();
        const QString note = keepAside();
        Vexo_Ui::warning(this, tr("Warning"),
                         tr("These settings in %1 cannot be written to an XML file again and are left out: %2")
                                 .arg(path, unwritable.join(QStringLiteral(", ")))
                             + QLatin1Char('\n') + note);
    }
    settings = values;
    restoreFileSettings();
    applyRunStoreLimit();

    const bool helpBarOnTop = flagSetting(settings, HelpBarKey, true);
    ui.checkBox_helpBar->setChecked(helpBarOnTop);
    ui.tabWidget_left->setCurrentIndex(helpBarOnTop ? 1 : 0);

    const QString dateText = settings.value(DateKey);
    if (!dateText.isEmpty()) {
        lastUpdateDate = QDate::fromString(dateText.trimmed(), DateFormat);
        const bool due = !lastUpdateDate.isValid() || lastUpdateDate.daysTo(QDate::currentDate()) > 30;
        if (due
            && Vexo_Ui::question(this, tr("Check update"), tr("Do you want to check update for this software?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
                   == QMessageBox::Yes)
            checkUpdate();
    } else {
        lastUpdateDate = QDate::currentDate();
    }

    const bool showTour = flagSetting(settings, ShowTourKey, true);
    featureTour.setShowOnStartup(showTour);
    if (showTour)
        Vexo_Ui::exec(&featureTour);
}

void Quorlin::preferencesChanged()
{
    if (settingsLoaded && !closing)
        settingsTimer.start();
}

void Quorlin::saveSettings()
{
    settingsTimer.stop();
    if (!Vexo_UserFolder::ensure(this))
        return;
    if (property(KeptFileProperty).toString() == settingsFilePath(settingsDevice)) {
        qDebug("Settings file %s could not be read whole and could not be kept aside; it is not replaced",
               qUtf8Printable(settingsFilePath(settingsDevice)));
        return;
    }

    storeFileSettings();
    QDomDocument doc;
    QDomElement config = doc.createElement(QStringLiteral("config"));
    config.setAttribute(ShowTourKey, featureTour.showOnStartup() ? 1 : 0);
    config.setAttribute(HelpBarKey, ui.checkBox_helpBar->isChecked() ? 1 : 0);
    config.setAttribute(DateKey, lastUpdateDate.isValid() ? lastUpdateDate.toString(DateFormat) : QString());
    // Other attributes read from the file (document addresses the user set)
    // are kept as they were.
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        if (it.key() != ShowTourKey && it.key() != HelpBarKey && it.key() != DateKey && Vexo_Xml::isName(it.key()))
            config.setAttribute(it.key(), Vexo_Xml::writableText(it.value()));
    }
    doc.appendChild(config);
    Vexo_Xml::addDeclaration(doc);

    // One file whatever the variant in use, so that the next start finds it.
    const QString path = settingsFilePath(settingsDevice);
    QString reason;
    if (Vexo_Xml::save(path, doc, &reason)) {
        settingsFailureTold = false;
        return;
    }
    // A change kept at once that cannot be written is told once, not at
    // every change; closing tells again.
    if (settingsFailureTold && !closing) {
        qWarning("The settings could not be written to %s: %s", qUtf8Printable(path), qUtf8Printable(reason));
        return;
    }
    settingsFailureTold = true;
    Vexo_Ui::warning(this, tr("Failed to save current setting"),
                     tr("Can not open file for write: %1").arg(path) + QLatin1Char('\n') + reason);
}

void Quorlin::checkUpdate()
{
    const QUrl url(documentAddress(QStringLiteral("updateAddress")), QUrl::TolerantMode);
    if (openAddress(url, tr("File Error"))) {
        lastUpdateDate = QDate::currentDate();
        preferencesChanged();
    }
}
