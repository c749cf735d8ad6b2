// Placeholder bodies; the subsystem replaces them.
#include "window/quorlin.h"

// Every method here has an empty body and ignores its arguments, except the address lookup, which
// answers any name with a null QString.
void Quorlin::showDocument(const QUrl &) {}
void Quorlin::showSchmatic() {}
void Quorlin::showDatasheet() {}
void Quorlin::showDeviceUserGuide() {}
void Quorlin::showKXBUserGuide() {}
void Quorlin::showAbout() {}
void Quorlin::setupHelpBar() {}
void Quorlin::updateHelpBar(int, int, int, int) {}
void Quorlin::performanceTabIndexChanged(int) {}
QString Quorlin::documentAddress(const QString &) const { return QString(); }
