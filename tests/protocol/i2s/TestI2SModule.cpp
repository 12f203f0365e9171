// The I2S module through the module table: sample words written as firmware
// records go through the decode entry, and the rows, statistics, blocks and
// filter are compared with what the words mean.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/i2s/core/I2SLayout.h"
#include "protocol/i2s/core/cI2SFilter.h"
#include "protocol/i2s/core/cI2SParam.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace I2SLayout;
namespace Block = ProtocolConfigBlock;

namespace {
constexpr qint64 kPsPerTick = 100000; // 10 MHz

// Records, one per blank-separated token: "rHH" / "lHH" a valid byte of the
// right / left channel, "S" a start of word alone, "HHHHHH" any data bits
// as given (levels, say); "+" joins parts into one record ("S+r12").
QByteArray Words(const QString &text)
{
    QVector<quint32> records;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        quint32 data = 0;
        for (const QString &part : token.split(QLatin1Char('+'))) {
            if (part == QLatin1String("S"))
                data |= kStartBit;
            else if (part.startsWith(QLatin1Char('r')))
                data |= kValidBit | part.mid(1).toUInt(nullptr, 16);
            else if (part.startsWith(QLatin1Char('l')))
                data |= kValidBit | kLeftBit | part.mid(1).toUInt(nullptr, 16);
            else
                data |= part.toUInt(nullptr, 16);
        }
        records << data;
    }
    return ProtocolBusFixture::Words(records);
}

// A row as "tick|channel|data|information|flag"; "-" for an empty value.
QString RowText(const PAReportRecord &row)
{
    const auto cell = [&](int field) {
        return row.values[field].isValid() ? row.values[field].toString() : QStringLiteral("-");
    };
    return QStringList{QString::number(row.time / kPsPerTick), cell(ChannelField), cell(DataField),
                       cell(InformationField), QString::number(row.flags)}
        .join(QLatin1Char('|'));
}

// The statistics as "name:frames", value rows indented.
QStringList StatText(const StatRowList &rows)
{
    QStringList out;
    for (const PTC_STAT &row : rows) {
        out << row.Name() + QLatin1Char(':') + QString::number(row.transactions);
        for (const PTC_STAT &child : row.children)
            out << QStringLiteral(" ") + child.Name() + QLatin1Char(':') +
                       QString::number(child.transactions);
    }
    return out;
}

cI2SParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cI2SParam *>(f.module.Param());
}

cI2SFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cI2SFilter *>(f.module.Filter());
}

void SetDataBits(ProtocolBusFixture &f, int bits)
{
    Param(f)->SetField(kBitsOffset, bits - 1);
}
} // namespace

class TestI2SModule : public QObject
{
    Q_OBJECT

private slots:
    void decodesWords_data();
    void decodesWords();
    void chunkCutsReadTheSame();
    void statistics_data();
    void statistics();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsDescriptorAndNames();
    void storedParameterFieldsOutOfRange_data();
    void storedParameterFieldsOutOfRange();
    void filter_data();
    void filter();
    void storedFilterBlock();
    void hostileRecordsKeepRows();
};

void TestI2SModule::decodesWords_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("16 bits right: lower-case text") << 16 << "S+r12 rAB" << QStringList{"1|0|12ab|-|15"};
    QTest::newRow("24 bits: three bytes, six digits")
        << 24 << "S+l01 l02 l03" << QStringList{"1|1|010203|-|15"};
    QTest::newRow("12 bits: low four bits of the second byte")
        << 12 << "S+rAB rCD" << QStringList{"1|0|abd|-|15"};
    QTest::newRow("10 bits: two digits, the value may need three")
        << 10 << "S+rFF r03 S+r00 r02" << QStringList{"1|0|3ff|-|15", "3|0|02|-|15"};
    QTest::newRow("1 bit: each byte a word of its lowest bit")
        << 1 << "S+r03 S+l02 S+rFE" << QStringList{"1|0|1|-|15", "2|1|0|-|15", "3|0|0|-|15"};
    QTest::newRow("8 bits: padded to two digits") << 8 << "S+r05" << QStringList{"1|0|05|-|15"};
    QTest::newRow("32 bits: the whole word") << 32 << "S+rDE rAD rBE rEF" << QStringList{"1|0|deadbeef|-|15"};
    QTest::newRow("the start alone gives the word its time")
        << 16 << "S r12 r34" << QStringList{"1|0|1234|-|15"};
    QTest::newRow("the channel of the last byte") << 16 << "S+l12 r34" << QStringList{"1|0|1234|-|15"};
    QTest::newRow("bytes before the first start are ignored")
        << 16 << "r11 r22 r33 S+r12 r34" << QStringList{"4|0|1234|-|15"};
    QTest::newRow("a word cut by the next start gives no row")
        << 16 << "S+r12 S+r56 r78" << QStringList{"2|0|5678|-|15"};
    QTest::newRow("a word open at the end gives no row")
        << 16 << "S+r12 r34 S+r56" << QStringList{"1|0|1234|-|15"};
    QTest::newRow("records with neither start nor valid byte change nothing")
        << 16 << "S+r12 FF0FF r34" << QStringList{"1|0|1234|-|15"};
    QTest::newRow("after a word, bytes without a start begin the next one")
        << 8 << "S+r12 r34" << QStringList{"1|0|12|-|15", "1|0|34|-|15"};
}

void TestI2SModule::decodesWords()
{
    QFETCH(int, bits);
    QFETCH(QString, records);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    SetDataBits(f, bits);
    f.Run(Words(records));
    QCOMPARE(RowTexts(f.store, RowText), rows);
}

void TestI2SModule::chunkCutsReadTheSame()
{
    const QByteArray words = Words("r77 S+l12 l34 l56 S r9A rBC rDE S+l01 S+r11 r22 r33 S+l44");
    ProtocolBusFixture whole(kReportedId);
    SetDataBits(whole, 24);
    whole.Run(words);
    const QStringList expected = RowTexts(whole.store, RowText);
    QCOMPARE(expected, (QStringList{"2|1|123456|-|15", "5|0|9abcde|-|15", "10|0|112233|-|15"}));
    for (int chunk : {1, 3, 4, 9}) {
        ProtocolBusFixture f(kReportedId);
        SetDataBits(f, 24);
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, RowText), expected);
    }
}

void TestI2SModule::statistics_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QStringList>("stats");

    // Values in order of first appearance; the channel rows count distinct
    // values, the value rows their words.
    QTest::newRow("16 bits: four digits")
        << 16 << "S+l12 l34 S+r00 r07 S+l12 l34 S+lAB lCD S+r00 r07 S+r00 r07"
        << QStringList{"Right:1", " Data:0",       " Data: 0007:3", "Left:2",
                       " Data:0", " Data: 1234:2", " Data: ABCD:1"};
    QTest::newRow("9 bits: two digits at least")
        << 9 << "S+rFF r01 S+r02 r00"
        << QStringList{"Right:2", " Data:0", " Data: 1FF:1", " Data: 04:1", "Left:0", " Data:0"};
    QTest::newRow("10 bits: four digits")
        << 10 << "S+l00 l01" << QStringList{"Right:0", " Data:0", "Left:1", " Data:0", " Data: 0001:1"};
    QTest::newRow("a word never completed is not counted")
        << 16 << "S+r12 S+r12" << QStringList{"Right:0", " Data:0", "Left:0", " Data:0"};
}

void TestI2SModule::statistics()
{
    QFETCH(int, bits);
    QFETCH(QString, records);
    QFETCH(QStringList, stats);
    ProtocolBusFixture f(kReportedId);
    SetDataBits(f, bits);
    // A run before, whose rows the next run's start clears.
    f.Run(Words("S+l77 l77 S+l77 l77"));
    f.Run(Words(records));
    const StatRowList rows = f.Stats();
    QCOMPARE(StatText(rows), stats);
    QCOMPARE(int(rows[0].id), 1);
    QCOMPARE(int(rows[1].id), 2);
    QCOMPARE(int(rows[0].children[0].id), 3);
}

void TestI2SModule::configurationBlock_data()
{
    QTest::addColumn<QVector<int>>("fields"); // format, clock, mode, data bits, CLK, WS, Data
    QTest::addColumn<QByteArray>("bytes");    // offsets 8-10, 48-51, 96

    QTest::newRow("defaults") << QVector<int>{0, 0, 0, 16, 0, 1, 2}
                              << QByteArray::fromHex("00010204 0000 0F 40");
    QTest::newRow("PCM, LSB, falling latch, 16 bits")
        << QVector<int>{1, 1, 3, 16, 0, 1, 2} << QByteArray::fromHex("0001021E 0000 0F 40");
    QTest::newRow("left justified: FFFF at 49, falling latch")
        << QVector<int>{0, 1, 1, 24, 5, 6, 7} << QByteArray::fromHex("0506070C FFFF 17 40");
    QTest::newRow("TDM: FFFF at 49, rising latch LSB")
        << QVector<int>{1, 0, 2, 32, 0, 1, 2} << QByteArray::fromHex("00010214 FFFF 1F 40");
    QTest::newRow("1 bit, MSB, falling latch")
        << QVector<int>{0, 1, 0, 1, 0, 1, 2} << QByteArray::fromHex("0001020C 0000 00 40");
}

void TestI2SModule::configurationBlock()
{
    QFETCH(QVector<int>, fields);
    QFETCH(QByteArray, bytes);
    ProtocolBusFixture f(kReportedId);
    cI2SParam *p = Param(f);
    p->SetField(kFormatOffset, fields[0]);
    p->SetField(kClockOffset, fields[1]);
    p->SetField(kModeOffset, fields[2]);
    p->SetField(kBitsOffset, fields[3] - 1);
    for (int signal = 0; signal < 3; ++signal)
        p->SetChannel(signal, fields[4 + signal]);
    QByteArray out;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &out), kConfigSize);
    QCOMPARE(out.size(), kConfigSize);
    QCOMPARE(out.mid(8, 3) + out.mid(48, 4) + out.mid(96, 1), bytes);
    QByteArray rest = out;
    for (int i : {8, 9, 10, 48, 49, 50, 51, 96})
        rest[i] = 0;
    QCOMPARE(rest, QByteArray(kConfigSize, '\0'));
}

void TestI2SModule::defaultsDescriptorAndNames()
{
    ProtocolBusFixture f(kReportedId);
    const quint8 *b = Param(f)->Block();
    QCOMPARE(Block::Read<qint32>(b, 0), kParamSize);
    QCOMPARE(Block::Read<qint32>(b, 4), kReportedId);
    QCOMPARE(int(b[8]), 0);
    QCOMPARE(int(Block::Read<quint16>(b, 10)), 1600);
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(10000000));
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(Block::Read<quint64>(b, 32), ~quint64(0));
    QCOMPARE(Block::Read<quint64>(b, 40), ~quint64(0));
    QCOMPARE(int(b[48] & 0x0F), 1);
    const int expected[][2] = {{400, 6}, {404, 0}, {408, 1}, {412, 2}, {416, 0}, {420, 0},  {424, 0},
                               {428, 0}, {432, 0}, {436, 1}, {440, 0}, {444, 0}, {448, 15}, {452, 0}};
    for (const auto &field : expected)
        QCOMPARE(Block::Read<qint32>(b, field[0]), field[1]);

    Param(f)->SetField(kModeOffset, ModeTDM);
    Param(f)->SetField(kBitsOffset, 23);
    for (int signal = 0; signal < 3; ++signal)
        Param(f)->SetChannel(signal, 9 + signal);
    quint8 descriptor[cProtocolParam::kBusDescriptorSize] = {};
    char name[4] = {'x', 'x', 'x', 'x'};
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, descriptor, sizeof(descriptor), name, 0), 1);
    QByteArray expectedDescriptor(cProtocolParam::kBusDescriptorSize, '\0');
    expectedDescriptor.replace(0, 22,
                               QByteArray::fromHex("01 18001204 0000000000000000 01 0100 0900 0A00 0B00"));
    expectedDescriptor[272] = 3;
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(descriptor), sizeof(descriptor)), expectedDescriptor);
    QCOMPARE(QByteArray(name), QByteArray("I2S"));
    Param(f)->SetField(kModeOffset, ModePCM);
    ProtocolModule_WriteBusDescriptor(&f.module, descriptor, sizeof(descriptor), name, 0);
    QCOMPARE(Block::Read<quint32>(descriptor, 1), 0x03120018u);
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, descriptor, 273, name, 0), 0);

    // Channel names; rows of other values (a damaged file) show nothing.
    const QStringList names{"Right", "Left", "", ""};
    for (int v = 0; v < names.size(); ++v)
        QCOMPARE(ProtocolModule_CodeName(&f.module, v), names[v]);
    QCOMPARE(ProtocolModule_CodeName(&f.module, -1), QString());
}

void TestI2SModule::storedParameterFieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("loaded");
    QTest::newRow("data bits 33") << kBitsOffset << 4 << qint64(32) << qint64(15);
    QTest::newRow("data bits 0") << kBitsOffset << 4 << qint64(-1) << qint64(15);
    QTest::newRow("data bits 32 kept") << kBitsOffset << 4 << qint64(31) << qint64(31);
    QTest::newRow("data bits 1 kept") << kBitsOffset << 4 << qint64(0) << qint64(0);
    QTest::newRow("format 2") << kFormatOffset << 4 << qint64(2) << qint64(0);
    QTest::newRow("clock -1") << kClockOffset << 4 << qint64(-1) << qint64(0);
    QTest::newRow("mode 4") << kModeOffset << 4 << qint64(4) << qint64(0);
    QTest::newRow("mode PCM kept") << kModeOffset << 4 << qint64(3) << qint64(3);
    QTest::newRow("frequency choice 3") << kFrequencyOffset << 4 << qint64(3) << qint64(0);
    QTest::newRow("option bit 40") << kOptionBitOffset << 4 << qint64(40) << qint64(6);
    QTest::newRow("CLK channel 200") << kClkChannelOffset << 4 << qint64(200) << qint64(0);
    QTest::newRow("Data channel -1") << kDataChannelOffset << 4 << qint64(-1) << qint64(2);
    QTest::newRow("WS channel 40 kept") << kWsChannelOffset << 4 << qint64(40) << qint64(40);
    QTest::newRow("sample rate 0") << int(Block::SampleRateOffset) << 8 << qint64(0) << qint64(10000000);
    QTest::newRow("sample rate 300 MHz")
        << int(Block::SampleRateOffset) << 8 << qint64(300000000) << qint64(10000000);
}

void TestI2SModule::storedParameterFieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, stored);
    QFETCH(qint64, loaded);
    ProtocolBusFixture f(kReportedId);
    cI2SParam source;
    source.SetThreshold(2500);
    source.SetField(kModeOffset, ModeLeftJustified);
    source.SetField(kBitsOffset, 23);
    if (width == 4)
        Block::Write<qint32>(source.Block(), offset, qint32(stored));
    else
        Block::Write<quint64>(source.Block(), offset, quint64(stored));
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, source.Block(), kParamSize));
    const quint8 *b = Param(f)->Block();
    QCOMPARE(width == 4 ? qint64(Block::Read<qint32>(b, offset)) : qint64(Block::Read<quint64>(b, offset)),
             loaded);
    // The rest is kept.
    QCOMPARE(Param(f)->Threshold(), 2500);
    if (offset != kModeOffset)
        QCOMPARE(Param(f)->Field(kModeOffset), int(ModeLeftJustified));
    if (offset != kBitsOffset)
        QCOMPARE(Param(f)->DataBits(), 24);
    // A block of another size is refused and changes nothing.
    QVERIFY(!ProtocolModule_LoadParamBlock(&f.module, source.Block(), 300));
    QCOMPARE(Param(f)->Threshold(), 2500);
}

void TestI2SModule::filter_data()
{
    QTest::addColumn<int>("enabled");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QString>("shown");

    // Rows: right, left, right, then a stored row of channel 5 (a damaged
    // file), which counts as a left row.
    QTest::newRow("disabled") << 0 << 2 << "yyyy";
    QTest::newRow("enabled, none hidden") << 1 << 0 << "yyyy";
    QTest::newRow("right hidden") << 1 << 1 << "nyny";
    QTest::newRow("left hidden") << 1 << 2 << "ynyn";
    QTest::newRow("a channel no panel writes hides nothing") << 1 << 3 << "yyyy";
    QTest::newRow("enabled byte any non-zero value") << 0x81 << 1 << "nyny";
}

void TestI2SModule::filter()
{
    QFETCH(int, enabled);
    QFETCH(int, hidden);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(Words("S+r00 r01 S+l00 l02 S+r00 r03"));
    QCOMPARE(f.store.records.size(), size_t(3));
    PAReportRecord odd = f.store.records.back();
    odd.values[ChannelField] = 5;
    f.store.records.push_back(odd);
    Filter(f)->Block()[kEnabledOffset] = quint8(enabled);
    Filter(f)->SetHiddenChannel(hidden);
    QCOMPARE(f.Shown(), shown);
}

void TestI2SModule::storedFilterBlock()
{
    ProtocolBusFixture f(kReportedId);
    quint8 stored[kFilterSize] = {};
    Block::Write<qint32>(stored, 0, kFilterSize);
    stored[kEnabledOffset] = 1;
    Block::Write<qint32>(stored, kHideChannelOffset, 7);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, stored, kFilterSize));
    QVERIFY(Filter(f)->Enabled());
    QCOMPARE(Filter(f)->HiddenChannel(), int(HideNone));
    Block::Write<qint32>(stored, kHideChannelOffset, HideLeft);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, stored, kFilterSize));
    QCOMPARE(Filter(f)->HiddenChannel(), int(HideLeft));
    // Another size is refused; the block stays.
    Block::Write<qint32>(stored, kHideChannelOffset, HideRight);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, stored, 40));
    QCOMPARE(Filter(f)->HiddenChannel(), int(HideLeft));
    // No block: reset to 44 bytes.
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, nullptr, 0));
    QCOMPARE(Block::Read<qint32>(Filter(f)->Block(), 0), kFilterSize);
    QVERIFY(!Filter(f)->Enabled());
}

void TestI2SModule::hostileRecordsKeepRows()
{
    ProtocolBusFixture f(kReportedId);
    QRandomGenerator random(1670);
    for (int bits : {1, 12, 24, 32}) {
        SetDataBits(f, bits);
        const QByteArray words = Words("S+r12 r34 r56 r78") + ProtocolBusFixture::Noise(random, 20000);
        f.RunInChunks(words, 4096 + bits);
        QVERIFY(!f.store.records.empty());
        QCOMPARE(f.store.records.front().values[ChannelField].toInt(), kRight);
        for (const PAReportRecord &row : f.store.records) {
            const int channel = row.values[ChannelField].toInt();
            QVERIFY(channel == kRight || channel == kLeft);
            QVERIFY(row.values[DataField].toString().size() <= 8);
        }
        const StatRowList stats = f.Stats();
        QCOMPARE(int(stats.size()), 2);
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestI2SModule)
#include "TestI2SModule.moc"
