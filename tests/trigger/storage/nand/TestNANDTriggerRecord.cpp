// The NAND trigger record without widgets: the event entries as a save
// packs them and a load reads them back (both address layouts), the
// timing bytes, the busy command list and busy-time entries, the default
// record of the quick environment, the record converted from a NAND
// protocol-analyzer parameter block and the block built from a record.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/nand/core/NANDBusyTime.h"
#include "trigger/storage/nand/core/NANDTriggerEvent.h"
#include "trigger/storage/nand/core/NANDTriggerLayout.h"
#include "trigger/storage/nand/core/NANDTriggerRecord.h"

#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace ClauseArea;
namespace L = NANDTriggerLayout;
using ProtocolTriggerFixture::Hex;
using ProtocolTriggerFixture::RecordBytes;

// addColumn and QFETCH in entryPacking carry the event inside a QVariant, which needs the type
// declared as a metatype. The macro has to stand at global scope, ahead of the first
// addColumn<NANDTriggerEvent>.
Q_DECLARE_METATYPE(NANDTriggerEvent)

namespace {

// The default of 200 MHz gives a clock period of 5,000 ps, the same as a record whose rate is 0.
// Tests whose expected bytes depend on another clock pass their own rate.
TrigRecord FreshRecord(quint64 rate = 200000000)
{
    return ProtocolTriggerFixture::FreshRecord(L::kTriggerType, rate);
}

// Fields not set here keep the defaults of NANDTriggerEvent, so the event compares no command,
// column or data until a test adds them. The ordered and range rows pass a row mask of 0, since
// their expected entries do not depend on it.
NANDTriggerEvent Event(int condition, quint32 rowA, quint32 rowMask, quint32 rowB = 0)
{
    NANDTriggerEvent e;
    e.condition = quint8(condition);
    e.rowA = rowA;
    e.rowMask = rowMask;
    e.rowB = rowB;
    return e;
}

// Works on its own copy, so calls can be nested around Event(). The bounds a and b pair with rowA
// and rowB; the mask has no effect on the ordered and range rows, where the >= row passes 0 and
// still expects FFh bytes.
NANDTriggerEvent WithColumn(NANDTriggerEvent e, quint16 a, quint16 mask, quint16 b = 0)
{
    e.columnOn = true;
    e.columnA = a;
    e.columnMask = mask;
    e.columnB = b;
    return e;
}

// The mask decides whether the command counts at all: with FFh the entry has a byte count of 1
// even though no row is compared, while with mask 0 and row mask 0 the whole entry is zero.
NANDTriggerEvent WithCommand(NANDTriggerEvent e, quint8 command, quint8 mask)
{
    e.command = command;
    e.commandMask = mask;
    return e;
}

// The parameter block of the NAND module with its defaults where the
// conversion reads them.
QByteArray DefaultParams()
{
    // Zero fill leaves each switch off that is not set below. The length reaches past the last
    // field written, four bytes at 9824, because the setters never grow the array.
    QByteArray p(9832, '\0');
    auto u32 = [&p](int at, quint32 v) { qToLittleEndian(v, p.data() + at); };
    auto dbl = [&p](int at, double v) { std::memcpy(p.data() + at, &v, sizeof v); };
    // The explicit quint64 matters: the literal is an int, and without it four bytes would be
    // written instead of eight.
    qToLittleEndian<quint64>(1000000000, p.data() + 16);
    p[532] = 1;
    // 584 is the busy time in microseconds, 632 and 640 are the clock and sample periods in
    // nanoseconds. 4 ns and 1 ns belong to the sample rate of 1 GHz set above.
    dbl(584, 250.0);
    dbl(632, 4.0);
    dbl(640, 1.0);
    for (int j = 0; j < 16; ++j)
        u32(5284 + 4 * j, quint32(j));
    u32(5348, 1);
    u32(5356, 1);
    for (int k = 0; k < 7; ++k)
        u32(5400 + 4 * k, quint32(8 + k));
    u32(9824, 5);
    return p;
}

// Writes four bytes in place and checks no bounds, so p must already be longer than at + 3. The
// tests call it on blocks of the full 9,832 bytes.
void SetU32(QByteArray &p, int at, quint32 v)
{
    qToLittleEndian(v, p.data() + at);
}

void SetDouble(QByteArray &p, int at, double v)
{
    std::memcpy(p.data() + at, &v, sizeof v);
}

} // namespace

// Each test that needs a record builds its own, so the slots share no state and can run alone. A
// slot ending in _data fills the table for the test of the same name.
class TestNANDTriggerRecord : public QObject
{
    Q_OBJECT

private slots:
    void entryPacking_data();
    void entryPacking();
    void dataSlotsRoundTrip();
    void leftAlignedEntriesStillLoad();
    void damagedEntriesLoadInRange();
    void timingBytes_data();
    void timingBytes();
    void busyCommandList_data();
    void busyCommandList();
    void busyTimeTexts_data();
    void busyTimeTexts();
    void busyTimeEntries_data();
    void busyTimeEntries();
    void optionsStore();
    void defaultRecord();
    void convertedRecord();
    void convertedRecordFromBadBlocks_data();
    void convertedRecordFromBadBlocks();
    void blockFromRecord();
};

void TestNANDTriggerRecord::entryPacking_data()
{
    QTest::addColumn<NANDTriggerEvent>("event");
    QTest::addColumn<QByteArray>("entry"); // bytes 0-16 of the entry

    // Byte 0 is the byte count, here 4 for the command and three row bytes, plus 20h for a range
    // compare. Bytes 1-7 hold the lower bound and 8-14 the upper, each with the command first and
    // the little-endian address flush with its end. So >= 012345h becomes the range 012345h to
    // FFFFFFh.
    QTest::newRow(">= on a 3-byte row") << Event(NANDTriggerEvent::AtLeast, 0x012345, 0)
                                        << Hex("24 00 00 00 00 45 23 01 00 00 00 00 FF FF FF 00");
    QTest::newRow("= row mask 0, command FFh")
        << WithCommand(Event(NANDTriggerEvent::Equal, 0, 0), 0x30, 0xFF)
        << Hex("01 30 00 00 00 00 00 00 FF 00 00 00 00 00 00 00");
    QTest::newRow("nothing compared") << Event(NANDTriggerEvent::Equal, 0, 0)
                                      << Hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // "=" stores the value under its mask, only as many bytes as the mask
    // reaches.
    QTest::newRow("= low two row bytes") << Event(NANDTriggerEvent::Equal, 0x123456, 0x00FFFF)
                                         << Hex("03 00 00 00 00 00 56 34 00 00 00 00 00 FF FF 00");
    // 40h in byte 0 negates the match. The count 2 is the command and the one row byte the mask
    // reaches, which goes to byte 7 with its mask in byte 14.
    QTest::newRow("!= negates") << Event(NANDTriggerEvent::NotEqual, 0x000080, 0x0000FF)
                                << Hex("42 00 00 00 00 00 00 80 00 00 00 00 00 00 FF 00");
    // The same range form with the lower bound 0 and the typed row in the upper half, bytes 11-14.
    // The fourth row byte raises the count to 5, hence 25h.
    QTest::newRow("<= on a 4-byte row")
        << [] {
               NANDTriggerEvent e = Event(NANDTriggerEvent::AtMost, 0x01020304, 0);
               e.fourByteRow = true;
               return e;
           }()
        << Hex("25 00 00 00 00 00 00 00 00 00 00 04 03 02 01 00");
    // A range stores the smaller bound first, whatever the order typed.
    QTest::newRow("in range with the column, bounds swapped")
        << WithColumn(Event(NANDTriggerEvent::InRange, 0x000200, 0, 0x000100), 0x0800, 0xFFFF, 0x0000)
        << Hex("26 00 00 00 00 00 01 00 00 00 00 08 00 02 00 00");
    // 64h joins the range flag 20h, the negation 40h and the count 4. The bounds lie as for an
    // in-range event: 10h from byte 5, 20h from byte 12.
    QTest::newRow("out of range") << Event(NANDTriggerEvent::OutOfRange, 0x10, 0, 0x20)
                                  << Hex("64 00 00 00 00 10 00 00 00 00 00 00 20 00 00 00");
    // Command, two column bytes and four row bytes fill all seven places, so no gap is left behind
    // the command. The upper bound is all ones in bytes 9-14; byte 8, the command's mask, stays 0.
    QTest::newRow("4-byte row and column: seven bytes")
        << WithColumn(
               [] {
                   NANDTriggerEvent e = Event(NANDTriggerEvent::AtLeast, 0xA1B2C3D4, 0);
                   e.fourByteRow = true;
                   return e;
               }(),
               0x1234, 0)
        << Hex("27 00 34 12 D4 C3 B2 A1 00 FF FF FF FF FF FF 00");
}

void TestNANDTriggerRecord::entryPacking()
{
    QFETCH(NANDTriggerEvent, event);
    QFETCH(QByteArray, entry);
    TrigRecord record = FreshRecord();
    // Storing into event 3 instead of 0 also tests the step from one event to the next, both in
    // the entries and in the condition bytes.
    event.Store(record, 3);
    QCOMPARE(RecordBytes(record, L::Entry(3), 16).toHex(' '), entry.toHex(' '));
    const quint8 *b = Bytes(record);
    // Load tells from this switch which address layout an entry has. A Store that wrote
    // right-aligned bytes without setting it would have them read at the wrong places.
    QCOMPARE(int(b[L::kSwitches] & L::kSwitchRightAligned), int(L::kSwitchRightAligned));
    // Byte 0 carries the same 20h for >=, <= and in range, so it cannot tell them apart. The
    // condition has a byte of its own for that.
    QCOMPARE(int(b[L::kConditionBytes + 3]), int(event.condition));
    // Read back, the event compares the same: the bounds or the masked
    // value, the mask all ones where the condition has none.
    NANDTriggerEvent loaded;
    loaded.Load(record, 3);
    QCOMPARE(int(loaded.condition), int(event.condition));
    QCOMPARE(int(loaded.command & loaded.commandMask), int(event.command & event.commandMask));
    // RowBits covers three or four bytes. For the 4-byte rows the loaded mask equals it only if
    // Load has recovered the width too.
    const quint32 rows = event.RowBits();
    switch (event.condition) {
    case NANDTriggerEvent::AtLeast:
    case NANDTriggerEvent::AtMost:
        // A single bound comes back in rowA for both conditions, although <= was stored in the
        // upper half and >= in the lower.
        QCOMPARE(loaded.rowA, event.rowA & rows);
        QCOMPARE(loaded.rowMask, rows);
        break;
    case NANDTriggerEvent::InRange:
    case NANDTriggerEvent::OutOfRange:
        // Typed order is not kept: 000200h to 000100h reads back with rowA 000100h and rowB
        // 000200h.
        QCOMPARE(loaded.rowA, qMin(event.rowA, event.rowB));
        QCOMPARE(loaded.rowB, qMax(event.rowA, event.rowB));
        break;
    default:
        // Bits outside the mask are lost in the entry, so the values are compared under their
        // masks: 123456h with mask 00FFFFh returns as 3456h. The mask itself must come back
        // exactly, and rowB takes FFFFh whatever it was before.
        QCOMPARE(loaded.rowA & loaded.rowMask, event.rowA & event.rowMask);
        QCOMPARE(loaded.rowMask, event.rowMask);
        QCOMPARE(loaded.rowB, quint32(0xFFFF));
    }
}

void TestNANDTriggerRecord::dataSlotsRoundTrip()
{
    // Words 0 and 2 compared, 1 and 3 not: the slots hold 2, 1, 0.
    NANDTriggerEvent e;
    e.dataOn = true;
    e.dataOffset = 10;
    e.data[0] = 0x5A;
    e.dataMask[0] = 0xFF;
    e.data[2] = 0xA5;
    e.dataMask[2] = 0xF0;
    TrigRecord record = FreshRecord();
    e.Store(record, 0);
    // 40h switches the data compare on, and 0Dh is the offset 10 plus the three words up to the
    // last one compared. Four value words follow, last word first, then four mask words in the
    // same order: A5h pairs with F0h and 5Ah with FFh.
    QCOMPARE(RecordBytes(record, L::Entry(0) + 15, 18).toHex(' '),
             Hex("40 0D A5 00 00 00 5A 00 00 00 F0 00 00 00 FF 00 00 00").toHex(' '));
    NANDTriggerEvent loaded;
    loaded.Load(record, 0);
    QVERIFY(loaded.dataOn);
    QCOMPARE(int(loaded.dataOffset), 10);
    QCOMPARE(loaded.data[0], quint16(0x5A));
    QCOMPARE(loaded.dataMask[1], quint16(0));
    // A5h returns whole although its mask is F0h: data words are not cut to their mask, unlike the
    // row of an = event.
    QCOMPARE(loaded.data[2], quint16(0xA5));
    QCOMPARE(loaded.dataMask[2], quint16(0xF0));
    // Data off: position 0 plus the words, offset 0.
    e.dataOn = false;
    e.Store(record, 1);
    QCOMPARE(int(Bytes(record)[L::Entry(1) + 16]), 3);
    QCOMPARE(int(Bytes(record)[L::Entry(1) + 15]), 0);
}

void TestNANDTriggerRecord::leftAlignedEntriesStillLoad()
{
    // The fresh record does not have the right-aligned switch, so Load takes the older layout,
    // where the address follows the command directly and the spare byte is at the end of each
    // half.
    TrigRecord record = FreshRecord();
    quint8 *b = Bytes(record);
    // Whether the column takes part is kept outside the entry. It decides that 34 12 is read as
    // the column and not as the start of the row.
    b[L::kColumnOn] = 1;
    b[L::kConditionBytes] = 4; // ignored by the older layout
    const QByteArray entry = Hex("05 00 34 12 56 78 9A 00 FF FF FF FF FF FF 00");
    std::memcpy(b + L::Entry(0), entry.constData(), entry.size());
    NANDTriggerEvent e;
    e.Load(record, 0);
    QCOMPARE(int(e.condition), int(NANDTriggerEvent::Equal));
    QCOMPARE(e.columnA, quint16(0x1234));
    QCOMPARE(e.columnMask, quint16(0xFFFF));
    // Row bytes are little-endian: 56 78 9A is 9A7856h.
    QCOMPARE(e.rowA, quint32(0x9A7856));
    QCOMPARE(e.rowMask, quint32(0xFFFFFF));
    QCOMPARE(e.rowB, quint32(0xFFFF));
    QCOMPARE(int(e.commandMask), 0xFF);
    // The next save writes the right-aligned layout.
    e.Store(record, 0);
    QCOMPARE(RecordBytes(record, L::Entry(0), 8).toHex(' '), Hex("06 00 00 34 12 56 78 9A").toHex(' '));
    QVERIFY(b[L::kSwitches] & L::kSwitchRightAligned);
}

void TestNANDTriggerRecord::damagedEntriesLoadInRange()
{
    // Three fills give different wrong conditions, offsets and switches, since one pattern might
    // happen to be in range for some field.
    for (int fill : {0xFF, 0xA5, 0x07}) {
        TrigRecord record = FreshRecord();
        // The first 112 bytes stay as they were, so the damage is in what follows them, the part
        // the events and options are read from.
        std::memset(Bytes(record) + 112, fill, TrigRecord::kSize - 112);
        for (int i = 0; i < L::kEvents; ++i) {
            NANDTriggerEvent e;
            e.Load(record, i);
            QVERIFY(e.condition < NANDTriggerEvent::kConditions);
            QVERIFY(e.dataOffset <= L::kMaxDataOffset);
            QCOMPARE(e.rowA & ~e.RowBits(), 0u);
            // Storing the loaded event at once shows that it can be written again after Load has
            // limited it. Later events are then read from a record that earlier stores have
            // already changed.
            e.Store(record, i);
        }
        const NANDTrigOptions o = NANDTriggerRecord::ReadOptions(record);
        QVERIFY(o.treaPs <= L::kMaxTimingPs && o.tdqsqPs <= L::kMaxTimingPs);
    }
}

// The low five bits of the byte count whole clock periods and the top three the eighths left over,
// rounded down. 5,500 ps at 4,000 ps a period is one period and 1,500 / 500 = 3 eighths: 1 | 3 <<
// 5 = 0x61.
void TestNANDTriggerRecord::timingBytes_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<qint64>("ps");
    QTest::addColumn<int>("byte");

    // 2 GHz runs the trigger clock at 250 MHz: 4,000 ps, eighths of 500.
    QTest::newRow("2 GHz 5,500 ps") << quint64(2000000000) << qint64(5500) << 0x61;
    QTest::newRow("200 MHz 30 ns") << quint64(200000000) << qint64(30000) << 6;
    // 300 MHz: 3,333 ps, an eighth 416; 3,332 ps is eight eighths, one
    // whole period.
    QTest::newRow("300 MHz eight eighths carry") << quint64(2400000000) << qint64(3332) << 0x01;
    // Two periods of 3,333 ps leave 334 ps, less than one eighth of 416 ps, so the top bits stay
    // 0.
    QTest::newRow("300 MHz 7,000 ps") << quint64(2400000000) << qint64(7000) << (2 | 0 << 5);
    // A rate no capture has set counts as 200 MHz.
    QTest::newRow("rate 0") << quint64(0) << qint64(5500) << 0x01;
    // 60,000 ps at 5,000 ps a period is 12, which fits the five bits for whole periods.
    QTest::newRow("whole periods wrap at 32") << quint64(200000000) << qint64(60000) << 12;
    // The period is 10,000 ps and an eighth 1,250 ps: one period and 5,000 / 1,250 = 4 eighths.
    QTest::newRow("100 MHz 15 ns") << quint64(100000000) << qint64(15000) << (1 | 4 << 5);
}

void TestNANDTriggerRecord::timingBytes()
{
    QFETCH(quint64, rate);
    QFETCH(qint64, ps);
    QFETCH(int, byte);
    // Each row is tested on the formula alone and then through WriteOptions, which has to take the
    // period from the record's own rate.
    QCOMPARE(int(NANDTriggerRecord::TimingByte(ps, NANDTriggerRecord::ClockPeriodPs(rate))), byte);
    TrigRecord record = FreshRecord(rate);
    NANDTrigOptions o;
    o.treaPs = int(ps);
    NANDTriggerRecord::WriteOptions(record, o);
    QCOMPARE(int(Bytes(record)[L::kTreaByte]), byte);
}

// The eight stored bytes hold commands and no enable flags. An unset entry repeats the set one
// before it, and on reopening an entry equal to its predecessor counts as unset.
void TestNANDTriggerRecord::busyCommandList_data()
{
    QTest::addColumn<QByteArray>("commands");
    QTest::addColumn<QByteArray>("enabled");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("reopenedEnabled");

    QTest::newRow("defaults") << Hex("70 FF 78 7B 7B 7B 7B 7B") << Hex("01 01 01 01 00 00 00 00")
                              << Hex("70 FF 78 7B 7B 7B 7B 7B") << Hex("01 01 01 01 00 00 00 00");
    // An unset entry never reaches the instrument as 00h.
    QTest::newRow("unset in the middle") << Hex("70 00 78 00 00 00 00 00") << Hex("01 00 01 00 00 00 00 00")
                                         << Hex("70 70 78 78 78 78 78 78") << Hex("01 00 01 00 00 00 00 00");
    // Nothing precedes the first two entries, so they take the first command that is set, F1h.
    // Reopened, that command is in entry 0 and the seven repeats are off.
    QTest::newRow("first entry unset") << Hex("00 00 F1 00 00 00 00 00") << Hex("00 00 01 00 00 00 00 00")
                                       << Hex("F1 F1 F1 F1 F1 F1 F1 F1") << Hex("01 00 00 00 00 00 00 00");
    // With no command to repeat the list is all FFh. Entry 0 still reopens enabled.
    QTest::newRow("none set") << QByteArray(8, '\0') << QByteArray(8, '\0') << QByteArray(8, '\xFF')
                              << Hex("01 00 00 00 00 00 00 00");
}

void TestNANDTriggerRecord::busyCommandList()
{
    QFETCH(QByteArray, commands);
    QFETCH(QByteArray, enabled);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, reopenedEnabled);
    TrigRecord record = FreshRecord();
    NANDTrigOptions o;
    std::memcpy(o.busyCommands, commands.constData(), 8);
    std::memcpy(o.busyEnabled, enabled.constData(), 8);
    o.busyCommandsOn = true;
    NANDTriggerRecord::WriteOptions(record, o);
    QCOMPARE(RecordBytes(record, L::kBusyList, 8).toHex(' '), stored.toHex(' '));
    QCOMPARE(RecordBytes(record, L::kBusySent, 8).toHex(' '), stored.toHex(' '));
    const NANDTrigOptions back = NANDTriggerRecord::ReadOptions(record);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back.busyEnabled), 8).toHex(' '), reopenedEnabled.toHex(' '));
    // Off, the instrument gets eight FFh and the list stays in the record.
    o.busyCommandsOn = false;
    NANDTriggerRecord::WriteOptions(record, o);
    QCOMPARE(RecordBytes(record, L::kBusySent, 8), QByteArray(8, '\xFF'));
    QCOMPARE(RecordBytes(record, L::kBusyList, 8).toHex(' '), stored.toHex(' '));
}

// Ticks are the microseconds times the clock in MHz, after the time is held between 0.1 and
// 250,000 us. At 300 MHz, 1 us is 300 ticks and the longest time 75,000,000.
void TestNANDTriggerRecord::busyTimeTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint32>("ticks");
    QTest::addColumn<QString>("shown");

    QTest::newRow("0.05 us held at 0.1") << "0.05" << quint64(200000000) << quint32(20) << "0.1";
    QTest::newRow("300000 us held at 250 ms") << "300000" << quint64(200000000) << quint32(50000000) << "250000";
    QTest::newRow("1 us at 300 MHz") << "1" << quint64(300000000) << quint32(300) << "1";
    QTest::newRow("250 ms at 300 MHz") << "250000" << quint64(300000000) << quint32(75000000) << "250000";
    // Text that is no number falls to the shortest time, as a negative one does: 0.1 us at 250 MHz
    // is 25 ticks.
    QTest::newRow("unreadable") << "abc" << quint64(250000000) << quint32(25) << "0.1";
    QTest::newRow("negative") << "-5" << quint64(250000000) << quint32(25) << "0.1";
    // A number too large for a double counts as too long, not as unreadable, and ends at the upper
    // limit.
    QTest::newRow("overflowing number") << "1e999" << quint64(250000000) << quint32(62500000) << "250000";
    // A rate no capture has set counts as 200 MHz, never a division by 0.
    QTest::newRow("rate 0") << "2.5" << quint64(0) << quint32(500) << "2.5";
}

void TestNANDTriggerRecord::busyTimeTexts()
{
    QFETCH(QString, typed);
    QFETCH(quint64, rate);
    QFETCH(quint32, ticks);
    QFETCH(QString, shown);
    QCOMPARE(NANDBusyTime::TimeTicks(typed, rate), ticks);
    // The text is made from the held ticks, so a typed 0.05 comes back as 0.1.
    QCOMPARE(NANDBusyTime::TimeText(ticks, rate), shown);
    // Stored ticks past the longest time read back as 250 ms.
    QCOMPARE(NANDBusyTime::TimeText(L::kBusyTicks, rate), QString("250000"));
}

void TestNANDTriggerRecord::busyTimeEntries_data()
{
    QTest::addColumn<QVector<int>>("commands");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QVector<int>>("shown");

    // -1 is an empty place. Empty places and repeats drop out, the rest moves up, and the last
    // command fills the remaining bytes: 70h 70h XXh 78h becomes 70 78 78 78. The first bytes are
    // 300 = 012Ch ticks, and 80h is the enable bit.
    QTest::newRow("70h 70h XXh 78h") << QVector<int>{0x70, 0x70, -1, 0x78} << Hex("2C 01 00 80 70 78 78 78")
                                     << QVector<int>{0x70, 0x78, -1, -1};
    // Without a command the enable bit stays clear but the 300 ticks are kept. The four zero bytes
    // then read back as one command 00h, because zero is no mark for an empty place.
    QTest::newRow("no command keeps the ticks") << QVector<int>{-1, -1, -1, -1} << Hex("2C 01 00 70 00 00 00 00")
                                                << QVector<int>{0, -1, -1, -1};
    QTest::newRow("one command") << QVector<int>{-1, -1, 0x60, -1} << Hex("2C 01 00 80 60 60 60 60")
                                 << QVector<int>{0x60, -1, -1, -1};
}

void TestNANDTriggerRecord::busyTimeEntries()
{
    QFETCH(QVector<int>, commands);
    QFETCH(QByteArray, entry);
    QFETCH(QVector<int>, shown);
    // Bits 28-30 (here 0x70 of the top byte) pass through.
    quint8 e[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44};
    // The enable bit starts clear, so StoreEntry has to set it. The low four bits belong to the
    // ticks and must go: 7Fh turns into F0h for 300 ticks with a command.
    e[3] = 0x7F;
    NANDBusyTime::StoreEntry(e, 300, commands.constData());
    QByteArray got(reinterpret_cast<const char *>(e), 8);
    QByteArray want = entry;
    // Rows may give the top byte with bits 28-30 or without them; this brings both to the expected
    // form, 80h to F0h and 70h unchanged.
    want[3] = char(quint8(want[3]) | 0x70);
    QCOMPARE(got.toHex(' '), want.toHex(' '));
    int back[4];
    NANDBusyTime::EntryCommands(e, back);
    QCOMPARE(QVector<int>(back, back + 4), shown);
    // The reset clears ticks, enable bit and commands, keeping 28-30.
    NANDTriggerRecord::ResetBusyTimeEntries(e, 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(e), 8).toHex(' '), Hex("00 00 00 70 00 00 00 00").toHex(' '));
}

void TestNANDTriggerRecord::optionsStore()
{
    TrigRecord record = FreshRecord(2000000000);
    NANDTrigOptions o;
    o.dqsUsed = true;
    o.ddrStartup = true;
    o.x16 = true;
    o.reverseRe = true;
    o.treaPs = 5500;
    o.tdqsqPs = 90000; // past the slider's end
    o.quickSetup = true;
    o.busyTimeOn = false;
    ClauseArea::WriteU32(o.busyEntries[2], 0x8000012Cu);
    o.busyEntries[2][4] = 0x70;
    // Preset to show what WriteOptions leaves alone: the low four bits stay Fh and the upper four
    // become 1, so AFh turns into 1Fh.
    Bytes(record)[L::kModeByte] = 0xAF;
    NANDTriggerRecord::WriteOptions(record, o);
    const quint8 *b = Bytes(record);
    // Bit 0 means R/B# is monitored, the reverse of the rbNotMonitored field, so it is set
    // although no line above asks for it. 04h, DQS not used, is missing because dqsUsed is on.
    QCOMPARE(int(b[L::kOptions]), 0x01 | 0x08 | 0x10 | 0x20 | 0x80);
    QCOMPARE(int(b[L::kTreaByte]), 0x61);
    QCOMPARE(ReadU32(b + L::kTdqsqPs), 60000u);
    // The busy-time check off: the entry reaches the block disabled.
    QCOMPARE(ReadU32(b + L::kBusyEntries + 16), 0x0000012Cu);
    // An entry has 8 bytes, so entry 2 begins 16 bytes in, with ticks and enable bit first and the
    // commands after them. Disabling it leaves its command 70h in place.
    QCOMPARE(int(b[L::kBusyEntries + 20]), 0x70);
    QCOMPARE(int(b[L::kModeByte]), 0x1F);
    QCOMPARE(ReadU32(b + 548), 0xFFFF0000u);
    QCOMPARE(ReadU32(b + 554), 0xFFFF0000u);
    QCOMPARE(ReadU16(b + 560), quint16(0x7FFF));
    // The right-aligned switch is absent because no event has been stored; WriteOptions alone does
    // not set it.
    QCOMPARE(int(b[L::kSwitches]), int(L::kSwitchQuickSetup));
    const NANDTrigOptions back = NANDTriggerRecord::ReadOptions(record);
    QVERIFY(back.dqsUsed && back.ddrStartup && back.x16 && back.reverseRe && !back.reverseDqs);
    QVERIFY(!back.rbNotMonitored);
    QCOMPARE(back.treaPs, 5500);
    QCOMPARE(back.tdqsqPs, 60000);
    // With the check on the entry keeps its enable bit.
    o.busyTimeOn = true;
    // The enable bit was dropped on the way into the record, not in o, so a second write can bring
    // it back.
    NANDTriggerRecord::WriteOptions(record, o);
    QCOMPARE(ReadU32(b + L::kBusyEntries + 16), 0x8000012Cu);
}

void TestNANDTriggerRecord::defaultRecord()
{
    QVector<int> channels;
    for (int c = 0; c < 45; ++c)
        channels << 100 + c;
    TrigRecord record = FreshRecord();
    // Channel words start at 328 and take four bytes each. Word 39 is the fortieth and last one,
    // 100 + 39 = 139.
    NANDTriggerRecord::MakeDefaultRecord(record, channels, 45);
    const quint8 *b = Bytes(record);
    QCOMPARE(ReadU32(b), L::kHeadWord);
    // More than 40 channels: the forty words, nothing past them.
    QCOMPARE(int(ReadU32(b + 328 + 4 * 39)), 139);
    QCOMPARE(int(b[L::kOptions]), 0x05);
    QCOMPARE(ReadU32(b + 548), 0xFFFF0000u);
    QCOMPARE(int(b[243]), 1);
    QCOMPARE(int(b[244]), 1);
    QCOMPARE(ReadU16(b + 245), quint16(0x0200));
    QCOMPARE(ReadU32(b + 48), 0x80000001u);
    QCOMPARE(ReadU32(b + 52), 0xFFFFFFFFu);
    // A short list: the rest 0.
    NANDTriggerRecord::MakeDefaultRecord(record, {4, 5, 6}, 15);
    // The count 15 exceeds the three channels given, so the list's own length has to limit the
    // reading. b points into the record and sees the refill: word 3 held 103 before and must be 0
    // now.
    QCOMPARE(int(ReadU32(b + 336)), 6);
    QCOMPARE(int(ReadU32(b + 340)), 0);
    // A negative count acts as 0, and word 0, which held 4, is cleared.
    NANDTriggerRecord::MakeDefaultRecord(record, {4, 5, 6}, -3);
    QCOMPARE(int(ReadU32(b + 328)), 0);
}

void TestNANDTriggerRecord::convertedRecord()
{
    QByteArray p = DefaultParams();
    p[56] = 1; // slot B
    SetU32(p, 5356, 0); // user-defined I/O
    SetU32(p, 5352, 1); // x16
    // The I/O channels 52-67 and the control channels 40-46 are all above 31, so the step of 32
    // for slot B brings them to 20-35 and 8-14.
    for (int j = 0; j < 16; ++j)
        SetU32(p, 5284 + 4 * j, quint32(32 + 20 + j));
    for (int k = 0; k < 7; ++k)
        SetU32(p, 5400 + 4 * k, quint32(40 + k));
    // PAGE READ of column 0x0010, row 0x012345: 00h, five address bytes.
    p[406] = p[407] = 1;
    p[576] = 1;
    p[533] = 1;
    // 464 is the number of condition bytes; their values follow from 468 and their masks from 500,
    // four bytes apart.
    SetU32(p, 464, 6);
    const quint8 bytes[6] = {0x00, 0x10, 0x00, 0x45, 0x23, 0x01};
    for (int i = 0; i < 6; ++i) {
        SetU32(p, 468 + 4 * i, bytes[i]);
        SetU32(p, 500 + 4 * i, 0xFF);
    }
    // The data compare: its offset at 536, the first word at 544 and that word's mask at 560.
    p[535] = 1;
    SetU32(p, 536, 8);
    SetU32(p, 544, 0x1234);
    SetU32(p, 560, 0xFFFF);
    // A busy check of 300 us after 30h.
    p[578] = p[579] = 1;
    SetDouble(p, 584, 300.0);
    SetU32(p, 624, 1);
    SetU32(p, 592, 0x30);
    SetU32(p, 5484, 0x44332211);
    p[5460] = 1;

    // No FreshRecord here, as the conversion must fill in the record by itself, the sample rate
    // included.
    TrigRecord record;
    NANDTriggerRecord::FillFromProtocolSetting(record, p);
    const quint8 *b = Bytes(record);
    QCOMPARE(record.SampleRate, quint64(1000000000));
    QCOMPARE(ReadU64(b + kSecondRate), quint64(1000000000));
    // Slot B lowers every channel of 32 and more.
    QCOMPARE(int(ReadU32(b + 328)), 8);
    QCOMPARE(int(ReadU32(b + 328 + 4 * 6)), 14);
    QCOMPARE(int(ReadU32(b + 356)), 20);
    QCOMPARE(int(ReadU32(b + 356 + 4 * 15)), 35);
    // R/B# monitored, DQS not used, x16, reverse RE#.
    QCOMPARE(int(b[L::kOptions]), 0x01 | 0x04 | 0x20 | 0x80);
    QCOMPARE(int(b[L::kSwitches]), 0x01 | 0x02 | 0x08);
    QCOMPARE(int(b[L::kModeByte]), 0x10);
    QCOMPARE(ReadU16(b + 560), quint16(0x7FFE));
    QCOMPARE(RecordBytes(record, 548, 12).toHex(' '), Hex("00 00 FF FF 00 00 00 00 FF FF 00 00").toHex(' '));
    // Busy entry 0: enabled, 300,000 ns in 4 ns periods, then its command.
    QCOMPARE(ReadU32(b + 500), 0x80000000u | 75000u);
    // A single command is stored once with zeros behind it, where NANDBusyTime::StoreEntry would
    // repeat it. The bytes at 512 are the commands of entry 1, which stays empty.
    QCOMPARE(RecordBytes(record, 504, 4), Hex("30 00 00 00"));
    QCOMPARE(RecordBytes(record, 512, 4), Hex("00 00 00 00"));
    // Places behind the fourth command are FFh, not repeats of the last command as WriteOptions
    // stores them.
    QCOMPARE(RecordBytes(record, L::kBusyList, 8), Hex("70 FF 78 7B FF FF FF FF"));
    QCOMPARE(RecordBytes(record, L::kBusySent, 8), Hex("70 FF 78 7B FF FF FF FF"));
    // tREA step 5: 30 ns = 7.5 periods of 4 ns: 7 | 2 samples << 5.
    QCOMPARE(ReadU32(b + L::kTreaPs), 30000u);
    // The remainder of 2,000 ps is counted in samples of 1 ns here, giving 2 << 5. TimingByte
    // would count it as 4 eighths of 500 ps.
    QCOMPARE(int(b[L::kTreaByte]), 0x47);
    QCOMPARE(ReadU32(b + L::kTdqsqPs), 500u);
    QCOMPARE(int(b[L::kTdqsqByte]), 0x20);
    // Event 0 right-aligned: six bytes, command 00h, column and row.
    QCOMPARE(RecordBytes(record, L::Entry(0), 17).toHex(' '),
             Hex("06 00 00 10 00 45 23 01 FF 00 FF FF FF FF FF 40 09").toHex(' '));
    // In the entry just compared, byte 2 is the gap between the command and the five address
    // bytes, so its mask, byte 9, is 0 as well. 40h turns the data compare on, and 09h is the
    // offset 8 plus one word.
    QCOMPARE(int(b[kEventEnable]), 1);
    NANDTriggerEvent e;
    e.Load(record, 0);
    QVERIFY(e.columnOn && !e.fourByteRow);
    QCOMPARE(e.columnA, quint16(0x0010));
    QCOMPARE(e.rowA, quint32(0x012345));
    QCOMPARE(e.rowMask, quint32(0xFFFFFF));
    QCOMPARE(e.data[0], quint16(0x1234));
    QCOMPARE(int(e.dataOffset), 8);
    QCOMPARE(int(b[243]), 1);
}

void TestNANDTriggerRecord::convertedRecordFromBadBlocks_data()
{
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QByteArray>("entry");  // bytes 0-8
    QTest::addColumn<quint32>("busyWord");
    QTest::addColumn<int>("trea");

    QByteArray any = DefaultParams();
    // The entry has one byte, FFh, but its mask in byte 8 is 0, so any command matches.
    QTest::newRow("no condition: any command") << any << Hex("01 FF 00 00 00 00 00 00 00") << 0u << 0x47;
    QTest::newRow("empty block: the module's defaults") << QByteArray() << Hex("01 FF 00 00 00 00 00 00 00") << 0u
                                                        << 0x47;
    QByteArray many = DefaultParams();
    many[406] = many[407] = many[576] = 1;
    // The count 200 is held at 7, the places an entry has. Eight bytes are filled in so that the
    // eighth, 17h, would show if it got through.
    SetU32(many, 464, 200);
    for (int i = 0; i < 8; ++i) {
        SetU32(many, 468 + 4 * i, quint32(0x10 + i));
        SetU32(many, 500 + 4 * i, 0xFF);
    }
    QTest::newRow("trigger bytes above 7") << many << Hex("07 10 11 12 13 14 15 16 FF") << 0u << 0x47;
    QByteArray busy = DefaultParams();
    busy[406] = busy[578] = busy[579] = 1;
    // The ticks have 28 bits and must stop at 0FFFFFFFh instead of running into the bits above.
    // The periods 0 and NaN give way to 4 ns and 1 ns, as the unchanged 47h shows.
    SetDouble(busy, 584, 1e300);
    SetDouble(busy, 632, 0.0);
    SetDouble(busy, 640, std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("busy ticks saturate, periods 0 and NaN")
        << busy << Hex("01 FF 00 00 00 00 00 00 00") << (0x80000000u | 0x0FFFFFFFu) << 0x47;
    QByteArray negative = busy;
    // A time below 0 becomes 0 ticks with the check still enabled. The huge tREA step ends at the
    // longest time, 60,000 ps, which is 15 periods of 4 ns.
    SetDouble(negative, 584, -4.0);
    SetDouble(negative, 632, -1.0);
    SetU32(negative, 9824, 0xFFFFFFFF);
    QTest::newRow("negative time and period, huge step")
        << negative << Hex("01 FF 00 00 00 00 00 00 00") << 0x80000000u << 15;
    // 700 bytes still hold the condition, busy and period fields but end before the channels at
    // 5284 and the tREA step at 9824, which then take their defaults.
    QTest::newRow("cut before the channels") << DefaultParams().left(700) << Hex("01 FF 00 00 00 00 00 00 00") << 0u
                                             << 0x47;
}

void TestNANDTriggerRecord::convertedRecordFromBadBlocks()
{
    QFETCH(QByteArray, params);
    QFETCH(QByteArray, entry);
    QFETCH(quint32, busyWord);
    QFETCH(int, trea);
    TrigRecord record;
    NANDTriggerRecord::FillFromProtocolSetting(record, params);
    const quint8 *b = Bytes(record);
    QCOMPARE(RecordBytes(record, L::Entry(0), 9).toHex(' '), entry.toHex(' '));
    QCOMPARE(ReadU32(b + 500), busyWord);
    QCOMPARE(int(b[L::kTreaByte]), trea);
    // The control channels default to 8-14, the I/O lines to 0-7 (quick
    // setup from I/O 0).
    if (params.size() < 5400)
        QCOMPARE(int(ReadU32(b + 328 + 4 * 6)), 14);
    QCOMPARE(int(ReadU32(b + 356 + 4 * 7)), 7);
    // Damaged parameters must not change the length of the block sent on.
    QCOMPARE(NANDTriggerRecord::BuildDeviceBlock(record, false).size(), L::kBlockSize);
}

void TestNANDTriggerRecord::blockFromRecord()
{
    TrigRecord record = FreshRecord(2000000000);
    NANDTriggerRecord::MakeDefaultRecord(record, {0, 1, 2, 3, 4, 5, 6, 36, 37, 32, 200}, 11);
    // Set after MakeDefaultRecord, so the timing check below rests on 2 GHz whatever that call
    // leaves in the field.
    record.SampleRate = 2000000000;
    quint8 *b = Bytes(record);
    WriteU32(b + L::kTreaPs, 5500);
    b[L::kTreaByte] = 0x33; // what an earlier rate left
    const QByteArray block = NANDTriggerRecord::BuildDeviceBlock(record, false);
    QCOMPARE(block.size(), 476);
    QCOMPARE(block.left(8), QByteArray(8, '\0'));
    // Channels 0-6 keep their numbers, 36 and 37 become 32 and 33, while 32 and 200 have no number
    // and are written as FFh.
    QCOMPARE(block.mid(8, 11).toHex(' '), Hex("00 01 02 03 04 05 06 20 21 FF FF").toHex(' '));
    // The clause program takes bytes 48-136. The option byte and the timing byte follow it
    // directly at 137 and 138.
    QCOMPARE(block.mid(48, 89), PackClauseProgram(record));
    // The timing byte follows the record's current rate.
    QCOMPARE(int(quint8(block[138])), 0x61);
    QCOMPARE(int(quint8(block[137])), 0x05);
    // The record's 264 bytes from 563 close the block: 212 + 264 = 476.
    QCOMPARE(block.mid(212), RecordBytes(record, 563, 264));
    // At high rate the channels below 4 leave the numbering.
    const QByteArray high = NANDTriggerRecord::BuildDeviceBlock(record, true);
    // Byte 8 is channel 0, which loses its number; byte 15 is the eighth channel, 36, which keeps
    // number 32.
    QCOMPARE(int(quint8(high[8])), 255);
    QCOMPARE(int(quint8(high[15])), 32);
}

// The class has Q_OBJECT in a source file, so the moc output has to be included below it or its
// meta-object would be undefined at link time.
LUMIDEX_TEST_MAIN(TestNANDTriggerRecord)
#include "TestNANDTriggerRecord.moc"
