// The USB PD records the stand-in's firmware writes from a traffic
// description: a record per 5-bit symbol with the start, end and valid
// bits, the ordered sets' K-codes, 4b5b content low nibble first, the
// CRC-32 a receiver checks, the seeded forms of the end of packet, the
// firmware's error codes, the on-request packets, and five bit times per
// symbol.

#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/PaUSBPDFrames.h"

#include <QtTest>

namespace {
constexpr uint64_t kSampleRate = 10000000;

// The records in symbol notation: "^" the start bit, the symbol in decimal
// when valid, ":eN" its error code, "$" the end bit.
QString USBPDRecordText(const std::vector<StorageLineRecords::Record> &records)
{
    QStringList parts;
    for (const auto &r : records) {
        if (r.special)
            continue;
        const uint32_t w = r.word;
        QString text;
        if (w & PaUSBPDFrames::kStart)
            text += QLatin1Char('^');
        if (w & PaUSBPDFrames::kValid)
            text += QString::number(w & PaUSBPDFrames::kSymbolMask);
        if (const uint32_t e = (w >> PaUSBPDFrames::kErrorShift) & 7)
            text += QStringLiteral(":e%1").arg(e);
        if (w & PaUSBPDFrames::kEnd)
            text += QLatin1Char('$');
        parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

std::vector<StorageLineRecords::Record> USBPDRun(const QString &frames, uint64_t seed, uint64_t rate = 300000)
{
    const QString text =
        QStringLiteral("seed %1\npa-usbpd CC rate=%2 frames=\"%3\"\n").arg(seed).arg(rate).arg(frames);
    return StorageLineRecords::Run("usbpd", text, std::vector<uint8_t>(PaUSBPDFrames::kConfigSize, 0),
                                   kSampleRate);
}

// The 4-bit values of the valid data symbols of a record text after its
// ordered set, paired into bytes (low nibble first).
std::vector<uint8_t> USBPDBytesAfterSet(const QString &text)
{
    static const int kSymbols[16] = {30, 9, 20, 21, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 28, 29};
    std::vector<int> nibbles;
    const QStringList parts = text.split(QLatin1Char(' '));
    for (int i = 4; i < parts.size(); ++i) {
        QString p = parts[i];
        p.remove(QLatin1Char('$'));
        p = p.section(QLatin1Char(':'), 0, 0);
        for (int v = 0; v < 16; ++v) {
            if (!p.isEmpty() && p.toInt() == kSymbols[v])
                nibbles.push_back(v);
        }
    }
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < nibbles.size(); i += 2)
        bytes.push_back(uint8_t(nibbles[i] | nibbles[i + 1] << 4));
    return bytes;
}

// What a receiver finds: the CRC-32 over a message followed by its CRC
// leaves the bus's residue.
bool USBPDCrcHolds(const std::vector<uint8_t> &withCrc)
{
    return withCrc.size() > 4 && PaUSBPDFrames::Crc32(withCrc) == 0x2144DF1Cu;
}
} // namespace

class TestPaUSBPDFrames : public QObject
{
    Q_OBJECT

private slots:
    void crcOfTheBus();
    void records_data();
    void records();
    void endOfPacketForms();
    void messageCrcChecks_data();
    void messageCrcChecks();
    void longPacket();
    void symbolTakesFiveBitTimes();
};

void TestPaUSBPDFrames::crcOfTheBus()
{
    const std::string check = "123456789";
    QCOMPARE(PaUSBPDFrames::Crc32(std::vector<uint8_t>(check.begin(), check.end())), 0xCBF43926u);
}

void TestPaUSBPDFrames::records_data()
{
    // The end of packet is left out (NOEOP) so the seeded form does not show.
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("records");
    QTest::newRow("SOP and Hard Reset by name") << "SOP NOEOP; HardReset NOEOP"
                                                << "^24 24 24 17 ^7 7 7 25";
    QTest::newRow("the other ordered sets")
        << "SOP' NOEOP; SOP'' NOEOP; SOP'_Debug NOEOP; SOP''_Debug NOEOP; CableReset NOEOP"
        << "^24 24 6 6 ^24 6 24 6 ^24 25 25 6 ^24 25 6 17 ^7 24 7 6";
    QTest::newRow("K-codes as given") << "k1.2.3.31 NOEOP"
                                      << "^1 2 3 31";
    QTest::newRow("an error code on the ordered set's last K-code") << "SOP:e1 NOEOP"
                                                                    << "^24 24 24 17:e1";
    QTest::newRow("raw symbols, no CRC without content") << "SOP s13 s0 s31:e5 NOEOP"
                                                         << "^24 24 24 17 13 0 31:e5";
    QTest::newRow("symbols before any start: no start, CRC or end") << "h0081 s13; 5A"
                                                                    << "9 18 30 30 13 22 11";
    QTest::newRow("a second ordered set opens inside the first") << "HardReset CableReset NOEOP"
                                                                 << "^7 7 7 25 ^7 24 7 6";
}

void TestPaUSBPDFrames::records()
{
    QFETCH(QString, frames);
    QFETCH(QString, records);
    for (uint64_t seed = 1; seed <= 3; ++seed)
        QCOMPARE(USBPDRecordText(USBPDRun(frames, seed)), records);
}

void TestPaUSBPDFrames::endOfPacketForms()
{
    // The end bit on a record of its own or on the EOP symbol's, seeded;
    // both forms come up over a few seeds, everything before them the same.
    QSet<QString> ends;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        const QStringList parts =
            USBPDRecordText(USBPDRun(QStringLiteral("HardReset"), seed)).split(QLatin1Char(' '));
        QCOMPARE(parts.mid(0, 4).join(QLatin1Char(' ')), QStringLiteral("^7 7 7 25"));
        QCOMPARE(parts.size(), 5);
        ends << parts.last();
    }
    QCOMPARE(ends, (QSet<QString>{QStringLiteral("$"), QStringLiteral("13$")}));
}

void TestPaUSBPDFrames::messageCrcChecks_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("holds");
    QTest::newRow("GoodCRC") << "SOP h0081" << 2 << true;
    QTest::newRow("three PDOs") << "SOP h31A1 d0001912C d0002D0C8 d0003C0C8" << 14 << true;
    QTest::newRow("extended, bytes repeated") << "SOP h9088 x0004 12 34 AAx2" << 8 << true;
    QTest::newRow("raw symbols are not in it") << "SOP h0081 s13" << 2 << true;
    QTest::newRow("BADCRC") << "SOP h0081 BADCRC" << 2 << false;
}

void TestPaUSBPDFrames::messageCrcChecks()
{
    QFETCH(QString, frames);
    QFETCH(int, bytes);
    QFETCH(bool, holds);
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        const QString text = USBPDRecordText(USBPDRun(frames, seed));
        const std::vector<uint8_t> message = USBPDBytesAfterSet(text);
        QCOMPARE(int(message.size()), bytes + 4);
        QCOMPARE(USBPDCrcHolds(message), holds);
        // A wrong CRC carries the instrument's CRC error on its last symbol.
        QStringList parts = text.split(QLatin1Char(' '));
        QVERIFY(parts.last().endsWith(QLatin1Char('$')));
        parts.removeLast();
        QCOMPARE(parts.last().endsWith(QLatin1String(":e3")), !holds);
    }
}

void TestPaUSBPDFrames::longPacket()
{
    // LONG fills the packet to 1,025 symbols, its CRC included; the end of
    // packet follows.
    const QStringList parts =
        USBPDRecordText(USBPDRun(QStringLiteral("SOP h0081 LONG NOEOP"), 1)).split(QLatin1Char(' '));
    QCOMPARE(parts.size(), int(PaUSBPDFrames::kLongSymbols));
    QCOMPARE(parts.mid(8, 3), (QStringList{"30", "30", "30"}));
    QCOMPARE(USBPDRecordText(USBPDRun(QStringLiteral("HardReset LONG NOEOP"), 1)).count(QLatin1Char(' ')) + 1,
             int(PaUSBPDFrames::kLongSymbols));
}

void TestPaUSBPDFrames::symbolTakesFiveBitTimes()
{
    // 1 Mbit/s at 10 MHz: ten ticks a bit time, fifty a symbol.
    const auto records = USBPDRun(QStringLiteral("SOP h0081 NOEOP"), 1, 1000000);
    QCOMPARE(records.size(), size_t(16));
    for (size_t i = 1; i < records.size(); ++i)
        QCOMPARE(records[i].tick - records[i - 1].tick, uint64_t(50));
}

LUMIDEX_TEST_MAIN(TestPaUSBPDFrames)
#include "TestPaUSBPDFrames.moc"
