#ifndef EBDLL_SIM_CONTROL_H
#define EBDLL_SIM_CONTROL_H

/*
 * Test control interface of the simulated board library (libebdll.so).
 * Tests load the same file as the program (QUORLIN_EBDLL), so they talk to
 * the same instance the program uses.
 */

#ifdef __cplusplus
extern "C" {
#endif

/* Board, controller and chip back to power-on state (chip registers at their
 * reset values, the chip a ZR2200 until a diagnostic file names another
 * variant), faults cleared, record cleared, event callback kept. The model
 * knobs (sample rate, sensor, ...) keep their values. */
void SimControl_Reset(void);

/* The record: every board-library call received since the last clear, one
 * line each, "\n"-separated, in call order. The returned text stays valid
 * until the next call of SimControl_Record or SimControl_ClearRecord. */
void SimControl_ClearRecord(void);
const char *SimControl_Record(void);

/* The simulated chip's register file (bypasses the lock and the read-only
 * registers). Addresses outside 0..255 read as -1. */
int SimControl_ChipRegister(int address);
void SimControl_SetChipRegister(int address, int value);

/* Sets a knob by its name without the QUORLIN_SIM_ prefix (for example
 * "SAMPLE_RATE", "FAULT_FUNCTION"). A null or empty value restores the
 * knob's default. Unknown names are ignored (and reported on stderr). */
void SimControl_SetOption(const char *name, const char *value);

/* The current value of a knob as text (empty for an unknown name). The text
 * stays valid until the next call. */
const char *SimControl_Option(const char *name);

/* Number of samples the converter has produced since the last reset. */
int SimControl_SampleCount(void);

typedef void (*SimControl_ResetFn)(void);
typedef void (*SimControl_ClearRecordFn)(void);
typedef const char *(*SimControl_RecordFn)(void);
typedef int (*SimControl_ChipRegisterFn)(int address);
typedef void (*SimControl_SetChipRegisterFn)(int address, int value);
typedef void (*SimControl_SetOptionFn)(const char *name, const char *value);
typedef const char *(*SimControl_OptionFn)(const char *name);
typedef int (*SimControl_SampleCountFn)(void);

#ifdef __cplusplus
}
#endif

#endif
