/*
 * Checks how a register field keeps one value in step across its editor, its place in the register
 * word, its display text and the diagram items that show it. A field is built from option lines,
 * which give it a combo box, or without them, which gives it a spin box, and its start and stop
 * bits then set the range and the shift. Values come in through setValue, register words, typed
 * keys or the combo box itself, and the tests read them back as numbers, bits, text and signals.
 * Tables of rows cover parsing, formatting and limits, while tests with a shown window cover focus
 * and layout. Each test builds its own fields, so no state passes from one to the next.
 */
#include <QtTest>

#include <QGraphicsScene>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QScopedPointer>
#include <QStyleOptionComboBox>

#include "diagram/vexo_graphicsregisteritem.h"
#include "registers/vexo_registercombobox.h"
#include "registers/vexo_registerspinbox.h"
#include "registers/vexo_registerwidget.h"

// A spin box field over bits [start, stop].
static Vexo_RegisterWidget *spinField(int start, int stop)
{
    // Both bits are inclusive, so 2 and 4 make a three-bit field. The caller owns the returned
    // widget; the tests here hold it in a QScopedPointer.
    Vexo_RegisterWidget *field = new Vexo_RegisterWidget(QString());
    field->setStartBit(start);
    field->setStopBit(stop);
    return field;
}

// Qt Test runs the private slots, and a slot named like a test with _data added fills the table
// the test is run on, once per row. A renamed test therefore needs its _data slot renamed too, and
// each QFETCH name must match a column name and type. Q_OBJECT in a .cpp file is why the moc
// output is included at the end.
class TestRegisterWidget : public QObject
{
    Q_OBJECT
private slots:
    void spinFieldByDefaultShowsBinary()
    {
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, 3));
        QCOMPARE(field->editorKind(), int(Vexo_RegisterWidget::SpinBoxEditor));
        QCOMPARE(field->spinBox()->displayFormat(), int(Vexo_RegisterSpinBox::Binary));
        // Binary text is padded to the width of the field: 5 is 101, shown with four digits
        // because bits 0 to 3 are covered.
        field->setValue(5);
        QCOMPARE(field->spinBox()->text(), QStringLiteral("0101"));
    }

    void rangeFollowsBitRange_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("maximum");
        // The maximum is 2^(stop - start + 1) - 1, so where the field sits does not matter, only
        // its width: bits 2 to 4 are three bits and give 7.
        QTest::newRow("one bit") << 3 << 3 << 1;
        QTest::newRow("three bits") << 2 << 4 << 7;
        QTest::newRow("whole byte") << 0 << 7 << 255;
    }
    void rangeFollowsBitRange()
    {
        QFETCH(int, start);
        QFETCH(int, stop);
        QFETCH(int, maximum);
        QScopedPointer<Vexo_RegisterWidget> field(spinField(start, stop));
        QCOMPARE(field->spinBox()->minimum(), 0);
        QCOMPARE(field->spinBox()->maximum(), maximum);
        // 1000 is above every maximum in the table, so the field must clamp to its largest value
        // instead of masking the number or ignoring the call.
        field->setValue(1000);
        QCOMPARE(field->value(), maximum);
    }

    void fieldBitsOfRegisterValue()
    {
        QScopedPointer<Vexo_RegisterWidget> field(spinField(2, 4));
        // 0x5C is 0101 1100, and bits 4 to 2 are 111, so the value is 7. registerBits puts it back
        // in place as 7 << 2 = 0x1C, without bit 6, which belongs outside the field.
        field->setRegisterValue(0x5C);
        QCOMPARE(field->value(), 7);
        QCOMPARE(field->registerBits(), 0x1C);
        // Only bits 0 and 1 are set here, both below the field, so nothing of the word may leak
        // into the value, and the earlier 7 must be replaced.
        field->setRegisterValue(0x03);
        QCOMPARE(field->value(), 0);
        QCOMPARE(field->registerBits(), 0);

        QScopedPointer<Vexo_RegisterWidget> combo(new Vexo_RegisterWidget(QStringLiteral("00 : A\n01 : B\n10 : C\n11 : D")));
        combo->setStartBit(6);
        combo->setStopBit(7);
        // 0x9F is 1001 1111; its top two bits are 10, which selects the option with code 2, and 2
        // << 6 gives 0x80. The combo box goes through the same shifting as the spin box.
        combo->setRegisterValue(0x9F);
        QCOMPARE(combo->value(), 2);
        QCOMPARE(combo->registerBits(), 0x80);
    }

    // Fields whose bits reach the top of the 32-bit register word: the bits
    // past bit 31 are dropped, the others keep their places. A value wider
    // than its field (an option code with more digits) keeps to the field's
    // own bits.
    void fieldBitsAtTheTopOfTheWord_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("value");
        QTest::addColumn<quint32>("bits");
        QTest::newRow("bit 31") << QString() << 31 << 31 << 1 << quint32(0x80000000u);
        QTest::newRow("top byte") << QString() << 24 << 31 << 0xA5 << quint32(0xA5000000u);
        // 127 << 26 would fill bits 26 to 32. Bit 32 does not fit in the word, which leaves bits
        // 26 to 31, or 0xFC000000.
        QTest::newRow("7 bits from bit 26") << QString() << 26 << 32 << 127 << quint32(0xFC000000u);
        // The range spans 39 bits, but the value is an int, so the largest one is 0x7fffffff.
        // Shifted by 2 it covers bits 2 to 32, and losing bit 32 leaves 0xFFFFFFFC.
        QTest::newRow("31 bits from bit 2") << QString() << 2 << 40 << 0x7fffffff << quint32(0xFFFFFFFCu);
        // The code 1111111 is 127, yet the field has just bits 26 and 27. Two of the seven ones
        // survive, 3 << 26 = 0x0C000000, so a wide code cannot overwrite the bits of a
        // neighbouring field.
        QTest::newRow("wide code from bit 26") << QStringLiteral("0 : off\n1111111 : all") << 26 << 27 << 127
                                               << quint32(0x0C000000u);
    }
    void fieldBitsAtTheTopOfTheWord()
    {
        QFETCH(QString, options);
        QFETCH(int, start);
        QFETCH(int, stop);
        QFETCH(int, value);
        QFETCH(quint32, bits);
        Vexo_RegisterWidget field(options);
        field.setStartBit(start);
        field.setStopBit(stop);
        field.setValue(value);
        // The value itself stays whole even where its bits are cut; the trimming happens in
        // registerBits.
        QCOMPARE(field.value(), value);
        // Compared as unsigned, so that a set bit 31 is an ordinary bit and not a sign.
        QCOMPARE(quint32(field.registerBits()), bits);
    }

    void textOfValueInEachFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // The first column is the display format number: 0 is binary, 1 hexadecimal and 2 decimal.
        // The second is the stop bit of a field starting at bit 0.
        QTest::newRow("binary padded to 8") << 0 << 7 << 5 << "00000101";
        QTest::newRow("binary of maximum") << 0 << 7 << 255 << "11111111";
        // The value is clamped before it is formatted, not masked: 9 in a three-bit field becomes
        // 7, shown as 111, whereas masking would give 1, shown as 001.
        QTest::newRow("binary beyond maximum") << 0 << 2 << 9 << "111";
        QTest::newRow("hex unpadded") << 1 << 7 << 5 << "0x5";
        QTest::newRow("hex lower case") << 1 << 7 << 0xAB << "0xab";
        QTest::newRow("hex beyond maximum") << 1 << 3 << 0x1F << "0xf";
        QTest::newRow("decimal") << 2 << 7 << 200 << "200";
        // A format number outside the known three falls back to binary, padding included.
        QTest::newRow("other format is binary") << 7 << 3 << 2 << "0010";
    }
    void textOfValueInEachFormat()
    {
        QFETCH(int, format);
        QFETCH(int, stop);
        QFETCH(int, value);
        QFETCH(QString, text);
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, stop));
        field->spinBox()->setDisplayFormat(format);
        // The text is asked for without setting the value first, so it has to come from the
        // argument and not from what the editor currently shows.
        QCOMPARE(field->textForValue(value), text);
    }

    void valueOfText_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("hex with prefix") << 1 << "0x1f" << 0x1f;
        QTest::newRow("hex without prefix") << 1 << "a" << 10;
        // Unreadable text gives 0, the same result as a typed zero. The return value alone cannot
        // tell the two apart; that distinction is left to validate.
        QTest::newRow("hex invalid") << 1 << "0xz" << 0;
        QTest::newRow("decimal") << 2 << "42" << 42;
        QTest::newRow("binary") << 0 << "00101010" << 42;
        QTest::newRow("binary invalid") << 0 << "2" << 0;
    }
    void valueOfText()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        QFETCH(int, value);
        Vexo_RegisterSpinBox spin;
        // The spin box is used on its own here, so the range that a field would derive from its
        // bits is set by hand.
        spin.setRange(0, 255);
        spin.setDisplayFormat(format);
        QCOMPARE(spin.valueFromText(text), value);
    }

    // A field's value as a person writes it: an option's label as written
    // or shown, in any case, or its code as written; a number in decimal,
    // 0x hexadecimal or 0b binary that the field holds. Anything else is
    // refused, saying what is wrong and which values the field takes.
    void fieldValueOfText_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("why");
        // The codes leave a gap at 2, which fits the three-bit field but names no option. That
        // separates a number the bits can hold from a number the field accepts.
        const QString gains = QStringLiteral("000 : External\n001 : 2.75 kOhm\n011 : 14 kOhm");
        QTest::newRow("label") << gains << "14 kOhm" << true << 3 << "";
        QTest::newRow("label in another case") << gains << "external" << true << 0 << "";
        // An option's code as written comes before the decimal reading: 011 is the code 3, not
        // eleven.
        QTest::newRow("code as written") << gains << "011" << true << 3 << "";
        QTest::newRow("decimal code") << gains << "1" << true << 1 << "";
        QTest::newRow("hexadecimal code") << gains << "0x3" << true << 3 << "";
        QTest::newRow("binary code") << gains << "0b11" << true << 3 << "";
        QTest::newRow("code of no option") << gains << "2" << false << 0
                                           << "2 is not one of its values (0 (External), 1 (2.75 kOhm), 3 (14 kOhm))";
        // 9 does not fit in three bits, but a combo box field gives it the same message as a code
        // in the gap, since the list of options is what counts.
        QTest::newRow("past the field") << gains << "9" << false << 0
                                        << "9 is not one of its values (0 (External), 1 (2.75 kOhm), 3 (14 kOhm))";
        QTest::newRow("no such label") << gains << "15 kOhm" << false << 0
                                       << "15 kOhm is neither a number nor one of its values (0 (External), 1 (2.75 kOhm), 3 (14 kOhm))";
        QTest::newRow("spin decimal") << "" << "200" << true << 200 << "";
        QTest::newRow("spin hexadecimal") << "" << "0XfF" << true << 255 << "";
        QTest::newRow("spin binary") << "" << "0b101" << true << 5 << "";
        QTest::newRow("spin blanks around") << "" << "  7 " << true << 7 << "";
        // A number that can be read but does not fit gets the "not one of its values" wording. The
        // rows below, which cannot be read as a number, get the other wording.
        QTest::newRow("spin too large") << "" << "256" << false << 0 << "256 is not one of its values (0 to 255)";
        // A sign is not part of the accepted number forms, so this is reported as no number at all
        // and not as a number below the range.
        QTest::newRow("spin negative") << "" << "-1" << false << 0 << "-1 is neither a number nor one of its values (0 to 255)";
        QTest::newRow("spin bad digit") << "" << "0b102" << false << 0 << "0b102 is neither a number nor one of its values (0 to 255)";
        QTest::newRow("spin fraction") << "" << "1.5" << false << 0 << "1.5 is neither a number nor one of its values (0 to 255)";
        QTest::newRow("spin prefix only") << "" << "0x" << false << 0 << "0x is neither a number nor one of its values (0 to 255)";
        // This is more than a 64-bit integer can hold, so it is refused as unreadable instead of
        // wrapping round to some value that might fit.
        QTest::newRow("spin huge") << "" << "99999999999999999999" << false << 0
                                   << "99999999999999999999 is neither a number nor one of its values (0 to 255)";
        // Blanks around the text are dropped before it is read, so a lone blank counts as nothing
        // given and has its own message without the list of values.
        QTest::newRow("nothing") << "" << " " << false << 0 << "no value given";
    }
    void fieldValueOfText()
    {
        QFETCH(QString, options);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(int, value);
        QFETCH(QString, why);
        Vexo_RegisterWidget field(options);
        field.setStartBit(0);
        // Eight bits for the spin box rows, giving 0 to 255, and three bits for the rows with
        // options, matching the width of their codes.
        field.setStopBit(options.isEmpty() ? 7 : 2);
        // Starts at a value no row expects, so an accepted text that failed to store its result
        // would show up. It is compared just for accepted texts, because the 0 in the refused rows
        // is a filler.
        int read = -1;
        QString reason;
        QCOMPARE(field.valueOfText(text, read, &reason), taken);
        if (taken)
            QCOMPARE(read, value);
        // Checked for accepted texts as well: the reason must stay empty when there is nothing to
        // explain.
        QCOMPARE(reason, why);
    }

    void validation_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("stop");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // In Qt, Invalid blocks the keystroke, Intermediate lets the text stand but does not
        // accept it, and Acceptable can be committed. They are kept as int because the column is
        // an int.
        const int ok = QValidator::Acceptable, bad = QValidator::Invalid, partial = QValidator::Intermediate;
        QTest::newRow("hex two digits") << 1 << 7 << "0xff" << ok;
        QTest::newRow("hex upper case") << 1 << 7 << "0xFF" << ok;
        QTest::newRow("hex upper-case prefix") << 1 << 7 << "0XfF" << ok;
        QTest::newRow("hex without prefix") << 1 << 7 << "ff" << ok;
        QTest::newRow("hex zero") << 1 << 7 << "0" << ok;
        // Too large is Intermediate, not Invalid, so the text can be typed and then be refused on
        // commit with an explanation; typedEntries relies on this.
        QTest::newRow("hex three digits") << 1 << 7 << "0x100" << partial;
        QTest::newRow("hex prefix only typed") << 1 << 7 << "0x" << partial;
        QTest::newRow("hex one-digit field") << 1 << 2 << "0x12" << partial;
        QTest::newRow("hex beyond three bits") << 1 << 2 << "0x9" << partial;
        // The limit applies to the number and not to the count of digits: 0x007 is 7, the maximum
        // of a three-bit field.
        QTest::newRow("hex leading zeros") << 1 << 2 << "0x007" << ok;
        // Cut to 32 bits this would be 0 and look in range, so the overflow has to be noticed
        // before the comparison with the maximum.
        QTest::newRow("hex beyond 32 bits") << 1 << 7 << "0x100000000" << partial;
        QTest::newRow("hex between blanks") << 1 << 7 << " 0x5 " << ok;
        QTest::newRow("hex other letter") << 1 << 7 << "0xg" << bad;
        QTest::newRow("hex sign") << 1 << 7 << "-0x1" << bad;
        QTest::newRow("binary full width") << 0 << 3 << "1010" << ok;
        QTest::newRow("binary too long") << 0 << 3 << "10101" << partial;
        QTest::newRow("binary empty") << 0 << 3 << "" << partial;
        QTest::newRow("binary other digit") << 0 << 3 << "102" << bad;
        QTest::newRow("binary comma") << 0 << 3 << "1,0" << bad;
        QTest::newRow("decimal in range") << 2 << 3 << "15" << ok;
        QTest::newRow("decimal beyond range") << 2 << 3 << "16" << partial;
        QTest::newRow("decimal letters") << 2 << 3 << "x" << bad;
    }
    void validation()
    {
        QFETCH(int, format);
        QFETCH(int, stop);
        QFETCH(QString, text);
        QFETCH(int, state);
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, stop));
        field->spinBox()->setDisplayFormat(format);
        // validate takes the text and the cursor position by reference, so both have to be
        // variables. The cursor stands at the end, as after typing.
        int pos = text.size();
        QCOMPARE(int(field->spinBox()->validate(text, pos)), state);
    }

    void oneBitFieldAcceptsTypedOne_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::newRow("hexadecimal") << 1 << "0x1";
        QTest::newRow("decimal") << 2 << "1";
        QTest::newRow("binary") << 0 << "1";
    }
    void oneBitFieldAcceptsTypedOne()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        // The narrowest field, with a maximum of 1 at bit 5: the typed 1 must end up as 1 << 5 =
        // 0x20 in the register.
        QScopedPointer<Vexo_RegisterWidget> field(spinField(5, 5));
        Vexo_RegisterSpinBox *spin = field->spinBox();
        spin->setDisplayFormat(format);
        QSignalSpy changed(field.data(), QOverload<int>::of(&Vexo_RegisterWidget::valueChanged));
        // The line edit belongs to the spin box and is reached as its child. Selecting its
        // contents makes the typed keys replace the old text instead of adding to it.
        QLineEdit *edit = spin->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(spin, typed);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(field->value(), 1);
        QCOMPARE(field->registerBits(), 0x20);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).toInt(), 1);
    }

    // An entry typed and committed with Enter: taken as a whole, or refused
    // with the field keeping its value and showing the refused text marked
    // and explained.
    void typedEntries_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("stop");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("taken"); // -1: refused
        QTest::addColumn<QString>("shown");
        // An accepted entry is shown again in the field's own form, so 0xFF turns into lower case
        // and ff gains its prefix.
        QTest::newRow("upper-case hex") << 1 << 7 << "0xFF" << 255 << "0xff";
        QTest::newRow("lower-case hex") << 1 << 7 << "0xff" << 255 << "0xff";
        QTest::newRow("hex without prefix") << 1 << 7 << "ff" << 255 << "0xff";
        QTest::newRow("hex prefix only") << 1 << 7 << "0x" << -1 << "0x";
        QTest::newRow("hex beyond three bits") << 1 << 2 << "0x9" << -1 << "0x9";
        QTest::newRow("hex within three bits") << 1 << 2 << "0x7" << 7 << "0x7";
        // Each z is Invalid and never enters the field, so what Enter commits is the remaining 0x,
        // which is refused as incomplete.
        QTest::newRow("hex garbage") << 1 << 7 << "0xzz" << -1 << "0x";
        QTest::newRow("decimal beyond three bits") << 2 << 2 << "9" << -1 << "9";
        QTest::newRow("binary empty") << 0 << 7 << "" << -1 << "";
    }
    void typedEntries()
    {
        QFETCH(int, format);
        QFETCH(int, stop);
        QFETCH(QString, typed);
        QFETCH(int, taken);
        QFETCH(QString, shown);
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, stop));
        Vexo_RegisterSpinBox *spin = field->spinBox();
        spin->setDisplayFormat(format);
        // 3 fits even the three-bit rows and differs from every accepted value in the table, so an
        // accepted entry has to signal a change and a refused one has to leave 3 behind. It is set
        // before the spy exists, so that it is not counted.
        field->setValue(3);
        const QColor plainBase = spin->palette().color(QPalette::Base);
        QSignalSpy changed(field.data(), QOverload<int>::of(&Vexo_RegisterWidget::valueChanged));
        QLineEdit *edit = spin->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->selectAll();
        // Typing an empty string sends no keys and would leave the old text selected; Backspace is
        // what clears the field.
        if (typed.isEmpty())
            QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, typed);
        QTest::keyClick(spin, Qt::Key_Return);
        if (taken >= 0) {
            // One signal for the whole entry: on the way to 0xFF the text 0xF is already a valid
            // 15, but it must not be taken or announced.
            QCOMPARE(field->value(), taken);
            // Nothing on the way to the entry was taken.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.at(0).at(0).toInt(), taken);
            QCOMPARE(edit->text(), shown);
            QCOMPARE(spin->toolTip(), QString());
        } else {
            QCOMPARE(field->value(), 3);
            QCOMPARE(changed.count(), 0);
            // The refused text stays in the field, marked, with the reason.
            QCOMPARE(edit->text(), shown);
            // The explanation names the value that is still in force, written in the field's
            // current format, such as 0x3 in hexadecimal.
            QVERIFY2(spin->toolTip().contains(spin->textFromValue(3)), qPrintable(spin->toolTip()));
            QVERIFY(spin->palette().color(QPalette::Base) != plainBase);
        }
    }

    // Leaving a field with a refused entry puts its value back in view and
    // keeps the mark; the next accepted entry clears it.
    void refusedEntryOnLeavingTheField()
    {
        // Declared before the field, so it is destroyed after it. Adding the spin box to the
        // layout makes it a child of this window.
        QWidget window;
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, 2));
        Vexo_RegisterSpinBox *spin = field->spinBox();
        spin->setDisplayFormat(Vexo_RegisterSpinBox::Hexadecimal);
        field->setValue(5);
        QLineEdit *other = new QLineEdit(&window);
        QVBoxLayout *layout = new QVBoxLayout(&window);
        layout->addWidget(spin);
        layout->addWidget(other);
        window.show();
        // Focus events reach the widgets just while their window is active, so the test waits for
        // that before it moves the focus.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        const QColor plainBase = spin->palette().color(QPalette::Base);
        QLineEdit *edit = spin->findChild<QLineEdit *>();
        edit->selectAll();
        // 9 is above the three-bit maximum of 7. No Enter follows, so losing the focus is what
        // commits the entry.
        QTest::keyClicks(spin, QStringLiteral("0x9"));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(field->value(), 5);
        QCOMPARE(edit->text(), QStringLiteral("0x5"));
        // The refused text is no longer in view at this point, so the tool tip has to quote it for
        // the mark to make sense.
        QVERIFY2(spin->toolTip().contains(QStringLiteral("0x9")), qPrintable(spin->toolTip()));
        QVERIFY(spin->palette().color(QPalette::Base) != plainBase);

        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        edit->selectAll();
        QTest::keyClicks(spin, QStringLiteral("0x6"));
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(field->value(), 6);
        QCOMPARE(spin->toolTip(), QString());
        // Back to the exact colour from before, so the mark leaves no trace in the palette.
        QCOMPARE(spin->palette().color(QPalette::Base), plainBase);
    }

    void setValueSignals()
    {
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, 3));
        field->setValue(4);
        // valueChanged exists with an int and with a string argument, and QOverload picks one for
        // each spy. Both are watched because a change has to send each of them once.
        QSignalSpy number(field.data(), QOverload<int>::of(&Vexo_RegisterWidget::valueChanged));
        QSignalSpy text(field.data(), QOverload<const QString &>::of(&Vexo_RegisterWidget::valueChanged));
        // Setting the value the field already has must stay silent; otherwise objects that set
        // each other's values could go on signalling.
        field->setValue(4);
        QCOMPARE(number.count(), 0);
        QCOMPARE(text.count(), 0);

        field->setValue(9);
        QCOMPARE(number.count(), 1);
        QCOMPARE(number.at(0).at(0).toInt(), 9);
        QCOMPARE(text.count(), 1);
        // The string carries the number in decimal although this spin box displays binary, where 9
        // would read 1001.
        QCOMPARE(text.at(0).at(0).toString(), QStringLiteral("9"));

        // A bool counts as 1 or 0, and each call replaces the previous value.
        field->setValue(true);
        QCOMPARE(field->value(), 1);
        field->setValue(false);
        QCOMPARE(field->value(), 0);
    }

    void shadowAndNeedsWrite_data()
    {
        QTest::addColumn<QString>("permission");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("changedOnly");
        QTest::addColumn<bool>("needs");
        // The columns are the permission, whether the value differs from the shadow, whether just
        // changed fields are asked for, and the expected answer. A changed field needs writing in
        // every row; an unchanged one needs it in a full write without wc.
        QTest::newRow("full write, unchanged") << "rw" << false << false << true;
        QTest::newRow("full write, changed") << "rw" << true << false << true;
        QTest::newRow("changed only, unchanged") << "rw" << false << true << false;
        QTest::newRow("changed only, changed") << "rw" << true << true << true;
        // With wc an unchanged field is left out even of a full write, so the changedOnly argument
        // makes no difference to it here.
        QTest::newRow("wc full write, unchanged") << "rw wc" << false << false << false;
        QTest::newRow("wc full write, changed") << "rw wc" << true << false << true;
    }
    void shadowAndNeedsWrite()
    {
        QFETCH(QString, permission);
        QFETCH(bool, changed);
        QFETCH(bool, changedOnly);
        QFETCH(bool, needs);
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, 3));
        field->setPermission(permission);
        // The reset value goes into both the value and its shadow, so the field starts out
        // unchanged.
        field->setResetValue(6);
        QCOMPARE(field->shadow(), 6);
        QCOMPARE(field->value(), 6);
        if (changed)
            field->setValue(2);
        QCOMPARE(field->needsWrite(changedOnly), needs);
        // Takes the current value as the new shadow, after which nothing differs and a write of
        // changed fields skips this one.
        field->updateShadow();
        QCOMPARE(field->shadow(), field->value());
        QCOMPARE(field->needsWrite(true), false);
    }

    void permissionSetsAccess_data()
    {
        QTest::addColumn<QString>("permission");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("writable");
        QTest::newRow("rw") << "rw" << true << true;
        QTest::newRow("ro") << "ro" << true << false;
        QTest::newRow("wo") << "wo" << false << true;
        // Permissions are matched in lower case. Neither word is recognised here, so neither
        // restriction applies and the field stays readable and writable.
        QTest::newRow("case matters") << "RO WO" << true << true;
    }
    void permissionSetsAccess()
    {
        QFETCH(QString, permission);
        QFETCH(bool, readable);
        QFETCH(bool, writable);
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, 3));
        field->setPermission(permission);
        QCOMPARE(field->isReadable(), readable);
        QCOMPARE(field->isWritable(), writable);
        // The editor follows the write permission alone: a wo field can be edited though it is not
        // readable, and a ro field cannot.
        QCOMPARE(field->editor()->isEnabled(), writable);
    }

    void disabledSlots()
    {
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, 3));
        // The int form treats any non-zero number as true, so 2 disables just as 1 would; the bool
        // form is checked last.
        field->setDisabled(2);
        QVERIFY(!field->editor()->isEnabled());
        field->setDisabled(0);
        QVERIFY(field->editor()->isEnabled());
        field->setDisabled(true);
        QVERIFY(!field->editor()->isEnabled());
    }

    void optionLines()
    {
        QScopedPointer<Vexo_RegisterWidget> field(new Vexo_RegisterWidget(QStringLiteral("00 : Off\n01 : On")));
        QCOMPARE(field->editorKind(), int(Vexo_RegisterWidget::ComboBoxEditor));
        Vexo_RegisterComboBox *combo = field->comboBox();
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("00 : Off"));
        QCOMPARE(combo->itemText(1), QStringLiteral("01 : On"));
        QCOMPARE(field->value(), 0);
        field->setValue(1);
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(field->value(), 1);
        QCOMPARE(field->displayText(), QStringLiteral("On"));
        QCOMPARE(field->displayText(0), QStringLiteral("Off"));
        QCOMPARE(field->textForValue(0), QStringLiteral("Off"));
        // No option has code 3, so there is no label, and the result is a null or empty text
        // instead of the number.
        QCOMPARE(field->textForValue(3), QString());

        QSignalSpy changed(field.data(), QOverload<int>::of(&Vexo_RegisterWidget::valueChanged));
        // A combo box field ignores a code it has no option for and keeps its value without a
        // signal, unlike a spin box field, which clamps.
        field->setValue(3);
        QCOMPARE(field->value(), 1);
        QCOMPARE(changed.count(), 0);
    }

    // The editor has room for the whole of its widest option, also where a
    // text's ink is narrower than drawing it takes.
    void optionShownWhole_data()
    {
        QTest::addColumn<QString>("options");
        QTest::newRow("English") << "0 : Unlocked (0x10 and 0x11 writable)\n1 : Locked (0x10 and 0x11 read-only)";
        QTest::newRow("German") << "0 : Entsperrt (0x10 und 0x11 beschreibbar)\n1 : Gesperrt (0x10 und 0x11 nur lesbar)";
        QTest::newRow("one letter") << "0 : f\n1 : j";
    }
    void optionShownWhole()
    {
        QFETCH(QString, options);
        Vexo_RegisterWidget field(options);
        Vexo_RegisterComboBox *combo = field.comboBox();
        QWidget window;
        // A desktop's usual font, in which the toolkit's own measure of the
        // German label falls short.
        window.setFont(QFont(QStringLiteral("Sans Serif"), 9));
        auto *layout = new QVBoxLayout(&window);
        // The combo box becomes a child of the window, which is declared after the field and so is
        // destroyed first, taking the editor with it.
        layout->addWidget(combo);
        layout->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < combo->count(); ++i) {
            combo->setCurrentIndex(i);
            // Filled by hand to ask the style which part of the combo box is left for text once
            // the frame and the arrow are taken off.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.currentText = combo->currentText();
            const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            // The horizontal advance is the space drawing needs, and it can exceed the visible ink
            // of the letters; with less room than that the label would be cut.
            QVERIFY2(room.width() >= combo->fontMetrics().horizontalAdvance(combo->currentText()),
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(combo->currentText()).arg(room.width())
                                    .arg(combo->fontMetrics().horizontalAdvance(combo->currentText()))));
        }
    }

    void optionLineParts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        // A line is a binary code, a colon and a label: 011 is 3.
        QTest::newRow("plain") << "011 : Gain 3" << 3 << "Gain 3";
        // The label is trimmed and each run of white space inside it becomes one blank.
        QTest::newRow("white space in label") << " 10 :  Two \t words " << 2 << "Two words";
        QTest::newRow("second colon ends label") << "1:Load: 10 Ohm" << 1 << "Load";
        // A code with a digit other than 0 and 1 counts as 0, while the label is still read.
        QTest::newRow("not binary") << "12 : Twelve" << 0 << "Twelve";
        QTest::newRow("no colon") << "101" << 5 << "";
        QTest::newRow("signed code") << "-1 : Minus one" << 0 << "Minus one";
        // A plain base 2 conversion would accept the sign and return 1. The expected 0 shows that
        // signs are refused, as in the row above.
        QTest::newRow("plus sign") << "+1 : Plus one" << 0 << "Plus one";
    }
    void optionLineParts()
    {
        QFETCH(QString, line);
        QFETCH(int, code);
        QFETCH(QString, label);
        QCOMPARE(Vexo_RegisterComboBox::codeOfLine(line), code);
        QCOMPARE(Vexo_RegisterComboBox::labelOfLine(line), label);
    }

    void emptyOptionLinesAreSkipped()
    {
        // Blank lines at the start, in the middle and at the end must not become items, as they
        // would shift the indexes and add entries that read as code 0.
        QScopedPointer<Vexo_RegisterWidget> field(new Vexo_RegisterWidget(QStringLiteral("\n0 : A\n\n1 : B\n")));
        QCOMPARE(field->options(), QStringList({QStringLiteral("0 : A"), QStringLiteral("1 : B")}));
        QCOMPARE(field->comboBox()->count(), 2);
    }

    void firstItemWithCodeWins()
    {
        // B and C share code 1. Selecting by value and looking up the text both have to settle on
        // the first match, or the shown label and the reported one could differ.
        QScopedPointer<Vexo_RegisterWidget> field(new Vexo_RegisterWidget(QStringLiteral("0 : A\n1 : B\n1 : C")));
        field->setValue(1);
        QCOMPARE(field->comboBox()->currentIndex(), 1);
        QCOMPARE(field->textForValue(1), QStringLiteral("B"));
    }

    void cloneOfComboIsIndependent()
    {
        QScopedPointer<Vexo_RegisterWidget> field(new Vexo_RegisterWidget(QStringLiteral("00 : Off\n01 : On\n10 : Auto")));
        field->setName(QStringLiteral("MODE"));
        field->setPermission(QStringLiteral("rw"));
        field->setStartBit(3);
        field->setStopBit(4);
        // Leaves the original with value 2 and shadow 2, so the checks below can tell which of the
        // two the copy takes over.
        field->setResetValue(2);
        QScopedPointer<Vexo_RegisterWidget> copy(field->clone());
        QCOMPARE(copy->name(), QStringLiteral("MODE"));
        QCOMPARE(copy->startBit(), 3);
        QCOMPARE(copy->stopBit(), 4);
        QCOMPARE(copy->comboBox()->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(copy->comboBox()->itemText(i), field->comboBox()->itemText(i));
        QCOMPARE(copy->comboBox()->currentIndex(), 2);
        QCOMPARE(copy->value(), 2);
        // The copy takes the name, bits, options and value, but not the permission or the shadow.
        // Code that clones a field has to set these again if it needs them.
        QCOMPARE(copy->permission(), QString());
        QCOMPARE(copy->shadow(), 0);
        QVERIFY(copy->editor() != field->editor());

        // Changed in both directions, first the copy and then the original, to show that neither
        // editor drives the other.
        copy->setValue(1);
        QCOMPARE(copy->value(), 1);
        QCOMPARE(field->value(), 2);
        field->setValue(0);
        QCOMPARE(copy->value(), 1);
    }

    void cloneOfSpinBox()
    {
        QScopedPointer<Vexo_RegisterWidget> field(spinField(1, 4));
        field->spinBox()->setDisplayFormat(Vexo_RegisterSpinBox::Hexadecimal);
        field->setValue(11);
        field->setPermission(QStringLiteral("ro"));
        QScopedPointer<Vexo_RegisterWidget> copy(field->clone());
        QCOMPARE(copy->spinBox()->displayFormat(), int(Vexo_RegisterSpinBox::Hexadecimal));
        QCOMPARE(copy->spinBox()->maximum(), 15);
        QCOMPARE(copy->value(), 11);
        QCOMPARE(copy->spinBox()->text(), QStringLiteral("0xb"));
        // Whether the editor is enabled is carried over from the original at the time of cloning,
        // which is why the second copy, made after the change to rw, can be edited.
        QVERIFY(!copy->editor()->isEnabled());

        field->setPermission(QStringLiteral("rw"));
        QScopedPointer<Vexo_RegisterWidget> enabledCopy(field->clone());
        QVERIFY(enabledCopy->editor()->isEnabled());
        enabledCopy->setValue(3);
        QCOMPARE(field->value(), 11);
    }

    void diagramItemsFollowTheField()
    {
        QGraphicsScene scene;
        Vexo_GraphicsRegisterItem *narrow = new Vexo_GraphicsRegisterItem(QRectF(0, 0, 10, 10), QStringLiteral("x"));
        // An item shows the value cut by its mask: for 5 that is 5 & 3 = 1 here and 5 & 0xFF = 5
        // for the wide one. The text is looked up for the cut value, hence One and Five.
        narrow->setMask(0x3);
        Vexo_GraphicsRegisterItem *wide = new Vexo_GraphicsRegisterItem(QRectF(20, 0, 10, 10), QStringLiteral("y"));
        wide->setMask(0xFF);
        // The scene owns the items from here on and deletes them. It is declared before the field,
        // so the field is gone by then.
        scene.addItem(narrow);
        scene.addItem(wide);

        QScopedPointer<Vexo_RegisterWidget> field(new Vexo_RegisterWidget(
            QStringLiteral("000 : Zero\n001 : One\n101 : Five")));
        field->setStopBit(2);
        field->setValue(5);
        // The value was set before the items were attached, so attaching them has to pass on the
        // current value at once.
        field->setDiagramItems({narrow, wide});
        QCOMPARE(field->diagramItems().size(), 2);
        QCOMPARE(narrow->value(), 1u);
        QCOMPARE(narrow->text(), QStringLiteral("One"));
        QCOMPARE(wide->value(), 5u);
        QCOMPARE(wide->text(), QStringLiteral("Five"));

        // An edit in the combo box itself reaches the items.
        field->comboBox()->setCurrentIndex(0);
        QCOMPARE(narrow->value(), 0u);
        QCOMPARE(wide->text(), QStringLiteral("Zero"));

        // Belongs to no scene, so the test deletes it itself. Updating it must work without a
        // scene to go through.
        Vexo_GraphicsRegisterItem *loose = new Vexo_GraphicsRegisterItem(QRectF(0, 0, 1, 1), QString());
        QScopedPointer<Vexo_RegisterWidget> spin(spinField(0, 7));
        spin->spinBox()->setDisplayFormat(Vexo_RegisterSpinBox::Hexadecimal);
        spin->setDiagramItems({loose}); // an item in no scene
        spin->setValue(0x2A);
        QCOMPARE(loose->value(), 0x2Au);
        QCOMPARE(loose->text(), QStringLiteral("0x2a"));
        delete loose;
    }

    void editorOutlivingItsPlaceIsSafe()
    {
        // A widget tree that destroys the editor leaves the field usable.
        QScopedPointer<Vexo_RegisterWidget> field(spinField(0, 3));
        {
            QWidget holder;
            // Gives the editor to the holder, which deletes its children at the end of this block
            // while the field lives on.
            field->editor()->setParent(&holder);
        }
        // The field has to notice that its editor is gone and return null, not a dangling pointer.
        // From then on value gives 0, setValue must merely return, and textForValue is empty
        // because there is no spin box left to format the number.
        QVERIFY(!field->editor());
        QCOMPARE(field->value(), 0);
        field->setValue(3);
        QCOMPARE(field->textForValue(3), QString());
    }
};

// Creates the application object the widgets need and runs the slots of the class.
QTEST_MAIN(TestRegisterWidget)
#include "tst_registerwidget.moc"
