// The saved trigger record per type: what loading keeps of the current
// record, the stored form, and stored forms with impossible counts.

#include "TestSuites.h"

#include "trigger/core/TriggerRecordTable.h"
#include "waveform/core/vXDataStream.h"

#include <QtTest>

#include <cstring>

namespace {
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

class TestTriggerRecordTable : public QObject
{
    Q_OBJECT

private slots:
    void loadKeepsRateAndFlagBits();
    void roundTrip();
    void readDropsBeyondThirty();
    void damaged_data();
    void damaged();
};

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
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        table.Write(out);
    }
    QCOMPARE(bytes.size(), 4 + 30 * TrigRecord::kSize);
    TriggerRecordTable read;
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(read.Read(in, bytes.size()));
    for (int t = 0; t < 30; ++t)
        QCOMPARE(std::memcmp(&read.Slot(t), &table.Slot(t), TrigRecord::kSize), 0);
}

void TestTriggerRecordTable::readDropsBeyondThirty()
{
    QByteArray bytes;
    {
        vXDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(32);
        for (int t = 0; t < 32; ++t) {
            const TrigRecord r = Record(t, 0, 0);
            out.writeRawData(reinterpret_cast<const char *>(&r), TrigRecord::kSize);
        }
        out << qint32(12345);
    }
    TriggerRecordTable table;
    vXDataStream in(&bytes, QIODevice::ReadOnly);
    QVERIFY(table.Read(in));
    QCOMPARE(table.Slot(29).TrigType, 29);
    qint32 after = 0;
    in >> after;
    QCOMPARE(after, 12345);
}

void TestTriggerRecordTable::damaged_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<int>("records");
    QTest::newRow("negative count") << qint32(-1) << 0;
    QTest::newRow("count beyond data") << qint32(5) << 2;
    QTest::newRow("absurd count") << qint32(0x7FFFFFFF) << 1;
}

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

LUMIDEX_TEST_GUILESS_MAIN(TestTriggerRecordTable)
#include "TestTriggerRecordTable.moc"
