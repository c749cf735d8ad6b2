#ifndef EBDLL_H
#define EBDLL_H

/*
 * The board library "ebdll": what this program passes to it and relies on.
 * The library is loaded at run time and its functions are resolved by name;
 * these are the types of the 22 functions. Every function returns an int,
 * non-zero meaning success. Names and texts are zero-terminated 8-bit
 * strings owned by the library.
 *
 * Plain C, so that a board library (or the simulated board in sim/) can be
 * written against the same declarations.
 */

#ifdef __cplusplus
extern "C" {
#endif

/* The board library's 32-bit unsigned word. */
typedef unsigned int EbWord;

/* A version record: four 32-bit integers, shown as "%1.%2.%3.%4". */
typedef struct EbVersion {
    int part[4];
} EbVersion;

/* Device (DUT) information record. */
enum {
    EbDutInfoSize = 1408,
    EbDutInfoCaptureConfigCountOffset = 28, /* 32-bit capture configuration count */
    EbDutInfoDacConfigCountOffset = 80      /* 32-bit DAC configuration count */
};

/* Capture configuration: seven 32-bit words 0, 0, sample count, 0, 0, 0, 0x01000000. */
enum {
    EbCaptureConfigWords = 7,
    EbCaptureConfigCountWord = 2,
    EbCaptureConfigModeWord = 6,
    EbCaptureConfigMode = 0x01000000
};

/* Constant arguments of the two controller transfer functions. */
enum {
    EbHardwareFlags = 0x01000000,
    EbHardwareAddressWidth = 16,
    EbHardwareDataWidth = 8
};

/* Event callback: receives an event code, returns non-zero when handled. */
typedef int (*EbDllEventCallback)(int code);

typedef int (*EbDebugModuleModifyAllFn)(int enable);
typedef int (*EbDebugModuleSetOutputFilenameFn)(const char *path);
typedef int (*EbBoardEnumFn)(int *boardCount, const char *const **boardNames, EbVersion *libraryVersion);
typedef int (*EbBoardOpenFn)(int board, const char *options, int *controllerVersion, EbVersion *firmwareVersion);
typedef int (*EbBoardDUTEnumFn)(int board, int *dutCount, const char *const **dutNames);
typedef int (*EbBoardLoadFPGAFn)(int board, int dut, const char *fpgaFile, EbVersion *fpgaVersion);
typedef int (*EbBoardReadDUTInfoFn)(int board, int dut, unsigned char *dutInfo, EbVersion *dutVersion);
typedef int (*EbBoardReadLastErrorFn)(int board, const char **text);
typedef int (*EbGetSamplingFrequencyFn)(int board, int dut, int channel, double *frequency);
typedef int (*EbBoardCloseFn)(int board);
typedef int (*EbShutdownFn)(void);
typedef int (*EbNewestHardwareWriteFn)(EbWord board, EbWord dut, EbWord flags, EbWord reserved1, EbWord reserved2,
                                       EbWord addressWidth, EbWord address, EbWord dataWidth, EbWord value);
typedef int (*EbNewestHardwareReadFn)(EbWord board, EbWord dut, EbWord flags, EbWord reserved1, EbWord reserved2,
                                      EbWord addressWidth, EbWord address, EbWord dataWidth, EbWord *value);
typedef int (*EbBoardReadI2CDEVICEFn)(int board, int deviceAddress, int reg, unsigned char *buffer, int count, int width);
typedef int (*EbBoardWriteI2CDEVICEFn)(int board, int deviceAddress, int reg, const unsigned char *buffer, int count,
                                       int width);
typedef int (*EbStartStreamReadFn)(int board, int dut, EbWord totalSamples, EbWord blockSamples, EbWord bufferSamples);
typedef int (*EbGetStreamDataFn)(int board, int dut, void *buffer, EbWord size, EbWord *delivered);
typedef int (*EbStopStreamReadFn)(int board, int dut);
typedef int (*EbBoardConfigureDllEventCallbackFn)(EbDllEventCallback callback);
typedef int (*EbBoardWriteCaptureStartFn)(int board, int dut, const EbWord *configuration);
typedef int (*EbBoardReadCaptureDataFn)(int board, int dut, EbWord *buffer, EbWord count, EbWord *word);
typedef int (*EbBoardWriteCaptureEndFn)(int board, int dut);

#ifdef __cplusplus
}
#endif

#endif
