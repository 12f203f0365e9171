// The CAN module through the module table: frames written as firmware
// records go through the decode entry, and the rows, statistics, blocks and
// filter are compared with what the frame bytes mean.

#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "protocol/can/core/CANLayout.h"
#include "protocol/can/core/cCANFilter.h"
#include "protocol/can/core/cCANParam.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace CANLayout;
namespace Block = ProtocolConfigBlock;

namespace {
constexpr qint64 kPsPerTick = 100000; // 10 MHz

// Records, one per blank-separated token: a byte "HH" (":eN" its event
// code), "S" a start alone, "E" an end alone, "eN" an event alone; "+"
// joins parts into one record ("S+04", "7F+E").
QByteArray Words(const QString &text)
{
    QVector<quint32> records;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        quint32 data = 0;
        for (const QString &part : token.split(QLatin1Char('+'))) {
            if (part == QLatin1String("S"))
                data |= kStartBit;
            else if (part == QLatin1String("E"))
                data |= kEndBit;
            else if (part.startsWith(QLatin1Char('e')))
                data |= quint32(part.mid(1).toInt() & 0xF) << kEventShift;
            else {
                data |= kValidBit | part.left(2).toUInt(nullptr, 16);
                const int e = part.indexOf(QLatin1String(":e"));
                if (e > 0)
                    data |= quint32(part.mid(e + 2).toInt() & 0xF) << kEventShift;
            }
        }
        records << data;
    }
    return ProtocolBusFixture::Words(records);
}

// A row as "tick|type|id(hex)|dlc|data|crc(hex)|ack|error|flag"; "-" for an
// empty value.
QString RowText(const PAReportRecord &row)
{
    const auto cell = [&](int field, const QString &text) {
        return row.values[field].isValid() ? text : QStringLiteral("-");
    };
    const QByteArray data = row.values[DataField].toByteArray();
    QStringList cells{QString::number(row.time / kPsPerTick),
                      cell(TypeField, row.values[TypeField].toString()),
                      cell(IdField, QString::number(row.values[IdField].toUInt(), 16).toUpper()),
                      cell(DlcField, row.values[DlcField].toString()),
                      data.size() > 1 ? QString::fromLatin1(data.mid(1).toHex(' ').toUpper()) : QStringLiteral("-"),
                      cell(CrcField, QString::number(row.values[CrcField].toInt(), 16).toUpper()),
                      cell(AckField, row.values[AckField].toBool() ? QStringLiteral("1") : QStringLiteral("0")),
                      row.values[ErrorField].toString().isEmpty() ? QStringLiteral("-")
                                                                  : row.values[ErrorField].toString(),
                      QString::number(row.flags)};
    return cells.join(QLatin1Char('|'));
}


cCANParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cCANParam *>(f.module.Param());
}

cCANFilter *Filter(ProtocolBusFixture &f)
{
    return static_cast<cCANFilter *>(f.module.Filter());
}

// Frames of the tests: id 123 base with 11 22, CRC 1234, acknowledged.
const char kBase[] = "S+04 8C 00 02 11 22 24 69 7F+E";
} // namespace

class TestCANModule : public QObject
{
    Q_OBJECT

private slots:
    void decodesFrames_data();
    void decodesFrames();
    void chunkCutsReadTheSame();
    void statistics();
    void configurationBlock_data();
    void configurationBlock();
    void defaultsDescriptorAndNames();
    void storedParameterFieldsOutOfRange_data();
    void storedParameterFieldsOutOfRange();
    void filter_data();
    void filter();
    void hostileRecordsKeepRows();
};

void TestCANModule::decodesFrames_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("base data frame") << kBase << QStringList{"1|0|123|2|11 22|1234|0|-|15"};
    QTest::newRow("start and end alone read the same")
        << "S 04 8C 00 02 11 22 24 69 7F E" << QStringList{"1|0|123|2|11 22|1234|0|-|15"};
    QTest::newRow("length code 0 reads CRC and acknowledge")
        << "S+04 8C 00 00 24 69 FF+E" << QStringList{"1|0|123|0|-|1234|1|-|15"};
    QTest::newRow("base remote: CRC after the length byte")
        << "S+04 8E 00 04 24 69 7F+E" << QStringList{"1|2|123|-|-|1234|0|-|15"};
    QTest::newRow("extended data: identifier over b0-b4")
        << "S+1A BF 37 BC 18 01 AA 24 69 7F+E" << QStringList{"1|1|1ABCDEF3|1|AA|1234|0|-|15"};
    QTest::newRow("extended remote") << "S+1A BF 37 BC 1C 03 24 69 7F+E"
                                     << QStringList{"1|3|1ABCDEF3|-|-|1234|0|-|15"};
    QTest::newRow("length code 15 takes 15 bytes")
        << "S+04 8C 00 0F 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 24 69 7F+E"
        << QStringList{"1|0|123|15|01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F|1234|0|-|15"};
    QTest::newRow("first of two errors is kept")
        << "S+04 8C 00 02 11:e1 22:e5 24 69 7F+E" << QStringList{"1|0|123|2|11 22|1234|0|Stuffing|0"};
    QTest::newRow("error event alone in a frame") << "S+04 8C 00 02 11 22 e6 24 69 7F+E"
                                                  << QStringList{"1|0|123|2|11 22|1234|0|Ack|0"};
    // The data bytes of a frame that ends early are never read from bytes
    // that did not arrive.
    QTest::newRow("frame ending inside its data") << "S+04 8C 00 08 11 22+E" << QStringList{"1|0|123|8|-|-|-|-|0"};
    QTest::newRow("a start while a frame is open emits it first")
        << QStringLiteral("S+04 8C 00 02 11 ") + kBase
        << QStringList{"1|0|123|2|-|-|-|-|0", "6|0|123|2|11 22|1234|0|-|15"};
    // A frame that ends before its identifier shows nothing of the frame before.
    QTest::newRow("short frame after a full one")
        << QString::fromLatin1(kBase) + " S+04+E" << QStringList{"1|0|123|2|11 22|1234|0|-|15", "10|0|0|-|-|-|-|-|0"};
    QTest::newRow("overload frame has identifier 0")
        << QString::fromLatin1(kBase) + " S+00:e8 00 00 00+E"
        << QStringList{"1|0|123|2|11 22|1234|0|-|15", "10|4|0|-|-|-|-|-|0"};
    QTest::newRow("error frame") << "S+00:e9 00+E" << QStringList{"1|5|0|-|-|-|-|-|0"};
    QTest::newRow("frame still open at the end gives no row")
        << QString::fromLatin1(kBase) + " S+04 8C 00" << QStringList{"1|0|123|2|11 22|1234|0|-|15"};
    QTest::newRow("bytes before the first start are no frame") << QStringLiteral("11 22 E ") + kBase
                                                               << QStringList{"4|0|123|2|11 22|1234|0|-|15"};
    QTest::newRow("frame beyond 1024 bytes is dropped")
        << QStringLiteral("S+04 8C 00 02") + QString(" 55").repeated(1100) + " E " + kBase
        << QStringList{QStringLiteral("%1|0|123|2|11 22|1234|0|-|15").arg(1106)};
}

void TestCANModule::decodesFrames()
{
    QFETCH(QString, records);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    f.Run(Words(records));
    QCOMPARE(RowTexts(f.store, RowText), rows);
}

void TestCANModule::chunkCutsReadTheSame()
{
    const QByteArray words =
        Words(QString::fromLatin1(kBase) + " S+1A BF 37 BC 18 01 AA 24 69 7F+E S+00:e8 00+E S 04 8E 00 04 24 69 7F E");
    ProtocolBusFixture whole(kReportedId);
    whole.Run(words);
    const QStringList expected = RowTexts(whole.store, RowText);
    QCOMPARE(expected.size(), 4);
    for (int chunk : {1, 3, 4, 9}) {
        ProtocolBusFixture f(kReportedId);
        f.RunInChunks(words, chunk);
        QCOMPARE(RowTexts(f.store, RowText), expected);
    }
}

void TestCANModule::statistics()
{
    ProtocolBusFixture f(kReportedId);
    f.Run(Words(QString::fromLatin1(kBase) + " " + kBase +
                " S+1A BF 37 BC 1C 03 24 69 7F+E S+00:e8 00 00 00 00+E S+04 90 00 01 33 24 69 7F+E"));
    // Overload frames count once however many bytes they carry; the run's
    // end keeps the rows.
    QCOMPARE(StatTreeText(f.Stats()),
             (QStringList{"CAN Bus:-1/-1", "Data Frames:3/5", "Base Format:3/5", " ID(123):2/4", " ID(124):1/1",
                          "Extend Format:0/0", "Remote Frames:1/0", "Base Format:0/0", "Extend Format:1/0",
                          " ID(1ABCDEF3):1/-1", "Overload Frames:1/0"}));
    const StatRowList rows = f.Stats();
    QCOMPARE(int(rows[0].secondId), 3);
    QCOMPARE(int(rows[1].secondId), 2);
    QCOMPARE(rows[2].value, 0);
    QCOMPARE(rows[6].value, 3);
    QCOMPARE(rows[7].value, 4);
    // A new run starts again from the root.
    f.Run(Words("S+00:e9 00+E"));
    QCOMPARE(StatTreeText(f.Stats()), (QStringList{"CAN Bus:-1/-1", "Error Frames:1/0"}));
}

void TestCANModule::configurationBlock_data()
{
    QTest::addColumn<bool>("port");
    QTest::addColumn<int>("channel");
    QTest::addColumn<quint64>("sampleRate");
    QTest::addColumn<quint32>("bitRate");
    QTest::addColumn<QByteArray>("bytes"); // offsets 8-9 and 137-142

    QTest::newRow("defaults") << false << 0 << quint64(10000000) << 500000u << QByteArray::fromHex("0000207F14000A00");
    QTest::newRow("LA channel 5") << false << 5 << quint64(10000000) << 500000u
                                  << QByteArray::fromHex("0500207F14000A00");
    QTest::newRow("CAN port") << true << 5 << quint64(10000000) << 500000u << QByteArray::fromHex("0080207F14000A00");
    QTest::newRow("page: 16 samples per bit at 1 Mbit/s") << false << 0 << quint64(16000000) << 1000000u
                                                          << QByteArray::fromHex("0000207F10000800");
    QTest::newRow("slow bus: 200 samples") << false << 0 << quint64(2000000) << 10000u
                                           << QByteArray::fromHex("0000207FC8006400");
}

void TestCANModule::configurationBlock()
{
    QFETCH(bool, port);
    QFETCH(int, channel);
    QFETCH(quint64, sampleRate);
    QFETCH(quint32, bitRate);
    QFETCH(QByteArray, bytes);
    ProtocolBusFixture f(kReportedId);
    Param(f)->SetPortFlag(port);
    Param(f)->SetChannel(channel);
    Param(f)->SetSampleRate(sampleRate);
    Param(f)->SetDivider(bitRate);
    QByteArray out;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &out), kConfigSize);
    QCOMPARE(out.size(), kConfigSize);
    QCOMPARE(out.mid(8, 2) + out.mid(137, 6), bytes);
    QByteArray rest = out;
    for (int i : {8, 9, 137, 138, 139, 140, 141, 142})
        rest[i] = 0;
    QCOMPARE(rest, QByteArray(kConfigSize, '\0'));
}

void TestCANModule::defaultsDescriptorAndNames()
{
    ProtocolBusFixture f(kReportedId);
    const quint8 *b = Param(f)->Block();
    QCOMPARE(Block::Read<qint32>(b, 0), kParamSize);
    QCOMPARE(int(b[8]), 0);
    QCOMPARE(int(Block::Read<quint16>(b, 10)), 1900);
    QCOMPARE(Block::Read<quint64>(b, 16), quint64(10000000));
    QCOMPARE(Block::Read<quint32>(b, 24), 500000u);
    QCOMPARE(int(b[28]), 1);
    QCOMPARE(Block::Read<quint64>(b, 32), ~quint64(0));
    QCOMPARE(int(b[48] & 0x0F), 1);
    QCOMPARE(Block::Read<qint32>(b, kOptionBitOffset), 5);
    QCOMPARE(Param(f)->EffectiveRate(), quint64(20));

    quint8 descriptor[cProtocolParam::kBusDescriptorSize] = {};
    char name[4] = {'x', 'x', 'x', 'x'};
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, descriptor, sizeof(descriptor), name, 0), 1);
    QCOMPARE(Block::Read<quint32>(descriptor, 1), quint32(500000u << 16));
    QCOMPARE(Block::Read<quint32>(descriptor, 5), 0x76543210u);
    QCOMPARE(Block::Read<quint32>(descriptor, 9), 0x00DCBA98u);
    QCOMPARE(Block::Read<quint16>(descriptor, 14), quint16(5));
    QCOMPARE(Block::Read<quint16>(descriptor, 16), quint16(0));
    QCOMPARE(QByteArray(name), QByteArray("CAN"));
    Param(f)->SetPortFlag(true);
    ProtocolModule_WriteBusDescriptor(&f.module, descriptor, sizeof(descriptor), name, 0);
    QCOMPARE(Block::Read<quint16>(descriptor, 16), quint16(11));

    const QStringList names{"Data", "Data", "Remote", "Remote", "Overload", "Error", "", ""};
    for (int v = 0; v < names.size(); ++v)
        QCOMPARE(ProtocolModule_CodeName(&f.module, v), names[v]);
    QCOMPARE(ProtocolModule_CodeName(&f.module, -1), QString());
}

void TestCANModule::storedParameterFieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("loaded");
    QTest::newRow("channel 200") << kChannelOffset << 4 << qint64(200) << qint64(0);
    QTest::newRow("channel -1") << kChannelOffset << 4 << qint64(-1) << qint64(0);
    QTest::newRow("channel 9 kept") << kChannelOffset << 4 << qint64(9) << qint64(9);
    QTest::newRow("sample rate 0") << int(Block::SampleRateOffset) << 8 << qint64(0) << qint64(10000000);
    QTest::newRow("sample rate 300 MHz") << int(Block::SampleRateOffset) << 8 << qint64(300000000)
                                         << qint64(10000000);
}

void TestCANModule::storedParameterFieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, stored);
    QFETCH(qint64, loaded);
    ProtocolBusFixture f(kReportedId);
    cCANParam source;
    source.SetThreshold(2500);
    source.SetDivider(125000);
    if (width == 4)
        Block::Write<qint32>(source.Block(), offset, qint32(stored));
    else
        Block::Write<quint64>(source.Block(), offset, quint64(stored));
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, source.Block(), kParamSize));
    const quint8 *b = Param(f)->Block();
    QCOMPARE(width == 4 ? qint64(Block::Read<qint32>(b, offset)) : qint64(Block::Read<quint64>(b, offset)), loaded);
    QCOMPARE(Param(f)->Threshold(), 2500);
    QCOMPARE(Param(f)->GetDivider(), 125000u);
}

void TestCANModule::filter_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shown");

    // Rows: base data 123 (2 bytes), extended data 1ABCDEF3 (1 byte), base
    // remote 123, error-marked base data 124 (1 byte), overload.
    QTest::newRow("disabled") << "" << "yyyyy";
    QTest::newRow("id range 120-123") << "id 0 0 120 123" << "nynyy";
    QTest::newRow("id range 120-123 inverted") << "id 0 1 120 123" << "ynynn";
    QTest::newRow("second range") << "id 1 0 1ABCDEF0 1ABCDEFF" << "ynyyy";
    QTest::newRow("base format") << "format 1" << "nynny";
    QTest::newRow("extended format") << "format 2" << "ynyyy";
    QTest::newRow("length 2-15") << "length 0 2 15" << "nyyyy";
    QTest::newRow("length 2-15 inverted: an empty length counts as 0") << "length 1 2 15" << "ynnnn";
    QTest::newRow("errors") << "error" << "yyyny";
}

void TestCANModule::filter()
{
    QFETCH(QString, setting);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    f.Run(Words(QString::fromLatin1(kBase) +
                " S+1A BF 37 BC 18 01 AA 24 69 7F+E S+04 8E 00 04 24 69 7F+E S+04 90 00 01 33:e5 24 69 7F+E"
                " S+00:e8 00+E"));
    QCOMPARE(f.store.records.size(), 5);
    cCANFilter *filter = Filter(f);
    const QStringList w = setting.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!w.isEmpty()) {
        filter->SetEnabled(true);
        if (w[0] == QLatin1String("id"))
            filter->SetIdRange(w[1].toInt(), {true, w[2] == QLatin1String("1"), w[3].toLongLong(nullptr, 16),
                                              w[4].toLongLong(nullptr, 16)});
        else if (w[0] == QLatin1String("format"))
            filter->SetFormatBits(w[1].toInt());
        else if (w[0] == QLatin1String("length"))
            filter->SetLengthRange({true, w[1] == QLatin1String("1"), w[2].toLongLong(), w[3].toLongLong()});
        else
            filter->SetHideErrors(true);
    }
    QCOMPARE(f.Shown(), shown);
}

void TestCANModule::hostileRecordsKeepRows()
{
    ProtocolBusFixture f(kReportedId);
    QRandomGenerator random(1640);
    for (int round = 0; round < 20; ++round) {
        const QByteArray words = Words(kBase) + ProtocolBusFixture::Noise(random, 20000) +
                                 Words(QStringLiteral("S+04 8C 00 0F") + QString(" 77").repeated(1500) + " E");
        f.RunInChunks(words, 4096 + round);
        QVERIFY(!f.store.records.empty());
        QCOMPARE(RowText(f.store.records.front()), QStringLiteral("1|0|123|2|11 22|1234|0|-|15"));
        for (const PAReportRecord &row : f.store.records) {
            QVERIFY(row.values[TypeField].toUInt() <= ErrorFrame);
            QVERIFY(row.values[DataField].toByteArray().size() <= 16);
        }
    }
}

LUMIDEX_TEST_GUILESS_MAIN(TestCANModule)
#include "TestCANModule.moc"
