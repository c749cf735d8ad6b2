/*
 * Models the chip as 256 register bytes and an analog path that turns those bytes and the knobs
 * into a voltage. Bus writes pass the protections of the register table, while poke goes around
 * them. The analog methods decode the registers afresh on each call, so a write shows in the next
 * voltage. outputVoltage also remembers the bias it last saw and draws from the caller's
 * generator, so the order of its calls shapes the results. converterCode and packSample then turn
 * a voltage into a signed code and three bytes.
 */
#include "sim_chip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sim {

// Address, reset value, read-only, protected by LOCK, name.
const ChipRegisterInfo chipRegisterTable[] = {
    {0x00, 0x01, true, false, "STATUS"},     // bit 0: ready (set once powered up)
    {0x01, 0x00, false, false, "LOCK"},      // bit 0: LOCK
    {0x10, 0x00, false, true, "TIACN"},      // bits 4:2 TIA_GAIN, bits 1:0 RLOAD
    {0x11, 0x00, false, true, "REFCN"},      // bit 7 REF_SOURCE, bits 6:5 INT_Z, bit 4 BIAS_SIGN, bits 3:0 BIAS
    {0x12, 0x03, false, false, "MODECN"},    // bit 7 FET short, bits 2:0 OP_MODE (3: 3-lead amperometric)
};
const int chipRegisterCount = int(sizeof(chipRegisterTable) / sizeof(chipRegisterTable[0]));

// Null means the address has no table row, which write treats as plain storage without protection.
static const ChipRegisterInfo *registerInfo(int address)
{
    for (int i = 0; i < chipRegisterCount; ++i) {
        if (chipRegisterTable[i].address == address)
            return &chipRegisterTable[i];
    }
    return nullptr;
}

Chip::Chip()
{
    reset();
}

void Chip::reset()
{
    std::memset(registers, 0, sizeof(registers));
    for (int i = 0; i < chipRegisterCount; ++i)
        registers[chipRegisterTable[i].address] = uint8_t(chipRegisterTable[i].resetValue);
    lastBias = 0.0;
    stepTime = -1.0;
    stepVolts = 0.0;
    // Makes the next amperometric sample take its bias as the starting point instead of seeing a
    // step from 0 V.
    biasKnown = false;
}

int Chip::read(int address) const
{
    return registers[address & 0xFF];
}

bool Chip::write(int address, int value)
{
    const ChipRegisterInfo *info = registerInfo(address & 0xFF);
    if (info && info->readOnly)
        return false;
    // LOCK itself is not lockable, so a bus write can always clear it again.
    if (info && info->lockable && (registers[0x01] & 0x01))
        return false;
    registers[address & 0xFF] = uint8_t(value);
    return true;
}

int Chip::peek(int address) const
{
    if (address < 0 || address > 0xFF)
        return -1;
    return registers[address];
}

void Chip::poke(int address, int value)
{
    if (address < 0 || address > 0xFF)
        return;
    registers[address] = uint8_t(value);
}

double Chip::zeroLevel(const AnalogKnobs &knobs) const
{
    // With REFCN 0x20 the source is the 3.3 V supply and code 1 picks 0.5, giving 1.65 V.
    const double vs = (registers[0x11] & 0x80) ? knobs.vref : knobs.supply;
    static const double fraction[4] = {0.2, 0.5, 2.0 / 3.0, 1.0};
    return vs * fraction[(registers[0x11] >> 5) & 0x3];
}

double Chip::feedbackResistance(const AnalogKnobs &knobs) const
{
    // Ohms per TIA_GAIN code; code 0 is the external resistor.
    static const double zr2200[8] = {0.0, 2750.0, 3500.0, 7000.0, 14000.0, 35000.0, 120000.0, 350000.0};
    static const double zr2202[8] = {0.0, 1000.0, 2000.0, 3500.0, 7000.0, 14000.0, 35000.0, 120000.0};
    const double *internal = chipVariant == Variant::ZR2202 ? zr2202 : zr2200;
    const int code = (registers[0x10] >> 2) & 0x7;
    return code == 0 ? knobs.rExt : internal[code];
}

double Chip::biasVoltage(const AnalogKnobs &knobs) const
{
    // Bias as a percentage of the reference, codes 0 to 13 (14 and 15 as 13).
    static const double percent[14] = {0, 1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
    const double vs = (registers[0x11] & 0x80) ? knobs.vref : knobs.supply;
    // The clamp keeps the index inside the 14 entries: code 15 reads entry 13, 24 % of 2.5 V = 0.6
    // V.
    const int code = std::min(registers[0x11] & 0x0F, 13);
    const double volts = vs * percent[code] / 100.0;
    return (registers[0x11] & 0x10) ? -volts : volts;
}

double Chip::outputVoltage(const AnalogKnobs &knobs, double t, std::mt19937_64 &random)
{
    // Local to the call, so no spare value carries over: the same seed and calls repeat the same
    // noise.
    std::normal_distribution<double> gauss(0.0, 1.0);
    const double voltageNoise = knobs.voltageNoise > 0 ? knobs.voltageNoise * gauss(random) : 0.0;
    const int mode = registers[0x12] & 0x7;
    if (mode == 6 || mode == 7)
        return temperatureSensorVoltage(knobs.dieTemperature) + voltageNoise;

    const double vz = zeroLevel(knobs);
    if (mode != 3)
        return vz + voltageNoise;

    const double bias = biasVoltage(knobs);
    if (!biasKnown) {
        lastBias = bias;
        biasKnown = true;
    } else if (bias != lastBias) {
        // A bias change is noticed only when sampled, so the transient starts at this sample's
        // time, and a newer step replaces an older one.
        stepTime = t;
        stepVolts = bias - lastBias;
        lastBias = bias;
    }

    double current = knobs.noise > 0 ? knobs.noise * gauss(random) : 0.0;
    const bool shorted = (registers[0x12] & 0x80) != 0;
    if (knobs.sensor != SensorKind::None && !shorted) {
        current += knobs.sensitivity * knobs.concentration + knobs.zeroCurrent;
        // A negative stepTime means no step yet. A 0.025 V step at 1e-5 A/V adds 0.25 uA, of which
        // about 37 % is left after 0.25 s.
        if (stepTime >= 0 && t >= stepTime)
            current += knobs.biasStepResponse * stepVolts * std::exp(-(t - stepTime) / 0.25);
    }
    const double r = feedbackResistance(knobs);
    const double v = knobs.sensor == SensorKind::Oxygen ? vz - current * r : vz + current * r;
    return v + voltageNoise;
}

int converterCode(double volts, double va)
{
    // Written as a negation so that NaN is caught too, as in the lower clamp below, before a
    // conversion to int that would be undefined.
    if (!(va > 0))
        return 0;
    // With VA 2.5 V, 1.25 V gives -16384, and 5 V gives 32768, which is clipped to 32767.
    const double code = std::round((volts - va) * 32768.0 / va);
    if (!(code > -32768.0))
        return -32768;
    if (code > 32767.0)
        return 32767;
    return int(code);
}

void packSample(int code, uint8_t &low, uint8_t &high, uint8_t &extra)
{
    // Code -16383 becomes 0xC001: upper is 0x3000, so low is 0x00, high 0x30, and the last two
    // bits make extra 0x40.
    const unsigned word = unsigned(code) & 0xFFFFu;
    const unsigned upper = word >> 2; // 14 bits in the high/low pair
    low = uint8_t(upper & 0xFF);
    high = uint8_t((upper >> 8) & 0x3F);
    extra = uint8_t((word & 0x3) << 6);
}

double temperatureSensorVoltage(double celsius)
{
    return (193.4568 - celsius) / 123.45679012345678;
}

} // namespace sim
