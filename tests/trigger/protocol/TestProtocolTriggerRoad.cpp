// The protocol trigger families on the LA page's trigger menu, as the
// program registers them: the controller's calls around the I2C dialog
// and the block it sends, Cancel, the reload's port mapping, a rate change
// rebuilding the kept block, and the records of pages converted from
// protocol captures.

#include "ModalDriver.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"
#include "TriggerRoadFixture.h"

#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "trigger/core/ClauseArea.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/protocol/families/ProtocolTriggerFamilies.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/i2c/ui/I2C_Trigger.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace ClauseArea;

namespace {

constexpr char kDialog[] = "DIALOG";

QStringList LaMode(int id)
{
    QStringList calls{"paSetWatchDog(S, 0)", QStringLiteral("paSelectProtocol(S, %1)").arg(id + 1000),
                      "paSetWatchDog(S, 1)"};
    for (int g = 0; g < 8; ++g)
        calls << QStringLiteral("paSetLAThresholdEx(S, 1600, %1)").arg(g);
    return calls + QStringList{"paGetInfo(S, 9, buf)", "paSetSampleRate(S, 200000000)",
                               "paGetInfo(S, 19, buf)", "paGetInfo(S, 10, buf)"};
}

const QStringList kTrigInOff{"paSetTrigIn(S, 0)"};
const QStringList kModesOn{"paEnablePureLAMode(S, 1)", "paEnableLAMode(S, 1)"};

QStringList Send(int bytes)
{
    return {QStringLiteral("paSetPassCnt(S, 0)"),
            QStringLiteral("paSendCmd(S, 1, [%1 bytes], %1)").arg(bytes)};
}

} // namespace

class TestProtocolTriggerRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }
    void init() { QVERIFY(m_road.Start(m_standIn)); }
    void cleanup() { m_road.Stop(); }

    void menuSendsTheI2CBlock();
    void cancelLeavesTheRecordAsItWas();
    void reloadNamesThePortChannels();
    void rateChangeRebuildsTheKeptBlock();
    void convertedPagesCarryFilledRecords_data();
    void convertedPagesCarryFilledRecords();

private:
    QStringList Log() const { return m_road.Log(m_standIn); }

    TestHome m_home;
    StandInControl m_standIn;
    TriggerRoadFixture m_road;
    std::unique_ptr<KDN_LaCapture> &m_capture = m_road.capture;
};

void TestProtocolTriggerRoad::initTestCase()
{
    QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString()));
    RegisterProtocolTriggerFamilies();
}

void TestProtocolTriggerRoad::menuSendsTheI2CBlock()
{
    int dialogAt = -1;
    QString title;
    onNextModalOf<I2C_Trigger>([&](I2C_Trigger *dialog) {
        dialogAt = m_standIn.log().size();
        title = dialog->windowTitle();
        dialog->StopBox()->setChecked(true);
        dialog->OkButton()->click();
    });
    m_capture->on_TriggerSetting(8, 0);
    QStringList got = Log();
    QVERIFY(dialogAt >= 0);
    got.insert(dialogAt, QLatin1String(kDialog));
    const QStringList dialog{"paGetInfo(S, 6, buf)", "paGetInfo(S, 7, buf)", kDialog};
    QCOMPARE(got,
             LaMode(600) + kTrigInOff + kModesOn + dialog + QStringList{"paEnableExtPin(S, 0)"} + Send(299));
    QCOMPARE(title, QString("I2C Trigger Settings"));
    const TrigRecord &record = m_capture->TriggerRecord();
    QCOMPARE(record.TrigType, 8);
    QCOMPARE(record.CodeWord, quint16(100));
    const QByteArray sent = m_standIn.lastBlock("paSendCmd");
    QCOMPARE(sent, m_capture->DeviceTrigBlock());
    QCOMPARE(sent, I2CTriggerRecord::BuildDeviceBlock(record, false));
    QCOMPARE(int(quint8(sent[137])), int(I2CTriggerRecord::kStop));
    // A reopened dialog and the hidden rebuild give the same bytes.
    onNextModalOf<I2C_Trigger>([&](I2C_Trigger *dialog) { dialog->OkButton()->click(); });
    m_capture->on_TriggerSetting(8, 0);
    QCOMPARE(m_capture->DeviceTrigBlock(), sent);
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(m_capture->DeviceTrigBlock(), sent);
}

void TestProtocolTriggerRoad::cancelLeavesTheRecordAsItWas()
{
    onNextModalOf<I2C_Trigger>([&](I2C_Trigger *dialog) { dialog->OkButton()->click(); });
    m_capture->on_TriggerSetting(8, 0);
    const TrigRecord before = m_capture->TriggerRecord();
    const QByteArray block = m_capture->DeviceTrigBlock();
    onNextModalOf<I2C_Trigger>([&](I2C_Trigger *dialog) {
        dialog->AckBox()->setChecked(true);
        dialog->OnBnClickedBnAddstate();
        dialog->OnBnClickedClear();
        dialog->CancelButton()->click();
    });
    m_capture->on_TriggerSetting(8, 0);
    QVERIFY(std::memcmp(&m_capture->TriggerRecord(), &before, sizeof before) == 0);
    QCOMPARE(m_capture->DeviceTrigBlock(), block);
}

void TestProtocolTriggerRoad::reloadNamesThePortChannels()
{
    TrigRecord &record = m_capture->TriggerRecord();
    const quint64 rate = record.SampleRate;
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    record.SampleRate = rate;
    record.TrigType = 8;
    record.Flags |= TrigRecord::kFilled;
    QSignalSpy mapping(m_capture.get(), &KDN_LaCapture::sig_UpdateMappingPort);
    m_capture->ApplyTriggerSettings(false);
    QCOMPARE(mapping.count(), 1);
    QCOMPARE(mapping.last().at(0).toBool(), false);
    QCOMPARE(mapping.last().at(1).toStringList(), QStringList({"SCL (CH 14)", "SDA (CH 15)"}));
    QCOMPARE(mapping.last().at(2).toInt(), 14);
    QCOMPARE(Log(), LaMode(600) + kTrigInOff + QStringList{"paEnableExtPin(S, 0)"} + kModesOn + Send(299));
}

void TestProtocolTriggerRoad::rateChangeRebuildsTheKeptBlock()
{
    TrigRecord &record = m_capture->TriggerRecord();
    I2CTriggerRecord::MakeRateDefaultRecord(record, false);
    record.TrigType = 8;
    record.Flags |= TrigRecord::kFilled;
    m_capture->ApplyTriggerSettings(true);
    QCOMPARE(int(quint8(m_capture->DeviceTrigBlock()[8])), 0);
    // The kept block follows the record when the rate changes, as an LA
    // type's does.
    I2CTriggerRecord::SetSclChannel(record, 6);
    m_capture->setSampleRate(100000000);
    QCOMPARE(m_capture->DeviceTrigBlock().size(), 299);
    QCOMPARE(int(quint8(m_capture->DeviceTrigBlock()[8])), 6);
    QCOMPARE(m_capture->DeviceTrigBlock(), I2CTriggerRecord::BuildDeviceBlock(record, false));
}

void TestProtocolTriggerRoad::convertedPagesCarryFilledRecords_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QVector<int>>("channels");
    QTest::addColumn<int>("scl");
    QTest::addColumn<int>("sda");
    QTest::addColumn<int>("port");
    QByteArray header(548, '\0');
    QTest::newRow("analyzer channels") << header << QVector<int>{5, 6} << 5 << 6 << 0;
    header[8] = 1;
    QTest::newRow("the I2C port") << header << QVector<int>{14, 15} << 14 << 15 << 1;
    QTest::newRow("a list too short") << header.left(4) << QVector<int>{3} << 0 << 1 << 0;
}

void TestProtocolTriggerRoad::convertedPagesCarryFilledRecords()
{
    QFETCH(QByteArray, settings);
    QFETCH(QVector<int>, channels);
    QFETCH(int, scl);
    QFETCH(int, sda);
    QFETCH(int, port);
    TrigRecord record;
    ProtocolTriggerRecord::Build(&record, 1600, ProtocolTriggerRecord::Setup::FromBlock(settings, channels));
    QCOMPARE(record.TrigType, 8);
    QCOMPARE(record.Flags & 3u, 3u);
    QCOMPARE(record.RecordSize, quint16(2288));
    QCOMPARE(record.CodeWord, quint16(101));
    QCOMPARE(I2CTriggerRecord::SclChannel(record), scl);
    QCOMPARE(I2CTriggerRecord::SdaChannel(record), sda);
    QCOMPARE(int(Bytes(record)[328]), port);
    QCOMPARE(int(Bytes(record)[337]), int(I2CTriggerRecord::kStart));
    QCOMPARE(ReadU64(Bytes(record) + 232), 200000000ull);
    // It opens with its contents, not the defaults.
    I2C_Trigger dialog(&record, 0, 16);
    QVERIFY(dialog.StartBox()->isChecked());
    QCOMPARE(dialog.UsesExtPin(), port != 0);
}

LUMIDEX_TEST_MAIN(TestProtocolTriggerRoad)
#include "TestProtocolTriggerRoad.moc"
