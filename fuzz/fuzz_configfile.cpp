// Configuration files from anywhere on the user's disk: the bytes of the
// input are the file that "Load Configuration" opens in the device window.
// The file is parsed, checked and applied (external settings, registers,
// sensor with its custom definition) by the window's own loader; the window
// is then saved back, and the saved file must load again without a box.

#include <QByteArray>
#include <QDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzzsupport.h"

namespace {
Fuzz::Window *window = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    window = Fuzz::initialise(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = Fuzz::workDir() + QStringLiteral("/input.xml");
    const QString saved = Fuzz::workDir() + QStringLiteral("/saved.xml");
    Fuzz::writeFile(input, QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)));

    Fuzz::Responder &user = Fuzz::responder();
    window->reset();
    user.clear();
    user.fileNames.enqueue(input);
    window->loadConfigXml();

    // Whatever was applied is saved and must read back cleanly.
    user.clear();
    user.fileNames.enqueue(saved);
    window->saveConfigXml();
    if (user.messages != 0) {
        std::fprintf(stderr, "saving the configuration showed: %s\n", qUtf8Printable(user.texts.join(QLatin1Char('\n'))));
        std::abort();
    }
    const QString sensorType = window->activeSensorType();
    const QString partNumber = window->activePartNumber();
    user.clear();
    user.fileNames.enqueue(saved);
    window->loadConfigXml();
    for (const QString &text : qAsConst(user.texts)) {
        // Activating a sensor tells how to set the board's jumpers, and the
        // sensor's data may be warned about; anything else, a value the
        // program wrote and then refuses among them, means it wrote a file it
        // cannot read.
        const bool refusedValues = text.startsWith(QLatin1String("Warning|These values in "));
        if (refusedValues
            || (!text.startsWith(QLatin1String("Board configuration may be required")) && !text.startsWith(QLatin1String("Warning|")))) {
            std::fprintf(stderr, "loading the saved configuration showed: %s\n", qUtf8Printable(text));
            std::abort();
        }
    }
    if (window->activeSensorType() != sensorType || window->activePartNumber() != partNumber) {
        std::fprintf(stderr, "the saved configuration restored sensor %s/%s instead of %s/%s\n",
                     qUtf8Printable(window->activeSensorType()), qUtf8Printable(window->activePartNumber()),
                     qUtf8Printable(sensorType), qUtf8Printable(partNumber));
        std::abort();
    }
    Fuzz::deliverPostedEvents();
    return 0;
}
