// The record a decoder builds in place, packet after packet: nothing of an
// earlier packet may reach a later record, and a record the store kept
// must not change when the next packet is built.

#include "TestSuites.h"

#include "protocol/core/PAReportRecordBuilder.h"

#include <QtTest>

namespace {

// One packet's fields: a byte array is a block (its first byte the form),
// anything else a number.
using Packet = QVector<QPair<int, QVariant>>;

// Feeds one packet to the builder through the setter that fits each value's type: byte arrays as
// blocks, strings as text, 64-bit and other numbers through Set. It leaves out Finish, so the
// caller decides when to take the record.
void Fill(PAReportRecordBuilder &builder, qint64 time, const Packet &packet)
{
    builder.Begin(time);
    for (const auto &field : packet) {
        const QVariant &v = field.second;
        if (v.userType() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            // The first byte travels separately as the form, so a block in a packet must not be
            // empty.
            builder.SetBlock(field.first, quint8(b.at(0)), reinterpret_cast<const quint8 *>(b.constData()) + 1,
                             b.size() - 1);
        } else if (v.userType() == QMetaType::QString) {
            const QString t = v.toString();
            // SetText hands out room for the characters, to be filled by the caller. A null return
            // means there is nothing to fill, as for field 12 in the rows below.
            if (QChar *out = builder.SetText(field.first, t.size()))
                std::copy(t.begin(), t.end(), out);
        } else if (v.userType() == QMetaType::LongLong) {
            builder.Set(field.first, v.toLongLong());
        } else {
            builder.Set(field.first, v.toInt());
        }
    }
}

// Builds the same record from scratch, with fresh values and nothing reused, as the yardstick for
// the builder. Fields outside 0 to kFieldCount - 1 are left out, just as the builder must ignore
// them.
PAReportRecord Expected(qint64 time, const Packet &packet)
{
    PAReportRecord record;
    record.time = time;
    for (const auto &field : packet) {
        if (field.first >= 0 && field.first < PAReportRecord::kFieldCount)
            record.values[field.first] = field.second;
    }
    return record;
}

// The length is taken from the terminating zero, so blocks made here can't contain a 0x00 byte.
QByteArray Block(const char *bytes)
{
    return QByteArray(bytes);
}

} // namespace

Q_DECLARE_METATYPE(Packet)

class TestPAReportRecordBuilder : public QObject
{
    Q_OBJECT

private slots:
    void laterPacketsCarryOnlyTheirOwnFields_data();
    void laterPacketsCarryOnlyTheirOwnFields();
    void keptRecordStaysAsItWas();
};

void TestPAReportRecordBuilder::laterPacketsCarryOnlyTheirOwnFields_data()
{
    QTest::addColumn<Packet>("first");
    QTest::addColumn<Packet>("second");
    QTest::newRow("number, then another field")
        << Packet{{2, 7}, {0, 1}} << Packet{{0, 5}};
    QTest::newRow("block, then another field")
        << Packet{{3, Block("\x01\xA0\xA1")}, {0, 1}} << Packet{{0, 2}};
    QTest::newRow("block, then a number in its field")
        << Packet{{3, Block("\x01\xA0\xA1")}} << Packet{{3, 9}};
    QTest::newRow("number, then a block in its field")
        << Packet{{3, 9}} << Packet{{3, Block("\x01\xB0")}};
    // 1 << 40 has its low 32 bits all zero. Had the field stayed an int from the first packet, the
    // value would come out as 0.
    QTest::newRow("int, then a 64-bit number in its field")
        << Packet{{1, 4}} << Packet{{1, QVariant(qint64(1) << 40)}};
    QTest::newRow("longer block, then a shorter one")
        << Packet{{2, Block("\x01\x11\x22\x33\x44")}} << Packet{{2, Block("\x01\x55")}};
    QTest::newRow("longer text, then a shorter one")
        << Packet{{4, QStringLiteral("abcdef")}} << Packet{{4, QStringLiteral("xy")}};
    QTest::newRow("text, then a number in its field")
        << Packet{{4, QStringLiteral("abc")}, {0, 1}} << Packet{{4, 6}};
    QTest::newRow("block, then a text in its field")
        << Packet{{4, Block("\x01\xA0")}} << Packet{{4, QStringLiteral("A.")}};
    // The field must hold an empty string, without any of the earlier "abc".
    QTest::newRow("empty text")
        << Packet{{4, QStringLiteral("abc")}} << Packet{{4, QString("")}};
    QTest::newRow("every field, then none")
        << Packet{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12}}
        << Packet{};
    // Indexes run from 0 to 11, so 12, -1 and 31 lie outside, and the valid fields next to them
    // must still arrive.
    QTest::newRow("fields outside the record are ignored")
        << Packet{{12, 1}, {-1, 2}, {0, 3}} << Packet{{31, 4}, {1, 5}, {12, QStringLiteral("x")}};
}

void TestPAReportRecordBuilder::laterPacketsCarryOnlyTheirOwnFields()
{
    QFETCH(Packet, first);
    QFETCH(Packet, second);
    PAReportRecordBuilder builder;
    Fill(builder, 100, first);
    // The first record is checked before the second Fill, because the builder reuses it.
    QCOMPARE(builder.Finish(), Expected(100, first));
    Fill(builder, 200, second);
    QCOMPARE(builder.Finish(), Expected(200, second));
}

void TestPAReportRecordBuilder::keptRecordStaysAsItWas()
{
    // The store keeps a copy (its write cache); the next packet of the same
    // length is built into the same variant.
    PAReportRecordBuilder builder;
    const quint8 one[] = {0x11, 0x22, 0x33};
    const quint8 two[] = {0x44, 0x55, 0x66};
    builder.Begin(1);
    builder.SetBlock(0, 1, one, 3);
    std::fill_n(builder.SetText(1, 2), 2, QChar('a'));
    // A copy by value, whose byte array and string share their data with the builder's record
    // through Qt's implicit sharing. The next packet must therefore write to separate memory, or
    // "aa" would turn into "bb" here.
    const PAReportRecord kept = builder.Finish();
    builder.Begin(2);
    builder.SetBlock(0, 1, two, 3);
    std::fill_n(builder.SetText(1, 2), 2, QChar('b'));
    // A reference, not a copy: a copy would share the data and spoil the buffer check further
    // down.
    const PAReportRecord &next = builder.Finish();
    QCOMPARE(kept.values[0].toByteArray(), QByteArray("\x01\x11\x22\x33"));
    QCOMPARE(next.values[0].toByteArray(), QByteArray("\x01\x44\x55\x66"));
    QCOMPARE(kept.values[1].toString(), QStringLiteral("aa"));
    QCOMPARE(next.values[1].toString(), QStringLiteral("bb"));
    QCOMPARE(kept.time, qint64(1));

    // Nobody shares the block any more: the next packet writes into it.
    const char *room = static_cast<const QByteArray *>(next.values[0].constData())->constData();
    // Both addresses are read through constData, since non-const access could detach the data and
    // move it.
    const QChar *textRoom = static_cast<const QString *>(next.values[1].constData())->constData();
    builder.Begin(3);
    builder.SetBlock(0, 1, one, 3);
    // One character instead of two still fits the old room, so the buffer must be kept.
    QCOMPARE(builder.SetText(1, 1), textRoom);
    QCOMPARE(static_cast<const QByteArray *>(builder.Finish().values[0].constData())->constData(), room);
}

LUMIDEX_TEST_GUILESS_MAIN(TestPAReportRecordBuilder)
#include "TestPAReportRecordBuilder.moc"
