// The PA configuration dialog on a parameter block: what OK, Default and
// Cancel store, and what the pages show of the stored values.

#include "TestSuites.h"

#include "device/pa/PARunModeSettings.h"
#include "device/ui/PAConfigDlg.h"
#include "device/ui/cPACfgCommon.h"

#include "app/kit/VxSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

namespace Mode = PARunModeSettings;

namespace {

// Stands in for the parameter block the dialog edits in place. The dialog gets a raw pointer to
// the bytes, so a Block must be declared before its dialog and outlive it. The bytes are a plain
// array member, so copying a Block takes a full snapshot to compare with later.
struct Block
{
    Block()
    {
        // The header reset's run-mode defaults.
        Mode::SetInt(bytes, Mode::PcRamLimitPercent, 50);
        Mode::SetInt(bytes, Mode::AnaDevMemLimitPercent, 50);
        Mode::SetInt(bytes, Mode::AnaLineLimitCustom, 1000000);
        Mode::SetFlag(bytes, Mode::LogProcessAfterStop, true);
        Mode::SetInt(bytes, Mode::MonDevMemLimitPercent, 50);
        Mode::SetInt(bytes, Mode::MonTriggerPosPercent, 50);
        Mode::SetInt(bytes, Mode::MonWaitMode, 1);
        Mode::SetInt(bytes, Mode::MonWaitSeconds, 5);
    }
    qint32 Int(int offset) const { return Mode::Int(bytes, offset); }
    bool Flag(int offset) const { return Mode::Flag(bytes, offset); }
    // Zeroed before the constructor body runs, so a field the constructor does not set reads as 0
    // or false. The size is repeated in cancelKeepsAllButTheLoadClamps, which compares the whole
    // block; change both together.
    quint8 bytes[420] = {};
};

// The search goes through all descendants and gives the first match. Some names, such as
// m_cbDeviceRAM, exist on more than one page, so pass the page instead of the dialog where it
// matters which one is meant.
template <typename T> T *Find(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

// Push buttons, check boxes and radio buttons are all QAbstractButtons, so one helper serves them.
// Qt Test sends the event straight to the widget, which is why some tests press OK without showing
// the dialog.
void Click(QWidget *dialog, const char *name)
{
    QTest::mouseClick(Find<QAbstractButton>(dialog, name), Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the rows for the
// slot of the same name without that ending, so rename the two together.
class TestPAConfigDlg : public QObject
{
    Q_OBJECT

private slots:
    void okWithoutChanges();
    void opensOnTheStoredMode_data();
    void opensOnTheStoredMode();
    void okStoresEveryPage();
    void lineLimitChoiceKeepsTheCustomCount_data();
    void lineLimitChoiceKeepsTheCustomCount();
    void defaultThenOk();
    void cancelKeepsAllButTheLoadClamps();
    void waitModeEnablesTheTriggerWidgets_data();
    void waitModeEnablesTheTriggerWidgets();
    void deviceMemoryText();
};

// Loads values away from the defaults and presses OK at once. Most must come back as they were,
// but a few are changed by the load and store alone, and those are checked one by one.
void TestPAConfigDlg::okWithoutChanges()
{
    Block block;
    Mode::SetInt(block.bytes, Mode::OperationMode, 1);
    Mode::SetFlag(block.bytes, Mode::AnaRepetitive, true);
    Mode::SetInt(block.bytes, Mode::AnaRepeatCount, 7);
    Mode::SetFlag(block.bytes, Mode::PcRamLimitOn, true);
    Mode::SetInt(block.bytes, Mode::PcRamLimitPercent, 33);
    Mode::SetFlag(block.bytes, Mode::AnaDevMemLimitOn, true);
    Mode::SetInt(block.bytes, Mode::AnaDevMemLimitPercent, 70);
    Mode::SetFlag(block.bytes, Mode::AnaLineLimitOn, true);
    Mode::SetInt(block.bytes, Mode::AnaLineLimitCustom, 123456);
    Mode::SetInt(block.bytes, Mode::LogSplitSizeIndex, 3);
    Mode::SetFlag(block.bytes, Mode::LogProcessAfterStop, false);
    Mode::SetFlag(block.bytes, Mode::MonRepetitive, true);
    Mode::SetInt(block.bytes, Mode::MonRepeatCount, 4);
    Mode::SetFlag(block.bytes, Mode::MonDevMemLimitOn, true);
    Mode::SetInt(block.bytes, Mode::MonDevMemLimitPercent, 20);
    Mode::SetInt(block.bytes, Mode::MonTriggerPosPercent, 35); // not one of the items
    Mode::SetInt(block.bytes, Mode::MonTriggeredAction, 2);
    // One above the upper limit of 300, so the stored result shows the clamp.
    Mode::SetInt(block.bytes, Mode::MonWaitSeconds, 301);
    // The copy must be taken before the dialog exists, because its constructor already writes to
    // the block.
    const Block before = block;
    PAConfigDlg dialog(block.bytes, 8000000, nullptr);
    Click(&dialog, "bnOK");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The memory budget comes from the second constructor argument, not from a widget.
    QCOMPARE(block.Int(Mode::MemoryBudgetKiB), 8000000);
    QCOMPARE(block.Int(Mode::OperationMode), 1);
    // This flag and MonRepetitive were set to true above and OK turns both off. Their numbers, 33
    // percent and 4 repeats, are still kept, as the loop below checks.
    QVERIFY(!block.Flag(Mode::PcRamLimitOn));
    QVERIFY(!block.Flag(Mode::MonRepetitive));
    QCOMPARE(block.Int(Mode::MonWaitSeconds), 300);
    // A position that matches no list item falls back to the first one, which stands for 1; the 35
    // is not rounded to 30 or 40.
    QCOMPARE(block.Int(Mode::MonTriggerPosPercent), 1);
    // Everything else as loaded.
    for (int offset : {int(Mode::AnaRepeatCount), int(Mode::PcRamLimitPercent), int(Mode::AnaDevMemLimitPercent),
                       int(Mode::AnaLineLimitCustom), int(Mode::LogSplitSizeIndex), int(Mode::MonRepeatCount),
                       int(Mode::MonDevMemLimitPercent), int(Mode::MonTriggeredAction), int(Mode::MonWaitMode)})
        QCOMPARE(block.Int(offset), before.Int(offset));
    // PcRamLimitOn and MonRepetitive are left out of this list because OK clears them.
    for (int offset : {int(Mode::AnaRepetitive), int(Mode::AnaDevMemLimitOn), int(Mode::AnaLineLimitOn),
                       int(Mode::LogProcessAfterStop), int(Mode::MonDevMemLimitOn)})
        QCOMPARE(block.Flag(offset), before.Flag(offset));
}

// Modes 0 to 2 map to their own page. A value outside that range, above or below, opens page 0.
void TestPAConfigDlg::opensOnTheStoredMode_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("analyzer") << 0 << 0;
    QTest::newRow("logger") << 1 << 1;
    QTest::newRow("monitor") << 2 << 2;
    QTest::newRow("mode 5 opens as the analyzer") << 5 << 0;
    QTest::newRow("mode -1 too") << -1 << 0;
}

void TestPAConfigDlg::opensOnTheStoredMode()
{
    QFETCH(qint32, stored);
    QFETCH(int, shown);
    Block block;
    Mode::SetInt(block.bytes, Mode::OperationMode, stored);
    PAConfigDlg dialog(block.bytes, 1, nullptr);
    // isVisible() is true just when the widget and its parents are shown, so the page checks below
    // need the dialog on screen.
    dialog.show();
    const char *const names[] = {"m_OP_Realtime", "m_OP_Logger", "m_OP_Monitor"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Find<QRadioButton>(&dialog, names[i])->isChecked(), i == shown);
        QCOMPARE(dialog.Page(i)->isVisible(), i == shown);
    }
    // Choosing a mode shows its page and stores nothing yet.
    Click(&dialog, "m_OP_Monitor");
    QVERIFY(dialog.Page(2)->isVisible() && !dialog.Page(0)->isVisible() && !dialog.Page(1)->isVisible());
    // For the rows with 5 and -1 this also shows that the fallback to the analyzer is a matter of
    // display: the odd value stays in the block until OK.
    QCOMPARE(block.Int(Mode::OperationMode), stored);
    Click(&dialog, "bnOK");
    QCOMPARE(block.Int(Mode::OperationMode), 2);
}

// The pages edited here are not the one in front when OK is pressed: the mode ends at 1, while the
// monitor and analyzer pages hold the changes. OK must therefore read every page, not just the
// visible one.
void TestPAConfigDlg::okStoresEveryPage()
{
    Block block;
    Mode::SetInt(block.bytes, Mode::OperationMode, 2);
    PAConfigDlg dialog(block.bytes, 1, nullptr);
    dialog.show();
    // Monitor options edited, then the analyzer chosen: both are stored.
    Click(&dialog, "m_rbTrig_Stop");
    // Index 3 is the item for 30 percent: the items run 1, 10, 20, 30 and so on, so the stored
    // value is not the index.
    Find<QComboBox>(&dialog, "m_cbWait4Trig_List")->setCurrentIndex(3);
    Click(&dialog, "m_OP_Realtime");
    // The flag is off in a fresh block, so one click turns it on.
    Click(&dialog, "m_cbRepeat");
    Find<VxSpinBox>(dialog.Page(0), "m_sbRepeat_TimesEd")->setValue(12);
    Click(&dialog, "m_OP_Logger");
    Click(&dialog, "bnOK");
    QCOMPARE(block.Int(Mode::OperationMode), 1);
    QCOMPARE(block.Int(Mode::MonTriggeredAction), 1);
    QCOMPARE(block.Int(Mode::MonTriggerPosPercent), 30);
    QVERIFY(block.Flag(Mode::AnaRepetitive));
    QCOMPARE(block.Int(Mode::AnaRepeatCount), 12);
}

// The custom column is the count expected after OK. The spin box is set to 99999 in each row, but
// just choice 0 stores it; with 1 or 2 the loaded 424242 stays.
void TestPAConfigDlg::lineLimitChoiceKeepsTheCustomCount_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<qint32>("custom");
    QTest::newRow("maximum") << 1 << 424242;
    QTest::newRow("minimum") << 2 << 424242;
    QTest::newRow("customize") << 0 << 99999;
}

void TestPAConfigDlg::lineLimitChoiceKeepsTheCustomCount()
{
    QFETCH(int, choice);
    QFETCH(qint32, custom);
    Block block;
    Mode::SetFlag(block.bytes, Mode::AnaLineLimitOn, true);
    Mode::SetInt(block.bytes, Mode::AnaLineLimitChoice, choice);
    // Differs from both the constructor's 1000000 and the 99999 entered below, so the result tells
    // which of the three was stored.
    Mode::SetInt(block.bytes, Mode::AnaLineLimitCustom, 424242);
    PAConfigDlg dialog(block.bytes, 1, nullptr);
    Find<VxSpinBox>(&dialog, "m_cbLineNum_CustEd")->setValue(99999);
    Click(&dialog, "bnOK");
    QCOMPARE(block.Int(Mode::AnaLineLimitChoice), choice);
    QCOMPARE(block.Int(Mode::AnaLineLimitCustom), custom);
}

// Default changes the widgets and leaves the block alone; OK then writes them. The fields are
// first moved away from their defaults where a reset has to show.
void TestPAConfigDlg::defaultThenOk()
{
    Block block;
    Mode::SetInt(block.bytes, Mode::LogSplitSizeIndex, 4);
    Mode::SetFlag(block.bytes, Mode::LogProcessAfterStop, false);
    Mode::SetFlag(block.bytes, Mode::AnaDevMemLimitOn, true);
    Mode::SetInt(block.bytes, Mode::AnaDevMemLimitPercent, 80);
    Mode::SetInt(block.bytes, Mode::AnaLineLimitCustom, 20000);
    Mode::SetInt(block.bytes, Mode::MonWaitMode, 0);
    Mode::SetInt(block.bytes, Mode::MonDevMemLimitPercent, 30);
    Mode::SetInt(block.bytes, Mode::MonTriggeredAction, 2);
    Mode::SetInt(block.bytes, Mode::MonWaitSeconds, 9);
    Mode::SetInt(block.bytes, Mode::OperationMode, 2);
    PAConfigDlg dialog(block.bytes, 1, nullptr);
    Click(&dialog, "bnDefault");
    QCOMPARE(block.Int(Mode::LogSplitSizeIndex), 4); // nothing stored before OK
    Click(&dialog, "bnOK");
    // The split size is not shown, yet back to "Unlimited".
    QCOMPARE(block.Int(Mode::LogSplitSizeIndex), 0);
    QVERIFY(block.Flag(Mode::LogProcessAfterStop));
    QVERIFY(!block.Flag(Mode::AnaDevMemLimitOn));
    QCOMPARE(block.Int(Mode::AnaDevMemLimitPercent), 50);
    QCOMPARE(block.Int(Mode::AnaLineLimitChoice), 0);
    QCOMPARE(block.Int(Mode::AnaLineLimitCustom), 1000000);
    QCOMPARE(block.Int(Mode::MonWaitMode), 1);
    QCOMPARE(block.Int(Mode::MonTriggerPosPercent), 50);
    QCOMPARE(block.Int(Mode::MonTriggeredAction), 0);
    // Default gives 1 second, not the 5 that a fresh block holds, so the dialog's defaults and the
    // block's are not the same set.
    QCOMPARE(block.Int(Mode::MonWaitSeconds), 1);
    // The monitor's memory slider keeps its value.
    QCOMPARE(block.Int(Mode::MonDevMemLimitPercent), 30);
    QCOMPARE(block.Int(Mode::OperationMode), 2); // the mode choice is kept
}

// Opening the dialog writes to the block: the memory budget is stored and the out-of-range monitor
// values are clamped. Cancel does not take these back, but it must drop what was edited or reset
// afterwards.
void TestPAConfigDlg::cancelKeepsAllButTheLoadClamps()
{
    Block block;
    Mode::SetInt(block.bytes, Mode::MonWaitSeconds, 0);
    Mode::SetInt(block.bytes, Mode::MonTriggerPosPercent, 0);
    Mode::SetInt(block.bytes, Mode::LogSplitSizeIndex, 2);
    Block expected = block;
    {
        // The inner scope destroys the dialog before the comparison, so a write made during its
        // destruction would be noticed too.
        PAConfigDlg dialog(block.bytes, 4321, nullptr);
        Click(&dialog, "m_OP_Monitor");
        Click(&dialog, "m_cbDeviceRAM");
        Click(&dialog, "bnDefault");
        Click(&dialog, "bnCancel");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    Mode::SetInt(expected.bytes, Mode::MemoryBudgetKiB, 4321);
    // Zero seconds is raised to 1, the low end of the range whose high end is 300.
    Mode::SetInt(expected.bytes, Mode::MonWaitSeconds, 1);
    Mode::SetInt(expected.bytes, Mode::MonTriggerPosPercent, 1);
    // Comparing all bytes also catches a stray write to a field that this test does not name.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(block.bytes), 420),
             QByteArray(reinterpret_cast<char *>(expected.bytes), 420));
}

void TestPAConfigDlg::waitModeEnablesTheTriggerWidgets_data()
{
    QTest::addColumn<qint32>("waitMode");
    QTest::newRow("wait for trigger") << 1;
    QTest::newRow("wait for stop") << 0;
}

// Starts from each wait mode in turn and then clicks the other one, so the widgets are checked
// both as loaded and after a change.
void TestPAConfigDlg::waitModeEnablesTheTriggerWidgets()
{
    QFETCH(qint32, waitMode);
    Block block;
    Mode::SetInt(block.bytes, Mode::MonWaitMode, waitMode);
    Mode::SetInt(block.bytes, Mode::MonTriggeredAction, 2);
    PAConfigDlg dialog(block.bytes, 1, nullptr);
    QWidget *page = dialog.Page(2);
    const bool on = waitMode == 1;
    QCOMPARE(Find<QComboBox>(page, "m_cbWait4Trig_List")->isEnabled(), on);
    QCOMPARE(Find<QGroupBox>(page, "m_TridStopGrp")->isEnabled(), on);
    QCOMPARE(Find<QRadioButton>(page, "m_rbTrig_WaitSecond")->isEnabled(), on);
    // The stored action 2 stays checked in both modes; disabling the widgets must not lose the
    // choice.
    QVERIFY(Find<QRadioButton>(page, "m_rbTrig_WaitSecond")->isChecked());
    // Its seconds follow the action (inside a group that may be off).
    QVERIFY(Find<VxSpinBox>(page, "m_spTrig_Second")->isEnabledTo(Find<QGroupBox>(page, "m_TridStopGrp")));
    // Repetition of the monitor is not offered.
    QVERIFY(Find<QCheckBox>(page, "m_cbRepeat")->isHidden());
    // The other wait mode turns them the other way.
    dialog.show();
    // The block opens on mode 0, so the monitor page has to be brought to the front before its
    // radio buttons are clicked.
    Click(&dialog, "m_OP_Monitor");
    Click(page, on ? "m_rbWaitForStop" : "m_rbWaitForTrigger");
    QCOMPARE(Find<QComboBox>(page, "m_cbWait4Trig_List")->isEnabled(), !on);
    QCOMPARE(Find<QGroupBox>(page, "m_TridStopGrp")->isEnabled(), !on);
    // The trigger position items.
    QComboBox *positions = Find<QComboBox>(page, "m_cbWait4Trig_List");
    // One item for 1 percent and ten for 10 to 100 in steps of 10 make 11. The current item comes
    // from the 50 in the fresh block.
    QCOMPARE(positions->count(), 11);
    QCOMPARE(positions->itemText(0), QStringLiteral("< 1%"));
    QCOMPARE(positions->itemText(10), QStringLiteral("< 100%"));
    QCOMPARE(positions->currentText(), QStringLiteral("< 50%"));
}

// The given text becomes the start of the check box label on both pages that have a device memory
// limit.
void TestPAConfigDlg::deviceMemoryText()
{
    Block block;
    PAConfigDlg dialog(block.bytes, 1, nullptr);
    QCOMPARE(Find<QCheckBox>(dialog.Page(0), "m_cbDeviceRAM")->text(), QStringLiteral("Maximum Device memory limit"));
    dialog.SetDeviceMemoryText("4 GB DDR4");
    QCOMPARE(Find<QCheckBox>(dialog.Page(0), "m_cbDeviceRAM")->text(), QStringLiteral("4 GB DDR4 memory limitation"));
    QCOMPARE(Find<QCheckBox>(dialog.Page(2), "m_cbDeviceRAM")->text(), QStringLiteral("4 GB DDR4 memory limitation"));
    // The slider's look follows its check box.
    QSlider *slider = Find<QSlider>(dialog.Page(0), "m_DeviceRAM_Slider");
    // The limit is off in a fresh block, and an unchecked box gives the slider a style sheet of
    // its own. Checking the box clears the sheet, which brings back the normal look.
    QVERIFY(!slider->styleSheet().isEmpty());
    dialog.show();
    Click(dialog.Page(0), "m_cbDeviceRAM");
    QVERIFY(slider->styleSheet().isEmpty());
    QVERIFY(slider->isEnabled());
}

LUMIDEX_TEST_MAIN(TestPAConfigDlg)
#include "TestPAConfigDlg.moc"
