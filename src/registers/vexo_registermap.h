#ifndef VEXO_REGISTERMAP_H
#define VEXO_REGISTERMAP_H
// Placeholder: replaced by the register map.
#include <QList>
#include <QMap>
#include <QTabWidget>
#include "board/vexo_hardware.h"
class Vexo_RegisterWidget;
class Vexo_RegisterMap : public QTabWidget
{
    Q_OBJECT
public:
    explicit Vexo_RegisterMap(int interfaceType, QWidget *parent = nullptr) : QTabWidget(parent), interfaceType(interfaceType) {}
    Vexo_RegisterWidget *registerWidget(const QString &, int, bool) { return nullptr; }
    QList<Vexo_RegisterWidget *> registerWidgets(EbWord) const { return {}; }
    void getRegisterValues(QMap<EbWord, int> &) const {}
    void setRegisterValues(const QMap<EbWord, int> &) {}
    void setRegisterPermission(EbWord, const QString &) {}
public slots:
    void readAll() {}
    void writeAll(bool) {}
    void writeAll() {}
    void saveRegister() {}
    bool readRegister(EbWord) { return false; }
    bool writeRegister(EbWord, bool) { return false; }
    bool writeRegister(EbWord) { return false; }
private:
    int registerWidth = 8;
    int interfaceType;
};
#endif
