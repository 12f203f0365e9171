// A PA page's capture on the stand-in through TestBus, without widgets:
// the note rows, the line limit kept by the store, the repetition with its
// automatic saves, and a device that goes away.

#include "TestSuites.h"

#include "tests/device/pa/PARunFixture.h"
#include "TestHome.h"
#include "tests/device/pa/PARunWait.h"

#include "device/pa/PALoggerState.h"
#include "device/pa/PAMonitorState.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
const char kEndless[] = "seed 5\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20 30 40 E\" gap=0-3 repeat=0\n";

// Column 0 shows the time, so a module field is displayed one column further right than its own
// index.
QString LastColumnText(PADataModel &model, qint64 record)
{
    return model.DisplayText(record, model.NoteField() + 1);
}
} // namespace

class TestPACaptureSession : public QObject
{
    Q_OBJECT

private:
    TestHome home;
    StandInControl standIn;
    QTemporaryDir dir;
    int slot = DeviceLib::kNoSlot;

    // Member order matters: the session holds pointers to the four members above it, and members
    // are destroyed in reverse order, so it goes first while they still exist.
    struct Page
    {
        explicit Page(int slot, const QString &folder) : model(&module, folder)
        {
            // The module has to be selected before the model takes its columns, because the
            // columns come from the selected module.
            ProtocolModule_Select(&module, DecodeSpy::kSpyId);
            model.TakeModuleColumns();
            session.reset(new PACaptureSession(slot, &module, &model, &logger, &monitor));
        }
        // A failed QVERIFY leaves the test early with the run still going. Stop returns before the
        // run has ended, hence the wait; the null check covers the test that resets the session
        // itself.
        ~Page()
        {
            if (session && session->IsRunning()) {
                session->Stop();
                WaitFor([&] { return !session->IsRunning(); });
            }
        }
        cProtocolModule module;
        PADataModel model;
        PALoggerState logger;
        PAMonitorState monitor;
        std::unique_ptr<PACaptureSession> session;
    };

private slots:
    void initTestCase()
    {
        QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
        QVERIFY(home.isValid());
        // The spy module must be registered before a Page can select it by kSpyId.
        QVERIFY(DecodeSpy::Register());
        // The tests read End back out of a QSignalSpy, which stores signal arguments as QVariant
        // and needs the type registered.
        qRegisterMetaType<PACaptureSession::End>();
    }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    // A page closed during a run: the session's end waits for the run's
    // thread, so nothing writes into the page's model after it (the model
    // goes with the page right after).
    void endDuringARunWaitsForTheRun()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        Page page(slot, dir.path());
        QVERIFY(page.session->Start(PACaptureSettings()));
        // More than 200 packets prove that the run is busy writing rows when the session is
        // destroyed.
        QVERIFY(WaitFor([&] { return page.session->PacketCount() > 200; }));
        page.session.reset();
        const qint64 records = page.model.RecordCount();
        // Gives a late write time to show up as a changed record count.
        QTest::qWait(300);
        QCOMPARE(page.model.RecordCount(), records);
    }

    // A stop asked at once after the start, before the run's thread may
    // have begun: the run still ends (it once ran on, unstopped, when its
    // thread started after the stop).
    void stopRightAfterTheStartEndsTheRun()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        // Whether the thread or the stop comes first varies from run to run, so the race is tried
        // 20 times, each on a new Page; the run's number is the failure message.
        for (int run = 0; run < 20; ++run) {
            Page page(slot, dir.path());
            QSignalSpy ended(page.session.get(), &PACaptureSession::Ended);
            QVERIFY(page.session->Start(PACaptureSettings()));
            page.session->Stop();
            QVERIFY2(WaitFor([&] { return ended.count() == 1; }, 20000), qPrintable(QString::number(run)));
            QCOMPARE(ended[0][0].value<PACaptureSession::End>(), PACaptureSession::End::Stopped);
        }
    }

    void demoCaptureWritesItsNotes()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        Page page(slot, dir.path());
        page.session->SetDemo(true);
        QSignalSpy ended(page.session.get(), &PACaptureSession::Ended);
        QVERIFY(page.session->Start(PACaptureSettings()));
        QVERIFY(WaitFor([&] { return page.session->PacketCount() > 20; }));
        page.session->Stop();
        QVERIFY(WaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(ended[0][0].value<PACaptureSession::End>(), PACaptureSession::End::Stopped);
        PADataModel &m = page.model;
        const qint64 n = m.RecordCount();
        // A note is marked by time -1, whereas a packet's time is zero or more, as the last check
        // shows.
        QCOMPARE(m.Store().Copy(0).time, qint64(-1));
        QCOMPARE(m.Store().Copy(0).flags, quint8(1));
        QCOMPARE(LastColumnText(m, 0), QStringLiteral("*** Capture Started"));
        QCOMPARE(LastColumnText(m, 1), QStringLiteral("*** Demo mode"));
        QCOMPARE(LastColumnText(m, n - 1), QStringLiteral("*** Capture Stopped"));
        QCOMPARE(m.DisplayText(0, 0), QString()); // a note has no time
        // Three rows are notes (started, demo mode, stopped), so 28 records would mean 25 packets.
        QCOMPARE(page.session->PacketCount(), n - 3);
        QVERIFY(m.Store().Copy(2).time >= 0);
    }

    void lineLimitStopsTheCapture()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        Page page(slot, dir.path());
        QSignalSpy ended(page.session.get(), &PACaptureSession::Ended);
        PACaptureSettings settings;
        settings.lineLimit = PACaptureSettings::LineLimit(true, 2, 0);
        QCOMPARE(settings.lineLimit, 10000);
        int saves = 0;
        page.session->SetAutoSave([&] {
            ++saves;
            return true;
        });
        QVERIFY(page.session->Start(settings));
        QVERIFY(WaitFor([&] { return ended.count() == 1; }, 120000));
        QVERIFY(page.session->LimitReached());
        // 10,000 rows, the start note among them, then the stop note.
        QCOMPARE(page.model.RecordCount(), qint64(10001));
        // Row 0 is the start note and rows 1 to 9999 are packets, so the stop note, written past
        // the limit, has index 10000.
        QCOMPARE(LastColumnText(page.model, 10000), QStringLiteral("*** Capture Stopped"));
        QCOMPARE(saves, 1); // a limited capture is saved at its end
    }

    // Data the instrument lost (an overflow word) count in the run's lost
    // count ("E:"), one per loss.
    void lostDataCountsInTheLostCount()
    {
        // Two frames repeated 50 times give 100 packets, and the one marked lost adds one loss per
        // repetition, 50 in all.
        const QString traffic = QStringLiteral(
            "seed 5\npa-testbus TB rate=115200 frames=\"S 41 42 43 E; lost S 10 20 30 40 E\" gap=0-3 repeat=50\n");
        QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
        Page page(slot, dir.path());
        QSignalSpy ended(page.session.get(), &PACaptureSession::Ended);
        QVERIFY(page.session->Start(PACaptureSettings()));
        QVERIFY(WaitFor([&] { return page.session->PacketCount() >= 100; }));
        page.session->Stop();
        QVERIFY(WaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(page.session->PacketCount(), qint64(100));
        QCOMPARE(page.session->LostCount(), qint64(50));
    }

    void repeatCountEndsTheSeries()
    {
        QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
        Page page(slot, dir.path());
        QSignalSpy ended(page.session.get(), &PACaptureSession::Ended);
        QSignalSpy repeated(page.session.get(), &PACaptureSession::Repeated);
        PACaptureSettings settings;
        settings.lineLimit = 300;
        settings.repeat = true;
        settings.repeatCount = 3;
        QStringList firstNotes;
        // The save runs while the pass's rows are still in the model, so row 0 is that pass's own
        // opening note.
        page.session->SetAutoSave([&] {
            firstNotes << LastColumnText(page.model, 0);
            return true;
        });
        QVERIFY(page.session->Start(settings));
        QVERIFY(WaitFor([&] { return ended.count() == 1; }, 120000));
        // Repeated is emitted between passes, so three passes give two signals but three saves.
        QCOMPARE(repeated.count(), 2);
        QCOMPARE(page.session->AutoSaveCounter(), 3);
        QCOMPARE(firstNotes, (QStringList{"*** Repetitive 1 times", "*** Repetitive 2 times",
                                          "*** Repetitive 3 times"}));
    }

    void lostDeviceEndsWithItsNote()
    {
        // kEndless ends with a line break, so the fault becomes a line of its own in the traffic
        // text.
        const QString traffic = QString::fromLatin1(kEndless) + QStringLiteral("pa-fault lose-device block=5\n");
        QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
        Page page(slot, dir.path());
        QSignalSpy ended(page.session.get(), &PACaptureSession::Ended);
        PACaptureSettings settings;
        settings.repeat = true; // a series ends with the device
        int saves = 0;
        page.session->SetAutoSave([&] {
            ++saves;
            return true;
        });
        QVERIFY(page.session->Start(settings));
        QVERIFY(WaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(ended[0][0].value<PACaptureSession::End>(), PACaptureSession::End::DeviceLost);
        QCOMPARE(LastColumnText(page.model, page.model.RecordCount() - 1), QStringLiteral("*** Device Lost!!"));
        // Losing the device ends the series without calling the save callback, unlike a pass that
        // reaches its line limit.
        QCOMPARE(saves, 0);
    }
};

LUMIDEX_TEST_MAIN(TestPACaptureSession)
#include "TestPACaptureSession.moc"
