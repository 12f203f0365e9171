// The HID over I2C records the stand-in's firmware writes from a traffic
// description: I2C's records for descriptor reads, reports, commands and
// transfers after an Hs-mode master code, and the judgement of the kept
// 548-byte configuration block, also through the entry points.

#include "DeviceBindingFixture.h"
#include "I2CRecordNotation.h"
#include "StandInControl.h"
#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaHIDFrames.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"

#include <QFile>
#include <QtTest>

namespace {
constexpr uint64_t kSampleRate = 50000000;

// The defaults form a block that the judgement accepts, so a test row changes just the byte it is
// about. Bytes 8 and 9 hold the SCL and SDA channels and byte 137 the option, in which exactly one
// bit may be set; the rest stays zero.
std::vector<uint8_t> HidConfigBlock(uint8_t clock = 0, uint8_t data = 1, uint8_t option = 0x20)
{
    std::vector<uint8_t> block(PaHIDFrames::kConfigSize, 0);
    block[8] = clock;
    block[9] = data;
    block[137] = option;
    return block;
}

std::vector<StorageLineRecords::Record> HidRun(const QString &frames, uint64_t seed = 1)
{
    // The seed goes in first, as digits only, so a percent sign inside the frames text can't be
    // taken for a placeholder by a later substitution.
    const QString text =
        QStringLiteral("seed %1\npa-hid X rate=400000 frames=\"%2\"\n").arg(seed).arg(frames);
    return StorageLineRecords::Run("hid", text, HidConfigBlock(), kSampleRate);
}
} // namespace

class TestPaHIDFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void records_data()
    {
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("records");
        // 54 and 55 are the write and read forms of the same 7-bit address, 2A; the repeated start
        // turns the bus round without a stop in between.
        QTest::newRow("descriptor read") << "S 54 01 00 Sr 55 1E 00 00 01 P"
                                         << "S 54 01 00 Sr 55 1E 00 00 01 P";
        QTest::newRow("Hs-mode master code") << "S 08! Sr 54 05 00 00 08 P"
                                             << "S 08! Sr 54 05 00 00 08 P";
        // Each repeated piece brings its own leading space, so the expected text has thirty
        // separate AA bytes between 00 and P.
        QTest::newRow("repeated bytes") << "S 55 20 00 AAx30 P"
                                        << "S 55 20 00" + QString(" AA").repeated(30) + " P";
        // F0 announces a 10-bit address whose second byte never comes; the records must still
        // close with the stop.
        QTest::newRow("lone 10-bit prefix") << "S F0 P"
                                            << "S F0 P";
        QTest::newRow("repeated start anywhere") << "Sr S Sr 54 Sr P"
                                                 << "Sr S Sr 54 Sr P";
    }
    void records()
    {
        QFETCH(QString, frames);
        QFETCH(QString, records);
        // The seed must not change what the bus says, so four seeds have to give the same
        // notation.
        for (uint64_t seed = 1; seed <= 4; ++seed)
            QCOMPARE(Notation(HidRun(frames, seed)), records);
    }

    void configurationBlock_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("clock");
        QTest::addColumn<int>("data");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("why");
        QTest::newRow("defaults") << 548 << 0 << 1 << 0x20 << "";
        QTest::newRow("Extended Port") << 548 << 14 << 15 << 0x20 << "";
        QTest::newRow("channel 128") << 548 << 128 << 1 << 0x20
                                     << "HID over I2C configuration block: SCL 128";
        // 0x30 has bits 4 and 5 set; the reason prints the byte in decimal, hence 48.
        QTest::newRow("two option bits") << 548 << 0 << 1 << 0x30 << "option byte 48";
        QTest::newRow("the parameter block's size") << 424 << 0 << 1 << 0x20 << "424 bytes, not 548";
        // Cutting to 64 bytes also removes option byte 137, so the size has to be judged before
        // the fields are read.
        QTest::newRow("the filter block's size") << 64 << 0 << 1 << 0x20 << "64 bytes, not 548";
    }
    void configurationBlock()
    {
        QFETCH(int, size);
        QFETCH(int, clock);
        QFETCH(int, data);
        QFETCH(int, option);
        QFETCH(QString, why);
        std::vector<uint8_t> block = HidConfigBlock(uint8_t(clock), uint8_t(data), uint8_t(option));
        // The resize comes after the block is filled, because the helper writes up to index 137
        // and needs the full length.
        block.resize(size_t(size));
        std::string reason;
        const bool accepted = PaFrameRenderers::Find("hid")->JudgeConfigBlock(block, &reason);
        QVERIFY2(accepted == why.isEmpty(), reason.c_str());
        if (!accepted)
            QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
    }

    void runJudgesTheKeptBlock_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("why");
        QTest::newRow("548 bytes") << 548 << 0x20 << "";
        // This wording differs from the "not 548" reason that JudgeConfigBlock gives for the same
        // size, so the row pins the message of the run itself.
        QTest::newRow("another size fails the run")
            << 424 << 0x20 << "configuration block of 424 bytes, the protocol takes 548";
        QTest::newRow("a block the firmware refuses") << 548 << 0x03 << "option byte 3 is not one bit";
    }
    void runJudgesTheKeptBlock()
    {
        QFETCH(int, size);
        QFETCH(int, option);
        QFETCH(QString, why);
        std::vector<uint8_t> config = HidConfigBlock(0, 1, uint8_t(option));
        config.resize(size_t(size));
        // The length is passed explicitly because the block begins with zero bytes; as a C string
        // it would come out empty.
        const QByteArray block(reinterpret_cast<const char *>(config.data()), int(config.size()));
        QByteArray words;
        QVERIFY2(StorageLineRecords::FirstQueueBlock(
                     standIn, PaHIDFrames::kHIDReportedId,
                     QStringLiteral("pa-hid X rate=400000 frames=\"S 54 05 00 00 08 P\" repeat=0\n"), block,
                     kSampleRate, &words),
                 qPrintable(standIn.lastError()));
        if (!why.isEmpty()) {
            QCOMPARE(words.size(), 0);
            QVERIFY2(standIn.lastError().contains(why), qPrintable(standIn.lastError()));
            return;
        }
        QCOMPARE(words.size(), 8192);
    }

    void busAndModels()
    {
        const PaFrameRenderer *hid = PaFrameRenderers::Find("hid");
        // Stops the test on null, since the pointer is dereferenced further down.
        QVERIFY(hid);
        QCOMPARE(PaFrameRenderers::ForProtocol(PaHIDFrames::kHIDReportedId), hid);
        // The full models offer it with the I2C family's line bit and block.
        for (uint32_t model : {120u, 121u, 122u, 303u, 320u, 321u, 322u, 323u}) {
            const ModelSpec spec = ModelCatalogue::Find(model);
            // Models 120 to 122 must lack the protocol and those from 303 up must have it. The
            // loop below can't show this, as it simply passes when no offer has the id.
            QCOMPARE(spec.OffersProtocol(1660), model >= 300);
            for (const ProtocolOffer &offer : *spec.primary) {
                if (offer.id == 1660) {
                    QCOMPARE(QString::fromStdString(offer.name), QStringLiteral("HID over I2C"));
                    QCOMPARE(offer.lineBit, 14);
                    QCOMPARE(offer.configSize, 548);
                }
            }
        }
        // Only the opening is compared, so the default traffic may change after the first six
        // descriptor bytes.
        QVERIFY(Notation(StorageLineRecords::Run("hid", QString::fromLatin1(hid->DefaultTraffic()),
                                                 HidConfigBlock(), kSampleRate))
                    .startsWith(QStringLiteral("S 54 01 00 Sr 55 1E 00 00 01 36 02")));
    }

    // The example the README names.
    void shippedExampleRuns()
    {
        StandInSettings settings;
        std::string error;
        QFile file(QStringLiteral(LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-hid.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(StandInSettings::Parse(file.readAll().toStdString(), &settings, &error), error.c_str());
        QCOMPARE(settings.devices.size(), size_t(1));
        // Indexing the first device relies on the size check above, which leaves the test on a
        // mismatch.
        QVERIFY(ModelCatalogue::Find(settings.devices[0].model).OffersProtocol(1660));
        TrafficDescription traffic;
        // The parsed result isn't used again; parsing here reports a syntax error in the example
        // with the parser's own message before the raw text is run.
        QVERIFY2(TrafficDescription::Parse(settings.traffic, &traffic, &error), error.c_str());
        const QString hid = Notation(StorageLineRecords::Run("hid", QString::fromStdString(settings.traffic),
                                                             HidConfigBlock(), kSampleRate, 64 * 1024));
        QVERIFY2(hid.startsWith(QStringLiteral("S 54 01 00 Sr 55 1E 00 00 01 36 02 02 00")),
                 qPrintable(hid.left(200)));
        // A reset command, opcode 01 in the high byte, followed by a read of two zero bytes, the
        // empty report with which a HID over I2C device answers a reset.
        QVERIFY2(hid.contains(QStringLiteral("S 08! Sr 54 05 00 00 01 P S 55 00 00 P")),
                 qPrintable(hid.left(400)));
    }

private:
    // One instance serves all the tests in the class, so state set by one run lasts until
    // cleanupTestCase restores it.
    StandInControl standIn;
};

LUMIDEX_TEST_GUILESS_MAIN(TestPaHIDFrames)
#include "TestPaHIDFrames.moc"
