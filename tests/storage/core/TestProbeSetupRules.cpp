// The rules behind the probe setup dialogs: a record before, what the user
// does, the record after.

#include "TestSuites.h"

#include "storage/core/ProbeSetupRules.h"

#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {
using Map = QVector<int>;
using Rows = QVector<int>;

ProbeChannelRecord ProbeRecord(const Map &map)
{
    // The fill gives the head and padding known bytes for later comparison. The loop then sets
    // every map entry, so a short or empty map leaves the remaining lines at 255 instead of the
    // fill value.
    ProbeChannelRecord record;
    std::memset(&record, 0x5A, sizeof record);
    for (int i = 0; i < ProbeLines::kMapEntries; ++i)
        record.u16Map[i] = quint16(i < map.size() ? map[i] : 255);
    return record;
}

Map MapOf(const quint16 *map, int entries)
{
    // The length is taken on trust, so it must not exceed the array behind the pointer.
    return Map(map, map + entries);
}

// A map with every entry 255 except the pairs given (line, channel).
Map Wired(std::initializer_list<std::pair<int, int>> lines, int entries = ProbeLines::kMapEntries)
{
    // Wired({{0, 39}}) gives 39 followed by 22 entries of 255. Line numbers must be below the
    // entry count, and if a line is given twice the later pair stays.
    Map map(entries, 255);
    for (const auto &line : lines)
        map[line.first] = line.second;
    return map;
}

LaChannelRecord LaRecord(const Map &map, qint32 slot)
{
    LaChannelRecord record;
    std::memset(&record, 0x33, sizeof record);
    // The slot has to be set after the fill, which would overwrite it. The remaining head bytes
    // keep 0x33 for the comparison in laLeadsStore.
    record.head.iProbeSlot = slot;
    for (int i = 0; i < LaChannelRecord::kMapEntries; ++i)
        record.u16Map[i] = quint16(i < map.size() ? map[i] : 255);
    return record;
}
} // namespace

// Runs each rule on a record or on plain values without opening a dialog. A function ending in
// _data fills the table for the test of the same name, and the column types there must match the
// QFETCH types. The record helpers above supply the state before a call, and MapOf reads the map
// back afterwards.
class TestProbeSetupRules : public QObject
{
    Q_OBJECT

private slots:
    // Which pin shows which line, and what a pin choice writes back.
    void emmcPinsLoad_data()
    {
        QTest::addColumn<Map>("map");
        QTest::addColumn<Rows>("rows");
        const Rows none(EmmcPins::kPins, EmmcPins::kNoLine);
        QTest::newRow("nothing wired") << Map(ProbeLines::kMapEntries, 255) << none;
        Rows ch00 = none;
        ch00[0] = 0;
        // A slot-A value is read on slot B: 7 is the pin of slot-B channel 7.
        QTest::newRow("CLK on 7 shows on Ch00") << Wired({{0, 7}}) << ch00;
        QTest::newRow("CLK on 39 shows on Ch00") << Wired({{0, 39}}) << ch00;
        // The pins sit on channels 36-39 and 48-55. Channel 40 falls in the gap and 64 and 200 lie
        // past the end, so these lines are shown nowhere.
        QTest::newRow("a channel no pin has") << Wired({{0, 40}, {1, 64}, {2, 200}}) << none;
        Rows later = none;
        later[11] = 11;
        // CMD and RST_n both on Ch11 (48): RST_n comes later in line order.
        QTest::newRow("two lines on one pin, the later wins") << Wired({{1, 48}, {20, 48}}) << later;
        Rows defaults(EmmcPins::kPins);
        EmmcPins::DefaultRows(defaults.data());
        QTest::newRow("the default order") << Wired({{0, 39},
                                                     {1, 38},
                                                     {2, 37},
                                                     {3, 36},
                                                     {4, 55},
                                                     {5, 54},
                                                     {6, 53},
                                                     {7, 52},
                                                     {8, 51},
                                                     {9, 50},
                                                     {10, 49},
                                                     {20, 48}})
                                           << defaults;
    }
    void emmcPinsLoad()
    {
        QFETCH(Map, map);
        QFETCH(Rows, rows);
        // The vector starts as zeros, and 0 is the row of CLK, so LoadRows has to write kNoLine
        // itself to a pin without a line.
        Rows shown(EmmcPins::kPins);
        EmmcPins::LoadRows(ProbeRecord(map), shown.data());
        QCOMPARE(shown, rows);
    }

    void emmcPinsStore_data()
    {
        QTest::addColumn<Map>("before");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Map>("after");
        const Rows none(EmmcPins::kPins, EmmcPins::kNoLine);
        Map others = Counting();
        // Every line off; entries 11-19, 21 and 22 kept.
        Map cleared = others;
        // These are the twelve lines the pins can carry. They are cleared before the pins are
        // written, so a line that no pin names ends at 255 even if it was wired before.
        for (int line : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20})
            cleared[line] = 255;
        QTest::newRow("no pin chosen") << others << none << cleared;
        Rows clk = none;
        clk[0] = 0;
        Map clkAfter = cleared;
        // Storing writes the slot-B channel 39, although loading also accepts 7 for the same pin;
        // a map read with 7 is therefore stored back as 39.
        clkAfter[0] = 39;
        QTest::newRow("pin Ch00 stores 39") << others << clk << clkAfter;
        Rows twice = none;
        twice[2] = 5; // DAT3 on Ch02 (37)
        twice[9] = 5; // and on Ch09 (50)
        Map twiceAfter = cleared;
        // Pins are written in ascending order: Ch02 puts 37 in entry 5 and Ch09 then overwrites it
        // with 50.
        twiceAfter[5] = 50;
        QTest::newRow("two pins on one line, the higher wins") << others << twice << twiceAfter;
    }
    void emmcPinsStore()
    {
        QFETCH(Map, before);
        QFETCH(Rows, rows);
        QFETCH(Map, after);
        ProbeChannelRecord record = ProbeRecord(before);
        // StoreRows changes the record in place, so the copy has to be taken before the call.
        const ProbeChannelRecord untouched = record;
        EmmcPins::StoreRows(record, rows.data());
        QCOMPARE(MapOf(record.u16Map, ProbeLines::kMapEntries), after);
        // The name list, threshold and padding pass unchanged.
        QVERIFY(std::memcmp(&record.head, &untouched.head, sizeof record.head) == 0);
        QVERIFY(std::memcmp(record.pad, untouched.pad, sizeof record.pad) == 0);
    }

    void sdProbeWiringIsFixed()
    {
        ProbeChannelRecord record = ProbeRecord(Counting());
        ApplySdProbeWiring(record);
        QCOMPARE(MapOf(record.u16Map, ProbeLines::kMapEntries),
                 Wired({{0, 50}, {1, 51}, {2, 48}, {3, 49}, {4, 53}, {5, 52}}));
    }

    // LA leads: what a row shows for a stored value, and what rows store.
    void laLeadsShown_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("slotA");
        QTest::addColumn<bool>("used");
        QTest::addColumn<int>("channel");
        // A stored value is moved into the range of the slot in use: 5 + 32 = 37 on slot B, 35 -
        // 32 = 3 on slot A, and 40 already fits slot B. The unused 255 is caught first and comes
        // back as channel 0 with used off, so the flag has to be read before the channel.
        QTest::newRow("slot B shows 37 for 5") << 5 << false << true << 37;
        QTest::newRow("slot B keeps 40") << 40 << false << true << 40;
        QTest::newRow("slot A shows 3 for 35") << 35 << true << true << 3;
        QTest::newRow("unused") << 255 << false << false << 0;
    }
    void laLeadsShown()
    {
        QFETCH(int, value);
        QFETCH(bool, slotA);
        QFETCH(bool, used);
        QFETCH(int, channel);
        const LaLeads::Row row = LaLeads::Shown(quint16(value), slotA);
        QCOMPARE(row.used, used);
        QCOMPARE(row.channel, channel);
    }

    void laLeadsStore_data()
    {
        QTest::addColumn<int>("probeKind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<Map>("after");
        // Row i on channel 40 + i, every third row unused.
        QTest::newRow("eMMC: 12 lines, RST_n at 20")
            << 1 << 12
            << Wired({{0, 40}, {1, 41}, {3, 43}, {4, 44}, {6, 46}, {7, 47}, {9, 49}, {10, 50}}, 32);
        QTest::newRow("SD: 7 lines") << 4 << 7 << Wired({{0, 40}, {1, 41}, {3, 43}, {4, 44}, {20, 46}}, 32);
    }
    void laLeadsStore()
    {
        QFETCH(int, probeKind);
        QFETCH(int, lines);
        QFETCH(Map, after);
        QCOMPARE(LaLeads::LineCount(probeKind), lines);
        // Only the first rows are filled. Store gets no count, just the probe kind, so it must use
        // the same number of rows that LineCount returns.
        LaLeads::Row rows[32];
        for (int i = 0; i < lines; ++i)
            rows[i] = {i % 3 != 2, 40 + i};
        // Entries 0-22 start at 100-122 and LaRecord sets 23-31 to 255. Since 255 is expected in
        // entries 11-19, Store has to clear lines that belong to no row, whereas
        // EmmcPins::StoreRows keeps them.
        LaChannelRecord record = LaRecord(Counting(), ChannelRecordHead::SlotB);
        const LaChannelRecord before = record;
        LaLeads::Store(record, probeKind, rows);
        QCOMPARE(MapOf(record.u16Map, 32), after);
        QVERIFY(std::memcmp(&record.head, &before.head, sizeof record.head) == 0);
    }

    void containerStartPage_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("probeKind");
        QTest::addColumn<int>("start");
        QTest::newRow("stored slot A") << 1 << false << 1 << 1;
        QTest::newRow("stored NAND") << 3 << false << 4 << 3;
        // An editable container returns the stored page without a range check, so a caller can
        // receive -1 or 9 and has to cope with it.
        QTest::newRow("stored -1 kept") << -1 << false << 1 << -1;
        QTest::newRow("stored 9 kept") << 9 << false << 4 << 9;
        // Read-only ignores the stored page and goes by the probe kind: eMMC (1) opens page 0 and
        // SD (4) opens page 3.
        QTest::newRow("read-only eMMC probe") << 2 << true << 1 << 0;
        QTest::newRow("read-only SD probe") << 0 << true << 4 << 3;
    }
    void containerStartPage()
    {
        QFETCH(int, stored);
        QFETCH(bool, readOnly);
        QFETCH(int, probeKind);
        QFETCH(int, start);
        QCOMPARE(ContainerStartPage(stored, readOnly, probeKind), start);
    }

    // The I/O dialog's slot and rows from the stored slot and the budget.
    void ioOpening_data()
    {
        QTest::addColumn<int>("storedSlot");
        QTest::addColumn<int>("slotARows");
        QTest::addColumn<int>("slotBRows");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("slot A, 32 rows") << 1 << 32 << 32 << 1 << 32 << 0 << 31;
        QTest::newRow("slot B shows the probe's four") << 2 << 32 << 32 << 2 << 4 << 40 << 43;
        // A slot without rows gives way to the other one. The 24 rows in the budget for slot B
        // then shrink to four on opening, which gives channels 40-43, the same four that
        // InitProbeChannelMap uses.
        QTest::newRow("no slot-A rows moves to B") << 1 << 0 << 24 << 2 << 4 << 40 << 43;
        QTest::newRow("no slot-B rows moves to A") << 2 << 20 << 0 << 1 << 20 << 0 << 19;
        // A stored slot that is neither 1 nor 2 is read as slot A before the budget is looked at.
        QTest::newRow("stored slot 0 reads as A") << 0 << 12 << 4 << 1 << 12 << 0 << 11;
        QTest::newRow("stored slot 7 reads as A") << 7 << 6 << 4 << 1 << 6 << 0 << 5;
    }
    void ioOpening()
    {
        QFETCH(int, storedSlot);
        QFETCH(int, slotARows);
        QFETCH(int, slotBRows);
        QFETCH(int, slot);
        QFETCH(int, rows);
        QFETCH(int, first);
        QFETCH(int, last);
        const qint32 opened = IoRows::OpeningSlot(storedSlot, slotARows, slotBRows);
        QCOMPARE(int(opened), slot);
        // The three calls build on each other: the opening slot decides whether the slot-B rows
        // are cut, and the range needs both the slot and its final row count. For slot A the
        // budget count goes in uncut.
        const int bRows = IoRows::OpeningSlotBRows(opened, slotBRows);
        const IoRows::Range range = IoRows::RowRange(opened, opened == 2 ? bRows : slotARows);
        QCOMPARE(range.rows, rows);
        QCOMPARE(range.first, first);
        QCOMPARE(range.last, last);
    }

    void ioSlotRowsOfTheBudget_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("slotA");
        QTest::addColumn<int>("slotB");
        QTest::newRow("page 0") << 0 << 0 << 4;
        QTest::newRow("page 2") << 2 << 0 << 20;
        // There are three pages, so 3 and -1 are just outside on either side and have to give zero
        // rows without the array being read.
        QTest::newRow("page 3 offers none") << 3 << 0 << 0;
        QTest::newRow("page -1 offers none") << -1 << 0 << 0;
    }
    void ioSlotRowsOfTheBudget()
    {
        QFETCH(int, page);
        QFETCH(int, slotA);
        QFETCH(int, slotB);
        ChannelBudget budget;
        budget.pages[0] = {0, 4};
        budget.pages[1] = {20, 0};
        budget.pages[2] = {0, 20};
        budget.primaryPage = page;
        // Both start at -1, so for a page out of range SlotRows has to write the zeros; returning
        // early without touching them would fail.
        int a = -1;
        int b = -1;
        IoRows::SlotRows(budget, &a, &b);
        QCOMPARE(a, slotA);
        QCOMPARE(b, slotB);
    }

    void ioFitToRange_data()
    {
        QTest::addColumn<Map>("before");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("rows");
        QTest::addColumn<Map>("after");
        // Slot B with four rows allows 40-43. Entry 0 holds 0 and becomes 40 + 0, entry 3 holds 5
        // and becomes 40 + 3, while 42 already fits. Entries 4 and 5 lie past the four rows and
        // keep 100 and 7.
        QTest::newRow("used rows out of range get first + i, unused stay")
            << Map{0, 255, 42, 5, 100, 7} << 2 << 4 << Map{40, 255, 42, 43, 100, 7};
        // The range is 0-2, so 64, 254 and 3 become 0, 1 and 2. Only 255 means unused; 254 counts
        // as a channel and is pulled in.
        QTest::newRow("slot A: channels 64-254 pulled in")
            << Map{64, 254, 3, 255} << 1 << 3 << Map{0, 1, 2, 255};
    }
    void ioFitToRange()
    {
        QFETCH(Map, before);
        QFETCH(int, slot);
        QFETCH(int, rows);
        QFETCH(Map, after);
        LaChannelRecord record = LaRecord(before, slot);
        IoRows::FitToRange(record, IoRows::RowRange(slot, rows));
        // Only the entries listed in the row are compared.
        QCOMPARE(MapOf(record.u16Map, after.size()), after);
    }

    void nandSpanText_data()
    {
        QTest::addColumn<bool>("slotB");
        QTest::addColumn<bool>("x8");
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("text");
        // The whole span must fit the slot: base 24 with 8 channels ends at 31, the last of slot
        // A, while base 25 would end at 32. On slot B the limits are 32 and 63 and the text
        // subtracts 32, so 48 with 16 channels reads B31:B16.
        QTest::newRow("x8 on A at 24") << false << true << 24 << "I/O [A31:A24]";
        QTest::newRow("x8 on A at 25") << false << true << 25 << "N/A";
        QTest::newRow("x8 on B at 32") << true << true << 32 << "I/O [B7:B0]";
        QTest::newRow("x16 on B at 48") << true << false << 48 << "I/O [B31:B16]";
        QTest::newRow("x16 on B at 49") << true << false << 49 << "N/A";
        QTest::newRow("on B below its channels") << true << true << 10 << "N/A";
    }
    void nandSpanText()
    {
        QFETCH(bool, slotB);
        QFETCH(bool, x8);
        QFETCH(int, base);
        QFETCH(QString, text);
        QCOMPARE(NandWiring::SpanText(slotB, x8, base), text);
    }

    void nandSlotShift_data()
    {
        QTest::addColumn<bool>("toSlotA");
        QTest::addColumn<int>("cle");
        QTest::addColumn<int>("shift");
        // The CLE channel tells which slot the wiring is on now, and the shift is 0 if that is the
        // wanted one. The two moves do not undo each other: 8 + 36 gives 44, but 44 - 32 gives 12.
        QTest::newRow("slot B from a slot-A wiring") << false << 8 << 36;
        QTest::newRow("slot B already") << false << 44 << 0;
        QTest::newRow("slot A from a slot-B wiring") << true << 44 << -32;
        QTest::newRow("slot A already") << true << 8 << 0;
    }
    void nandSlotShift()
    {
        QFETCH(bool, toSlotA);
        QFETCH(int, cle);
        QFETCH(int, shift);
        QCOMPARE(NandWiring::SlotShift(toSlotA, cle), shift);
    }

    void nandWidthOfAStoredBlock_data()
    {
        QTest::addColumn<int>("x8");
        QTest::addColumn<int>("x16");
        QTest::addColumn<bool>("opensAsX16");
        QTest::newRow("x8") << 1 << 0 << false;
        QTest::newRow("x16") << 0 << 1 << true;
        // x8 wins when both flags are set and is also the result when neither is, so only X16
        // without X8 opens as x16.
        QTest::newRow("both") << 1 << 1 << false;
        QTest::newRow("neither") << 0 << 0 << false;
    }
    void nandWidthOfAStoredBlock()
    {
        QFETCH(int, x8);
        QFETCH(int, x16);
        QFETCH(bool, opensAsX16);
        cCustNANDData block;
        block.SetInt(cCustNANDData::X8, x8);
        block.SetInt(cCustNANDData::X16, x16);
        QCOMPARE(NandWiring::OpensAsX16(block), opensAsX16);
    }

    void nandCaptions()
    {
        cCustNANDData block;
        // One block serves the whole test and the steps build on each other: the caption without
        // channels has to be checked before the first SetIoChannel.
        QCOMPARE(NandChannelCaption(block), QStringLiteral("NAND channel"));
        block.SetIoChannel(0, 36);
        block.SetIoChannel(1, 40);
        // The number in brackets is relative to the slot: 36 - 32 = 4 and 40 - 32 = 8 on slot B,
        // while slot A shows the channel unchanged.
        QCOMPARE(NandWiring::UserDefinedCaption(block, true), QStringLiteral("I/O0[B4] I/O1[B8]"));
        // The flag switches the labels from I/O to DQ. Channels 0 and 1 are then given slot-A
        // values, because the last call asks for slot A.
        block.SetFlag(cCustNANDData::SyncInterface, true);
        block.SetIoChannel(0, 3);
        block.SetIoChannel(1, 9);
        QCOMPARE(NandWiring::UserDefinedCaption(block, false), QStringLiteral("DQ0[A3] DQ1[A9]"));
    }

private:
    static Map Counting()
    {
        Map map(ProbeLines::kMapEntries);
        for (int i = 0; i < map.size(); ++i)
            map[i] = 100 + i;
        return map;
    }
};

LUMIDEX_TEST_MAIN(TestProbeSetupRules)
#include "TestProbeSetupRules.moc"
