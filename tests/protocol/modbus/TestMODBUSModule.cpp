// The Modbus module through the module table: character records in bus
// notation go through the decode entry, and the rows, statistics, blocks
// and filter are compared with what the line traffic means.

#include "ProtocolBusFixture.h"
#include "SerialLineNotation.h"
#include "TestSuites.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/modbus/core/MODBUSLayout.h"
#include "protocol/modbus/core/cMODBUSFilter.h"
#include "protocol/modbus/core/cMODBUSParam.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace MODBUSLayout;
namespace Block = ProtocolConfigBlock;

namespace {
constexpr qint64 kPsPerTick = 200000; // the default 5 MHz

const SerialLineNotation::Bits kBits = {kValidBit, kParityBit, kRxBit, 0, kValidBit | kNotCharacterBit | 0x41, 0};

QByteArray Words(const QString &text)
{
    return SerialLineNotation::Words(text, kBits);
}

// "tick|status|address|function|byte count|data|ascii|check|information|flag".
QString RowText(const PAReportRecord &row)
{
    QStringList cells{QString::number(row.time / kPsPerTick)};
    for (int field = StatusField; field <= InformationField; ++field)
        cells << row.values[field].toString();
    cells << QString::number(row.flags);
    return cells.join(QLatin1Char('|'));
}

cMODBUSParam *Param(ProtocolBusFixture &f)
{
    return static_cast<cMODBUSParam *>(f.module.Param());
}

void SetMode(ProtocolBusFixture &f, int mode)
{
    Param(f)->SetField(kModeOffset, mode);
    Param(f)->SetField(kDataBitsOffset, mode == AsciiMode ? kAsciiDataBitsCode : kRtuDataBitsCode);
}

QString Bytes(const char *line, int first, int n)
{
    QStringList tokens;
    for (int i = 0; i < n; ++i)
        tokens << QStringLiteral("%1%2").arg(QLatin1String(line)).arg(first + i, 2, 16, QLatin1Char('0'));
    return tokens.join(QLatin1Char(' '));
}
} // namespace

class TestMODBUSModule : public QObject
{
    Q_OBJECT
private slots:
    void decodesFrames_data();
    void decodesFrames();
    void framesWaitForTheOtherLine();
    void statistics();
    void configurationBlock_data();
    void configurationBlock();
    void busDescriptors_data();
    void busDescriptors();
    void storedFieldsOutOfRange_data();
    void storedFieldsOutOfRange();
    void filter_data();
    void filter();
    void storedFilterBlocks();
    void listParser_data();
    void listParser();
    void hostileRecordsKeepRows();
};

void TestMODBUSModule::decodesFrames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("RTU request, response, next request")
        << int(RtuMode)
        << "t01 t03 t00 t00 t00 t0A tC5 tCD +10000 r01 r03 r02 r00 r2A r39 rB8 +10000 t01 t03 t00 t00 t00 t0A tC5 tCD"
        << QStringList{"1|0|01|03||00 00 00 0A ||C5 CD ||2", "10009|1|01|03|02|00 2A ||39 B8 ||3",
                       "20016|0|01|03||00 00 00 0A ||C5 CD ||2"};
    QTest::newRow("RTU gap just within three characters")
        << int(RtuMode) << "t01 t02 t03 t04 +9373 t05" << QStringList{"1|0|01|02||03 ||04 05 ||2"};
    QTest::newRow("RTU gap past three characters")
        << int(RtuMode) << "t01 t02 t03 t04 +9374 t05"
        << QStringList{"1|0|01|02||||03 04 ||2", "9379|0||||05 |||Short frame|2"};
    QTest::newRow("RTU 20 bytes: 16, then a row of 4")
        << int(RtuMode) << Bytes("t", 1, 20)
        << QStringList{"1|0|01|02||03 04 05 06 07 08 09 0A 0B 0C 0D 0E ||0F 10 ||2", "17|0|11|12||||13 14 ||2"};
    QTest::newRow("RTU fragments of 1 to 3 bytes")
        << int(RtuMode) << "t01 +20000 t01 t02 +20000 r01 r02 r03"
        << QStringList{"1|0||||01 |||Short frame|2", "20002|0||||01 02 |||Short frame|2",
                       "40004|1||||01 02 03 |||Short frame|3"};
    QTest::newRow("RTU parity error") << int(RtuMode) << "t01 t03:p t00 t00 t00 t0A"
                                      << QStringList{"1|0|01|03||00 00 ||00 0A |Parity Error|7"};
    QTest::newRow("RTU N-8-1 frames as RTU") << int(RtuN81Mode) << "r11 r05 r00 r01"
                                             << QStringList{"1|1|11|05||||00 01 ||3"};
    QTest::newRow("records that are no characters") << int(RtuMode) << "- t01 - t02 t03 t04 -"
                                                    << QStringList{"2|0|01|02||||03 04 ||2"};
    // An ASCII frame's time is that of its first character after the ":".
    QTest::newRow("ASCII request") << int(AsciiMode) << "t':0103000A0001F1\\r\\n"
                                   << QStringList{"2|2|01|03|||000A0001|F1||2"};
    // A read response's third byte is its byte count, not data.
    QTest::newRow("ASCII read response") << int(AsciiMode) << "r':0103040001000AEE\\r\\n"
                                         << QStringList{"2|3|01|03|04||0001000A|EE||3"};
    QTest::newRow("RTU read response") << int(RtuMode) << "r01 r04 r02 r12 r34 rAA rBB"
                                       << QStringList{"1|1|01|04|02|12 34 ||AA BB ||3"};
    QTest::newRow("RTU read response without data") << int(RtuMode) << "r01 r01 r00 rAA rBB"
                                                    << QStringList{"1|1|01|01|00|||AA BB ||3"};
    QTest::newRow("RTU exception response") << int(RtuMode) << "r01 r83 r02 rAA rBB"
                                            << QStringList{"1|1|01|83||02 ||AA BB ||3"};
    QTest::newRow("RTU write response") << int(RtuMode) << "r01 r06 r00 r01 r00 r64 rAA rBB"
                                        << QStringList{"1|1|01|06||00 01 00 64 ||AA BB ||3"};
    QTest::newRow("ASCII CR without LF stays in the frame")
        << int(AsciiMode) << "r':0103\\rAB\\r\\n" << QStringList{"2|3|01|03|||.|AB||3"};
    QTest::newRow("ASCII parity error on CR flags its own frame")
        << int(AsciiMode) << "t':0103F9 t0D:p t0A t':0103F9\\r\\n"
        << QStringList{"2|2|01|03||||F9|Parity Error|7", "11|2|01|03||||F9||2"};
    QTest::newRow("ASCII parity error on LF flags its own frame")
        << int(AsciiMode) << "t':0103F9\\r t0A:p t':0103F9\\r\\n"
        << QStringList{"2|2|01|03||||F9|Parity Error|7", "11|2|01|03||||F9||2"};
    QTest::newRow("ASCII parity bit as bit 7 is masked")
        << int(AsciiMode) << "t3A tB0 tB1 t30 t33 t46 t39 t0D t0A" << QStringList{"2|2|01|03||||F9||2"};
    QTest::newRow("ASCII fragment") << int(AsciiMode) << "r':01\\r\\n" << QStringList{"2|3|||||01||Short frame|3"};
    QTest::newRow("open frames of both lines leave at the end in order")
        << int(RtuMode) << "r01 r02 r03 r04 t05 t06 t07 t08"
        << QStringList{"1|1|01|02||||03 04 ||3", "5|0|05|06||||07 08 ||2"};
}

void TestMODBUSModule::decodesFrames()
{
    QFETCH(int, mode);
    QFETCH(QString, bus);
    QFETCH(QStringList, rows);
    ProtocolBusFixture f(kReportedId);
    QVERIFY(f.selected);
    SetMode(f, mode);
    f.Run(Words(bus));
    QCOMPARE(RowTexts(f.store, RowText), rows);
    for (int chunk : {1, 3, 8}) {
        f.RunInChunks(Words(bus), chunk);
        QCOMPARE(RowTexts(f.store, RowText), rows);
    }
}

void TestMODBUSModule::framesWaitForTheOtherLine()
{
    // The request row leaves when the response's first byte began a newer
    // slot of its own line (a gap), not before; the end lets the rest go.
    ProtocolBusFixture f(kReportedId);
    const QByteArray words =
        Words(QStringLiteral("t01 t03 t00 t00 t00 t0A tC5 tCD +10000 r01 r03 r02 r00 r2A r39 rB8 +10000 t01"));
    ProtocolModule_Decode(&f.module, reinterpret_cast<const quint8 *>(words.constData()), words.size(),
                          cPAFWData::FirstChunk);
    QCOMPARE(RowTexts(f.store, RowText), QStringList{"1|0|01|03||00 00 00 0A ||C5 CD ||2"});
    ProtocolModule_Decode(&f.module, nullptr, 0, cPAFWData::EndOfRun);
    QCOMPARE(int(f.store.records.size()), 3);
}

void TestMODBUSModule::statistics()
{
    ProtocolBusFixture f(kReportedId);
    f.Run(Words(QStringLiteral("t01 t03 t00 t00 t00 t0A tC5 tCD +10000 r01 r03 r02 r00 r2A r39 rB8 - +100")));
    QStringList lines;
    for (const PTC_STAT &row : f.Stats()) {
        lines << QStringLiteral("%1 %2 %3 %4").arg(row.id).arg(row.Name()).arg(row.transactions).arg(row.bytes);
        for (const PTC_STAT &child : row.children)
            lines << QStringLiteral("  %1 %2 %3 %4").arg(child.id).arg(child.Name()).arg(child.transactions).arg(child.bytes);
    }
    // Each line counts its frames and its characters.
    QCOMPARE(lines, (QStringList{"1 Request 1 8", "3 Addr 0 0", "  5 Addr 0 0", "4 Function 0 0", "  4 Function 0 0",
                                 "2 Response 1 7", "3 Addr 0 0", "  5 Addr 0 0", "4 Function 0 0", "  4 Function 0 0"}));
}

void TestMODBUSModule::configurationBlock_data()
{
    QTest::addColumn<QVector<int>>("fields"); // offset, value pairs (offset 8: the port byte)
    QTest::addColumn<QVector<int>>("bytes");  // offset, value pairs of the device block, all others zero

    const QVector<int> rate = {139, 0x08, 140, 0x02, 142, 0x04, 143, 0x01, 185, 0x20};
    QTest::newRow("defaults") << QVector<int>{} << (QVector<int>{8, 0, 9, 1, 145, 4, 147, 2} + rate);
    QTest::newRow("dedicated port") << QVector<int>{8, 1} << (QVector<int>{8, 14, 9, 15, 145, 4, 147, 2} + rate);
    QTest::newRow("don't care parity") << QVector<int>{kParityOffset, 3, kStopBitsOffset, 0}
                                       << (QVector<int>{8, 0, 9, 1, 145, 5} + rate);
    QTest::newRow("RTU N-8-1, idle low") << QVector<int>{kModeOffset, 2, kPolarityOffset, 1}
                                         << (QVector<int>{8, 0, 9, 1, 138, 0x80, 145, 4} + rate);
    QTest::newRow("ASCII, even parity, channels 40 and 63")
        << QVector<int>{kModeOffset, 1, kDataBitsOffset, 3, kParityOffset, 2, kStopBitsOffset, 0, kTxChannelOffset, 40,
                        kRxChannelOffset, 63}
        << (QVector<int>{8, 40, 9, 63, 145, 3, 146, 2} + rate);
}

void TestMODBUSModule::configurationBlock()
{
    QFETCH(QVector<int>, fields);
    QFETCH(QVector<int>, bytes);
    ProtocolBusFixture f(kReportedId);
    SerialLineNotation::ApplyFields(Param(f), fields);
    QByteArray block;
    QCOMPARE(ProtocolModule_BuildConfigBlock(&f.module, 0x12349876u, &block), kConfigSize);
    QByteArray expected(kConfigSize, '\0');
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        expected[bytes[i]] = char(bytes[i + 1]);
    QCOMPARE(block.toHex(' '), expected.toHex(' '));
}

void TestMODBUSModule::busDescriptors_data()
{
    QTest::addColumn<QVector<int>>("fields");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint32>("options");
    QTest::addColumn<int>("word14");
    QTest::addColumn<QVector<int>>("channels");

    QTest::newRow("defaults") << QVector<int>{} << 548 << 2 << 0x402DAu << 0x2001 << QVector<int>{0, 1};
    QTest::newRow("RTU N-8-1") << QVector<int>{kModeOffset, 2} << 548 << 2 << 0xC02DAu << 0x2201 << QVector<int>{0, 1};
    QTest::newRow("ASCII, odd, idle low") << QVector<int>{kModeOffset, 1, kParityOffset, 1, kPolarityOffset, 1} << 548
                                          << 2 << 0x45DAu << 0x2001 << QVector<int>{0, 1};
    QTest::newRow("even parity") << QVector<int>{kParityOffset, 2} << 548 << 2 << 0x482DAu << 0x2001 << QVector<int>{0, 1};
    QTest::newRow("dedicated port") << QVector<int>{8, 1} << 548 << 2 << 0x402DAu << 0x2001 << QVector<int>{4, 5};
    QTest::newRow("300 bytes: Tx only") << QVector<int>{} << 300 << 2 << 0x402DAu << 0x2001 << QVector<int>{0};
    QTest::newRow("100 bytes: none") << QVector<int>{} << 100 << 0 << 0u << 0 << QVector<int>{};
}

void TestMODBUSModule::busDescriptors()
{
    QFETCH(QVector<int>, fields);
    QFETCH(int, length);
    QFETCH(int, result);
    QFETCH(quint32, options);
    QFETCH(int, word14);
    QFETCH(QVector<int>, channels);
    ProtocolBusFixture f(kReportedId);
    SerialLineNotation::ApplyFields(Param(f), fields);
    QByteArray buffer(600, char(0xEE));
    char name[8];
    std::memset(name, 0x55, sizeof(name));
    QCOMPARE(ProtocolModule_WriteBusDescriptor(&f.module, buffer.data(), length, name, 0), result);
    // The names are written whatever the buffer, within the 4-byte cell.
    QCOMPARE(QByteArray(name, 5), QByteArray("Mod\0\x55", 5));
    const auto *d = reinterpret_cast<const quint8 *>(buffer.constData());
    for (int i = 0; i < channels.size(); ++i) {
        const quint8 *one = d + 274 * i;
        QCOMPARE(int(one[0]), 1);
        QCOMPARE(Block::Read<quint32>(one, 1), 9600u);
        QCOMPARE(Block::Read<quint32>(one, 5), 0x86543210u);
        QCOMPARE(Block::Read<quint32>(one, 9), options);
        QCOMPARE(int(one[13]), 1);
        QCOMPARE(int(Block::Read<quint16>(one, 14)), word14);
        QCOMPARE(int(Block::Read<quint16>(one, 16)), channels[i]);
        QCOMPARE(Block::Read<quint16>(one, 272), quint16(1));
    }
    QCOMPARE(quint8(buffer[qMax(274 * channels.size(), length)]), quint8(0xEE));
    if (channels.isEmpty())
        QCOMPARE(quint8(buffer[0]), quint8(0xEE));
}

void TestMODBUSModule::storedFieldsOutOfRange_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("loaded");

    QTest::newRow("baud 0") << kBaudOffset << 0 << 9600;
    QTest::newRow("baud 6,000,000") << kBaudOffset << 6000000 << 5000000;
    QTest::newRow("baud 500 kept") << kBaudOffset << 500 << 500;
    QTest::newRow("baud 100") << kBaudOffset << 100 << 110;
    QTest::newRow("mode 3") << kModeOffset << 3 << 0;
    QTest::newRow("parity 4") << kParityOffset << 4 << 0;
    QTest::newRow("data bits code 7") << kDataBitsOffset << 7 << 4;
    QTest::newRow("stop bits code 1") << kStopBitsOffset << 1 << 2;
    QTest::newRow("Tx channel 64") << kTxChannelOffset << 64 << 0;
    QTest::newRow("Rx channel -3") << kRxChannelOffset << -3 << 1;
    QTest::newRow("polarity 9") << kPolarityOffset << 9 << 0;
}

void TestMODBUSModule::storedFieldsOutOfRange()
{
    QFETCH(int, offset);
    QFETCH(int, stored);
    QFETCH(int, loaded);
    ProtocolBusFixture f(kReportedId);
    cMODBUSParam source;
    source.SetField(kTxChannelOffset, 5);
    source.SetField(offset, stored);
    if (offset == kBaudOffset)
        source.SetDivider(quint32(stored));
    QVERIFY(ProtocolModule_LoadParamBlock(&f.module, source.Block(), kParamSize));
    QCOMPARE(Param(f)->Field(offset), loaded);
    if (offset != kTxChannelOffset)
        QCOMPARE(Param(f)->Field(kTxChannelOffset), 5);
    QByteArray block;
    ProtocolModule_BuildConfigBlock(&f.module, 0x12349878u, &block);
    QVERIFY(block.mid(139, 3) != QByteArray(3, char(0)));
    // A decoder of the loaded block divides by no zero.
    f.Run(Words(QStringLiteral("t01 t02 t03 t04")));
    QCOMPARE(int(f.store.records.size()), 1);

    // A larger block is refused and changes nothing.
    QByteArray larger(kParamSize + 8, '\0');
    Block::Write<qint32>(larger.data(), 0, larger.size());
    const QByteArray before(reinterpret_cast<const char *>(Param(f)->Block()), kParamSize);
    QVERIFY(!ProtocolModule_LoadParamBlock(&f.module, larger.constData(), larger.size()));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(Param(f)->Block()), kParamSize), before);
}

void TestMODBUSModule::filter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QString>("functions");
    QTest::addColumn<QString>("shown");

    const QString rtu = QStringLiteral("t01 t03 t00 t01 +20000 t11 t03 t00 t01 +20000 tAF t10 t00 t01 +20000 t01");
    QTest::newRow("address 01") << int(RtuMode) << rtu << "01" << "" << "nyyy";
    QTest::newRow("address AF") << int(RtuMode) << rtu << "AF" << "" << "yyny";
    QTest::newRow("function 03") << int(RtuMode) << rtu << "" << "03" << "nnyy";
    QTest::newRow("both lists") << int(RtuMode) << rtu << "AF" << "03" << "nnny";
    QTest::newRow("empty lists, enabled") << int(RtuMode) << rtu << "" << "" << "yyyy";
    QTest::newRow("ASCII rows by their hex characters")
        << int(AsciiMode) << "t':0103F9\\r\\n t':1103E9\\r\\n" << "11" << "" << "yn";
}

void TestMODBUSModule::filter()
{
    QFETCH(int, mode);
    QFETCH(QString, bus);
    QFETCH(QString, addresses);
    QFETCH(QString, functions);
    QFETCH(QString, shown);
    ProtocolBusFixture f(kReportedId);
    SetMode(f, mode);
    f.Run(Words(bus));
    QCOMPARE(int(f.store.records.size()), shown.size());
    auto *filter = static_cast<cMODBUSFilter *>(f.module.Filter());
    filter->SetValues(cMODBUSFilter::Addresses, cMODBUSFilter::ParseList(addresses));
    filter->SetValues(cMODBUSFilter::Functions, cMODBUSFilter::ParseList(functions));
    filter->Block()[kEnabledOffset] = 1;
    QCOMPARE(f.Shown(), shown);
    filter->Block()[kEnabledOffset] = 0;
    QCOMPARE(f.Shown(), QString(shown.size(), QLatin1Char('y')));
}

void TestMODBUSModule::storedFilterBlocks()
{
    ProtocolBusFixture f(kReportedId);
    auto *filter = static_cast<cMODBUSFilter *>(f.module.Filter());
    std::vector<quint8> block(kFilterSize, 0);
    Block::Write<qint32>(block.data(), 0, kFilterSize);
    block[kEnabledOffset] = 1;
    Block::Write<qint32>(block.data(), kAddressCountOffset, 500);
    Block::Write<qint32>(block.data(), kFunctionCountOffset, -2);
    Block::Write<qint32>(block.data(), kAddressListOffset, 0x01);
    QVERIFY(ProtocolModule_LoadFilterBlock(&f.module, block.data(), int(block.size())));
    QCOMPARE(int(filter->Values(cMODBUSFilter::Addresses).size()), kMaxListValues);
    QCOMPARE(int(filter->Values(cMODBUSFilter::Functions).size()), 0);
    QCOMPARE(Block::Read<qint32>(filter->Block(), kAddressCountOffset), kMaxListValues);

    std::vector<quint8> other(1024, 0);
    Block::Write<qint32>(other.data(), 0, 1024);
    QVERIFY(!ProtocolModule_LoadFilterBlock(&f.module, other.data(), int(other.size())));
    QCOMPARE(Block::Read<qint32>(filter->Block(), kAddressCountOffset), kMaxListValues);
}

void TestMODBUSModule::listParser_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("values");

    QTest::newRow("ten characters, five values") << "1A2B3C4D5E" << "1A 2B 3C 4D 5E";
    QTest::newRow("blanks") << "01 03" << "1 3";
    QTest::newRow("0x prefixes") << "0x01 0x03" << "1 3";
    QTest::newRow("an odd last digit is dropped") << "123" << "12";
    QTest::newRow("junk") << "zz!" << "";
    QTest::newRow("lower case") << "af,10" << "AF 10";
    QTest::newRow("x without a digit before") << "x01" << "1";
}

void TestMODBUSModule::listParser()
{
    QFETCH(QString, text);
    QFETCH(QString, values);
    QCOMPARE(ProtocolBusFixture::HexList(cMODBUSFilter::ParseList(text)), values);
    // At most 128 values, whatever the text.
    QCOMPARE(int(cMODBUSFilter::ParseList(QString(600, QLatin1Char('7'))).size()), kMaxListValues);
}

void TestMODBUSModule::hostileRecordsKeepRows()
{
    ProtocolBusFixture f(kReportedId);
    QRandomGenerator random(1700);
    for (int mode : {int(RtuMode), int(AsciiMode)}) {
        SetMode(f, mode);
        for (int round = 0; round < 10; ++round) {
            f.RunInChunks(ProtocolBusFixture::Noise(random, 4000), 1 + random.bounded(64));
            for (const PAReportRecord &row : f.store.records)
                QVERIFY(row.values[StatusField].toInt() >= 0 && row.values[StatusField].toInt() <= 3);
        }
    }
    SetMode(f, RtuMode);
    f.Run(Words(QStringLiteral("t01 t03 t00 t01")));
    QCOMPARE(RowTexts(f.store, RowText), QStringList{"1|0|01|03||||00 01 ||2"});
}

LUMIDEX_TEST_MAIN(TestMODBUSModule)
#include "TestMODBUSModule.moc"
