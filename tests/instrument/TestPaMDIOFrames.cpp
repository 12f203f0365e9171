// The MDIO records the stand-in's firmware writes from a traffic
// description: the operation markers packed into ST, OP, PHY, register and
// turnaround, raw frames of any length, the instrument's turnaround error on
// a marked byte (and none with the bypass in the kept block), and the
// judgement of the kept 374-byte configuration block.

#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaMDIOFrames.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"

#include <QFile>
#include <QtTest>

namespace {
constexpr uint64_t kSampleRate = 50000000;

std::vector<uint8_t> ConfigBlock(uint8_t option = 0x50, uint8_t mdc = 0, uint8_t mdio = 1)
{
    std::vector<uint8_t> block(374, 0);
    block[8] = mdc;
    block[9] = mdio;
    block[137] = option;
    return block;
}

// The records in bus notation, whatever the seeded choice of a start or end
// alone or on a byte's record: "S", a byte "HH", "E"; `ta` receives the
// positions (in the notation) of the records with the turnaround error.
QString Notation(const std::vector<StorageLineRecords::Record> &records, QStringList *ta = nullptr)
{
    QStringList parts;
    for (const auto &r : records) {
        if (r.special)
            continue;
        const uint32_t w = r.word;
        if (w & PaMDIOFrames::kStart)
            parts << QStringLiteral("S");
        if (w & PaMDIOFrames::kTaError && ta)
            *ta << (w & PaMDIOFrames::kValid ? QString::number(w & 0xFF, 16).toUpper() : QStringLiteral("-"));
        if (w & PaMDIOFrames::kValid)
            parts << QString::number(w & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        if (w & PaMDIOFrames::kEnd)
            parts << QStringLiteral("E");
    }
    return parts.join(QLatin1Char(' '));
}

std::vector<StorageLineRecords::Record> Run(const QString &frames, uint64_t seed = 1,
                                            const std::vector<uint8_t> &config = ConfigBlock())
{
    const QString text =
        QStringLiteral("seed %1\npa-mdio M rate=2500000 frames=\"%2\"\n").arg(seed).arg(frames);
    return StorageLineRecords::Run("mdio", text, config, kSampleRate);
}
} // namespace

class TestPaMDIOFrames : public QObject
{
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void turnaroundError_data();
    void turnaroundError();
    void frameTakes64BitTimes();
    void configurationBlock_data();
    void configurationBlock();
    void busAndModels();
    void shippedExampleRuns();
};

void TestPaMDIOFrames::records_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("records");
    QTest::newRow("clause 22 read") << "R22 01 02 79 6D"
                                    << "S 60 8A 79 6D E";
    QTest::newRow("clause 22 write of PHY 1F register 1F") << "W22 1F 1F 12 34"
                                                           << "S 5F FE 12 34 E";
    QTest::newRow("clause 45 address, read increment, write, read")
        << "A45 03 01 00 00; RI45 03 01 00 07; W45 03 01 AB CD; R45 03 05 00 01"
        << "S 01 86 00 00 E S 21 86 00 07 E S 11 86 AB CD E S 31 96 00 01 E";
    QTest::newRow("raw frame as written") << "F 60 8A 79 6D"
                                          << "S 60 8A 79 6D E";
    QTest::newRow("frames of 1, 3 and 5 bytes") << "F 60; F 60 8A 79; F 60 8A 79 6D 00"
                                                << "S 60 E S 60 8A 79 E S 60 8A 79 6D 00 E";
    QTest::newRow("a frame without end") << "F 60 8A N; R22 01 02 79 6D"
                                         << "S 60 8A S 60 8A 79 6D E";
    QTest::newRow("a frame without bytes") << "F"
                                           << "S E";
}

void TestPaMDIOFrames::records()
{
    QFETCH(QString, frames);
    QFETCH(QString, records);
    for (uint64_t seed = 1; seed <= 4; ++seed)
        QCOMPARE(Notation(Run(frames, seed)), records);
}

void TestPaMDIOFrames::turnaroundError_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("reported");
    QTest::newRow("bypass off: reported") << 0x40 << true;
    QTest::newRow("bypass on: none") << 0x50 << false;
}

void TestPaMDIOFrames::turnaroundError()
{
    QFETCH(int, option);
    QFETCH(bool, reported);
    QSet<QString> places;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        QStringList ta;
        QCOMPARE(Notation(Run(QStringLiteral("F 60 8A 79! 6D"), seed, ConfigBlock(uint8_t(option))), &ta),
                 QStringLiteral("S 60 8A 79 6D E"));
        QCOMPARE(ta.size(), reported ? 1 : 0);
        for (const QString &p : ta)
            places << p;
    }
    // On the marked byte's record or on the one before it, both seen.
    if (reported)
        QCOMPARE(places, (QSet<QString>{QStringLiteral("79"), QStringLiteral("8A")}));
}

void TestPaMDIOFrames::frameTakes64BitTimes()
{
    // At 2.5 MHz and 50 MHz a bit time is 20 ticks: back-to-back frames end
    // 1280 ticks apart.
    const auto records = Run(QStringLiteral("R22 01 02 79 6D; R22 01 02 79 6D; R22 01 02 79 6D"));
    std::vector<uint64_t> ends;
    uint64_t tick = 0;
    for (const auto &r : records) {
        tick = r.tick;
        if (!r.special && (r.word & PaMDIOFrames::kEnd))
            ends.push_back(tick);
    }
    QCOMPARE(int(ends.size()), 3);
    QCOMPARE(ends[2] - ends[1], uint64_t(64 * 20));
}

void TestPaMDIOFrames::configurationBlock_data()
{
    QTest::addColumn<int>("mdc");
    QTest::addColumn<int>("mdio");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("why");
    QTest::newRow("defaults with bypass") << 0 << 1 << 0x50 << "";
    QTest::newRow("without bypass") << 0 << 1 << 0x40 << "";
    QTest::newRow("channel 127") << 127 << 3 << 0x40 << "";
    QTest::newRow("channel 128") << 128 << 1 << 0x50 << "MDC 128";
    QTest::newRow("two option bits") << 0 << 1 << 0x60 << "option byte 96";
    QTest::newRow("bypass alone") << 0 << 1 << 0x10 << "option byte 16";
}

void TestPaMDIOFrames::configurationBlock()
{
    QFETCH(int, mdc);
    QFETCH(int, mdio);
    QFETCH(int, option);
    QFETCH(QString, why);
    std::string reason;
    const bool accepted = PaFrameRenderers::Find("mdio")->JudgeConfigBlock(
        ConfigBlock(uint8_t(option), uint8_t(mdc), uint8_t(mdio)), &reason);
    QVERIFY2(accepted == why.isEmpty(), reason.c_str());
    if (!accepted)
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

void TestPaMDIOFrames::busAndModels()
{
    const PaFrameRenderer *mdio = PaFrameRenderers::Find("mdio");
    QVERIFY(mdio);
    QCOMPARE(PaFrameRenderers::ForProtocol(1690), mdio);
    // The full models offer MDIO with line bit 12 and the 374-byte block.
    for (uint32_t model : {303u, 320u, 321u, 322u, 323u}) {
        const ModelSpec spec = ModelCatalogue::Find(model);
        QVERIFY2(spec.OffersProtocol(1690), qPrintable(QString::number(model)));
        for (const ProtocolOffer &offer : *spec.primary) {
            if (offer.id == 1690) {
                QCOMPARE(offer.lineBit, 12);
                QCOMPARE(offer.configSize, 374);
            }
        }
    }
    QVERIFY(Notation(StorageLineRecords::Run("mdio", QString::fromLatin1(mdio->DefaultTraffic()),
                                             ConfigBlock(), kSampleRate))
                .startsWith(QStringLiteral("S 60 8A 79 6D E")));
}

void TestPaMDIOFrames::shippedExampleRuns()
{
    StandInSettings settings;
    std::string error;
    QFile file(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-mdio.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(StandInSettings::Parse(file.readAll().toStdString(), &settings, &error), error.c_str());
    QCOMPARE(settings.devices.size(), size_t(1));
    QVERIFY(ModelCatalogue::Find(settings.devices[0].model).OffersProtocol(1690));
    const QString text = Notation(StorageLineRecords::Run("mdio", QString::fromStdString(settings.traffic),
                                                          ConfigBlock(0x40), kSampleRate, 64 * 1024));
    QVERIFY2(text.startsWith(QStringLiteral("S 60 8A 79 6D E S 01 86 00 00 E S 21 86 00 00 E")),
             qPrintable(text.left(200)));
}

LUMIDEX_TEST_GUILESS_MAIN(TestPaMDIOFrames)
#include "TestPaMDIOFrames.moc"
