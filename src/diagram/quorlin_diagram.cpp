// Placeholder bodies; the subsystem replaces them.
#include "window/quorlin.h"

void Quorlin::setupDiagram() {}
