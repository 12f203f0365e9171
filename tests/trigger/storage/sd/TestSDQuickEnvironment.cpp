// The MMC and SDIO quick environments send the SD trigger's default block:
// the controller's road tells the family its entry (MMC, 22: the eMMC
// card), the family's default record and block come from the record
// functions, and the 504 bytes go to the instrument with command 1.

#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "TriggerRoadFixture.h"

#include "device/core/KDN_LaCapture.h"
#include "trigger/storage/sd/core/SDTriggerLayout.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"
#include "trigger/ui/ClauseTriggerFamily.h"
#include "trigger/ui/VirtualClauseTrig_UI.h"

#include <QtTest>

namespace L = SDTriggerLayout;

namespace {

// The blocks of the SD family without its form: what the quick
// environment asks of the dialog.
class SDBlockFamily : public VirtualClauseTrig_UI
{
public:
    SDBlockFamily(TrigRecord *record, QWidget *parent) : VirtualClauseTrig_UI(record, parent) {}

    int GetDeviceBlockSize() override { return L::kBlockSize; }
    // Reads the record at the time of the call, so the block holds whatever MakeDefaultRecord or
    // FillFromProtocolSetting last wrote there.
    QByteArray BuildDeviceBlock() override { return SDTriggerRecord::BuildDeviceBlock(*Record(), m_highRate); }
    // There are no controls to copy to or from the record, so the exchange succeeds without
    // touching it.
    bool ExchangeData(bool) override { return true; }
    void MakeRateDefaultRecord(TrigRecord *, int) override {}
    void SetQuickEnvironmentEntry(int entry) override
    {
        // Every entry but the MMC one counts as SD, so the SDIO row's 24 takes this branch.
        m_protocol = entry == SDTriggerRecord::kMmcQuickEntry ? SDTriggerRecord::EMMC : SDTriggerRecord::SD;
    }
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override
    {
        // Uses the protocol chosen by SetQuickEnvironmentEntry, which therefore has to run first;
        // otherwise the record is made with Unset.
        SDTriggerRecord::MakeDefaultRecord(*record, channels, count, m_protocol);
    }
    bool UsesExtPin() override { return false; }
    QStringList GetChannelLabels() override { return {}; }
    int GetTrigChannel() override { return 0; }
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override
    {
        // Here the protocol comes from the setup itself, and m_protocol plays no part.
        SDTriggerRecord::FillFromProtocolSetting(*record, setup, SDTriggerRecord::IsEmmcSetup(setup));
    }

private:
    SDTriggerRecord::Protocol m_protocol = SDTriggerRecord::Unset;
};

} // namespace

// Registers the family once, then starts and stops the road around each data row.
class TestSDQuickEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }
    void init() { QVERIFY(m_road.Start(m_standIn)); }
    void cleanup() { m_road.Stop(); }

    void sendsTheDefaultBlock_data();
    void sendsTheDefaultBlock();

private:
    TestHome m_home;
    StandInControl m_standIn;
    TriggerRoadFixture m_road;
};

void TestSDQuickEnvironment::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    // The road can only build SDBlockFamily for this trigger type once the factory is registered,
    // so this precedes every row.
    QVERIFY(RegisterClauseTriggerFamily(L::kTriggerType, [](TrigRecord *record, int, QWidget *parent) {
        return new SDBlockFamily(record, parent);
    }));
}

void TestSDQuickEnvironment::sendsTheDefaultBlock_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<bool>("emmc");
    QTest::addColumn<int>("clkByte"); // CLK's channel byte at 2.4 GHz on pod B: 4 down
    // CLK comes first in the list: channel 7 gives byte 3, and in the SDIO row 18 gives 14. The
    // eMMC list has 11 channels, the SDIO list 6.
    QTest::newRow("MMC") << 22 << QVector<int>{7, 23, 16, 21, 22, 6, 17, 18, 19, 20, 4} << true << 3;
    QTest::newRow("SDIO") << 24 << QVector<int>{18, 19, 16, 17, 21, 20} << false << 14;
}

void TestSDQuickEnvironment::sendsTheDefaultBlock()
{
    QFETCH(int, entry);
    QFETCH(QVector<int>, channels);
    QFETCH(bool, emmc);
    QFETCH(int, clkByte);
    QVERIFY(m_road.capture->ApplyQuickEnvironment(entry, L::kTriggerType, 2400000000ull, int(channels.size()),
                                                  &channels, true, 850, false));
    const QByteArray block = m_road.capture->DeviceTrigBlock();
    // Checked first because a mismatch ends the test here, before the fixed offsets below index
    // into the block.
    QCOMPARE(block.size(), L::kBlockSize);
    // kErrorByte is an offset in the record; subracting kSdPart and adding kBlockSdPart moves it
    // to the same byte's place in the block.
    QCOMPARE(bool(quint8(block[L::kBlockSdPart + (L::kErrorByte - L::kSdPart)]) & L::kEmmc), emmc);
    QCOMPARE(block.mid(L::kBlockIdleCmdWord, 4), QByteArray::fromHex("00000040"));
    QCOMPARE(int(quint8(block[8])), clkByte);
    // A command's first byte is 0x40 plus its index, so 0x40 is command 0; command 17 would give
    // 0x51.
    QCOMPARE(int(quint8(block[L::kBlockEntries + L::kEntryValue])), 0x40);
    // The log shows only the length of the bytes, which is why their content is checked through
    // DeviceTrigBlock above.
    QVERIFY(m_standIn.log().contains(
        QStringLiteral("paSendCmd(%1, 1, [504 bytes], 504)").arg(m_road.page->slot)));
}

LUMIDEX_TEST_MAIN(TestSDQuickEnvironment)
#include "TestSDQuickEnvironment.moc"
