// The SVID records the stand-in's firmware writes from a traffic
// description: a record per frame byte with the start and end marks, the
// five bytes of a transaction built from its fields, the Alert record,
// firmware error codes, the trigger mark in the word's bit 30, the SClk
// timing, the malformed frames a test asks for, the tokens it refuses and
// the judgement of the kept 216-byte block.

#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaSVIDFrames.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"

#include <QFile>
#include <QtTest>

namespace {
constexpr uint64_t kSampleRate = 100000000;
using SvidRecord = StorageLineRecords::NarrowWord;

std::vector<uint8_t> ConfigBlock()
{
    std::vector<uint8_t> block(PaSVIDFrames::kConfigSize, 0);
    const uint8_t channels[] = {0, 1, 2, 0xFF};
    for (size_t i = 0; i < sizeof channels; ++i)
        block[PaSVIDFrames::kChannelOffset + i] = channels[i];
    return block;
}

// The records of a description's svid sources (their fields in bits 0-15
// read the same below any line bit).
std::vector<SvidRecord> Records(const QString &text)
{
    return StorageLineRecords::NarrowRun("svid", text, ConfigBlock(), kSampleRate);
}

// Why a description is refused; empty when it is read.
QString Refusal(const QString &text)
{
    TrafficDescription d;
    std::string why;
    return TrafficDescription::Parse(text.toStdString(), &d, &why) ? QString() : QString::fromStdString(why);
}

std::vector<SvidRecord> Run(const QString &frames, uint64_t seed = 1)
{
    return Records(QStringLiteral("seed %1\npa-svid X rate=25000000 frames=\"%2\"\n").arg(seed).arg(frames));
}

// The records in bus notation: "S" start, a byte "HH" (":eN" its error
// code), "P" end, "A" Alert, "T" the trigger mark; specials as "analog<k>=v".
QString Notation(const std::vector<SvidRecord> &records)
{
    QStringList parts;
    for (const SvidRecord &r : records) {
        if (r.special) {
            parts << QStringLiteral("analog%1=%2").arg(((r.data >> 12) & 0xF) - 1).arg(r.data & 0xFFF);
            continue;
        }
        const uint32_t w = r.data;
        if (r.marked)
            parts << QStringLiteral("T");
        if (w & PaSVIDFrames::kStart)
            parts << QStringLiteral("S");
        if (w & PaSVIDFrames::kAlert)
            parts << QStringLiteral("A");
        if (w & PaSVIDFrames::kValid) {
            QString byte = QStringLiteral("%1").arg(w & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
            if (const uint32_t e = (w >> PaSVIDFrames::kErrorShift) & 7)
                byte += QStringLiteral(":e%1").arg(e);
            parts << byte;
        }
        if (w & PaSVIDFrames::kEnd)
            parts << QStringLiteral("P");
    }
    return parts.join(QLatin1Char(' '));
}
} // namespace

class TestPaSVIDFrames : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void encodingsAreSeeded();
    void longFrame();
    void sclkSetsTheTiming();
    void refusedTokens_data();
    void refusedTokens();
    void configurationBlock_data();
    void configurationBlock();
    void busAndModels();
    void shippedExampleRuns();
};

void TestPaSVIDFrames::records_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("records");
    QTest::newRow("SetVID-Decay as bytes") << "S 11 B0 81 00 00 P" << "S 11 B0 81 00 00 P";
    QTest::newRow("the same from its fields") << "S v1.03.61.2.00 P" << "S 11 B0 81 00 00 P";
    QTest::newRow("GetReg of the protocol id") << "S v1.07.05.2.02 P" << "S 13 82 81 01 00 P";
    QTest::newRow("every field all ones, the bits between them 0") << "S vF.1F.FF.3.FF P"
                                                                   << "S FF FF 81 FF 08 P";
    QTest::newRow("short fields") << "S v0.1.0.0.1 P" << "S 00 80 00 00 08 P";
    QTest::newRow("Alert between frames") << "S v2.04.01.2.00 P A" << "S 22 00 81 00 00 P A";
    QTest::newRow("firmware error codes") << "S 21 08 28:e2 00 00:e7 P" << "S 21 08 28:e2 00 00:e7 P";
    QTest::newRow("a frame's error on its fifth byte") << "S v1.03.61.2.00:e3 P" << "S 11 B0 81 00 00:e3 P";
    QTest::newRow("trigger marks the next record") << "S trigger 11 B0 P" << "S T 11 B0 P";
    QTest::newRow("a frame of one byte, and of four") << "S 11 P; S 11 B0 81 00 P"
                                                      << "S 11 P S 11 B0 81 00 P";
    QTest::newRow("a frame of six bytes") << "S 00x6 P" << "S 00 00 00 00 00 00 P";
    QTest::newRow("an end without a start, bytes outside a frame") << "P 25 26 S 27 P" << "P 25 26 S 27 P";
    QTest::newRow("a start inside a frame") << "S 11 B0 S 81 00 00 P" << "S 11 B0 S 81 00 00 P";
    QTest::newRow("VCC readings between frames") << "S 11 P analog1=1076 analog2=1844"
                                                 << "S 11 P analog1=1076 analog2=1844";
}

void TestPaSVIDFrames::records()
{
    QFETCH(QString, frames);
    QFETCH(QString, records);
    // The seeded choices (a mark alone or on its byte, bit 15, stray byte
    // bits on a lone mark) read the same.
    for (uint64_t seed = 1; seed <= 6; ++seed)
        QCOMPARE(Notation(Run(frames, seed)), records);
}

void TestPaSVIDFrames::encodingsAreSeeded()
{
    // Over some seeds every form turns up: a start and an end on a byte's
    // record and alone, bit 15, and stray byte bits without the valid flag.
    bool startOnByte = false, startAlone = false, endOnByte = false, endAlone = false;
    bool spare = false, stray = false;
    for (uint64_t seed = 1; seed <= 32; ++seed) {
        for (const SvidRecord &r : Run(QStringLiteral("S 11 B0 81 00 00 P"), seed)) {
            const bool valid = r.data & PaSVIDFrames::kValid;
            if (r.data & PaSVIDFrames::kStart)
                (valid ? startOnByte : startAlone) = true;
            if (r.data & PaSVIDFrames::kEnd)
                (valid ? endOnByte : endAlone) = true;
            spare = spare || (r.data & PaSVIDFrames::kSpare);
            stray = stray || (!valid && (r.data & PaSVIDFrames::kByteMask));
        }
    }
    QVERIFY(startOnByte && startAlone && endOnByte && endAlone);
    QVERIFY(spare);
    QVERIFY(stray);
}

void TestPaSVIDFrames::longFrame()
{
    // Beyond the decoder's 1,024-byte buffer.
    const std::vector<SvidRecord> records = Run(QStringLiteral("S 5Ax1100 P"));
    int bytes = 0;
    for (const SvidRecord &r : records)
        bytes += (r.data & PaSVIDFrames::kValid) ? 1 : 0;
    QCOMPARE(bytes, 1100);
    QVERIFY(records.front().data & PaSVIDFrames::kStart);
    QVERIFY(records.back().data & PaSVIDFrames::kEnd);
}

void TestPaSVIDFrames::sclkSetsTheTiming()
{
    // 25 MHz SClk on 100 MHz ticks: a byte is 8 clocks of 4 ticks.
    const auto span = [](const QString &rate) {
        const auto records =
            Records(QStringLiteral("pa-svid X rate=%1 frames=\"11 22 33 44 55\"\n").arg(rate));
        return records.back().tick - records.front().tick;
    };
    QCOMPARE(span(QStringLiteral("25000000")), uint64_t(4 * 8 * 4));
    QCOMPARE(span(QStringLiteral("12500000")), uint64_t(4 * 8 * 8));
}

void TestPaSVIDFrames::refusedTokens_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("why");
    QTest::newRow("command above 1F") << "S v1.20.00.2.00 P" << "the command is hex 00 to 1F";
    QTest::newRow("acknowledge 4") << "S v1.07.05.4.02 P" << "the acknowledge is 0 to 3";
    QTest::newRow("four fields") << "S v1.07.05.2 P" << "five fields";
    QTest::newRow("an address of two digits") << "S v10.07.05.2.02 P" << "one hex digit";
    QTest::newRow("a payload of three digits") << "S v1.07.105.2.02 P" << "one hex byte";
    QTest::newRow("an empty field") << "S v1..05.2.02 P" << "the command";
    QTest::newRow("error code 8") << "S 25:e8 P" << "error codes are 1 to 7";
    QTest::newRow("error code 0") << "S 25:e0 P" << "error codes are 1 to 7";
    QTest::newRow("a frame's error code 9") << "S v1.03.61.2.00:e9 P" << "error codes are 1 to 7";
    QTest::newRow("a frame's error without a code") << "S v1.03.61.2.00:e P" << "unknown frame token";
    QTest::newRow("a flagged byte") << "S 25! P" << "unknown frame token";
    QTest::newRow("a second byte") << "S 25/26 P" << "unknown frame token";
}

void TestPaSVIDFrames::refusedTokens()
{
    QFETCH(QString, frames);
    QFETCH(QString, why);
    const QString error = Refusal(QStringLiteral("pa-svid X rate=25000000 frames=\"%1\"\n").arg(frames));
    QVERIFY2(!error.isEmpty() && error.contains(why), qPrintable(error));
}

void TestPaSVIDFrames::configurationBlock_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("why");
    QTest::newRow("the module's block") << 216 << 8 << 0 << "";
    QTest::newRow("an Alert on no channel") << 216 << 10 << 0xFF << "";
    QTest::newRow("the 374-byte hand-over") << 374 << 8 << 0 << "374 bytes, not 216";
    QTest::newRow("the parameter block") << 576 << 8 << 0 << "576 bytes, not 216";
    QTest::newRow("SClk on no channel number") << 216 << 8 << 200 << "SClk channel byte is 200";
    QTest::newRow("SData likewise") << 216 << 9 << 128 << "SData channel byte is 128";
    QTest::newRow("a fourth channel") << 216 << 11 << 3 << "channel byte 3 is 3, not 255";
}

void TestPaSVIDFrames::configurationBlock()
{
    QFETCH(int, size);
    QFETCH(int, byte);
    QFETCH(int, value);
    QFETCH(QString, why);
    std::vector<uint8_t> block = ConfigBlock();
    block.resize(size_t(size));
    block[size_t(byte)] = uint8_t(value);
    std::string reason;
    const bool accepted = PaFrameRenderers::Find("svid")->JudgeConfigBlock(block, &reason);
    QVERIFY2(accepted == why.isEmpty(), reason.c_str());
    if (!accepted)
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

void TestPaSVIDFrames::busAndModels()
{
    const PaFrameRenderer *svid = PaFrameRenderers::Find("svid");
    QVERIFY(svid);
    QCOMPARE(PaFrameRenderers::ForProtocol(1780), svid);
    // The full models offer SVID with line bit 16 and the 216-byte block.
    for (uint32_t model : {303u, 320u}) {
        const ModelSpec spec = ModelCatalogue::Find(model);
        QVERIFY2(spec.OffersProtocol(1780), qPrintable(QString::number(model)));
        for (const ProtocolOffer &offer : *spec.primary) {
            if (offer.id == 1780) {
                QCOMPARE(offer.lineBit, 16);
                QCOMPARE(offer.configSize, 216);
            }
        }
    }
    QVERIFY(Notation(Records(QString::fromLatin1(svid->DefaultTraffic())))
                .startsWith(QStringLiteral("S 11 B0 81 00 00 P S 13 82 81 01 00 P")));
}

void TestPaSVIDFrames::shippedExampleRuns()
{
    StandInSettings settings;
    std::string error;
    QFile file(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-svid.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(StandInSettings::Parse(file.readAll().toStdString(), &settings, &error), error.c_str());
    QCOMPARE(settings.devices.size(), size_t(1));
    QVERIFY(ModelCatalogue::Find(settings.devices[0].model).OffersProtocol(1780));
    const QString text = Notation(Records(QString::fromStdString(settings.traffic)));
    QVERIFY2(text.startsWith(QStringLiteral("S 00 B0 81 00 00 P S 11 B0 81 00 00 P S 13 82 81 01 00 P "
                                            "analog1=1076 analog2=1844")),
             qPrintable(text.left(200)));
}

LUMIDEX_TEST_GUILESS_MAIN(TestPaSVIDFrames)
#include "TestPaSVIDFrames.moc"
