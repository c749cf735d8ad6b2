/*
 * Turns bytes into a QDomDocument and back, with limits on size, nesting and element count when
 * reading. parse() pulls tokens from a QXmlStreamReader and hands them to take(), which adds nodes
 * to a DomBuild; its stack of open elements decides where a node goes. save() runs its own bytes
 * through the same parse() and a check of the names before they go to Vexo_SaveFile.
 * orderedBytes() walks the tree itself, because the toolkit keeps no fixed order of attributes.
 */
#include "base/vexo_xml.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

#include "base/vexo_savefile.h"

namespace Vexo_Xml {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Vexo_Xml", text);
}

// The result is always false, so a caller can record the problem and leave in one statement; a
// null error is fine.
bool fail(ParseError *error, int line, int column, const QString &message)
{
    if (error) {
        error->line = line;
        error->column = column;
        error->message = message;
    }
    return false;
}

} // namespace

QString ParseError::describe(const QString &pattern, const QString &fileName) const
{
    return pattern.arg(fileName, QString::number(line), QString::number(column), message);
}

QByteArray readLimited(QIODevice *device)
{
    constexpr qint64 Piece = 64 * 1024;
    QByteArray data;
    // The last read may ask for a single byte: 64 full pieces of 65536 make exactly the limit of
    // 4194304, and the next read asks for 1 more. If it comes, the loop ends at 4194305 and
    // parse() sees that the file is too large without loading the rest.
    while (data.size() <= MaxFileSize) {
        const QByteArray piece = device->read(qMin(Piece, MaxFileSize + 1 - data.size()));
        if (piece.isEmpty())
            break;
        data += piece;
    }
    return data;
}

bool parse(QIODevice *device, QDomDocument &doc, ParseError *error)
{
    if (!device)
        return fail(error, 0, 0, tr("no input"));
    const QByteArray data = readLimited(device);
    if (data.size() > MaxFileSize)
        return fail(error, 0, 0, tr("the file is larger than %1 bytes").arg(MaxFileSize));
    return parse(data, doc, error);
}

namespace {

// The document being built from the reader's tokens.
struct DomBuild {
    // QDomElement is a handle to a shared node, so appending to open.last() changes the tree under
    // this document; nothing is copied back when an element closes.
    QDomDocument result;
    // The elements still open; nodes outside every element belong to the
    // document itself.
    QVector<QDomElement> open;
    int elements = 0;
    // Stays true after the root closes, which is how a second top-level element is told from the
    // first.
    bool haveRoot = false;

    void append(const QDomNode &node)
    {
        if (open.isEmpty())
            result.appendChild(node);
        else
            open.last().appendChild(node);
    }
};

bool startElement(DomBuild &build, const QXmlStreamReader &reader, int line, int column, ParseError *error)
{
    // Both limits are tested before a node is created. With 63 elements open the 64th level is
    // still accepted, with 64 open the next start is refused; likewise element 100000 passes and
    // 100001 does not.
    if (build.open.size() >= MaxDepth)
        return fail(error, line, column, tr("elements are nested deeper than %1 levels").arg(MaxDepth));
    if (++build.elements > MaxElements)
        return fail(error, line, column, tr("the file has more than %1 elements").arg(MaxElements));
    if (build.open.isEmpty()) {
        if (build.haveRoot)
            return fail(error, line, column, tr("extra content at the end of the document"));
        build.haveRoot = true;
    }
    QDomElement element = build.result.createElement(reader.qualifiedName().toString());
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes)
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    build.append(element);
    build.open.append(element);
    return true;
}

// Adds what the reader's current token stands for; false (with the error)
// for what the program's files never hold.
bool take(DomBuild &build, const QXmlStreamReader &reader, ParseError *error)
{
    const int line = static_cast<int>(reader.lineNumber());
    const int column = static_cast<int>(reader.columnNumber());
    switch (reader.tokenType()) {
    case QXmlStreamReader::DTD:
        // Either test refuses the file: the reader's own list of entities, or the bare text in
        // upper or lower case. A DTD without entities passes, but no node is made for it, so it is
        // missing from the document.
        if (!reader.entityDeclarations().isEmpty()
            || reader.text().toString().contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
            return fail(error, line, column, tr("entity definitions are not allowed"));
        break;
    case QXmlStreamReader::EntityReference:
        // The reader resolves predefined references such as amp itself and delivers them as
        // characters; a name it could not resolve arrives here.
        return fail(error, line, column, tr("entity %1 is not allowed").arg(reader.name().toString()));
    case QXmlStreamReader::StartElement:
        return startElement(build, reader, line, column, error);
    case QXmlStreamReader::EndElement:
        if (!build.open.isEmpty())
            build.open.removeLast();
        break;
    case QXmlStreamReader::Characters:
        if (!build.open.isEmpty() && !reader.isWhitespace()) {
            if (reader.isCDATA())
                build.append(build.result.createCDATASection(reader.text().toString()));
            else
                build.append(build.result.createTextNode(reader.text().toString()));
        }
        break;
    case QXmlStreamReader::Comment:
        build.append(build.result.createComment(reader.text().toString()));
        break;
    case QXmlStreamReader::ProcessingInstruction:
        build.append(build.result.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                              reader.processingInstructionData().toString()));
        break;
    // The XML declaration arrives as StartDocument and ends here, so a parsed document has no
    // declaration node until addDeclaration() is called. An invalid token also returns true: it
    // ends the loop in parse(), which then reports the reader's error.
    default:
        break;
    }
    return true;
}

} // namespace

bool parse(const QByteArray &data, QDomDocument &doc, ParseError *error)
{
    if (data.size() > MaxFileSize)
        return fail(error, 0, 0, tr("the file is larger than %1 bytes").arg(MaxFileSize));

    QXmlStreamReader reader(data);
    // With namespaces off, a prefix without a declaration is no error, and xmlns attributes come
    // through like ordinary ones.
    reader.setNamespaceProcessing(false);
    DomBuild build;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!take(build, reader, error))
            return false;
    }
    if (reader.hasError())
        return fail(error, static_cast<int>(reader.lineNumber()), static_cast<int>(reader.columnNumber()),
                    reader.errorString());
    if (!build.haveRoot)
        return fail(error, static_cast<int>(reader.lineNumber()), static_cast<int>(reader.columnNumber()),
                    tr("the document has no root element"));
    // Assigned only after the last check, so on failure the caller's document keeps its content.
    doc = build.result;
    return true;
}

// The toolkit holds the declaration as a processing instruction named xml. It must be the first
// node, the only place where orderedBytes() looks for it.
void addDeclaration(QDomDocument &doc)
{
    doc.insertBefore(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                     QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                     doc.firstChild());
}

namespace {

// Takes whole code points, not UTF-16 units. The gaps matter: U+00D7 and U+00F7, the
// multiplication and division signs, lie among letters and are refused.
bool isNameStart(uint c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
           || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(uint c)
{
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

} // namespace

bool isName(const QString &text)
{
    // Unpaired surrogates and control characters first: they are no
    // characters of any name.
    if (text.isEmpty() || writableText(text) != text)
        return false;
    // Joins surrogate pairs, so a character above U+FFFF is tested as one value. The first place
    // is stricter than the rest: "a-1" is a name, "-a" and "1a" are not.
    const QVector<uint> characters = text.toUcs4();
    for (int i = 0; i < characters.size(); ++i) {
        if (!(i == 0 ? isNameStart(characters.at(i)) : isNameChar(characters.at(i))))
            return false;
    }
    return true;
}

QString writableText(const QString &text)
{
    QString result = text;
    for (int i = 0; i < result.size(); ++i) {
        const ushort c = result.at(i).unicode();
        bool allowed = c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
        if (c == 0xFFFE || c == 0xFFFF)
            allowed = false;
        // A proper pair is stepped over as a whole; without the extra increment its low half would
        // be taken for an unpaired one next.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < result.size() && QChar::isLowSurrogate(result.at(i + 1).unicode())) {
                ++i;
                continue;
            }
            allowed = false;
        } else if (QChar::isLowSurrogate(c)) {
            allowed = false;
        }
        if (!allowed)
            result[i] = QChar(QChar::ReplacementCharacter);
    }
    return result;
}

bool save(const QString &fileName, const QDomDocument &doc, QString *error)
{
    return save(fileName, doc.toByteArray(4), error);
}

namespace {

// The first name of an element or attribute under node that is not an XML
// name (the reader lets some through), or empty.
QString badName(const QDomNode &node)
{
    // Looks at an element's own name, then its attributes, then what lies below. The recursion is
    // bounded, because save() passes a document that parse() has held to MaxDepth.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QDomElement element = child.toElement();
        if (!isName(element.tagName()))
            return element.tagName();
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QString name = attributes.item(i).toAttr().name();
            if (!isName(name))
                return name;
        }
        const QString below = badName(element);
        if (!below.isEmpty())
            return below;
    }
    return QString();
}

} // namespace

bool save(const QString &fileName, const QByteArray &data, QString *error)
{
    QDomDocument check;
    ParseError problem;
    // The reader's limits thus apply to writing too: a document nested 65 levels deep is refused
    // here and the old file stays.
    if (!parse(data, check, &problem)) {
        if (error)
            *error = tr("the program made a file it could not read again (line %1, column %2: %3); nothing was written")
                         .arg(problem.line)
                         .arg(problem.column)
                         .arg(problem.message);
        return false;
    }
    const QString name = badName(check);
    if (!name.isEmpty()) {
        if (error)
            *error = tr("the program made a file with a name that XML cannot carry (%1); nothing was written")
                         .arg(writableText(name).left(40));
        return false;
    }
    return Vexo_SaveFile::save(fileName, data, error, QIODevice::Text);
}

namespace {

void writeOrdered(QXmlStreamWriter &writer, const QDomNode &node, const QStringList &order)
{
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        writer.writeStartElement(element.tagName());
        const QDomNamedNodeMap attributes = element.attributes();
        QList<QPair<QString, QString>> sorted;
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            sorted.append(qMakePair(attribute.name(), attribute.value()));
        }
        // Names in the list come first, by their place in it; the others have index -1 and follow
        // by name. With the order name, id, the attributes id, zoom, name, a become name, id, a,
        // zoom.
        std::sort(sorted.begin(), sorted.end(), [&order](const QPair<QString, QString> &a, const QPair<QString, QString> &b) {
            const int ia = order.indexOf(a.first);
            const int ib = order.indexOf(b.first);
            if (ia != ib)
                return ia >= 0 && (ib < 0 || ia < ib);
            return a.first < b.first;
        });
        for (const auto &attribute : qAsConst(sorted))
            writer.writeAttribute(attribute.first, attribute.second);
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            writeOrdered(writer, child, order);
        writer.writeEndElement();
    } else if (node.isCDATASection()) {
        // Tested before isText(), because the toolkit counts a CDATA section as text too and it
        // would be written as escaped characters.
        writer.writeCDATA(node.toCDATASection().data());
    } else if (node.isText()) {
        writer.writeCharacters(node.toText().data());
    } else if (node.isComment()) {
        writer.writeComment(node.toComment().data());
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        // orderedBytes() writes the declaration itself; a second one would make the output
        // malformed.
        if (instruction.target() != QLatin1String("xml"))
            writer.writeProcessingInstruction(instruction.target(), instruction.data());
    }
}

} // namespace

QByteArray orderedBytes(const QDomDocument &doc, const QStringList &attributeOrder)
{
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    const QDomNode first = doc.firstChild();
    if (first.isProcessingInstruction() && first.toProcessingInstruction().target() == QLatin1String("xml"))
        writer.writeStartDocument(QStringLiteral("1.0"));
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling())
        writeOrdered(writer, node, attributeOrder);
    writer.writeEndDocument();
    return data;
}

bool saveOrdered(const QString &fileName, const QDomDocument &doc, const QStringList &attributeOrder, QString *error)
{
    return Vexo_SaveFile::save(fileName, orderedBytes(doc, attributeOrder), error, QIODevice::Text);
}

} // namespace Vexo_Xml
