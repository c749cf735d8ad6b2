#ifndef VEXO_CLISESSION_H
#define VEXO_CLISESSION_H

// The device as one invocation of the command line holds it: the ZR2200
// model with its database and register map (its field editors made, never
// shown), the board brought up with the chip's registers read as they are,
// the board's defaults, and the set-up of the configuration file named by
// --config loaded and written to the chip. The board is closed when the
// session ends.

#include <QString>
#include <memory>

#include "board/vexo_bringup.h"
#include "device/vexo_zr2200model.h"

class Vexo_RunStore;

class Vexo_CliSession
{
public:
    struct Options {
        QString configFile; // absolute; empty: none
        QString device = QStringLiteral("ZR2200");
        QString workingFolder; // where the device databases are
    };

    explicit Vexo_CliSession(const Options &options);
    ~Vexo_CliSession();

    // Opens the database, builds the register map and the sensors, brings
    // the board up and loads the configuration file. configMayBeMissing:
    // the command writes the file, so a missing one is made then.
    void open(bool configMayBeMissing);

    Vexo_ZR2200Model &device() { return model; }
    const Vexo_BringUp &board() const { return bringUp; }
    QString configFile() const { return options.configFile; }

    // Writes every register the chip has not been given yet.
    void writeChanges();
    // Saves the set-up into the configuration file of --config, if any.
    void saveConfig();
    // Loads a configuration file into the set-up and writes it to the chip;
    // the values it holds that were not applied are named on standard error
    // and counted in the result.
    int load(const QString &fileName);
    void save(const QString &fileName);

    // The user's run store, opened on first use.
    Vexo_RunStore &runStore();

private:
    Options options;
    Vexo_ZR2200Model model;
    Vexo_BringUp bringUp;
    std::unique_ptr<Vexo_RunStore> store;
};

#endif
