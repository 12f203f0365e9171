// The USB PD settings page and filter panel offscreen: the page shows the
// stored block, refuses a data rate the device block cannot use (red, not
// stored) and writes the block only on OK; the panel hides the checked
// ordered-set kinds and message types, and a press flips every selected
// item of its list.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"
#include "USBPDNotation.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"
#include "protocol/usbpd/core/USBPDLayout.h"
#include "protocol/usbpd/core/cUSBPDFilter.h"
#include "protocol/usbpd/core/cUSBPDParam.h"
#include "protocol/usbpd/ui/USBPDFilterWidget.h"
#include "protocol/usbpd/ui/cUSBPDSetDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace USBPDLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Operates the settings page and the filter panel as a user would, by setting controls, clicking
// and pressing OK or Apply, then reads the stored blocks and the visible rows. Page and panel work
// on the parameter and filter objects of one module, which init() makes new for every test and
// data row. The page tests follow values from block to controls and back. The panel tests first
// run fixed traffic where rows matter, then follow check marks into the filter block and on to the
// shown rows.
QLineEdit *USBPDRateEdit(cUSBPDSetDlg &page)
{
    // Looks the edit up by object name, so renaming it in the widget makes this return null;
    // freshPage() checks for that.
    return page.ChannelWidget()->findChild<QLineEdit *>(QStringLiteral("m_DataRateEdit"));
}

QCheckBox *USBPDShow5b(cUSBPDSetDlg &page)
{
    return page.findChild<QCheckBox *>(QStringLiteral("m_CK_5b"));
}

QByteArray USBPDBlockBytes(const cUSBPDParam &param)
{
    // The bytes are copied, so a result taken earlier keeps its values while the live block
    // changes.
    return QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize);
}

// Checks the items of a list named in `texts` ("|"-separated).
void USBPDCheckItems(QListWidget *list, const QString &texts, Qt::CheckState state = Qt::Checked)
{
    // An empty text names no items, so data rows can leave a list alone by giving an empty string.
    for (const QString &text : texts.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // The match must be exact, or SOP would also find SOP' and the other names that begin with
        // it.
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
        // A failure here is recorded but leaves only this helper; the calling test goes on.
        QVERIFY2(items.size() == 1, qPrintable(text));
        items.first()->setCheckState(state);
    }
}

// The check marks of a list as "x" checked, "." not, one letter an item.
QString USBPDMarks(const QListWidget *list)
{
    QString marks;
    for (int i = 0; i < list->count(); ++i)
        marks += list->item(i)->checkState() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('.');
    return marks;
}

// A GoodCRC, a Hard Reset, a Source_Capabilities of two PDOs (two rows), a
// GoodCRC from SOP' and a reserved control type: six rows.
const char kUSBPDPanelTraffic[] =
    "SOP h0041 d00000000 E HardReset E SOP h21A1 d0001912C d0002D0C8 d00000000 E "
    "SOP' h0041 d00000000 E SOP h0040 d00000000 E";
} // namespace

// Holds the module that every test shares with its page or panel. Pages and panels are locals of
// the test functions, so they are gone before cleanup() destroys the objects they point to.
class TestUSBPDPanels : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so a block changed by one
    // row cannot reach the next.
    void init() { m_module.reset(new ProtocolBusFixture(kReportedId)); }
    void cleanup() { m_module.reset(); }

    void freshPage();
    void pageShowsTheStoredBlock();
    void okStores_data();
    void okStores();
    void cancelChangesNothing();
    void defaultsOnThePage();

    void applyHides_data();
    void applyHides();
    void pressFlipsEverySelectedItem_data();
    void pressFlipsEverySelectedItem();
    void clearShowsEverything();
    void storedBlockChecksItsItems_data();
    void storedBlockChecksItsItems();

private:
    // The cast is unchecked and holds because init() always selects the USB PD module. The pointer
    // belongs to that module and must not be kept past cleanup().
    cUSBPDParam *Param() const { return static_cast<cUSBPDParam *>(m_module->module.Param()); }
    cUSBPDFilter *Filter() const { return static_cast<cUSBPDFilter *>(m_module->module.Filter()); }

    std::unique_ptr<ProtocolBusFixture> m_module;
};

void TestUSBPDPanels::freshPage()
{
    cUSBPDSetDlg page(Param());
    QCOMPARE(page.ChannelWidget()->Channel(0), 0);
    QVERIFY(USBPDRateEdit(page));
    QCOMPARE(USBPDRateEdit(page)->text(), QStringLiteral("300"));
    // The edit shows Kbps while the widget reports the stored form, twice that in bits per second:
    // 300 becomes 600000.
    QCOMPARE(page.ChannelWidget()->DataRate(), 600000);
    QVERIFY(page.DataRateAccepted());
    QVERIFY(USBPDRateEdit(page)->styleSheet().isEmpty());
    QCOMPARE(page.ThresWidget()->Threshold(), 550);
    QVERIFY(USBPDShow5b(page) && !USBPDShow5b(page)->isChecked());
    QCOMPARE(page.ChannelWidget()->SignalLabel(0)->text(), QStringLiteral("CC"));
    // The live reading is the CC line's, at the decoder's line bit.
    QCOMPARE(page.ChannelWidget()->CaptureChannelBits, kLineBit);
    QCOMPARE(page.ChannelWidget()->DataRateMode(), 4);
}

void TestUSBPDPanels::pageShowsTheStoredBlock()
{
    // The block is filled before the page is built and no update call follows, so the constructor
    // has to load the controls by itself.
    Param()->SetCcChannel(5);
    QVERIFY(Param()->SetDataRate(500000));
    Param()->SetShowSymbols(true);
    Param()->SetThreshold(1200);
    cUSBPDSetDlg page(Param());
    QCOMPARE(page.ChannelWidget()->Channel(0), 5);
    QCOMPARE(USBPDRateEdit(page)->text(), QStringLiteral("250"));
    QVERIFY(USBPDShow5b(page)->isChecked());
    QCOMPARE(page.ThresWidget()->Threshold(), 1200);
}

void TestUSBPDPanels::okStores_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<bool>("show5b");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint32>("storedRate");
    QTest::addColumn<quint64>("mask");

    // Stored rates are twice the typed Kbps, so 300 is stored as 600000, and the mask has the one
    // bit of the channel set: channel 3 gives 8, channel 15 gives 0x8000.
    QTest::newRow("as shown") << 0 << "300" << false << true << quint32(600000) << quint64(1);
    QTest::newRow("250 Kbps") << 0 << "250" << false << true << quint32(500000) << quint64(1);
    QTest::newRow("channel 3") << 3 << "300" << true << true << quint32(600000) << quint64(8);
    QTest::newRow("channel 15") << 15 << "300" << false << true << quint32(600000) << quint64(0x8000);
    // This row and the next sit on the two limits, 2000 and 10000000 as stored, and both ends are
    // accepted.
    QTest::newRow("1 Kbps, the least") << 0 << "1" << false << true << quint32(2000) << quint64(1);
    QTest::newRow("5000 Kbps, the sample rate")
        << 0 << "5000" << false << true << quint32(10000000) << quint64(1);
    // A rate the device block cannot divide by: red, and the block keeps
    // its rate.
    QTest::newRow("below 1 Kbps") << 0 << "0.5" << false << false << quint32(700000) << quint64(1);
    // Refused rows expect 700000, the rate okStores() puts in the block beforehand and no accepted
    // row uses.
    QTest::newRow("0") << 0 << "0" << false << false << quint32(700000) << quint64(1);
    QTest::newRow("negative") << 0 << "-300" << false << false << quint32(700000) << quint64(1);
    // Typed 5000.5 means 10001000, just over the upper limit of 10000000.
    QTest::newRow("above the sample rate")
        << 0 << "5000.5" << false << false << quint32(700000) << quint64(1);
    // Channel 2 with mask 4 shows that a refused rate holds back only itself; the other settings
    // are still stored.
    QTest::newRow("no number") << 2 << "fast" << false << false << quint32(700000) << quint64(4);
    QTest::newRow("empty") << 0 << "" << false << false << quint32(700000) << quint64(1);
}

void TestUSBPDPanels::okStores()
{
    QFETCH(int, channel);
    QFETCH(QString, rateText);
    QFETCH(bool, show5b);
    QFETCH(bool, accepted);
    QFETCH(quint32, storedRate);
    QFETCH(quint64, mask);

    // A stored block of another sample rate and data rate, the second mask
    // and the bit number changed: OK writes the page's own values.
    QVERIFY(Param()->SetDataRate(700000));
    // At this sample rate 5000.5 Kbps would fit, yet the table expects it refused: the page judges
    // a rate by the default sample rate it is going to store.
    Param()->SetSampleRate(50000000);
    // Points into the live block, so the reads after OK see the new values without fetching it
    // again.
    quint8 *b = Param()->Block();
    // Neither this mask nor the bit number below has a control set by the test, so only OK itself
    // can bring them to the expected values.
    Block::Write<quint64>(b, kSecondMaskOffset, 0x55);
    Block::Write<qint32>(b, kBitNumberOffset, 3);

    cUSBPDSetDlg page(Param());
    page.ChannelWidget()->SetChannel(0, channel);
    USBPDRateEdit(page)->setText(rateText);
    USBPDShow5b(page)->setChecked(show5b);
    page.ThresWidget()->SetThreshold(800);
    // Acceptance and the red colour follow the text as it is edited, before OK is pressed.
    QCOMPARE(page.DataRateAccepted(), accepted);
    QCOMPARE(USBPDRateEdit(page)->styleSheet().contains(QLatin1String("red")), !accepted);
    // OK is called for refused rates as well, to prove that the old rate survives it.
    page.SettingOK();

    QCOMPARE(Block::Read<qint32>(b, kCcChannelOffset), channel);
    QCOMPARE(Block::Read<quint64>(b, kChannelMaskOffset), mask);
    QCOMPARE(Block::Read<quint64>(b, kSecondMaskOffset), quint64(0));
    QCOMPARE(Block::Read<quint32>(b, kDataRateOffset), storedRate);
    QCOMPARE(b[kShow5bOffset], quint8(show5b ? 1 : 0));
    QCOMPARE(b[Block::PortFlagOffset], quint8(0));
    QCOMPARE(Block::Read<qint32>(b, kBitNumberOffset), kDefaultBitNumber);
    QCOMPARE(Block::Read<qint16>(b, kThresholdOffset), qint16(800));
    QCOMPARE(Block::Read<quint64>(b, kSampleRateOffset), kDefaultSampleRate);
}

void TestUSBPDPanels::cancelChangesNothing()
{
    const QByteArray before = USBPDBlockBytes(*Param());
    {
        // The page lives in an inner scope, so the comparison also covers anything written while
        // it is being destroyed.
        cUSBPDSetDlg page(Param());
        page.ChannelWidget()->SetChannel(0, 7);
        USBPDRateEdit(page)->setText(QStringLiteral("100"));
        USBPDShow5b(page)->setChecked(true);
        page.ThresWidget()->SetThreshold(1500);
        // Defaults are loaded between two edits to show that this, too, changes only the controls
        // and not the block.
        page.SettingDefault();
        page.ChannelWidget()->SetChannel(0, 9);
        page.SettingCancel();
    }
    QCOMPARE(USBPDBlockBytes(*Param()), before);
}

void TestUSBPDPanels::defaultsOnThePage()
{
    // Each setting starts away from its default, so a control that SettingDefault() missed would
    // keep its old value and fail.
    Param()->SetCcChannel(5);
    QVERIFY(Param()->SetDataRate(500000));
    Param()->SetShowSymbols(true);
    Param()->SetThreshold(1200);
    cUSBPDSetDlg page(Param());
    page.SettingDefault();
    QCOMPARE(page.ChannelWidget()->Channel(0), 0);
    QCOMPARE(USBPDRateEdit(page)->text(), QStringLiteral("300"));
    QVERIFY(!USBPDShow5b(page)->isChecked());
    QCOMPARE(page.ThresWidget()->Threshold(), 550);
    // Loading the defaults has only filled the page; they reach the block with this call.
    page.SettingOK();
    QCOMPARE(Param()->CcChannel(), 0);
    QCOMPARE(Param()->DataRate(), kDefaultDataRate);
    QVERIFY(!Param()->ShowSymbols());
    QCOMPARE(Param()->Threshold(), kDefaultThreshold);
}

void TestUSBPDPanels::applyHides_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QString>("messages");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("kindsOn");
    QTest::addColumn<bool>("codesOn");

    // The shown text has one letter a row, y for visible and n for hidden, in traffic order:
    // GoodCRC, Hard Reset, two Source_Capabilities rows, GoodCRC from SOP', reserved type.
    QTest::newRow("nothing checked") << ""
                                     << ""
                                     << "yyyyyy" << false << false;
    QTest::newRow("Hard Reset") << "Hard Reset"
                                << ""
                                << "ynyyyy" << true << false;
    // Rows 1, 3, 4 and 6 go. Row 4 has no kind of its own and follows row 3, while the SOP' packet
    // in row 5 is another kind and stays.
    QTest::newRow("SOP hides its later rows") << "SOP"
                                              << ""
                                              << "nynnyn" << true << false;
    // The last row is a reserved type and still stays visible, although checking the item does
    // switch the message list on.
    QTest::newRow("\"Reserved\" alone hides nothing") << ""
                                                      << "Reserved"
                                                      << "yyyyyy" << false << true;
    // The message list ignores the ordered set, so rows 1 and 5 both go.
    QTest::newRow("GoodCRC from every SOP") << ""
                                            << "GoodCRC"
                                            << "nyyyny" << false << true;
    QTest::newRow("a message hides its later objects") << ""
                                                       << "Source_Capabilities"
                                                       << "yynnyy" << false << true;
    QTest::newRow("both lists") << "Hard Reset|SOP'"
                                << "Reserved|Source_Capabilities"
                                << "ynnnny" << true << true;
}

void TestUSBPDPanels::applyHides()
{
    QFETCH(QString, kinds);
    QFETCH(QString, messages);
    QFETCH(QString, shown);
    QFETCH(bool, kindsOn);
    QFETCH(bool, codesOn);

    ProtocolBusFixture &f = *m_module;
    f.Run(USBPDWords(QString::fromLatin1(kUSBPDPanelTraffic)));
    // Five packets give six rows; the shown strings depend on this number, so it is checked first.
    QCOMPARE(f.store.records.size(), size_t(6));
    USBPDFilterWidget panel(Filter());
    USBPDCheckItems(panel.SOPList(), kinds);
    USBPDCheckItems(panel.MessageTypeList(), messages);
    panel.FilterApply();
    QVERIFY(!panel.IsChanged());
    QCOMPARE(f.Shown(), shown);
    // Fetched once and used again after the second Apply, so the block has to stay at the same
    // address.
    const quint8 *b = Filter()->Block();
    QCOMPARE(b[kFilterKindsOnOffset] != 0, kindsOn);
    QCOMPARE(b[kFilterCodesOnOffset] != 0, codesOn);
    // Apply switches the filter on as soon as either list has a checked item.
    QCOMPARE(b[kFilterEnabledOffset] != 0, kindsOn || codesOn);
    // Each checked item at the entry of its row.
    for (int i = 0; i < kFilterKindEntries; ++i) {
        // The block has more entries than the list has items, so the index is compared with the
        // count before item() is used. Entries past the items must be empty.
        const bool checked =
            i < panel.SOPList()->count() && panel.SOPList()->item(i)->checkState() == Qt::Checked;
        QCOMPARE(Block::Read<qint32>(b, kFilterKindsOffset + 4 * i), checked ? i : kFilterEmpty);
    }
    for (int i = 0; i < kFilterCodeEntries; ++i) {
        const bool checked = i < panel.MessageTypeList()->count() &&
                             panel.MessageTypeList()->item(i)->checkState() == Qt::Checked;
        // An entry holds the message code of its row, not the row number; for kinds the two are
        // the same.
        QCOMPARE(Block::Read<qint32>(b, kFilterCodesOffset + 4 * i),
                 checked ? USBPDFilterWidget::kMessageCodes[i] : kFilterEmpty);
    }

    // Unchecked and applied again: every row shown again, the filter still
    // switched on (only Clear switches it off).
    USBPDCheckItems(panel.SOPList(), kinds, Qt::Unchecked);
    USBPDCheckItems(panel.MessageTypeList(), messages, Qt::Unchecked);
    panel.FilterApply();
    QCOMPARE(f.Shown(), QStringLiteral("yyyyyy"));
    // With nothing checked from the start the filter was never switched on, so here it has to be
    // off still.
    QCOMPARE(b[kFilterEnabledOffset] != 0, kindsOn || codesOn);
}

void TestUSBPDPanels::pressFlipsEverySelectedItem_data()
{
    QTest::addColumn<bool>("messageList");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last"); // the item pressed with Shift
    QTest::addColumn<QString>("after");

    QTest::newRow("three unchecked") << false << "......." << 1 << 3 << ".xxx...";
    // Each item turns to its own opposite instead of all taking one state: x.x becomes .x. for the
    // first three.
    QTest::newRow("three of both states") << false << "x.x...." << 0 << 2 << ".x.....";
    QTest::newRow("one alone") << false << "......." << 5 << 5 << ".....x.";
    // The last two of 36 items lie far down the list, so this row also covers a list that has to
    // be scrolled.
    QTest::newRow("a range of messages") << true << QString(36, QLatin1Char('.')) << 34 << 35
                                         << QString(34, QLatin1Char('.')) + QStringLiteral("xx");
}

void TestUSBPDPanels::pressFlipsEverySelectedItem()
{
    QFETCH(bool, messageList);
    QFETCH(QString, before);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, after);

    USBPDFilterWidget panel(Filter());
    panel.show();
    // Clicks are aimed at item rectangles, which are reliable only once the window is shown and
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QListWidget *list = messageList ? panel.MessageTypeList() : panel.SOPList();
    // The text must have one mark for each item, as the loop below uses its positions to index the
    // list.
    QCOMPARE(list->count(), before.size());
    for (int i = 0; i < before.size(); ++i)
        list->item(i)->setCheckState(before[i] == QLatin1Char('x') ? Qt::Checked : Qt::Unchecked);
    // A press on the first item, then one with Shift on the last: the
    // second press flips the whole range it selects.
    list->scrollToItem(list->item(first));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(first)).center());
    // The first press may already have flipped its item. Setting the mark back leaves the item
    // selected as the start of the range, so the result shows the second press alone.
    list->item(first)->setCheckState(before[first] == QLatin1Char('x') ? Qt::Checked : Qt::Unchecked);
    // The item may be outside the visible area, where a click on its rectangle would miss it.
    list->scrollToItem(list->item(last));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      list->visualItemRect(list->item(last)).center());
    // The range includes both ends: items 1 to 3 make 3 - 1 + 1 = 3.
    QCOMPARE(list->selectedItems().size(), last - first + 1);
    QCOMPARE(USBPDMarks(list), after);
    QVERIFY(panel.IsChanged());
}

void TestUSBPDPanels::clearShowsEverything()
{
    ProtocolBusFixture &f = *m_module;
    f.Run(USBPDWords(QString::fromLatin1(kUSBPDPanelTraffic)));
    USBPDFilterWidget panel(Filter());
    USBPDCheckItems(panel.SOPList(), QStringLiteral("SOP|Hard Reset"));
    USBPDCheckItems(panel.MessageTypeList(), QStringLiteral("GoodCRC"));
    panel.FilterApply();
    // SOP hides rows 1, 3, 4 and 6, Hard Reset row 2, and GoodCRC the SOP' packet in row 5, so
    // every choice is needed to empty the table.
    QCOMPARE(f.Shown(), QStringLiteral("nnnnnn"));
    // Clear takes effect by itself: the rows come back and the filter goes off without another
    // Apply.
    panel.FilterClear();
    QCOMPARE(USBPDMarks(panel.SOPList()), QStringLiteral("......."));
    QVERIFY(!USBPDMarks(panel.MessageTypeList()).contains(QLatin1Char('x')));
    QCOMPARE(Filter()->Block()[kFilterEnabledOffset], quint8(0));
    QCOMPARE(f.Shown(), QStringLiteral("yyyyyy"));
    QVERIFY(!panel.IsChanged());
}

void TestUSBPDPanels::storedBlockChecksItsItems_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("kindsOn");
    QTest::addColumn<bool>("codesOn");
    QTest::addColumn<QString>("sopMarks");
    QTest::addColumn<QString>("messageMarks"); // the first eight items

    // Kind entries 1 and 5 and 15 (past the items); code entries 2 and 100
    // (past the items).
    QTest::newRow("both lists") << true << true << true << ".x...x."
                                << "..x.....";
    QTest::newRow("kinds only") << true << true << false << ".x...x."
                                << "........";
    QTest::newRow("codes only") << true << false << true << "......."
                                << "..x.....";
    // The enabled switch outranks the two list switches: with it off, no stored entry is shown as
    // checked.
    QTest::newRow("filter off") << false << true << true << "......."
                                << "........";
}

void TestUSBPDPanels::storedBlockChecksItsItems()
{
    QFETCH(bool, enabled);
    QFETCH(bool, kindsOn);
    QFETCH(bool, codesOn);
    QFETCH(QString, sopMarks);
    QFETCH(QString, messageMarks);

    QVector<int> kinds(kFilterKindEntries, kFilterEmpty);
    // Marks go by the place of an entry in the list, so entries 1 and 5 check items 1 and 5.
    kinds[1] = 1;
    kinds[5] = 5;
    // Value 3 is a valid kind but stands in an entry past the seven items, and item 3 must stay
    // unchecked.
    kinds[15] = 3;
    QVector<int> codes(kFilterCodeEntries, kFilterEmpty);
    codes[2] = 18;
    // Code 49 has an item of its own, yet from entry 100 it must not check it; the test on the
    // marks after the first eight covers that as well.
    codes[100] = 49;
    Filter()->SetHiddenKinds(kinds, kindsOn);
    Filter()->SetHiddenCodes(codes, codesOn);
    Filter()->SetEnabled(enabled);
    // A copy taken before the panel exists, so a change made by building it or by loading the
    // marks would show in the last comparison.
    const QByteArray stored(reinterpret_cast<const char *>(Filter()->Block()), kFilterSize);

    USBPDFilterWidget panel(Filter());
    panel.FilterUpdate2UI();
    QCOMPARE(USBPDMarks(panel.SOPList()), sopMarks);
    QCOMPARE(USBPDMarks(panel.MessageTypeList()).left(8), messageMarks);
    QVERIFY(!USBPDMarks(panel.MessageTypeList()).mid(8).contains(QLatin1Char('x')));
    // Showing a block leaves it as it was.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(Filter()->Block()), kFilterSize), stored);
}

LUMIDEX_TEST_MAIN(TestUSBPDPanels)
#include "TestUSBPDPanels.moc"
