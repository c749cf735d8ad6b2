// Placeholder bodies; the subsystem replaces them.
#include "window/quorlin.h"

void Quorlin::displayIndexChanged(int) {}
void Quorlin::updatePlotScale(bool) {}
void Quorlin::updateStatistics(bool) {}
void Quorlin::updateYScaleInputs() {}
void Quorlin::setupMeasuredPerformanceTable() {}
