// The pattern time-out dialog: what OK builds from its fields, what it keeps
// in the dialog state and how a reopened dialog shows it.

#include "LaTrigDialogFixture.h"
#include "PackedField.h"
#include "TestSuites.h"

#include "trigger/core/LaTrigDialogState.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/ui/LaTrigTimeout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <cstring>

using Fixture = LaTrigDialogFixture;

// Each test works on the record of its own fixture, which is both what the dialog is opened from
// and where OK leaves its state.
class TestLaTrigTimeout : public QObject
{
    Q_OBJECT

private slots:
    void okBuildsTheSetting();
    void reopenShowsTheState();
    void unknownLabelResets();
    void rateZeroKeepsTheSetting();
    void unitsAndValueCheck();
};

// Follows the fields through OK to three places: the setting, the pass count and the dialog state
// in the record.
void TestLaTrigTimeout::okBuildsTheSetting()
{
    Fixture f;
    LaTrigTimeout dialog(&f.record);
    f.Open(dialog);
    dialog.cbChLabelSel->setCurrentText("Bus");
    dialog.edChValue->setText("Ah");
    dialog.edTimeValue->setText("10"); // us
    dialog.spPassCount->setValue(3);
    dialog.bnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    LaTrigSetting expected;
    // The expected setting comes from the builder itself, so this checks what the dialog hands
    // over: channels 4 to 7, the value 0xA and 10 us as 10000 ns. The count of 2000 below is the
    // independent check of the result.
    QVERIFY(BuildTimeoutTrigSetting(&expected, LabelValueMasks({4, 5, 6, 7}, 0xA), 10000, 200000000));
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    QCOMPARE(std::memcmp(&got, &expected, sizeof got), 0);
    QCOMPARE(Packed(got.levelCount[1]), 2000u);
    QCOMPARE(f.record.PassCount, 3u);
    QCOMPARE(dialog.PassCount(), 3);
    const auto kept = LaTrigDialogState::Read<TimeoutDialogState>(f.record.ModeBytes);
    QCOMPARE(kept.value, qint64(0xA));
    QCOMPARE(kept.timeNs, qint64(10000));
    QCOMPARE(kept.unit, 2);
    QCOMPARE(LaTrigDialogState::ReadName(kept.name, 32), QString("Bus"));
}

// The state is written into the record before the dialog is made, as if an earlier dialog had left
// it there.
void TestLaTrigTimeout::reopenShowsTheState()
{
    Fixture f;
    TimeoutDialogState kept{};
    kept.value = 0x5;
    kept.timeNs = 12345;
    kept.unit = 2;
    LaTrigDialogState::WriteName(kept.name, 32, "Bus");
    LaTrigDialogState::Write(f.record.ModeBytes, kept);
    f.record.PassCount = 9;
    LaTrigTimeout dialog(&f.record);
    f.Open(dialog);
    QCOMPARE(dialog.cbChLabelSel->currentText(), QString("Bus"));
    QCOMPARE(dialog.edChValue->text(), QString("5h"));
    // The field rounds what it shows: the state holds 12345 ns, which is 12.345 us.
    QCOMPARE(dialog.edTimeValue->text(), QString("12.3")); // three significant digits
    QCOMPARE(dialog.pbTimeUnit->text(), QString("us"));
    QCOMPARE(dialog.spPassCount->value(), 9);
    QVERIFY(dialog.cbChValue->isHidden());
}

// The fill is a printable letter, so the name field has no NUL and reads as 32 letters that match
// no label.
void TestLaTrigTimeout::unknownLabelResets()
{
    // A damaged or stale state: a name the page does not have (and a unit
    // out of range) reset value, time, unit and pass count.
    Fixture f;
    std::memset(f.record.ModeBytes, 0x7A, sizeof f.record.ModeBytes);
    LaTrigTimeout dialog(&f.record);
    f.Open(dialog);
    QCOMPARE(dialog.Value(), qint64(0));
    QCOMPARE(dialog.TimeNs(), qint64(10000));
    QCOMPARE(dialog.TimeUnit(), 2);
    QCOMPARE(dialog.spPassCount->value(), 0);
}

// Without a rate the builder refuses, and the dialog must hand back the setting it was opened
// with, byte for byte.
void TestLaTrigTimeout::rateZeroKeepsTheSetting()
{
    Fixture f;
    ResetTrigSettingBlock(&f.record.LaSetting);
    LaTrigTimeout dialog(&f.record);
    f.Open(dialog, 0);
    dialog.bnOK->click();
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    QCOMPARE(std::memcmp(&got, &f.record.LaSetting, sizeof got), 0);
}

// The steps build on each other: the unit reached by one click is the start of the next.
void TestLaTrigTimeout::unitsAndValueCheck()
{
    Fixture f;
    LaTrigTimeout dialog(&f.record);
    f.Open(dialog);
    dialog.cbChLabelSel->setCurrentText("Bus");
    dialog.edTimeValue->setText("1.001");
    QCOMPARE(dialog.TimeNs(), qint64(1001));
    // A click changes the unit and keeps the number, so 1.001 us turns into 1.001 ms and the time
    // grows a thousandfold.
    dialog.pbTimeUnit->click(); // the same number in ms
    QCOMPARE(dialog.pbTimeUnit->text(), QString("ms"));
    QCOMPARE(dialog.TimeNs(), qint64(1001000));
    dialog.edTimeValue->setText("11"); // 11 ms; in s above the 10 s bound: kept
    // 11 s would pass the bound, so the time stays at the 11 ms from before the click.
    dialog.pbTimeUnit->click();
    QCOMPARE(dialog.TimeNs(), qint64(11000000));
    // A negative number counts as 0 in whichever unit is active.
    dialog.edTimeValue->setText("-3");
    QCOMPARE(dialog.TimeNs(), qint64(0));
    dialog.edChValue->setText("1Fh"); // above 4 bits: coloured, not refused
    QVERIFY(dialog.edChValue->styleSheet().contains("255, 128, 128"));
    // Fh is the largest value four channels can hold, so the colour must go away again.
    dialog.edChValue->setText("Fh");
    QVERIFY(dialog.edChValue->styleSheet().isEmpty());
}

LUMIDEX_TEST_MAIN(TestLaTrigTimeout)
#include "TestLaTrigTimeout.moc"
