/*
 * Checks how the device manager lists the connected instruments, hands out their serials and finds
 * a free one. Each test writes a device list through standIn, loads the device library and then
 * queries it with a manager of its own; the counts, records and serials it compares come from that
 * query. The order matters, as configuration and demo mode are set before the load. Restore() runs
 * before each test and after the last, because tests change state outside their manager, such as
 * demo mode and in-use marks.
 */
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "device/core/DemoMode.h"
#include "device/core/DeviceLib.h"
#include "device/core/cDeviceManager.h"

#include <QtTest>

class TestcDeviceManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void init() { DeviceBindingFixture::Restore(standIn); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void listsConnectedDevices();
    void unreadableRecordKeepsPositions();
    void atMostTenDevices();
    void demoModeListsNothing();
    void firstFreeDevice();
    void serialOutOfRange_data();
    void serialOutOfRange();

private:
    // Describes count devices whose models run from 320 to 323 and then repeat, with the position
    // in the serial: device 5 is model 321, SN-5.
    static QString Devices(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("[device]\nmodel = %1\nserial = SN-%2\n").arg(320 + i % 4).arg(i);
        return text;
    }

    StandInControl standIn;
};

void TestcDeviceManager::listsConnectedDevices()
{
    QVERIFY(standIn.configure(Devices(3)));
    QVERIFY(DeviceLib::Load());
    cDeviceManager manager;
    QCOMPARE(manager.queryDevices(), 3);
    QCOMPARE(manager.Count(), 3);
    // A query leaves the last device found selected, here position 2 of three.
    QCOMPARE(manager.SelectedIndex(), 2);
    QCOMPARE(manager.Record(1).SerialText(), QStringLiteral("SN-1"));
    QCOMPARE(manager.Record(2).ModelNumber, 322u);
    QString serial;
    QVERIFY(manager.GetSerial(2, serial));
    QCOMPARE(serial, QStringLiteral("SN-2"));
    QCOMPARE(manager.GetFirstSerial(serial), 0);
    QCOMPARE(serial, QStringLiteral("SN-0"));
}

void TestcDeviceManager::unreadableRecordKeepsPositions()
{
    QVERIFY(standIn.configure(Devices(3)));
    QVERIFY(DeviceLib::Load());
    // Device 0 answers five model queries; device 1 vanishes on its first.
    standIn.vanishAfter(6);
    cDeviceManager manager;
    // Two devices are readable but keep positions 0 and 2, so the count is no upper limit for a
    // position.
    QCOMPARE(manager.queryDevices(), 2);
    QCOMPARE(manager.SelectedIndex(), 2);
    QCOMPARE(manager.Record(0).SerialText(), QStringLiteral("SN-0"));
    QCOMPARE(manager.Record(1).SerialText(), QString());
    QCOMPARE(manager.Record(2).SerialText(), QStringLiteral("SN-2"));
}

void TestcDeviceManager::atMostTenDevices()
{
    QVERIFY(standIn.configure(Devices(12)));
    QVERIFY(DeviceLib::Load());
    cDeviceManager manager;
    QCOMPARE(manager.queryDevices(), 10);
    QCOMPARE(manager.SelectedIndex(), 9);
    // The last position asked for is 9: the query stops at ten instead of asking for all twelve.
    QCOMPARE(standIn.log({"paDevQueryID"}).last(), QStringLiteral("paDevQueryID(9)"));
}

void TestcDeviceManager::demoModeListsNothing()
{
    QVERIFY(standIn.configure(Devices(2)));
    SetDemoMode(true);
    QVERIFY(DeviceLib::Load());
    cDeviceManager manager;
    QCOMPARE(manager.queryDevices(), 0);
    QCOMPARE(manager.SelectedIndex(), 0);
    QString serial = QStringLiteral("untouched");
    // The result is 0 with no device too, just as when the first one is found; the emptied serial
    // tells the difference.
    QCOMPARE(manager.GetFirstSerial(serial), 0);
    QCOMPARE(serial, QString());
}

// A new page's instrument: the first listed one that neither another
// program nor a page of this one holds.
void TestcDeviceManager::firstFreeDevice()
{
    QVERIFY(standIn.configure(Devices(3) + QStringLiteral("[device]\nmodel = 320\nserial = SN-3\nin-use = yes\n")));
    QVERIFY(DeviceLib::Load());
    standIn.setInUse(0, true);
    cDeviceManager manager;
    QCOMPARE(manager.queryDevices(), 4);
    // Position 0 is marked in use and position 3 is configured so, which leaves 1 and 2 to be
    // taken in turn, then -1.
    QCOMPARE(manager.FirstFreeIndex(), 1);
    int first = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&first, 1, 320, DeviceLib::ProductLine()));
    QCOMPARE(manager.FirstFreeIndex(), 2);
    int second = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&second, 2, 320, DeviceLib::ProductLine()));
    QCOMPARE(manager.FirstFreeIndex(), -1);
    // A page that lets its instrument go frees it for the next one.
    QVERIFY(DeviceLib::paDisConnectDev(first, 0));
    QCOMPARE(manager.FirstFreeIndex(), 1);
    // Leaves no connection open for the next test.
    DeviceLib::paDisConnectDev(second, 0);
}

void TestcDeviceManager::serialOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("negative") << -1;
    // Position 3 is inside the table of ten but past the two listed devices, while 10 is past the
    // table itself.
    QTest::newRow("beyond the count") << 3;
    QTest::newRow("beyond the table") << 10;
}

void TestcDeviceManager::serialOutOfRange()
{
    QFETCH(int, index);
    QVERIFY(standIn.configure(Devices(2)));
    QVERIFY(DeviceLib::Load());
    cDeviceManager manager;
    QCOMPARE(manager.queryDevices(), 2);
    QString serial = QStringLiteral("untouched");
    QVERIFY(!manager.GetSerial(index, serial));
    // A refused position must leave the caller's text alone, unlike GetFirstSerial(), which
    // empties it.
    QCOMPARE(serial, QStringLiteral("untouched"));
}

LUMIDEX_TEST_GUILESS_MAIN(TestcDeviceManager)
#include "TestcDeviceManager.moc"
