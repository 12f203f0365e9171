// The eMMC display filter through the module table: rows decoded from eMMC
// traffic are tested against filter blocks as the panel stores them.

#include "EMMCRecordNotation.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolTrigBlockBuilder.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/cEMMCFilter.h"
#include "protocol/storage/core/StorageFilterLists.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtTest>

using namespace EMMCLayout;
namespace Keys = StorageFilterLists;

namespace {
// The lists of a stored block, one text list each.
struct Entries
{
    Entries(const QStringList &c = {}, const QStringList &r = {}, const QStringList &d = {},
            const QStringList &e = {}, const QStringList &o = {})
        : commands(c), responses(r), data(d), errors(e), others(o)
    {
    }
    QStringList commands, responses, data, errors, others;
};

QByteArray FilterBlock(const Entries &e)
{
    QByteArray block(kFilterSize, '\0');
    auto *b = reinterpret_cast<quint8 *>(block.data());
    qToLittleEndian<qint32>(kFilterSize, b);
    const int n =
        Keys::SetEntries(b, kFilterSize, {kCommandListOffset, kCommandListSlots, kCommandCountOffset},
                         e.commands.toVector()) +
        Keys::SetEntries(b, kFilterSize, {kResponseListOffset, kResponseListSlots, kResponseCountOffset},
                         e.responses.toVector()) +
        Keys::SetEntries(b, kFilterSize, {kDataListOffset, kDataListSlots, kDataCountOffset},
                         e.data.toVector()) +
        Keys::SetEntries(b, kFilterSize, {kErrorListOffset, kErrorListSlots, kErrorCountOffset},
                         e.errors.toVector()) +
        Keys::SetEntries(b, kFilterSize, {kOthersListOffset, kOthersListSlots, kOthersCountOffset},
                         e.others.toVector());
    b[kFilterEnabledOffset] = n > 0 ? 1 : 0;
    return block;
}

// The traffic of every test: a reserved command, CMD17 with its block, a
// four-block read stopped by CMD12 (R1B), a write with a CRC16 error and a
// supply row. Rows, in order:
//  0 VCC(A0)   1 Resp without CMD (CMD13)   2 CMD11 Reserved   3 RESP11 Reserved
//  4 CMD17   5 RESP17 R1   6 Read (SC=1)   7 summary   8 CMD18   9 RESP18 R1
// 10-13 Read SC=1..4   14 summary   15 CMD12   16 RESP12 R1B   17 CMD24
// 18 RESP24 R1   19 Write, CRC16 error
const QString kTraffic = QStringLiteral(
    "vcc1=3380 C13:0 C11:0 R1:0 C17:0 R1:00000900 D512 C18:0 R1:00000900 D512 D512 D512 D512 C12:0 "
    "R1b:00000B00 C24:0 R1:00000900 D512:e3");

struct Fixture : ProtocolBusFixture
{
    Fixture() : ProtocolBusFixture(kReportedId)
    {
        module.Param()->SetSampleRate(EMMCRecordNotation::kSampleRate);
        module.Param()->Block()[kVccDetectOnOffset] = 1;
        ProtocolConfigBlock::Write<qint32>(module.Param()->Block(), kVccChannelOffset, 1);
        QByteArray config;
        ProtocolModule_BuildConfigBlock(&module, kRunSelector, &config);
        Run(EMMCRecordNotation::Words(kTraffic));
    }
};
} // namespace

Q_DECLARE_METATYPE(Entries)

class TestEMMCFilter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ProtocolTrigBlockBuilder::SetEncoder(&ProtocolTrigBlock::Encode); }
    void hides_data();
    void hides();
    void loadsOnlyBlocksOfItsSize();
    void storedCountsAreClamped();
};

void TestEMMCFilter::hides_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("shown");

    //                                          row 0         1         2
    //                                              012345678901234567890
    QTest::newRow("nothing checked") << Entries{} << "yyyyyyyyyyyyyyyyyyyy";
    QTest::newRow("a command key") << Entries{{"CMD17 "}} << "yyyynyyyyyyyyyyyyyyy";
    // One key stands for every reserved command, none of the responses.
    QTest::newRow("Reserved") << Entries{{"Reserved "}} << "yynyyyyyyyyyyyyyyyyy";
    QTest::newRow("Resp without CMD") << Entries{{"Resp "}} << "ynyyyyyyyyyyyyyyyyyy";
    // "R1" is held by "R1B" too.
    QTest::newRow("R1") << Entries{{}, {"R1"}} << "yyyyynyyynyyyyyynyny";
    // The box stores "R1b", the rows read "R1B".
    QTest::newRow("R1b") << Entries{{}, {"R1b"}} << "yyyyyyyyyyyyyyyynyyy";
    QTest::newRow("Read") << Entries{{}, {}, {"Read"}} << "yyyyyynyyynnnnyyyyyy";
    QTest::newRow("Write") << Entries{{}, {}, {"Write"}} << "yyyyyyyyyyyyyyyyyyyn";
    // The single-block key hides the later blocks of a transfer only.
    QTest::newRow("SC=1") << Entries{{}, {}, {"SC=1 "}} << "yyyyyyyyyyynnnyyyyyy";
    QTest::newRow("CRC16") << Entries{{}, {}, {}, {"CRC16"}} << "yyyyyyyyyyyyyyyyyyyn";
    QTest::newRow("CRC7, none") << Entries{{}, {}, {}, {"CRC7"}} << "yyyyyyyyyyyyyyyyyyyy";
    QTest::newRow("VCC") << Entries{{}, {}, {}, {}, {"VCC"}} << "nyyyyyyyyyyyyyyyyyyy";
    // Runs of blanks in an Event are tested with their pairs removed.
    QTest::newRow("the blanks of a data row")
        << Entries{{}, {}, {}, {}, {"Read, 512"}} << "yyyyyynyyynnnnyyyyyy";
}

void TestEMMCFilter::hides()
{
    QFETCH(Entries, entries);
    QFETCH(QString, shown);
    Fixture f;
    QCOMPARE(int(f.store.records.size()), shown.size());
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, FilterBlock(entries).constData(), kFilterSize));
    QCOMPARE(f.Shown(), shown);
}

void TestEMMCFilter::loadsOnlyBlocksOfItsSize()
{
    Fixture f;
    const QByteArray good = FilterBlock({{"CMD17 "}});
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, good.constData(), good.size()));
    // Another size is refused and leaves the block.
    QByteArray sd(3808, '\0');
    qToLittleEndian<qint32>(3808, sd.data());
    sd[4] = 1;
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, sd.constData(), sd.size()));
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, good.constData(), good.size() - 1));
    QCOMPARE(f.Shown().count(QLatin1Char('n')), 1);
    // No block: the filter is reset and shows every row.
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, nullptr, 0));
    QCOMPARE(f.module.Filter()->IsActive(), 0);
    QCOMPARE(f.Shown().count(QLatin1Char('n')), 0);
}

void TestEMMCFilter::storedCountsAreClamped()
{
    // Counts past their slots and entries without their zero byte: each
    // list is read within its slots, an entry within 15 characters.
    Fixture f;
    QByteArray block = FilterBlock({{"CMD17 "}, {}, {}, {}, {"VCC"}});
    auto *b = reinterpret_cast<quint8 *>(block.data());
    qToLittleEndian<qint32>(100000, b + kCommandCountOffset);
    qToLittleEndian<qint32>(-5, b + kResponseCountOffset);
    qToLittleEndian<qint32>(1000, b + kDataCountOffset);
    qToLittleEndian<qint32>(4, b + kOthersCountOffset);
    qToLittleEndian<qint32>(0x7FFFFFFF, b + kErrorCountOffset);
    std::fill(b + kErrorListOffset, b + kErrorListOffset + 16, quint8('C'));
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.constData(), block.size()));
    const cEMMCFilter::Lists lists = cEMMCFilter::ReadLists(b, kFilterSize);
    QCOMPARE(lists.commands.Keys().size(), 1);
    QVERIFY(lists.responses.isEmpty());
    QCOMPARE(lists.errors.size(), 1);
    QCOMPARE(lists.errors[0].size(), 15);
    QCOMPARE(lists.others, QVector<QString>{"VCC"});
    QCOMPARE(f.Shown(), QStringLiteral("nyyynyyyyyyyyyyyyyyy"));
}

LUMIDEX_TEST_MAIN(TestEMMCFilter)
#include "TestEMMCFilter.moc"
