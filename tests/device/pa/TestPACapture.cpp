// PA analyzer runs on the stand-in, driven through the page double: what
// reaches the decoder and the record store, in which modes, how a run ends,
// and what it does with the device's faults.

#include "PAPageDouble.h"
#include "PARunFixture.h"
#include "PARunWait.h"
#include "StoreFileFaults.h"
#include "TestHome.h"
#include "TestSuites.h"

#include "device/pa/PACaptureUI.h"
#include "device/pa/paFileNonShare.h"
#include "instrument/StandInControl.h"
#include "waveform/core/vXDataStream.h"

#include <QBuffer>
#include <QFileInfo>
#include <QtEndian>
#include <QtTest>

namespace {

// Three frames repeated 200 times, one record per frame, so a direct decode of this traffic gives
// 600 records.
const char kTraffic[] = "seed 3\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20:e2 E; S 7F E\" gap=2-9 "
                        "repeat=200\n";
// Without end: the run goes on until it is stopped.
const char kEndless[] = "seed 5\n"
                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20 30 40 E\" gap=0-3 repeat=0\n";
// The block length the run asks for when it opens the device's read queue. The fault rows count
// their stream offsets in it, so both have to change together.
constexpr qint64 kBlock = 32768;
constexpr qint64 kMiB = 1048576;

// The decode calls since the spy was last cleared.
QVector<DecodeSpy::Call> RunCalls()
{
    return DecodeSpy::Calls();
}

} // namespace

class TestPACapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void recordsEqualTheStream();
    void twoSlotsDecodeTheirOwnStreams();
    void decodeModesOfARun();
    void unreadDataAtTheStopIsReadInModeOne();
    void stopBeforeTheFirstPass();
    void cancelGoesStraightToTheFlush();
    void readerPausedBeforeItStartsReadsNothing();
    void unreadPercent();
    void drainStopEndsOnAStreamWithoutPause_data();
    void drainStopEndsOnAStreamWithoutPause();
    void drainStopKeepsWhatTheDeviceStillGives();
    void lostDeviceEndsTheRun();
    void workFileOfARunIsRemoved();
    void runWithoutWorkFileDoesNotStart();
    void rateZeroIsRefused();
    void modeOutsideTheTableRunsAsAnalyzer();
    void refusedConfigurationBlockGivesNoPackets();
    void queueFaults_data();
    void queueFaults();
    void malformedRecords_data();
    void malformedRecords();
    void replayBlocks_data();
    void replayBlocks();

private:
    TestHome home;
    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;
};

void TestPACapture::initTestCase()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
    QVERIFY(home.isValid());
    // Connect registers the spy as well, but the late reader and replay tests select kSpyId
    // without ever connecting, so they depend on this registration.
    QVERIFY(DecodeSpy::Register());
}

// Qt Test calls this before each test function and before each data row, so no row sees the decode
// calls of the row before it.
void TestPACapture::init()
{
    DecodeSpy::Clear();
}

void TestPACapture::cleanupTestCase()
{
    DeviceBindingFixture::Restore(standIn);
}

void TestPACapture::recordsEqualTheStream()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kTraffic), qPrintable(standIn.lastError()));
    const std::vector<uint8_t> words = PARunFixture::Stream(kTraffic);
    const std::vector<PAReportRecord> expected = PARunFixture::Decode(words);
    // Fixes the size of the reference itself. Without it, traffic that failed to parse would give
    // an empty expectation, and a run that decoded nothing would match it.
    QCOMPARE(expected.size(), size_t(600));

    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    // The reference decode above went through the spy too. Left in place, its calls would satisfy
    // the wait below at once, and the stop could come before the reader's first pass, which leaves
    // nothing but the flush.
    DecodeSpy::Clear();
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    // The whole stream delivered, and the reader past its first pass.
    QVERIFY(WaitFor([&] { return standIn.paDelivered(slot) == qint64(words.size()) && !DecodeSpy::Calls().isEmpty(); }));
    // Delivered does not mean decoded. What the reader has not taken by now is read in mode 1
    // before the flush, which is why the records can be compared in full right after the end.
    page.Stop();
    QVERIFY(page.WaitForEnd());
    QVERIFY2(page.failures.isEmpty(), qPrintable(page.failures.join('\n')));
    QVERIFY(page.model.Records() == expected);
    // One run announces its start once and its end once, and releases the model's cache once.
    QCOMPARE(page.setRunningCount.load(), 1);
    QCOMPARE(page.clearRunningCount.load(), 1);
    QVERIFY(page.model.live);
    QCOMPARE(page.model.cacheReleases.load(), 1);
}

// The two traffic lines share no data byte and differ in rate and frame count, so a word that
// reached the wrong slot would show up in the records.
void TestPACapture::twoSlotsDecodeTheirOwnStreams()
{
    const QString traffic = QStringLiteral("seed 9\n"
                                           "pa-testbus A rate=115200 frames=\"S 01 02 E\" repeat=300 device=0\n"
                                           "pa-testbus B rate=57600 frames=\"S 0A 0B 0C E; S 0D E\" repeat=300 "
                                           "device=1\n");
    int first = DeviceLib::kNoSlot;
    QVERIFY2(PARunFixture::Connect(standIn, &first, traffic, DecodeSpy::kSpyId, 2, 0),
             qPrintable(standIn.lastError()));
    int second = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&second, 1, 320, DeviceLib::ProductLine()));
    QVERIFY(DeviceLib::SelectProtocol(second, DecodeSpy::kSpyId));
    QVERIFY(first != second);

    const std::vector<uint8_t> wordsA = PARunFixture::Stream(traffic, 0);
    const std::vector<uint8_t> wordsB = PARunFixture::Stream(traffic, 1);
    const std::vector<PAReportRecord> expectedA = PARunFixture::Decode(wordsA);
    const std::vector<PAReportRecord> expectedB = PARunFixture::Decode(wordsB);
    // Device 0 sends one frame 300 times; device 1 sends two frames 300 times, which makes 600
    // records.
    QCOMPARE(expectedA.size(), size_t(300));
    QCOMPARE(expectedB.size(), size_t(600));

    cProtocolModule moduleA;
    cProtocolModule moduleB;
    QVERIFY(ProtocolModule_Select(&moduleA, DecodeSpy::kSpyId));
    QVERIFY(ProtocolModule_Select(&moduleB, DecodeSpy::kSpyId));
    PAPageDouble pageA(first, &moduleA);
    PAPageDouble pageB(second, &moduleB);
    QVERIFY(pageA.Start(PACapture::AnalyzerMode));
    QVERIFY(pageB.Start(PACapture::AnalyzerMode));
    QVERIFY(pageA.WaitForRunning() && pageB.WaitForRunning());
    // Both runs write at the same time, so each needs a work file of its own; with a common name
    // their words would mix.
    QVERIFY(pageA.Worker()->CaptureFileName() != pageB.Worker()->CaptureFileName());
    // The spy cannot tell the two runs apart and still holds the reference decodes, so the models'
    // counts show here that each reader has passed its first pass.
    QVERIFY(WaitFor([&] {
        return standIn.paDelivered(first) == qint64(wordsA.size()) &&
               standIn.paDelivered(second) == qint64(wordsB.size()) && pageA.model.Count() > 0 &&
               pageB.model.Count() > 0;
    }));
    pageA.Stop();
    pageB.Stop();
    QVERIFY(pageA.WaitForEnd() && pageB.WaitForEnd());
    QVERIFY(pageA.model.Records() == expectedA);
    QVERIFY(pageB.model.Records() == expectedB);
}

void TestPACapture::decodeModesOfARun()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    // Some chunks in mode 2 first.
    QVERIFY(WaitFor([&] {
        // Only calls that carry data count, since a reader that has caught up with the writer also
        // makes empty passes in mode 2.
        int withData = 0;
        for (const DecodeSpy::Call &call : DecodeSpy::Calls())
            withData += call.mode == 2 && call.bytes > 0;
        return withData >= 2;
    }));
    page.Stop();
    QVERIFY(page.WaitForEnd());
    const QVector<DecodeSpy::Call> calls = RunCalls();
    QVERIFY(calls.size() >= 3);
    QCOMPARE(calls.first().mode, 3);
    QCOMPARE(calls.last().mode, 0);
    QCOMPARE(calls.last().bytes, qint64(0));
    // 3, then 2..., then 1..., then one 0.
    int phase = 3;
    int zeros = 0;
    // The mode may stay or fall but never rise: 3 2 2 1 0 passes, while 3 2 1 2 fails at the last
    // call, where 2 is above the phase 1. Mode 1 may be absent, as the reader may have nothing
    // left to read when the stop comes.
    for (int i = 1; i < calls.size(); ++i) {
        QVERIFY2(calls[i].mode <= phase || (phase == 3 && calls[i].mode == 2),
                 qPrintable(DecodeSpy::Modes()));
        phase = calls[i].mode;
        zeros += calls[i].mode == 0;
    }
    QCOMPARE(zeros, 1);
}

// Holds the reader back while the writer stores 10 MiB, then stops. The amount left unread at the
// stop is thus known exactly, and so are the sizes of the chunks read in mode 1.
void TestPACapture::unreadDataAtTheStopIsReadInModeOne()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, QStringLiteral("seed 1\n")), qPrintable(standIn.lastError()));
    standIn.setPaStream(PARunFixture::PacketWords(10 * kMiB));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    page.attachModel = false; // no pacing between the reader's chunks
    // The reader pauses after its first pass, before any data can come.
    page.onSetRunning = [](PACapture *worker) {
        WaitFor([] { return !DecodeSpy::Calls().isEmpty(); }, 10000);
        worker->OnPauseUIState();
    };
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(page.WaitForRunning());
    // Pausing the reader does not hold up the writer, so the whole stream reaches the work file
    // while the read position stays at 0.
    QVERIFY(WaitFor([&] { return page.Worker() && page.Worker()->WrittenBytes() == 10 * kMiB; }));
    QCOMPARE(page.Worker()->UnreadPercent(true), 100);
    // The stop has to be requested before the pause is lifted. In the other order the reader could
    // take its first chunks as an ordinary pass in mode 2, and the list of calls below would no
    // longer hold.
    page.Stop();
    page.Worker()->OnPauseUIState(); // the reader goes on, now stopping
    QVERIFY(page.WaitForEnd());
    standIn.setPaStream(QByteArray());
    // Empty passes in mode 2 may come before the pause; no data came then.
    QVector<DecodeSpy::Call> calls;
    // How many empty passes fit in before the pause depends on thread timing, so they are left out
    // of the comparison. A mode 2 call with data is kept and would break the expected count.
    for (const DecodeSpy::Call &call : RunCalls()) {
        if (call.mode != 2 || call.bytes != 0)
            calls << call;
    }
    QCOMPARE(calls.size(), 5);
    // The 10 MiB are split into chunks of at most 4 MiB: 4 + 4 + 2. The opening call in mode 3 and
    // the closing flush carry no data.
    const qint64 expected[][2] = {{3, 0}, {1, 4 * kMiB}, {1, 4 * kMiB}, {1, 2 * kMiB}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(calls[i].mode, int(expected[i][0]));
        QCOMPARE(calls[i].bytes, expected[i][1]);
    }
}

void TestPACapture::stopBeforeTheFirstPass()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    // The callback requests the stop on the worker during Start, so the reader finds it before
    // doing any pass.
    QVERIFY(page.Start(PACapture::AnalyzerMode, [](PACapture *worker) { worker->RequestStop(); }));
    QVERIFY(page.WaitForRunning());
    page.Stop();
    QVERIFY(page.WaitForEnd());
    const QVector<DecodeSpy::Call> calls = RunCalls();
    // Even the opening call in mode 3 is skipped, but the flush still comes. Code that relies on a
    // mode 3 call for its setup must cope with a flush that has none before it.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].mode, 0);
    QCOMPARE(calls[0].bytes, qint64(0));
}

void TestPACapture::cancelGoesStraightToTheFlush()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(WaitFor([&] { return DecodeSpy::Calls().size() >= 3; }));
    // The cancel goes ahead of the stop. After a stop alone the reader may already be working
    // through the unread data in mode 1, which is just what this test forbids.
    page.Worker()->CancelReading();
    page.Stop();
    QVERIFY(page.WaitForEnd());
    const QVector<DecodeSpy::Call> calls = RunCalls();
    for (const DecodeSpy::Call &call : calls)
        QVERIFY2(call.mode != 1, qPrintable(DecodeSpy::Modes()));
    QCOMPARE(calls.last().mode, 0);
    QCOMPARE(calls.last().bytes, qint64(0));
}

void TestPACapture::readerPausedBeforeItStartsReadsNothing()
{
    // A logger or monitor run pauses its reader before the capture begins;
    // a reader whose thread starts late must not take the capture file's
    // data in its first pass: they are read after the pause, as the stop's.
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    paFileNonShare file(home.path() + QStringLiteral("/late-reader.bin"), true);
    QVERIFY(file.IsOpen());
    const QByteArray words = PARunFixture::PacketWords(64 * 1024);
    QCOMPARE(file.Write(words.constData(), words.size()), qint32(words.size()));
    // The reader is built without a capture or a device: kNoSlot and a file filled beforehand are
    // enough, because its input is the file.
    auto *reader = new PACaptureUI(DeviceLib::kNoSlot, &module, PACapture::kReadSize, &file, PACapture::LoggerMode);
    // Not running yet: the request does not wait.
    reader->Pause().Request();
    QThread thread;
    reader->moveToThread(&thread);
    connect(&thread, &QThread::started, reader, &PACaptureUI::processReadAndUI);
    // The thread object belongs to the test's thread, which later blocks in wait() without running
    // events. A queued quit would never be delivered there and the wait would time out; a direct
    // one runs in the reader's thread as it finishes.
    connect(reader, &PACaptureUI::finished, &thread, &QThread::quit, Qt::DirectConnection);
    thread.start();
    QVERIFY(WaitFor([&] { return reader->Pause().Paused(); }));
    // The first pass is made although the pause was already requested, but it carries no data even
    // with 64 KiB waiting in the file.
    QCOMPARE(DecodeSpy::Modes(), QStringLiteral("3"));
    QCOMPARE(RunCalls().first().bytes, qint64(0));
    // Stop first, then lift: the reader wakes already stopping and takes the 65536 bytes in a
    // single mode 1 call instead of a mode 2 pass.
    reader->RequestStop();
    reader->Pause().Lift();
    QVERIFY(thread.wait(30000));
    // The reader lives in the other thread, so it may be deleted from here only because the wait
    // has shown that this thread has ended.
    delete reader;
    QCOMPARE(DecodeSpy::Modes(), QStringLiteral("3 1 0"));
    QCOMPARE(RunCalls().at(1).bytes, qint64(words.size()));
}

void TestPACapture::unreadPercent()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, QStringLiteral("seed 1\n")), qPrintable(standIn.lastError()));
    standIn.setPaStream(PARunFixture::PacketWords(1000));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    page.onSetRunning = [](PACapture *worker) {
        WaitFor([] { return !DecodeSpy::Calls().isEmpty(); }, 10000);
        worker->OnPauseUIState();
    };
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(page.WaitForRunning());
    QVERIFY(WaitFor([&] { return page.Worker()->WrittenBytes() == 1000; }));
    // Read position 0, write position 1,000.
    QCOMPARE(page.Worker()->UnreadPercent(true), 100);
    // The same two positions give 100 with true and 0 with false, so the argument matters and not
    // just the amount unread.
    QCOMPARE(page.Worker()->UnreadPercent(false), 0);
    // OnPauseUIState is a toggle: the call made from onSetRunning paused the reader, and this
    // second one lets it go on.
    page.Worker()->OnPauseUIState();
    QVERIFY(WaitFor([&] { return page.Worker()->UnreadPercent(true) == 0; }));
    // 1000 bytes are 250 words, which make 15 whole packets of 16 words. The 10 words left over
    // open a packet without an end word and add no record while the run is still going.
    QCOMPARE(page.model.Count(), qint64(1000 / 4 / 16));
    page.Stop();
    QVERIFY(page.WaitForEnd());
    standIn.setPaStream(QByteArray());
}

void TestPACapture::drainStopEndsOnAStreamWithoutPause_data()
{
    // How the device's status block (item 12) reads while the run drains.
    QTest::addColumn<uint>("faults");
    QTest::newRow("status as it is") << 0u;
    QTest::newRow("status cut short") << uint(StandInFaultShortReads);
    // Fields that claim data in the buffer for ever, behind a broken
    // signature word.
    QTest::newRow("status with a broken signature") << uint(StandInFaultInvalidFirmware);
}

// The traffic has no end and no pause, so a drain that waited for a quiet device would never
// finish. The run must end within 20 seconds whatever the status block says.
void TestPACapture::drainStopEndsOnAStreamWithoutPause()
{
    QFETCH(uint, faults);
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
    standIn.setFaults(faults);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(WaitFor([&] { return page.model.Count() > 100; }));
    // Clears what the start of the run logged, so that the list read afterwards holds the calls of
    // the stop.
    standIn.clearLog();
    page.Stop(true);
    // The result is kept and the faults are reset before it is checked: a failing QVERIFY returns
    // at once and would leave the faults switched on for the tests that follow.
    const bool ended = page.WaitForEnd(20000);
    standIn.setFaults(0);
    QVERIFY(ended);
    // The device was stopped and drained; the queue closed.
    const QStringList log = standIn.log({"paStop", "paCloseReadQueue"});
    // Two entries with paStop first mean that the queue is closed after the device has been
    // stopped; closed earlier, it could not hand over the blocks that the drain is there to
    // collect.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0], QStringLiteral("paStop(%1)").arg(slot));
    QCOMPARE(DecodeSpy::Calls().last().mode, 0);
}

void TestPACapture::drainStopKeepsWhatTheDeviceStillGives()
{
    // A paced device: after the drain stop its queue still hands the blocks
    // it holds. Every one of them reaches the work file and the decoder,
    // also those that come after the reader has caught up.
    const QString traffic = QString::fromLatin1(kEndless) + QStringLiteral("pa-pace 8000000\n");
    QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    qint64 written = 0;
    page.onSetRunning = [&](PACapture *worker) {
        // The byte count is taken when the worker signals its end, while the worker still exists.
        // The direct connection stores it in the emitting thread before the run goes further, and
        // the test reads it only after WaitForEnd.
        QObject::connect(worker, &PACapture::ClearRunning, worker, [&written, worker] { written = worker->WrittenBytes(); },
                         Qt::DirectConnection);
    };
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(WaitFor([&] { return page.model.Count() > 1000; }));
    page.Stop(true);
    QVERIFY(page.WaitForEnd());
    const qint64 delivered = standIn.paDelivered(slot);
    QVERIFY(delivered > 0);
    QCOMPARE(written, delivered);
    // The traffic is endless, so the reference is cut to exactly the bytes delivered. Without that
    // limit Stream would go on to its default of 64 MiB and give far more records.
    const std::vector<uint8_t> words = PARunFixture::Stream(traffic, 0, TestBusLayout::kDefaultRate, size_t(delivered));
    QCOMPARE(page.model.Count(), qint64(PARunFixture::Decode(words).size()));
}

void TestPACapture::lostDeviceEndsTheRun()
{
    const QString traffic = QString::fromLatin1(kEndless) + QStringLiteral("pa-fault lose-device block=5\n");
    QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
    // The device disappears at block 5, so the four blocks before it, 131072 bytes, must all be
    // decoded and nothing after them.
    std::vector<uint8_t> words = PARunFixture::Stream(QString::fromLatin1(kEndless), 0, TestBusLayout::kDefaultRate,
                                                      size_t(4 * kBlock));
    const std::vector<PAReportRecord> expected = PARunFixture::Decode(words);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    DecodeSpy::Clear();
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    // Nobody stops it: the run ends by itself and says why.
    QVERIFY(page.WaitForEnd());
    // A lost device is reported by its own flag and not as a failure text; the run still signals
    // its end once and still flushes.
    QVERIFY(page.deviceLost);
    QVERIFY(page.failures.isEmpty());
    QCOMPARE(page.clearRunningCount.load(), 1);
    QVERIFY(page.model.Records() == expected);
    const QVector<DecodeSpy::Call> calls = RunCalls();
    QCOMPARE(calls.last().mode, 0);
    QVERIFY(calls.size() >= 2);
}

void TestPACapture::workFileOfARunIsRemoved()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(page.WaitForRunning());
    // The name is asked for while the run is going, since the worker and its file may be gone
    // after the end.
    const QString file = page.Worker()->CaptureFileName();
    QVERIFY(file.startsWith(GetTempDirectory()));
    QVERIFY(QFileInfo::exists(file));
    page.Stop();
    QVERIFY(page.WaitForEnd());
    QVERIFY(!QFileInfo::exists(file));
}

void TestPACapture::runWithoutWorkFileDoesNotStart()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    standIn.clearLog();
    {
        // The block on the temp directory has to last until the run has ended, because the work
        // file is opened by the run and not by the test. Leaving the scope lifts it, also when a
        // check fails.
        TempRootBlocked blocked;
        // Start reports success even here. The failure comes later through the page's failure
        // list, without SetRunning ever being signalled.
        QVERIFY(page.Start(PACapture::AnalyzerMode));
        QVERIFY(page.WaitForEnd());
    }
    QCOMPARE(page.failures.size(), 1);
    QVERIFY2(page.failures[0].contains(QLatin1String("work file")), qPrintable(page.failures[0]));
    QCOMPARE(page.setRunningCount.load(), 0);
    // None of the device's setup calls was made, so the work file is opened before the device is
    // touched and a failure there leaves nothing to undo on it.
    QVERIFY(standIn.log({"paSetSampleRate", "paInitReadQueue", "paSendCmd"}).isEmpty());
    QVERIFY(DecodeSpy::Calls().isEmpty());
}

void TestPACapture::rateZeroIsRefused()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    // Select has to come first, as the rate is overwritten in the parameter block of the selected
    // module.
    ProtocolConfigBlock::Write<quint64>(PARunFixture::Block(module), ProtocolConfigBlock::SampleRateOffset, 0);
    PAPageDouble page(slot, &module);
    standIn.clearLog();
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(page.WaitForEnd());
    QCOMPARE(page.failures.size(), 1);
    QVERIFY2(page.failures[0].contains(QLatin1String("0 Hz")), qPrintable(page.failures[0]));
    QCOMPARE(page.setRunningCount.load(), 0);
    QVERIFY(standIn.log({"paSetSampleRate", "paInitReadQueue", "paSendCmd"}).isEmpty());
    QCOMPARE(page.model.Count(), qint64(0));
}

void TestPACapture::modeOutsideTheTableRunsAsAnalyzer()
{
    QVERIFY2(PARunFixture::Connect(standIn, &slot, kEndless), qPrintable(standIn.lastError()));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    standIn.clearLog();
    // 7 is not one of the run's modes. The run is neither refused nor failed but falls back to the
    // analyzer mode, as Mode() then shows.
    QVERIFY(page.Start(7));
    QVERIFY(page.WaitForRunning());
    QCOMPARE(page.Worker()->Mode(), int(PACapture::AnalyzerMode));
    QVERIFY(WaitFor([&] { return page.model.Count() > 0; }));
    page.Stop();
    QVERIFY(page.WaitForEnd());
    // The whole list is compared, so the queue was opened exactly once, and with the block length
    // kBlock.
    QCOMPARE(standIn.log({"paInitReadQueue"}), QStringList{QStringLiteral("paInitReadQueue(%1, 4096, 32768)").arg(slot)});
}

void TestPACapture::refusedConfigurationBlockGivesNoPackets()
{
    // The device's protocol entry takes 24-byte blocks; TestBus sends 20.
    DeviceBindingFixture::Restore(standIn);
    // Configured by hand because Connect would install the spy's usual device settings, and this
    // test needs a protocol entry whose block size does not match.
    QVERIFY(standIn.configure(QStringLiteral("[device]\nmodel = 320\nprotocol = %1, Spy, 12, 24, testbus\n")
                                  .arg(DecodeSpy::kSpyId)));
    QVERIFY(standIn.setTraffic(QString::fromLatin1(kEndless)));
    QVERIFY(DeviceLib::Load());
    slot = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 320, DeviceLib::ProductLine()));
    QVERIFY(DeviceLib::SelectProtocol(slot, DecodeSpy::kSpyId));
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(page.WaitForRunning());
    // Nothing is expected to arrive, so there is no condition to wait for; the fixed pause gives
    // unwanted packets time to show up.
    QTest::qWait(200);
    page.Stop();
    QVERIFY(page.WaitForEnd());
    QCOMPARE(standIn.paDelivered(slot), qint64(0));
    QVERIFY2(standIn.lastError().contains(QLatin1String("20 bytes")) &&
                 standIn.lastError().contains(QLatin1String("24")),
             qPrintable(standIn.lastError()));
    QCOMPARE(page.model.Count(), qint64(0));
    // The refusal does not end the run or count as a failure: it stays running without data until
    // the page stops it.
    QVERIFY(page.failures.isEmpty());
}

void TestPACapture::queueFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<qint64>("droppedFrom"); // the stream bytes that never arrive
    QTest::addColumn<qint64>("droppedTo");
    QTest::addColumn<qint64>("lengthDropped"); // device bytes the engine leaves out
    QTest::addColumn<bool>("lostMark");
    QTest::addColumn<qint64>("streamEnd"); // -1: the whole stream

    // The 3 surplus bytes are left out and counted as dropped, while the stream around them
    // arrives whole.
    QTest::newRow("length not a multiple of 4") << "pa-fault odd-length block=2 bytes=3" << 0ll << 0ll << 3ll
                                                << false << -1ll;
    QTest::newRow("length beyond the block size") << "pa-fault long-block block=2" << 0ll << 0ll << 64ll << false
                                                  << -1ll;
    // Here and in the null block row the faulty block brings no data, so nothing is counted as
    // dropped and the full stream is still expected.
    QTest::newRow("negative length") << "pa-fault negative-length block=2" << 0ll << 0ll << 0ll << false << -1ll;
    QTest::newRow("null block with a length") << "pa-fault null-block block=2" << 0ll << 0ll << 0ll << false
                                               << -1ll;
    // Blocks are counted from 1, so dropping two from block 3 on removes bytes 65536 up to, but
    // not including, 131072.
    QTest::newRow("blocks dropped, overflow bit") << "pa-fault drop block=3 count=2" << 2 * kBlock << 4 * kBlock
                                                  << 0ll << true << -1ll;
    // Only the first 131072 bytes are expected here; the reference is cut to that length.
    QTest::newRow("full device buffer") << "pa-fault full-buffer block=3" << 0ll << 0ll << 0ll << false
                                        << 4 * kBlock;
}

void TestPACapture::queueFaults()
{
    QFETCH(QString, fault);
    QFETCH(qint64, droppedFrom);
    QFETCH(qint64, droppedTo);
    QFETCH(qint64, lengthDropped);
    QFETCH(bool, lostMark);
    QFETCH(qint64, streamEnd);

    const QString base = QStringLiteral("seed 4\n"
                                        "pa-testbus TB rate=115200 frames=\"S 41 42 43 E; S 10 20 E\" repeat=8000\n");
    const QString traffic = base + fault + QLatin1Char('\n');
    QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
    std::vector<uint8_t> words = PARunFixture::Stream(base);
    // The faults strike within the first four blocks, so more than six blocks, 196608 bytes, leave
    // good data behind each of them to show that the run recovers.
    QVERIFY(qint64(words.size()) > 6 * kBlock);
    if (streamEnd >= 0)
        words.resize(size_t(streamEnd));
    if (droppedTo > droppedFrom) {
        words.erase(words.begin() + droppedFrom, words.begin() + droppedTo);
        // The first record after the gap says that data were lost.
        for (size_t i = size_t(droppedFrom); i + 4 <= words.size(); i += 4) {
            // Words are little-endian, so byte i + 3 holds the top bits. Words with bit 31 set are
            // passed over, and the first one without it gets bit 30. After the drop the search
            // begins at 65536, just behind the gap, and looks at byte 65539 first.
            if (!(words[i + 3] & 0x80)) {
                words[i + 3] |= 0x40;
                break;
            }
        }
    }
    const std::vector<PAReportRecord> expected = PARunFixture::Decode(words);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(page.WaitForRunning());
    const qint64 delivered = qint64(words.size()) + (droppedTo - droppedFrom);
    // The gap stands on both sides and cancels out: the wait ends when delivered and written bytes
    // both equal the length of the edited stream. The model is asked rather than the spy, which
    // still holds the calls of the reference decode.
    QVERIFY(WaitFor([&] {
        return standIn.paDelivered(slot) + (droppedTo - droppedFrom) == delivered &&
               page.Worker()->WrittenBytes() == qint64(words.size()) && page.model.Count() > 0;
    }));
    // The decoder takes 32-bit words, so one stray byte in the work file would shift all the words
    // behind it.
    QCOMPARE(page.Worker()->WrittenBytes() % 4, 0ll);
    QCOMPARE(page.Worker()->DroppedBytes(), lengthDropped);
    page.Stop();
    QVERIFY(page.WaitForEnd());
    QVERIFY(page.failures.isEmpty());
    const std::vector<PAReportRecord> records = page.model.Records();
    // Sizes are compared first because QCOMPARE prints both numbers, whereas the comparison of the
    // records only says that they differ.
    QCOMPARE(records.size(), expected.size());
    QVERIFY(records == expected);
    if (lostMark) {
        int lost = 0;
        for (const PAReportRecord &record : records)
            lost += record.values[TestBusLayout::TypeField].toInt() == TestBusLayout::Lost;
        // Two blocks in a row are missing, yet they form one gap and give one lost record.
        QCOMPARE(lost, 1);
    }
}

void TestPACapture::malformedRecords_data()
{
    QTest::addColumn<QString>("frames");
    QTest::newRow("unknown special kinds") << "S 41 special=9:0x123 42 E; special=0:7 S 43 E";
    QTest::newRow("seeded junk words") << "S 41 42 E; junk=40; S 43 E";
    QTest::newRow("a word as given") << "S 41 raw=0x2000F123 42 E; raw=0xFFFFFFFF";
    QTest::newRow("empty records and status") << "S 41 empty 42 E; status=0x812 S 43 E; analog1=0x400";
    QTest::newRow("the stream cut") << "S 41 42 E; S 43 cut 44 E";
}

// The reference is the decoder's own result for the same damaged words. The test therefore fixes
// that the run passes them on unchanged, not what the decoder should make of them.
void TestPACapture::malformedRecords()
{
    QFETCH(QString, frames);
    const QString traffic =
        QStringLiteral("seed 6\npa-testbus TB rate=115200 frames=\"%1\" repeat=50\n").arg(frames);
    QVERIFY2(PARunFixture::Connect(standIn, &slot, traffic), qPrintable(standIn.lastError()));
    const std::vector<uint8_t> words = PARunFixture::Stream(traffic);
    // Stream returns nothing when the traffic cannot be parsed, so a mistyped frames text fails
    // here instead of comparing two empty results.
    QVERIFY(!words.empty());
    const std::vector<PAReportRecord> expected = PARunFixture::Decode(words);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    PAPageDouble page(slot, &module);
    DecodeSpy::Clear();
    QVERIFY(page.Start(PACapture::AnalyzerMode));
    QVERIFY(WaitFor([&] { return standIn.paDelivered(slot) == qint64(words.size()) && !DecodeSpy::Calls().isEmpty(); }));
    page.Stop();
    QVERIFY(page.WaitForEnd());
    QVERIFY(page.model.Records() == expected);
}

void TestPACapture::replayBlocks_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("calls");
    // At an exact multiple of the block size no empty mode 2 call comes between the last block and
    // the flush.
    QTest::newRow("exactly 4 MiB") << 4 * kMiB << "3:0 2:4194304 0:0";
    QTest::newRow("4 MiB and 1 byte") << 4 * kMiB + 1 << "3:0 2:4194304 2:1 0:0";
    QTest::newRow("empty") << 0ll << "3:0 0:0";
}

void TestPACapture::replayBlocks()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, calls);
    // PacketWords fills whole words only and leaves a remainder as zeros. Asking for 3 bytes more
    // and cutting back makes the odd byte of the 4194305-byte row the first byte of a real word.
    QByteArray stored = PARunFixture::PacketWords(bytes + 3).left(int(bytes));
    QBuffer buffer(&stored);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    vXDataStream stream(&buffer);
    cProtocolModule module;
    QVERIFY(ProtocolModule_Select(&module, DecodeSpy::kSpyId));
    FakePADataModel model;
    PACapture replay(&module, &model, nullptr);
    // The full blocks plus one closing block, which may be short or empty: 4194304 and 4194305
    // bytes both give 2, and 0 bytes give 1.
    QCOMPARE(PACapture::BlockCount(quint64(bytes)), qint32(bytes >> 22) + 1);
    DecodeSpy::Clear();
    replay.BeginReplay();
    int full = 0;
    // True stands for a full block. The short or empty block that ends the stream returns false
    // and has already been decoded and flushed by then, so both 4 MiB rows count one full block.
    while (replay.FeedBlockFromStream(stream))
        ++full;
    QCOMPARE(full, int(bytes / (4 * kMiB)));
    // Feeding past the end is allowed. The calls are collected after this one, so a second flush
    // would show up in the comparison.
    QVERIFY(!replay.FeedBlockFromStream(stream));
    QStringList seen;
    for (const DecodeSpy::Call &call : DecodeSpy::Calls())
        seen << QStringLiteral("%1:%2").arg(call.mode).arg(call.bytes);
    QCOMPARE(seen.join(' '), calls);
    // 4194304 bytes make 65536 packets of 64 bytes; the single extra byte is no whole word and
    // adds no record.
    QCOMPARE(model.Count(), bytes / 4 / 16);
}

LUMIDEX_TEST_GUILESS_MAIN(TestPACapture)
#include "TestPACapture.moc"
