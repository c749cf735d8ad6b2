// The custom sensor file in the user's folder: the bytes of the input are
// ".Custom_Sensor_ZR2200.xml", read by the window's own reader into the
// sensor tables. Saving the sensors that were taken and reading the saved
// file again must give the same custom sensors, warn at most about the
// entries refused the first time, and be where a further save and read
// change nothing.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzzsupport.h"

namespace {
Fuzz::Window *window = nullptr;

QString sensorFile()
{
    return Fuzz::homeDir() + QStringLiteral("/.Quorlin/.Custom_Sensor_ZR2200.xml");
}

// Copies kept aside by the reader for files it could not read.
void removeKeptCopies()
{
    QDir folder(Fuzz::homeDir() + QStringLiteral("/.Quorlin"));
    const QStringList kept = folder.entryList({QStringLiteral(".Custom_Sensor_ZR2200.xml.bak*")},
                                              QDir::Files | QDir::Hidden);
    for (const QString &name : kept)
        folder.remove(name);
}

// Saves the custom sensors without any box, reads the saved file into
// fresh tables, checks that it gives the sensors taken, and returns the
// boxes the reading showed.
QStringList saveAndRead(int taken)
{
    Fuzz::Responder &user = Fuzz::responder();
    user.clear();
    window->saveCustomSensors();
    if (user.messages != 0) {
        std::fprintf(stderr, "saving the custom sensors showed: %s\n", qUtf8Printable(user.texts.join(QLatin1Char('\n'))));
        std::abort();
    }
    window->reset();
    window->loadCustomSensors();
    removeKeptCopies();
    if (window->customSensorCount() != taken) {
        std::fprintf(stderr, "the saved custom sensors read back as %d instead of %d\n", window->customSensorCount(), taken);
        std::abort();
    }
    return user.texts;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    window = Fuzz::initialise(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::writeFile(sensorFile(), QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)));
    Fuzz::Responder &user = Fuzz::responder();
    window->reset();
    user.clear();
    window->loadCustomSensors();
    removeKeptCopies();
    const bool unreadable = !user.texts.isEmpty() && user.texts.first().startsWith(QLatin1String("Error|"));
    const int taken = window->customSensorCount();

    if (!unreadable) {
        // The saved file holds the sensors taken, then the entries refused
        // as they were: read again, it gives the same sensors and warns
        // about those entries again (and about nothing else). From then on
        // a save and a read change nothing, down to the boxes.
        const QStringList refused = user.texts;
        const QStringList reread = saveAndRead(taken);
        const bool warnsAgainOnly = reread.size() <= refused.size()
                                    && std::all_of(reread.begin(), reread.end(), [](const QString &text) {
                                           return text.startsWith(QLatin1String("Warning|Failed to load "));
                                       });
        if (!warnsAgainOnly) {
            std::fprintf(stderr, "the saved custom sensors, read again, showed: %s\nwhere the file showed: %s\n",
                         qUtf8Printable(reread.join(QLatin1Char('\n'))), qUtf8Printable(refused.join(QLatin1Char('\n'))));
            std::abort();
        }
        const QStringList again = saveAndRead(taken);
        if (again != reread) {
            std::fprintf(stderr, "saved and read a second time, the custom sensors showed: %s\ninstead of: %s\n",
                         qUtf8Printable(again.join(QLatin1Char('\n'))), qUtf8Printable(reread.join(QLatin1Char('\n'))));
            std::abort();
        }
    }
    QFile::remove(sensorFile());
    Fuzz::deliverPostedEvents();
    return 0;
}
