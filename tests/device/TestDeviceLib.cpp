/*
 * Tests the binding DeviceLib against a controllable device library: settings text describes the
 * attached devices, and the library logs the calls it receives as lines of text. Many tests load
 * the binding, clear the log, make a call and compare the log, which pins down the order of
 * library calls as well as the results. The binding's state is static and outlives a test, so it
 * is restored before each one. Real devices have ids from 0 up, demo models the negated model
 * number, and connections live in numbered slots that pages hold on to.
 */
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "device/core/DemoMode.h"
#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Builds one [device] section. It ends in a newline, so several sections can be joined into
// settings with more than one device. An empty serial leaves that line out altogether.
QString OneDevice(int model, const QString &serial = QString(), int usb = 3)
{
    QString text = QStringLiteral("[device]\nmodel = %1\nusb = %2\n").arg(model).arg(usb);
    if (!serial.isEmpty())
        text += QStringLiteral("serial = %1\n").arg(serial);
    return text;
}

bool AllZero(const void *data, size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i])
            return false;
    }
    return true;
}

// Searches just the field itself, so a text that fills it without a terminator gives false instead
// of running on into the next member.
bool Terminated(const char *field, size_t size)
{
    return std::memchr(field, 0, size) != nullptr;
}

// Filter for the log: of the calls made by the probe, these two show the product line and the
// protocol id it settled on.
const QStringList kProbeCalls = {QStringLiteral("paConnectDev"), QStringLiteral("paSelectProtocol")};

} // namespace

class TestDeviceLib : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loadBindsEveryEntryPointAndProbes();
    void probeMapsModelToProductLine_data();
    void probeMapsModelToProductLine();
    void secondLoadDoesNothing();
    void demoModeHidesRealDevices();
    void missingLibraryToldOnce();
    void missingEntryPointsForwardNothing();

    void selectProtocolMapsIds_data();
    void selectProtocolMapsIds();
    void selectProtocolExPassesRate();
    void eleventhConnectFails();
    void failedConnectFreesSlot_data();
    void failedConnectFreesSlot();
    void connectAgainGivesUpHeldSlot();
    void reloadKeepsPagesOnTheirSlots();
    void reloadWithoutTheDeviceKeepsSlotReserved();
    void disconnectOutsideSlotsNeverReachesLibrary_data();
    void disconnectOutsideSlotsNeverReachesLibrary();

    void recordsOfDevicesAndDemoModels();
    void firmwareBlock_data();
    void firmwareBlock();
    void misbehaviour_data();
    void misbehaviour();
    void callsFromSeveralThreads();

private:
    // Loads the binding over `settings` and connects demo model 303; the log
    // starts empty after it.
    int LoadWithDemoSlot(const QString &settings)
    {
        // Stays kNoSlot if configuring, loading or connecting fails, which is what callers check.
        // The probe has released its slot by then, so the demo model gets slot 0.
        int slot = DeviceLib::kNoSlot;
        if (standIn.configure(settings) && DeviceLib::Load())
            DeviceLib::ConnectDevice(&slot, -303, 303, DeviceLib::ProductLine());
        standIn.clearLog();
        return slot;
    }

    StandInControl standIn;
};

void TestDeviceLib::initTestCase()
{
    QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString()));
}

void TestDeviceLib::init()
{
    // Runs before each test: the binding is static, and a library still loaded would turn the next
    // Load into a no-op.
    DeviceBindingFixture::Restore(standIn);
}

void TestDeviceLib::cleanupTestCase()
{
    DeviceBindingFixture::Restore(standIn);
}

void TestDeviceLib::loadBindsEveryEntryPointAndProbes()
{
    QVERIFY(standIn.configure(OneDevice(320, QStringLiteral("SN-A"))));
    QVERIFY(DeviceLib::Load());
    QVERIFY(DeviceLib::IsLoaded());
    QCOMPARE(DeviceLib::MissingEntryPoints(), QStringList());
    QCOMPARE(DeviceLib::RealDeviceCount(), 1);
    QCOMPARE(DeviceLib::ProductLine(), 3u);

    // The probe in full. Item 3 is asked with 1, 2 and 3 as last argument and the remaining items
    // with 3 alone, the value ProductLine() then reports. Protocol selection is framed by
    // switching the watchdog off and on, the four thresholds follow, and the slot is given back at
    // the end.
    const QStringList expected = {
        "paViewerMode(0)",
        "paInit()",
        "paDevQueryCnt()",
        "paDevQueryID(0)",
        "paDevGetModelInfo(0, 3, buf, 1)",
        "paDevQueryID(0)",
        "paDevGetModelInfo(0, 3, buf, 2)",
        "paDevQueryID(0)",
        "paDevGetModelInfo(0, 3, buf, 3)",
        "paDevGetModelInfo(0, 4, buf, 3)",
        "paDevGetModelInfo(0, 5, buf, 3)",
        "paDevGetModelInfo(0, 13, buf, 3)",
        "paDevGetModelInfo(0, 18, buf, 3)",
        "paConnectDev(0, 0, 3)",
        "paSetWatchDog(0, 0)",
        "paSelectProtocol(0, 1302)",
        "paSetWatchDog(0, 1)",
        "paSetLAThresholdEx(0, 3300, 0)",
        "paSetLAThresholdEx(0, 3300, 1)",
        "paSetLAThresholdEx(0, 3300, 2)",
        "paSetLAThresholdEx(0, 3300, 3)",
        "paDisConnectDev(0, 0)",
    };
    QCOMPARE(standIn.log(), expected);
    QVERIFY(!DeviceLib::IsSlotBusy(0));

    DeviceLib::Unload();
    QVERIFY(!DeviceLib::IsLoaded());
    QCOMPARE(standIn.log().last(), QStringLiteral("paClose()"));
    // Without a library the whole list of entry points counts as missing. The 55 is its full
    // length and appears again in missingLibraryToldOnce, so a new entry point changes both.
    QCOMPARE(DeviceLib::MissingEntryPoints().size(), 55);
}

void TestDeviceLib::probeMapsModelToProductLine_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<uint>("line");
    QTest::addColumn<QStringList>("calls");

    const auto row = [](int model, uint line, int sent) {
        QTest::addRow("model %d", model) << model << line
                                         << QStringList{QStringLiteral("paConnectDev(0, 0, %1)").arg(line),
                                                        QStringLiteral("paSelectProtocol(0, %1)").arg(sent)};
    };
    row(99, 3, 1300);
    row(100, 0, 1300);
    row(199, 0, 1300);
    row(200, 1, 1300);
    row(279, 1, 1300);
    row(280, 2, 1300);
    row(299, 2, 1300);
    row(300, 3, 1302);
    row(323, 3, 1302);
}

void TestDeviceLib::probeMapsModelToProductLine()
{
    QFETCH(int, model);
    QFETCH(uint, line);
    QFETCH(QStringList, calls);

    QVERIFY(standIn.configure(OneDevice(model)));
    QVERIFY(DeviceLib::Load());
    QCOMPARE(DeviceLib::ProductLine(), line);
    QCOMPARE(standIn.log(kProbeCalls), calls);
}

void TestDeviceLib::secondLoadDoesNothing()
{
    const int slot = LoadWithDemoSlot(OneDevice(320));
    QVERIFY(slot != DeviceLib::kNoSlot);

    // The helper has emptied the log, so a single library call made by the repeated Load would
    // show up here.
    QVERIFY(DeviceLib::Load());
    QCOMPARE(standIn.log(), QStringList());
    QVERIFY(DeviceLib::IsSlotBusy(slot));
}

void TestDeviceLib::demoModeHidesRealDevices()
{
    QVERIFY(standIn.configure(OneDevice(320)));
    // Has to come before Load, which passes the mode on as paViewerMode(1) and then skips the
    // device query and the probe.
    SetDemoMode(true);
    QVERIFY(DeviceLib::Load());
    QCOMPARE(standIn.log(), (QStringList{"paViewerMode(1)", "paInit()"}));
    QCOMPARE(DeviceLib::RealDeviceCount(), 0);

    QCOMPARE(DeviceLib::QueryDeviceCount(), 0);
    // Still two lines: the count of 0 was answered without asking the library.
    QCOMPARE(standIn.log().size(), 2);
    const int listed = DeviceLib::CountDevices();
    QCOMPARE(DeviceLib::DemoModelCount(), 8);
    QCOMPARE(listed, DeviceLib::DemoModelCount());
}

void TestDeviceLib::missingLibraryToldOnce()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    DeviceLib::SetLibraryFolder(empty.path());
    QStringList messages;
    DeviceLib::SetMissingLibraryHandler([&](const QString &text) { messages << text; });

    QVERIFY(!DeviceLib::Load());
    const QString expected = QStringLiteral("The Program can't start because " LUMIDEX_DEVICE_LIB_NAME
                                            ".dll is missing from your computer. Try reinstalling the "
                                            "program to fix this problem. ");
    QCOMPARE(messages, QStringList{expected});
    QCOMPARE(DeviceLib::MissingEntryPoints().size(), 55);
    QVERIFY(DeviceLib::LibraryFilePath().startsWith(empty.path() + QLatin1Char('/')));

    // Until the next unload nothing is tried again and nothing is reached.
    QVERIFY(DeviceLib::Load());
    // The second Load returns true without a second message. Its result therefore does not prove
    // that a library is there; the calls below fall back to 0, false or an unchanged slot.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(DeviceLib::paDevQueryCnt(), 0);
    int32_t buffer[256] = {};
    QVERIFY(!DeviceLib::paGetInfo(0, 6, buffer));
    QCOMPARE(DeviceLib::CountDevices(), 0);
    int slot = DeviceLib::kNoSlot;
    QVERIFY(!DeviceLib::ConnectDevice(&slot, -303, 303, 3));
    QCOMPARE(slot, DeviceLib::kNoSlot);
    QCOMPARE(standIn.log(), QStringList());
}

void TestDeviceLib::missingEntryPointsForwardNothing()
{
    // A second library with entry points left out, checked through its own control object; its
    // folder has to be set before Load.
    StandInControl partial(StandInControl::PartialLibraryPath());
    QVERIFY2(partial.isValid(), qPrintable(partial.errorString()));
    partial.reset();
    QVERIFY(partial.configure(OneDevice(320)));
    DeviceLib::SetLibraryFolder(StandInControl::PartialLibraryFolder());

    QVERIFY(DeviceLib::Load());
    QStringList missing = DeviceLib::MissingEntryPoints();
    missing.sort();
    QCOMPARE(missing, (QStringList{"paDevQueryID", "paGetInfo", "paQueryDemoModel", "paSelectProtocol",
                                   "paSelectProtocolEx", "paSetSampleRate"}));
    // The probe connects without a record and selects nothing.
    QCOMPARE(partial.log(), (QStringList{"paViewerMode(0)", "paInit()", "paDevQueryCnt()",
                                         "paConnectDev(0, 0, 3)", "paSetLAThresholdEx(0, 3300, 0)",
                                         "paSetLAThresholdEx(0, 3300, 1)", "paSetLAThresholdEx(0, 3300, 2)",
                                         "paSetLAThresholdEx(0, 3300, 3)", "paDisConnectDev(0, 0)"}));
    partial.clearLog();

    // One real device and no demo models, as paQueryDemoModel is one of the missing functions.
    QCOMPARE(DeviceLib::CountDevices(), 1);
    DeviceRecord record{};
    QVERIFY(!DeviceLib::GetDeviceRecord(0, &record, 3));
    int slot = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 0, 3));
    QVERIFY(!DeviceLib::SelectProtocol(slot, 300));
    QVERIFY(!DeviceLib::SelectProtocolEx(slot, 300, 200000000, 0));
    int32_t buffer[256] = {};
    QVERIFY(!DeviceLib::paGetInfo(slot, 6, buffer));
    QVERIFY(!DeviceLib::GetInfoWord(slot, 6, nullptr));
    DeviceLib::paSetSampleRate(slot, 200000000);
    // Neither failed selection reached even paSetWatchDog, which this library does have: the
    // missing function is noticed before the watchdog is switched off, so it cannot stay off.
    QCOMPARE(partial.log(), (QStringList{"paDevQueryCnt()", "paConnectDev(0, 0, 3)"}));
    QVERIFY(DeviceLib::paDisConnectDev(slot, 0));
    DeviceLib::Unload();
}

void TestDeviceLib::selectProtocolMapsIds_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<uint>("id");
    QTest::addColumn<uint>("sent");
    QTest::addColumn<bool>("selected");

    QTest::newRow("line 3: LA mode 300") << 320 << 300u << 1300u << true;
    QTest::newRow("line 3: 1299 gets 1000") << 320 << 1299u << 2299u << false;
    QTest::newRow("line 3: 1300 unchanged") << 320 << 1300u << 1300u << true;
    QTest::newRow("line 3: 1302 unchanged") << 320 << 1302u << 1302u << true;
    QTest::newRow("line 3: I2C 600") << 320 << 600u << 1600u << true;
    QTest::newRow("line 0: 300 unchanged") << 120 << 300u << 300u << true;
    QTest::newRow("line 0: 1299 unchanged") << 120 << 1299u << 1299u << false;
}

void TestDeviceLib::selectProtocolMapsIds()
{
    QFETCH(int, model);
    QFETCH(uint, id);
    QFETCH(uint, sent);
    QFETCH(bool, selected);

    const int slot = LoadWithDemoSlot(OneDevice(model));
    QVERIFY(slot != DeviceLib::kNoSlot);

    QCOMPARE(DeviceLib::SelectProtocol(slot, id), selected);
    // The same three calls are expected when the selection is refused, so the watchdog is switched
    // on again on failure too.
    QCOMPARE(standIn.log(), (QStringList{QStringLiteral("paSetWatchDog(%1, 0)").arg(slot),
                                         QStringLiteral("paSelectProtocol(%1, %2)").arg(slot).arg(sent),
                                         QStringLiteral("paSetWatchDog(%1, 1)").arg(slot)}));
}

void TestDeviceLib::selectProtocolExPassesRate()
{
    const int slot = LoadWithDemoSlot(OneDevice(320));
    QVERIFY(slot != DeviceLib::kNoSlot);

    // The id is mapped as in SelectProtocol, 300 to 1300, while the rate and last argument go
    // through as they are.
    QVERIFY(DeviceLib::SelectProtocolEx(slot, 300, 2000000000, 1));
    QCOMPARE(standIn.log(), (QStringList{"paSetWatchDog(0, 0)", "paSelectProtocolEx(0, 1300, 2000000000, 1)",
                                         "paSetWatchDog(0, 1)"}));
    QVERIFY(!DeviceLib::SelectProtocol(DeviceLib::kNoSlot, 300));
    // Three lines as before: without a slot nothing is sent, not even the watchdog calls.
    QCOMPARE(standIn.log().size(), 3);
}

void TestDeviceLib::eleventhConnectFails()
{
    QVERIFY(DeviceLib::Load());
    int pages[DeviceLib::kSlotCount];
    for (int i = 0; i < DeviceLib::kSlotCount; ++i) {
        pages[i] = DeviceLib::kNoSlot;
        // Slots are handed out from the lowest free number up.
        QVERIFY(DeviceLib::ConnectDevice(&pages[i], -303, 303, 3));
        QCOMPARE(pages[i], i);
    }
    // 77 is no slot number, so an unchanged value shows that a failed connect leaves the caller's
    // variable alone. It also means that the later connect has no held slot to give up.
    int eleventh = 77;
    QVERIFY(!DeviceLib::ConnectDevice(&eleventh, -303, 303, 3));
    QCOMPARE(eleventh, 77);

    QVERIFY(DeviceLib::paDisConnectDev(4, 0));
    QVERIFY(DeviceLib::ConnectDevice(&eleventh, -303, 303, 3));
    QCOMPARE(eleventh, 4);
}

void TestDeviceLib::failedConnectFreesSlot_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("demoModel");
    QTest::addColumn<QStringList>("calls");

    // A failed paConnectDev leaves nothing to undo. For the unknown demo model the connect itself
    // succeeds and paSetDemoModel fails, so the library has to be told to disconnect or it would
    // keep the slot.
    QTest::newRow("no such device") << 5 << 0 << QStringList{"paConnectDev(0, 5, 3)"};
    QTest::newRow("no such demo model")
        << -999 << 999
        << QStringList{"paConnectDev(0, -999, 3)", "paSetDemoModel(0, 999, 3)", "paDisConnectDev(0, 0)"};
}

void TestDeviceLib::failedConnectFreesSlot()
{
    QFETCH(int, device);
    QFETCH(int, demoModel);
    QFETCH(QStringList, calls);

    QVERIFY(DeviceLib::Load());
    standIn.clearLog();
    int page = DeviceLib::kNoSlot;
    QVERIFY(!DeviceLib::ConnectDevice(&page, device, demoModel, 3));
    QCOMPARE(standIn.log(), calls);
    QCOMPARE(page, DeviceLib::kNoSlot);
    QVERIFY(!DeviceLib::IsSlotBusy(0));

    // The next page gets the same slot, and the library agrees it is free.
    int other = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&other, -303, 303, 3));
    QCOMPARE(other, 0);
}

void TestDeviceLib::connectAgainGivesUpHeldSlot()
{
    QVERIFY(DeviceLib::Load());
    int page = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&page, -303, 303, 3));
    QCOMPARE(page, 0);
    standIn.clearLog();

    // The page still holds slot 0, which is released first. Taking a new slot before that would
    // give 1 and leave 0 occupied with nobody holding its number.
    QVERIFY(DeviceLib::ConnectDevice(&page, -320, 320, 3));
    QCOMPARE(page, 0);
    QCOMPARE(standIn.log(),
             (QStringList{"paDisConnectDev(0, 1)", "paConnectDev(0, -320, 3)", "paSetDemoModel(0, 320, 3)"}));
    QVERIFY(!DeviceLib::IsSlotBusy(1));
}

void TestDeviceLib::reloadKeepsPagesOnTheirSlots()
{
    QVERIFY(
        standIn.configure(OneDevice(320, QStringLiteral("SN-A")) + OneDevice(321, QStringLiteral("SN-B"))));
    QVERIFY(DeviceLib::Load());
    QCOMPARE(DeviceLib::CountDevices(), 2 + 8);
    DeviceRecord second{};
    QVERIFY(DeviceLib::GetDeviceRecord(1, &second, 3));
    int pageA = DeviceLib::kNoSlot;
    int pageB = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&pageA, second.DeviceId, second.ModelNumber, 3));
    // Page A selects a protocol and page B does not, so the reload has to repeat a selection for
    // slot 0 and none for slot 1.
    QVERIFY(DeviceLib::SelectProtocol(pageA, 300));
    QVERIFY(DeviceLib::ConnectDevice(&pageB, -303, 303, 3));
    QCOMPARE(pageA, 0);
    QCOMPARE(pageB, 1);

    // Device A is now first in the list: the reload finds it by its serial.
    standIn.setAttached(0, false);
    DeviceLib::Unload();
    standIn.clearLog();
    QVERIFY(DeviceLib::Load());
    // Slot 0 was connected as device 1 and comes back as device 0, with protocol 300 sent as 1300
    // again; slot 1 gets its demo model back under the same id -303.
    const QStringList reconnect = standIn.log({"paConnectDev", "paSetDemoModel", "paSelectProtocol"});
    // The probe takes the lowest slot no page holds; then the held slots follow.
    QCOMPARE(reconnect, (QStringList{"paConnectDev(2, 0, 3)", "paSelectProtocol(2, 1302)",
                                     "paConnectDev(0, 0, 3)", "paSelectProtocol(0, 1300)",
                                     "paConnectDev(1, -303, 3)", "paSetDemoModel(1, 303, 3)"}));
    QVERIFY(DeviceLib::paIsConnectDev(pageA) > 0);
    QVERIFY(DeviceLib::paIsConnectDev(pageB) > 0);

    int pageC = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&pageC, -320, 320, 3));
    // The probe gave slot 2 back, so it is the next one free.
    QCOMPARE(pageC, 2);
}

void TestDeviceLib::reloadWithoutTheDeviceKeepsSlotReserved()
{
    QVERIFY(standIn.configure(OneDevice(320, QStringLiteral("SN-A"))));
    QVERIFY(DeviceLib::Load());
    QCOMPARE(DeviceLib::CountDevices(), 1 + 8);
    DeviceRecord record{};
    QVERIFY(DeviceLib::GetDeviceRecord(0, &record, 3));
    int pageA = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&pageA, record.DeviceId, record.ModelNumber, 3));
    QCOMPARE(pageA, 0);

    standIn.setAttached(0, false);
    // Below zero means the slot is held but its device is gone; a working connection gives a value
    // above zero, and a number outside the slots gives 0.
    QVERIFY(DeviceLib::paIsConnectDev(pageA) < 0);
    DeviceLib::Unload();
    QVERIFY(DeviceLib::Load());

    // Nobody else is given slot 0 while page A still holds the number.
    int pageB = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&pageB, -303, 303, 3));
    // Reusing 0 would let page A, which still has that number, act on page B's device.
    QCOMPARE(pageB, 1);
    QVERIFY(DeviceLib::paIsConnectDev(pageA) < 0);

    // Page A's connection poll lets the slot go.
    DeviceLib::paDisConnectDev(pageA, 1);
    QVERIFY(!DeviceLib::IsSlotBusy(0));
}

void TestDeviceLib::disconnectOutsideSlotsNeverReachesLibrary_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("no device") << DeviceLib::kNoSlot;
    QTest::newRow("negative") << -1;
    QTest::newRow("far beyond") << 1000;
}

void TestDeviceLib::disconnectOutsideSlotsNeverReachesLibrary()
{
    QFETCH(int, slot);
    QVERIFY(DeviceLib::Load());
    standIn.clearLog();
    // Refused before the library is reached, whatever the second argument; the log is still empty
    // at the end.
    QVERIFY(!DeviceLib::paDisConnectDev(slot, 0));
    QVERIFY(!DeviceLib::paDisConnectDev(slot, 1));
    QCOMPARE(DeviceLib::paIsConnectDev(slot), 0);
    DeviceLib::paSetSampleRate(slot, 1);
    QCOMPARE(standIn.log(), QStringList());
}

void TestDeviceLib::recordsOfDevicesAndDemoModels()
{
    QVERIFY(standIn.configure(OneDevice(321, QStringLiteral("SN-321"), 2)));
    QVERIFY(DeviceLib::Load());
    QCOMPARE(DeviceLib::CountDevices(), 9);
    QCOMPARE(DeviceLib::RealDeviceCount(), 1);
    QCOMPARE(DeviceLib::DemoModelCount(), 8);

    DeviceRecord device{};
    // Set beforehand because the call fills the record without touching Status: the 1 is still
    // there afterwards.
    device.Status = 1;
    QVERIFY(DeviceLib::GetDeviceRecord(0, &device, 3));
    QCOMPARE(device.ModelNameText(), QStringLiteral("VK3221"));
    QCOMPARE(device.SerialText(), QStringLiteral("SN-321"));
    QCOMPARE(device.DeviceId, 0);
    QCOMPARE(device.ModelNumber, 321u);
    QCOMPARE(device.ModelInfo5, 2);
    QCOMPARE(device.ModelInfo13, 16);
    QCOMPARE(device.Status, 1);
    QVERIFY(!device.IsDemo());

    DeviceRecord demo{};
    // For a demo model ModelInfo13 is not written, so the 77 stays. A record reused from a real
    // device would keep that device's value, which is why callers start from a zeroed one.
    demo.ModelInfo13 = 77;
    QVERIFY(DeviceLib::GetDeviceRecord(1, &demo, 3));
    QCOMPARE(demo.ModelNameText(), QStringLiteral("JX4821E"));
    QCOMPARE(demo.SerialText(), QString());
    QCOMPARE(demo.DeviceId, -120);
    QCOMPARE(demo.ModelNumber, 120u);
    QCOMPARE(demo.ModelInfo5, 0);
    QCOMPARE(demo.ModelInfo13, 77);
    QVERIFY(demo.IsDemo());

    QList<uint> demoModels;
    for (int i = 1; i < 9; ++i) {
        DeviceRecord record{};
        QVERIFY(DeviceLib::GetDeviceRecord(i, &record, 3));
        demoModels << record.ModelNumber;
    }
    QCOMPARE(demoModels, (QList<uint>{120, 121, 122, 303, 320, 321, 322, 323}));

    DeviceRecord none{};
    // Nine entries are numbered 0 to 8, so 9 is the first index beyond the list.
    QVERIFY(!DeviceLib::GetDeviceRecord(9, &none, 3));
    QVERIFY(!DeviceLib::GetDeviceRecord(-1, &none, 3));
    QVERIFY(!DeviceLib::GetDeviceRecord(0, nullptr, 3));
}

void TestDeviceLib::firmwareBlock_data()
{
    QTest::addColumn<uint>("faults");
    QTest::addColumn<bool>("valid");

    // A good block may sit in either half of what is read; a broken signature or a short read
    // makes it invalid.
    QTest::newRow("first half") << uint(StandInFaultNone) << true;
    QTest::newRow("only in the second half") << uint(StandInFaultFirmwareSecondHalf) << true;
    QTest::newRow("signature broken") << uint(StandInFaultInvalidFirmware) << false;
    QTest::newRow("short read") << uint(StandInFaultShortReads) << false;
    QTest::newRow("short read of a second-half block")
        << uint(StandInFaultShortReads | StandInFaultFirmwareSecondHalf) << false;
}

void TestDeviceLib::firmwareBlock()
{
    QFETCH(uint, faults);
    QFETCH(bool, valid);

    QVERIFY(DeviceLib::Load());
    int slot = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&slot, -303, 303, 3));
    standIn.setFaults(faults);

    FirmwareInfoBlock block;
    // Filled with 0xEE so that bytes CheckFirmwareInfo fails to clear are seen by AllZero.
    std::memset(&block, 0xEE, sizeof(block));
    QCOMPARE(DeviceLib::CheckFirmwareInfo(slot, &block), valid);
    if (valid) {
        QVERIFY(block.HasSignature());
        QVERIFY(block.Flags & FirmwareInfoBlock::kCaptureComplete);
    } else {
        // What the engines read from an invalid block: not stopped, no fill.
        QVERIFY(AllZero(&block, sizeof(block)));
    }
    QCOMPARE(standIn.log({"laReadFWInfo"}).last(), QStringLiteral("laReadFWInfo(0, buf, 1024)"));
}

void TestDeviceLib::misbehaviour_data()
{
    QTest::addColumn<uint>("faults");
    QTest::addColumn<int>("vanishAfter");
    QTest::addColumn<bool>("recordValid");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("slotAfter");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("firmwareValid");

    // A successful connect gets slot 1, as a demo connection already holds slot 0; 10 is kNoSlot,
    // left in place by a failed connect. The firmware check runs on the demo slot, so a vanishing
    // real device does not affect it.
    QTest::newRow("well behaved") << uint(StandInFaultNone) << 0 << true << true << 1 << true << true;
    QTest::newRow("short reads") << uint(StandInFaultShortReads) << 0 << true << true << 1 << true << false;
    QTest::newRow("invalid firmware block")
        << uint(StandInFaultInvalidFirmware) << 0 << true << true << 1 << true << false;
    QTest::newRow("texts without terminator")
        << uint(StandInFaultUnterminatedTexts) << 0 << true << true << 1 << true << true;
    // Listing touches the device five times, connecting once, selecting once.
    QTest::newRow("vanishes while listed")
        << uint(StandInFaultNone) << 1 << false << false << 10 << false << true;
    // 6 falls on the connect, after the five touches of the listing, and 7 in the next row on the
    // select that follows.
    QTest::newRow("vanishes while connecting")
        << uint(StandInFaultNone) << 6 << true << false << 10 << false << true;
    QTest::newRow("vanishes while selecting")
        << uint(StandInFaultNone) << 7 << true << true << 1 << false << true;
}

void TestDeviceLib::misbehaviour()
{
    QFETCH(uint, faults);
    QFETCH(int, vanishAfter);
    QFETCH(bool, recordValid);
    QFETCH(bool, connected);
    QFETCH(int, slotAfter);
    QFETCH(bool, selected);
    QFETCH(bool, firmwareValid);

    QVERIFY(standIn.configure(OneDevice(320)));
    QVERIFY(DeviceLib::Load());
    int demoSlot = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&demoSlot, -303, 303, 3));
    // Set once the demo slot is connected, so the faults act on the calls under test and not on
    // the setup.
    standIn.setFaults(faults);
    standIn.vanishAfter(vanishAfter);

    QCOMPARE(DeviceLib::CountDevices(), 9);
    DeviceRecord record{};
    QCOMPARE(DeviceLib::GetDeviceRecord(0, &record, 3), recordValid);
    // Has to hold for a record that could not be read as well.
    QVERIFY(Terminated(record.ModelName, sizeof(record.ModelName)));
    QVERIFY(Terminated(record.SerialNumber, sizeof(record.SerialNumber)));
    if (recordValid)
        QVERIFY(record.ModelNameText().startsWith(QStringLiteral("VK3220")));

    int page = DeviceLib::kNoSlot;
    QCOMPARE(DeviceLib::ConnectDevice(&page, 0, 320, 3), connected);
    QCOMPARE(page, slotAfter);
    QCOMPARE(DeviceLib::IsSlotBusy(1), connected);
    QCOMPARE(connected && DeviceLib::SelectProtocol(page, 300), selected);
    if (vanishAfter > 0 && connected)
        QVERIFY(DeviceLib::paIsConnectDev(page) < 0);

    FirmwareInfoBlock block;
    QCOMPARE(DeviceLib::CheckFirmwareInfo(demoSlot, &block), firmwareValid);
    if (!firmwareValid)
        QVERIFY(AllZero(&block, sizeof(block)));

    // Texts read through the information query stay inside their field.
    QString memoryText;
    QVERIFY(DeviceLib::ReadInfoText(demoSlot, static_cast<int>(DeviceInfoItem::MemoryText),
                                    DeviceInfoLayout::kMemoryTextSize, &memoryText));
    QVERIFY(memoryText.startsWith(QStringLiteral("Device Memory 2GB")));
    // Strictly less: one character of the field is left for the terminator, even if the library
    // wrote none.
    QVERIFY(memoryText.size() < DeviceInfoLayout::kMemoryTextSize);
    QString modelName;
    QVERIFY(DeviceLib::ReadInfoText(demoSlot, static_cast<int>(DeviceInfoItem::ModelName),
                                    DeviceInfoLayout::kModelNameSize, &modelName));
    QVERIFY(modelName.startsWith(QStringLiteral("VK3203")));
    QVERIFY(modelName.size() < DeviceInfoLayout::kModelNameSize);
}

void TestDeviceLib::callsFromSeveralThreads()
{
    QVERIFY(standIn.configure(OneDevice(320)));
    QVERIFY(DeviceLib::Load());
    int slotOf[3] = {DeviceLib::kNoSlot, DeviceLib::kNoSlot, DeviceLib::kNoSlot};
    const int models[3] = {303, 320, 122};
    for (int i = 0; i < 3; ++i)
        QVERIFY(DeviceLib::ConnectDevice(&slotOf[i], -models[i], models[i], 3));
    // Expected answers to item 6 for the three models, in the order of slotOf.
    const int pods[3] = {2, 4, 2};
    standIn.clearLog();

    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    // A failing QVERIFY merely returns from the function it stands in, here the lambda, and the
    // thread's remaining rounds would be lost. The threads count failures atomically instead, and
    // the total is checked after they are joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied since the loop changes it; the rest is captured by reference and stays alive
        // because the threads are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Neighbouring threads work on different slots in a given round, while threads 0
                // and 3 get the same one, so separate and shared slots are both exercised.
                const int which = (t + round) % 3;
                int32_t value = 0;
                FirmwareInfoBlock block;
                if (!DeviceLib::GetInfoWord(slotOf[which], 6, &value) || value != pods[which])
                    ++failures;
                if (!DeviceLib::CheckFirmwareInfo(slotOf[which], &block))
                    ++failures;
                if (DeviceLib::paIsConnectDev(slotOf[which]) <= 0)
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    QCOMPARE(failures.load(), 0);
    const QStringList log = standIn.log();
    // Each round makes three library calls of one line each: 4 x 200 x 3 = 2400. The loop then
    // looks for lines torn or merged by writes from several threads.
    QCOMPARE(log.size(), kThreads * kRounds * 3);
    for (const QString &line : log)
        QVERIFY2(line.endsWith(QLatin1Char(')')) && !line.contains(QLatin1Char('\n')), qPrintable(line));
}

LUMIDEX_TEST_GUILESS_MAIN(TestDeviceLib)
#include "TestDeviceLib.moc"
