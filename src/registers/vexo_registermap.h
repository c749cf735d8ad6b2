#ifndef VEXO_REGISTERMAP_H
#define VEXO_REGISTERMAP_H

// The program's model of the chip's registers and the register map panel: a
// tab per register category, a group box with Read and Write buttons per
// register and a channel table per category where fields belong to channels.
// Built from the tables Register and Symbol of the default database
// connection; moves whole registers between the fields and the chip through
// the hardware access layer.

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QTabWidget>

#include "board/vexo_hardware.h"

class QLabel;
class QPushButton;
class Vexo_FileFolders;
class Vexo_RegisterWidget;

class Vexo_RegisterMap : public QTabWidget
{
    Q_OBJECT
public:
    // Bus through which registers are transferred.
    enum InterfaceType { SPI = 0, I2C = 1, SPI_FPGA = 2, SPI_FPGA_ZR2400 = 3 };

    explicit Vexo_RegisterMap(int interfaceType, QWidget *parent = nullptr);
    ~Vexo_RegisterMap() override;

    int getInterfaceType() const { return interfaceType; }
    int getRegisterWidth() const { return registerWidth; }

    // The field stored under name, else under name + channel; a warning box
    // when neither exists and warn is set.
    Vexo_RegisterWidget *registerWidget(const QString &name, int channel, bool warn);
    // The fields of a register, in database order; empty for an unknown address.
    QList<Vexo_RegisterWidget *> registerWidgets(EbWord address) const;
    // Every register address that has fields, ascending.
    QList<EbWord> registerAddresses() const;
    // The Read and Write buttons of a register (empty when it has no group box).
    QList<QPushButton *> registerButtons(EbWord address) const;

    // Sets values[address] to the register's value composed from the editors.
    void getRegisterValues(QMap<EbWord, int> &values) const;
    // Puts the values into the writable fields; transfers nothing.
    void setRegisterValues(const QMap<EbWord, int> &values);
    void setRegisterPermission(EbWord address, const QString &permission);

    // Where the export dialog starts and the name it suggests (none: the
    // home folder and no name).
    void setFileFolders(Vexo_FileFolders *folders) { fileFolders = folders; }
    // The label that shows a register's value in hexadecimal (nullptr for
    // registers without a row of their own).
    QLabel *valueLabel(EbWord address) const { return valueLabels.value(address, nullptr); }

signals:
    // The register export was written completely.
    void fileSaved(const QString &fileName);

public slots:
    void readAll();
    void writeAll(bool changedOnly);
    void writeAll();
    void saveRegister();
    bool readRegister(EbWord address);
    bool writeRegister(EbWord address, bool changedOnly);
    bool writeRegister(EbWord address);
    void buttonClicked();

private:
    void build();
    bool transferRead(EbWord address, EbWord &value) const;
    bool transferWrite(EbWord address, EbWord value) const;
    void removeOverrideCursor();
    void updateValueLabel(EbWord address);

    int registerWidth = 8;
    int interfaceType;
    QMultiMap<EbWord, Vexo_RegisterWidget *> widgetsByAddress;
    QMap<QString, Vexo_RegisterWidget *> widgetsByName;
    QMultiMap<EbWord, QPushButton *> buttonsByAddress;
    bool cursorOverridden = false;
    Vexo_FileFolders *fileFolders = nullptr;
    QMap<EbWord, QLabel *> valueLabels;
};

#endif
