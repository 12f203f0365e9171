/*
 * Checks how UsbPresence turns device lists into signals. With a fake backend the tests change the
 * list and notify by hand; with the polling backend they rename folders in a temporary tree and
 * let the event loop find the change. In both cases the presence object compares the new list with
 * its old one and reports removals, arrivals and one final change signal. SignalLog is attached
 * after the presence object exists, so it hears only what happens from then on.
 */
#include "TestSuites.h"

#include "platform/FakeUsbBackend.h"
#include "platform/SysfsPollingUsbBackend.h"
#include "platform/UsbPresence.h"

#include <QtTest>

using namespace platform;

namespace {

const quint16 instrumentVendor = 0x6d1e;
const quint16 instrumentProduct = 0x0100;
const quint16 loaderVendor = 0x04b4;
const quint16 loaderProduct = 0x8613;

// Records the signals of one presence object in the order they came, each
// event with whether isAttached() agreed with it while the signal ran.
class SignalLog : public QObject
{
public:
    explicit SignalLog(UsbPresence *presence) : m_presence(presence)
    {
        // The connections are direct, as both objects live in one thread, so record() runs inside
        // the emit and sees the state the listener would see.
        connect(presence, &UsbPresence::deviceArrived, this,
                [this](const UsbDeviceId &device) { record('+', device); });
        connect(presence, &UsbPresence::deviceRemoved, this,
                [this](const UsbDeviceId &device) { record('-', device); });
        connect(presence, &UsbPresence::devicesChanged, this,
                [this] { entries.append(QStringLiteral("changed")); });
    }
    QStringList entries;

private:
    void record(char sign, const UsbDeviceId &device)
    {
        // Ids are padded to four hex digits and the bool prints as 1 or 0: an arrival of 0x6d1e,
        // 0x0100 gives "+6d1e:0100 1".
        entries.append(QStringLiteral("%1%2:%3 %4")
                           .arg(QLatin1Char(sign))
                           .arg(device.vendorId, 4, 16, QLatin1Char('0'))
                           .arg(device.productId, 4, 16, QLatin1Char('0'))
                           .arg(m_presence->isAttached(device.vendorId, device.productId)));
    }
    UsbPresence *m_presence;
};

// Puts a device entry in place in one step, so a poll never sees half of it.
void plugIn(const QString &root, const QString &entry, quint16 vendor, quint16 product)
{
    // Staged beside the root, not in it: the reader does not list it there, and a rename within
    // one file system is a single step.
    QDir staging(root + QStringLiteral("/../staging-") + entry);
    QVERIFY(staging.mkpath(QStringLiteral(".")));
    QFile vendorFile(staging.filePath(QStringLiteral("idVendor")));
    QVERIFY(vendorFile.open(QIODevice::WriteOnly));
    // Padding makes 0x0100 come out as "0100", where number() alone gives "100".
    vendorFile.write(QByteArray::number(vendor, 16).rightJustified(4, '0') + '\n');
    vendorFile.close();
    QFile productFile(staging.filePath(QStringLiteral("idProduct")));
    QVERIFY(productFile.open(QIODevice::WriteOnly));
    productFile.write(QByteArray::number(product, 16).rightJustified(4, '0') + '\n');
    productFile.close();
    // A rename fails if the target exists, so an entry has to be unplugged before another device
    // takes its place.
    QVERIFY(QDir().rename(staging.absolutePath(), root + QLatin1Char('/') + entry));
}

void unplug(const QString &root, const QString &entry)
{
    const QString gone = root + QStringLiteral("/../gone-") + entry;
    // Moved out of the root first, since deleting in place would let a poll see a device with one
    // id file gone.
    QVERIFY(QDir().rename(root + QLatin1Char('/') + entry, gone));
    // The moved folder is deleted so that the same entry can be unplugged a second time, as
    // polledSysfsTree() does.
    QVERIFY(QDir(gone).removeRecursively());
}

} // namespace

class TestUsbPresence : public QObject
{
    Q_OBJECT

private slots:
    void startListIsNotSignalled();
    void arrivalAndRemoval();
    void reEnumerationIsRemovalThenArrival();
    void notificationWithoutChangeIsSilent();
    void rescanCatchesMissedChange();
    void systemPresenceNeverFails();
    void systemBackendForSysfsTree();
    void polledSysfsTree();
};

void TestUsbPresence::startListIsNotSignalled()
{
    auto backend = std::make_unique<FakeUsbBackend>();
    // With false the list is stored and no notification goes out, so the device can only be known
    // from the list read at construction.
    backend->setDevices({{0x1d6b, 0x0002, QStringLiteral("usb1")}}, false);
    UsbPresence presence(std::move(backend), nullptr);
    QCOMPARE(presence.attachedDevices().size(), 1);
    QVERIFY(presence.isAttached(0x1d6b, 0x0002));
    QVERIFY(!presence.isAttached(0x1d6b, 0x0003));
    QCOMPARE(presence.backendName(), QStringLiteral("fake"));
}

void TestUsbPresence::arrivalAndRemoval()
{
    auto owned = std::make_unique<FakeUsbBackend>();
    // The pointer is taken before the move; presence owns the backend from then on, and the
    // pointer is good only while presence lives.
    FakeUsbBackend *fake = owned.get();
    UsbPresence presence(std::move(owned), nullptr);
    SignalLog log(&presence);
    QSignalSpy arrived(&presence, &UsbPresence::deviceArrived);

    fake->addDevice(instrumentVendor, instrumentProduct, QStringLiteral("1-1"));
    QCOMPARE(log.entries, QStringList({QStringLiteral("+6d1e:0100 1"), QStringLiteral("changed")}));
    QCOMPARE(arrived.size(), 1);
    const UsbDeviceId device = arrived.at(0).at(0).value<UsbDeviceId>();
    QCOMPARE(device.sysPath, QStringLiteral("1-1"));
    QVERIFY(presence.isAttached(instrumentVendor, instrumentProduct));
    QVERIFY(presence.isVendorAttached(instrumentVendor));

    log.entries.clear();
    fake->addDevice(0x046d, 0xc077, QStringLiteral("2-1"));
    fake->removeDevice(QStringLiteral("1-1"));
    // The flag after the removal is 0: the list is already updated when the signal runs. Each of
    // the two calls ends with its own change signal.
    QCOMPARE(log.entries, QStringList({QStringLiteral("+046d:c077 1"), QStringLiteral("changed"),
                                       QStringLiteral("-6d1e:0100 0"), QStringLiteral("changed")}));
    QVERIFY(!presence.isAttached(instrumentVendor, instrumentProduct));
    QCOMPARE(presence.attachedDevices().size(), 1);
}

void TestUsbPresence::reEnumerationIsRemovalThenArrival()
{
    // After its firmware download the loader comes back on the same port as
    // the instrument: the listener must hear both.
    auto owned = std::make_unique<FakeUsbBackend>();
    FakeUsbBackend *fake = owned.get();
    fake->setDevices({{loaderVendor, loaderProduct, QStringLiteral("1-4")}}, false);
    UsbPresence presence(std::move(owned), nullptr);
    QVERIFY(presence.isVendorAttached(loaderVendor));
    SignalLog log(&presence);

    // The path stays "1-4" and only the ids change, so a comparison by path alone would miss it.
    // One notification gives both events but a single change signal.
    fake->setDevices({{instrumentVendor, instrumentProduct, QStringLiteral("1-4")}});
    QCOMPARE(log.entries, QStringList({QStringLiteral("-04b4:8613 0"), QStringLiteral("+6d1e:0100 1"),
                                       QStringLiteral("changed")}));
    QVERIFY(!presence.isVendorAttached(loaderVendor));
}

void TestUsbPresence::notificationWithoutChangeIsSilent()
{
    auto owned = std::make_unique<FakeUsbBackend>();
    FakeUsbBackend *fake = owned.get();
    fake->setDevices({{loaderVendor, loaderProduct, QStringLiteral("1-4")}}, false);
    UsbPresence presence(std::move(owned), nullptr);
    SignalLog log(&presence);
    // Counted after construction, which may enumerate by itself; the one extra enumeration then
    // comes from notify().
    const int before = fake->enumerationCount();
    fake->notify();
    QCOMPARE(fake->enumerationCount(), before + 1);
    QVERIFY(log.entries.isEmpty());
}

void TestUsbPresence::rescanCatchesMissedChange()
{
    auto owned = std::make_unique<FakeUsbBackend>();
    FakeUsbBackend *fake = owned.get();
    UsbPresence presence(std::move(owned), nullptr);
    SignalLog log(&presence);
    fake->setDevices({{instrumentVendor, instrumentProduct, QStringLiteral("1-1")}}, false);
    // Nothing is heard before rescan(), which reads the backend and signals before it returns.
    QVERIFY(log.entries.isEmpty());
    presence.rescan();
    QCOMPARE(log.entries, QStringList({QStringLiteral("+6d1e:0100 1"), QStringLiteral("changed")}));
}

void TestUsbPresence::systemPresenceNeverFails()
{
    UsbPresence presence;
    QVERIFY(!presence.backendName().isEmpty());
    for (const UsbDeviceId &device : presence.attachedDevices())
        QVERIFY(!device.sysPath.isEmpty());

    UsbPresence nothing(nullptr, nullptr);
    QCOMPARE(nothing.backendName(), QStringLiteral("none"));
    QVERIFY(nothing.attachedDevices().isEmpty());

    QTemporaryDir dir;
    const std::unique_ptr<UsbBackend> missing =
        UsbPresence::systemBackend(dir.filePath(QStringLiteral("none")));
    // The root does not exist, and still a usable backend comes back rather than null, with an
    // empty list.
    QVERIFY(missing->enumerate().isEmpty());
}

void TestUsbPresence::systemBackendForSysfsTree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("devices"));
    QVERIFY(QDir().mkpath(root));
    plugIn(root, QStringLiteral("1-1"), instrumentVendor, instrumentProduct);
    const std::unique_ptr<UsbBackend> backend = UsbPresence::systemBackend(root);
    // udev where a daemon runs, else polling; both list the given tree.
    QVERIFY2(backend->name() == QLatin1String("udev") || backend->name() == QLatin1String("sysfs polling"),
             qPrintable(backend->name()));
    const QList<UsbDeviceId> devices = backend->enumerate();
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.at(0).vendorId, instrumentVendor);
}

void TestUsbPresence::polledSysfsTree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("devices"));
    QVERIFY(QDir().mkpath(root));
    plugIn(root, QStringLiteral("usb1"), 0x1d6b, 0x0002);
    QVERIFY(QDir().mkpath(root + QStringLiteral("/1-0:1.0")));

    UsbPresence presence(std::make_unique<SysfsPollingUsbBackend>(root, 10), nullptr);
    QCOMPARE(presence.backendName(), QStringLiteral("sysfs polling"));
    QCOMPARE(presence.attachedDevices().size(), 1);
    QSignalSpy changed(&presence, &UsbPresence::devicesChanged);
    QSignalSpy arrived(&presence, &UsbPresence::deviceArrived);
    QSignalSpy removed(&presence, &UsbPresence::deviceRemoved);

    plugIn(root, QStringLiteral("1-1"), loaderVendor, loaderProduct);
    // The wait ends as soon as the signal comes. Because devicesChanged is emitted last, the
    // arrival is already in its spy by then.
    QVERIFY(changed.wait(10000));
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(arrived.at(0).at(0).value<UsbDeviceId>().sysPath, root + QStringLiteral("/1-1"));
    QVERIFY(presence.isAttached(loaderVendor, loaderProduct));
    QVERIFY(removed.isEmpty());

    // Re-enumeration on the same port; a poll may fall between the two steps.
    unplug(root, QStringLiteral("1-1"));
    plugIn(root, QStringLiteral("1-1"), instrumentVendor, instrumentProduct);
    // Waits for the end state and not for a signal count: the swap may reach the listener as one
    // change or as two, but gives one removal and one arrival either way.
    QTRY_VERIFY_WITH_TIMEOUT(presence.isAttached(instrumentVendor, instrumentProduct), 10000);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(0).value<UsbDeviceId>().vendorId, loaderVendor);
    QCOMPARE(arrived.size(), 2);
    QCOMPARE(arrived.at(1).at(0).value<UsbDeviceId>().vendorId, instrumentVendor);

    unplug(root, QStringLiteral("1-1"));
    // Spies keep earlier signals, so the loader's removal is still entry 0 and the instrument's is
    // entry 1.
    QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 2, 10000);
    QCOMPARE(removed.at(1).at(0).value<UsbDeviceId>().vendorId, instrumentVendor);
    QVERIFY(!presence.isVendorAttached(instrumentVendor));
    QCOMPARE(presence.attachedDevices().size(), 1);
}

LUMIDEX_TEST_GUILESS_MAIN(TestUsbPresence)
#include "TestUsbPresence.moc"
