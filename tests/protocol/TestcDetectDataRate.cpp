// The data-rate detector on the stand-in: what it measures, what it sends
// the device, and how it rides out a lost device.

#include "TestBusDevice.h"
#include "TestSuites.h"

#include "protocol/core/cDetectDataRate.h"

#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// The programming of one capture, as the call log shows it.
QStringList Programming(int slot)
{
    // Text and order must match the log exactly, since CountRuns compares whole strings. The
    // threshold 1600 is the one Start sets, and both tests that use this list run on channel 0.
    const QString s = QString::number(slot);
    return {
        QStringLiteral("paSetSampleRate(%1, 50000000)").arg(s),
        QStringLiteral("paSetLAThresholdEx(%1, 1600, 0)").arg(s),
        QStringLiteral("paSendCmd(%1, 6, null, 0)").arg(s),
        QStringLiteral("paSetDDRParam(%1, 0, 1)").arg(s),
        QStringLiteral("paSetDDRParam(%1, 2, 4)").arg(s),
        QStringLiteral("paSetDDRParam(%1, 3, 0)").arg(s),
        QStringLiteral("paEnablePureLAMode(%1, 1)").arg(s),
        QStringLiteral("paEnableLAMode(%1, 0)").arg(s),
        QStringLiteral("paSetStateMode(%1, 1, 3)").arg(s),
        QStringLiteral("paSetStateMode(%1, 0, 2)").arg(s),
        QStringLiteral("paSetChMaskLo(%1, 1)").arg(s),
        QStringLiteral("paSetChMaskHi(%1, 0)").arg(s),
        QStringLiteral("paEnableExtPin(%1, 0)").arg(s),
        QStringLiteral("paSetBlockSize(%1, 2)").arg(s),
        QStringLiteral("paSetTimeOutValue(%1, 500)").arg(s),
        QStringLiteral("paSetPassCnt(%1, 0)").arg(s),
        QStringLiteral("paSendCmd(%1, 1, [1180 bytes], 1180)").arg(s),
        QStringLiteral("paInitReadQueue(%1, 2, 16)").arg(s),
    };
}

// Counts the places where the run stands unbroken in the log; one foreign call in between spoils
// the match. With 20 log lines and a run of 18, the start positions tried are 0, 1 and 2. A log
// shorter than the run gives 0.
int CountRuns(const QStringList &log, const QStringList &run)
{
    int count = 0;
    for (int i = 0; i + run.size() <= log.size(); ++i) {
        if (log.mid(i, run.size()) == run)
            ++count;
    }
    return count;
}

std::unique_ptr<cDetectDataRate> Start(int channel)
{
    // The 400 by 64 size comes back as the size of the drawn trace in measures115200Baud.
    std::unique_ptr<cDetectDataRate> detector(new cDetectDataRate(QSize(400, 64), 0, TestBusLayout::kLineBit));
    detector->SetChannel(channel);
    detector->SetThreshold(1600);
    // Starts from a value no test expects, so an Estimate() of 115200 later must have been set by
    // the running detector. The settings come before start(), because the thread may run at once.
    detector->SetEstimate(-2);
    detector->start();
    return detector;
}

// One pixel of exactly this colour is enough. The comparison includes alpha, which qRgb sets to
// 255, so a blended shade does not count.
bool HasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

class TestcDetectDataRate : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }
    void measures115200Baud();
    void quietChannelShowsNoRate();
    void lostDeviceIsProgrammedAgainWhenBack();
    void stopRightAfterTheStartHolds();
    void pulseTimeText_data();
    void pulseTimeText();

private:
    // Shared by the whole class, so its call log carries over from test to test. A test that
    // counts calls clears the log first.
    StandInControl standIn;
};

void TestcDetectDataRate::measures115200Baud()
{
    int slot = 0;
    QVERIFY(TestBusDevice::Connect(standIn, &slot, TestBusDevice::Uart115200()));
    // Drops the calls made while connecting, so the counts below cover the detector alone.
    standIn.clearLog();
    auto detector = Start(0);
    QSignalSpy updates(detector.get(), &cDetectDataRate::sig_UpdateWaveformUI);
    QTRY_COMPARE_WITH_TIMEOUT(detector->ShownRate(), 115200, 5000);
    // Compared without waiting: the estimate has to be in place by the time the rate is shown.
    QCOMPARE(detector->Estimate(), 115200);
    // The spy may have missed the first update, sent as the thread began:
    // the view keeps being updated while the rate is shown.
    QTRY_VERIFY_WITH_TIMEOUT(updates.count() >= 2, 5000);
    // The trace: yellow, 30 bit times wide.
    const QImage trace = detector->DrawView(detector->ShownRate(), 10).toImage();
    QCOMPARE(trace.size(), QSize(400, 64));
    QVERIFY(HasColour(trace, qRgb(255, 255, 0)));
    // Stop() has to return with the thread ended, as the next line checks at once. The log is read
    // after that, so its last two entries are the detector's closing calls, stop before queue
    // close.
    detector->Stop();
    QVERIFY(detector->isFinished());
    const QStringList log = standIn.log();
    // Programmed at the start and once more before the first read.
    QCOMPARE(CountRuns(log, Programming(slot)), 2);
    QCOMPARE(log.mid(log.size() - 2),
             (QStringList{QStringLiteral("paStop(%1)").arg(slot), QStringLiteral("paCloseReadQueue(%1)").arg(slot)}));
}

void TestcDetectDataRate::quietChannelShowsNoRate()
{
    int slot = 0;
    QVERIFY(TestBusDevice::Connect(standIn, &slot, TestBusDevice::Uart115200()));
    auto detector = Start(5);
    QSignalSpy updates(detector.get(), &cDetectDataRate::sig_UpdateWaveformUI);
    // Three updates give the detector time to work, so the -1 below is a result and not just the
    // state right after the start.
    QTRY_VERIFY_WITH_TIMEOUT(updates.count() >= 3, 5000);
    QCOMPARE(detector->ShownRate(), -1);
    // A flat white line.
    const QImage trace = detector->DrawView(detector->ShownRate(), 10).toImage();
    QVERIFY(HasColour(trace, qRgb(255, 255, 255)));
    QVERIFY(!HasColour(trace, qRgb(255, 255, 0)));
    detector->Stop();
}

void TestcDetectDataRate::lostDeviceIsProgrammedAgainWhenBack()
{
    int slot = 0;
    QVERIFY(TestBusDevice::Connect(standIn, &slot, TestBusDevice::Uart115200()));
    auto detector = Start(0);
    // The rate must be seen first; otherwise the -1 after the loss would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(detector->ShownRate(), 115200, 5000);
    standIn.setAttached(0, false);
    QTRY_COMPARE_WITH_TIMEOUT(detector->ShownRate(), -1, 5000);
    // Back again: the page's poll connects it into the same slot.
    standIn.setAttached(0, true);
    // Cleared before the device is connected again, so the programming counted at the end belongs
    // to the return and not to the first start.
    standIn.clearLog();
    // ConnectDevice gets the address of slot and could change it. The same number must come back,
    // as the detector keeps running on the slot it was started with.
    const int before = slot;
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 320, DeviceLib::ProductLine()));
    QCOMPARE(slot, before);
    QVERIFY(DeviceLib::SelectProtocol(slot, TestBusLayout::kReportedId));
    QTRY_COMPARE_WITH_TIMEOUT(detector->ShownRate(), 115200, 5000);
    detector->Stop();
    // One run here, against two for a normal start in measures115200Baud.
    QCOMPARE(CountRuns(standIn.log(), Programming(slot)), 1);
}

void TestcDetectDataRate::stopRightAfterTheStartHolds()
{
    int slot = 0;
    QVERIFY(TestBusDevice::Connect(standIn, &slot, TestBusDevice::Uart115200()));
    // The thread may not have begun when the panel replaces its detector.
    for (int i = 0; i < 20; ++i) {
        // A new detector per round, since how far the thread gets before Stop() varies with
        // timing. It is destroyed at the end of the round, so the thread has to be over by then.
        auto detector = Start(0);
        detector->Stop();
        QVERIFY(detector->isFinished());
        QVERIFY(!detector->IsGoing());
    }
}

void TestcDetectDataRate::pulseTimeText_data()
{
    QTest::addColumn<quint64>("ps");
    QTest::addColumn<QString>("text");
    // The input is in picoseconds: 8680000 / 1000000 gives 8.68 us. Trailing zeros are dropped, as
    // "2 ms" shows.
    QTest::newRow("8.68 us") << quint64(8680000) << "8.68 us";
    QTest::newRow("2 ms") << quint64(2000000000) << "2 ms";
    QTest::newRow("1.5 S") << quint64(1500000000000) << "1.5 S";
    QTest::newRow("12.345 ns") << quint64(12345) << "12.345 ns";
    // This row and the next mark the unit border: 999 stays in ps, 1000 becomes 1 ns.
    QTest::newRow("999 ps") << quint64(999) << "999 ps";
    QTest::newRow("1 ns") << quint64(1000) << "1 ns";
}

void TestcDetectDataRate::pulseTimeText()
{
    QFETCH(quint64, ps);
    QFETCH(QString, text);
    QCOMPARE(cDetectDataRate::FormatPulseTime(ps), text);
}

LUMIDEX_TEST_MAIN(TestcDetectDataRate)
#include "TestcDetectDataRate.moc"
