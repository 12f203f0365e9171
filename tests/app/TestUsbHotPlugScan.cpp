/*
 * Checks how a list of USB devices is turned into one decision: instrument arrived, loader
 * arrived, instrument gone, or nothing to do. Scan looks through the list and Decide compares the
 * finding with whether an instrument was attached before, so the table pairs each list with that
 * earlier state. It all works on plain values, with no USB hardware or backend involved.
 */
#include "TestSuites.h"

#include "app/core/UsbHotPlugScan.h"

#include <QtTest>

using Action = UsbHotPlugScan::Action;
// Test data columns are stored as variants, so both types must be known to the meta-type system
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(UsbHotPlugScan::Action)
Q_DECLARE_METATYPE(QList<platform::UsbDeviceId>)

class TestUsbHotPlugScan : public QObject
{
    Q_OBJECT

private slots:
    void identities();
    void decide_data();
    void decide();
};

void TestUsbHotPlugScan::identities()
{
    const platform::UsbDeviceId instrument{0x6D1E, 0x0100, "/sys/bus/usb/devices/1-1"};
    QCOMPARE(UsbHotPlugScan::LongIdentity(instrument), QString("vid_6d1e&pid_0100"));
    QCOMPARE(UsbHotPlugScan::ShortIdentity({0x04B4, 0x8613, ""}), QString("vid_04b4"));
    // Both numbers are padded to four hexadecimal digits in lower case: 0x1 becomes 0001 and 0xABC
    // becomes 0abc.
    QCOMPARE(UsbHotPlugScan::LongIdentity({0x1, 0xABC, ""}), QString("vid_0001&pid_0abc"));
}

void TestUsbHotPlugScan::decide_data()
{
    QTest::addColumn<QList<platform::UsbDeviceId>>("devices");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<Action>("action");

    const platform::UsbDeviceId instrument{0x6D1E, 0x0100, "/sys/1-1"};
    const platform::UsbDeviceId loader{0x04B4, 0x8613, "/sys/1-2"};
    const platform::UsbDeviceId otherProduct{0x6D1E, 0x0200, "/sys/1-3"};
    const platform::UsbDeviceId mouse{0x046D, 0xC077, "/sys/1-4"};
    using List = QList<platform::UsbDeviceId>;

    QTest::newRow("instrument arrives") << List{mouse, instrument} << false << Action::InstrumentArrived;
    QTest::newRow("loader arrives") << List{loader} << false << Action::LoaderArrived;
    // The instrument wins even when the loader is found first.
    QTest::newRow("loader and instrument") << List{loader, instrument} << false << Action::InstrumentArrived;
    QTest::newRow("another product of the maker") << List{otherProduct} << false << Action::None;
    QTest::newRow("only other devices") << List{mouse} << false << Action::None;
    QTest::newRow("instrument stays") << List{instrument, mouse} << true << Action::None;
    // A loader can turn into the instrument by re-enumerating, so while attached it must not be
    // reported as gone.
    QTest::newRow("loader counts as still present") << List{loader} << true << Action::None;
    QTest::newRow("instrument gone") << List{mouse} << true << Action::InstrumentGone;
    QTest::newRow("nothing left") << List{} << true << Action::InstrumentGone;
}

void TestUsbHotPlugScan::decide()
{
    QFETCH(QList<platform::UsbDeviceId>, devices);
    QFETCH(bool, attached);
    QFETCH(Action, action);
    QCOMPARE(UsbHotPlugScan::Scan(devices, attached).Decide(attached), action);
}

LUMIDEX_TEST_GUILESS_MAIN(TestUsbHotPlugScan)
#include "TestUsbHotPlugScan.moc"
