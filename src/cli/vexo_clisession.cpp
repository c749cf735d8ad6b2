/*
 * Holds the device for one command and passes set-ups between configuration files, the model and
 * the chip. open() must come first: it enters the working folder, sets up the model, brings the
 * board up and then applies the configuration file. Loading changes the model, and writeChanges()
 * passes the changes on to the chip. Failures leave through fail(), whereas single values that a
 * file could not apply are warned about and the work goes on. The run store is made separately,
 * when a command first asks for it.
 */
#include "cli/vexo_clisession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "base/messagehandler.h"
#include "base/vexo_userfolder.h"
#include "cli/vexo_cli.h"
#include "persistence/vexo_configfile.h"
#include "persistence/vexo_runstore.h"
#include "registers/vexo_registermap.h"

using namespace Vexo_Cli;

Vexo_CliSession::Vexo_CliSession(const Options &o)
    : options(o), model(o.device)
{
}

Vexo_CliSession::~Vexo_CliSession()
{
    // A session that was not opened, or whose board was not found, has no board to close.
    if (bringUp.isInitialised())
        CloseBoard();
    model.closeDatabase();
}

void Vexo_CliSession::open(bool configMayBeMissing)
{
    // A missing file is accepted when the command will write it; haveConfig is then false and the
    // loading at the end is skipped.
    const bool haveConfig = !options.configFile.isEmpty() && QFileInfo::exists(options.configFile);
    if (!options.configFile.isEmpty() && !haveConfig && !configMayBeMissing)
        fail(FileError, QStringLiteral("--config %1: the file does not exist (a command that changes the set-up, "
                                       "such as sensor or write, makes it)")
                            .arg(QDir::toNativeSeparators(options.configFile)));

    // The log, the board library's diagnostic file and the run store.
    Vexo_UserFolder::make();
    // The device's files are found in the working folder, the user's
    // relative to where the program was started (made absolute before).
    if (!QDir::setCurrent(options.workingFolder))
        fail(FileError, QStringLiteral("the working folder %1 cannot be entered")
                            .arg(QDir::toNativeSeparators(options.workingFolder)));
    // The register map is made during the set-up, so the pointer is taken after it. An empty text
    // means success.
    const QString problem = model.setUp();
    if (!problem.isEmpty())
        fail(FileError, problem);
    Vexo_RegisterMap *map = model.registerMap;
    map->setMissingFieldWarnings(false);

    // The chip is taken as it is: its registers are read, not overwritten
    // with the database's reset values.
    Vexo_ZR2200Model::setProgramVersion(bringUp);
    bringUp.setRegisterSync(map, false);
    bringUp.setLineHandler([](const QString &line) { logDebug(line); });
    if (!bringUp.runAll()) {
        QString text = QStringLiteral("no board: %1").arg(bringUp.failureMessage().trimmed());
        const QString advice = bringUp.failureAdvice().trimmed();
        if (!advice.isEmpty())
            text += QLatin1Char('\n') + advice;
        fail(NoBoard, text);
    }
    model.setBringUp(&bringUp);
    // The board's defaults go in before the configuration file, so that the values of the file
    // replace them and not the other way round.
    model.applyBoardDefaults();

    if (haveConfig) {
        Vexo_ConfigFile::Refusals refusals;
        QString message;
        if (!Vexo_ConfigFile::load(model, options.configFile, refusals, message))
            fail(FileError, QStringLiteral("--config %1: %2").arg(QDir::toNativeSeparators(options.configFile), message));
        // Refused values do not end the command: each is named in a warning, and what was applied
        // is written to the chip below.
        for (const QString &line : refusals.lines())
            err(QStringLiteral("quorlin-cli: warning: --config %1: not applied: %2\n")
                    .arg(QDir::toNativeSeparators(options.configFile), line));
        writeChanges();
    }
}

void Vexo_CliSession::writeChanges()
{
    Vexo_RegisterMap *map = model.registerMap;
    if (!map->writeAll(true))
        fail(BoardFault, map->lastFailure());
}

void Vexo_CliSession::saveConfig()
{
    // Without --config there is nothing to save, and that is not an error; commands can call this
    // unconditionally.
    if (!options.configFile.isEmpty())
        save(options.configFile);
}

// Refused values do not undo the others: those that were applied still go to the chip. The count
// lets the load command choose its exit code.
int Vexo_CliSession::load(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        fail(FileError, QStringLiteral("%1: the file does not exist").arg(QDir::toNativeSeparators(fileName)));
    Vexo_ConfigFile::Refusals refusals;
    QString message;
    if (!Vexo_ConfigFile::load(model, fileName, refusals, message))
        fail(FileError, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), message));
    for (const QString &line : refusals.lines())
        err(QStringLiteral("quorlin-cli: %1: not applied: %2\n").arg(QDir::toNativeSeparators(fileName), line));
    writeChanges();
    return refusals.count();
}

void Vexo_CliSession::save(const QString &fileName)
{
    QString message;
    // The name passes through withExtension(), so the file written can have another name than the
    // one given.
    if (!Vexo_ConfigFile::save(model, Vexo_ConfigFile::withExtension(fileName), message))
        fail(FileError, message);
}

Vexo_RunStore &Vexo_CliSession::runStore()
{
    // Later calls return the same store, and the handlers are connected once.
    if (!store) {
        store = std::make_unique<Vexo_RunStore>();
        Vexo_RunStore *recorder = store.get();
        // Told on the main thread; the run goes on and keeps its samples.
        QObject::connect(recorder, &Vexo_RunStore::recordingFailed, QCoreApplication::instance(), [recorder]() {
            err(QStringLiteral("quorlin-cli: warning: the run can no longer be recorded in %1: %2\n")
                    .arg(QDir::toNativeSeparators(recorder->path()), recorder->failure()));
        });
        // Connected before open() is called below, so that a report made while the store opens is
        // not lost. With the application object as context, the handler runs on that object's
        // thread even when the signal comes from another one.
        QObject::connect(recorder, &Vexo_RunStore::opened, QCoreApplication::instance(), [recorder]() {
            // The two findings are independent: a store can have been moved aside and also be
            // read-only, and then both warnings appear.
            const Vexo_RunStore::Opening found = recorder->opening();
            if (!found.movedAside.isEmpty())
                err(QStringLiteral("quorlin-cli: warning: the run store could not be read (%1); it was moved aside "
                                   "as %2 and a new one started\n")
                        .arg(found.damage, QDir::toNativeSeparators(found.movedAside)));
            if (!found.readOnly.isEmpty())
                err(QStringLiteral("quorlin-cli: warning: the run store %1 cannot be written (%2): the run is not "
                                   "recorded\n")
                        .arg(QDir::toNativeSeparators(recorder->path()), found.readOnly));
        });
        store->open();
    }
    return *store;
}
