// The filter block: only its own size is taken, and it is copied only into
// a buffer that holds it.

#include "TestSuites.h"

#include "protocol/core/PAReportRecord.h"
#include "tests/support/testbus/core/cTestBusFilter.h"

#include <QtEndian>
#include <QtTest>

namespace {
// Builds a test block of `bytes` bytes whose first three little-endian words are size, active flag
// and first byte. The size word is independent of the real length, so a row can make the two
// disagree: Block(12, 10, 1, 0) claims 12 bytes but has 10.
QByteArray Block(qint32 size, int bytes, qint32 active, qint32 byte)
{
    QByteArray block(bytes, '\0');
    const qint32 words[3] = {qToLittleEndian(size), qToLittleEndian(active), qToLittleEndian(byte)};
    // Both lengths are cut alike, so replace overwrites in place and the array keeps its length;
    // an 8-byte block simply loses the third word.
    block.replace(0, qMin(bytes, 12), reinterpret_cast<const char *>(words), qMin(bytes, 12));
    return block;
}
} // namespace

class TestcProtocolFilter : public QObject
{
    Q_OBJECT

private slots:
    void loadBlock_data();
    void loadBlock();
    void getBlockNeedsRoomForIt();
    void recordPasses();
};

void TestcProtocolFilter::loadBlock_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<bool>("taken");
    QTest::newRow("its size") << Block(12, 12, 1, 0x41) << 12 << true;
    QTest::newRow("another size") << Block(16, 16, 1, 0x41) << 16 << false;
    QTest::newRow("smaller") << Block(8, 8, 1, 0) << 8 << false;
    QTest::newRow("size beyond its bytes") << Block(12, 10, 1, 0) << 10 << false;
    QTest::newRow("size 0") << Block(0, 12, 1, 0) << 12 << false;
    QTest::newRow("null") << QByteArray() << 0 << false;
}

void TestcProtocolFilter::loadBlock()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, byteCount);
    QFETCH(bool, taken);
    cTestBusFilter filter(nullptr);
    filter.ResetBlock();
    // constData() of a null QByteArray is not a null pointer, so the null row has to pass nullptr
    // itself.
    QCOMPARE(filter.LoadBlock(stored.isNull() ? nullptr : stored.constData(), byteCount), taken);
    QCOMPARE(filter.IsActive(), taken ? 1 : 0);
    QCOMPARE(filter.FirstByte(), taken ? 0x41 : 0);
}

void TestcProtocolFilter::getBlockNeedsRoomForIt()
{
    cTestBusFilter filter(nullptr);
    filter.ResetBlock();
    QByteArray buffer(12, char(0x7F));
    QCOMPARE(filter.GetBlock(buffer.data(), 11), 0);
    // The 0x7F fill would show a partial write: with 11 bytes of room, nothing may be copied.
    QCOMPARE(buffer, QByteArray(12, char(0x7F)));
    QCOMPARE(filter.GetBlock(buffer.data(), 12), 12);
    QCOMPARE(qFromLittleEndian<qint32>(buffer.constData()), 12);
}

void TestcProtocolFilter::recordPasses()
{
    cTestBusFilter filter(nullptr);
    filter.ResetBlock();
    PAReportRecord record;
    record.values[0] = 0x41;
    // The reset filter is inactive, so 0x41 passes although the filter's first byte is 0.
    QVERIFY(filter.RecordPasses(record));
    filter.SetActive(1);
    filter.SetFirstByte(0x42);
    QVERIFY(!filter.RecordPasses(record));
    filter.SetFirstByte(0x41);
    QVERIFY(filter.RecordPasses(record));
    QVERIFY(!filter.RecordPasses(PAReportRecord()));
}

LUMIDEX_TEST_GUILESS_MAIN(TestcProtocolFilter)
#include "TestcProtocolFilter.moc"
