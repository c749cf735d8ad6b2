// The user's settings: whether the software overview is offered at start,
// whether the help bar is in front, the date of the last visit to the update
// page, and (optionally) the addresses of the documents. Kept per device in
// "~/.Quorlin/.Settings_<device>.xml".
#include "window/quorlin.h"

#include <QFile>
#include <QFileInfo>

#include "persistence/vexo_userfolder.h"
#include "persistence/vexo_xml.h"
#include "window/vexo_ui.h"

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

QString settingsFilePath(const QString &deviceName)
{
    return Vexo_UserFolder::filePath(QStringLiteral(".Settings_%1.xml").arg(deviceName));
}

} // namespace

void Quorlin::loadSettings()
{
    // A missing settings file is the first start: nothing to say.
    QDomDocument doc;
    if (!readXmlFile(settingsFilePath(deviceName), doc, QString(),
                     tr("Load settings file %1 failed at row %2 column %3 : %4")))
        return;

    QMap<QString, QString> values;
    const QDomElement config = doc.firstChildElement(QStringLiteral("config"));
    const QDomNamedNodeMap attributes = config.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        values.insert(attribute.name(), attribute.value());
    }
    settings = values;
    restoreFileSettings();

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

void Quorlin::saveSettings()
{
    if (!Vexo_UserFolder::ensure(this))
        return;

    storeFileSettings();
    QDomDocument doc;
    QDomElement config = doc.createElement(QStringLiteral("config"));
    config.setAttribute(ShowTourKey, featureTour.showOnStartup() ? 1 : 0);
    config.setAttribute(HelpBarKey, ui.checkBox_helpBar->isChecked() ? 1 : 0);
    config.setAttribute(DateKey, lastUpdateDate.isValid() ? lastUpdateDate.toString(DateFormat) : QString());
    // Other attributes read from the file (document addresses the user set)
    // are kept as they were.
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        if (it.key() != ShowTourKey && it.key() != HelpBarKey && it.key() != DateKey)
            config.setAttribute(it.key(), it.value());
    }
    doc.appendChild(config);
    Vexo_Xml::addDeclaration(doc);

    const QString path = settingsFilePath(deviceName);
    QString reason;
    if (!Vexo_Xml::save(path, doc, &reason))
        Vexo_Ui::warning(this, tr("Failed to save current setting"),
                         tr("Can not open file for write: %1").arg(path) + QLatin1Char('\n') + reason);
}

void Quorlin::checkUpdate()
{
    const QUrl url(documentAddress(QStringLiteral("updateAddress")), QUrl::TolerantMode);
    if (openAddress(url, tr("File Error")))
        lastUpdateDate = QDate::currentDate();
}
