// Captures with the SD / eMMC data trigger (type 19) at the stand-in: the
// block a saved data-trigger record sends (its program and objects built by
// the detail form) triggers at the last pattern byte of the first block,
// after a listed read command, whose bytes agree with the pattern (with NOT
// match: disagree).

#include "ClauseCaptureRun.h"
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/storage/sd/core/SDDataTrigDetailRecord.h"
#include "trigger/storage/sd/core/SDDataTriggerRecord.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"

#include <QtTest>

#include <cstring>

namespace {
constexpr quint64 kRate = 100000000; // a 5 MHz bus clock: 20 samples a clock

// The block of a record the data-trigger dialog saved: the LA probe on
// channels 0-11 (CLK 0, CMD 1, DAT0-DAT3 2-5), a 4-bit bus, the data
// pattern after READ commands.
QByteArray DataTriggerBlock(const QByteArray &pattern, bool notMatch)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    SDDataTriggerRecord::Options options;
    options.dataWidth = 4;
    SDDataTriggerRecord::WriteOptions(record, options);
    SDDataTrigDetailRecord::Detail detail;
    detail.afterWrite = false;
    detail.notMatch = notMatch;
    detail.patternSize = pattern.size();
    for (int i = 0; i < pattern.size(); ++i) {
        detail.value[size_t(i)] = quint8(pattern[i]);
        detail.care[size_t(i)] = 0xFF;
    }
    SDDataTrigDetailRecord::Values values;
    SDDataTrigDetailRecord::Save(detail, SDDataTriggerRecord::Image(record), &values);
    SDDataTriggerRecord::SetDetailValues(record, values);
    return SDDataTriggerRecord::BuildDeviceBlock(record, false);
}

QString GivenBlock(const QByteArray &head)
{
    QByteArray bytes(512, char(0x5A));
    bytes.replace(0, head.size(), head);
    return "D:" + QString::fromLatin1(bytes.toHex());
}
} // namespace

class TestSDDataTriggerCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void init() { QVERIFY(ClauseCaptureRun::Restart(m_standIn)); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void patternAfterARead_data();
    void patternAfterARead();

private:
    StandInControl m_standIn;
};

void TestSDDataTriggerCapture::patternAfterARead_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<bool>("notMatch");
    // The block it triggers in; frames: C24 0, R1 1, its block 2, C18 3,
    // R1 4, the read's blocks 5 and 6.
    QTest::addColumn<int>("frame");
    QTest::newRow("match") << QByteArray::fromHex("AABBCCDD") << false << 6;
    QTest::newRow("NOT match") << QByteArray::fromHex("11223344") << true << 6;
    QTest::newRow("two bytes") << QByteArray::fromHex("1122") << false << 5;
}

void TestSDDataTriggerCapture::patternAfterARead()
{
    QFETCH(QByteArray, pattern);
    QFETCH(bool, notMatch);
    QFETCH(int, frame);
    // A write's block carries the pattern first: only blocks after the
    // read list's commands count.
    const QString traffic =
        QStringLiteral("seed 58\nsd CARD clk=0 cmd=1 dat=2-5 width=4 rate=5000000 start=300000 frames=\"%1\"\n")
            .arg("C24:00000000; R1:00000900; " + GivenBlock(QByteArray::fromHex("AABBCCDD")) +
                 "; busy=5; C18:00000000; R1:00000900; " + GivenBlock(QByteArray::fromHex("11223344")) + "; " +
                 GivenBlock(QByteArray::fromHex("AABBCCDD")) + "; C12:00000000; R1b:00000000");
    QVERIFY2(m_standIn.setTraffic(traffic), qPrintable(m_standIn.lastError()));
    quint64 sample = 0;
    QString cause;
    // The 340 judge takes the data object as object 7 of a clause program
    // it runs as it stands; the data trigger's object follows its command
    // objects and its program waits for them first. Until the judge reads
    // that program the capture runs untriggered.
    QEXPECT_FAIL("", "the stand-in's 340 judge does not read the data trigger's program yet", Abort);
    QVERIFY2(ClauseCaptureRun::CaptureTrigger(m_standIn, DataTriggerBlock(pattern, notMatch),
                                              1000 + SDTriggerLayout::kModeId, &sample, &cause, kRate),
             qPrintable(m_standIn.lastError()));
    const QMap<QString, QString> fields = m_standIn.frameFields("CARD", kRate, frame);
    const QString last = fields.value("bytes").split(',').value(pattern.size() - 1);
    QVERIFY2(!last.isEmpty(), qPrintable(fields.keys().join(' ')));
    QVERIFY2(cause.startsWith("state"), qPrintable(cause));
    QCOMPARE(sample, last.toULongLong());
}

LUMIDEX_TEST_MAIN(TestSDDataTriggerCapture)
#include "TestSDDataTriggerCapture.moc"
