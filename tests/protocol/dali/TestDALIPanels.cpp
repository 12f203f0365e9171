// The DALI filter panel and settings page offscreen: the panel keeps its
// edits until Apply writes them, reads a stored filter back, and the page
// writes the parameter block only on OK.

#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/dali/core/DALILayout.h"
#include "protocol/dali/core/cDALIFilter.h"
#include "protocol/dali/core/cDALIParam.h"
#include "protocol/dali/ui/DALIFilterWidget.h"
#include "protocol/dali/ui/cDALISetDlg.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace DALILayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Returns the row texts in list order, so a comparison with a QStringList checks the order and the
// number of entries as well as their wording.
QStringList Entries(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Sets the four hex fields in the order low address, high address, low data, high data.
// QStringList::value gives an empty string past the end, so a list shorter than four clears the
// remaining fields instead of failing.
void Fill(DALIFilterWidget &panel, const QStringList &fields)
{
    for (int i = 0; i < 4; ++i)
        panel.HexField(i)->setText(fields.value(i));
}
} // namespace

// Each test builds its own cDALIFilter or cDALIParam on the stack and passes its address to the
// widget, so no state carries over between slots. Qt Test calls a slot ending in _data first and
// then runs its namesake once per row. The object under test is declared before the widget that
// points to it, so it is destroyed after it.
class TestDALIPanels : public QObject
{
    Q_OBJECT
private slots:
    void hexFieldsKeepTwoHexDigits_data();
    void hexFieldsKeepTwoHexDigits();
    void addingConditions_data();
    void addingConditions();
    void twentyConditionsAtMost();
    void storedFilterIsShownAndWrittenBack();
    void selectAllEnablesClearAllKeeps();
    void updateKeepsTheTypeBoxes();
    void clearSwitchesOff();
    void settingOk_data();
    void settingOk();
    void openingRate_data();
    void openingRate();
};

void TestDALIPanels::hexFieldsKeepTwoHexDigits_data()
{
    // The filter drops characters before it cuts to length: "g7Zf" loses g and Z, and the
    // remaining "7f" is raised to "7F". "abc" is all hex, so only its first two digits stay.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters outside hex removed") << "g7Zf" << "7F";
    QTest::newRow("three digits") << "abc" << "AB";
    QTest::newRow("nothing hex") << "xyz" << "";
}

void TestDALIPanels::hexFieldsKeepTwoHexDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    cDALIFilter filter(nullptr);
    // The block is reset before the panel is built because the panel already shows the filter's
    // contents once constructed, as storedFilterIsShownAndWrittenBack relies on.
    filter.ResetBlock();
    DALIFilterWidget panel(&filter);
    for (int i = 0; i < 4; ++i) {
        panel.HexField(i)->setText(typed);
        QCOMPARE(panel.HexField(i)->text(), kept);
    }
}

void TestDALIPanels::addingConditions_data()
{
    // "first" and "second" are the field contents for two presses of Add; an empty "second" means
    // one press only. "fieldsAfter" is what the fields show afterwards, since a swap of bounds is
    // written back into them.
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("fieldsAfter");
    QTest::addColumn<QStringList>("entries");

    // 40 and 10 come back as 10 and 40, in the fields and in the entry alike. The trailing ", "
    // separates the address part from the data part and remains when the data part is empty.
    QTest::newRow("address bounds swapped")
        << QStringList{"40", "10", "", ""} << QStringList{} << QStringList{"10", "40", "", ""}
        << QStringList{"10<= Address <=40, "};
    QTest::newRow("data bounds swapped, address fields stay empty")
        << QStringList{"", "", "05", "01"} << QStringList{} << QStringList{"", "", "01", "05"}
        << QStringList{", 01<= Data <=05"};
    QTest::newRow("lower bounds only") << QStringList{"80", "", "", ""} << QStringList{}
                                       << QStringList{"80", "", "", ""} << QStringList{"80<= Address , "};
    QTest::newRow("equal in every filled field is no new condition")
        << QStringList{"10", "20", "", ""} << QStringList{"10", "20", "", ""} << QStringList{"10", "20", "", ""}
        << QStringList{"10<= Address <=20, "};
    QTest::newRow("all empty adds nothing") << QStringList{"", "", "", ""} << QStringList{}
                                            << QStringList{"", "", "", ""} << QStringList{};
}

void TestDALIPanels::addingConditions()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, fieldsAfter);
    QFETCH(QStringList, entries);
    cDALIFilter filter(nullptr);
    filter.ResetBlock();
    DALIFilterWidget panel(&filter);
    Fill(panel, first);
    panel.on_pbAdd_clicked();
    if (!second.isEmpty()) {
        Fill(panel, second);
        panel.on_pbAdd_clicked();
    }
    QStringList fields;
    for (int i = 0; i < 4; ++i)
        fields << panel.HexField(i)->text();
    QCOMPARE(fields, fieldsAfter);
    QCOMPARE(Entries(panel.ConditionList()), entries);
    // This holds for the row with all fields empty too, so a changed panel does not imply that a
    // condition was added.
    QVERIFY(panel.IsChanged());
    // Only Apply writes the block.
    QCOMPARE(filter.Conditions().size(), size_t(0));
    panel.FilterApply();
    QCOMPARE(int(filter.Conditions().size()), entries.size());
    // Apply also sets the enable switch: it is on when a condition was added and stays off when
    // the panel has nothing to filter by.
    QCOMPARE(filter.Enabled(), !entries.isEmpty());
}

void TestDALIPanels::twentyConditionsAtMost()
{
    cDALIFilter filter(nullptr);
    filter.ResetBlock();
    DALIFilterWidget panel(&filter);
    for (int i = 0; i < 21; ++i) {
        // Each pass needs a different lower bound, because a repeated condition would not be added
        // and the limit would never be reached. The values run from 00 to 14 hex.
        Fill(panel, {QString::asprintf("%02X", i), QString(), QString(), QString()});
        panel.on_pbAdd_clicked();
    }
    QCOMPARE(panel.ConditionList()->count(), kMaxConditions);
    panel.FilterApply();
    QCOMPARE(int(filter.Conditions().size()), kMaxConditions);
    // The 21st condition, with lower bound 20, is refused and does not push out an older one, so
    // the last one kept is 19.
    QCOMPARE(int(filter.Conditions().back().lowAddress), 19);
    // Delete without a current entry does nothing; with one it moves the rest up.
    panel.ConditionList()->setCurrentRow(-1);
    panel.on_pbDelete_clicked();
    QCOMPARE(panel.ConditionList()->count(), kMaxConditions);
    panel.ConditionList()->setCurrentRow(0);
    panel.on_pbDelete_clicked();
    // Conditions() is the panel's own edited copy. With row 0 gone, the condition added second,
    // lower bound 1, is now the front one, which shows that list and copy are shortened together.
    QCOMPARE(int(panel.Conditions().front().lowAddress), 1);
    QCOMPARE(panel.ConditionList()->count(), kMaxConditions - 1);
}

void TestDALIPanels::storedFilterIsShownAndWrittenBack()
{
    cDALIFilter filter(nullptr);
    filter.ResetBlock();
    // Each condition is flags, low address, high address, low data, high data. The expected texts
    // below show that a high address of FF appears as XX, that bounds flagged as absent still
    // print as 00, and that loaded entries use lower-case hex and spaces around the signs, unlike
    // entries made with Add.
    const std::vector<cDALIFilter::Condition> stored = {
        {0, 0x10, 0xFF, 0x00, 0x0A}, {kNoLowData | kNoHighData, 0xA0, 0xB0, 0, 0}, {7, 0x80, 0, 0, 0}};
    filter.SetConditions(stored);
    filter.SetCommands({160, 267});
    filter.SetHideFlag(3, true);
    filter.SetEnabled(true);
    DALIFilterWidget panel(&filter);
    QCOMPARE(Entries(panel.ConditionList()),
             (QStringList{"10 <= Address <= XX , 00 <= Data <= 0a", "a0 <= Address <= b0 , 00 <= Data <= 00",
                          "80 <= Address <= 00 , 00 <= Data <= 00"}));
    QCOMPARE(panel.CommandList()->count(), kCommandCount);
    QCOMPARE(panel.CommandList()->item(160)->checkState(), Qt::Checked);
    QCOMPARE(panel.CommandList()->item(267)->checkState(), Qt::Checked);
    QCOMPARE(panel.CommandList()->item(267)->text(), QStringLiteral("CMD 267 PROGRAM SHORT ADDRESS"));
    QCOMPARE(panel.CommandList()->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(panel.TypeBox(3)->isChecked());
    // Loading a stored filter does not count as an edit, although it fills lists and ticks boxes.
    QVERIFY(!panel.IsChanged());
    // Emptying the filter behind the panel's back proves that Apply writes from the panel's own
    // copy, and that it does so even when nothing was edited.
    filter.SetConditions({});
    filter.SetCommands({});
    panel.FilterApply();
    QVERIFY(filter.Conditions() == stored);
    QCOMPARE(filter.Commands(), (std::vector<int>{160, 267}));
    QVERIFY(filter.HideFlag(3));
    QVERIFY(filter.Enabled());
}

void TestDALIPanels::selectAllEnablesClearAllKeeps()
{
    cDALIFilter filter(nullptr);
    filter.ResetBlock();
    DALIFilterWidget panel(&filter);
    panel.on_pbSelAll_clicked();
    // Select all switches the filter on at once, without waiting for Apply. Clear all below
    // removes the ticks but leaves that switch alone.
    QVERIFY(filter.Enabled());
    QCOMPARE(panel.CommandList()->item(kCommandCount - 1)->checkState(), Qt::Checked);
    panel.on_pbClrAll_clicked();
    QVERIFY(filter.Enabled());
    QCOMPARE(panel.CommandList()->item(5)->checkState(), Qt::Unchecked);
    // A press toggles the item and enables the filter.
    filter.SetEnabled(false);
    // The slot is called directly, with no mouse event, so the change of check state comes from
    // the slot itself.
    panel.on_listWidget_2_itemPressed(panel.CommandList()->item(5));
    QCOMPARE(panel.CommandList()->item(5)->checkState(), Qt::Checked);
    QVERIFY(filter.Enabled());
    panel.on_listWidget_2_itemPressed(panel.CommandList()->item(5));
    QCOMPARE(panel.CommandList()->item(5)->checkState(), Qt::Unchecked);
}

void TestDALIPanels::updateKeepsTheTypeBoxes()
{
    cDALIFilter filter(nullptr);
    filter.ResetBlock();
    DALIFilterWidget panel(&filter);
    panel.TypeBox(0)->setChecked(true);
    panel.TypeBox(4)->setChecked(true);
    // This text is typed but never added, so the update has something to discard while the type
    // boxes must survive it.
    panel.HexField(0)->setText(QStringLiteral("12"));
    panel.FilterApply();
    panel.FilterUpdate2UI();
    QCOMPARE(panel.HexField(0)->text(), QString());
    QVERIFY(panel.TypeBox(0)->isChecked());
    QVERIFY(panel.TypeBox(4)->isChecked());
    QVERIFY(!panel.TypeBox(1)->isChecked());
    // The next Apply keeps the hide flags.
    panel.FilterApply();
    QVERIFY(filter.HideFlag(0));
    QVERIFY(filter.HideFlag(4));
    QVERIFY(filter.Enabled());
}

void TestDALIPanels::clearSwitchesOff()
{
    cDALIFilter filter(nullptr);
    filter.ResetBlock();
    DALIFilterWidget panel(&filter);
    Fill(panel, {"01", "02", "", ""});
    panel.on_pbAdd_clicked();
    panel.TypeBox(2)->setChecked(true);
    panel.on_pbSelAll_clicked();
    // Apply runs first so that the block holds a condition; otherwise the last check could not
    // tell whether FilterClear leaves the stored lists alone.
    panel.FilterApply();
    panel.FilterClear();
    QVERIFY(!filter.Enabled());
    QCOMPARE(panel.ConditionList()->count(), 0);
    QVERIFY(!panel.TypeBox(2)->isChecked());
    QCOMPARE(panel.CommandList()->item(7)->checkState(), Qt::Unchecked);
    // The lists inside the block stay for a disabled filter.
    QCOMPARE(filter.Conditions().size(), size_t(1));
}

void TestDALIPanels::settingOk_data()
{
    QTest::addColumn<quint32>("capabilities");
    QTest::addColumn<bool>("ownPort");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("portFlag");
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<quint32>("storedRate");

    // The mask is one bit at the channel number: channel 3 gives 1 << 3 = 8, channel 2 gives 4.
    // With the RS-485 port in use it is all ones instead. Rates are limited to 1000 through
    // 100,000,000.
    QTest::newRow("LA channel 3") << 320u << false << 3 << 1200 << 0 << quint64(8) << 1200u;
    QTest::newRow("rate 500 clamped") << 320u << false << 0 << 500 << 0 << quint64(1) << 1000u;
    QTest::newRow("rate 200,000,000 clamped") << 320u << false << 0 << 200000000 << 0 << quint64(1) << 100000000u;
    QTest::newRow("RS-485 port on model 321") << 321u << true << 0 << 2400 << 1 << ~quint64(0) << 2400u;
    QTest::newRow("RS-485 on both-port model 303") << 303u << true << 0 << 2400 << 1 << ~quint64(0) << 2400u;
    // Without the port the choice cannot be stored.
    QTest::newRow("port not offered on 322") << 322u << true << 2 << 2400 << 0 << quint64(4) << 2400u;
}

void TestDALIPanels::settingOk()
{
    QFETCH(quint32, capabilities);
    QFETCH(bool, ownPort);
    QFETCH(int, channel);
    QFETCH(int, rate);
    QFETCH(int, portFlag);
    QFETCH(quint64, mask);
    QFETCH(quint32, storedRate);
    cDALIParam param;
    // The model number is stamped before the page exists, since it decides whether the port choice
    // can be stored.
    Block::Write<quint32>(param.Block(), Block::SlotStampOffset, capabilities);
    // QByteArray copies the bytes here, so later writes to the block cannot alter the reference.
    const QByteArray before(reinterpret_cast<const char *>(param.Block()), kParamSize);
    cDALISetDlg page(&param);
    // Opening the page writes nothing.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize), before);
    page.ChannelWidget()->SetPortSelection(ownPort);
    page.ChannelWidget()->SetChannel(0, channel);
    page.ChannelWidget()->SetDataRate(rate);
    page.PolarityBox()->setCurrentIndex(1);
    page.SettingOK();
    const quint8 *b = param.Block();
    QCOMPARE(int(b[Block::PortFlagOffset]), portFlag);
    QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), mask);
    // Port mode also fills the 16-bit port mask, with bits 14 and 15 set, and the second 64-bit
    // mask; in channel mode the second mask must be zero.
    if (portFlag) {
        QCOMPARE(Block::Read<quint16>(b, Block::PortChannelMaskOffset), quint16(0xC000));
        QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), ~quint64(0));
    } else {
        QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
    }
    QCOMPARE(param.Channel(), channel);
    // Despite its name, GetDivider returns the data rate, after clamping: 500 entered reads back
    // as 1000. The sample rate below stays at 1,000,000 whatever rate was chosen.
    QCOMPARE(param.GetDivider(), storedRate);
    QCOMPARE(param.ShownRate(), storedRate);
    QCOMPARE(param.GetSampleRate(), quint64(1000000));
    QCOMPARE(param.Polarity(), 1);
    QCOMPARE(Block::Read<qint32>(b, kModeBitOffset), 6);
}

void TestDALIPanels::openingRate_data()
{
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<int>("shown");
    // A stored 1000 is taken as untouched, though it is also the lowest rate the page accepts, so
    // a page opened on it shows 1200.
    QTest::newRow("untouched default opens at 1200") << 1000u << 1200;
    QTest::newRow("a stored rate is shown") << 2400u << 2400;
    QTest::newRow("a stored rate out of range is shown clamped") << 500000000u << 100000000;
}

void TestDALIPanels::openingRate()
{
    QFETCH(quint32, stored);
    QFETCH(int, shown);
    cDALIParam param;
    param.SetDivider(stored);
    cDALISetDlg page(&param);
    QCOMPARE(page.ChannelWidget()->DataRate(), shown);
    // OK without an edit keeps a stored rate.
    page.SettingOK();
    // The comparison is with the shown rate, not the stored one: OK turns 1000 into 1200 and
    // 500,000,000 into 100,000,000, and leaves 2400 as it is.
    QCOMPARE(param.GetDivider(), quint32(shown));
    // Defaults: channel 0, threshold 6000 mV and disabled, polarity D+.
    page.ChannelWidget()->SetChannel(0, 9);
    page.PolarityBox()->setCurrentIndex(1);
    // Channel and polarity were moved off their defaults just before, so the checks below fail if
    // this call does nothing.
    page.SettingDefault();
    QCOMPARE(page.ChannelWidget()->Channel(0), 0);
    QCOMPARE(page.PolarityBox()->currentIndex(), 0);
    QCOMPARE(int(page.ThresWidget()->Threshold()), 6000);
}

// The Q_OBJECT class is declared in this .cpp, so the moc output has to be included after it;
// without that include the class's meta-object code is missing and the test does not link.
LUMIDEX_TEST_MAIN(TestDALIPanels)
#include "TestDALIPanels.moc"
