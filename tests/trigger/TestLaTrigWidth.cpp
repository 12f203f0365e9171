// The pulse-width dialog: the width words and level 0 that OK builds for
// each condition, the dialog state it keeps and shows again, and the rows
// a condition shows.

#include "LaTrigDialogFixture.h"
#include "PackedField.h"
#include "TestSuites.h"

#include "trigger/core/LaTrigDialogState.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/ui/LaTrigWidth.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <cstring>

namespace {

using Fixture = LaTrigDialogFixture;

// Bit 63 lies above the two code bits and is kept by the shift, so comparing with a code from 0 to
// 3 also checks that this bit is clear.
quint64 Code(const LaTrigSetting &s)
{
    return Packed(s.widthWord1) >> LaTrigSetting::kWidthConditionShift;
}

} // namespace

// These tests type into the widgets and read the result back, so they cover the way from text and
// unit to periods that the builder's own tests skip.
class TestLaTrigWidth : public QObject
{
    Q_OBJECT

private slots:
    void okBuildsTheSetting_data();
    void okBuildsTheSetting();
    void stateKeptAndShown();
    void damagedStateResets();
    void rateZeroKeepsTheSetting();
    void conditionShowsTheRows();
    void defaultKeepsConditionAndLabel();
    void unitsAndBounds();
};

// The code, p1 and p2 columns are the parts of the two width words. In the rows with one time, T2
// is still typed, and p2 must repeat p1: 7 us would give 1400 periods at 200 MHz.
void TestLaTrigWidth::okBuildsTheSetting_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<QString>("t2");
    // This is the sample rate the dialog is opened with. The dialog has to turn 1 GHz into 4 ns
    // steps itself, while the builder's tests pass the counting rate.
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint64>("code");
    QTest::addColumn<quint64>("p1");
    QTest::addColumn<quint64>("p2");
    // Times in us (the default unit).
    QTest::newRow("Time = 1 us at 200 MHz") << 0 << "1" << "7" << quint64(200000000) << quint64(2) << quint64(200)
                                            << quint64(200);
    QTest::newRow("Time !=") << 1 << "1" << "7" << quint64(200000000) << quint64(3) << quint64(200) << quint64(200);
    QTest::newRow("Time >") << 2 << "1" << "7" << quint64(200000000) << quint64(1) << quint64(200) << quint64(200);
    QTest::newRow("Time <= sends T1 as T2") << 3 << "1" << "5" << quint64(200000000) << quint64(0) << quint64(200)
                                            << quint64(200);
    // One period is 10 ns, so 1 us and 2 us give 100 and 200.
    QTest::newRow("T1 < Time < T2 at 100 MHz") << 4 << "1" << "2" << quint64(100000000) << quint64(2) << quint64(100)
                                               << quint64(200);
    QTest::newRow("outside at 100 MHz") << 5 << "1" << "2" << quint64(100000000) << quint64(3) << quint64(100)
                                        << quint64(200);
    // 1 GHz counts in 4 ns, 1.2 GHz in 3 ns, truncating.
    QTest::newRow("1 GHz, 4 ns steps") << 4 << "0.011" << "0.013" << quint64(1000000000) << quint64(2) << quint64(2)
                                       << quint64(3);
    // 11 / 3 = 3.67 and 13 / 3 = 4.33 are cut to 3 and 4; in the 4 ns row 2.75 and 3.25 become 2
    // and 3.
    QTest::newRow("1.2 GHz, 3 ns steps") << 4 << "0.011" << "0.013" << quint64(1200000000) << quint64(2)
                                         << quint64(3) << quint64(4);
}

// Fills the dialog as a user would, presses OK and takes the built setting apart.
void TestLaTrigWidth::okBuildsTheSetting()
{
    QFETCH(int, condition);
    QFETCH(QString, t1);
    QFETCH(QString, t2);
    QFETCH(quint64, rate);
    QFETCH(quint64, code);
    QFETCH(quint64, p1);
    QFETCH(quint64, p2);
    Fixture f;
    LaTrigWidth dialog(&f.record);
    f.Open(dialog, rate);
    dialog.cbChLabelSel->setCurrentText("Bus");
    dialog.edChValue->setText("Ah");
    dialog.cbCondition->setCurrentIndex(condition);
    dialog.edTimeValue->setText(t1);
    // Typed for conditions with one time as well, where the text must not reach word 2.
    dialog.edTimeValue_2->setText(t2);
    dialog.spPassCount->setValue(3);
    dialog.bnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    QCOMPARE(Code(got), code);
    // The mask removes the code, leaving T1 in periods.
    QCOMPARE(Packed(got.widthWord1) & LaTrigSetting::kWidthTimeMask, p1);
    QCOMPARE(Packed(got.widthWord2), p2);
    // Level 0 is the label's value: channels 5 and 7 high, 4 and 6 low.
    QCOMPARE(Packed(got.care[0].low), quint64(0xF0));
    QCOMPARE(Packed(got.value[0].low), quint64(0xA0));
    QCOMPARE(Packed(got.levelWord[0]), quint16(1));
    QCOMPARE(Packed(got.sequenceStart), quint16(1));
    // A width setting names no end level, unlike the time-out setting.
    QCOMPARE(Packed(got.sequenceEnd), quint16(0));
    QCOMPARE(f.record.PassCount, 3u);
    QCOMPARE(dialog.PassCount(), 3);
}

// One dialog writes the state and a second one reads it. They have nothing in common but the
// record.
void TestLaTrigWidth::stateKeptAndShown()
{
    Fixture f;
    {
        // The inner block destroys this dialog before the state is read, so what is checked below
        // can come from the record alone.
        LaTrigWidth dialog(&f.record);
        f.Open(dialog);
        dialog.cbChLabelSel->setCurrentText("Bus");
        dialog.edChValue->setText("5h");
        dialog.cbCondition->setCurrentIndex(4);
        dialog.edTimeValue->setText("12.345");
        // T1 and T2 have separate units: this click moves T2 from us to ms and leaves T1 in us, so
        // 2.5 is kept as 2500000 ns.
        dialog.pbTimeUnit_2->click(); // T2 in ms
        dialog.edTimeValue_2->setText("2.5");
        dialog.bnOK->click();
    }
    const auto kept = LaTrigDialogState::Read<WidthDialogState>(f.record.ModeBytes);
    QCOMPARE(kept.value, qint64(5));
    QCOMPARE(kept.t1Ns, qint64(12345));
    QCOMPARE(kept.t2Ns, qint64(2500000));
    QCOMPARE(kept.t1Unit, 2);
    QCOMPARE(kept.t2Unit, 3);
    QCOMPARE(kept.condition, 4);
    QCOMPARE(LaTrigDialogState::ReadName(kept.name, 32), QString("Bus"));
    // Bytes past the layout are the record's, not the dialog's.
    QCOMPARE(int(f.record.ModeBytes[sizeof(WidthDialogState)]), 0);

    f.record.PassCount = 6;
    LaTrigWidth reopened(&f.record);
    // The pass count is handed over by a call here, besides being in the record.
    reopened.SetPassCount(6);
    f.Open(reopened);
    QCOMPARE(reopened.cbChLabelSel->currentText(), QString("Bus"));
    QCOMPARE(reopened.edChValue->text(), QString("5h"));
    QCOMPARE(reopened.cbCondition->currentIndex(), 4);
    QCOMPARE(reopened.edTimeValue->text(), QString("12.345")); // fixed, 3 decimals
    QCOMPARE(reopened.edTimeValue_2->text(), QString("2.500"));
    QCOMPARE(reopened.pbTimeUnit->text(), QString("us"));
    QCOMPARE(reopened.pbTimeUnit_2->text(), QString("ms"));
    // Condition 4 needs T2, so the reopened dialog must bring back the second row as well.
    // isHidden works here because the dialog is not shown.
    QVERIFY(!reopened.edTimeValue_2->isHidden());
    QCOMPARE(reopened.spPassCount->value(), 6);
    QVERIFY(reopened.ConditionText().contains(" < Time < "));
}

// A page's state comes from a file, so each field has to be checked before it is used as an index
// or a time.
void TestLaTrigWidth::damagedStateResets()
{
    // A page file's state with a name the page lacks, units and condition
    // out of range, negative times: the dialog starts from its defaults.
    Fixture f;
    std::memset(f.record.ModeBytes, 0xF3, sizeof f.record.ModeBytes);
    LaTrigWidth dialog(&f.record);
    f.Open(dialog);
    QCOMPARE(dialog.Value(), qint64(0));
    QCOMPARE(dialog.T1Ns(), qint64(10000));
    QCOMPARE(dialog.T2Ns(), qint64(20000));
    QCOMPARE(dialog.T1Unit(), 2);
    QCOMPARE(dialog.T2Unit(), 2);
    QCOMPARE(dialog.Condition(), 0);
    QCOMPARE(dialog.spPassCount->value(), 0);
}

// OK closes the dialog as accepted even if no setting could be built; the caller then gets the old
// one back.
void TestLaTrigWidth::rateZeroKeepsTheSetting()
{
    Fixture f;
    ResetTrigSettingBlock(&f.record.LaSetting);
    LaTrigWidth dialog(&f.record);
    f.Open(dialog, 0);
    dialog.bnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    QCOMPARE(std::memcmp(&got, &f.record.LaSetting, sizeof got), 0);
}

// Needs a window on the screen, because isVisible is false for the children of a dialog that is
// not shown.
void TestLaTrigWidth::conditionShowsTheRows()
{
    Fixture f;
    LaTrigWidth dialog(&f.record);
    f.Open(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.lbTime1->isVisible());
    QVERIFY(!dialog.edTimeValue_2->isVisible());
    QVERIFY(dialog.edTimeValue->isVisible());
    dialog.cbCondition->setCurrentIndex(2); // resized to the one-time rows
    // The height is taken after a change of condition, so it is the height fitted to one time row
    // and can be compared with that for two.
    const int oneTimeHeight = dialog.height();
    dialog.cbCondition->setCurrentIndex(5);
    // The casts bring labels, field and button to one pointer type, which the list in the loop
    // needs.
    for (QWidget *w : {static_cast<QWidget *>(dialog.lbTime1), static_cast<QWidget *>(dialog.lbTime2),
                       static_cast<QWidget *>(dialog.edTimeValue_2), static_cast<QWidget *>(dialog.pbTimeUnit_2)})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(dialog.height() > oneTimeHeight);
    // Going back to a condition with one time must hide the second row again.
    dialog.cbCondition->setCurrentIndex(3);
    QVERIFY(!dialog.lbTime2->isVisible());
    QVERIFY(!dialog.pbTimeUnit_2->isVisible());
}

// The default button resets the value and the times but leaves the choice of label and condition
// alone.
void TestLaTrigWidth::defaultKeepsConditionAndLabel()
{
    Fixture f;
    LaTrigWidth dialog(&f.record);
    f.Open(dialog);
    dialog.cbChLabelSel->setCurrentText("Bus");
    dialog.cbCondition->setCurrentIndex(5);
    dialog.edChValue->setText("3h");
    dialog.edTimeValue->setText("40");
    dialog.bnDefault->click();
    QCOMPARE(dialog.cbCondition->currentIndex(), 5);
    QCOMPARE(dialog.cbChLabelSel->currentText(), QString("Bus"));
    // The typed 40 us goes back to the starting time of 10 us, and T2 to 20 us.
    QCOMPARE(dialog.edTimeValue->text(), QString("10.000"));
    QCOMPARE(dialog.edTimeValue_2->text(), QString("20.000"));
    QCOMPARE(dialog.edChValue->text(), QString("0h"));
}

// Walks T1 through the units and past its bounds in one dialog, so each step starts from the text
// and unit the step before it left.
void TestLaTrigWidth::unitsAndBounds()
{
    Fixture f;
    LaTrigWidth dialog(&f.record);
    f.Open(dialog);
    dialog.edTimeValue->setText("99");
    for (int i = 0; i < 2; ++i)
        dialog.pbTimeUnit->click(); // us -> ms -> s: 99 s, inside the 100 s bound
    QCOMPARE(dialog.pbTimeUnit->text(), QString("s"));
    QCOMPARE(dialog.T1Ns(), qint64(99000000000));
    dialog.edTimeValue->setText("101"); // above 100 s: kept
    // The field shows 101, but the stored time is still the last one accepted.
    QCOMPARE(dialog.T1Ns(), qint64(99000000000));
    dialog.pbTimeUnit->click(); // s wraps to ns
    QCOMPARE(dialog.pbTimeUnit->text(), QString("ns"));
    // The text stayed in the field after it was turned down. Read in ns, 101 is within the bound
    // and becomes the time.
    QCOMPARE(dialog.T1Ns(), qint64(101));
    dialog.edTimeValue->setText("-5");
    QCOMPARE(dialog.T1Ns(), qint64(0));
    // OK takes a typed time past the counters (2^36 periods): the setting
    // the dialog was given stays, the dialog still closes.
    LaTrigSetting given;
    ResetTrigSettingBlock(&given);
    // Set after the dialog is open, so that it replaces the record's setting as the one OK must
    // leave alone.
    dialog.SetTrigSetting(given);
    // 4 * 10^11 ns / 5 ns = 8 * 10^10 periods, more than 2^36, which is about 6.9 * 10^10.
    dialog.edTimeValue->setText("400000000000"); // 400 s in ns
    dialog.bnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    QCOMPARE(std::memcmp(&got, &given, sizeof got), 0);
    // The typed time is kept in the dialog although the setting was not rebuilt from it, so the
    // two differ after this OK.
    QCOMPARE(dialog.T1Ns(), qint64(400000000000));
}

LUMIDEX_TEST_MAIN(TestLaTrigWidth)
#include "TestLaTrigWidth.moc"
