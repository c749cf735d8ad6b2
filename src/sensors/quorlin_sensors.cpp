// Placeholder bodies; the subsystem replaces them.
#include "window/quorlin.h"

void Quorlin::setupSensorModels() { loadCustomSensors(); }
QSqlRecord Quorlin::findSensorRecord(const QString &, const QString &) const { return QSqlRecord(); }
bool Quorlin::activateSensor(const QString &, const QString &) { return false; }
bool Quorlin::readCharacteristic(const QSqlRecord &, const QString &, double &, QString &) const { return false; }
void Quorlin::updateSensorParameters() {}
void Quorlin::selectSensor(const QModelIndex &) {}
void Quorlin::selectSensor() {}
void Quorlin::removeSensor() {}
void Quorlin::updateSensorModel(const QModelIndex &) {}
void Quorlin::updateSensorButtons(const QModelIndex &) {}
