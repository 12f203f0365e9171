// The eSPI records the stand-in's firmware writes from a traffic
// description: a record per byte of a chip-select window with the start
// and release marks, the CRC-8 it computes for a span, the Alert and Reset#
// records, firmware error codes, the trigger mark in the word's bit 30, the
// I/O width's timing, the judgement of the kept 584-byte block, and the
// block's packet trigger marking the first transaction its entry matches.

#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaESPIFrames.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaStream.h"
#include "instrument/TrafficDescription.h"
#include "trigger/core/ProtocolTrigBlock.h"

#include <QtEndian>
#include <QtTest>

namespace {
constexpr uint64_t kSampleRate = 100000000;

std::vector<uint8_t> ConfigBlock()
{
    std::vector<uint8_t> block(PaESPIFrames::kConfigSize, 0);
    const uint8_t channels[PaESPIFrames::kChannelCount] = {1, 0, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (size_t i = 0; i < PaESPIFrames::kChannelCount; ++i)
        block[PaESPIFrames::kChannelOffset + i] = channels[i];
    return block;
}

// The records in bus notation: "S" start, a byte "HH" (":eN" its error
// code), "P" release, "A" Alert, "R" Reset#, "T" the trigger mark.
QString Notation(const std::vector<StorageLineRecords::Record> &records)
{
    QStringList parts;
    for (const auto &r : records) {
        if (r.special)
            continue;
        const uint32_t w = r.word;
        if (r.flagged)
            parts << QStringLiteral("T");
        if ((w & PaESPIFrames::kStart) && (w & PaESPIFrames::kEnd)) {
            parts << QStringLiteral("SP");
            continue;
        }
        if (w & PaESPIFrames::kStart)
            parts << QStringLiteral("S");
        if (w & PaESPIFrames::kAlert)
            parts << QStringLiteral("A");
        if (w & PaESPIFrames::kReset)
            parts << QStringLiteral("R");
        if (w & PaESPIFrames::kValid) {
            QString byte = QStringLiteral("%1").arg(w & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
            if (const uint32_t e = (w >> PaESPIFrames::kErrorShift) & 7)
                byte += QStringLiteral(":e%1").arg(e);
            parts << byte;
        }
        if (w & PaESPIFrames::kEnd)
            parts << QStringLiteral("P");
    }
    return parts.join(QLatin1Char(' '));
}

std::vector<StorageLineRecords::Record> Run(const QString &frames, uint64_t seed = 1, const QString &keys = {})
{
    const QString text =
        QStringLiteral("seed %1\npa-espi X rate=25000000 %2 frames=\"%3\"\n").arg(seed).arg(keys, frames);
    return StorageLineRecords::Run("espi", text, ConfigBlock(), kSampleRate);
}
} // namespace

class TestPaESPIFrames : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void ioWidthSetsTheByteTime();
    void configurationBlock_data();
    void configurationBlock();
    void modelOffersTheBus();
    void packetTriggerMarksTheFirstMatchedTransaction_data();
    void packetTriggerMarksTheFirstMatchedTransaction();
};

void TestPaESPIFrames::records_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("records");
    QTest::newRow("status read with both CRCs")
        << "S 25 C FF | 08 0F 03 C P" << "S 25 FB FF 08 0F 03 9B P";
    QTest::newRow("CRC-8 of abc") << "S 61 62 63 C P" << "S 61 62 63 5F P";
    QTest::newRow("a wrong CRC") << "S 25 C! FF P" << "S 25 A1 FF P";
    QTest::newRow("start and end on one record, Alert, Reset#") << "SP A R" << "SP A R";
    QTest::newRow("firmware error code on a byte") << "S 25:e3 P" << "S 25:e3 P";
    QTest::newRow("trigger marks the next record") << "S 25 trigger 08 P" << "S 25 T 08 P";
    QTest::newRow("bytes before any start, an end without bytes") << "25 26 P S P" << "25 26 P S P";
    QTest::newRow("repeated bytes in the span") << "S 00x3 C P" << "S 00 00 00 00 P";
}

void TestPaESPIFrames::records()
{
    QFETCH(QString, frames);
    QFETCH(QString, records);
    // The seeded choice (the start alone or on the first byte) reads the same.
    for (uint64_t seed = 1; seed <= 4; ++seed)
        QCOMPARE(Notation(Run(frames, seed)), records);
}

void TestPaESPIFrames::ioWidthSetsTheByteTime()
{
    // Four bytes on one line take four times as long as on four lines.
    const auto span = [](const QString &keys) {
        const auto records = Run(QStringLiteral("00 00 00 00 00"), 1, keys);
        return records.back().tick - records.front().tick;
    };
    const uint64_t single = span(QString());
    QVERIFY(single > 0);
    QCOMPARE(span(QStringLiteral("io=1")), single);
    QCOMPARE(span(QStringLiteral("io=2")) * 2, single);
    QCOMPARE(span(QStringLiteral("io=4")) * 4, single);
    std::string why;
    QVERIFY(!PaFrameRenderers::Find("espi")->BusKey("io", "3", &why));
    QVERIFY2(why.find("1, 2 or 4") != std::string::npos, why.c_str());
}

void TestPaESPIFrames::configurationBlock_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("why");
    QTest::newRow("the module's block") << 584 << 1 << "";
    QTest::newRow("a channel not connected") << 584 << 0xFF << "";
    QTest::newRow("the text's 586 bytes") << 586 << 1 << "586 bytes, not 584";
    QTest::newRow("I2C's 548 bytes") << 548 << 1 << "548 bytes, not 584";
    QTest::newRow("no channel") << 584 << 200 << "channel byte 0 is 200";
}

void TestPaESPIFrames::configurationBlock()
{
    QFETCH(int, size);
    QFETCH(int, channel);
    QFETCH(QString, why);
    std::vector<uint8_t> block = ConfigBlock();
    block[PaESPIFrames::kChannelOffset] = uint8_t(channel);
    block.resize(size_t(size));
    std::string reason;
    const bool accepted = PaFrameRenderers::Find("espi")->JudgeConfigBlock(block, &reason);
    QVERIFY2(accepted == why.isEmpty(), reason.c_str());
    if (!accepted)
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

void TestPaESPIFrames::modelOffersTheBus()
{
    QCOMPARE(PaFrameRenderers::ForProtocol(1770), PaFrameRenderers::Find("espi"));
    bool found = false;
    for (const ProtocolOffer &offer : *ModelCatalogue::Find(320).primary) {
        if (offer.id == 1770) {
            found = true;
            QCOMPARE(offer.lineBit, 16);
            QCOMPARE(offer.configSize, 584);
        }
    }
    QVERIFY(found);
}

void TestPaESPIFrames::packetTriggerMarksTheFirstMatchedTransaction_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("object");      // the program triggers on the object
    QTest::addColumn<QByteArray>("entry"); // the first bytes of the 55
    QTest::addColumn<int>("transaction");  // -1: no trigger
    // A configuration read, a status read DEFERred, one ACCEPTed, an
    // Alert, two virtual wires (41h at wire data offset 1, then 2).
    QTest::newRow("packet trigger off") << false << true << QByteArray::fromHex("0025FF080F") << -1;
    QTest::newRow("no object in the program (a monitor waiting for a stop)")
        << true << false << QByteArray() << -1;
    QTest::newRow("an entry of don't cares: the first") << true << true << QByteArray() << 0;
    QTest::newRow("GET_STATUS answered ACCEPT") << true << true << QByteArray::fromHex("0025FF080F") << 2;
    QTest::newRow("GET_STATUS answered DEFER") << true << true << QByteArray::fromHex("0025FF010F") << 1;
    QByteArray wire(55, '\0');
    wire[1] = 0x04;
    wire[2] = char(0xFF);
    wire[36] = 2;    // offset 2
    wire[38] = 0x21; // one byte, exactly at the offset
    wire[39] = 0x41;
    wire[47] = char(0xFF);
    QTest::newRow("PUT_VWIRE data at offset 2") << true << true << wire << 4;
    QTest::newRow("a command never sent") << true << true << QByteArray::fromHex("0022FF") << -1;
}

void TestPaESPIFrames::packetTriggerMarksTheFirstMatchedTransaction()
{
    QFETCH(bool, on);
    QFETCH(bool, object);
    QFETCH(QByteArray, entry);
    QFETCH(int, transaction);
    std::vector<uint8_t> config = ConfigBlock();
    config[138] = on ? 0x11 : 0x10;
    // The program the module sends with its object: state 0 triggers on it.
    const QByteArray program = BuildProtocolTrigBlock(21, nullptr, 0, nullptr, nullptr, object ? 1 : 0, false);
    std::copy(program.begin() + 48, program.begin() + 48 + 89, config.begin() + 48);
    for (int k = 0; k < entry.size(); ++k)
        config[144 + size_t(k)] = uint8_t(entry[k]);
    const QString text = QStringLiteral(
        "seed 3\npa-espi X rate=25000000 frames=\"S 21 00 08 C FF | 08 01 00 00 00 0F 03 C P; "
        "S 25 C FF | 01 0F 03 C P; S 25 C FF | 08 0F 03 C P; A; S 04 01 02 41 03 00 C FF | 08 0F 03 C P; "
        "S 04 01 05 00 41 01 C FF | 08 0F 03 C P\"\n");
    TrafficDescription d;
    std::string error;
    QVERIFY2(TrafficDescription::Parse(text.toStdString(), &d, &error), error.c_str());
    PaStream stream;
    stream.Setup(d, PaFrameRenderers::Find("espi"), 0, kSampleRate, StorageLineRecords::kLineBit, config);
    const std::vector<uint8_t> bytes = stream.ReadAll(1 << 20);
    uint64_t at = 0;
    const bool triggered = stream.FirstTrigger(0, bytes.size(), &at);
    QCOMPARE(triggered, transaction >= 0);
    if (!triggered)
        return;
    // The trigger lands on the record that starts the transaction.
    int starts = 0;
    for (uint64_t i = 0; i + 4 <= at; i += 4) {
        const uint32_t w = qFromLittleEndian<quint32>(bytes.data() + i);
        if (!(w & 0xA0000000u) && (w & PaESPIFrames::kStart))
            ++starts;
    }
    const uint32_t word = qFromLittleEndian<quint32>(bytes.data() + at);
    QVERIFY(word & PaESPIFrames::kStart);
    QCOMPARE(starts, transaction);
}

LUMIDEX_TEST_MAIN(TestPaESPIFrames)
#include "TestPaESPIFrames.moc"
