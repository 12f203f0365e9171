// Captures with the SD / eMMC data trigger (type 19) at the stand-in: the
// block a saved data-trigger record sends (its program and objects built by
// the detail form) triggers at the last pattern byte of the first block
// whose bytes agree with the pattern (with NOT match: disagree), among the
// blocks of the commands the form chose (READ or WRITE, at an address).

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

// The form's choices of a row: the commands the data follows.
struct After
{
    bool read = true;
    bool write = false;
    quint32 readAddress = 0;
    quint32 readMask = 0;
};

// The block of a record the data-trigger dialog saved: the LA probe on
// channels 0-11 (CLK 0, CMD 1, DAT0-DAT3 2-5), a 4-bit bus, the data
// pattern after the chosen commands.
QByteArray DataTriggerBlock(const QByteArray &pattern, bool notMatch, const After &after)
{
    TrigRecord record;
    std::memset(&record, 0, sizeof record);
    record.SampleRate = kRate;
    SDDataTriggerRecord::Options options;
    options.dataWidth = 4;
    SDDataTriggerRecord::WriteOptions(record, options);
    SDDataTrigDetailRecord::Detail detail;
    detail.afterRead = after.read;
    detail.afterWrite = after.write;
    detail.readValue = after.readAddress;
    detail.readMask = after.readMask;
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

Q_DECLARE_METATYPE(After)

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
    QTest::addColumn<After>("after");
    // The block it triggers in; frames: C24 0, R1 1, its block 2, C18 at 0
    // 3, R1 4, its blocks 5 and 6, C12 7, R1b 8, C17 at 800h 9, R1 10, its
    // block 11, C17 at 0 12, R1 13, its block 14, C17 at 800h 15, R1 16, its
    // block 17.
    QTest::addColumn<int>("frame");
    // The command lists a converted page's record keeps (the fill's, which
    // name the other data commands) instead of the form's.
    QTest::addColumn<bool>("convertedLists");
    const After reads;
    After atAddress;
    // The form's first address edit (bits 0-7) is the argument's first byte
    // on CMD: 00h 00h 08h 00h is 800h.
    atAddress.readAddress = 0x00080000;
    atAddress.readMask = 0xFFFFFFFF;
    After writes;
    writes.read = false;
    writes.write = true;
    QTest::newRow("match") << QByteArray::fromHex("AABBCCDD") << false << reads << 6 << false;
    QTest::newRow("NOT match") << QByteArray::fromHex("11223344") << true << reads << 6 << false;
    QTest::newRow("two bytes") << QByteArray::fromHex("1122") << false << reads << 5 << false;
    // CMD18 at 0 is not at the address; CMD17 at 0 closes the window the
    // first CMD17 at 800h opened.
    QTest::newRow("at a read address") << QByteArray::fromHex("AABBCCDD") << false << atAddress << 17 << false;
    QTest::newRow("NOT match at a read address") << QByteArray::fromHex("55667788") << true << atAddress << 17 << false;
    QTest::newRow("after a write") << QByteArray::fromHex("AABBCCDD") << false << writes << 2 << false;
    QTest::newRow("converted record's lists") << QByteArray::fromHex("AABBCCDD") << false << reads << 6 << true;
}

void TestSDDataTriggerCapture::patternAfterARead()
{
    QFETCH(QByteArray, pattern);
    QFETCH(bool, notMatch);
    QFETCH(After, after);
    QFETCH(int, frame);
    QFETCH(bool, convertedLists);
    QByteArray block = DataTriggerBlock(pattern, notMatch, after);
    if (convertedLists) {
        using namespace SDTriggerLayout;
        for (int i = 0; i < kListSize; ++i) {
            block[kBlockSdPart + (kWriteList - kSdPart) + i] = char(kConvertedLists[0][i]);
            block[kBlockSdPart + (kReadList - kSdPart) + i] = char(kConvertedLists[1][i]);
        }
    }
    // The write's block carries the pattern first and CMD17 at 0 is
    // followed by it again: only the blocks of the chosen commands count.
    const QString traffic =
        QStringLiteral("seed 58\nsd CARD clk=0 cmd=1 dat=2-5 width=4 rate=5000000 start=300000 frames=\"%1\"\n")
            .arg("C24:00000000; R1:00000900; " + GivenBlock(QByteArray::fromHex("AABBCCDD")) +
                 "; busy=5; C18:00000000; R1:00000900; " + GivenBlock(QByteArray::fromHex("11223344")) + "; " +
                 GivenBlock(QByteArray::fromHex("AABBCCDD")) + "; C12:00000000; R1b:00000000; C17:00000800; R1:00000900; " +
                 GivenBlock(QByteArray::fromHex("55667788")) + "; C17:00000000; R1:00000900; " +
                 GivenBlock(QByteArray::fromHex("AABBCCDD")) + "; C17:00000800; R1:00000900; " +
                 GivenBlock(QByteArray::fromHex("AABBCCDD")));
    QVERIFY2(m_standIn.setTraffic(traffic), qPrintable(m_standIn.lastError()));
    quint64 sample = 0;
    QString cause;
    QVERIFY2(ClauseCaptureRun::CaptureTrigger(m_standIn, block,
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
