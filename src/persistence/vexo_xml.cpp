/*
 * Reads XML into a QDomDocument within limits on size, depth and element count, and writes a
 * document back to disk. The device overload of parse() hands its bytes to the byte-array
 * overload, which walks them token by token and builds the tree itself. Failures go through
 * fail(), which fills the ParseError when the caller passed one. The caller's document is replaced
 * only once the whole input has been accepted.
 */
#include "persistence/vexo_xml.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QSaveFile>
#include <QVector>
#include <QXmlStreamReader>

namespace Vexo_Xml {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Vexo_Xml", text);
}

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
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
    // The four texts are filled in by one arg() call, so a "%1" inside a file name or message is
    // not taken for a placeholder.
    return pattern.arg(fileName, QString::number(line), QString::number(column), message);
}

bool parse(QIODevice *device, QDomDocument &doc, ParseError *error)
{
    // Line and column 0 mark a failure that has no position in the text.
    if (!device)
        return fail(error, 0, 0, tr("no input"));
    // Read one byte more than allowed to tell "exactly the limit" from "more".
    const QByteArray data = device->read(MaxFileSize + 1);
    if (data.size() > MaxFileSize)
        return fail(error, 0, 0, tr("the file is larger than %1 bytes").arg(MaxFileSize));
    return parse(data, doc, error);
}

bool parse(const QByteArray &data, QDomDocument &doc, ParseError *error)
{
    // Checked here as well, because this overload can be called directly with bytes of any size.
    if (data.size() > MaxFileSize)
        return fail(error, 0, 0, tr("the file is larger than %1 bytes").arg(MaxFileSize));

    QDomDocument result;
    QXmlStreamReader reader(data);
    // Names stay as written: a prefix remains part of the element or attribute name, and xmlns
    // declarations arrive as ordinary attributes.
    reader.setNamespaceProcessing(false);
    // The elements still open; nodes outside every element belong to the
    // document itself.
    QVector<QDomElement> open;
    const auto appendNode = [&result, &open](const QDomNode &node) {
        if (open.isEmpty())
            result.appendChild(node);
        else
            open.last().appendChild(node);
    };
    int elements = 0;
    bool haveRoot = false;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const int line = static_cast<int>(reader.lineNumber());
        const int column = static_cast<int>(reader.columnNumber());
        switch (token) {
        case QXmlStreamReader::DTD:
            // The text search also stops a declaration that the reader does not list. A DTD
            // without entities is let through but leaves no node in the tree.
            if (!reader.entityDeclarations().isEmpty()
                || reader.text().toString().contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
                return fail(error, line, column, tr("entity definitions are not allowed"));
            break;
        case QXmlStreamReader::EntityReference:
            return fail(error, line, column, tr("entity %1 is not allowed").arg(reader.name().toString()));
        case QXmlStreamReader::StartElement: {
            // The element itself is not in the list yet: with a limit of 3, the third level sees 2
            // and passes, the fourth sees 3 and is refused.
            if (open.size() >= MaxDepth)
                return fail(error, line, column, tr("elements are nested deeper than %1 levels").arg(MaxDepth));
            if (++elements > MaxElements)
                return fail(error, line, column, tr("the file has more than %1 elements").arg(MaxElements));
            if (open.isEmpty()) {
                if (haveRoot)
                    return fail(error, line, column, tr("extra content at the end of the document"));
                haveRoot = true;
            }
            QDomElement element = result.createElement(reader.qualifiedName().toString());
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            // Attach first, then push: appendNode() uses the last open element as the parent, so
            // the other order would append the element to itself. Both handles refer to the same
            // node, so later children show up in the tree.
            appendNode(element);
            open.append(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.isEmpty())
                open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Indentation between elements makes no nodes; text that holds more than blanks keeps
            // its blanks.
            if (!open.isEmpty() && !reader.isWhitespace()) {
                if (reader.isCDATA())
                    appendNode(result.createCDATASection(reader.text().toString()));
                else
                    appendNode(result.createTextNode(reader.text().toString()));
            }
            break;
        case QXmlStreamReader::Comment:
            appendNode(result.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            appendNode(result.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                          reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::Invalid:
            break;
        // The start of the document lands here, so the input's XML declaration is not carried into
        // the tree; addDeclaration() supplies one.
        default:
            break;
        }
    }
    // A malformed input ends the loop with an invalid token; its reason and position are picked up
    // here.
    if (reader.hasError())
        return fail(error, static_cast<int>(reader.lineNumber()), static_cast<int>(reader.columnNumber()),
                    reader.errorString());
    if (!haveRoot)
        return fail(error, static_cast<int>(reader.lineNumber()), static_cast<int>(reader.columnNumber()),
                    tr("the document has no root element"));
    doc = result;
    return true;
}

void addDeclaration(QDomDocument &doc)
{
    // The declaration must come before everything else in the output, hence the insertion ahead of
    // the first child. The DOM has no node type of its own for it.
    doc.insertBefore(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                     QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                     doc.firstChild());
}

bool save(const QString &fileName, const QDomDocument &doc, QString *error)
{
    // The data goes to a temporary file that takes the target's place on commit(), so a failed
    // save leaves an existing file as it was.
    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        const QByteArray data = doc.toByteArray(4);
        // A short write counts as a failure and is discarded instead of committed.
        ok = file.write(data) == data.size();
        if (ok)
            ok = file.commit();
        else
            file.cancelWriting();
    }
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace Vexo_Xml
