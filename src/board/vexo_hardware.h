#ifndef VEXO_HARDWARE_H
#define VEXO_HARDWARE_H

// Hardware access layer: the only code that talks to the board library after
// the board has been brought up. Every operation resolves the library
// functions it needs by name, logs what it does and returns a success flag.

#include <QByteArray>
#include <QFunctionPointer>
#include <QString>
#include <QtGlobal>

class QObject;

typedef quint32 EbWord;

// The board library: loaded on first use. QUORLIN_EBDLL names the file to
// load; otherwise "ebdll" is looked for beside the executable, then on the
// system's library path.
QString ebdllFileName();
// Resolves a board library function by name through the shared cache (a
// failed resolve is retried on the next call); thread-safe.
QFunctionPointer resolveEbFunction(const char *name);
// The same, typed: ebFunction<EbBoardOpenFn>("EbBoardOpen") (types in board/ebdll.h).
template <typename Function>
Function ebFunction(const char *name)
{
    return reinterpret_cast<Function>(resolveEbFunction(name));
}
// True when the board library is the simulated board, which alone exports
// the SimControl_ functions besides the board library's own.
bool isSimulatedBoardLibrary();
// Forgets every resolved function, so that the next use resolves it again
// (as after a fresh start of the program). The library stays loaded.
void clearEbFunctionCache();

QString ReadLastError();
bool SetEbDLLLogFilename(const QByteArray &path);
bool GetSamplingFrequency(int n, double &frequency);
void CloseBoard();
bool ReadSample(int &sample);

// Reads samples as ReadSample does, with the board library's functions
// looked up once (at the first read, and again after a failed look-up): a
// run's reader, whose samples come as fast as the library gives them.
class Vexo_SampleReader
{
public:
    bool read(int &sample);

private:
    bool resolve();

    QFunctionPointer write = nullptr;
    QFunctionPointer readRegister = nullptr;
};
bool ReadI2C(int n, EbWord reg, EbWord &value);
bool WriteI2C(int n, EbWord reg, EbWord value);
bool ReadSPI(EbWord reg, EbWord &value);
bool WriteSPI(EbWord reg, EbWord value);
bool ReadSPI_FPGA(EbWord reg, EbWord &value);
bool WriteSPI_FPGA(EbWord reg, EbWord value);
bool WriteSPI_FPGA_ZR2400(EbWord value);
bool StartStreamRead(EbWord total, EbWord block);
bool GetStreamData(int *buffer, EbWord size, EbWord &delivered);
bool StopStreamRead();
bool CaptureData(EbWord count, int *buffer, EbWord &word);
bool SetDLLEventCallback(QObject *window);
// Stops posting board events and tells the library to call nobody.
void ReleaseDLLEventCallback();
int DllEventCallback(int code);

#endif
