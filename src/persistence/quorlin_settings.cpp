// Placeholder bodies; the subsystem replaces them.
#include "window/quorlin.h"

void Quorlin::loadSettings() {}
void Quorlin::saveSettings() {}
void Quorlin::checkUpdate() {}
