/*
 * Compares two configuration states by name and carries one change between them for Qt's undo
 * stack. The stack calls redo() on push and offers a new command to the previous one through
 * mergeWith() when their ids match and are not -1. The done flag tracks which of the two states
 * was last put in place.
 */
#include "window/vexo_configurationchange.h"

#include <QStringList>

namespace {

// Appends each differing key once: with a = {x:1, y:2} and b = {y:3, z:4}, the first loop adds x
// and y, the second z.
template <typename T>
void addDifferences(const QMap<QString, T> &a, const QMap<QString, T> &b, QStringList &names)
{
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (!b.contains(it.key()) || b.value(it.key()) != it.value())
            names << it.key();
    }
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        if (!a.contains(it.key()))
            names << it.key();
    }
}

} // namespace

QStringList Vexo_ConfigurationState::differences(const Vexo_ConfigurationState &other) const
{
    QStringList names;
    addDifferences(external, other.external, names);
    if (sensitivity != other.sensitivity)
        names << QStringLiteral("sensitivity");
    if (offset != other.offset)
        names << QStringLiteral("offset");
    addDifferences(fields, other.fields, names);
    return names;
}

Vexo_ConfigurationChange::Vexo_ConfigurationChange(const Vexo_ConfigurationState &before,
                                                   const Vexo_ConfigurationState &after, const QString &text,
                                                   const QString &mergeKey, Restore restore)
    : QUndoCommand(text), before(before), after(after), key(mergeKey), restore(std::move(restore))
{
    lastChange.start();
}

void Vexo_ConfigurationChange::undo()
{
    restore(before, after);
    done = false;
}

void Vexo_ConfigurationChange::redo()
{
    // Pushed after it was made: only a redo after an undo restores.
    if (done)
        return;
    restore(after, before);
    done = true;
}

int Vexo_ConfigurationChange::id() const
{
    // Keyed changes share one id, so mergeWith() has to compare the keys itself.
    return key.isEmpty() ? -1 : 1;
}

bool Vexo_ConfigurationChange::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const Vexo_ConfigurationChange *>(other);
    // The states must chain: 1 to 12 joins 12 to 123, giving 1 to 123.
    if (!next || next->key != key || next->before != after || lastChange.elapsed() > MergeMilliseconds)
        return false;
    after = next->after;
    // The time limit counts from the latest joined change, not the first.
    lastChange.restart();
    return true;
}
