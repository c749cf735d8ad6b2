// Placeholder: replaced by the hardware access layer implementation.
#include "board/vexo_hardware.h"

QString ebdllFileName() { return QString(); }
QFunctionPointer resolveEbFunction(const char *) { return nullptr; }
QString ReadLastError() { return QStringLiteral("Failed to import EbBoardReadLastError"); }
bool SetEbDLLLogFilename(const QByteArray &) { return false; }
bool GetSamplingFrequency(int, double &) { return false; }
void CloseBoard() {}
bool ReadSample(int &sample) { sample = 0; return false; }
bool ReadI2C(int, EbWord, EbWord &) { return false; }
bool WriteI2C(int, EbWord, EbWord) { return false; }
bool ReadSPI(EbWord, EbWord &) { return false; }
bool WriteSPI(EbWord, EbWord) { return false; }
bool ReadSPI_FPGA(EbWord, EbWord &) { return false; }
bool WriteSPI_FPGA(EbWord, EbWord) { return false; }
bool WriteSPI_FPGA_ZR2400(EbWord) { return false; }
bool StartStreamRead(EbWord, EbWord) { return false; }
bool GetStreamData(int *, EbWord, EbWord &) { return false; }
bool StopStreamRead() { return false; }
bool CaptureData(EbWord, int *, EbWord &) { return false; }
bool SetDLLEventCallback(QObject *) { return false; }
int DllEventCallback(int) { return 0; }
