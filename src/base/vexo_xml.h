#ifndef VEXO_XML_H
#define VEXO_XML_H

// Reading and writing the program's small XML files (configuration files,
// settings). Reading is defensive: the files come from the user's disk and
// may be anything, so a file is rejected as malformed when it is larger than
// the program's files ever get, nests deeper than they ever do, or defines
// entities in a document type declaration. Writing is atomic: the file is
// replaced only after the whole document was written.

#include <QDomDocument>
#include <QString>
#include <QStringList>

class QIODevice;

namespace Vexo_Xml {

struct ParseError {
    int line = 0;
    int column = 0;
    QString message;

    // The pattern with %1 replaced by the file name, %2 by the line, %3 by
    // the column and %4 by the message (in one pass, so a name that contains
    // "%2" stays as it is).
    QString describe(const QString &pattern, const QString &fileName) const;
};

// Limits of what the reader accepts.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
constexpr int MaxDepth = 64;
constexpr int MaxElements = 100000;

// The content of an open device up to one byte past MaxFileSize (enough to
// tell "exactly the limit" from "more"), read in pieces so that a small file
// costs no more than its size.
QByteArray readLimited(QIODevice *device);

// Parses the whole content of an open device into doc. Whitespace-only text
// is dropped (as the toolkit's own DOM parser does). Returns false with the
// position and message of the first problem.
bool parse(QIODevice *device, QDomDocument &doc, ParseError *error = nullptr);
bool parse(const QByteArray &data, QDomDocument &doc, ParseError *error = nullptr);

// Puts the declaration version 1.0, encoding UTF-8 in front of the root.
void addDeclaration(QDomDocument &doc);

// Whether the text is an XML 1.0 name (of an element or attribute).
bool isName(const QString &text);
// The text with the characters that XML 1.0 cannot carry (control
// characters other than tab, line feed and carriage return, unpaired
// surrogates, U+FFFE and U+FFFF) replaced by U+FFFD.
QString writableText(const QString &text);

// Writes doc indented by 4 blanks as UTF-8 to fileName, atomically. Returns
// false when the file could not be opened, written or committed (with the
// system's reason in error when given); the old content is then untouched.
// What would be written is read back first: a document that would not read
// again is not written at all.
bool save(const QString &fileName, const QDomDocument &doc, QString *error = nullptr);
// The same for a document already written out as UTF-8 text.
bool save(const QString &fileName, const QByteArray &data, QString *error = nullptr);

// doc as save() writes it, but with every element's attributes in one fixed
// order: first those named in attributeOrder, in its order, then the others
// by name. The same document always gives the same bytes.
QByteArray orderedBytes(const QDomDocument &doc, const QStringList &attributeOrder);
// Writes orderedBytes() like save().
bool saveOrdered(const QString &fileName, const QDomDocument &doc, const QStringList &attributeOrder,
                 QString *error = nullptr);

} // namespace Vexo_Xml

#endif
