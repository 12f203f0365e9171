// The stacking road of the acquisition controller on the instrument
// stand-in with a scripted scope: the LA starts only once the scope is
// armed, a stop ends the wait for it, the trigger input arms nothing, the
// records stay empty until the scope's data is read, a failed read and a
// scope gone between captures end the capture with its LA data and a
// warning, and a page file keeps every channel of an odd count.

#include "DeviceBindingFixture.h"
#include "DsoLinkFixture.h"
#include "FakeCaptureTiming.h"
#include "FakeLaCapturePage.h"
#include "ScriptedStackDso.h"
#include "StandInControl.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "device/core/KDN_LaCapture.h"
#include "dso/core/CurrentStackDso.h"
#include "trigger/core/LaTriggerTypes.h"
#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

constexpr qint64 kMiB = 1048576;

// Wires a controller to a fake page, hand-driven timers, two stores and a link to a scripted
// scope. Members are destroyed in reverse order, so capture, declared after the objects it was
// given pointers to, goes before them. A failed stacking is kept in stacked, and the tests check
// that before anything else.
struct RoadRig
{
    explicit RoadRig(StandInControl &standIn, const DsoScript &script = DsoScript(), int brand = DsoBrandTektronix)
        : log(ScriptedStackDso::Install(script))
    {
        DeviceBindingFixture::Restore(standIn);
        standIn.configure(QStringLiteral("[device]\nmodel = 320\n"));
        DeviceLib::Load();
        capture = std::make_unique<KDN_LaCapture>(&page, &timing);
        capture->SetStores(&store, &summary);
        capture->SetScopeLink(&link);
        stacked = StackOnLink(link, brand);
        // ConnectDevice writes the slot through the pointer, so setVMIndex may read it only after
        // success; a failed connect goes on without a bound device.
        if (DeviceLib::ConnectDevice(&page.slot, 0, 0, DeviceLib::ProductLine()))
            capture->setVMIndex(page.slot);
        page.memoryBytes = 2 * kMiB;
        capture->onMemoryChanged(&parent);
    }
    ~RoadRig()
    {
        // The controller goes first, so it can queue nothing more; the link then has up to 5 s to
        // finish its running call before the members are torn down.
        capture.reset();
        link.WaitIdle(5000);
    }
    // Ticks the controller's timers, letting the link's thread work between
    // ticks, until done() or the capture ended; false on time-out.
    bool TickUntil(const std::function<bool()> &done, int ms = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms)
                return false;
            // qWait runs the event loop, which lets results queued from the link's thread arrive;
            // when Tick returns false the round waits 5 ms more.
            if (!timing.Tick())
                QTest::qWait(5);
            QTest::qWait(2);
        }
        return true;
    }
    bool RunCapture()
    {
        // The spy has to exist before BeginCapture, or a signal sent during that call would be
        // lost.
        QSignalSpy finished(capture.get(), &KDN_LaCapture::ClearRunning);
        if (!capture->BeginCapture())
            return false;
        // A capture can turn inactive before ClearRunning arrives, so the signal then gets up to
        // 30 s more. The count is looked at first because QSignalSpy::wait sees just new signals
        // and would run into its time-out after one already caught.
        return TickUntil([&] { return finished.count() > 0 || !capture->IsCaptureActive(); }) &&
               (finished.count() > 0 || finished.wait(30000));
    }
    int RecordBytes(int record)
    {
        int count = 0;
        LA_DSO_CHANNEL *records = capture->GetDsoChannels(&count);
        // A record past the count gives -1, which keeps a missing record apart from an empty one
        // with 0 bytes.
        return record < count ? records[record].SampleBytes : -1;
    }

    std::shared_ptr<ScriptedStackDso::Shared> log;
    FakeLaCapturePage page;
    FakeCaptureTiming timing;
    WaveformStore store;
    ActivitySummaryStore summary;
    QWidget parent;
    DsoStackLink link;
    std::unique_ptr<KDN_LaCapture> capture;
    bool stacked = false;
};

} // namespace

class TestDsoStackRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }
    void cleanup()
    {
        CurrentStackDso::Set(nullptr);
        ScriptedStackDso::Uninstall();
    }

    void theLaStartsOnlyOnceTheScopeIsArmed()
    {
        DsoScript script;
        script.armedAfter = 4; // three polls 100 ms apart first
        RoadRig rig(standIn, script);
        QVERIFY(rig.stacked);
        QSignalSpy progress(rig.capture.get(), &KDN_LaCapture::UpdateCaptureProgress);
        standIn.clearLog();
        QVERIFY(rig.capture->BeginCapture());
        const QString laRun = QStringLiteral("laRun(%1)").arg(rig.page.slot);
        bool waitedForScope = false;
        QVERIFY(rig.TickUntil([&] {
            if (rig.capture->IsRunning())
                return true;
            if (standIn.log().contains(laRun))
                return true;
            // The spy keeps all signals so far, so a wait state reported between two rounds is
            // still found; the flag is never set back.
            for (const QList<QVariant> &p : progress)
                waitedForScope |= p.at(1).toInt() == LaStateWaitScope;
            return false;
        }));
        QVERIFY(waitedForScope);
        QVERIFY(standIn.log().contains(laRun));
        // Every poll that did not find the scope armed came before the LA's start.
        QCOMPARE(rig.log->Count(QStringLiteral("RunState")), 4);
        QVERIFY(rig.link.LastRunState() & StackDso::RunStateArmed);
        QCOMPARE(rig.log->guiCalls.load(), 0);
    }

    void stopEndsTheWaitForTheScope()
    {
        DsoScript script;
        // With this script the scope never reports itself armed, so nothing but the stop can end
        // the wait.
        script.armedAfter = -1;
        RoadRig rig(standIn, script);
        QVERIFY(rig.stacked);
        QSignalSpy unread(rig.capture.get(), &KDN_LaCapture::sig_CaptureUnread);
        standIn.clearLog();
        QVERIFY(rig.capture->BeginCapture());
        for (int i = 0; i < 5; ++i) {
            rig.timing.Tick();
            QTest::qWait(20);
        }
        QVERIFY(rig.timing.ScopeTimer()->active);
        rig.capture->RequestStop();
        // No tick and no event loop run between RequestStop and these checks, so the stop has to
        // end the capture within the call itself.
        QCOMPARE(unread.count(), 1);
        QVERIFY(!rig.timing.ScopeTimer()->active);
        QVERIFY(!rig.capture->IsCaptureActive());
        QVERIFY(!standIn.log().contains(QStringLiteral("laRun(%1)").arg(rig.page.slot)));
        QVERIFY(rig.link.WaitIdle(1000));
    }

    void theTriggerInputArmsNothing()
    {
        RoadRig rig(standIn);
        QVERIFY(rig.stacked);
        rig.capture->TriggerRecord().TrigType = LaTriggerTypes::kTriggerInput;
        standIn.clearLog();
        // Take empties the log, so the calls made while stacking do not show in the comparison at
        // the end.
        rig.log->Take();
        QVERIFY(rig.capture->BeginCapture());
        rig.timing.Tick();
        QVERIFY(standIn.log().contains(QStringLiteral("laRun(%1)").arg(rig.page.slot)));
        // The driver calls run on the link's thread; they must be over before the log is compared
        // as a whole. Neither Arm nor RunState may be in it.
        QVERIFY(rig.link.WaitIdle(2000));
        QCOMPARE(rig.log->Take(), QStringLiteral("SampleRate ClearState"));
    }

    void recordsHaveNoSamplesUntilTheScopeWasRead()
    {
        DsoScript script;
        script.readyAfter = 3;
        RoadRig rig(standIn, script);
        QVERIFY(rig.stacked);
        QVERIFY(rig.RunCapture());
        int count = 0;
        LA_DSO_CHANNEL *records = rig.capture->GetDsoChannels(&count);
        QCOMPARE(count, 4);
        QCOMPARE(records[3].SampleBytes, 1000);
        QCOMPARE(records[3].TriggerSample, 500);
        QVERIFY(records[3].Samples);

        // The next capture: empty from its start until the scope's data is read.
        QSignalSpy finished(rig.capture.get(), &KDN_LaCapture::ClearRunning);
        QVERIFY(rig.capture->BeginCapture());
        // Record 3 held 1000 bytes after the first capture, so a 0 here shows that BeginCapture
        // itself empties the records.
        for (int r = 0; r < 4; ++r)
            QCOMPARE(rig.RecordBytes(r), 0);
        bool emptyUntilRead = true;
        QVERIFY(rig.TickUntil([&] {
            // The log was not emptied, so the first capture already accounts for one
            // ReadWaveforms; below 2 the second capture has not read yet.
            if (rig.log->Count(QStringLiteral("ReadWaveforms")) < 2)
                emptyUntilRead &= rig.RecordBytes(0) == 0;
            return finished.count() > 0;
        }));
        QVERIFY(emptyUntilRead);
        QCOMPARE(rig.RecordBytes(0), 1000);
    }

    void aFailedReadEndsWithTheLaDataAndAWarning()
    {
        DsoScript script;
        script.readOk = false;
        // The read fails but hands over one channel: that record keeps its 1000 bytes, the next
        // stays at 0, and the capture still finishes with one warning.
        script.readChannels = 1;
        RoadRig rig(standIn, script);
        QVERIFY(rig.stacked);
        QSignalSpy warnings(rig.capture.get(), &KDN_LaCapture::sig_CaptureWarning);
        QVERIFY(rig.RunCapture());
        QCOMPARE(warnings.count(), 1);
        QCOMPARE(rig.RecordBytes(0), 1000);
        QCOMPARE(rig.RecordBytes(1), 0);
    }

    void aScopeGoneBetweenCapturesIsToldAndLeftOut()
    {
        RoadRig rig(standIn);
        QVERIFY(rig.stacked);
        QVERIFY(rig.RunCapture());
        // The scope goes away.
        DsoScript gone;
        gone.armOk = false;
        gone.connectedLater = false;
        // The living driver gets the new script, so the link keeps the scope it stacked and finds
        // out at the next capture that it does not answer.
        static_cast<ScriptedStackDso *>(CurrentStackDso::Get()->Driver())->Rescript(gone);
        rig.log->Take();
        QSignalSpy warnings(rig.capture.get(), &KDN_LaCapture::sig_CaptureWarning);
        QVERIFY(rig.RunCapture());
        QCOMPARE(warnings.count(), 1);
        QVERIFY(warnings.at(0).at(0).toString().contains(QStringLiteral("does not answer")));
        QCOMPARE(rig.log->Count(QStringLiteral("IsDataReady")), 0);
        QCOMPARE(rig.RecordBytes(0), 0);
    }

    void thePageFileKeepsEveryChannelOfAnOddCount()
    {
        DsoScript script;
        script.channels = 3;
        script.model = QStringLiteral("SCRIPT 3000");
        RoadRig rig(standIn, script, DsoBrandKelvaris);
        QVERIFY(rig.stacked);
        QVERIFY(rig.RunCapture());
        QByteArray bytes;
        {
            vXDataStream out(&bytes, QIODevice::WriteOnly);
            QVERIFY(rig.capture->WriteCaptureSettings(out, nullptr, false));
        }
        int count = 0;
        LA_DSO_CHANNEL *written = rig.capture->GetDsoChannels(&count);
        QCOMPARE(count, 3);

        FakeLaCapturePage page;
        // This controller has no scope link, stores or timing, so what it reports comes from the
        // bytes alone.
        KDN_LaCapture reopened(&page);
        QSignalSpy info(&reopened, &KDN_LaCapture::sig_UpdateDsoInfo);
        vXDataStream in(&bytes, QIODevice::ReadOnly);
        QVERIFY(reopened.ReadCaptureSettings(in, nullptr));
        int readCount = 0;
        LA_DSO_CHANNEL *read = reopened.GetDsoChannels(&readCount);
        // Three records go in and four come back; the last is a filler with no bytes and a scale
        // of 0.0.
        QCOMPARE(readCount, 4);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(read[r].SampleBytes, 2000);
            QCOMPARE(read[r].SampleFormat, int(DsoBrandKelvaris));
            QCOMPARE(QByteArray(static_cast<const char *>(read[r].Samples), 2000),
                     QByteArray(static_cast<const char *>(written[r].Samples), 2000));
        }
        QCOMPARE(read[3].SampleBytes, 0);
        QCOMPARE(read[3].MilliVoltsPerLevel, 0.0);
        QCOMPARE(reopened.Settings().scopeDescription, QStringLiteral("SCRIPT 3000"));
        QCOMPARE(info.count(), 1);
        QVERIFY(info.at(0).at(0).toString().contains(QStringLiteral("SCRIPT 3000")));
    }

private:
    TestHome home;
    StandInControl standIn;
};

LUMIDEX_TEST_MAIN(TestDsoStackRoad)
#include "TestDsoStackRoad.moc"
