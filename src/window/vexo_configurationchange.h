#ifndef VEXO_CONFIGURATIONCHANGE_H
#define VEXO_CONFIGURATIONCHANGE_H

// What a configuration file holds, as the window holds it at one moment, and
// one change of it made by the user, for Edit > Undo and Redo.

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QUndoCommand>
#include <functional>

struct Vexo_ConfigurationState {
    // The device's external settings by the names the file gives them.
    QMap<QString, QString> external;
    QString sensorType;
    QString partNumber;
    // The sensor characteristics as the inputs show them.
    double sensitivity = 0.0;
    double offset = 0.0;
    // Every register field the user can set, by its name.
    QMap<QString, int> fields;

    bool sameSensor(const Vexo_ConfigurationState &other) const
    {
        return sensorType == other.sensorType && partNumber == other.partNumber;
    }
    bool operator==(const Vexo_ConfigurationState &other) const
    {
        return sameSensor(other) && external == other.external && sensitivity == other.sensitivity
               && offset == other.offset && fields == other.fields;
    }
    bool operator!=(const Vexo_ConfigurationState &other) const { return !(*this == other); }

    // The names of what differs from other: the external settings' and the
    // fields' names, "sensitivity" and "offset" (the sensor itself is told by
    // sameSensor()).
    QStringList differences(const Vexo_ConfigurationState &other) const;
};

// A change from one state to another, already made when it is pushed: the
// first redo() does nothing. Undo and redo hand the state to go to, and the
// one the window is in, to the window's restore function.
class Vexo_ConfigurationChange : public QUndoCommand
{
public:
    using Restore = std::function<void(const Vexo_ConfigurationState &to, const Vexo_ConfigurationState &from)>;

    // mergeKey: a change of only this one value typed into a number input;
    // such changes that follow each other quickly become one (the digits of
    // one number). Empty for every other change.
    Vexo_ConfigurationChange(const Vexo_ConfigurationState &before, const Vexo_ConfigurationState &after,
                             const QString &text, const QString &mergeKey, Restore restore);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    const Vexo_ConfigurationState &stateBefore() const { return before; }
    const Vexo_ConfigurationState &stateAfter() const { return after; }

    // How long after the last one a change of the same number still joins it.
    static constexpr int MergeMilliseconds = 1500;

private:
    Vexo_ConfigurationState before;
    Vexo_ConfigurationState after;
    QString key;
    Restore restore;
    bool done = true;
    QElapsedTimer lastChange;
};

#endif
