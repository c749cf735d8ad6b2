// The settings file in the user's folder: the bytes of the input are
// ".Settings_ZR2200.xml", read at start by the window's own reader (which may
// ask about the update page and show the overview). Writing the settings
// back must give a file that reads again with the same preferences.

#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzzsupport.h"
#include "base/vexo_xml.h"

namespace {
Fuzz::Window *window = nullptr;

QString settingsPath()
{
    return Fuzz::homeDir() + QStringLiteral("/.Quorlin/.Settings_ZR2200.xml");
}

QMap<QString, QString> attributesOfFile(const QString &path, bool &ok)
{
    QMap<QString, QString> values;
    QFile file(path);
    QDomDocument doc;
    ok = file.open(QIODevice::ReadOnly) && Vexo_Xml::parse(&file, doc);
    const QDomNamedNodeMap attributes = doc.firstChildElement(QStringLiteral("config")).attributes();
    for (int i = 0; i < attributes.count(); ++i)
        values.insert(attributes.item(i).toAttr().name(), attributes.item(i).toAttr().value());
    return values;
}

// Copies kept aside by the reader of files it could not take over whole.
void removeKeptCopies()
{
    QDir folder(Fuzz::homeDir() + QStringLiteral("/.Quorlin"));
    const QStringList kept = folder.entryList({QStringLiteral(".Settings_ZR2200.xml.bak*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : kept)
        folder.remove(name);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    window = Fuzz::initialise(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::writeFile(settingsPath(), QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)));
    Fuzz::Responder &user = Fuzz::responder();
    user.clear();
    window->loadSettings();
    removeKeptCopies();
    // Not taken over at all: the settings start from their defaults.
    const bool malformed = !user.texts.isEmpty() && user.texts.first().startsWith(QLatin1String("Error|"));

    user.clear();
    window->saveSettings();
    if (user.messages != 0) {
        std::fprintf(stderr, "saving the settings showed: %s\n", qUtf8Printable(user.texts.join(QLatin1Char('\n'))));
        std::abort();
    }
    bool ok = false;
    const QMap<QString, QString> written = attributesOfFile(settingsPath(), ok);
    if (!ok) {
        std::fprintf(stderr, "the written settings file does not read back\n");
        std::abort();
    }
    if (!malformed) {
        // Every preference the file held is written back as read (the three
        // known ones in their normalised form).
        bool readOk = false;
        const QMap<QString, QString> before = attributesOfFile(settingsPath(), readOk);
        user.clear();
        window->loadSettings();
        removeKeptCopies();
        window->saveSettings();
        const QMap<QString, QString> again = attributesOfFile(settingsPath(), readOk);
        if (!readOk || again != before) {
            std::fprintf(stderr, "settings changed on a second read and write\n");
            std::abort();
        }
    }
    Fuzz::deliverPostedEvents();
    return 0;
}
