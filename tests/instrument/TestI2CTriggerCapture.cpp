// Captures with an I2C trigger at the stand-in: the block the I2C family
// builds, traffic of I2C frames bit for bit, and the trigger where a
// reference from the frames' tokens alone puts it; blocks the stand-in
// cannot judge run untriggered with the reason.

#include "I2CWireCapture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2c/core/I2CTriggerEvent.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"

#include <QtTest>

using namespace ClauseArea;
using namespace I2CWireCapture;

namespace {

// A record whose program fires on event 0 in its one state.
TrigRecord ProgramRecord()
{
    TrigRecord record;
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    ProgramEventZero(record);
    return record;
}

} // namespace

class TestI2CTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheFramesSay_data();
    void triggersWhereTheFramesSay();
    void blocksItCannotJudge_data();
    void blocksItCannotJudge();

private:
    bool Capture(const QString &frames, const QByteArray &block, quint64 *sample, QString *cause);

    StandInControl m_standIn;
};

bool TestI2CTriggerCapture::Capture(const QString &frames, const QByteArray &block, quint64 *sample,
                                    QString *cause)
{
    return I2CWireCapture::Capture(m_standIn, 1600, frames, block, sample, cause);
}

void TestI2CTriggerCapture::triggersWhereTheFramesSay_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<quint64>("expected");
    QTest::addColumn<QString>("cause");

    {
        // 10-bit 2A5h read, NACKed: the write of the address, a repeated
        // start and the read byte; an ACKed read before it does not count.
        const QString frames = "S F4 A5 Sr F5 P; S F4 A5 Sr F5! P";
        TrigRecord record = ProgramRecord();
        I2CTriggerEvent event;
        event.mode = I2CTriggerEvent::TenBit;
        event.addressBytes = 2;
        event.address[0] = 0xF5;
        event.address[1] = 0xA5;
        event.addressCare[0] = event.addressCare[1] = 0xFF;
        event.addressAckCare = true;
        event.addressNack = true;
        event.Store(record, 0);
        const Reference r = Walk(frames);
        // The read byte is the sixth byte of the traffic.
        QTest::newRow("10-bit read NACKed")
            << frames << I2CTriggerRecord::BuildDeviceBlock(record, false) << r.acks[5] + 1 << "state 0 at";
    }
    {
        // Data 55h at offset 2 after the repeated start: the 55s of the
        // first address are at offsets 0 and 1 of theirs.
        const QString frames = "S A0 55 55 Sr A1 10 EE 55 P";
        TrigRecord record = ProgramRecord();
        I2CTriggerEvent event;
        event.data[0] = 0x55;
        event.dataCare[0] = 0xFF;
        event.fixedOffset = true;
        event.offset = 2;
        event.Store(record, 0);
        const Reference r = Walk(frames);
        QTest::newRow("data at a fixed offset after Sr")
            << frames << I2CTriggerRecord::BuildDeviceBlock(record, false) << r.lastBits[6] + 1
            << "state 0 at";
        // At any offset the first 55h after an address matches.
        event.fixedOffset = false;
        event.offset = 0;
        event.Store(record, 0);
        QTest::newRow("data at any offset") << frames << I2CTriggerRecord::BuildDeviceBlock(record, false)
                                            << r.lastBits[1] + 1 << "state 0 at";
    }
    {
        // Simple conditions trigger by themselves, without a program.
        const QString frames = "S 50 01 P; S 51 02 Sr 52! P";
        const Reference r = Walk(frames);
        TrigRecord record;
        I2CTriggerRecord::MakeRateDefaultRecord(record, false);
        QTest::newRow("start") << frames << I2CTriggerRecord::BuildDeviceBlock(record, false) << r.starts[0]
                               << "start at";
        Bytes(record)[I2CTriggerRecord::kConditions] = I2CTriggerRecord::kRepeatedStart;
        QTest::newRow("repeated start") << frames << I2CTriggerRecord::BuildDeviceBlock(record, false)
                                        << r.starts[2] << "repeated start at";
        Bytes(record)[I2CTriggerRecord::kConditions] = I2CTriggerRecord::kNack;
        QTest::newRow("NACK") << frames << I2CTriggerRecord::BuildDeviceBlock(record, false) << r.acks[4] + 1
                              << "NACK at";
        Bytes(record)[I2CTriggerRecord::kConditions] = I2CTriggerRecord::kStop;
        QTest::newRow("stop") << frames << I2CTriggerRecord::BuildDeviceBlock(record, false) << r.stops[0]
                              << "stop at";
    }
}

void TestI2CTriggerCapture::triggersWhereTheFramesSay()
{
    QFETCH(QString, frames);
    QFETCH(QByteArray, block);
    QFETCH(quint64, expected);
    QFETCH(QString, cause);
    QCOMPARE(block.size(), 299);
    quint64 sample = 0;
    QString why;
    QVERIFY(Capture(frames, OnChannels3And4(block), &sample, &why));
    QVERIFY2(why.startsWith(cause), qPrintable(why));
    QCOMPARE(sample, expected);
}

void TestI2CTriggerCapture::blocksItCannotJudge_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("reason");
    TrigRecord record = ProgramRecord();
    I2CTriggerRecord::SetSclChannel(record, 34);
    QTest::newRow("SCL on the instrument's channel 34")
        << I2CTriggerRecord::BuildDeviceBlock(record, false) << "SCL channel byte is 255";
    I2CTriggerRecord::SetSclChannel(record, 3);
    I2CTriggerRecord::SetSdaChannel(record, 100);
    QTest::newRow("SDA beyond the channels read")
        << I2CTriggerRecord::BuildDeviceBlock(record, false) << "beyond the 64 channels";
    QTest::newRow("another size") << QByteArray(201, '\0') << "201 bytes, its matcher 299";
}

void TestI2CTriggerCapture::blocksItCannotJudge()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, reason);
    quint64 sample = 0;
    QString cause;
    QVERIFY(Capture("S 50 01 P", block, &sample, &cause));
    QCOMPARE(sample, kArmed);
    QVERIFY2(cause.startsWith("untriggered") && cause.contains(reason), qPrintable(cause));
    QVERIFY2(m_standIn.lastError().contains(reason), qPrintable(m_standIn.lastError()));
}

LUMIDEX_TEST_APPLESS_MAIN(TestI2CTriggerCapture)
#include "TestI2CTriggerCapture.moc"
