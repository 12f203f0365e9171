// The single-level dialog: level 0 from either tab, the condition carried
// between the tabs, the delay shown and read back, and the dialog state.

#include "LaTrigDialogFixture.h"
#include "PackedField.h"
#include "TestSuites.h"

#include "trigger/core/LaLabelModel.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/ui/LaChannelTrigger.h"
#include "trigger/ui/LaTrigSingle.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <cstring>

namespace {

// The single-level dialog starts from an empty block, as a page's record does.
struct Fixture : LaTrigDialogFixture
{
    Fixture() { EmptyTrigSetting(&record.LaSetting); }
};

} // namespace

class TestLaTrigSingle : public QObject
{
    Q_OBJECT

private slots:
    void delayShown_data();
    void delayShown();
    void okFromEachTab_data();
    void okFromEachTab();
    void tabsCarryTheCondition();
    void untouchedDialogGivesTheSetting();
    void passCountLimit();
};

void TestLaTrigSingle::delayShown_data()
{
    QTest::addColumn<qint64>("delayPs");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<qint64>("storedPs");
    QTest::newRow("0 shows in s") << qint64(0) << "0" << "s" << qint64(0);
    QTest::newRow("1500 ns") << qint64(1500000) << "1500" << "ns" << qint64(1500000);
    QTest::newRow("2 us") << qint64(2000000) << "2" << "us" << qint64(2000000);
    QTest::newRow("3 s") << qint64(3000000000000) << "3" << "s" << qint64(3000000000000);
    QTest::newRow("5000 s") << qint64(5000000000000000) << "5000" << "s" << qint64(5000000000000000);
    QTest::newRow("sub-ns part dropped") << qint64(1500) << "1" << "ns" << qint64(1000);
}

void TestLaTrigSingle::delayShown()
{
    QFETCH(qint64, delayPs);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    QFETCH(qint64, storedPs);
    Fixture f;
    f.record.TrigDelayPs = delayPs;
    LaTrigSingle dialog(&f.record, 16, false);
    f.Open(dialog);
    QCOMPARE(dialog.edTrigDelay->text(), number);
    QCOMPARE(dialog.cbTrigDelayUnit->currentText(), unit);
    dialog.bnOK->click();
    QCOMPARE(qint64(dialog.TrigDelay()), storedPs);
}

void TestLaTrigSingle::okFromEachTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("Channel") << 0;
    QTest::newRow("Label") << 1;
}

void TestLaTrigSingle::okFromEachTab()
{
    QFETCH(int, tab);
    Fixture f;
    // A stale header and other levels in the record: OK builds level 0 on
    // the empty block.
    f.record.LaSetting.levelWord[3] = 8;
    f.record.LaSetting.care[2].low = 0xFF;
    LaTrigSingle dialog(&f.record, 16, false);
    f.Open(dialog);
    dialog.tbSelectType->setCurrentIndex(tab);
    if (tab == 0) {
        // Every button don't care: no channel condition at all.
    } else {
        QVERIFY(dialog.LabelModel()->setData(dialog.LabelModel()->index(1, LaLabelModel::ValueColumn), "1X01b"));
    }
    dialog.spPassCount->setValue(5);
    dialog.bnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    QCOMPARE(Packed(got.levelWord[0]), quint16(1));
    QCOMPARE(Packed(got.sequenceStart), quint16(1));
    QCOMPARE(Packed(got.sequenceEnd), quint16(1));
    QCOMPARE(Packed(got.levelWord[3]), quint16(0));
    QCOMPARE(Packed(got.care[2].low), quint64(0));
    // "1X01b" over channels 4-7, the last digit channel 4.
    QCOMPARE(Packed(got.care[0].low), tab == 0 ? quint64(0) : quint64(0xB0));
    QCOMPARE(Packed(got.value[0].low), tab == 0 ? quint64(0) : quint64(0x90));
    QCOMPARE(int(f.record.ModeBytes[0]), tab);
    QCOMPARE(f.record.PassCount, 5u);
    // The tab chosen at OK is the one a reopened dialog shows.
    LaTrigSingle reopened(&f.record, 16, false);
    f.Open(reopened);
    QCOMPARE(reopened.tbSelectType->currentIndex(), tab);
}

void TestLaTrigSingle::tabsCarryTheCondition()
{
    // Channel 12 is in no label: the round trip through the label table
    // keeps it, since the table keeps whole masks.
    Fixture f;
    f.record.LaSetting.care[0].low = (1u << 12) | 0x10;
    f.record.LaSetting.value[0].low = (1u << 12);
    LaTrigSingle dialog(&f.record, 16, false);
    f.Open(dialog);
    const LaTrigSetting before = f.record.LaSetting;
    dialog.tbSelectType->setCurrentIndex(1);
    dialog.tbSelectType->setCurrentIndex(0);
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    QCOMPARE(Packed(got.care[0].low), Packed(before.care[0].low));
    QCOMPARE(Packed(got.value[0].low), Packed(before.value[0].low));
    // An edit on the Label tab reaches the channel buttons.
    dialog.tbSelectType->setCurrentIndex(1);
    QVERIFY(dialog.LabelModel()->setData(dialog.LabelModel()->index(1, LaLabelModel::ValueColumn), "0001b"));
    dialog.tbSelectType->setCurrentIndex(0);
    LaTrigSetting stored;
    EmptyTrigSetting(&stored);
    dialog.ChannelWidget()->StoreToTrigRecord(0, &stored, false);
    QCOMPARE(Packed(stored.care[0].low) & 0xF0, quint64(0xF0));
    QCOMPARE(Packed(stored.value[0].low) & 0xF0, quint64(0x10));
}

void TestLaTrigSingle::untouchedDialogGivesTheSetting()
{
    // The controller's rebuild without a dialog: no channels, never shown.
    Fixture f;
    f.record.LaSetting.care[0].low = 0x3;
    f.record.LaSetting.value[0].low = 0x1;
    SetSingleLevelHead(&f.record.LaSetting);
    LaTrigSingle dialog(&f.record, 0, false);
    f.Open(dialog);
    LaTrigSetting got;
    dialog.GetTrigSetting(&got);
    QCOMPARE(std::memcmp(&got, &f.record.LaSetting, sizeof got), 0);
    QCOMPARE(dialog.ChannelWidget()->ButtonCount(), 0);
}

void TestLaTrigSingle::passCountLimit()
{
    Fixture f;
    f.record.PassCount = 0xFFFFFF;
    LaTrigSingle dialog(&f.record, 16, false);
    f.Open(dialog);
    QCOMPARE(dialog.spPassCount->maximum(), 0xFFFFF);
    QCOMPARE(dialog.spPassCount->value(), 0xFFFFF);
}

LUMIDEX_TEST_MAIN(TestLaTrigSingle)
#include "TestLaTrigSingle.moc"
