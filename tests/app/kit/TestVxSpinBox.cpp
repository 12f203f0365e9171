/*
 * Checks which texts a number box accepts, first for the range 0 to 31 and then for wider or
 * offset ranges. The rules are tested directly through validate() and valueFromText(), and also
 * with simulated key presses, where a refused key leaves text and value as they were. A text that
 * is not acceptable reads as 0, so the validator state has to be checked along with the value.
 */
#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// The box shown with its text selected, so the first key replaces it.
QLineEdit *StartTyping(VxSpinBox &box, int minimum, int maximum, int start)
{
    // setValue() clamps to the range in force, so the range goes in before the start value.
    box.setRange(minimum, maximum);
    box.setValue(start);
    box.show();
    QLineEdit *edit = box.findChild<QLineEdit *>();
    if (edit)
        edit->selectAll();
    // Null when the box has no line edit; the callers check this before they type.
    return edit;
}

} // namespace

class TestVxSpinBox : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void reading_data();
    void reading();
    void typing_data();
    void typing();
    void callerRangeBoundsAcceptedText();
    void ownRangeReading_data();
    void ownRangeReading();
    void ownRangeTyping_data();
    void ownRangeTyping();
};

void TestVxSpinBox::construction()
{
    VxSpinBox box(nullptr);
    QCOMPARE(box.m_SkipFirstPod, false);
    QCOMPARE(box.m_TextMode, 1);
    QCOMPARE(box.font().family(), QString("Arial"));
    QCOMPARE(box.font().pointSize(), 9);
}

void TestVxSpinBox::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");
    QTest::addColumn<int>("value");

    QTest::newRow("single digit") << "7" << true << 7;
    // Blanks are dropped wherever they stand, so this reads as 12.
    QTest::newRow("blanks before and between") << "  1 2" << true << 12;
    QTest::newRow("lowest") << "0" << true << 0;
    QTest::newRow("highest") << "31" << true << 31;
    QTest::newRow("one above") << "32" << false << 0;
    QTest::newRow("forty") << "40" << false << 0;
    QTest::newRow("negative") << "-1" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("only blanks") << "   " << false << 0;
    QTest::newRow("letters") << "A3" << false << 0;
    QTest::newRow("hexadecimal") << "0x1" << false << 0;
}

void TestVxSpinBox::reading()
{
    QFETCH(QString, text);
    QFETCH(bool, acceptable);
    QFETCH(int, value);

    VxSpinBox box(nullptr);
    box.setRange(0, 31);
    int pos = 0;
    // validate() takes the text by non-const reference and may change it, so it gets a copy and
    // valueFromText() reads the original.
    QString edited = text;
    // In the range 0 to 31 these texts are either accepted or refused outright; the intermediate
    // state appears further down, with the range 32 to 63.
    QCOMPARE(box.validate(edited, pos), acceptable ? QValidator::Acceptable : QValidator::Invalid);
    QCOMPARE(box.valueFromText(text), value);
}

void TestVxSpinBox::typing_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("value");

    // The field starts selected, so the first key replaces its text.
    QTest::newRow("seven") << 0 << "7" << 7;
    // The 3 is taken at once; the 2 would make 32, above 31, so the key is dropped and 3 stays.
    QTest::newRow("thirty-two refused after three") << 0 << "32" << 3;
    QTest::newRow("minus refused") << 5 << "-" << 5;
    QTest::newRow("blank alone refused") << 5 << " " << 5;
}

void TestVxSpinBox::typing()
{
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, value);

    VxSpinBox box(nullptr);
    QVERIFY(StartTyping(box, 0, 31, start));
    QTest::keyClicks(&box, keys);
    QCOMPARE(box.value(), value);
}

void TestVxSpinBox::callerRangeBoundsAcceptedText()
{
    VxSpinBox box(nullptr);
    box.setRange(0, 7);
    box.setValue(3);
    box.show();
    QLineEdit *edit = box.findChild<QLineEdit *>();
    edit->selectAll();
    // Backspace would delete the selected 3 and leave an empty text, which validate() refuses as a
    // whole.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString("3")); // an emptied field is refused
    // textFromValue() only formats: 12 lies outside 0 to 7 and still comes out unchanged.
    QCOMPARE(box.textFromValue(12), QString("12"));
    box.setValue(20);
    QCOMPARE(box.value(), 7);
}

// Boxes wider than 0..31, as on the 64- and 128-channel models: the text is
// read against the box's own range.
void TestVxSpinBox::ownRangeReading_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("value");

    // Held as int because newRow() data must have exactly the type of its column.
    const int acceptable = QValidator::Acceptable;
    const int intermediate = QValidator::Intermediate;
    const int invalid = QValidator::Invalid;
    QTest::newRow("0-63 slot B channel") << 0 << 63 << "35" << acceptable << 35;
    QTest::newRow("0-63 highest") << 0 << 63 << "63" << acceptable << 63;
    QTest::newRow("0-63 one above") << 0 << 63 << "64" << invalid << 0;
    QTest::newRow("32-63 inside") << 32 << 63 << "40" << acceptable << 40;
    QTest::newRow("32-63 lowest") << 32 << 63 << "32" << acceptable << 32;
    // 4 itself is below 32, but a second digit can make it 40 to 49, so typing may go on; until
    // then it has no value and reads as 0.
    QTest::newRow("32-63 digit before its range") << 32 << 63 << "4" << intermediate << 0;
    // 7 is below 32 and 70 to 79 lie above 63, so no further digit helps and it is refused at
    // once.
    QTest::newRow("32-63 digit no digits bring in") << 32 << 63 << "7" << invalid << 0;
    QTest::newRow("32-63 one below") << 32 << 63 << "31" << invalid << 0;
    QTest::newRow("32-63 empty") << 32 << 63 << "" << invalid << 0;
    QTest::newRow("32-63 letters") << 32 << 63 << "4a" << invalid << 0;
    QTest::newRow("0-127 highest") << 0 << 127 << "127" << acceptable << 127;
    QTest::newRow("0-127 blanks between") << 0 << 127 << " 1 2 7" << acceptable << 127;
    QTest::newRow("0-127 one above") << 0 << 127 << "128" << invalid << 0;
    QTest::newRow("0-127 negative") << 0 << 127 << "-1" << invalid << 0;
    // Larger than a 32-bit int holds, so it has to be refused rather than wrapped into the range.
    QTest::newRow("0-127 huge") << 0 << 127 << "99999999999" << invalid << 0;
}

void TestVxSpinBox::ownRangeReading()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(int, value);

    VxSpinBox box(nullptr);
    box.setRange(minimum, maximum);
    int pos = 0;
    QString edited = text;
    QCOMPARE(int(box.validate(edited, pos)), state);
    QCOMPARE(box.valueFromText(text), value);
}

void TestVxSpinBox::ownRangeTyping_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<int>("value");

    QTest::newRow("0-63 thirty-five") << 0 << 63 << 0 << "35" << false << 35;
    QTest::newRow("0-63 sixty-four refused after six") << 0 << 63 << 0 << "64" << false << 6;
    QTest::newRow("32-63 forty") << 32 << 63 << 32 << "40" << false << 40;
    QTest::newRow("32-63 forty after Enter") << 32 << 63 << 32 << "40" << true << 40;
    // 4 is accepted as a beginning only; on Enter the box returns to its last value, 50.
    QTest::newRow("32-63 unfinished digit keeps the old value") << 32 << 63 << 50 << "4" << true << 50;
    QTest::newRow("0-127 hundred twenty-seven") << 0 << 127 << 0 << "127" << false << 127;
}

void TestVxSpinBox::ownRangeTyping()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(bool, finish);
    QFETCH(int, value);

    VxSpinBox box(nullptr);
    QLineEdit *edit = StartTyping(box, minimum, maximum, start);
    QVERIFY(edit);
    QTest::keyClicks(&box, keys);
    // Return ends the edit, which is when an unfinished text is replaced by the value.
    if (finish)
        QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.value(), value);
    if (finish)
        QCOMPARE(edit->text(), QString::number(value));
}

LUMIDEX_TEST_MAIN(TestVxSpinBox)
#include "TestVxSpinBox.moc"
