// The stand-in's I2S forms (seeded start records, malformed words, the
// block it refuses) read back through the module's decoder. A page's
// capture of I2S traffic in the main window, with its evidence, is
// TestI2SEvidence's.

#include "PAReportRecordList.h"
#include "ProtocolBusFixture.h"
#include "TestSuites.h"

#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"
#include "protocol/i2s/core/I2SLayout.h"
#include "protocol/i2s/core/cI2SParam.h"

#include <QtTest>

using namespace I2SLayout;

namespace {
// The rows the module makes of the stand-in's stream for a description of
// `bits`-bit words, as "channel|text".
QStringList Decode(const QString &frames, int bits)
{
    const std::string text =
        "seed 7\npa-i2s S rate=1000000 frames=\"" + frames.toStdString() + "\" gap=0-5\n";
    TrafficDescription description;
    std::string error;
    if (!TrafficDescription::Parse(text, &description, &error))
        return {QString::fromStdString(error)};
    // Once per process.
    if (ProtocolModuleTable::RowCount() == 0)
        RegisterProgramProtocolModules();
    cProtocolModule module;
    if (!ProtocolModule_Select(&module, kReportedId))
        return {QStringLiteral("no module")};
    QMutex mutex;
    PAReportRecordList store;
    ProtocolModule_Decoder(&module)->SetOutput(&mutex, &store);
    static_cast<cI2SParam *>(module.Param())->SetField(kBitsOffset, bits - 1);
    QByteArray config;
    ProtocolModule_BuildConfigBlock(&module, 0x12349878u, &config);
    PaStream stream;
    stream.Setup(description, PaFrameRenderers::Find("i2s"), 0, 10000000, kLineBit,
                 std::vector<uint8_t>(config.begin(), config.end()));
    const std::vector<uint8_t> words = stream.ReadAll(1 << 20);
    ProtocolModule_Decode(&module, words.data(), qint64(words.size()), cPAFWData::FirstChunk);
    ProtocolModule_Decode(&module, nullptr, 0, cPAFWData::EndOfRun);
    return RowTexts(store, [](const PAReportRecord &row) {
        return row.values[ChannelField].toString() + QLatin1Char('|') + row.values[DataField].toString();
    });
}
} // namespace

class TestI2SCapture : public QObject
{
    Q_OBJECT

private slots:
    void standInFormsReadBack_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("alternating, starting left")
            << 16 << "1234 abcd 7" << QStringList{"1|1234", "0|abcd", "1|0007"};
        QTest::newRow("L and R set the next word's channel")
            << 16 << "R 1 2 L 3 L 4; 5" << QStringList{"0|0001", "1|0002", "1|0003", "1|0004", "1|0005"};
        QTest::newRow("12 bits: a last partial byte right-aligned")
            << 12 << "abc fff 001" << QStringList{"1|abc", "0|fff", "1|001"};
        QTest::newRow("only the low bits of a word go out") << 8 << "1234 ff" << QStringList{"1|34", "0|ff"};
        QTest::newRow("1 bit") << 1 << "1 0 1" << QStringList{"1|1", "0|0", "1|1"};
        QTest::newRow("32 bits, repeated")
            << 32 << "deadbeefx3" << QStringList{"1|deadbeef", "0|deadbeef", "1|deadbeef"};
        QTest::newRow("bytes before the first start of word")
            << 16 << "nostart 1111 2222 3333" << QStringList{"0|2222", "1|3333"};
        QTest::newRow("a word cut by the next start")
            << 24 << "aaaaaa part=2 bbbbbb cccccc" << QStringList{"1|aaaaaa", "1|cccccc"};
        QTest::newRow("a word cut to nothing leaves its start alone")
            << 16 << "part=0 1111 2222" << QStringList{"0|2222"};
    }

    void standInFormsReadBack()
    {
        QFETCH(int, bits);
        QFETCH(QString, frames);
        QFETCH(QStringList, rows);
        QCOMPARE(Decode(frames, bits), rows);
    }

    void standInTokensAndBlock()
    {
        const PaFrameRenderer *i2s = PaFrameRenderers::Find("i2s");
        QVERIFY(i2s);
        PaToken token;
        for (const char *bad : {"123456789", "12x0", "12x", "part=", "part=123", "g1", "12:e1x"}) {
            token = PaToken();
            QVERIFY2(!i2s->ParseBusToken(bad, &token), bad);
        }
        QVERIFY(i2s->ParseBusToken("ABCDEF01x2", &token));
        QCOMPARE(token.value, 0xABCDEF01u);
        QCOMPARE(token.repeat, 2u);
        // A word token the common grammar does not know is a line error.
        TrafficDescription description;
        std::string error;
        QVERIFY(!TrafficDescription::Parse("pa-i2s S rate=1000 frames=\"12 zz\"\n", &description, &error));

        // The firmware reads the block it keeps; one it cannot read fails
        // the run with the reason.
        cI2SParam param;
        QByteArray built;
        param.BuildConfigBlock(0, &built);
        std::vector<uint8_t> block(built.begin(), built.end());
        std::string why;
        QVERIFY(i2s->JudgeConfigBlock(block, &why));
        const struct
        {
            size_t offset;
            uint8_t value;
            const char *reason;
        } faults[] = {
            {9, 200, "channel byte 9"}, {48, 0, "bit 2"}, {51, 32, "outside 1-32"}, {96, 0x41, "one bit"}};
        for (const auto &fault : faults) {
            std::vector<uint8_t> damaged = block;
            damaged[fault.offset] = fault.value;
            QVERIFY(!i2s->JudgeConfigBlock(damaged, &why));
            QVERIFY2(QString::fromStdString(why).contains(QLatin1String(fault.reason)), why.c_str());
        }
    }
};

LUMIDEX_TEST_MAIN(TestI2SCapture)
#include "TestI2SCapture.moc"
