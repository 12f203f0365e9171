// Laying out channel groups in raw records, and the raw-record converter
// that uses the layout.

#include "TestSuites.h"

#include "device/core/BitFieldMap.h"
#include "device/core/RawRecordConverter.h"
#include "waveform/core/WaveformStore.h"

#include <QtTest>

class TestBitFieldMap : public QObject
{
    Q_OBJECT

private slots:
    void wideGroupWithAdjust();
    void eightGroupsAtHighRate();
    void readsNothingBeyondTheRecord();
    void rawRecordSetup_data();
    void rawRecordSetup();
    void rawRecordConversion();
};

void TestBitFieldMap::wideGroupWithAdjust()
{
    BitFieldMap map;
    BuildBitFieldMap(&map, 1, 36, 0, 0, true, false);
    // Group bits 35..0, most significant first: 0xA in word 0's top nibble,
    // then 28 + 4 bits.
    const quint32 words[2] = {0xA1234567u, 0xB0000000u};
    const quint64 value = map.GroupValue(0, reinterpret_cast<const quint8 *>(words), 8);
    const quint64 group = (quint64(0xA1234567u) << 4) | 0xB; // 36 bits
    // A group wider than 32 bits is split: its low 32 bits stay, bits 32 to 35 are left zero and
    // the top four move up to bit 36. Here 0xA1234567B becomes 0xA01234567B.
    QCOMPARE(value & 0xFFFFFFFFull, group & 0xFFFFFFFFull);
    QCOMPARE((value >> 32) & 0xF, quint64(0));
    QCOMPARE(value >> 36, group >> 32);
}

void TestBitFieldMap::eightGroupsAtHighRate()
{
    BitFieldMap map;
    BuildBitFieldMap(&map, 8, 4, 0, 0, true, true);
    QCOMPARE(map.groupCount, 8);
    const quint32 word = 0x12345678u;
    // Group 0 is the highest nibble and each value comes back shifted left by four: 0x12345678
    // gives 0x10 for group 0 and 0x80 for group 7.
    for (int g = 0; g < 8; ++g)
        QCOMPARE(map.GroupValue(g, reinterpret_cast<const quint8 *>(&word), 4),
                 quint64((word >> (28 - 4 * g)) & 0xF) << 4);
}

void TestBitFieldMap::readsNothingBeyondTheRecord()
{
    BitFieldMap map;
    BuildBitFieldMap(&map, 1, 32, 0, 0, false, false);
    // All ones, and compared as 64 bits: a nonzero upper half would show that more than these four
    // bytes went into the value.
    const quint32 word = 0xFFFFFFFFu;
    // Only 4 bytes are there; the 64-bit read takes zeros for the rest.
    QCOMPARE(map.GroupValue(0, reinterpret_cast<const quint8 *>(&word), 4), quint64(0xFFFFFFFFu));
}

void TestBitFieldMap::rawRecordSetup_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("header");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("recordBytes");
    QTest::newRow("68 bits") << 1 << 36 << 0 << false << 0;
    QTest::newRow("8 x 8 with a header word") << 8 << 8 << 1 << true << 16;
}

void TestBitFieldMap::rawRecordSetup()
{
    QFETCH(int, groups);
    QFETCH(int, bits);
    QFETCH(int, header);
    QFETCH(bool, ok);
    QFETCH(int, recordBytes);
    RawRecordConverter converter;
    QCOMPARE(converter.Setup(groups, bits, header, 0, 800000000, groups == 8), ok);
    // A refused layout has no size to compare, so the 0 in that row is not looked at.
    if (ok)
        QCOMPARE(converter.RecordBytes(), recordBytes);
}

void TestBitFieldMap::rawRecordConversion()
{
    // 64-bit records: word 0, one group of 32 bits.
    RawRecordConverter converter;
    QVERIFY(converter.Setup(1, 32, 0, 0, 100000000, false));
    // Each pair is word 0 and a data word. The counts in word 0 add up, 0 + 4 + 6 = 10, and bit 28
    // of the last one marks the trigger without counting as time.
    const quint32 records[] = {0, 0x1, 4, 0x1, 6 | (1u << 28), 0x2};
    WaveformStore store;
    converter.ConvertRaw(reinterpret_cast<const quint8 *>(records), sizeof(records), &store);
    store.MapForReading();
    QCOMPARE(store.ChannelCapacity(), quint16(64));
    QCOMPARE(store.RecordCount(), qint64(3));
    // Ten periods at 100 MHz are 10 x 10000 ps; the trigger time below is the same instant.
    QCOMPARE(store.TimestampAt(1), quint64(10) * 10000);
    quint64 time = 0;
    QVERIFY(converter.GetTriggerTime(&time));
    QCOMPARE(time, quint64(10) * 10000);
}

LUMIDEX_TEST_GUILESS_MAIN(TestBitFieldMap)
#include "TestBitFieldMap.moc"
