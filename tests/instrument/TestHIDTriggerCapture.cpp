// Captures with a HID over I2C trigger at the stand-in: the block the HID
// family builds over frames of I2C's wire drawn bit for bit, and the
// trigger where a reference from the frames' tokens alone puts it; blocks
// the stand-in cannot judge run untriggered with the reason.

#include "I2CWireCapture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/hidi2c/core/HIDDescriptorTable.h"
#include "trigger/protocol/hidi2c/core/HIDTriggerEvent.h"
#include "trigger/protocol/hidi2c/core/HIDTriggerRecord.h"

#include <QtTest>

using namespace I2CWireCapture;

namespace {

constexpr quint32 kProtocol = 1660;

// The block of a record whose one state fires on this event.
QByteArray EventBlock(const HIDTriggerEvent &event)
{
    TrigRecord record;
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    ProgramEventZero(record);
    event.Store(record, 0);
    return OnChannels3And4(I2CTriggerRecord::BuildDeviceBlock(record, false));
}

HIDTriggerEvent Address(quint8 kind, quint8 first, quint8 second = 0)
{
    HIDTriggerEvent event;
    event.addressKind = kind;
    event.address[0] = first;
    event.address[1] = second;
    event.addressCare[0] = 0xFF;
    event.addressCare[1] = kind == 2 ? 0xFF : 0;
    return event;
}

} // namespace

class TestHIDTriggerCapture : public QObject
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
    StandInControl m_standIn;
};

void TestHIDTriggerCapture::triggersWhereTheFramesSay_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<quint64>("expected");

    {
        // A write to 2A5h, then its register read: the read byte F5 after
        // the repeated start, the ninth byte of the traffic, is where a
        // 10-bit read of 2A5h holds.
        const QString frames = "S F4 A5 02 00 P; S F4 A5 01 00 Sr F5 1E 00 P";
        const Reference r = Walk(frames);
        QTest::newRow("10-bit read of 2A5h") << frames << EventBlock(Address(2, 0xF5, 0xA5)) << r.lastBits[8] + 1;
        // The acknowledge compared: the address holds at its ACK.
        HIDTriggerEvent acked = Address(2, 0xF5, 0xA5);
        acked.ackCompare = true;
        QTest::newRow("10-bit read of 2A5h, ACKed") << frames << EventBlock(acked) << r.acks[8] + 1;
    }
    {
        // The descriptor's length 1E 00 as the first two data bytes of a
        // read from 2Ah: a report read whose second and third bytes are
        // 1E 00 does not count; the HID descriptor read does, at its second
        // data byte (the thirteenth byte).
        const QString frames = "S 54 02 00 Sr 55 05 1E 00 P; S 54 01 00 Sr 55 1E 00 00 01 P";
        const Reference r = Walk(frames);
        HIDTriggerEvent event = Address(1, 0x55);
        event.TakeItem(HIDDescriptorTable::kDescriptorLength);
        QTest::newRow("descriptor-length read") << frames << EventBlock(event) << r.lastBits[12] + 1;
        // A report item: USAGE_PAGE (05h) as the first data byte.
        event.TakeItem(HIDDescriptorTable::kFirstReportItem);
        QTest::newRow("report descriptor item") << frames << EventBlock(event) << r.lastBits[4] + 1;
    }
}

void TestHIDTriggerCapture::triggersWhereTheFramesSay()
{
    QFETCH(QString, frames);
    QFETCH(QByteArray, block);
    QFETCH(quint64, expected);
    QCOMPARE(block.size(), 299);
    quint64 sample = 0;
    QString why;
    QVERIFY(Capture(m_standIn, kProtocol, frames, block, &sample, &why));
    QVERIFY2(why.startsWith("state 0 at"), qPrintable(why));
    QCOMPARE(sample, expected);
}

void TestHIDTriggerCapture::blocksItCannotJudge_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("reason");
    QByteArray block = EventBlock(Address(1, 0x55));
    block[155 + 18 * 2 + 8] = 5;
    QTest::newRow("a data count above 4") << block << "event 2 compares 5 data bytes";
    block = EventBlock(Address(1, 0x55));
    block[9] = char(0xFF);
    QTest::newRow("SDA without a channel") << block << "SDA channel byte is 255";
    QTest::newRow("another size") << QByteArray(300, '\0') << "300 bytes";
}

void TestHIDTriggerCapture::blocksItCannotJudge()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, reason);
    quint64 sample = 0;
    QString cause;
    QVERIFY(Capture(m_standIn, kProtocol, "S 54 01 00 Sr 55 1E 00 P", block, &sample, &cause));
    QCOMPARE(sample, kArmed);
    QVERIFY2(cause.startsWith("untriggered") && cause.contains(reason), qPrintable(cause));
    QVERIFY2(m_standIn.lastError().contains(reason), qPrintable(m_standIn.lastError()));
}

LUMIDEX_TEST_APPLESS_MAIN(TestHIDTriggerCapture)
#include "TestHIDTriggerCapture.moc"
