// The trigger dispatch of the acquisition controller around a road of each
// kind: what the controller does before and after the road (the trigger
// input, the mode switches, the LA mode, the pass count, the block sent once
// with command 1), the undo of a cancelled change and the re-apply without a
// dialog, against the instrument stand-in's call log.

#include "DeviceBindingFixture.h"
#include "FakeCaptureTiming.h"
#include "FakeLaCapturePage.h"
#include "FakeTriggerRoad.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "trigger/core/LaDeviceTrigBlock.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

constexpr char kRoad[] = "ROAD";

QStringList Thresholds(bool sent)
{
    QStringList calls;
    for (int g = 0; sent && g < 8; ++g)
        calls << QStringLiteral("paSetLAThresholdEx(S, 1600, %1)").arg(g);
    return calls;
}

// setLaMode(id): the device selects the mode (ids plus 1000), the thresholds
// go again unless kept, the rate is fitted to the mode.
QStringList LaMode(int id, bool thresholds)
{
    return QStringList{"paSetWatchDog(S, 0)", QStringLiteral("paSelectProtocol(S, %1)").arg(id + 1000),
                       "paSetWatchDog(S, 1)"} +
           Thresholds(thresholds) +
           QStringList{"paGetInfo(S, 9, buf)", "paSetSampleRate(S, 200000000)", "paGetInfo(S, 19, buf)",
                       "paGetInfo(S, 10, buf)"};
}

QStringList TrigIn(bool on)
{
    return {QStringLiteral("paSetTrigIn(S, %1)").arg(on ? 1 : 0)};
}

const QStringList kModesOff = {"paEnablePureLAMode(S, 0)", "paEnableLAMode(S, 0)", "paEnableExtPin(S, 0)"};
const QStringList kModesOn = {"paEnablePureLAMode(S, 1)", "paEnableLAMode(S, 1)"};

QStringList Send(int passCount, int bytes)
{
    return {QStringLiteral("paSetPassCnt(S, %1)").arg(passCount),
            QStringLiteral("paSendCmd(S, 1, [%1 bytes], %1)").arg(bytes)};
}

// A cancelled change of type back to type 0: re-applied without thresholds.
QStringList UndoToNoTrigger()
{
    return TrigIn(false) + kModesOff + LaMode(300, false) + Send(0, 412);
}

} // namespace

class TestKDN_LaCaptureTrigger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_standIn.isValid(), qPrintable(m_standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(m_standIn); }

    void roadOfEachKind_data();
    void roadOfEachKind();
    void roadsAreOnePerType();

private:
    TestHome m_home;
    StandInControl m_standIn;
};

void TestKDN_LaCaptureTrigger::roadOfEachKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("before");     // the record's type first
    QTest::addColumn<QString>("action"); // edit, apply, apply-keep (keeps the thresholds)
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("calls"); // ROAD: where the road is called
    QTest::addColumn<int>("typeAfter");
    QTest::addColumn<bool>("undone");      // sig_UpdateCaptureInfo told the toolbar
    QTest::addColumn<bool>("mappingTold"); // sig_UpdateMappingPort with the road's labels
    QTest::addColumn<int>("blockAfter");   // bytes of the device block afterwards

    const QStringList road{kRoad};
    // Protocol kind (type 8, LA mode 600), the road's block 20 bytes with the
    // external pin.
    QTest::newRow("protocol accepted") << 8 << 0 << "edit" << true
                                       << LaMode(600, true) + TrigIn(false) + kModesOn + road +
                                              QStringList{"paEnableExtPin(S, 1)"} + Send(0, 20)
                                       << 8 << false << false << 20;
    QTest::newRow("protocol cancelled, new type")
        << 8 << 0 << "edit" << false
        << LaMode(600, true) + TrigIn(false) + kModesOn + road + UndoToNoTrigger() << 0 << true << false
        << 412;
    QTest::newRow("protocol cancelled, same type")
        << 8 << 8 << "edit" << false << LaMode(600, true) + TrigIn(false) + kModesOn + road << 8 << false
        << false << 0;
    // The re-apply keeps the pin input the road's record uses, as the edit
    // does (the fake road's record is on the instrument's port).
    QTest::newRow("protocol re-applied") << 8 << 8 << "apply" << true
                                         << LaMode(600, true) + TrigIn(false) + road +
                                                QStringList{"paEnableExtPin(S, 1)"} + kModesOn + Send(0, 20)
                                         << 8 << false << true << 20;
    QTest::newRow("storage protocol re-applied keeping the thresholds")
        << 16 << 16 << "apply-keep" << true
        << LaMode(340, false) + TrigIn(false) + road + QStringList{"paEnableExtPin(S, 1)"} + kModesOn +
               Send(0, 20)
        << 16 << false << true << 20;
    // I2S (type 9, LA mode 670).
    QTest::newRow("I2S accepted") << 9 << 0 << "edit" << true
                                  << TrigIn(false) + LaMode(670, true) + kModesOn + road + Send(0, 20) << 9
                                  << false << false << 20;
    QTest::newRow("I2S cancelled, same type")
        << 9 << 9 << "edit" << false
        << TrigIn(false) + LaMode(670, true) + kModesOn + road + LaMode(670, true) + TrigIn(false) + road +
               kModesOn + Send(0, 20)
        << 9 << true << false << 20;
    // State machine (type 3): nothing is sent before the capture starts.
    QTest::newRow("state machine accepted")
        << 3 << 0 << "edit" << true << TrigIn(false) + road << 3 << false << false << 20;
    QTest::newRow("state machine re-applied")
        << 3 << 3 << "apply" << true << LaMode(300, true) + TrigIn(false) + road << 3 << false << false << 20;
    // Logic-analyzer kind with a dialog (type 1): the controller packs the
    // 412-byte block; the dialog's pass count is sent.
    QTest::newRow("LA dialog accepted")
        << 1 << 0 << "edit" << true << TrigIn(false) + road + LaMode(300, true) + kModesOff + Send(3, 412)
        << 1 << false << false << 412;
    QTest::newRow("LA dialog cancelled, new type")
        << 1 << 0 << "edit" << false << TrigIn(false) + road + UndoToNoTrigger() << 0 << true << false << 412;
    QTest::newRow("LA dialog cancelled, same type")
        << 1 << 1 << "edit" << false << TrigIn(false) + road + LaMode(300, true) + kModesOff + Send(0, 412)
        << 1 << false << false << 412;
    QTest::newRow("LA dialog re-applied")
        << 1 << 1 << "apply" << true << TrigIn(false) + kModesOff + road + LaMode(300, true) + Send(0, 412)
        << 1 << false << false << 412;
}

void TestKDN_LaCaptureTrigger::roadOfEachKind()
{
    QFETCH(int, type);
    QFETCH(int, before);
    QFETCH(QString, action);
    QFETCH(bool, accepted);
    QFETCH(QStringList, calls);
    QFETCH(int, typeAfter);
    QFETCH(bool, undone);
    QFETCH(bool, mappingTold);
    QFETCH(int, blockAfter);

    DeviceBindingFixture::Restore(m_standIn);
    m_standIn.configure(QStringLiteral("[device]\nmodel = 320\n"));
    QVERIFY(DeviceLib::Load());
    FakeLaCapturePage page;
    FakeCaptureTiming timing;
    KDN_LaCapture capture(&page, &timing);
    QVERIFY(DeviceLib::ConnectDevice(&page.slot, 0, 0, DeviceLib::ProductLine()));
    capture.setVMIndex(page.slot);

    FakeTriggerRoad road;
    road.result.accepted = accepted;
    road.result.block = QByteArray(20, '\x5A');
    road.result.extPin = true;
    road.result.channelLabels = QStringList{"SCL", "SDA"};
    road.result.triggerChannel = 5;
    road.passCount = 3;
    RegisterTriggerRoad(type, &road);
    const auto unregister = qScopeGuard([type] { RegisterTriggerRoad(type, nullptr); });

    TrigRecord &record = capture.TriggerRecord();
    record.TrigType = before;
    record.TrigPosition = 37;
    QSignalSpy info(&capture, &KDN_LaCapture::sig_UpdateCaptureInfo);
    QSignalSpy mapping(&capture, &KDN_LaCapture::sig_UpdateMappingPort);
    m_standIn.clearLog();
    QList<int> roadAt;
    road.onCall = [&] { roadAt << m_standIn.log().size(); };

    if (action == QLatin1String("edit"))
        capture.on_TriggerSetting(type, 0);
    else
        capture.ApplyTriggerSettings(action == QLatin1String("apply-keep"));

    QStringList got = m_standIn.log();
    for (int i = roadAt.size() - 1; i >= 0; --i)
        got.insert(roadAt[i], QLatin1String(kRoad));
    QStringList want;
    for (const QString &line : calls)
        want << QString(line).replace(QLatin1String("(S"), QStringLiteral("(%1").arg(page.slot));
    QCOMPARE(got, want);

    QCOMPARE(record.TrigType, typeAfter);
    QCOMPARE(record.TrigPosition, qint64(37));
    QCOMPARE(road.seenPosition, qint64(37));
    QCOMPARE(road.seenRate, capture.SampleRate());
    QCOMPARE(info.count() > 0, undone);
    QCOMPARE(mapping.count() > 0 && mapping.last().at(1).toStringList() == road.result.channelLabels,
             mappingTold);
    if (mappingTold) {
        QCOMPARE(mapping.last().at(0).toBool(), true);
        QCOMPARE(mapping.last().at(2).toInt(), 5);
    }
    QCOMPARE(capture.DeviceTrigBlock().size(), blockAfter);
    // An accepted protocol trigger is no longer pending.
    if (type == 8 && typeAfter == 8 && accepted && action == QLatin1String("edit"))
        QCOMPARE(record.Flags & TrigRecord::kProtocolPending, 0u);
}

// The table holds one road per type: a registration replaces the road of
// its type only, types outside 0 to 29 have none, and 0 and 6 have theirs.
void TestKDN_LaCaptureTrigger::roadsAreOnePerType()
{
    QVERIFY(TriggerRoad(0));
    QCOMPARE(TriggerRoad(6), TriggerRoad(0));
    QVERIFY(!TriggerRoad(1));
    QVERIFY(!TriggerRoad(-1));
    QVERIFY(!TriggerRoad(30));
    FakeTriggerRoad road;
    RegisterTriggerRoad(12, &road);
    RegisterTriggerRoad(30, &road);
    QCOMPARE(TriggerRoad(12), static_cast<LaTriggerRoad *>(&road));
    QVERIFY(!TriggerRoad(11));
    QVERIFY(!TriggerRoad(30));
    RegisterTriggerRoad(12, nullptr);
    QVERIFY(!TriggerRoad(12));
}

LUMIDEX_TEST_MAIN(TestKDN_LaCaptureTrigger)
#include "TestKDN_LaCaptureTrigger.moc"
