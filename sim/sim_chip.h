#ifndef SIM_CHIP_H
#define SIM_CHIP_H

// The simulated ZR2200 on the evaluation board: its register file (reached
// over I2C at address 0x48 or over SPI through the controller) and the
// analog model behind the board's converter.

#include <cstdint>
#include <random>
#include <string>

namespace sim {

// One row of the chip's register table.
struct ChipRegisterInfo {
    int address;
    int resetValue;
    bool readOnly;  // writes are ignored
    bool lockable;  // writes are ignored while LOCK (0x01 bit 0) is set
    const char *name;
};

// The chip's registers, their reset values and protections, in one table.
extern const ChipRegisterInfo chipRegisterTable[];
extern const int chipRegisterCount;

enum class SensorKind { Gas, Oxygen, None };

// The two variants of the chip differ in the steps of their transimpedance
// gain (TIA_GAIN codes 1 to 7).
enum class Variant { ZR2200, ZR2202 };

// The knobs of the analog model (all in base units).
struct AnalogKnobs {
    SensorKind sensor = SensorKind::Gas;
    double concentration = 10.0;  // ppm (gas) or % (oxygen)
    double sensitivity = 70e-9;   // A per ppm (gas) or A per % (oxygen)
    double zeroCurrent = 0.0;     // A
    double noise = 0.5e-9;        // A rms of the sensor current
    double voltageNoise = 20e-6;  // V rms at the converter input
    double vref = 2.5;            // V: external reference, also the converter's reference VA
    double supply = 3.3;          // V
    double rExt = 10000.0;        // ohms: external feedback resistor (TIA_GAIN 0)
    double dieTemperature = 25.0; // degrees Celsius
    double biasStepResponse = 1e-5; // A per V of a bias step (decaying with 0.25 s)
};

class Chip
{
public:
    Chip();

    // Back to the power-on state; the variant stays what it is.
    void reset();

    Variant variant() const { return chipVariant; }
    void setVariant(Variant v) { chipVariant = v; }

    // Bus access: returns false for writes the chip ignores (read-only,
    // locked). Addresses outside the table are plain storage (reset 0).
    int read(int address) const;
    bool write(int address, int value);

    // Direct access for the control interface (no protection).
    int peek(int address) const; // -1 for an address outside the register file
    void poke(int address, int value);

    // Output voltage at the converter input at simulated time t (seconds).
    double outputVoltage(const AnalogKnobs &knobs, double t, std::mt19937_64 &random);

    // The zero level and the feedback resistance the chip's registers select.
    double zeroLevel(const AnalogKnobs &knobs) const;
    double feedbackResistance(const AnalogKnobs &knobs) const;
    double biasVoltage(const AnalogKnobs &knobs) const;

private:
    Variant chipVariant = Variant::ZR2200;
    uint8_t registers[256];
    // Bias step transient of the sensor: start time and size.
    double lastBias = 0.0;
    double stepTime = -1.0;
    double stepVolts = 0.0;
    bool biasKnown = false;
};

// Converter: the code for a voltage (two's complement around VA, full scale
// 32768 codes either side) and the three bytes the controller presents.
int converterCode(double volts, double va);
void packSample(int code, uint8_t &low, uint8_t &high, uint8_t &extra);

// Temperature sensor line of the chip.
double temperatureSensorVoltage(double celsius);

} // namespace sim

#endif
