#ifndef OPENEDWINDOW_H
#define OPENEDWINDOW_H

// A window class with its protected members opened to a test, which then
// reads and sets the window's state by the members' own names. A test that
// overrides hooks derives from it.

#include <QComboBox>
#include <QStringList>
#include <type_traits>

#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "window/quorlin.h"

namespace Vexo_Test {

template <class W>
class Opened : public W
{
    static_assert(std::is_base_of<Quorlin, W>::value, "a window of the program");

public:
    using W::W;
    // The generic window as the program makes it for the ZR2200 on I2C; a
    // device window with its own defaults.
    Opened() : Opened(std::is_same<W, Quorlin>()) {}

    using W::backgroundItem;
    using W::boardEventPending;
    using W::boardSettingProxy;
    using W::captureThread;
    using W::configurationLoading;
    using W::currentPartNumber;
    using W::currentSensorType;
    using W::deviceName;
    using W::displayValues;
    using W::documentViewer;
    using W::documentAddress;
    using W::featureTour;
    using W::lastDirectory;
    using W::lastUpdateDate;
    using W::plotWindowSeconds;
    using W::registerMap;
    using W::sampleTimes;
    using W::samplingFrequency;
    using W::schematicFile;
    using W::sensorCaptionItem;
    using W::sensorIconItem;
    using W::sensorModels;
    using W::sensorTypeModel;
    using W::settings;
    using W::setupDiagram;
    using W::ui;
    using W::yScaleRangeMap;

    // The register field of channel 0 by name, null when the map has none;
    // its value, -1 when there is no such field.
    Vexo_RegisterWidget *field(const QString &name) const
    {
        return registerMap ? registerMap->registerWidget(name, 0, false) : nullptr;
    }
    int fieldValue(const QString &name) const
    {
        const Vexo_RegisterWidget *widget = field(name);
        return widget ? widget->value() : -1;
    }

    // The texts of the display list, in order.
    QStringList displayItems() const
    {
        QStringList items;
        for (int i = 0; i < ui.comboBox_display->count(); ++i)
            items.append(ui.comboBox_display->itemText(i));
        return items;
    }

private:
    explicit Opened(std::true_type) : W(QStringLiteral("ZR2200"), 1) {}
    explicit Opened(std::false_type) {}
};

} // namespace Vexo_Test

#endif
