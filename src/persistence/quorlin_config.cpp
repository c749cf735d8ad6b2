// Placeholder bodies; the subsystem replaces them.
#include "window/quorlin.h"

void Quorlin::saveConfigXml() {}
void Quorlin::loadConfigXml() {}
QDomElement Quorlin::getSensorsListElement(QDomDocument &doc) { return doc.createElement(QStringLiteral("sensors_list")); }
void Quorlin::loadSensorsList(QDomElement) {}
QDomElement Quorlin::registersListElement(QDomDocument &doc) { return doc.createElement(QStringLiteral("registers_list")); }
void Quorlin::loadRegistersList(QDomElement) {}
