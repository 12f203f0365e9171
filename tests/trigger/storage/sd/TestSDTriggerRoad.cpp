// The MMC and SDIO quick environments send the SD trigger's default block:
// the controller's road tells the family its entry (MMC, 22: the eMMC
// card), the family's default record and block come from the record
// functions, and the 504 bytes go to the instrument with command 1; a
// converted capture's record is filled from its module's block, the
// protocol id telling SD 3.0 from eMMC.

#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "TriggerRoadFixture.h"

#include "device/core/KDN_LaCapture.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTriggerRecord.h"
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
    QByteArray BuildDeviceBlock() override { return SDTriggerRecord::BuildDeviceBlock(*Record(), m_highRate); }
    bool ExchangeData(bool) override { return true; }
    void MakeRateDefaultRecord(TrigRecord *, int) override {}
    void SetQuickEnvironmentEntry(int entry) override
    {
        m_protocol = entry == SDTriggerRecord::kMmcQuickEntry ? SDTriggerRecord::EMMC : SDTriggerRecord::SD;
    }
    void MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count) override
    {
        SDTriggerRecord::MakeDefaultRecord(*record, channels, count, m_protocol);
    }
    bool UsesExtPin() override { return false; }
    QStringList GetChannelLabels() override { return {}; }
    int GetTrigChannel() override { return 0; }
    void FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup) override
    {
        SDTriggerRecord::FillFromProtocolSetting(*record, setup, SDTriggerRecord::IsEmmcSetup(setup));
    }

private:
    SDTriggerRecord::Protocol m_protocol = SDTriggerRecord::Unset;
};

} // namespace

class TestSDTriggerRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }
    void init() { QVERIFY(m_road.Start(m_standIn)); }
    void cleanup() { m_road.Stop(); }

    void sendsTheDefaultBlock_data();
    void sendsTheDefaultBlock();
    void conversionFillsFromTheModulesBlock_data();
    void conversionFillsFromTheModulesBlock();

private:
    TestHome m_home;
    StandInControl m_standIn;
    TriggerRoadFixture m_road;
};

void TestSDTriggerRoad::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    QVERIFY(RegisterClauseTriggerFamily(L::kTriggerType, [](TrigRecord *record, int, QWidget *parent) {
        return new SDBlockFamily(record, parent);
    }));
}

void TestSDTriggerRoad::sendsTheDefaultBlock_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<bool>("emmc");
    QTest::addColumn<int>("clkByte"); // CLK's channel byte at 2.4 GHz on pod B: 4 down
    QTest::newRow("MMC") << 22 << QVector<int>{7, 23, 16, 21, 22, 6, 17, 18, 19, 20, 4} << true << 3;
    QTest::newRow("SDIO") << 24 << QVector<int>{18, 19, 16, 17, 21, 20} << false << 14;
}

void TestSDTriggerRoad::sendsTheDefaultBlock()
{
    QFETCH(int, entry);
    QFETCH(QVector<int>, channels);
    QFETCH(bool, emmc);
    QFETCH(int, clkByte);
    QVERIFY(m_road.capture->ApplyQuickEnvironment(entry, L::kTriggerType, 2400000000ull, int(channels.size()),
                                                  &channels, true, 850, false));
    const QByteArray block = m_road.capture->DeviceTrigBlock();
    QCOMPARE(block.size(), L::kBlockSize);
    QCOMPARE(bool(quint8(block[L::kBlockSdPart + (L::kErrorByte - L::kSdPart)]) & L::kEmmc), emmc);
    QCOMPARE(block.mid(L::kBlockIdleCmdWord, 4), QByteArray::fromHex("00000040"));
    QCOMPARE(int(quint8(block[8])), clkByte);
    QCOMPARE(int(quint8(block[L::kBlockEntries + L::kEntryValue])), 0x40);
    QVERIFY(m_standIn.log().contains(
        QStringLiteral("paSendCmd(%1, 1, [504 bytes], 504)").arg(m_road.page->slot)));
}

void TestSDTriggerRoad::conversionFillsFromTheModulesBlock_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("emmc");
    QTest::newRow("SD 3.0") << 1340 << false;
    QTest::newRow("eMMC") << 1310 << true;
}

void TestSDTriggerRoad::conversionFillsFromTheModulesBlock()
{
    QFETCH(int, protocol);
    QFETCH(bool, emmc);
    // Each module's block with its command trigger on (SD 3.0 byte 561,
    // eMMC 569); the column read is the protocol's.
    const L::ParamColumn &column = emmc ? L::kEmmcColumn : L::kSd30Column;
    QByteArray block(emmc ? 15800 : 15816, '\0');
    block[column.commandSwitch] = 1;
    block[column.widthCode] = 1;
    TrigRecord record;
    ProtocolTriggerRecord::Build(&record, protocol, block);
    QCOMPARE(record.TrigType, L::kTriggerType);
    QCOMPARE(record.Flags, TrigRecord::kFilled | TrigRecord::kTransitional | L::kFromProtocol);
    const quint8 *b = reinterpret_cast<const quint8 *>(&record);
    QCOMPARE(bool(b[L::kErrorByte] & L::kEmmc), emmc);
    QCOMPARE(int(b[L::kModeByte]), 0x41);
    QCOMPARE(ClauseArea::ReadU32(b + L::kGapWord), L::kConvertedGap);
}

LUMIDEX_TEST_MAIN(TestSDTriggerRoad)
#include "TestSDTriggerRoad.moc"
