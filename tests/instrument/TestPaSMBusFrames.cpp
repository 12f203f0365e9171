// The SMBus and PMBus records the stand-in's firmware writes from a traffic
// description: I2C's records with the PEC the stand-in computes, the
// instrument's error flag on a byte, the odd forms a bus may show (bytes
// before any start, a repeated start without a byte, a lone stop, a
// transaction past 1024 bytes), and the judgement of the kept 548-byte
// configuration block, also through the entry points.

#include "DeviceBindingFixture.h"
#include "I2CRecordNotation.h"
#include "StandInControl.h"
#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaSMBusFrames.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"

#include <QFile>
#include <QtTest>

namespace {
// Renders SMBus and PMBus frame texts with a fixed configuration block and compares the records in
// I2CRecordNotation's text form. Run() builds a one-source description for the given bus and seed,
// and Notation() turns the resulting records into a line that reads much like the input, with PEC
// replaced by the computed byte. The configuration block is judged twice, by the renderer directly
// and by a run through the shared StandInControl. The closing tests tie the renderers to protocol
// numbers, instrument models, default traffic and the shipped settings.
constexpr uint64_t kSampleRate = 10000000;

// Byte 8 is the SCL channel, byte 9 the data channel and byte 137 the option, which must have
// exactly one bit set. The remaining bytes stay zero, and the default arguments form a block that
// both buses accept.
std::vector<uint8_t> ConfigBlock(uint8_t clock = 0, uint8_t data = 1, uint8_t option = 0x20)
{
    std::vector<uint8_t> block(PaSMBusFrames::kConfigSize, 0);
    block[8] = clock;
    block[9] = data;
    block[137] = option;
    return block;
}

std::vector<StorageLineRecords::Record> Run(const char *bus, const QString &frames, uint64_t seed = 1)
{
    const QString text =
        QStringLiteral("seed %1\npa-%2 X rate=100000 frames=\"%3\"\n").arg(seed).arg(bus).arg(frames);
    return StorageLineRecords::Run(bus, text, ConfigBlock(), kSampleRate);
}
} // namespace

// The control is checked before the first test and restored after the last. Of the tests here,
// runJudgesTheKeptBlock is the one that uses it.
class TestPaSMBusFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void records_data();
    void records();
    void longTransaction();
    void configurationBlock_data();
    void configurationBlock();
    void runJudgesTheKeptBlock_data();
    void runJudgesTheKeptBlock();
    void busesAndModels();
    void shippedExampleRuns();

private:
    StandInControl standIn;
};

void TestPaSMBusFrames::records_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QString>("records");
    // The PEC is a CRC-8 over all bytes since the start, addresses included, and a repeated start
    // does not reset it. Traced: 16 gives 62, 09 gives 16, 17 gives 07, 10 gives 65 and 2E gives
    // F6.
    QTest::newRow("battery read with PEC") << "smbus"
                                           << "S 16 09 Sr 17 10 2E PEC P"
                                           << "S 16 09 Sr 17 10 2E F6 P";
    QTest::newRow("PEC of abc") << "smbus"
                                << "S 61 62 63 PEC P"
                                << "S 61 62 63 5F P";
    // Only the PEC marker is computed. A literal byte in its place is passed through unchanged and
    // carries no error flag unless the text asks for one.
    QTest::newRow("a wrong PEC is a plain byte") << "smbus"
                                                 << "S 16 09 Sr 17 10 2E F7 P"
                                                 << "S 16 09 Sr 17 10 2E F7 P";
    QTest::newRow("extended command with PEC") << "pmbus"
                                               << "S B4 FF 21 00 10 PEC P"
                                               << "S B4 FF 21 00 10 C7 P";
    // A new start clears the CRC. The second transaction's 16 is the CRC-8 of 16 09 alone, with
    // nothing carried over from the E8 before it.
    QTest::newRow("each transaction from its start") << "pmbus"
                                                     << "S B4 20 Sr B5 17 PEC P; S 16 09 PEC P"
                                                     << "S B4 20 Sr B5 17 E8 P S 16 09 16 P";
    QTest::newRow("repeated bytes in the PEC") << "smbus"
                                               << "S 16 00x3 PEC P"
                                               << "S 16 00 00 00 13 P";
    // The exclamation mark refuses the byte but does not take it out of the CRC: 48 is the CRC-8
    // of 18.
    QTest::newRow("NACKed byte in the PEC") << "smbus"
                                            << "S 18! PEC P"
                                            << "S 18! 48 P";
    QTest::newRow("error flag on a byte") << "smbus"
                                          << "S 16 0A Sr 17 20 00 F7:e1 P"
                                          << "S 16 0A Sr 17 20 00 F7:e P";
    // The flagged 20 still counts: B4 gives 05, and 05 with 20 gives FB. The notation shows an
    // error as a bare e, without the code's number.
    QTest::newRow("error flag on the PEC's neighbour") << "pmbus"
                                                       << "S B4 20:e1 PEC P"
                                                       << "S B4 20:e FB P";
    QTest::newRow("bytes before the first start") << "smbus"
                                                  << "55 AA S 16 P"
                                                  << "55 AA S 16 P";
    QTest::newRow("repeated start without a byte") << "smbus"
                                                   << "S 16 Sr P"
                                                   << "S 16 Sr P";
    QTest::newRow("lone stop") << "pmbus"
                               << "P"
                               << "P";
}

void TestPaSMBusFrames::records()
{
    QFETCH(QString, bus);
    QFETCH(QString, frames);
    QFETCH(QString, records);
    // The seeded choices (a condition alone or on a byte) read the same.
    for (uint64_t seed = 1; seed <= 4; ++seed)
        QCOMPARE(Notation(Run(bus.toLatin1().constData(), frames, seed)), records);
}

void TestPaSMBusFrames::longTransaction()
{
    // A transaction of 1100 data bytes and its PEC: every byte a record of
    // its own, nothing cut by the stand-in.
    const QString text = Notation(Run("smbus", QStringLiteral("S 16 00x1100 PEC P")));
    const QStringList parts = text.split(QLatin1Char(' '));
    // The sum is the start, the address byte, the 1100 data bytes, the PEC and the stop: 1104
    // parts.
    QCOMPARE(parts.size(), 1 + 1 + 1100 + 1 + 1);
    // The PEC cannot be mistaken for a data byte here. The CRC after 16 is not zero, and further
    // zero bytes never bring a non-zero CRC-8 of this kind to zero.
    QCOMPARE(parts.count(QStringLiteral("00")), 1100);
    QCOMPARE(parts.first(), QStringLiteral("S"));
    QCOMPARE(parts.last(), QStringLiteral("P"));
}

void TestPaSMBusFrames::configurationBlock_data()
{
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("why");
    QTest::newRow("smbus defaults") << "smbus" << 548 << 0 << 1 << 0x20 << "";
    QTest::newRow("pmbus own port") << "pmbus" << 548 << 14 << 15 << 0x20 << "";
    // Channels run from 0 to 127, so this row and the next stand on either side of the limit.
    QTest::newRow("channel 127") << "smbus" << 548 << 127 << 3 << 0x01 << "";
    QTest::newRow("channel 128") << "smbus" << 548 << 128 << 1 << 0x20
                                 << "SMBus configuration block: SCL 128";
    // 0x30 has two bits set and is reported in decimal as 48. The option is refused with no bit
    // set as well, as the following row shows.
    QTest::newRow("two option bits") << "pmbus" << 548 << 14 << 15 << 0x30
                                     << "PMBus configuration block: option byte 48";
    QTest::newRow("no option bit") << "smbus" << 548 << 0 << 1 << 0 << "option byte 0";
    QTest::newRow("547 bytes") << "smbus" << 547 << 0 << 1 << 0x20 << "547 bytes, not 548";
    QTest::newRow("I2C's 124-byte filter size") << "pmbus" << 124 << 0 << 1 << 0x20 << "124 bytes, not 548";
    QTest::newRow("empty") << "smbus" << 0 << 0 << 1 << 0x20 << "0 bytes";
}

void TestPaSMBusFrames::configurationBlock()
{
    QFETCH(QString, bus);
    QFETCH(int, size);
    QFETCH(int, clock);
    QFETCH(int, data);
    QFETCH(int, option);
    QFETCH(QString, why);
    std::vector<uint8_t> block = ConfigBlock(uint8_t(clock), uint8_t(data), uint8_t(option));
    // The block is built at full size and shortened afterwards. ConfigBlock() writes up to byte
    // 137, so creating it at 124 or 0 bytes would put those writes out of range.
    block.resize(size_t(size));
    std::string reason;
    const bool accepted = PaFrameRenderers::Find(bus.toStdString())->JudgeConfigBlock(block, &reason);
    QVERIFY2(accepted == why.isEmpty(), reason.c_str());
    if (!accepted)
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

void TestPaSMBusFrames::runJudgesTheKeptBlock_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("why");
    QTest::newRow("smbus 548 bytes") << 1750 << 548 << 0x20 << "";
    QTest::newRow("pmbus 548 bytes") << 1710 << 548 << 0x20 << "";
    // The wording differs from the renderer's own "not 548" message, so this row expects the text
    // of the run's size check, while the next row has the right size and fails on its content.
    QTest::newRow("another size fails the run")
        << 1750 << 424 << 0x20 << "configuration block of 424 bytes, the protocol takes 548";
    QTest::newRow("a block the firmware refuses") << 1710 << 548 << 0x03 << "option byte 3 is not one bit";
}

void TestPaSMBusFrames::runJudgesTheKeptBlock()
{
    QFETCH(int, protocol);
    QFETCH(int, size);
    QFETCH(int, option);
    QFETCH(QString, why);
    std::vector<uint8_t> config = ConfigBlock(0, 1, uint8_t(option));
    config.resize(size_t(size));
    const QByteArray block(reinterpret_cast<const char *>(config.data()), int(config.size()));
    const char *bus = protocol == 1750 ? "smbus" : "pmbus";
    QByteArray words;
    // A refused block does not make this call fail: it returns true with no words, and the reason
    // is found in lastError(). That is why the refusal is checked separately below.
    QVERIFY2(
        StorageLineRecords::FirstQueueBlock(
            standIn, uint32_t(protocol),
            QStringLiteral("pa-%1 X rate=100000 frames=\"S 16 09 PEC P\" repeat=0\n").arg(QLatin1String(bus)),
            block, kSampleRate, &words),
        qPrintable(standIn.lastError()));
    if (!why.isEmpty()) {
        QCOMPARE(words.size(), 0);
        QVERIFY2(standIn.lastError().contains(why), qPrintable(standIn.lastError()));
        QVERIFY(standIn.lastError().contains(QLatin1String("delivers nothing")));
        return;
    }
    QCOMPARE(words.size(), 8192);
}

void TestPaSMBusFrames::busesAndModels()
{
    const PaFrameRenderer *smbus = PaFrameRenderers::Find("smbus");
    const PaFrameRenderer *pmbus = PaFrameRenderers::Find("pmbus");
    QVERIFY(smbus && pmbus && smbus != pmbus);
    // Looking a renderer up by protocol number must give the same object as looking it up by name,
    // hence the comparison of pointers.
    QCOMPARE(PaFrameRenderers::ForProtocol(1750), smbus);
    QCOMPARE(PaFrameRenderers::ForProtocol(1710), pmbus);
    QVERIFY(smbus->TakesErrorCodes() && smbus->IsMarker("PEC"));
    // SMBus on every model, PMBus on the full ones; both the I2C family's
    // block and line bit.
    for (uint32_t model : {120u, 121u, 122u, 303u, 320u, 321u, 322u, 323u}) {
        const ModelSpec spec = ModelCatalogue::Find(model);
        QVERIFY2(spec.OffersProtocol(1750), qPrintable(QString::number(model)));
        // Of the models listed, 120 to 122 offer SMBus alone, while those from 303 upwards offer
        // PMBus too.
        QCOMPARE(spec.OffersProtocol(1710), model >= 300);
        for (const ProtocolOffer &offer : *spec.primary) {
            if (offer.id == 1750 || offer.id == 1710) {
                QCOMPARE(offer.lineBit, 14);
                QCOMPARE(offer.configSize, 548);
            }
        }
    }
    // The default exchanges: the battery read's PEC and the extended command's.
    QVERIFY(Notation(StorageLineRecords::Run("smbus", QString::fromLatin1(smbus->DefaultTraffic()),
                                             ConfigBlock(), kSampleRate))
                .startsWith(QStringLiteral("S 16 09 Sr 17 10 2E F6 P S A0 0B Sr A1 11 P S 18! P")));
    QVERIFY(Notation(StorageLineRecords::Run("pmbus", QString::fromLatin1(pmbus->DefaultTraffic()),
                                             ConfigBlock(), kSampleRate))
                .startsWith(QStringLiteral("S B4 FF 21 00 10 C7 P")));
}

// The example the README names: one instrument whose runs carry the SMBus
// and PMBus lists.
void TestPaSMBusFrames::shippedExampleRuns()
{
    StandInSettings settings;
    std::string error;
    QFile file(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-smbus.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Settings and traffic are parsed in two steps: the first hands over the traffic as plain
    // text, and the second parse further down reports an error in that text with its own message.
    QVERIFY2(StandInSettings::Parse(file.readAll().toStdString(), &settings, &error), error.c_str());
    QCOMPARE(settings.devices.size(), size_t(1));
    const ModelSpec model = ModelCatalogue::Find(settings.devices[0].model);
    QVERIFY(model.OffersProtocol(1750) && model.OffersProtocol(1710));
    TrafficDescription traffic;
    QVERIFY2(TrafficDescription::Parse(settings.traffic, &traffic, &error), error.c_str());
    // The same text is run once per bus, and each run yields the transactions of that bus. 64 KiB
    // of records is enough because only the first transactions are compared.
    const QString smbus = Notation(StorageLineRecords::Run("smbus", QString::fromStdString(settings.traffic),
                                                           ConfigBlock(), kSampleRate, 64 * 1024));
    QVERIFY2(smbus.startsWith(QStringLiteral("S 16 09 Sr 17 10 2E F6 P S A0 0B Sr A1 11 69 P S 18! P "
                                             "S 16 0A Sr 17 20 00 F7:e P")),
             qPrintable(smbus.left(200)));
    // Channels 14 and 15 are used here in place of the defaults 0 and 1, the same pair as in the
    // accepted PMBus row of the configuration test.
    const QString pmbus = Notation(StorageLineRecords::Run("pmbus", QString::fromStdString(settings.traffic),
                                                           ConfigBlock(14, 15), kSampleRate, 64 * 1024));
    QVERIFY2(pmbus.startsWith(QStringLiteral("S B4 FF 21 00 10 C7 P S B4 20 Sr B5 17 E8 P S B6! P")),
             qPrintable(pmbus.left(200)));
}

LUMIDEX_TEST_GUILESS_MAIN(TestPaSMBusFrames)
#include "TestPaSMBusFrames.moc"
