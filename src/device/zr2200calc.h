#ifndef ZR2200CALC_H
#define ZR2200CALC_H

// The ZR2200's arithmetic, free of widgets and registers: converter codes and
// voltages, the sensor current and concentration, the chip temperature, the
// choice of gain, bias and load for a sensor, and the estimated noise. The
// device window reads its panel and register fields and hands the numbers in.

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

#include "measurement/vexo_runsamples.h"

namespace ZR2200Calc {

// Converter full scale either side of the reference, in codes.
constexpr double CodeFullScale = 32768.0;
// Temperature sensor line T = TempIntercept - TempSlope * V.
constexpr double TempIntercept = 193.4568;
constexpr double TempSlope = 123.45679012345678;
// Number of codes in the moving average.
constexpr int FilterLength = 10;

// Lower 16 bits of a raw converter word as a two's-complement code.
int rawToCode(int word);
// Output voltage of a code for the converter reference va.
double codeToVoltage(double code, double va);
// Code (not rounded) of a voltage for the converter reference va.
double voltageToCode(double voltage, double va);
// Zero level of the output: 0.2, 0.5, 2/3 of vs, or vs for any other code.
double zeroLevel(double vs, int intZ);
double temperatureFromVoltage(double voltage);
double voltageFromTemperature(double temperature);

// Average of the codes at index and the nine before it (integer division,
// truncated towards zero). index must be at least FilterLength - 1.
int filteredCode(const QVector<int> &rawWords, int index);

// Everything one conversion needs, read once per block. A stored run keeps
// these numbers, so that its codes convert again without the window.
struct Conversion {
    double va = 0.0;   // converter reference, V
    double vs = 0.0;   // reference of the zero level, V
    double vz = 0.0;   // zero level, V
    double g = 0.0;    // feedback resistance, ohm
    double s = 0.0;    // sensitivity as shown (uA/% or nA/ppm)
    double o = 0.0;    // offset as shown (uA or nA)
    double k = 1e9;    // current unit factor (1e6 for uA, 1e9 for nA)
    int mode = 0;      // OP_MODE
    bool oxygen = false;
    bool filter = false; // moving average over FilterLength codes
    double fs = 0.0;     // samples per second: sample i is at i / fs
};

// Sensor current in the display unit for an output voltage.
double currentFromVoltage(const Conversion &c, double voltage);
// Concentration for a current in the display unit.
double concentrationFromCurrent(const Conversion &c, double current);

// The value of display mode n for a code; false when mode n has no value
// (quantity not available in the operation mode, or n above 3).
bool displayValue(const Conversion &c, int n, double code, double &value);

// False when the sensor mode has a zero sensitivity or gain: no quantity can
// then be computed, and a run's blocks are not converted at all.
bool convertible(const Conversion &c);

// The value of display mode n for every code, the value of code c at
// c + 32768 (displayValue for that code); empty when mode n has no value.
QVector<double> displayTable(const Conversion &c, int n);
// How a run's codes become the values of its items display modes: its
// samples per second, the moving average when the filter is on, and each
// mode's table.
Vexo_RunSamples::Conversion runSamplesConversion(const Conversion &c, int items);

// Voltage that the bound b of display mode d stands for. False when it cannot
// be turned into a voltage: a current (display mode 3) in the sensor mode with
// a zero feedback resistance, or a display mode above 3.
bool boundToVoltage(const Conversion &c, int d, double b, double &voltage);
// The voltage expressed in every display quantity that is available.
QMap<int, double> quantitiesFromVoltage(const Conversion &c, double voltage);

// The external settings as a configuration file gives them ("r_ext" "1k",
// "c_ext" "220p", "supply" "3.3") as plain numbers in base units, their unit
// in the name: ("r_ext (ohm)", "1000"), ("c_ext (F)", "2.2e-10"),
// ("supply (V)", "3.3"). The numbers are exact: "4.7k" gives 4700, not the
// product of two rounded doubles. A setting of another name, or a text that
// is no number, keeps its name and text. In the map's order.
QList<QPair<QString, QString>> externalSettingNumbers(const QMap<QString, QString> &settings);

// First blank-separated word of a text (empty when there is none).
QString firstWord(const QString &text);

// Resistance of a gain item label: its first word; ending in K or k, the
// number before it times 1000, else the word as a number (0 if none).
double gainLabelResistance(const QString &label);
// Feedback resistance of the current gain label: the text before its first
// "K" (case-sensitive; the whole label when there is none), times 1000.
double feedbackLabelResistance(const QString &label);
// Percentage of a bias item label: its first word up to its "%".
double biasLabelPercent(const QString &label);

// Gain code for the target resistance r, given the resistances of codes 1, 2,
// ... in order: the code before the first that exceeds r (at least 1), or 7
// when none does.
int chooseGainCode(const QList<double> &resistances, double r);

// The converter's span for the reference va: the voltages of its lowest
// and its highest code (0 V and just under 2 va).
double spanLow(double va);
double spanHigh(double va);
bool insideSpan(double voltage, double va);
// The chip's output for the sensor current i (A) through the feedback
// resistance r above the zero level vz (below it for an oxygen sensor).
double outputVoltage(double vz, double i, double r, bool oxygen);

// Gain code for a gas sensor: the one chooseGainCode gives for the target
// resistance r, unless the output at the sensor's full-scale current
// (fullScale, A) over the zero level vz would then leave the span of the
// converter with reference va; then the code of the largest resistance that
// keeps it inside (the smallest resistance when none does).
int chooseGasGainCode(const QList<double> &resistances, double r, double vz, double fullScale, double va);

// Nearest entry of a list: x itself when listed, -1 for an empty list, the
// ends outside the list's span, and between two neighbours the nearer one,
// the higher on a tie.
double nearestValue(QList<double> list, double x);

// Load code for a record load n given the load of each code in order: the
// first code whose load is at least n, else the last code (3).
int chooseLoadCode(const QList<int> &loads, int n);

// Target feedback resistance for an oxygen sensor: sensitivity in A per
// percent, full-scale percentage, tolerance and output in air (same unit),
// reference voltage.
double oxygenTargetResistance(double sensitivity, double fullScalePercent, double tolerance,
                              double outputInAir, double vref);
// Target feedback resistance for a gas sensor with full-scale current imax
// (A); a is the zero-level fraction (0.2 or 0.67).
double gasTargetResistance(double supply, double vref, double a, double imax);

// The six estimated noise figures for the sensor capacitance c (F), the source
// resistance rs = load + sensor resistance (ohm) and the feedback resistance
// rf (ohm): density (nV/sqrt(Hz)), sensor noise rms and peak-to-peak (mV),
// corner frequency (Hz), second output noise rms and peak-to-peak (mV).
QVector<double> noiseFigures(double c, double rs, double rf);
// Unit texts of the six figures.
QStringList noiseUnits();

} // namespace ZR2200Calc

#endif
