// The serial-flash trigger record without its dialog: the reference rate
// and the period counts at the instrument's rates (positions read back as
// stored), the timing bytes, the entry packing of STR and DTR events and
// its reading back, stored entries no editor wrote, the default, blank and
// converted records and the block.

#include "ProtocolTriggerFixture.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sflash/core/SFlashTriggerEvent.h"
#include "trigger/storage/sflash/core/SFlashTriggerLayout.h"
#include "trigger/storage/sflash/core/SFlashTriggerRecord.h"

#include <QtTest>

#include <cstring>

namespace L = SFlashTriggerLayout;
namespace R = SFlashTriggerRecord;
using ProtocolTriggerFixture::Hex;
using ProtocolTriggerFixture::RecordBytes;

namespace {

TrigRecord FreshRecord(quint64 rate = 200000000)
{
    return ProtocolTriggerFixture::FreshRecord(L::kTriggerType, rate);
}

// An event on single lines throughout: command 03h, a 24-bit address,
// data bytes as given (value, care) at an offset.
SFlashTriggerEvent SingleEvent()
{
    SFlashTriggerEvent e;
    e.cmdLineMode = 1;
    e.cmdValueA = e.cmdValueB = 0x03;
    e.cmdMaskA = e.cmdMaskB = 0xFF;
    e.addrLineMode = 1;
    e.addrWidth = 24;
    e.addrValue = 0x123456;
    e.addrMask = 0xFFFFFF;
    e.dataLineMode = 1;
    return e;
}

void SetData(SFlashTriggerEvent &e, int k, quint8 value)
{
    e.dataValue[k] = value;
    e.dataMask[k] = 0xFF;
}

bool SameEvent(const SFlashTriggerEvent &a, const SFlashTriggerEvent &b)
{
    return a.cmdNotEqual == b.cmdNotEqual && a.addrNotEqual == b.addrNotEqual && a.dataNotEqual == b.dataNotEqual &&
           a.addrLineMode == b.addrLineMode && a.cmdDtr == b.cmdDtr && a.cmdLineMode == b.cmdLineMode &&
           a.dataLineMode == b.dataLineMode && a.fixedOffset == b.fixedOffset && a.dataOut == b.dataOut &&
           a.cmdValueA == b.cmdValueA && a.cmdMaskA == b.cmdMaskA && a.cmdValueB == b.cmdValueB &&
           a.cmdMaskB == b.cmdMaskB && a.addrValue == b.addrValue && a.addrMask == b.addrMask &&
           a.dataOffset == b.dataOffset && std::memcmp(a.dataValue, b.dataValue, 4) == 0 &&
           std::memcmp(a.dataMask, b.dataMask, 4) == 0 && a.dummyCycles == b.dummyCycles &&
           a.addrWidth == b.addrWidth && a.mirrorByte == b.mirrorByte;
}

} // namespace

Q_DECLARE_METATYPE(SFlashTriggerEvent)

class TestSFlashTriggerRecord : public QObject
{
    Q_OBJECT

private slots:
    void referenceRate_data();
    void referenceRate();
    void positionsReadBackAsStored_data();
    void positionsReadBackAsStored();
    void timingBytes_data();
    void timingBytes();
    void entryPacking_data();
    void entryPacking();
    void storedEntriesNoEditorWrote_data();
    void storedEntriesNoEditorWrote();
    void offsetKeepsPositionInAByte();
    void defaultRecordBlock();
    void blockCountsAtTheCurrentRate();
    void blankAndProtocolRecords();
    void earlierLayoutConverted();
    void earlierLayoutGarbage();
};

void TestSFlashTriggerRecord::referenceRate_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<quint64>("reference");
    QTest::addColumn<quint32>("periodPs");
    QTest::addColumn<quint32>("samplePs");
    QTest::newRow("100 MHz") << quint64(100000000) << quint64(100000000) << 10000u << 10000u;
    QTest::newRow("200 MHz") << quint64(200000000) << quint64(200000000) << 5000u << 5000u;
    QTest::newRow("400 MHz") << quint64(400000000) << quint64(300000000) << 3333u << 2500u;
    QTest::newRow("500 MHz") << quint64(500000000) << quint64(250000000) << 4000u << 2000u;
    QTest::newRow("2 GHz") << quint64(2000000000) << quint64(250000000) << 4000u << 500u;
    QTest::newRow("2.4 GHz") << quint64(2400000000) << quint64(300000000) << 3333u << 416u;
    // A record no controller gave a rate counts at 200 MHz, never by 0.
    QTest::newRow("rate 0") << quint64(0) << quint64(200000000) << 5000u << 5000u;
}

void TestSFlashTriggerRecord::referenceRate()
{
    QFETCH(quint64, rate);
    QFETCH(quint64, reference);
    QFETCH(quint32, periodPs);
    QFETCH(quint32, samplePs);
    QCOMPARE(R::ReferenceRate(rate), reference);
    QCOMPARE(R::ReferencePeriodPs(rate), periodPs);
    QCOMPARE(R::SamplePeriodPs(rate), samplePs);
}

void TestSFlashTriggerRecord::positionsReadBackAsStored_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("defaultTclqv");
    QTest::addColumn<qint32>("defaultTclqvPs");
    QTest::newRow("200 MHz") << quint64(200000000) << 6 << 8750;
    QTest::newRow("250 MHz") << quint64(250000000) << 7 << 8000;
    QTest::newRow("300 MHz") << quint64(300000000) << 9 << 8333;
    QTest::newRow("2.4 GHz") << quint64(2400000000) << 9 << 8333;
    QTest::newRow("100 MHz") << quint64(100000000) << 2 << 7500;
    QTest::newRow("rate 0") << quint64(0) << 6 << 8750;
}

// Every slider position, stored in picoseconds and read back, is the
// position it was: periods that are no whole picosecond do not drift.
void TestSFlashTriggerRecord::positionsReadBackAsStored()
{
    QFETCH(quint64, rate);
    QFETCH(int, defaultTclqv);
    QFETCH(qint32, defaultTclqvPs);
    QCOMPARE(R::DefaultTclqvPosition(rate), defaultTclqv);
    QCOMPARE(R::TclqvPs(defaultTclqv, rate), defaultTclqvPs);
    for (int v = 0; v < R::kTclqvPositions; ++v) {
        QCOMPARE(R::TclqvPosition(R::TclqvPs(v, rate), rate), v);
        SFlashTimingOptions options;
        options.tclqvPs = R::TclqvPs(v, rate);
        QCOMPARE(int(R::TimingBytes(options, rate)[0] & L::kTclqvCountBits), v);
    }
    for (int v = 0; v < R::kTshslPositions; ++v)
        QCOMPARE(R::TshslPosition(R::TshslPs(v, rate), rate), v);
    for (int v = 0; v < R::kGlitchPositions; ++v)
        QCOMPARE(R::GlitchPosition(R::GlitchWidthPs(v, rate), rate), v);
}

void TestSFlashTriggerRecord::timingBytes_data()
{
    QTest::addColumn<quint64>("rate");
    QTest::addColumn<int>("glitchMode");
    QTest::addColumn<qint32>("glitchPs");
    QTest::addColumn<qint32>("tshslPs");
    QTest::addColumn<qint32>("tclqvPs");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("200 MHz, 8750 ps") << quint64(200000000) << 0 << 10000 << 5000 << 8750 << Hex("06 02 01");
    QTest::newRow("250 MHz, 8000 ps") << quint64(250000000) << 0 << 0 << 0 << 8000 << Hex("07 00 00");
    QTest::newRow("glitch high") << quint64(200000000) << 2 << 5000 << 5000 << 1250 << Hex("20 01 01");
    QTest::newRow("glitch either") << quint64(200000000) << 3 << 5000 << 5000 << 1250 << Hex("30 01 01");
    // The largest tSHSL, 32 periods, does not fit five bits: 31, not 0.
    QTest::newRow("tSHSL 32 periods") << quint64(200000000) << 1 << 5000 << 160000 << 1250 << Hex("10 01 1F");
    QTest::newRow("tSHSL 32 periods at 250 MHz")
        << quint64(250000000) << 0 << 0 << 32 * 4000 << 1000 << Hex("00 00 1F");
    QTest::newRow("300 MHz carries the counts shown")
        << quint64(300000000) << 1 << 2 * 3333 << 3 * 3333 << 8333 << Hex("19 02 03");
    QTest::newRow("rate 0 counts at 200 MHz") << quint64(0) << 0 << 10000 << 5000 << 8750 << Hex("06 02 01");
    QTest::newRow("negative times count none") << quint64(200000000) << 0 << -5 << -1 << -9 << Hex("00 00 00");
}

void TestSFlashTriggerRecord::timingBytes()
{
    QFETCH(quint64, rate);
    QFETCH(int, glitchMode);
    QFETCH(qint32, glitchPs);
    QFETCH(qint32, tshslPs);
    QFETCH(qint32, tclqvPs);
    QFETCH(QByteArray, bytes);
    TrigRecord record = FreshRecord(rate);
    SFlashTimingOptions options;
    options.glitchMode = glitchMode;
    options.glitchWidthPs = glitchPs;
    options.tshslPs = tshslPs;
    options.tclqvPs = tclqvPs;
    R::WriteOptions(record, options);
    QCOMPARE(RecordBytes(record, L::kTimingBytes, 3), bytes);
    const SFlashTimingOptions back = R::ReadOptions(record);
    QCOMPARE(back.glitchMode, glitchMode);
    QCOMPARE(back.glitchWidthPs, glitchPs);
    QCOMPARE(back.tshslPs, tshslPs);
    QCOMPARE(back.tclqvPs, tclqvPs);
}

void TestSFlashTriggerRecord::entryPacking_data()
{
    QTest::addColumn<SFlashTriggerEvent>("event");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArray>("host"); // dummy, width, offset, flags, count

    SFlashTriggerEvent str = SingleEvent();
    str.dataOffset = 2;
    str.fixedOffset = true;
    str.dataOut = true;
    SetData(str, 0, 0x11);
    SetData(str, 1, 0x22);
    // 8 x 2 + 16 + D + H + A = 16 + 16 + 0 + 8 + 24.
    QTest::newRow("STR single, offset 2, two bytes")
        << str
        << Hex("10 02 C2 03 FF 03 FF 20 56 34 12 00 FF FF FF 00 40 22 11 00 00 FF FF 00 00"
               "00 00000000 00000000 00 00000000 00000000")
        << Hex("00 18 02 00 02");

    SFlashTriggerEvent quad = SingleEvent();
    quad.cmdValueA = quad.cmdValueB = 0x6B;
    quad.dataLineMode = 3;
    quad.dummyCycles = 8;
    quad.dataOut = true;
    SetData(quad, 0, 0xA5);
    // 0 + 2 + 8 + 8 + 24.
    QTest::newRow("STR quad data after 8 dummy cycles")
        << quad
        << Hex("10 02 88 6B FF 6B FF 20 56 34 12 00 FF FF FF 00 2A A5 00 00 00 FF 00 00 00"
               "00 00000000 00000000 00 00000000 00000000")
        << Hex("08 18 00 00 01");

    SFlashTriggerEvent mirror = SingleEvent();
    mirror.cmdLineMode = 4;
    mirror.mirrorByte = true;
    mirror.addrLineMode = 4;
    mirror.addrWidth = 32;
    mirror.addrValue = 0x11223344;
    mirror.addrMask = 0xFFFFFFFF;
    mirror.dataLineMode = 4;
    mirror.dataOut = true;
    mirror.dataOffset = 3;
    SetData(mirror, 0, 0x5A);
    SetData(mirror, 1, 0x6B);
    // An octal command reading out: T x O + 1; H = 2 with the mirror byte.
    QTest::newRow("STR octal out with the mirror byte")
        << mirror
        << Hex("80 30 90 03 FF 03 FF 06 44 33 22 11 FF FF FF FF 04 6B 5A 00 00 FF FF 00 00"
               "00 00000000 00000000 00 00000000 00000000")
        << Hex("00 20 03 01 02");

    SFlashTriggerEvent dtr3 = mirror;
    dtr3.cmdDtr = true;
    dtr3.mirrorByte = false;
    dtr3.dataOut = false;
    dtr3.dataOffset = 1;
    SetData(dtr3, 0, 0xA0);
    SetData(dtr3, 1, 0xA1);
    SetData(dtr3, 2, 0xA2);
    // D + O + A = 5, odd: byte 0 on the second half; bytes 2 and 0 in
    // half 2, byte 1 in half 1; (1 + 0 + 3 + 4 + 1 + 2) / 2 and (... + 1) / 2.
    QTest::newRow("DTR, three bytes, second half first")
        << dtr3
        << Hex("80 10 30 03 FF 03 FF 03 44 22 00 00 FF FF 00 00 05 A1 00 00 00 FF 00 00 00"
               "03 33 11 00 00 FF FF 00 00 05 A2 A0 00 00 FF FF 00 00")
        << Hex("00 20 01 02 03");

    SFlashTriggerEvent dtr4 = dtr3;
    dtr4.dataOffset = 0;
    SetData(dtr4, 3, 0xA3);
    // p = 1: half 1 holds bytes 2 and 0, half 2 bytes 3 and 1.
    QTest::newRow("DTR, four bytes, first half first")
        << dtr4
        << Hex("80 10 30 03 FF 03 FF 03 44 22 00 00 FF FF 00 00 05 A2 A0 00 00 FF FF 00 00"
               "03 33 11 00 00 FF FF 00 00 05 A3 A1 00 00 FF FF 00 00")
        << Hex("00 20 00 00 04");

    SFlashTriggerEvent notEqual = SingleEvent();
    notEqual.cmdNotEqual = true;
    notEqual.cmdValueB = 0x0B;
    notEqual.addrNotEqual = true;
    notEqual.dataNotEqual = true;
    notEqual.addrLineMode = 0;
    notEqual.dataLineMode = 0;
    QTest::newRow("not equal, address and data none")
        << notEqual
        << Hex("0F 02 01 03 FF 0B FF 08 56 34 12 00 FF FF FF 00 08 00 00 00 00 00 00 00 00"
               "00 00000000 00000000 00 00000000 00000000")
        << Hex("00 18 00 00 00");
}

// The entry as the instrument reads it, the host bytes, and the event read
// back from both.
void TestSFlashTriggerRecord::entryPacking()
{
    QFETCH(SFlashTriggerEvent, event);
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, host);
    for (int i : {0, 7}) {
        TrigRecord record = FreshRecord();
        event.Store(record, i);
        QCOMPARE(RecordBytes(record, L::Entry(i), L::kEntrySize).toHex(' '), entry.toHex(' '));
        const quint8 *b = ClauseArea::Bytes(record);
        const QByteArray hostBytes =
            QByteArray() + char(b[L::kDummyCycles + i]) + char(b[L::kAddressWidths + i]) +
            char(b[L::kDataOffsets + i]) + char(b[L::kPhaseFlags + i]) + char(b[L::kDataCounts + i]);
        QCOMPARE(hostBytes.toHex(' '), host.toHex(' '));
        SFlashTriggerEvent back;
        back.Load(record, i);
        QVERIFY(SameEvent(back, event));
    }
}

void TestSFlashTriggerRecord::storedEntriesNoEditorWrote_data()
{
    QTest::addColumn<int>("offset"); // in entry 0, or a host byte of event 0
    QTest::addColumn<quint8>("value");
    QTest::addColumn<int>("cmdMode");
    QTest::addColumn<int>("addrMode");
    QTest::addColumn<int>("dataMode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("dummy");
    QTest::addColumn<int>("dataOffset");
    QTest::addColumn<int>("count");
    // Entry 0 of a single-line event carries codes 2; a code not one bit
    // reads as none.
    QTest::newRow("command code 3") << L::Entry(0) + 1 << quint8(3) << 0 << 1 << 1 << 24 << 0 << 0 << 1;
    QTest::newRow("command code 1 (none)") << L::Entry(0) + 1 << quint8(1) << 0 << 1 << 1 << 24 << 0 << 0 << 1;
    QTest::newRow("address code 31") << L::Entry(0) << quint8(31 << 3) << 1 << 0 << 1 << 24 << 0 << 0 << 1;
    QTest::newRow("data code 6") << L::Entry(0) + 2 << quint8(6) << 1 << 1 << 0 << 24 << 0 << 0 << 1;
    QTest::newRow("width 12") << L::kAddressWidths << quint8(12) << 1 << 1 << 1 << 24 << 0 << 0 << 1;
    QTest::newRow("width 0") << L::kAddressWidths << quint8(0) << 1 << 1 << 1 << 24 << 0 << 0 << 1;
    QTest::newRow("width 40") << L::kAddressWidths << quint8(40) << 1 << 1 << 1 << 24 << 0 << 0 << 1;
    QTest::newRow("width 16") << L::kAddressWidths << quint8(16) << 1 << 1 << 1 << 16 << 0 << 0 << 1;
    QTest::newRow("dummy 200") << L::kDummyCycles << quint8(200) << 1 << 1 << 1 << 24 << 24 << 0 << 1;
    // Held where four single-line bytes keep the position in its byte.
    QTest::newRow("offset 250") << L::kDataOffsets << quint8(250) << 1 << 1 << 1 << 24 << 0 << 23 << 1;
    // The data fields hold four bytes.
    QTest::newRow("count 9") << L::kDataCounts << quint8(9) << 1 << 1 << 1 << 24 << 0 << 0 << 4;
    QTest::newRow("count 255") << L::kDataCounts << quint8(255) << 1 << 1 << 1 << 24 << 0 << 0 << 4;
}

void TestSFlashTriggerRecord::storedEntriesNoEditorWrote()
{
    QFETCH(int, offset);
    QFETCH(quint8, value);
    QFETCH(int, cmdMode);
    QFETCH(int, addrMode);
    QFETCH(int, dataMode);
    QFETCH(int, width);
    QFETCH(int, dummy);
    QFETCH(int, dataOffset);
    QFETCH(int, count);
    TrigRecord record = FreshRecord();
    SFlashTriggerEvent stored = SingleEvent();
    SetData(stored, 0, 0x77);
    stored.Store(record, 0);
    ClauseArea::Bytes(record)[offset] = value;
    // Every data slot holds a cared byte, whatever the count says.
    std::memset(ClauseArea::Bytes(record) + L::Entry(0) + L::kEntryDataMask, 0xFF, 4);
    SFlashTriggerEvent e;
    e.Load(record, 0);
    QCOMPARE(int(e.cmdLineMode), cmdMode);
    QCOMPARE(int(e.addrLineMode), addrMode);
    QCOMPARE(int(e.dataLineMode), dataMode);
    QCOMPARE(e.addrWidth, width);
    QCOMPARE(e.dummyCycles, dummy);
    QCOMPARE(int(e.dataOffset), dataOffset);
    QCOMPARE(e.DataCount(), count);
    // Stored again, it is an entry the instrument can read: codes of one
    // bit, the position within a byte.
    TrigRecord again = FreshRecord();
    e.Store(again, 0);
    const quint8 *entry = ClauseArea::Bytes(again) + L::Entry(0);
    for (int code : {entry[0] >> 3, entry[1] & 0x1F, entry[2] & 0x1F})
        QCOMPARE(code & (code - 1), 0);
    QVERIFY(e.Position() <= L::kMaxPosition);
}

// The match position of an STR event is a byte; the offset box stops where
// four data bytes at the offset would wrap it (single data: 8 cycles a
// byte), and a stored offset beyond that is held there.
void TestSFlashTriggerRecord::offsetKeepsPositionInAByte()
{
    SFlashTriggerEvent e = SingleEvent();
    e.addrWidth = 32;
    e.dummyCycles = 24;
    for (int k = 0; k < 4; ++k)
        SetData(e, k, quint8(k));
    // 8 O + 32 + 24 + 8 + 32 <= 255: O <= 19.
    QCOMPARE(e.MaxDataOffset(), 19);
    e.dataOffset = 99;
    TrigRecord record = FreshRecord();
    e.Store(record, 3);
    const quint8 *b = ClauseArea::Bytes(record);
    QCOMPARE(int(b[L::kDataOffsets + 3]), 19);
    QCOMPARE(int(b[L::Entry(3) + L::kEntryDataPos]), 8 * 19 + 96);
    // Octal data has room for the whole box.
    e.dataLineMode = 4;
    QCOMPARE(e.MaxDataOffset(), L::kMaxDataOffset);
}

void TestSFlashTriggerRecord::defaultRecordBlock()
{
    TrigRecord record = FreshRecord(300000000);
    record.TrigPosition = 40;
    QVector<int> channels;
    for (int k = 0; k < 12; ++k)
        channels << k;
    R::MakeDefaultRecord(record, channels, 12);
    QCOMPARE(record.RecordSize, quint16(2288));
    QCOMPARE(record.CodeWord, quint16(101));
    QCOMPARE(record.Flags, 0u);
    // The environment's type, rate and position stay.
    QCOMPARE(record.TrigType, L::kTriggerType);
    QCOMPARE(record.SampleRate, quint64(300000000));
    QCOMPARE(record.TrigPosition, qint64(40));
    const quint8 *b = ClauseArea::Bytes(record);
    QCOMPARE(ClauseArea::ReadU32(b + L::kTclqvPs), 1250u);
    QCOMPARE(ClauseArea::ReadU32(b + L::kTshslPs), 5000u);
    QCOMPARE(RecordBytes(record, 243, 8), Hex("01 01 00 02 00 00 00 01"));
    QCOMPARE(ClauseArea::ReadU32(b + 48), 0x80000001u);
    QCOMPARE(RecordBytes(record, 52, 60), QByteArray(60, char(0xFF)));

    const QByteArray block = R::BuildDeviceBlock(record, false);
    QCOMPARE(block.size(), 484);
    QCOMPARE(block.mid(8, 12), Hex("00 01 02 03 04 05 06 07 08 09 0A 0B"));
    QCOMPARE(block.mid(137, 3), Hex("00 00 00"));
    QCOMPARE(block.mid(140, 3), Hex("00 02 00"));
    QCOMPARE(block.mid(143, 40), QByteArray(40, '\0'));
    QCOMPARE(block.mid(183), QByteArray(484 - 183, '\0'));

    // Fewer channels than signals: the rest 0; the first pod skipped at
    // a high rate.
    R::MakeDefaultRecord(record, {4, 5, 200}, 3);
    const QByteArray fewer = R::BuildDeviceBlock(record, true);
    QCOMPARE(fewer.mid(8, 4), Hex("00 01 FF FF"));
}

// A filled record saved at one rate and sent at another carries the
// counts of the rate it is sent at; the record keeps its own.
void TestSFlashTriggerRecord::blockCountsAtTheCurrentRate()
{
    TrigRecord record = FreshRecord(200000000);
    record.Flags |= TrigRecord::kFilled;
    SFlashTimingOptions options;
    options.tclqvPs = 8750;
    options.tshslPs = 15000;
    options.glitchWidthPs = 10000;
    options.glitchMode = 1;
    R::WriteOptions(record, options);
    QCOMPARE(RecordBytes(record, L::kTimingBytes, 3), Hex("16 02 03"));
    record.SampleRate = 2000000000;
    QCOMPARE(R::BuildDeviceBlock(record, false).mid(137, 3), Hex("18 14 03"));
    QCOMPARE(RecordBytes(record, L::kTimingBytes, 3), Hex("16 02 03"));
}

void TestSFlashTriggerRecord::blankAndProtocolRecords()
{
    TrigRecord blank = FreshRecord();
    R::MakeBlankRecord(blank);
    QCOMPARE(blank.Flags, TrigRecord::kFilled);
    QCOMPARE(blank.CodeWord, quint16(101));
    QCOMPARE(blank.SampleRate, quint64(0));
    for (int k = 0; k < 12; ++k)
        QCOMPARE(ProtocolChannelWord(blank, R::Layout(), k), k);
    QCOMPARE(RecordBytes(blank, L::kEntries, 43 * 8), QByteArray(43 * 8, '\0'));

    TrigRecord converted = FreshRecord();
    ProtocolTriggerRecord::Setup setup;
    for (int k = 0; k < 14; ++k)
        setup.channels << quint16(20 + k);
    R::FillFromProtocolSetting(converted, setup);
    for (int k = 0; k < 12; ++k)
        QCOMPARE(ProtocolChannelWord(converted, R::Layout(), k), 20 + k);
    QCOMPARE(int(ClauseArea::Bytes(converted)[L::Entry(0) + 1]), 2);
}

// The earlier layout's 25-byte entries, every one converted (enabled or
// not), the data count counted again from the old position; once.
void TestSFlashTriggerRecord::earlierLayoutConverted()
{
    TrigRecord record = FreshRecord();
    record.CodeWord = L::kEarlierCodeWord;
    quint8 *b = ClauseArea::Bytes(record);
    b[231] = 0xA5;
    for (int i = 0; i < 8; ++i) {
        quint8 *old = b + L::kEntries + 25 * i;
        for (int k = 0; k < 25; ++k)
            old[k] = quint8(0x40 + i + k);
        old[0] = 0x10;                    // address single
        old[2] = 0x82;                    // data single, out
        old[7] = 32;                      // H + A
        old[16] = quint8(32 + 8 * 2 + 8 * (i % 6)); // offset 2, D 0, (i % 6) bytes
        b[L::kDataOffsets + i] = 2;
    }
    b[L::kEntries + 2] = 0x05; // event 0: a data code of two bits: no count
    const TrigRecord before = record;
    R::UpgradeRecord(&record);
    QCOMPARE(record.CodeWord, L::kCodeWord);
    QCOMPARE(int(b[231]), 0xA5);
    for (int i = 0; i < 8; ++i) {
        const QByteArray old = RecordBytes(before, L::kEntries + 25 * i, 25);
        QCOMPARE(RecordBytes(record, L::Entry(i), 25), old);
        QCOMPARE(RecordBytes(record, L::Entry(i) + 25, 18), QByteArray(18, '\0'));
        const int expected = i == 0 ? 0 : qMin(i % 6, 4);
        QCOMPARE(int(b[L::kDataCounts + i]), expected);
    }
    const TrigRecord once = record;
    R::UpgradeRecord(&record);
    QCOMPARE(ProtocolTriggerFixture::Image(record), ProtocolTriggerFixture::Image(once));
    R::UpgradeRecord(nullptr);
}

void TestSFlashTriggerRecord::earlierLayoutGarbage()
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        TrigRecord record = ProtocolTriggerFixture::DamagedRecord(L::kTriggerType, 200000000, -1,
                                                                  TrigRecord::kSize, seed);
        record.CodeWord = L::kEarlierCodeWord;
        R::UpgradeRecord(&record);
        QCOMPARE(record.CodeWord, L::kCodeWord);
        for (int i = 0; i < 8; ++i) {
            QVERIFY(ClauseArea::Bytes(record)[L::kDataCounts + i] <= 4);
            SFlashTriggerEvent e;
            e.Load(record, i);
            QVERIFY(e.DataCount() <= 4);
        }
        QCOMPARE(R::BuildDeviceBlock(record, false).size(), 484);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestSFlashTriggerRecord)
#include "TestSFlashTriggerRecord.moc"
