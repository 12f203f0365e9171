// PA monitor runs on the stand-in: the watch, the ways it ends, the
// transfer of the device memory into the work file and its faults.

#include "PAPageDouble.h"
#include "PARunFixture.h"
#include "PARunWait.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "instrument/StandInControl.h"

#include <QtEndian>
#include <QtTest>

namespace {

constexpr qint64 kMiB = 1048576;
// One packet of four records, 16 bytes, and no time words (a record every
// ten ticks): any window of whole packets decodes to whole packets.
const char kPackets[] = "seed 2\n"
                        "pa-testbus TB rate=100000000 frames=\"S 41 42 43 44 E\" repeat=0\n"
                        "pa-monitor step=1048576\n";

// The stream as it is, and with a trigger mark on the `packet`-th packet.
QString WithTrigger(int packet)
{
    return QStringLiteral("seed 2\n"
                          "pa-testbus A rate=100000000 frames=\"S 41 42 43 44 E\" repeat=%1\n"
                          "pa-testbus B rate=100000000 frames=\"trigger S 51 52 53 54 E; S 41 42 43 44 E\" repeat=1 "
                          "start=%2\n"
                          "pa-testbus C rate=100000000 frames=\"S 41 42 43 44 E\" repeat=0 start=%3\n"
                          "pa-monitor step=1048576\n")
        .arg(packet)
        .arg(packet * 40)
        .arg(packet * 40 + 80);
}

std::vector<uint8_t> Slice(const std::vector<uint8_t> &words, qint64 from, qint64 to)
{
    return std::vector<uint8_t>(words.begin() + from, words.begin() + to);
}

} // namespace

class TestPACaptureMonitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void withoutTriggerConditionFillsTheMemory();
    void triggerFillsTheMemoryThenStops();
    void triggerStopsAtOnce();
    void triggerThenWaitSeconds();
    void waitForStopTakesWhatTheDeviceHolds();
    void cancelInTheWatchTransfersNothing();
    void firmwareInformationWithoutSignature();
    void transferFaults_data();
    void transferFaults();

private:
    // A monitor page on a fresh device: memory `mib`, trigger position,
    // wait mode, triggered action.
    void Prepare(PAPageDouble &page, qint32 mib, qint32 position, qint32 waitMode, qint32 action);

    TestHome home;
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;
};

void TestPACaptureMonitor::initTestCase()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
    QVERIFY(home.isValid());
}

void TestPACaptureMonitor::init()
{
    DecodeSpy::Clear();
}

void TestPACaptureMonitor::cleanupTestCase()
{
    DeviceBindingFixture::Restore(standIn);
}

void TestPACaptureMonitor::Prepare(PAPageDouble &page, qint32 mib, qint32 position, qint32 waitMode, qint32 action)
{
    page.monitor.SetProtocolName(QStringLiteral("TestBus"));
    page.monitor.SetTriggerInfo(mib, position);
    page.monitor.SetWaitMode(waitMode, false, 0);
    page.monitor.SetTriggeredAction(action);
    page.monitor.SetWaitSeconds(1);
    page.monitor.SetDeviceMemoryBytes(1024 * kMiB);
}

void TestPACaptureMonitor::withoutTriggerConditionFillsTheMemory()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kPackets, DecodeSpy::kNoTriggerId),
             qPrintable(standIn.lastError()));
    const std::vector<uint8_t> words = PARunFixture::Stream(kPackets, 0, TestBusLayout::kDefaultRate, 2 * kMiB);
    const std::vector<PAReportRecord> expected = PARunFixture::Decode(words, DecodeSpy::kNoTriggerId);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kNoTriggerId));
    PAPageDouble page(slot, &module);
    Prepare(page, 2, 50, 1, PAMonitorState::FillThenStop);
    QVERIFY(page.Start(PACapture::MonitorMode));
    // Nobody stops it: the full memory ends the watch.
    QVERIFY(page.WaitForEnd());
    QVERIFY(page.monitor.NoTrigger());
    QCOMPARE(page.monitor.State(), qint32(PAMonitorState::MemoryFull));
    QCOMPARE(page.monitor.Transferred(), 2 * kMiB);
    QVERIFY(page.stopChecks >= 1);
    QCOMPARE(page.model.Count(), qint64(expected.size()));
    QVERIFY(page.model.Records() == expected);
}

void TestPACaptureMonitor::triggerFillsTheMemoryThenStops()
{
    const int packet = 200000; // 3.2 MB in
    const QString traffic = WithTrigger(packet);
    QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
    const std::vector<uint8_t> words = PARunFixture::Stream(traffic, 0, TestBusLayout::kDefaultRate, 8 * kMiB);
    const qint64 trigger = qint64(packet) * 16;
    QCOMPARE(words[size_t(trigger)], uint8_t(0x51));
    // 30 % before the trigger, then the memory full.
    const qint64 from = trigger - ((2 * kMiB * 30 / 100) & ~qint64(3));
    const std::vector<PAReportRecord> expected = PARunFixture::Decode(Slice(words, from, from + 2 * kMiB));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    Prepare(page, 2, 30, 1, PAMonitorState::FillThenStop);
    QVERIFY(page.Start(PACapture::MonitorMode));
    QVERIFY(page.WaitForEnd());
    QVERIFY(!page.monitor.NoTrigger());
    QCOMPARE(page.monitor.Transferred(), 2 * kMiB);
    QVERIFY(page.model.Records() == expected);
    // The watched phases, as the log of the stand-in has them.
    QVERIFY(!standIn.log({"laRead"}).isEmpty());
    QCOMPARE(DecodeSpy::Calls().last().mode, 0);
}

void TestPACaptureMonitor::triggerStopsAtOnce()
{
    const int packet = 40000;
    const QString traffic = WithTrigger(packet);
    QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    Prepare(page, 16, 10, 1, PAMonitorState::StopAtOnce);
    QVERIFY(page.Start(PACapture::MonitorMode));
    QVERIFY(page.WaitForEnd());
    // Stopped on the post-trigger phase: what was captured by then, less
    // than the memory.
    QVERIFY(page.stopChecks >= 1);
    QVERIFY(page.monitor.Transferred() > 0);
    QVERIFY(page.monitor.Transferred() < 16 * kMiB);
    const std::vector<PAReportRecord> records = page.model.Records();
    QCOMPARE(qint64(records.size()), page.monitor.Transferred() / 16);
    int triggerPackets = 0;
    for (const PAReportRecord &record : records)
        triggerPackets += record.values[TestBusLayout::FirstByteField].toInt() == 0x51;
    QCOMPARE(triggerPackets, 1);
}

void TestPACaptureMonitor::triggerThenWaitSeconds()
{
    const QString traffic = WithTrigger(40000);
    QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    Prepare(page, 64, 10, 1, PAMonitorState::WaitThenStop);
    QVERIFY(page.Start(PACapture::MonitorMode));
    QVERIFY(WaitFor([&] { return page.monitor.Counting(); }));
    QCOMPARE(page.stopChecks.load(), 0);
    // The window's half-second ticks: one second is two of them.
    page.monitor.HalfSecondTick();
    QCOMPARE(page.stopChecks.load(), 0);
    page.monitor.HalfSecondTick();
    QVERIFY(WaitFor([&] { return page.stopChecks > 0; }));
    QVERIFY(page.WaitForEnd());
    QVERIFY(page.model.Count() > 0);
}

void TestPACaptureMonitor::waitForStopTakesWhatTheDeviceHolds()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kPackets), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    Prepare(page, 4, 0, 0, PAMonitorState::FillThenStop);
    QVERIFY(page.Start(PACapture::MonitorMode));
    QVERIFY(WaitFor([&] { return page.monitor.MemoryFillPercent() >= 50; }));
    QCOMPARE(page.monitor.State(), qint32(PAMonitorState::Capturing));
    page.Stop();
    QVERIFY(page.WaitForEnd());
    // What the device held at the stop, in whole chunks of the transfer:
    // at least half the memory, at most all of it.
    const qint64 transferred = page.monitor.Transferred();
    QVERIFY2(transferred >= 2 * kMiB && transferred <= 4 * kMiB, qPrintable(QString::number(transferred)));
    const std::vector<PAReportRecord> records = page.model.Records();
    QVERIFY(qAbs(qint64(records.size()) - transferred / 16) <= 1);
    for (size_t i = 1; i + 1 < records.size(); ++i)
        QCOMPARE(records[i].values[TestBusLayout::CountField].toInt(), 4);
}

void TestPACaptureMonitor::cancelInTheWatchTransfersNothing()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kPackets), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    Prepare(page, 4, 0, 0, PAMonitorState::FillThenStop);
    QVERIFY(page.Start(PACapture::MonitorMode));
    QVERIFY(WaitFor([&] { return page.monitor.State() == PAMonitorState::Capturing; }));
    page.Worker()->CancelReading();
    page.Stop();
    QVERIFY(page.WaitForEnd());
    QVERIFY(standIn.log({"laRead"}).isEmpty());
    QCOMPARE(page.model.Count(), qint64(0));
    QCOMPARE(DecodeSpy::Calls().last().mode, 0);
}

void TestPACaptureMonitor::firmwareInformationWithoutSignature()
{
    // The device's firmware information lacks a signature word: it reads as
    // zeros (nothing captured, never stopped, never triggered). The user's
    // stop still ends the run, with nothing to transfer.
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kPackets), qPrintable(standIn.lastError()));
    standIn.setFaults(StandInFaultInvalidFirmware);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    Prepare(page, 4, 50, 1, PAMonitorState::FillThenStop);
    QVERIFY(page.Start(PACapture::MonitorMode));
    QVERIFY(WaitFor([&] { return page.monitor.State() == PAMonitorState::PreTrigger; }));
    QCOMPARE(page.monitor.MemoryFillPercent(), 0);
    page.Stop();
    const bool ended = page.WaitForEnd(20000);
    standIn.setFaults(0);
    QVERIFY(ended);
    QVERIFY(!page.deviceLost);
    QCOMPARE(page.monitor.Transferred(), 0ll);
    QCOMPARE(page.model.Count(), qint64(0));
    QCOMPARE(DecodeSpy::Calls().last().mode, 0);
}

void TestPACaptureMonitor::transferFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<uint>("faults");
    QTest::addColumn<qint64>("kept"); // bytes of the memory the run decodes
    QTest::addColumn<bool>("lost");

    const qint64 memory = 8 * kMiB;
    QTest::newRow("signature at byte 512") << "" << uint(StandInFaultFirmwareSecondHalf) << memory << false;
    QTest::newRow("more than asked") << "pa-fault laread-overrun chunk=1" << 0u << memory << false;
    QTest::newRow("a negative count") << "pa-fault laread-negative chunk=2" << 0u << memory << false;
    QTest::newRow("device lost mid-transfer") << "pa-fault lose-device at=5000000" << 0u << 5000000ll << true;
    QTest::newRow("no signature in the transfer") << "pa-fault laread-no-signature" << 0u << 0ll << false;
}

void TestPACaptureMonitor::transferFaults()
{
    QFETCH(QString, fault);
    QFETCH(uint, faults);
    QFETCH(qint64, kept);
    QFETCH(bool, lost);
    const QString traffic = QString::fromLatin1(kPackets) + fault + QLatin1Char('\n');
    QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic, DecodeSpy::kNoTriggerId),
             qPrintable(standIn.lastError()));
    standIn.setFaults(faults);
    const std::vector<uint8_t> words = PARunFixture::Stream(kPackets, 0, TestBusLayout::kDefaultRate, size_t(kept));
    const std::vector<PAReportRecord> expected = PARunFixture::Decode(words, DecodeSpy::kNoTriggerId);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kNoTriggerId));
    PAPageDouble page(slot, &module);
    // Without a trigger condition the device fills its memory from the start.
    Prepare(page, 8, 50, 1, PAMonitorState::FillThenStop);
    QVERIFY(page.Start(PACapture::MonitorMode));
    QVERIFY(page.WaitForRunning());
    // The watch ends once it sees the memory full (its own stop); the
    // transfer takes what the device held then, so the stop must not come
    // earlier, however slow the machine.
    QVERIFY(WaitFor([&] { return page.monitor.State() == PAMonitorState::MemoryFull || page.finished; }));
    page.Stop();
    QVERIFY(page.WaitForEnd());
    standIn.setFaults(0);
    QCOMPARE(bool(page.deviceLost), lost);
    QCOMPARE(page.monitor.Transferred(), kept);
    const std::vector<PAReportRecord> records = page.model.Records();
    QCOMPARE(records.size(), expected.size());
    QVERIFY(records == expected);
}

LUMIDEX_TEST_GUILESS_MAIN(TestPACaptureMonitor)
#include "TestPACaptureMonitor.moc"
