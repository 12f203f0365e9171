// Captures with an SMBus or PMBus trigger at the stand-in: the block the
// family builds from its record, traffic of SMBus frames bit for bit (PEC
// sent as the CRC-8 so far), and the trigger where a reference from the
// frames' tokens and boundaries alone puts it; one description run both
// ways; blocks the stand-in cannot judge run untriggered with the reason.

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "I2CWireCapture.h"
#include "StandInControl.h"
#include "StorageLineRecords.h"
#include "TestSuites.h"

#include "instrument/PaSMBusFrames.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/smbus/core/SMBusTriggerEvent.h"
#include "trigger/protocol/smbus/core/SMBusTriggerRecord.h"

#include <QtTest>

#include <cstring>
#include <functional>

using namespace ClauseArea;
using I2CWireCapture::Reference;
using I2CWireCapture::Walk;

namespace {

// A record whose program fires on event 0 in its one state.
TrigRecord ProgramRecord()
{
    TrigRecord record;
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    I2CWireCapture::ProgramEventZero(record);
    return record;
}

constexpr quint32 kSMBusMode = 1750;
constexpr quint32 kPMBusMode = 1710;
constexpr quint64 kArmed = ClauseCaptureRun::kArmedSample;

// A byte as a frame token.
QString Hex(quint8 byte)
{
    return QString::number(byte, 16).toUpper().rightJustified(2, '0');
}

SMBusTriggerEvent AddressEvent(quint8 address7, int rw)
{
    SMBusTriggerEvent e;
    e.address = quint8(address7 << 1 | (rw == 1 ? 1 : 0));
    e.addressMask = rw ? 0xFF : 0xFE;
    return e;
}

void WithCommand(SMBusTriggerEvent &e, quint8 command)
{
    e.command = command;
    e.commandMask = 0xFF;
    e.mode = SMBusTriggerEvent::WithCommand;
}

// The block of a one-state program on event 0, with the option bits of
// byte 338 and the simple conditions of 337.
QByteArray Block(const SMBusTriggerEvent &event, SMBusTriggerRecord::Variant variant, quint8 options = 0,
                 quint8 conditions = 0)
{
    TrigRecord record = ProgramRecord();
    event.Store(record, 0, variant);
    Bytes(record)[I2CTriggerRecord::kConditions] = conditions;
    Bytes(record)[I2CTriggerRecord::kConditions2] = options;
    if (conditions || options & SMBusTriggerRecord::kCheckPec) {
        // Simple conditions alone: no program.
        std::memset(Bytes(record) + kArea, 0, kAreaSize);
    }
    QByteArray block = I2CTriggerRecord::BuildDeviceBlock(record, false);
    block[8] = 3;
    block[9] = 4;
    return block;
}

struct CaptureRow
{
    QString frames;
    QByteArray block;
    quint32 mode = kSMBusMode;
    // Where it triggers, from the reference: -1 untriggered.
    std::function<qint64(const Reference &)> at;
    QString cause;
    bool extPin = false;
};

} // namespace

Q_DECLARE_METATYPE(CaptureRow)

class TestSMBusTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void triggersWhereTheFramesSay_data();
    void triggersWhereTheFramesSay();
    void oneDescriptionBothWays();
    void blocksItCannotJudge_data();
    void blocksItCannotJudge();

private:
    StandInControl m_standIn;
};

void TestSMBusTriggerCapture::triggersWhereTheFramesSay_data()
{
    QTest::addColumn<CaptureRow>("row");
    using V = SMBusTriggerRecord::Variant;
    const auto add = [](const char *name, const CaptureRow &row) { QTest::newRow(name) << row; };
    {
        // Battery (0Bh) Voltage: the read address after Sr carries the
        // command of the write before it; a Temperature read first does
        // not count.
        SMBusTriggerEvent e = AddressEvent(0x0B, 1);
        WithCommand(e, 0x09);
        CaptureRow row;
        row.frames = "S 16 08 Sr 17 10 2E PEC P; S 16 09 Sr 17 10 2E PEC P";
        row.block = Block(e, V::SMBus);
        row.at = [](const Reference &r) { return qint64(r.lastBits[8] + 1); };
        row.cause = "state 0 at";
        add("Smart Battery Voltage read after Sr", row);
    }
    {
        SMBusTriggerEvent e = AddressEvent(0x0C, 0);
        e.ackCare = e.nack = SMBusTriggerEvent::AddressAck;
        CaptureRow row;
        row.frames = "S 18 01 P; S 18! P";
        row.block = Block(e, V::SMBus);
        row.at = [](const Reference &r) { return qint64(r.acks[2] + 1); };
        row.cause = "state 0 at";
        add("an address NACKed", row);
        // The pair of the command byte: NACK wanted.
        SMBusTriggerEvent command;
        WithCommand(command, 0x09);
        command.ackCare = command.nack = SMBusTriggerEvent::CommandAck;
        row.frames = "S 16 09 Sr 17 10 2E P; S 16 09! P";
        row.block = Block(command, V::SMBus);
        row.at = [](const Reference &r) { return qint64(r.acks[6] + 1); };
        add("a command NACKed", row);
        // The data's: the last of two data bytes ACKed (a read's last byte
        // is not).
        SMBusTriggerEvent data;
        data.data[1] = 0x2E;
        data.dataMask[1] = 0xFF;
        data.dataAckCare = 0x02;
        row.frames = "S 16 09 Sr 17 10 2E! P; S 16 09 Sr 17 10 2E 00! P";
        row.block = Block(data, V::SMBus);
        row.at = [](const Reference &r) { return qint64(r.acks[9] + 1); };
        add("a data byte's acknowledge", row);
    }
    {
        // The data count from the command on: 55h as data byte 3.
        SMBusTriggerEvent e;
        e.data[0] = 0x55;
        e.dataMask[0] = 0xFF;
        e.fixedOffset = true;
        e.offset = 2;
        CaptureRow row;
        row.frames = "S A0 55 55 55 P; S A0 10 55 55 55 P";
        row.block = Block(e, V::SMBus);
        row.at = [](const Reference &r) { return qint64(r.lastBits[8] + 1); };
        row.cause = "state 0 at";
        add("data at fixed offset 2", row);
        e.fixedOffset = false;
        e.offset = 0;
        row.block = Block(e, V::SMBus);
        row.at = [](const Reference &r) { return qint64(r.lastBits[2] + 1); };
        add("data at any offset", row);
    }
    {
        const quint8 bytes[] = {0x16, 0x0A, 0x17, 0x20, 0x00};
        const quint8 wrong = quint8(PaSMBusFrames::Crc8(bytes, sizeof bytes) ^ 0x01);
        CaptureRow row;
        row.frames = QString("S 16 0A Sr 17 20 00 PEC P; S 16 0A Sr 17 20 00 %1 P").arg(Hex(wrong));
        row.block = Block(SMBusTriggerEvent(), V::SMBus, SMBusTriggerRecord::kCheckPec);
        row.at = [](const Reference &r) { return qint64(r.stops[1]); };
        row.cause = "PEC at";
        add("a PEC error", row);
    }
    {
        SMBusTriggerEvent e;
        WithCommand(e, 0xFF);
        e.extCommand = 0x20;
        e.extMask = 0xFF;
        e.mode = SMBusTriggerEvent::WithExtendedCommand;
        CaptureRow row;
        row.frames = "S B4 FF 21 00 10 PEC P; S B4 FF 20 00 10 PEC P";
        row.block = Block(e, V::PMBus);
        row.mode = kPMBusMode;
        row.at = [](const Reference &r) { return qint64(r.lastBits[8] + 1); };
        row.cause = "state 0 at";
        add("PMBus FF 20", row);
    }
    {
        // The second packet's own command: only with Group Command.
        SMBusTriggerEvent e = AddressEvent(0x5B, 2);
        WithCommand(e, 0x22);
        CaptureRow row;
        row.frames = "S B4 21 00 10 Sr B6 22 00 20 P";
        row.block = Block(e, V::PMBus, SMBusTriggerRecord::kGroupCommand);
        row.mode = kPMBusMode;
        row.at = [](const Reference &r) { return qint64(r.lastBits[5] + 1); };
        row.cause = "state 0 at";
        add("a group command's second packet", row);
        // Without it the packet after Sr has the first one's command: only
        // a packet of its own counts.
        row.frames = "S B4 21 00 10 Sr B6 22 00 20 P; S B6 22 P";
        row.block = Block(e, V::PMBus);
        row.at = [](const Reference &r) { return qint64(r.lastBits[9] + 1); };
        add("without Group Command the packet has the first's command", row);
        // The second packet's PEC right for its own bytes: Group Command
        // judges each packet alone, a plain transaction all its bytes.
        // (A first packet ending in its own PEC leaves the CRC at 0, so
        // then both readings agree.)
        const quint8 second[] = {0xB6, 0x22, 0x00, 0x20};
        const quint8 pec = PaSMBusFrames::Crc8(second, sizeof second);
        row.frames = QString("S B4 21 00 10 PEC Sr B6 22 00 20 %1 P; S B6 22 00 20 %2 P")
                         .arg(Hex(pec))
                         .arg(Hex(pec ^ 1));
        row.block =
            Block(SMBusTriggerEvent(), V::PMBus, SMBusTriggerRecord::kCheckPec | SMBusTriggerRecord::kGroupCommand);
        row.at = [](const Reference &r) { return qint64(r.stops[1]); };
        row.cause = "PEC at";
        add("group packets each with its own PEC", row);
        // A first packet without PEC: the transaction's last byte is not
        // the CRC of all its bytes.
        row.frames = QString("S B4 21 00 10 Sr B6 22 00 20 %1 P; S B6 22 00 20 %2 P").arg(Hex(pec)).arg(Hex(pec ^ 1));
        row.block = Block(SMBusTriggerEvent(), V::PMBus, SMBusTriggerRecord::kCheckPec);
        row.at = [](const Reference &r) { return qint64(r.stops[0]); };
        add("one transaction's PEC over both packets", row);
    }
    {
        SMBusTriggerEvent e = AddressEvent(0x0B, 2);
        WithCommand(e, 0x0D);
        CaptureRow row;
        row.frames = "S 16 0D Sr 17 5A PEC P";
        row.block = Block(e, V::SMBus);
        row.block[8] = char(0xFF);
        row.block[9] = char(0xFF);
        row.extPin = true;
        row.at = [](const Reference &r) { return qint64(r.lastBits[1] + 1); };
        row.cause = "state 0 at";
        add("the I2C port", row);
    }
    {
        // State 0 on event 0 enters counter 1 (three passes), then state 1
        // fires on event 1: the third write of 08h, then the next read.
        TrigRecord record = ProgramRecord();
        SMBusTriggerEvent write = AddressEvent(0x0B, 2);
        WithCommand(write, 0x08);
        write.Store(record, 0, V::SMBus);
        SMBusTriggerEvent read = AddressEvent(0x0B, 1);
        read.Store(record, 1, V::SMBus);
        ClauseCaptureRun::WriteCounterProgram(Bytes(record) + kArea, 2);
        CaptureRow row;
        row.frames = "S 16 09 Sr 17 01 02 P; S 16 08 Sr 17 01 02 P; S 16 08 P; S 16 08 Sr 17 03 04 P; "
                     "S 16 08 P; S 16 08 Sr 17 05 06 P";
        row.block = I2CTriggerRecord::BuildDeviceBlock(record, false);
        row.block[8] = 3;
        row.block[9] = 4;
        // The reads after the first write of 08h and before the third do
        // not count: the read of the fourth transaction after the third
        // write counts.
        row.at = [](const Reference &r) { return qint64(r.lastBits[14] + 1); };
        row.cause = "state 1 at";
        add("two states with a counter", row);
    }
}

void TestSMBusTriggerCapture::triggersWhereTheFramesSay()
{
    QFETCH(CaptureRow, row);
    QCOMPARE(row.block.size(), 299);
    quint64 sample = 0;
    QString cause;
    QVERIFY(I2CWireCapture::Capture(m_standIn, row.mode, row.frames, row.block, &sample, &cause, row.extPin));
    QVERIFY2(cause.startsWith(row.cause), qPrintable(cause));
    const qint64 expected = row.at(Walk(row.frames));
    QCOMPARE(sample, expected < 0 ? kArmed : quint64(expected));
}

void TestSMBusTriggerCapture::oneDescriptionBothWays()
{
    // The same frames as the firmware's records and on the wire: a PA run
    // shows every byte with the PEC the stand-in computes, the LA capture
    // triggers on the PEC byte the same computation gives.
    const QString frames = "S 16 09 Sr 17 10 2E PEC P";
    const QString text =
        QStringLiteral("seed 1750\npa-smbus BAT rate=100000 frames=\"%1\"\n"
                       "i2c BUS scl=3 sda=4 rate=1000000 start=%2 frames=\"%1\"\n")
            .arg(frames)
            .arg(I2CWireCapture::kStart);
    std::vector<uint8_t> config(PaSMBusFrames::kConfigSize, 0);
    config[9] = 1;
    config[137] = 0x20;
    const auto records = StorageLineRecords::Run("smbus", text, config, 10000000);
    QByteArray bytes;
    for (const auto &r : records) {
        if (!r.special && (r.word & PaSMBusFrames::kValid))
            bytes.append(char((r.word >> PaSMBusFrames::kByteShift) & 0xFF));
    }
    const quint8 sent[] = {0x16, 0x09, 0x17, 0x10, 0x2E};
    const quint8 pec = PaSMBusFrames::Crc8(sent, sizeof sent);
    QCOMPARE(bytes.toHex(' '), QByteArray("16 09 17 10 2e ") + QByteArray(1, char(pec)).toHex());

    SMBusTriggerEvent e;
    e.data[0] = pec;
    e.dataMask[0] = 0xFF;
    e.fixedOffset = true;
    e.offset = 2;
    QVERIFY(ClauseCaptureRun::Restart(m_standIn));
    QVERIFY2(m_standIn.setTraffic(text), qPrintable(m_standIn.lastError()));
    quint64 sample = 0;
    QString cause;
    QVERIFY(ClauseCaptureRun::CaptureTrigger(m_standIn, Block(e, SMBusTriggerRecord::SMBus), kSMBusMode, &sample,
                                             &cause));
    QVERIFY2(cause.startsWith("state 0 at"), qPrintable(cause));
    QCOMPARE(sample, Walk(frames).lastBits[5] + 1);
}

void TestSMBusTriggerCapture::blocksItCannotJudge_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<quint32>("mode");
    QTest::addColumn<QString>("reason");
    TrigRecord record = ProgramRecord();
    I2CTriggerRecord::SetSclChannel(record, 34);
    QTest::newRow("SMBCLK on the instrument's channel 34")
        << I2CTriggerRecord::BuildDeviceBlock(record, false) << kSMBusMode << "SMBus trigger block's SCL channel byte is 255";
    I2CTriggerRecord::SetSclChannel(record, 3);
    I2CTriggerRecord::SetSdaChannel(record, 100);
    QTest::newRow("PMBDAT beyond the channels read")
        << I2CTriggerRecord::BuildDeviceBlock(record, false) << kPMBusMode << "beyond the 64 channels";
    QTest::newRow("another size") << QByteArray(298, '\0') << kPMBusMode << "298 bytes, its matcher 299";
}

void TestSMBusTriggerCapture::blocksItCannotJudge()
{
    QFETCH(QByteArray, block);
    QFETCH(quint32, mode);
    QFETCH(QString, reason);
    quint64 sample = 0;
    QString cause;
    QVERIFY(I2CWireCapture::Capture(m_standIn, mode, "S 16 09 P", block, &sample, &cause));
    QCOMPARE(sample, kArmed);
    QVERIFY2(cause.startsWith("untriggered") && cause.contains(reason), qPrintable(cause));
    QVERIFY2(m_standIn.lastError().contains(reason), qPrintable(m_standIn.lastError()));
}

LUMIDEX_TEST_APPLESS_MAIN(TestSMBusTriggerCapture)
#include "TestSMBusTriggerCapture.moc"
