// Placeholder bodies; the subsystem replaces them.
#include "window/quorlin.h"

void Quorlin::saveCustomSensors() {}
void Quorlin::loadCustomSensors() {}
QDomElement Quorlin::customSensorComponent(QDomDocument &, const QSqlRecord &) const { return QDomElement(); }
bool Quorlin::loadCustomSensorNode(QDomNode) { return false; }
QString Quorlin::matchSensorType(const QString &) { return QString(); }
