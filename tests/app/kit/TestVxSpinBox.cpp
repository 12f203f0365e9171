#include "TestSuites.h"

#include "app/kit/VxSpinBox.h"

#include <QLineEdit>
#include <QtTest>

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
    QString edited = text;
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
    box.setRange(0, 31);
    box.setValue(start);
    box.show();
    QLineEdit *edit = box.findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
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
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString("3")); // an emptied field is refused
    QCOMPARE(box.textFromValue(12), QString("12"));
    box.setValue(20);
    QCOMPARE(box.value(), 7);
}

LUMIDEX_TEST_MAIN(TestVxSpinBox)
#include "TestVxSpinBox.moc"
