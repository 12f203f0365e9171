/*
 * Checks BusSettingEdit through its public calls, with no window involved. A slot builds a bus
 * record with the helpers below, opens an edit on the record's info for a device of a given
 * channel count, and then works the edit as the dialog's controls would. Entry 0 is the least
 * significant signal and the highest entry the most significant. Apply writes the signal count,
 * the channel list and the flags into a record, which is where the results are read back. Slots
 * share no state, so they can run in any order.
 */
#include "TestSuites.h"

#include "lapage/core/BusSettingEdit.h"
#include "waveform/core/ChInfoCopy.h"

#include <QtTest>

#include <vector>

namespace {

// The flags go in raw, so a test can also set bits beyond the two that the edit writes back.
ChInfoCopy Bus(const std::vector<qint32> &channels, quint32 flags)
{
    ChInfoCopy bus;
    bus.info.iLabelType = LABEL_BUS;
    bus.info.u32Flags = flags;
    bus.SetChannels(channels);
    return bus;
}

// Takes a snapshot by value, entry 0 first, so it can be compared with the edit after later
// changes.
QList<int> Entries(const BusSettingEdit &edit, int count)
{
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list << edit.Channel(i);
    return list;
}

std::vector<qint32> Range(int first, int count)
{
    std::vector<qint32> list;
    for (int i = 0; i < count; ++i)
        list.push_back(first + i);
    return list;
}

} // namespace

// The bus settings rules: the Quick Setup fill, the user-defined list, the
// bit order swap, the signal count bounds, the button grid and what OK
// writes into the label.
class TestBusSettingEdit : public QObject
{
    Q_OBJECT

private slots:
    void quickSetupFromTheMostSignificantSignal();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so the two names must change together.
    void swapTwiceGivesTheListBack_data();
    void swapTwiceGivesTheListBack();
    void buttonGridAndBounds_data();
    void buttonGridAndBounds();
    void okWritesListAndTwoFlags();
    void recordsThatDoNotFit_data();
    void recordsThatDoNotFit();
};

void TestBusSettingEdit::quickSetupFromTheMostSignificantSignal()
{
    // 0x03 has neither of the two bits the edit uses (0xC0 together), so the edit opens in Quick
    // Setup.
    ChInfoCopy bus = Bus(Range(0, 8), 0x03);
    BusSettingEdit edit(bus.info, 16);
    QVERIFY(edit.QuickSetup());
    QVERIFY(!edit.ButtonEnabled(6));
    QVERIFY(edit.ButtonEnabled(7));
    // In Quick Setup the top signal's button sets the whole list. Entry 7 gets channel 2, entries
    // 6 and 5 get 1 and 0, then the count wraps at 16 channels: entry 4 gets 15 and entry 0 gets
    // 11.
    edit.ChooseChannel(7, 2);
    // Entries 7 down to 0.
    QCOMPARE(Entries(edit, 8), (QList<int>{11, 12, 13, 14, 15, 0, 1, 2}));
    // The entries past the signals are what added signals get.
    QCOMPARE(edit.Channel(8), 3);
    edit.AddSignal();
    QCOMPARE(edit.SignalCount(), 9);
    QCOMPARE(edit.Channel(8), 3);

    // User defined keeps the channels; a button chooses for itself.
    edit.SetQuickSetup(false);
    edit.ChooseChannel(0, 9);
    QCOMPARE(edit.Channel(0), 9);
    QCOMPARE(edit.Channel(1), 12);
    // Back to Quick Setup: filled again from the most significant signal.
    edit.SetQuickSetup(true);
    // With nine signals the fill now starts at entry 8, which holds channel 3. Entry 0 is eight
    // below it, 3 - 8 + 16 = 11, so the 9 chosen by hand is gone.
    QCOMPARE(edit.Channel(0), 11);
}

void TestBusSettingEdit::swapTwiceGivesTheListBack_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::newRow("Quick Setup") << quint32(0);
    QTest::newRow("User Defined") << BusSettingEdit::kFlagUserDefined;
}

void TestBusSettingEdit::swapTwiceGivesTheListBack()
{
    QFETCH(quint32, flags);
    ChInfoCopy bus = Bus({5, 9, 2, 14}, flags);
    BusSettingEdit edit(bus.info, 16);
    // The expected order comes from the edit, not from the record, so the test does not depend on
    // what Quick Setup loads.
    const QList<int> before = Entries(edit, 4);
    edit.Swap();
    QVERIFY(edit.Swapped());
    QList<int> reversed = before;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(Entries(edit, 4), reversed);
    edit.Swap();
    QVERIFY(!edit.Swapped());
    QCOMPARE(Entries(edit, 4), before);
}

void TestBusSettingEdit::buttonGridAndBounds_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("buttons");
    QTest::newRow("16 channels") << 16 << 16;
    QTest::newRow("64 channels") << 64 << 64;
    QTest::newRow("128 channels: 64 buttons") << 128 << 64;
}

void TestBusSettingEdit::buttonGridAndBounds()
{
    QFETCH(int, channels);
    QFETCH(int, buttons);
    ChInfoCopy none;
    BusSettingEdit edit(none.info, channels);
    QCOMPARE(edit.ButtonCount(), buttons);
    QCOMPARE(edit.SignalCount(), 8);
    // Button 0 is the last of the last row, the highest the first of the first.
    QCOMPARE(edit.GridRow(0), (buttons - 1) / 16);
    // For 64 buttons, button 0 sits in row 63 / 16 = 3 and column 63 % 16 = 15.
    QCOMPARE(edit.GridColumn(0), (buttons - 1) % 16);
    QCOMPARE(edit.GridRow(buttons - 1), 0);
    QCOMPARE(edit.GridColumn(buttons - 1), 0);
    if (buttons == 16) {
        // Eight signals take the right half of the one row.
        QCOMPARE(edit.GridColumn(7), 8);
        QVERIFY(edit.ButtonShown(7));
        QVERIFY(!edit.ButtonShown(8));
    }
    // The loop ends because CanDelete turns false at two signals. The extra call after it shows
    // that DeleteSignal keeps the bound by itself; the adding loop does the same at the button
    // count, 64 even for 128 channels.
    while (edit.CanDelete())
        edit.DeleteSignal();
    QCOMPARE(edit.SignalCount(), 2);
    edit.DeleteSignal();
    QCOMPARE(edit.SignalCount(), 2);
    while (edit.CanAdd())
        edit.AddSignal();
    QCOMPARE(edit.SignalCount(), buttons);
    edit.AddSignal();
    QCOMPARE(edit.SignalCount(), buttons);
    for (int k = 0; k < buttons; ++k)
        QVERIFY(edit.Channel(k) >= 0 && edit.Channel(k) < channels);
    QCOMPARE(edit.Channel(buttons), -1);
    // Choices outside the dialog change nothing.
    const QList<int> before = Entries(edit, buttons);
    // One call for each way out of range: an entry past the last button, a channel the device does
    // not have, and a negative entry.
    edit.ChooseChannel(buttons, 1);
    edit.ChooseChannel(0, channels);
    edit.ChooseChannel(-1, 1);
    QCOMPARE(Entries(edit, buttons), before);
}

void TestBusSettingEdit::okWritesListAndTwoFlags()
{
    // The low byte 0x37 leaves both bits of 0xC0 clear, while the other set bits must be gone
    // after Apply.
    ChInfoCopy bus = Bus(Range(4, 4), 0xFFFF0037);
    bus.info.iColorIdx = 6;
    BusSettingEdit edit(bus.info, 32);
    QVERIFY(edit.QuickSetup());
    QVERIFY(!edit.Swapped());
    edit.SetQuickSetup(false);
    edit.Swap();
    // The list 4, 5, 6, 7 is 7, 6, 5, 4 after the swap, and deleting takes the highest entry,
    // channel 4.
    edit.DeleteSignal();
    edit.Apply(bus);
    QCOMPARE(bus.info.u32Flags, quint32(0xC0));
    QCOMPARE(bus.info.iChCount, 3);
    QCOMPARE(bus.channels, (std::vector<qint32>{7, 6, 5}));
    // The record holds a bare pointer into the vector. A list of another size may move the
    // vector's storage, so Apply has to set the pointer again.
    QVERIFY(bus.info.piChList == bus.channels.data());
    QCOMPARE(bus.info.iColorIdx, 6);

    // Quick Setup, normal order: no flag at all.
    BusSettingEdit quick(bus.info, 32);
    // This edit opens on the 0xC0 just written, user defined and swapped, so one call each clears
    // both bits.
    quick.SetQuickSetup(true);
    quick.Swap();
    quick.Apply(bus);
    QCOMPARE(bus.info.u32Flags, quint32(0));
}

void TestBusSettingEdit::recordsThatDoNotFit_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("signalCount");
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<int>("first");
    // Fewer than two channels is no usable bus: the edit falls back to eight signals from channel
    // 0, and even the one listed channel 10 is dropped. Past 64 the list is cut and reported as
    // truncated.
    QTest::newRow("no channels") << 0 << 8 << false << 0;
    QTest::newRow("one channel") << 1 << 8 << false << 0;
    QTest::newRow("64 channels") << 64 << 64 << false << 10;
    QTest::newRow("a bus of 65") << 65 << 64 << true << 10;
    QTest::newRow("200 channels") << 200 << 64 << true << 10;
}

void TestBusSettingEdit::recordsThatDoNotFit()
{
    QFETCH(int, listed);
    QFETCH(int, signalCount);
    QFETCH(bool, truncated);
    QFETCH(int, first);
    std::vector<qint32> list;
    for (int i = 0; i < listed; ++i)
        list.push_back((10 + i) % 128);
    ChInfoCopy bus = Bus(list, BusSettingEdit::kFlagUserDefined);
    BusSettingEdit edit(bus.info, 128);
    QCOMPARE(edit.SignalCount(), signalCount);
    QCOMPARE(edit.Truncated(), truncated);
    QCOMPARE(edit.Channel(0), first);
    edit.Apply(bus);
    QCOMPARE(bus.info.iChCount, signalCount);
    // The fallback list does not follow the 10 + i pattern. For 64 signals or a cut list the last
    // channel is (10 + 63) % 128 = 73.
    if (listed > 1)
        QCOMPARE(bus.channels.back(), qint32((10 + signalCount - 1) % 128));
    // Channel numbers a device does not have come back inside it.
    ChInfoCopy wide = Bus({200, 5000, -3}, BusSettingEdit::kFlagUserDefined);
    BusSettingEdit narrow(wide.info, 16);
    // The -3 matters here: a plain C++ remainder would leave it negative.
    for (int i = 0; i < 3; ++i)
        QVERIFY(narrow.Channel(i) >= 0 && narrow.Channel(i) < 16);
}

LUMIDEX_TEST_APPLESS_MAIN(TestBusSettingEdit)
#include "TestBusSettingEdit.moc"
