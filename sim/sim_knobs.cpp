/*
 * Turns named text settings into board state. Each row of the option table pairs a name and a
 * default text with a function that parses a text and stores the result in the board. When the
 * library is loaded, a static object applies the whole table, taking environment variables where
 * they are set, and then powers the board on, all under the board's mutex. A change to the event
 * delay is only noted at that point; it reaches the scheduler in a second step, once the mutex is
 * free.
 */
#include "sim_knobs.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace sim {

std::string trimmed(const std::string &text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

namespace {

// The whole text must be a number, so "2.5V" gives the fallback rather than 2.5.
double toDouble(const std::string &text, double fallback)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return fallback;
    char *end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    return (end && *end == '\0') ? value : fallback;
}

long long toInt(const std::string &text, long long fallback)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return fallback;
    char *end = nullptr;
    // Base 0 lets the prefix choose the base: "0x10" is 16 and "010" is 8.
    const long long value = std::strtoll(t.c_str(), &end, 0);
    return (end && *end == '\0') ? value : fallback;
}

std::string lowered(const std::string &text)
{
    std::string t = trimmed(text);
    // tolower() needs a non-negative argument, hence the unsigned char parameter.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return t;
}

bool toBool(const std::string &text)
{
    const std::string t = lowered(text);
    return t == "1" || t == "true" || t == "yes" || t == "on";
}

// Runs of separators give no empty items: "a, b;;c" yields three.
std::vector<std::string> splitList(const std::string &text)
{
    std::vector<std::string> items;
    std::string current;
    for (char c : text) {
        if (c == ',' || c == ' ' || c == ';' || c == '\t') {
            if (!current.empty())
                items.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        items.push_back(current);
    return items;
}

SensorKind sensorKind(const std::string &text)
{
    const std::string t = lowered(text);
    if (t == "oxygen" || t == "o2")
        return SensorKind::Oxygen;
    if (t == "none" || t == "off")
        return SensorKind::None;
    return SensorKind::Gas;
}

// The functions run with the board's mutex held. The numeric defaults appear twice, as the default
// text and as the fallback for unreadable text, so change both together. Where an empty text gives
// NAN, Board::knobs() uses the value of the sensor kind.
const OptionDef optionDefs[] = {
    {"SAMPLE_RATE", "32", [](Board &s, const std::string &t) {
         s.sampleRate = std::max(0.0, toDouble(t, 32.0));
         // Ticks are counted in the old rate, so the pacing must start over: tick 320 is 10 s
         // after the epoch at 32 per second, but 320 s at 1 per second.
         s.tick = -1;
         s.epoch = Clock::now();
     }},
    {"SENSOR", "gas", [](Board &s, const std::string &t) { s.sensor = sensorKind(t); }},
    {"CONCENTRATION", "", [](Board &s, const std::string &t) { s.concentration = toDouble(t, NAN); }},
    {"SENSITIVITY", "", [](Board &s, const std::string &t) { s.sensitivity = toDouble(t, NAN); }},
    {"ZERO_CURRENT", "0", [](Board &s, const std::string &t) { s.analog.zeroCurrent = toDouble(t, 0.0); }},
    {"NOISE", "", [](Board &s, const std::string &t) { s.noise = toDouble(t, NAN); }},
    {"VOLTAGE_NOISE", "20e-6", [](Board &s, const std::string &t) { s.analog.voltageNoise = toDouble(t, 20e-6); }},
    {"VREF", "2.5", [](Board &s, const std::string &t) { s.analog.vref = toDouble(t, 2.5); }},
    {"SUPPLY", "3.3", [](Board &s, const std::string &t) { s.analog.supply = toDouble(t, 3.3); }},
    {"R_EXT", "10000", [](Board &s, const std::string &t) { s.analog.rExt = toDouble(t, 10000.0); }},
    {"DIE_TEMPERATURE", "25", [](Board &s, const std::string &t) { s.analog.dieTemperature = toDouble(t, 25.0); }},
    {"BIAS_STEP_RESPONSE", "1e-5", [](Board &s, const std::string &t) { s.analog.biasStepResponse = toDouble(t, 1e-5); }},
    {"SEED", "1", [](Board &s, const std::string &t) {
         s.seed = (unsigned long long)toInt(t, 1);
         s.random.seed(s.seed);
     }},
    {"DUT_NAME", "ZR2200EVB", [](Board &s, const std::string &t) { s.dutName = t.substr(0, 27); }},
    {"RECORD_LIMIT", "200000", [](Board &s, const std::string &t) {
         // At least 1, so the newest line stays in the record and a negative number cannot turn
         // into a huge size_t.
         s.recordLimit = size_t(std::max(1LL, toInt(t, 200000)));
     }},
    {"NO_BOARD", "0", [](Board &s, const std::string &t) { s.noBoard = toBool(t); }},
    {"NO_DUT", "0", [](Board &s, const std::string &t) { s.noDut = toBool(t); }},
    {"NO_CAPTURE_CONFIG", "0", [](Board &s, const std::string &t) { s.noCaptureConfig = toBool(t); }},
    {"STUCK_BUSY", "0", [](Board &s, const std::string &t) { s.stuckBusy = toBool(t); }},
    {"MISSING", "", [](Board &, const std::string &t) {
         // The new mask replaces the old one, so functions left out of the list are present again.
         // "EbBoardEnum,EbBoardOpen" has indices 2 and 3 and gives 0xC.
         unsigned mask = 0;
         for (const std::string &name : splitList(t)) {
             const int index = functionIndex(name);
             if (index < 0)
                 std::fprintf(stderr, "ebdll simulator: MISSING names an unknown function: %s\n", name.c_str());
             else
                 mask |= 1u << index;
         }
         missingFunctions.store(mask);
     }},
    {"FAULT_FUNCTION", "", [](Board &s, const std::string &t) {
         const std::string name = trimmed(t);
         // An empty or unknown name gives -1, which turns the fault off.
         s.faultFunction = name.empty() ? -1 : functionIndex(name);
         if (!name.empty() && s.faultFunction < 0)
             std::fprintf(stderr, "ebdll simulator: FAULT_FUNCTION names an unknown function: %s\n", name.c_str());
         s.faultCalls = 0;
     }},
    {"FAULT_FROM", "1", [](Board &s, const std::string &t) {
         s.faultFrom = std::max(1LL, toInt(t, 1));
         // Counting restarts with each change of a fault knob, so FAULT_FROM 1 means the very next
         // call of the function.
         s.faultCalls = 0;
     }},
    {"FAULT_COUNT", "0", [](Board &s, const std::string &t) {
         s.faultCount = std::max(0LL, toInt(t, 0));
         s.faultCalls = 0;
     }},
    {"FAIL_SAMPLE_FROM", "0", [](Board &s, const std::string &t) {
         s.failSampleFrom = std::max(0LL, toInt(t, 0));
         s.conversions = 0;
     }},
    {"FAIL_SAMPLE_COUNT", "0", [](Board &s, const std::string &t) {
         s.failSampleCount = std::max(0LL, toInt(t, 0));
         s.conversions = 0;
     }},
    {"FAIL_SAMPLE_EVERY", "0", [](Board &s, const std::string &t) {
         s.failSampleEvery = std::max(0LL, toInt(t, 0));
         s.conversions = 0;
     }},
    {"RAW_SAMPLE", "", [](Board &s, const std::string &t) {
         const std::vector<std::string> bytes = splitList(t);
         // Any other number of bytes switches back to the analog model. Each value is cut to eight
         // bits, so 0x1FF becomes 0xFF.
         s.rawSample = bytes.size() == 3;
         if (s.rawSample) {
             s.rawLow = uint8_t(toInt(bytes[0], 0));
             s.rawHigh = uint8_t(toInt(bytes[1], 0));
             s.rawExtra = uint8_t(toInt(bytes[2], 0));
         }
     }},
    {"CAPTURE_EMPTY", "0", [](Board &s, const std::string &t) { s.captureEmpty = toBool(t); }},
    {"EVENT_CODE", "1", [](Board &s, const std::string &t) { s.eventCode = int(toInt(t, 1)); }},
    {"EVENT_DELAY", "", [](Board &s, const std::string &t) {
         // An empty text means cancel (-1), while a negative or unreadable one means fire without
         // delay (0). The flag makes applyEventRequest() act on it later.
         s.eventDelay = trimmed(t).empty() ? -1 : std::max(0LL, toInt(t, 0));
         s.eventRequested = true;
     }},
};

// Reads the knobs from the environment when the library is loaded.
struct Loader {
    Loader()
    {
        {
            Board &s = board();
            std::lock_guard<std::mutex> lock(s.mutex);
            for (const OptionDef &def : optionDefs) {
                const std::string variable = std::string("QUORLIN_SIM_") + def.name;
                const char *value = std::getenv(variable.c_str());
                // An empty variable counts as unset: the default is applied, but no text is stored
                // in optionTexts.
                const std::string text = (value && *value) ? std::string(value) : std::string(def.defaultText);
                if (value && *value)
                    s.optionTexts[def.name] = text;
                def.apply(s, text);
            }
            // Follows the knobs because it seeds the random generator with the SEED just applied.
            s.powerOn();
        }
        // Must stay outside the block above: it locks the board's mutex itself, and a std::mutex
        // cannot be locked twice by one thread.
        applyEventRequest();
    }
};
// Must stay below optionDefs: objects in one source file are initialised from top to bottom, and
// this constructor walks that table.
Loader loader;

} // namespace

// The match is exact and case-sensitive, without the QUORLIN_SIM_ prefix; an unknown name gives
// null.
const OptionDef *optionDef(const std::string &name)
{
    for (const OptionDef &def : optionDefs) {
        if (name == def.name)
            return &def;
    }
    return nullptr;
}

// Call it without the board's mutex. The request is copied and cleared under the lock, so each one
// is acted on once, and the scheduler is called after the unlock. A delay of 500 schedules the
// event in 500 ms, and -1 cancels a pending one.
void applyEventRequest()
{
    long long delay = -1;
    int code = 1;
    bool requested = false;
    {
        Board &s = board();
        std::lock_guard<std::mutex> lock(s.mutex);
        requested = s.eventRequested;
        delay = s.eventDelay;
        code = s.eventCode;
        s.eventRequested = false;
    }
    if (!requested)
        return;
    if (delay < 0)
        scheduler().cancel();
    else
        scheduler().schedule(delay, code);
}

} // namespace sim
