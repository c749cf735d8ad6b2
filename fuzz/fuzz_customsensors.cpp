// The custom sensor file in the user's folder: the bytes of the input are
// ".Custom_Sensor_ZR2200.xml", read by the window's own reader into the
// sensor tables. Saving the sensors that were taken and reading the saved
// file again must give the same custom sensors without any box.

#include <QByteArray>
#include <QDir>
#include <QFile>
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
        user.clear();
        window->saveCustomSensors();
        if (user.messages != 0) {
            std::fprintf(stderr, "saving the custom sensors showed: %s\n", qUtf8Printable(user.texts.join(QLatin1Char('\n'))));
            std::abort();
        }
        window->reset();
        window->loadCustomSensors();
        if (user.messages != 0 || window->customSensorCount() != taken) {
            std::fprintf(stderr, "the saved custom sensors read back as %d instead of %d: %s\n",
                         window->customSensorCount(), taken, qUtf8Printable(user.texts.join(QLatin1Char('\n'))));
            std::abort();
        }
    }
    QFile::remove(sensorFile());
    return 0;
}
