#ifndef VEXO_DISPLAYTEXT_H
#define VEXO_DISPLAYTEXT_H

// What the user reads of data the program did not write itself, and of its
// numbers: the texts of the device databases and pictures in the user's
// language, and numbers in the user's number format.
//
// The databases and pictures hold English only, and every look-up by name
// uses their English texts. Where such a text reaches the screen it goes
// through translated(); the build collects every one of them
// (tools/devicetexts) into the translation sources under the contexts
// below, so that they are translated like the program's own texts.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Vexo_DisplayText {

// The contexts of the device texts in the translations.
constexpr const char RegisterContext[] = "Device database: register map";   // tabs, groups, descriptions, options
constexpr const char DiagramContext[] = "Device database: block diagram";   // block names, the pictures' labels
constexpr const char SensorContext[] = "Device database: sensors";          // column titles, descriptions, cells
constexpr const char EstimateContext[] = "Device database: estimated performance";
constexpr const char HelpContext[] = "Device database: help steps";
constexpr const char TutorialContext[] = "Device database: tutorials";

// The text in the user's language: its translation under the context, or
// the text itself where there is none.
QString translated(const char *context, const QString &text);

// The label of a register field's option line "code : label", and the line
// with its label translated (the line as it is when the label has no
// translation).
QString optionLabel(const QString &line);
QString optionLine(const QString &line);

// The texts a picture (SVG) writes, and the picture with them translated:
// the file's contents, unchanged where nothing is translated or it cannot
// be read as SVG (empty when the file cannot be read).
QStringList pictureTexts(const QByteArray &svg);
QByteArray translatedPicture(const QString &fileName);

// A cell of a sensor table as shown: a number, with or without its unit,
// or a range of two ("55 to 75", "0 to 25%") in the user's number format;
// any other text translated.
QString sensorCell(const QString &text);
// Whether sensorCell() shows the text as a number or a range of numbers.
bool isNumberCell(const QString &text);
// The title of a sensor table's column: the name's words (separated by
// underscores) translated, one word per line where lineBreaks is set.
QString sensorColumnTitle(const QString &column, bool lineBreaks);
// The name of a custom sensor form's field, a sensor table's column: its
// words translated, or the name as it is where they have no translation.
QString sensorFieldName(const QString &column);
// The form in which a column name is translated: its words, separated by
// blanks ("Output_in_air_(uA)": "Output in air (uA)").
QString columnWords(const QString &column);

// Whether a database or picture text is worth translating: it has a word of
// lower-case letters, or a number with a decimal point. Names and symbols
// such as "REF_SOURCE", "R_EXT", "A1" or "ZR2200" are not.
bool wantsTranslation(const QString &text);

// A number written as the databases and forms write it ("3.3", "-40"), with
// the user's decimal separator and minus sign.
QString writtenNumber(const QString &number);

// The user's number format: the default locale, without group separators
// (they would read as decimal separators in another language).
QLocale numberLocale();
QString number(double value, char format = 'g', int precision = 6);

} // namespace Vexo_DisplayText

#endif
