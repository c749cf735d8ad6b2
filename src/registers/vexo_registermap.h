#ifndef VEXO_REGISTERMAP_H
#define VEXO_REGISTERMAP_H

// The program's model of the chip's registers and the register map panel: a
// tab per register category, a group box with Read and Write buttons per
// register and a channel table per category where fields belong to channels.
// Built from the tables Register and Symbol of the default database
// connection; moves whole registers between the fields and the chip through
// the hardware access layer.

#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QStringList>
#include <QTabWidget>

#include "board/vexo_bringup.h"
#include "board/vexo_hardware.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSqlDatabase;
class QSqlRecord;
class QTableWidget;
class QVBoxLayout;
class Vexo_FileFolders;
class Vexo_RegisterWidget;

class Vexo_RegisterMap : public QTabWidget, public Vexo_RegisterSync
{
    Q_OBJECT
public:
    // Bus through which registers are transferred.
    enum InterfaceType { SPI = 0, I2C = 1, SPI_FPGA = 2, SPI_FPGA_ZR2400 = 3 };

    // Builds the map from the default connection's database, unless that
    // database cannot carry one (see databaseProblems): the map then has no
    // tabs and no fields, and problems() says why.
    explicit Vexo_RegisterMap(int interfaceType, QWidget *parent = nullptr);
    ~Vexo_RegisterMap() override;

    // The most rows the tables Register and Symbol may have: far more
    // registers and fields than any chip has, few enough to build at once.
    static constexpr int MaxRows = 4096;
    // What keeps a database from carrying a register map, as phrases for
    // the user: a table or a column the map reads missing, a table larger
    // than MaxRows (counted, never loaded). Empty when the map can be built.
    static QStringList databaseProblems(const QSqlDatabase &database);
    // The problems found at construction; empty when the map was built.
    QStringList problems() const { return buildProblems; }

    // Whether registerWidget() shows its warning for a missing field when
    // asked to; off while the user has been told that fields are missing.
    void setMissingFieldWarnings(bool on) { missingFieldWarnings = on; }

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
    // The value of every field that the database lets be written, by the
    // name it is looked up by; and back (only such fields, nothing
    // transferred, like setRegisterValues()).
    QMap<QString, int> fieldValues() const;
    void setFieldValues(const QMap<QString, int> &values);
    // Puts the values into the fields of registers that the database lets be
    // written (a register only locked by another's value takes them too);
    // transfers nothing.
    void setRegisterValues(const QMap<EbWord, int> &values);
    void setRegisterPermission(EbWord address, const QString &permission);
    // Turns the Read and Write buttons of every register off (during a
    // measurement) or back on as far as each register's permission allows.
    void setTransfersEnabled(bool enabled);
    // Turns every register's editors off (during a measurement: they change
    // the chip's configuration and the run's conversion) or back on as each
    // field's permission allows. The tabs stay browsable.
    void setEditingEnabled(bool enabled);
    // Whether a failed transfer is reported in an error box (on) or only
    // recorded in lastFailure() and the log (off, for a caller that reports
    // it in its own way).
    void setFailureBoxes(bool on) { failureBoxes = on; }
    // The message of the last failed transfer of the last readAll(),
    // writeAll(), readRegister() or writeRegister() ("Write to register
    // 0x10 failed"); empty when that call succeeded.
    QString lastFailure() const { return failure; }
    // The map no longer knows what the chip holds (it was built while the
    // chip kept the values another map gave it): the next write of each
    // register, changed-only or not, transfers it.
    void forgetChipValues();
    // The bring-up's last step: every register written to the chip and read
    // back (writeFirst), or only read; a failure is not shown in a box but
    // given back, for the bring-up to show in its own place.
    bool synchroniseRegisters(bool writeFirst, QString &failure) override;

    // The field whose value write-protects other registers on the chip (a
    // lock bit: not 0 means locked) and the registers it protects. Writing
    // all registers then gets the protected values to the chip while it still
    // takes them, and sets the lock last.
    void setLockField(Vexo_RegisterWidget *field, const QList<EbWord> &protectedAddresses);

    // Fields whose value differs from what the chip was last given (or whose
    // chip value is not known) and that a write would take there: each is
    // marked in the panel, and pendingWritesChanged() tells their number.
    int pendingWrites() const { return pendingCount; }
    bool isPending(EbWord address, const Vexo_RegisterWidget *field) const;

    // True while whole register values, from a file or read from the chip,
    // are being put into the fields: what a field does on a change of its
    // own must then not overwrite the others' values.
    bool isApplyingRegisters() const { return applyingRegisters; }

    // Where the export dialog starts and the name it suggests (none: the
    // home folder and no name).
    void setFileFolders(Vexo_FileFolders *folders) { fileFolders = folders; }
    // The label that shows a register's value in hexadecimal (nullptr for
    // registers without a row of their own).
    QLabel *valueLabel(EbWord address) const { return valueLabels.value(address, nullptr); }

signals:
    // The register export was written completely.
    void fileSaved(const QString &fileName);
    // The number of fields not yet written to the chip changed.
    void pendingWritesChanged(int count);
    // A field's value changed (in its editor, by a read or by the program).
    void fieldValueChanged();

public slots:
    // Both return whether every transfer succeeded (see lastFailure()).
    bool readAll();
    bool writeAll(bool changedOnly);
    void writeAll();
    void saveRegister();
    bool readRegister(EbWord address);
    bool writeRegister(EbWord address, bool changedOnly);
    bool writeRegister(EbWord address);
    void buttonClicked();

private:
    void build();
    void addCategory(const QString &category);
    void addRegister(const QString &category, const QSqlRecord &registerRecord, QVBoxLayout *frameLayout,
                     QTableWidget *&channelTable);
    void addChannelField(Vexo_RegisterWidget *field, int channel, const QSqlRecord &record, QVBoxLayout *frameLayout,
                         QTableWidget *&channelTable);
    void addGroupField(Vexo_RegisterWidget *field, const QSqlRecord &record, QGroupBox *groupBox);
    void addValueAndButtons(EbWord address, const QString &addressText, QGroupBox *groupBox);
    bool transferRead(EbWord address, EbWord &value) const;
    bool transferWrite(EbWord address, EbWord value) const;
    void removeOverrideCursor();
    void applyButtonRule(EbWord address);
    // Whether a register with the database permission lets its fields be written.
    bool databaseWritable(EbWord address) const;
    bool needsWrite(EbWord address, bool changedOnly) const;
    // The protected registers, with the lock lifted for them; false on a failed transfer.
    bool writeUnderLock(bool changedOnly);
    void updateValueLabel(EbWord address);
    // Marks the fields of a register (all registers: -1) as pending or not
    // and tells a changed count.
    void updatePending(qint64 address = -1);

    int registerWidth = 8;
    int interfaceType;
    QMultiMap<EbWord, Vexo_RegisterWidget *> widgetsByAddress;
    QMap<QString, Vexo_RegisterWidget *> widgetsByName;
    QMultiMap<EbWord, QPushButton *> buttonsByAddress;
    bool transfersEnabled = true;
    QMap<EbWord, QString> databasePermissions;
    Vexo_RegisterWidget *lockField = nullptr;
    EbWord lockAddress = 0;
    QList<EbWord> lockedAddresses;
    bool applyingRegisters = false;
    bool cursorOverridden = false;
    Vexo_FileFolders *fileFolders = nullptr;
    QMap<EbWord, QLabel *> valueLabels;
    QStringList buildProblems;
    bool missingFieldWarnings = true;
    bool failureBoxes = true;
    QString failure;
    // Reports a failed transfer (see setFailureBoxes()).
    void reportFailure(const QString &message);
    int pendingCount = 0;
    QHash<const Vexo_RegisterWidget *, EbWord> fieldAddresses;
};

#endif
