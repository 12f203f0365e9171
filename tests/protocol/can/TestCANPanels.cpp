// The CAN filter panel and settings page offscreen: Apply writes the
// panel's ranges and boxes into the filter block, an update shows them
// again; the page writes the parameter block only on OK.

#include "TestSuites.h"

#include "protocol/can/core/CANLayout.h"
#include "protocol/can/core/cCANFilter.h"
#include "protocol/can/core/cCANParam.h"
#include "protocol/can/ui/CANFilterWidget.h"
#include "protocol/can/ui/cCANSetDlg.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/ui/cChannelWidget.h"
#include "protocol/ui/cThresWidget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using namespace CANLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Looks up a line edit by object name. findChild gives null when nothing of that type has the
// name, and callers dereference the result at once, so the names must match the panel's.
QLineEdit *Edit(QWidget *panel, const char *name)
{
    return panel->findChild<QLineEdit *>(QString::fromLatin1(name));
}

QCheckBox *Box(QWidget *panel, const char *name)
{
    return panel->findChild<QCheckBox *>(QString::fromLatin1(name));
}

// Bounds come out in unpadded lower-case hex with "!" for an inverted range: 0x1F to 0x2A inverted
// reads "!1f-2a". A range that is off hides its bounds, so leftover values in them do not matter
// to a compare.
QString RangeText(const cCANFilter::Range &r)
{
    if (!r.on)
        return QStringLiteral("off");
    return QStringLiteral("%1%2-%3").arg(r.inverted ? QStringLiteral("!") : QString()).arg(r.low, 0, 16).arg(r.high, 0, 16);
}
} // namespace

// Each slot builds its own filter or parameter object, so no state passes between tests. Qt Test
// pairs a slot with its rows by name: applyWritesRanges_data feeds applyWritesRanges.
class TestCANPanels : public QObject
{
    Q_OBJECT
private slots:
    void applyWritesRanges_data();
    void applyWritesRanges();
    void reopenShowsWhatWasApplied();
    void clearSwitchesOff();
    void settingOk_data();
    void settingOk();
};

void TestCANPanels::applyWritesRanges_data()
{
    QTest::addColumn<QStringList>("fields"); // from1 to1 from2 to2 lenFrom lenTo
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("enabled");

    // An empty From beside a filled To still switches the range on, with 0 as the lower bound.
    QTest::newRow("only To: from 0") << QStringList{"", "7FF", "", "", "", ""} << "0-7ff" << "off" << "off" << true;
    // An empty To becomes 0x1fffffff, the largest 29-bit identifier.
    QTest::newRow("only From: up to the largest identifier")
        << QStringList{"100", "", "", "", "", ""} << "100-1fffffff" << "off" << "off" << true;
    QTest::newRow("From above To swapped") << QStringList{"", "", "300", "200", "", ""} << "off" << "200-300" << "off"
                                           << true;
    // Lengths pass through RangeText too, so the upper bound 15 is expected as "f".
    QTest::newRow("length only From: up to 15") << QStringList{"", "", "", "", "4", ""} << "off" << "off" << "4-f"
                                                << true;
    QTest::newRow("length swapped") << QStringList{"", "", "", "", "9", "2"} << "off" << "off" << "2-9" << true;
    // "zz" does not convert and counts as 0, yet it is not treated as empty. The "10" beside it is
    // hex, giving 0 to 0x10.
    QTest::newRow("text that is no number reads 0") << QStringList{"zz", "10", "", "", "", ""} << "0-10" << "off"
                                                    << "off" << true;
    QTest::newRow("everything empty leaves the filter off") << QStringList{"", "", "", "", "", ""} << "off" << "off"
                                                            << "off" << false;
}

void TestCANPanels::applyWritesRanges()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, length);
    QFETCH(bool, enabled);
    // The panel is given the filter's address, so the filter is declared first and thereby
    // destroyed last.
    cCANFilter filter(nullptr);
    filter.ResetBlock();
    CANFilterWidget panel(&filter);
    // The names stand in the order of the "fields" column. The loop pairs the two by index, so a
    // change to one list needs the same change in the other and in the count 6.
    const char *const names[] = {"m_edIDFrom1", "m_edIDTo1", "m_edIDFrom2", "m_edIDTo2", "m_cbLenFrom", "m_cbLenTo"};
    for (int i = 0; i < 6; ++i)
        Edit(&panel, names[i])->setText(fields[i]);
    panel.FilterApply();
    QCOMPARE(RangeText(filter.IdRange(0)), first);
    QCOMPARE(RangeText(filter.IdRange(1)), second);
    QCOMPARE(RangeText(filter.LengthRange()), length);
    QCOMPARE(filter.Enabled(), enabled);
}

void TestCANPanels::reopenShowsWhatWasApplied()
{
    cCANFilter filter(nullptr);
    filter.ResetBlock();
    {
        // The inner scope destroys this panel before the second one is built, so what the second
        // shows can only have come from the filter block.
        CANFilterWidget panel(&filter);
        Edit(&panel, "m_edIDFrom1")->setText(QStringLiteral("1F"));
        Edit(&panel, "m_edIDTo1")->setText(QStringLiteral("2a"));
        Box(&panel, "m_cbIDNot1")->setChecked(true);
        Edit(&panel, "m_cbLenFrom")->setText(QStringLiteral("3"));
        Box(&panel, "m_cbLenNot")->setChecked(true);
        Box(&panel, "m_cbExtendFrame")->setChecked(true);
        Box(&panel, "m_cbError")->setChecked(true);
        panel.FilterApply();
    }
    // Only the extended box was checked, which gives 2. The standard box alone gives 1, as
    // clearSwitchesOff shows.
    QCOMPARE(filter.FormatBits(), 2);
    QVERIFY(filter.HideErrors());
    CANFilterWidget reopened(&filter);
    reopened.FilterUpdate2UI();
    // Identifiers are shown in lower-case hex, padded with blanks to four places: "1F" comes back
    // as two blanks and "1f".
    QCOMPARE(Edit(&reopened, "m_edIDFrom1")->text(), QStringLiteral("  1f"));
    QCOMPARE(Edit(&reopened, "m_edIDTo1")->text(), QStringLiteral("  2a"));
    QVERIFY(Box(&reopened, "m_cbIDNot1")->isChecked());
    // The second range was never filled in, so its field stays empty instead of showing 0.
    QCOMPARE(Edit(&reopened, "m_edIDFrom2")->text(), QString());
    QCOMPARE(Edit(&reopened, "m_cbLenFrom")->text(), QStringLiteral("3"));
    // The empty upper length was stored as 15, and the panel now shows that bound. Lengths are
    // shown in decimal, unlike the identifiers.
    QCOMPARE(Edit(&reopened, "m_cbLenTo")->text(), QStringLiteral("15"));
    QVERIFY(Box(&reopened, "m_cbLenNot")->isChecked());
    QVERIFY(Box(&reopened, "m_cbExtendFrame")->isChecked());
    QVERIFY(!Box(&reopened, "m_cbStandardFrame")->isChecked());
    QVERIFY(Box(&reopened, "m_cbError")->isChecked());
    // Filling the widgets from the block must not count as an edit by the user.
    QVERIFY(!reopened.IsChanged());
    // Applying what the panel shows writes the same block again.
    QByteArray before(reinterpret_cast<const char *>(filter.Block()), kFilterSize);
    // The blank-padded identifiers have to read back as the same numbers, or this second apply
    // would alter the block.
    reopened.FilterApply();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(filter.Block()), kFilterSize), before);
}

void TestCANPanels::clearSwitchesOff()
{
    cCANFilter filter(nullptr);
    filter.ResetBlock();
    CANFilterWidget panel(&filter);
    Box(&panel, "m_cbStandardFrame")->setChecked(true);
    panel.FilterApply();
    QVERIFY(filter.Enabled());
    panel.FilterClear();
    QVERIFY(!filter.Enabled());
    QVERIFY(!Box(&panel, "m_cbStandardFrame")->isChecked());
    // The format bits still read 1 with the box unchecked and the filter off, so they do not tell
    // by themselves whether the filter is active.
    QCOMPARE(filter.FormatBits(), 1);
}

void TestCANPanels::settingOk_data()
{
    QTest::addColumn<quint32>("capabilities");
    QTest::addColumn<bool>("canPort");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("portFlag");
    QTest::addColumn<quint32>("storedRate");

    // Rates outside 1000 to 10,000,000 are stored as the nearer limit; this row and the next take
    // one from each side.
    QTest::newRow("rate 500 stored as 1000") << 320u << false << 500 << 0 << 1000u;
    QTest::newRow("rate 20,000,000 stored as 10,000,000") << 320u << false << 20000000 << 0 << 10000000u;
    QTest::newRow("CAN port on model 322") << 322u << true << 250000 << 1 << 250000u;
    QTest::newRow("CAN port on both-port model 303") << 303u << true << 250000 << 1 << 250000u;
    // The port is asked for here as well, but the model has none, so the flag must stay 0 and the
    // line channel is used.
    QTest::newRow("no CAN port on 321: flag stays 0") << 321u << true << 250000 << 0 << 250000u;
}

void TestCANPanels::settingOk()
{
    QFETCH(quint32, capabilities);
    QFETCH(bool, canPort);
    QFETCH(int, rate);
    QFETCH(int, portFlag);
    QFETCH(quint32, storedRate);
    cCANParam param;
    // The model number goes into the block before the page is built, so that the page finds it
    // whenever it decides which port to offer.
    Block::Write<quint32>(param.Block(), Block::SlotStampOffset, capabilities);
    const QByteArray before(reinterpret_cast<const char *>(param.Block()), kParamSize);
    cCANSetDlg page(&param);
    // Building the page must leave the parameter block untouched, since only SettingOK may write
    // to it.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(param.Block()), kParamSize), before);
    QCOMPARE(page.ChannelWidget()->DataRate(), 500000);
    page.ChannelWidget()->SetPortSelection(canPort);
    page.ChannelWidget()->SetChannel(0, 3);
    page.ChannelWidget()->SetDataRate(rate);
    page.ThresWidget()->SetThreshold(1200);
    page.SettingOK();
    const quint8 *b = param.Block();
    QCOMPARE(int(b[Block::PortFlagOffset]), portFlag);
    QCOMPARE(param.GetDivider(), storedRate);
    // The sample rate follows the stored rate, not the typed one: 500 is stored as 1000 and gives
    // 16000.
    QCOMPARE(param.GetSampleRate(), quint64(16) * storedRate);
    QCOMPARE(param.Channel(), 3);
    QCOMPARE(Block::Read<qint32>(b, kOptionBitOffset), 5);
    if (portFlag) {
        // With the port in use the channel mask has bit 15 alone, although channel 3 remains
        // stored as the line channel.
        QCOMPARE(Block::Read<quint16>(b, Block::PortChannelMaskOffset), quint16(0x8000));
        // The 1200 set on the page is not taken over for the port; the default threshold is
        // stored.
        QCOMPARE(param.Threshold(), kDefaultThreshold);
    } else {
        // Channel 3 sets bit 3 of the first mask word, 1 << 3 = 8, and leaves the second word
        // empty.
        QCOMPARE(Block::Read<quint64>(b, Block::AllOnes1Offset), quint64(8));
        QCOMPARE(Block::Read<quint64>(b, Block::AllOnes2Offset), quint64(0));
        QCOMPARE(param.Threshold(), 1200);
    }
    // Defaults: the CAN port choice, channel 0, threshold 1600 and disabled.
    page.SettingDefault();
    // The defaults are checked in the widgets: the channel goes back from 3 to 0 and the threshold
    // from 1200 to 1600.
    QCOMPARE(page.ChannelWidget()->Channel(0), 0);
    QCOMPARE(int(page.ThresWidget()->Threshold()), 1600);
}

LUMIDEX_TEST_MAIN(TestCANPanels)
#include "TestCANPanels.moc"
