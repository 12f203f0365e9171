#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "device/core/ProbeKinds.h"

#include <QtTest>

// Probe kinds: their names, the device codes they come from, and the
// detection through the device binding on a simulated instrument.
class TestProbeKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }
    void namesAndCodes_data();
    void namesAndCodes();
    void detection_data();
    void detection();
    void noDeviceAsksNothing();

private:
    StandInControl standIn;
};

void TestProbeKinds::namesAndCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << 0 << "LA Probe";
    QTest::newRow("2") << 2 << 0 << "LA Probe";
    // Kinds do not follow the order of the codes: 3 gives 4 and 4 gives 3, and codes 1 and 2 share
    // kind 0.
    QTest::newRow("3") << 3 << 4 << "SD3.0 Probe";
    QTest::newRow("4") << 4 << 3 << "SD4.0 Probe";
    QTest::newRow("5") << 5 << 1 << "eMMC Probe";
    QTest::newRow("6") << 6 << 2 << "NAND Flash Probe";
    // A code outside 1 to 6 gives kind -1, whose name is "---".
    QTest::newRow("0 none") << 0 << -1 << "---";
    QTest::newRow("7 unknown") << 7 << -1 << "---";
    QTest::newRow("65535 unknown") << 65535 << -1 << "---";
}

void TestProbeKinds::namesAndCodes()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QCOMPARE(ProbeKinds::KindOfCode(code), kind);
    QCOMPARE(ProbeKindName(kind), name);
}

void TestProbeKinds::detection_data()
{
    QTest::addColumn<QString>("probes");
    QTest::addColumn<QVector<int>>("kinds");
    // Two probes are configured but four kinds are expected: positions without a probe are filled
    // with -1.
    QTest::newRow("LA and SD 3.0") << "1,3" << QVector<int>{0, 4, -1, -1};
    QTest::newRow("every kind") << "5,6,4,2" << QVector<int>{1, 2, 3, 0};
    QTest::newRow("codes outside 1..6") << "0,7,100,65535" << QVector<int>{-1, -1, -1, -1};
}

void TestProbeKinds::detection()
{
    QFETCH(QString, probes);
    QFETCH(QVector<int>, kinds);
    DeviceBindingFixture::Restore(standIn);
    // The configuration has to be in place before the library is loaded and the device connected,
    // since detection reads the probes set here.
    QVERIFY(standIn.configure("[device]\nmodel = 322\nprobes = " + probes + "\n"));
    QVERIFY(DeviceLib::Load());
    int slot = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 0, DeviceLib::ProductLine()));
    // The 7 is there beforehand to show that detection appends to the list and does not replace
    // it.
    QVector<int> found{7};
    QVERIFY(DetectProbeKinds(slot, 3, found));
    QCOMPARE(found, QVector<int>{7} + kinds);
    // A family without probe detection is not asked.
    standIn.clearLog();
    QVector<int> none;
    QVERIFY(!DetectProbeKinds(slot, 0, none));
    QVERIFY(none.isEmpty());
    QVERIFY(standIn.log().isEmpty());
    // ReadProbeKinds takes no family, so it asks the device directly and finds the same kinds for
    // the same slot.
    QVERIFY(ReadProbeKinds(slot, none));
    QCOMPARE(none, kinds);
}

void TestProbeKinds::noDeviceAsksNothing()
{
    DeviceBindingFixture::Restore(standIn);
    QVERIFY(DeviceLib::Load());
    standIn.clearLog();
    QVector<int> kinds;
    // Without a slot both functions must refuse before calling the library, even for family 3,
    // which does have detection.
    QVERIFY(!DetectProbeKinds(DeviceLib::kNoSlot, 3, kinds));
    QVERIFY(!ReadProbeKinds(DeviceLib::kNoSlot, kinds));
    QVERIFY(standIn.log().isEmpty());
    // A free slot: the device does not answer.
    QVERIFY(!ReadProbeKinds(4, kinds));
    QVERIFY(kinds.isEmpty());
}

LUMIDEX_TEST_APPLESS_MAIN(TestProbeKinds)
#include "TestProbeKinds.moc"
