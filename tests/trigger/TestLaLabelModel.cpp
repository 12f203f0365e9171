// The label table of the logic-analyzer trigger pages: its rows, texts and
// the masks its edits write at the model's level.

#include "FakeLaLabels.h"
#include "PackedField.h"
#include "TestSuites.h"

#include "trigger/core/ChannelTriggerConditions.h"
#include "trigger/core/LaLabelModel.h"
#include "trigger/core/LaTrigSettingBuild.h"
#include "trigger/ui/TriggerResources.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>

// Checks LaLabelModel against a fake label list, without any view. Empty supplies the trigger
// block a model starts from and Page the labels most tests use; the tests then edit through
// setData on the Value column, index 2. Results are read back as raw mask bits from TrigSetting,
// as condition codes, or as the text of ValueTextRole. Tests that need a model build their own
// labels and model, so no masks carry over from one to the next.
Q_DECLARE_METATYPE(QVector<int>)

namespace {

using C = ChannelTriggerConditions;

// Uses EmptyTrigSetting instead of zeroing the bytes. The tests count on clear masks here, so that
// any bit found later comes from their own edits.
LaTrigSetting Empty()
{
    LaTrigSetting s;
    EmptyTrigSetting(&s);
    return s;
}

// Gives rows 0 to 3 in this order, and the tests address them by number, so a label inserted
// earlier shifts them all. The channels overlap: Byte covers 0 to 7 and with them those of D0, D1
// and Bus, so one row's edit can change what another row shows.
FakeLaLabels Page()
{
    FakeLaLabels labels;
    labels.Add("D0", LaLabelContext::SingleChannel, {0})
        .Add("D1", LaLabelContext::SingleChannel, {1})
        .Add("Bus", LaLabelContext::ParallelBus, {4, 5, 6})
        .Add("Byte", LaLabelContext::ParallelBus, {0, 1, 2, 3, 4, 5, 6, 7});
    return labels;
}

} // namespace

class TestLaLabelModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the tests; the condition picture read in rolesAndFlags relies
    // on the resources being there.
    void initTestCase() { InitTriggerResources(); }
    void rowsByKind();
    void channelTexts_data();
    void channelTexts();
    void conditionCodes_data();
    void conditionCodes();
    void oneEdgePerLevel();
    void patterns_data();
    void patterns();
    void storesOnlyItsLevel();
    void channelsOutsideTheMasks();
    void rolesAndFlags();
    void labelListsAreCopied();
};

// Five labels give four rows: the one of unknown kind 7 is dropped, which moves "dec" up to row 2.
// A decode label without a decoder still gets its row, only with an empty channel text.
void TestLaLabelModel::rowsByKind()
{
    FakeLaLabels labels;
    labels.Add("one", 0, {1}).Add("bus", 1, {2, 3}).Add("other", 7, {9}).AddDecode("dec", {5, 6});
    labels.AddDecode("no decoder", {}, QString());
    LaLabelModel model(&labels, Empty(), 0, false);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.data(model.index(2, 0)).toString(), QString("dec"));
    QCOMPARE(model.data(model.index(2, 1)).toString(), QString("6:5"));
    QCOMPARE(model.data(model.index(3, 0), LaLabelModel::LabelKindRole).toInt(), 2);
    QCOMPARE(model.data(model.index(3, 1)).toString(), QString()); // no decoder: no channels
    // A null label list is accepted and gives an empty table.
    LaLabelModel none(nullptr, Empty(), 0, false);
    QCOMPARE(none.rowCount(), 0);
}

// The text starts with the last channel of the list, so {8, 9, 10, 11} reads 11:8. Steps of one in
// either direction fold into a range, while gaps are listed with commas. Scope channels start at
// 4096 and are shown counting from one: 4100 - 4096 = 4, hence CH5.
void TestLaLabelModel::channelTexts_data()
{
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<QString>("text");
    QTest::newRow("run up") << QVector<int>{8, 9, 10, 11} << "11:8";
    QTest::newRow("run down") << QVector<int>{11, 10, 9, 8} << "8:11";
    QTest::newRow("gaps") << QVector<int>{0, 2, 4} << "4,2,0";
    QTest::newRow("scope channel") << QVector<int>{4100} << "DSO CH5";
    QTest::newRow("none") << QVector<int>{} << "";
}

void TestLaLabelModel::channelTexts()
{
    QFETCH(QVector<int>, channels);
    QTEST(LaLabelModel::ChannelText(channels), "text");
}

// Expected bits weigh value 8, care 4, rising 2 and falling 1. A level condition needs care, and
// value then tells High (8 + 4) from Low (4); edges leave care clear, and Either is simply both
// edge bits.
void TestLaLabelModel::conditionCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("bits"); // value, care, rising, falling of channel 1
    QTest::newRow("Low") << 0 << 0b0100;
    QTest::newRow("High") << 1 << 0b1100;
    QTest::newRow("Any") << 2 << 0b0000;
    QTest::newRow("Rising") << 3 << 0b0010;
    QTest::newRow("Falling") << 4 << 0b0001;
    QTest::newRow("Either") << 5 << 0b0011;
}

void TestLaLabelModel::conditionCodes()
{
    QFETCH(int, code);
    QFETCH(int, bits);
    FakeLaLabels labels = Page();
    LaTrigSetting start = Empty();
    start.care[0].low = 1; // D0 low, kept by every edit of D1
    LaLabelModel model(&labels, start, 0, false);
    QVERIFY(model.setData(model.index(1, 2), code));
    const LaTrigSetting &s = model.TrigSetting();
    // The shifts must follow the order of the "bits" column, value in bit 3 down to falling in bit
    // 0.
    const int got = int(MaskBit(s.value[0], 1)) << 3 | int(MaskBit(s.care[0], 1)) << 2 |
                    int(MaskBit(s.rising[0], 1)) << 1 | int(MaskBit(s.falling[0], 1));
    QCOMPARE(got, bits);
    QCOMPARE(LaLabelModel::ConditionCode(s, 0, 1), code);
    // D0 still has care set and value clear, so the edit of D1 changed only its own channel.
    QCOMPARE(LaLabelModel::ConditionCode(s, 0, 0), int(C::Low));
    // Codes past the menu are refused without a change.
    QVERIFY(!model.setData(model.index(1, 2), 6));
    QVERIFY(!model.setData(model.index(1, 2), -1));
    QCOMPARE(std::memcmp(&model.TrigSetting(), &s, sizeof s), 0);
}

// Two channels of one level cannot both hold an edge: the rising edge on D1 puts D0 back from
// Falling to Any. Levels have no such limit, and the test ends with D0 High and D1 Low side by
// side.
void TestLaLabelModel::oneEdgePerLevel()
{
    FakeLaLabels labels = Page();
    LaLabelModel model(&labels, Empty(), 0, false);
    model.setData(model.index(0, 2), int(C::Falling));
    model.setData(model.index(1, 2), int(C::Rising));
    QCOMPARE(LaLabelModel::ConditionCode(model.TrigSetting(), 0, 0), int(C::Any));
    QCOMPARE(LaLabelModel::ConditionCode(model.TrigSetting(), 0, 1), int(C::Rising));
    // A level condition keeps the other channel's edge and drops its own.
    model.setData(model.index(0, 2), int(C::High));
    QCOMPARE(LaLabelModel::ConditionCode(model.TrigSetting(), 0, 1), int(C::Rising));
    model.setData(model.index(1, 2), int(C::Low));
    QCOMPARE(LaLabelModel::ConditionCode(model.TrigSetting(), 0, 1), int(C::Low));
    QCOMPARE(LaLabelModel::ConditionCode(model.TrigSetting(), 0, 0), int(C::High));
}

// Digits are right-aligned on the channel list. For 1X0b on Bus, channel 6 is high, 5 is any and 4
// is low, so value is 0x40 and care 0x40 + 0x10 = 0x50. Missing leading digits count as cared-for
// zeros: 1b on Byte gives care 0xFF. Empty or unparsable text clears care for the whole label, yet
// setData still returns true.
void TestLaLabelModel::patterns_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<quint64>("care");
    QTest::addColumn<QString>("shown");
    // Bus over 4, 5, 6: the last digit is channel 4.
    QTest::newRow("1X0b") << 2 << "1X0b" << quint64(0x40) << quint64(0x50) << "1X0b";
    QTest::newRow("short binary") << 3 << "1b" << quint64(0x01) << quint64(0xFF) << "01h";
    QTest::newRow("hex") << 3 << "A5h" << quint64(0xA5) << quint64(0xFF) << "A5h";
    QTest::newRow("empty: don't care") << 3 << "" << quint64(0) << quint64(0) << "XXh";
    QTest::newRow("unparsable: don't care") << 3 << "12b" << quint64(0) << quint64(0) << "XXh";
    // Only the first 79 characters are read: a run of ones without its
    // suffix is a decimal number, saturating.
    QTest::newRow("200 characters") << 3 << QString(200, '1') + "b" << quint64(0xFF) << quint64(0xFF) << "FFh";
}

void TestLaLabelModel::patterns()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    FakeLaLabels labels = Page();
    LaTrigSetting start = Empty();
    start.care[0].low = 0xFF; // every byte channel cared before the edit
    // Channel 4 lies in both Bus and Byte, so each tested row passes over this edge. A pattern
    // leaves it set, unlike a level condition on a single channel, which drops the channel's edge.
    start.rising[0].low = 1u << 4;
    LaLabelModel model(&labels, start, 0, false);
    QVERIFY(model.setData(model.index(row, 2), text));
    // Bus owns only channels 4 to 6; the mask drops the care bits that the start block set for
    // other channels.
    const quint64 channels = row == 2 ? 0x70 : 0xFF;
    QTEST(Packed(model.TrigSetting().value[0].low & channels), "value");
    QTEST(Packed(model.TrigSetting().care[0].low & channels), "care");
    QCOMPARE(Packed(model.TrigSetting().rising[0].low), quint64(1u << 4)); // edges untouched
    QTEST(model.data(model.index(row, 2), LaLabelModel::ValueTextRole).toString(), "shown");
}

void TestLaLabelModel::storesOnlyItsLevel()
{
    FakeLaLabels labels = Page();
    LaTrigSetting theirs;
    // A pattern of mixed bits shows both kinds of damage, bits wrongly set and bits wrongly
    // cleared.
    std::memset(&theirs, 0x3C, sizeof theirs);
    const LaTrigSetting before = theirs;
    LaTrigSetting start = Empty();
    start.levelCount[3] = 1234;
    LaLabelModel model(&labels, start, 3, false);
    model.setData(model.index(3, 2), "0Fh");
    QCOMPARE(Packed(model.TrigSetting().care[0].low), quint64(0));
    model.StoreLevel(&theirs);
    QCOMPARE(Packed(theirs.care[3].low), quint64(0xFF));
    QCOMPARE(Packed(theirs.value[3].low), quint64(0x0F));
    QCOMPARE(Packed(theirs.levelCount[3]), 1234u);
    // The caller's rising bits are replaced by the model's empty ones: the level is overwritten,
    // not merged.
    QCOMPARE(Packed(theirs.rising[3].low), quint64(0));
    // Everything else of the caller's block stays.
    LaTrigSetting check = theirs;
    // Puts the old values back into the five fields StoreLevel may write at level 3; after that, a
    // difference in any other byte fails the comparison.
    check.levelCount[3] = before.levelCount[3];
    check.value[3] = before.value[3];
    check.care[3] = before.care[3];
    check.rising[3] = before.rising[3];
    check.falling[3] = before.falling[3];
    QCOMPARE(std::memcmp(&check, &before, sizeof check), 0);
}

void TestLaLabelModel::channelsOutsideTheMasks()
{
    // An oscilloscope channel (4096 on) and a bus reaching past 127 set no
    // bit of any other channel.
    FakeLaLabels labels;
    labels.Add("scope", 0, {4096}).Add("wide", 1, {126, 127, 128, 4097});
    LaLabelModel model(&labels, Empty(), 0, false);
    // The edit is accepted although a scope channel has no bit in the masks.
    QVERIFY(model.setData(model.index(0, 2), int(C::High)));
    QVERIFY(model.setData(model.index(1, 2), "Fh"));
    const LaTrigSetting &s = model.TrigSetting();
    // A shift wrapped to 64 bits would put channels 128 and 4096 on bit 0 and 4097 on bit 1, so
    // the low word must stay empty.
    QCOMPARE(Packed(s.value[0].low), quint64(0));
    QCOMPARE(Packed(s.care[0].low), quint64(0));
    // Channels 126 and 127 are bits 62 and 63 of the high word, 126 - 64 and 127 - 64.
    QCOMPARE(Packed(s.care[0].high), quint64(3) << 62);
    QCOMPARE(Packed(s.value[0].high), quint64(3) << 62);
    // The two channels without mask bits read back as X and come first, being last in the list.
    QCOMPARE(model.data(model.index(1, 2), LaLabelModel::ValueTextRole).toString(), QString("XX11b"));
}

void TestLaLabelModel::rolesAndFlags()
{
    FakeLaLabels labels = Page();
    LaLabelModel model(&labels, Empty(), 0, false);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Value"));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
    QCOMPARE(model.flags(model.index(0, 2)), Qt::ItemIsEditable | Qt::ItemIsEnabled);
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The value cell has no display text; its pattern comes through ValueTextRole. The syntax
    // tooltip belongs to bus rows, so row 0 has none.
    QVERIFY(!model.data(model.index(0, 2)).isValid());
    QVERIFY(!model.data(model.index(0, 2), Qt::ToolTipRole).isValid());
    QVERIFY(model.data(model.index(2, 2), Qt::ToolTipRole).toString().startsWith("Syntax:\r\n\tnnh"));
    const QPixmap strip = model.data(model.index(3, 2), LaLabelModel::ConditionIconRole).value<QPixmap>();
    QCOMPARE(strip.size(), QSize(96, 16));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(!model.setData(model.index(0, 2), 1, Qt::DisplayRole));
    QCOMPARE(changed.count(), 0);
    QVERIFY(model.setData(model.index(0, 2), 1));
    QCOMPARE(changed.count(), 1);
    // Argument 1 is the bottom-right index. Editing row 0 refreshes down to the last row, because
    // other rows may share the channel or lose their edge.
    QCOMPARE(changed[0][1].toModelIndex(), model.index(3, 2));
    model.ResetTrigSetting();
    // The reset block is not all zeros: the masks are clear, but this word keeps a set bit.
    QCOMPARE(Packed(model.TrigSetting().widthWord1), quint64(0x8000000000000000ull));
    QCOMPARE(Packed(model.TrigSetting().care[0].low), quint64(0));
}

// The model must work from the lists it took when built. 7h still lands on channels 4 to 6 (0x70),
// not on channel 20, and survives the clearing of the source list.
void TestLaLabelModel::labelListsAreCopied()
{
    FakeLaLabels labels = Page();
    LaLabelModel model(&labels, Empty(), 0, false);
    labels.labels[2].channels = {20}; // the page edits its label afterwards
    labels.labels.clear();
    QVERIFY(model.setData(model.index(2, 2), "7h"));
    QCOMPARE(Packed(model.TrigSetting().care[0].low), quint64(0x70));
}

LUMIDEX_TEST_MAIN(TestLaLabelModel)
#include "TestLaLabelModel.moc"
