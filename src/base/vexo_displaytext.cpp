/*
 * Turns text and numbers from the device databases and SVG pictures into what the user reads.
 * Words go through translated() under a context. A sensor cell is first tested by isNumberCell();
 * a number or range is then split into value and unit by numberPart(), and writtenNumber() puts in
 * the locale's signs. Pictures are parsed, looked up text by text and written out again only if
 * something changed. Nothing is cached, so a result follows the translators and default locale in
 * force at the call.
 */
#include "base/vexo_displaytext.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QRegularExpression>
#include <functional>

namespace Vexo_DisplayText {

namespace {

// What the sensor tables show that no database holds: the Custom column of
// the user's own sensors.
[[maybe_unused]] const char *const ownSensorTexts[] = {QT_TRANSLATE_NOOP("Device database: sensors", "yes")};

// A number as the databases write it (with a dot), and what follows it: a
// unit or nothing.
const QRegularExpression &numberWithUnit()
{
    // The unit may hold no digit, dot, comma or blank, so "25%" splits into "25" and "%", while
    // "1.2.3" and "5 V" are no numbers.
    static const QRegularExpression pattern(
        QStringLiteral("^([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)([^\\d\\s.,]*)$"));
    return pattern;
}

// A cell part that is a number, in the user's format with its unit; empty
// when the part is no number.
QString numberPart(const QString &part)
{
    const QRegularExpressionMatch match = numberWithUnit().match(part);
    if (!match.hasMatch())
        return QString();
    return writtenNumber(match.captured(1)) + match.captured(2);
}

// Calls visit with every text node of the picture's text elements.
void forEachPictureText(QDomDocument &doc, const std::function<void(QDomText &)> &visit)
{
    // A std::function, because the lambda has to call itself by name. Only text directly inside a
    // text or tspan element is visited, so titles and style sheets stay as they are.
    std::function<void(QDomElement)> walk = [&](QDomElement element) {
        const bool text = element.tagName() == QLatin1String("text") || element.tagName() == QLatin1String("tspan");
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement()) {
                walk(child.toElement());
            } else if (text && child.isText()) {
                // A QDomText is a handle to the node in the document, so a visitor that calls
                // setData() changes doc itself. Nodes of blanks only are layout between elements
                // and are skipped.
                QDomText node = child.toText();
                if (!node.data().trimmed().isEmpty())
                    visit(node);
            }
        }
    };
    walk(doc.documentElement());
}

} // namespace

// Without a translation the source text comes back, and callers recognise that by comparing the
// result with what they passed in.
QString translated(const char *context, const QString &text)
{
    // The translator takes its source as a C string: a text with a NUL in it
    // (from a damaged database) is no source it can hold.
    if (text.isEmpty() || text.contains(QChar::Null))
        return text;
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate(context, source.constData());
}

// Takes the part after the first colon, up to a second one if there is one: "01 :  Low  gain"
// gives "Low gain". A line without a colon gives an empty string.
QString optionLabel(const QString &line)
{
    if (line.indexOf(QLatin1Char(':')) < 0)
        return QString();
    return line.section(QLatin1Char(':'), 1, 1).simplified();
}

// A line without a colon has an empty label, which translated() returns as it is, so the line
// comes back untouched. A translated line gets the separator " : " even if it was written
// "01:Low".
QString optionLine(const QString &line)
{
    const QString label = optionLabel(line);
    const QString shown = translated(RegisterContext, label);
    if (shown == label)
        return line;
    return line.left(line.indexOf(QLatin1Char(':'))).trimmed() + QStringLiteral(" : ") + shown;
}

QStringList pictureTexts(const QByteArray &svg)
{
    QDomDocument doc;
    if (!doc.setContent(svg))
        return {};
    QStringList texts;
    // Simplified exactly as translatedPicture() does before its look-up; if the two differed, a
    // listed text would not match its translation key.
    forEachPictureText(doc, [&texts](QDomText &node) { texts << node.data().simplified(); });
    return texts;
}

QByteArray translatedPicture(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray contents = file.readAll();
    QDomDocument doc;
    if (!doc.setContent(contents))
        return contents;
    bool changed = false;
    forEachPictureText(doc, [&changed](QDomText &node) {
        const QString text = node.data().simplified();
        const QString shown = translated(DiagramContext, text);
        // Nodes without a translation keep their original text, blanks included, since the
        // simplified form serves only as the key.
        if (shown != text) {
            node.setData(shown);
            changed = true;
        }
    });
    // An indent of -1 adds no whitespace; added line breaks could show up as gaps inside the
    // picture's texts.
    return changed ? doc.toByteArray(-1) : contents;
}

// Accepts one part, or three with "to" in the middle, in either case of letters. An empty cell has
// no parts and "5 V" has two, so both count as text.
bool isNumberCell(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 1)
        return !numberPart(parts.first()).isEmpty();
    return parts.size() == 3 && parts.at(1).compare(QLatin1String("to"), Qt::CaseInsensitive) == 0
           && !numberPart(parts.at(0)).isEmpty() && !numberPart(parts.at(2)).isEmpty();
}

QString sensorCell(const QString &text)
{
    if (!isNumberCell(text))
        return translated(SensorContext, text);
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 1)
        return numberPart(parts.first());
    // The whole range is one translatable pattern, so a language can replace "to" or reorder the
    // ends. With a decimal comma, "0 to 2.5%" fills in "0" and "2,5%".
    return QCoreApplication::translate("Device database: sensors", "%1 to %2", "a range of values")
        .arg(numberPart(parts.at(0)), numberPart(parts.at(2)));
}

QString columnWords(const QString &column)
{
    return QString(column).replace(QLatin1Char('_'), QLatin1Char(' ')).simplified();
}

QString sensorColumnTitle(const QString &column, bool lineBreaks)
{
    QString title = translated(SensorContext, columnWords(column));
    // Breaks go in after the look-up, because the translation key has blanks between its words.
    if (lineBreaks)
        title.replace(QLatin1Char(' '), QLatin1Char('\n'));
    return title;
}

QString sensorFieldName(const QString &column)
{
    const QString words = columnWords(column);
    const QString shown = translated(SensorContext, words);
    // Falls back to the column name with its underscores, not to the words made from it.
    return shown == words ? column : shown;
}

bool wantsTranslation(const QString &text)
{
    // Two lower-case letters in a row, or a digit on both sides of a dot: "Gain" and "3.3" match,
    // "mA" does not.
    static const QRegularExpression word(QStringLiteral("\\p{Ll}{2}|\\d\\.\\d"));
    return text.contains(word);
}

// Swaps characters instead of parsing, so the digits stay as written: "3.30" becomes "3,30" with a
// decimal comma. Only a leading minus is replaced, not one in an exponent.
QString writtenNumber(const QString &number)
{
    const QLocale locale = numberLocale();
    QString shown = number;
    shown.replace(QLatin1Char('.'), locale.decimalPoint());
    if (shown.startsWith(QLatin1Char('-')))
        shown.replace(0, 1, locale.negativeSign());
    return shown;
}

QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// Rounds to the precision, unlike writtenNumber(): 3.14159265 with the defaults shows six
// significant digits.
QString number(double value, char format, int precision)
{
    return numberLocale().toString(value, format, precision);
}

} // namespace Vexo_DisplayText
