#ifndef SIM_KNOBS_H
#define SIM_KNOBS_H

// The knobs of the simulated board: each one's name (without the QUORLIN_SIM_
// prefix of its environment variable), its default text and how a text is
// applied to the board. The environment's values are applied when the
// library is loaded.

#include "sim_board.h"

#include <string>

namespace sim {

struct OptionDef {
    const char *name;
    const char *defaultText;
    void (*apply)(Board &s, const std::string &text); // called with the board's lock held
};

// The knob of that name, or null.
const OptionDef *optionDef(const std::string &name);

// Schedules or cancels the board event an EVENT_DELAY knob asked for.
// Called without the board lock.
void applyEventRequest();

std::string trimmed(const std::string &text);

} // namespace sim

#endif
