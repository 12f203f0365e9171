// The user's Stop against each VISA driver family on the fake scope: a call
// that waits (for a reply that never comes, a scope that never arms, a
// serial scan whose ports never answer) ends soon after the driver's stop
// request is set from another thread, and a scan over an empty resource
// table ends at once without a scope.

#include "TestSuites.h"

#include "FakeScopeFamilies.h"
#include "FakeScopeServer.h"
#include "VisaSettingsFile.h"
#include "dso/core/StackDso.h"
#include "dso/core/StackDsoFactory.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

enum class StopWait
{
    ReplyNeverComes, // every command read, none answered
    NeverArmed,      // Arm, then the run state of a scope that never arms
    SerialScan,      // the USB road's serial ports, each reached but mute
};

// How long a wait may go on once the stop is set.
constexpr qint64 kStopBoundMs = 1000;
// When the stop comes, after the call has begun.
constexpr int kStopAfterMs = 300;

} // namespace

Q_DECLARE_METATYPE(StopWait)

class TestDsoStops : public QObject
{
    Q_OBJECT

private slots:
    void aStopEndsEachWait_data();
    void aStopEndsEachWait();
    void aScanOverAnEmptyTableFindsNothingAtOnce_data();
    void aScanOverAnEmptyTableFindsNothingAtOnce();
};

void TestDsoStops::aStopEndsEachWait_data()
{
    QTest::addColumn<QByteArray>("family");
    QTest::addColumn<int>("brand");
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<StopWait>("wait");
    struct Family
    {
        const char *name;
        int brand;
        const char *identity;
        bool armWaits; // Arm or RunState waits for the scope
        bool serial;   // its USB road scans the serial ports
    };
    const Family families[] = {
        {"tek", DsoBrandTektronix, "TEKTRONIX,TDS 2024C,C010101,CF:91.1CT FV:v2.16", true, true},
        {"lecroy", DsoBrandLeCroy, "*IDN LECROY,WS424,LCRY0101N00001,6.5.0", true, false},
        {"agilent", DsoBrandAgilent, "AGILENT TECHNOLOGIES,DSO-X 3034A,MY1,01", true, false},
        {"hameg", DsoBrandHameg, "HAMEG,HMO3054,1,1", false, true},
        {"rs", DsoBrandRohdeSchwarz, "Rohde&Schwarz,RTE,1317.2500k04/1,1", false, false},
    };
    for (const Family &f : families) {
        QTest::addRow("%s reply never comes", f.name)
            << QByteArray(f.name) << f.brand << QByteArray(f.identity) << StopWait::ReplyNeverComes;
        if (f.armWaits)
            QTest::addRow("%s never armed", f.name)
                << QByteArray(f.name) << f.brand << QByteArray(f.identity) << StopWait::NeverArmed;
        if (f.serial)
            QTest::addRow("%s serial scan", f.name)
                << QByteArray(f.name) << f.brand << QByteArray(f.identity) << StopWait::SerialScan;
    }
}

void TestDsoStops::aStopEndsEachWait()
{
    QFETCH(QByteArray, family);
    QFETCH(int, brand);
    QFETCH(QByteArray, identity);
    QFETCH(StopWait, wait);

    FakeScopeServer scope(fakescope::CreateFamily(family));
    QVERIFY(scope.Start());
    scope.SetIdentity(identity);
    VisaSettingsFile settings;
    settings.SetNetworkPort(scope.Port());
    if (wait == StopWait::SerialScan) {
        // Every port of the scan reaches the fake, which never answers.
        for (int port = 1; port <= 255; ++port)
            settings.AddResource("ASRL" + QByteArray::number(port) + "::INSTR", scope.Port());
        scope.SetFault(FakeScopeFault::NoReply);
    }
    QVERIFY(settings.Apply());
    std::unique_ptr<StackDso> dso(CreateStackDso(brand));
    QVERIFY(dso);
    if (wait != StopWait::SerialScan) {
        QVERIFY(dso->Connect(0x0100007F, DsoConnectionTcpIp));
        if (wait == StopWait::ReplyNeverComes)
            scope.SetFault(FakeScopeFault::NoReply);
        else
            scope.SetFault(FakeScopeFault::NeverArmed);
    }

    std::atomic<bool> done{false};
    bool result = true;
    std::thread call([&] {
        switch (wait) {
        case StopWait::ReplyNeverComes:
            result = dso->IsConnected();
            break;
        case StopWait::NeverArmed: {
            DsoArmOptions options;
            dso->Arm(&options);
            result = (dso->RunState() & StackDso::RunStateArmed) != 0;
            break;
        }
        case StopWait::SerialScan:
            result = dso->Connect(0, DsoConnectionUsb);
            break;
        }
        done = true;
    });
    QTest::qWait(kStopAfterMs);
    const bool endedEarly = done.load();
    QElapsedTimer clock;
    clock.start();
    dso->RequestStop(true);
    while (!done && clock.elapsed() < 30000)
        QThread::msleep(5);
    const qint64 afterStop = clock.elapsed();
    call.join();
    QVERIFY2(!endedEarly, "the call did not wait: the row does not show a wait");
    QVERIFY2(afterStop < kStopBoundMs,
             qPrintable(QStringLiteral("ended %1 ms after the stop").arg(afterStop)));
    QVERIFY(!result);
}

void TestDsoStops::aScanOverAnEmptyTableFindsNothingAtOnce_data()
{
    QTest::addColumn<int>("brand");
    QTest::newRow("tek") << int(DsoBrandTektronix);
    QTest::newRow("hameg") << int(DsoBrandHameg);
}

void TestDsoStops::aScanOverAnEmptyTableFindsNothingAtOnce()
{
    QFETCH(int, brand);
    VisaSettingsFile settings;
    QVERIFY(settings.Apply());
    std::unique_ptr<StackDso> dso(CreateStackDso(brand));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!dso->Connect(0, DsoConnectionUsb));
    QVERIFY(clock.elapsed() < kStopBoundMs);
    QCOMPARE(dso->LastError(), int(DsoErrorNotFound));
}

LUMIDEX_TEST_GUILESS_MAIN(TestDsoStops)
#include "TestDsoStops.moc"
