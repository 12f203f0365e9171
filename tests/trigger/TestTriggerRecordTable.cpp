// The saved trigger record per type: what loading keeps of the current
// record, the stored form, and stored forms with impossible counts.

#include "TestSuites.h"

#include "trigger/core/TriggerRecordTable.h"
#include "waveform/core/vXDataStream.h"

#include <QtTest>

#include <cstring>

namespace {
// Zeroing the whole struct first also zeroes its padding, so two records built from the same
// arguments match under memcmp. PassCount gives each type a second mark besides TrigType: type 4
// carries 40 and type 29 carries 290.
TrigRecord Record(int type, quint32 flags, quint64 rate)
{
    TrigRecord r;
    std::memset(&r, 0, sizeof(r));
    r.TrigType = type;
    r.Flags = flags;
    r.SampleRate = rate;
    r.PassCount = quint32(type * 10);
    return r;
}
} // namespace

// Qt Test runs a slot named X_data before X and then calls X once per row; QFETCH finds a value by
// column name, so the local variable has to carry the column's name and type.
class TestTriggerRecordTable : public QObject
{
    Q_OBJECT

private slots:
    void loadKeepsRateAndFlagBits();
    void roundTrip();
    void freshTableSection();
    void readDropsBeyondThirty_data();
    void readDropsBeyondThirty();
    void shortSectionClearsTheRest_data();
    void shortSectionClearsTheRest();
    void damaged_data();
    void damaged();
};

// Load replaces the current record with the stored one except for the sample rate, which stays 999
// instead of becoming 100. The flags of both sides end up joined: 0x81 from the slot and 0x0E from
// the current record share no bit, so 0x8F shows that neither side was dropped.
void TestTriggerRecordTable::loadKeepsRateAndFlagBits()
{
    TriggerRecordTable table;
    table.Store(4, Record(4, 0x81, 100));
    TrigRecord current = Record(1, 0x0E, 999);
    table.Load(4, &current);
    QCOMPARE(current.TrigType, 4);
    QCOMPARE(current.PassCount, quint32(40));
    QCOMPARE(current.SampleRate, quint64(999));
    QCOMPARE(current.Flags, quint32(0x8F));
    // Slots run from 0 to 29, and these are the two indexes just outside. Store(30) has to return
    // without harm, and Load(-1) has to leave current as the load of slot 4 left it, hence type 4
    // again.
    table.Store(30, Record(30, 0, 0));
    table.Load(-1, &current);
    QCOMPARE(current.TrigType, 4);
}

void TestTriggerRecordTable::roundTrip()
{
    TriggerRecordTable table;
    for (int t = 0; t < 30; ++t)
        table.Store(t, Record(t, quint32(t), quint64(t) * 1000));
    QByteArray bytes;
    {
        // The writer lives in its own block so that it is gone before bytes is measured and read.
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        table.Write(out);
    }
    // The section is a four-byte count followed by thirty whole records.
    QCOMPARE(bytes.size(), 4 + 30 * TrigRecord::kSize);
    TriggerRecordTable read;
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(read.Read(in, bytes.size()));
    for (int t = 0; t < 30; ++t)
        QCOMPARE(std::memcmp(&read.Slot(t), &table.Slot(t), TrigRecord::kSize), 0);
}

// The size is spelled out here as 68640, which is 30 records of 2288 bytes. A change of the
// record's size fails in this test even where the checks written with kSize would follow it.
void TestTriggerRecordTable::freshTableSection()
{
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        TriggerRecordTable().Write(out);
    }
    QCOMPARE(bytes.size(), 4 + 68640);
    TriggerRecordTable read;
    // Slot 12 is filled beforehand, so finding it zero later proves that the read overwrote it and
    // not that it was empty from the start.
    read.Store(12, Record(12, 1, 5));
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(read.Read(in, bytes.size()));
    const QByteArray zero(TrigRecord::kSize, '\0');
    for (int t = 0; t < 30; ++t)
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&read.Slot(t)), TrigRecord::kSize), zero);
}

void TestTriggerRecordTable::readDropsBeyondThirty_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("31") << 31;
    QTest::newRow("32") << 32;
}

// Records past the thirtieth must be consumed as well as dropped. The number 12345 written right
// behind them is the probe: if Read stopped after thirty records, the next integer would come out
// of record 30 instead. Slot 29 with pass count 290 shows that the last valid slot was still
// filled.
void TestTriggerRecordTable::readDropsBeyondThirty()
{
    QFETCH(int, count);
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(count);
        for (int t = 0; t < count; ++t) {
            const TrigRecord r = Record(t, 0, 0);
            out.writeRawData(reinterpret_cast<const char *>(&r), TrigRecord::kSize);
        }
        out << qint32(12345);
    }
    TriggerRecordTable table;
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(table.Read(in));
    QCOMPARE(table.Slot(29).TrigType, 29);
    QCOMPARE(table.Slot(29).PassCount, quint32(290));
    qint32 after = 0;
    in >> after;
    QCOMPARE(after, 12345);
}

// A section of fewer records than slots (an older page, or the empty
// section of a converted page): the slots it does not reach are zero after
// the read, whatever the table held before.
void TestTriggerRecordTable::shortSectionClearsTheRest_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("empty section") << 0;
    QTest::newRow("five records") << 5;
    QTest::newRow("all thirty") << 30;
}

// Three sets of values tell the origins apart: 0xFF and 99 were in the table before, 1 and 7 come
// from the stream, and 0 means cleared. With five records, slots 0 to 4 must show 1 and 7, and
// slots 5 to 29 zeros. For an empty section the size check also pins WriteEmptyTriggerTable to the
// four bytes of a count.
void TestTriggerRecordTable::shortSectionClearsTheRest()
{
    QFETCH(int, count);
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        if (count == 0) {
            WriteEmptyTriggerTable(out);
        } else {
            out << qint32(count);
            for (int t = 0; t < count; ++t) {
                const TrigRecord r = Record(t, 1, 7);
                out.writeRawData(reinterpret_cast<const char *>(&r), TrigRecord::kSize);
            }
        }
    }
    QCOMPARE(bytes.size(), 4 + count * TrigRecord::kSize);
    TriggerRecordTable table;
    for (int t = 0; t < 30; ++t)
        table.Store(t, Record(t, 0xFF, 99));
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(table.Read(in, bytes.size()));
    for (int t = 0; t < 30; ++t) {
        const TrigRecord &slot = table.Slot(t);
        if (t < count) {
            QCOMPARE(slot.Flags, quint32(1));
            QCOMPARE(slot.SampleRate, quint64(7));
        } else {
            QCOMPARE(slot.Flags, quint32(0));
            QCOMPARE(slot.TrigType, 0);
            QCOMPARE(slot.SampleRate, quint64(0));
            QCOMPARE(slot.PassCount, quint32(0));
        }
    }
}

void TestTriggerRecordTable::damaged_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<int>("records");
    QTest::newRow("negative count") << qint32(-1) << 0;
    QTest::newRow("count beyond data") << qint32(5) << 2;
    // This count times the record size is far beyond 32 bits, so a size check done in 32-bit
    // arithmetic could wrap and let it through.
    QTest::newRow("absurd count") << qint32(0x7FFFFFFF) << 1;
}

// A refused section must leave the table as it was, not half replaced. The stream's records carry
// type 7 and slot 0 holds type 3 beforehand; in the row with a count of 5 and two records present,
// slot 0 would turn to 7 if records were stored before the shortage was noticed.
void TestTriggerRecordTable::damaged()
{
    QFETCH(qint32, count);
    QFETCH(int, records);
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        out << count;
        for (int t = 0; t < records; ++t) {
            const TrigRecord r = Record(7, 0, 0);
            out.writeRawData(reinterpret_cast<const char *>(&r), TrigRecord::kSize);
        }
    }
    TriggerRecordTable table;
    table.Store(0, Record(3, 0, 1));
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(!table.Read(in));
    QVERIFY(!table.ErrorString().isEmpty());
    QCOMPARE(table.Slot(0).TrigType, 3);
}

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after it,
// where the class definition is visible.
LUMIDEX_TEST_GUILESS_MAIN(TestTriggerRecordTable)
#include "TestTriggerRecordTable.moc"
