// Placeholder bodies; the subsystem replaces them.
#include "window/quorlin.h"

void Quorlin::toggleRun(bool) {}
void Quorlin::captureData() {}
void Quorlin::afterCaptureError() {}
