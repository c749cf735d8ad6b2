#ifndef VEXO_USERFOLDER_H
#define VEXO_USERFOLDER_H

// The program's per-user folder, "~/.Quorlin": the one place that says where
// the log, the settings, the custom sensors, the board library's diagnostic
// file and the run store live, and that makes the folder.
//
// The home folder's name is taken byte for byte. A name that is not valid
// text in the system's encoding (a HOME of "\xff\xfe" under UTF-8) would be
// decoded with replacement characters and every file would land in another
// folder; keepFileNameBytes() makes the toolkit carry such bytes through
// unchanged. Where that is not possible, the folder counts as unusable
// (empty paths) instead of being replaced by another one.

#include <QByteArray>
#include <QString>

class QWidget;

namespace Vexo_UserFolder {

// Makes the toolkit's conversion between file names and text keep bytes
// that are not valid UTF-8 (each becomes one code point U+DC80..U+DCFF and
// turns back into the same byte), so that every name the system gives can be
// handed back to it. Call first thing in the process, before any file name
// or environment variable is converted. Does nothing where the system's
// encoding maps every byte already, and with Qt 6, whose conversion cannot be
// replaced (there a home folder with such a name makes the folder unusable).
void keepFileNameBytes();

// "<home>/.Quorlin"; empty when the home folder's name cannot reach the
// system unchanged.
QString path();
// The file name inside the folder; empty like path().
QString filePath(const QString &name);
// The bytes the system gets for filePath(name) (for libraries that take a
// file name as bytes); empty like path().
QByteArray nativeFilePath(const QString &name);

// Makes the folder if it is missing, without a word either way (before the
// log and the window exist); true when it is there. ensure() tells the user
// when it could not be made.
bool make();

// Makes sure the folder exists. When it cannot be made, the user is told
// once per folder and process (a warning naming the folder and the
// system's reason; parent for the box) and false is returned; the program
// goes on without keeping its files. GUI thread only.
bool ensure(QWidget *parent);

} // namespace Vexo_UserFolder

#endif
