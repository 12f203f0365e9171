#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "device/core/DeviceLib.h"
#include "page/core/DeviceInfoText.h"

#include <QtTest>

// The "Device Info" text on simulated instruments: the whole text, the
// firmware status bits, unreadable firmware blocks, probe codes the program
// does not know, and the pages that are not connected.
class TestDeviceInfoText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }
    void wholeText();
    void lines_data();
    void lines();
    void notConnectedAsksNothing_data();
    void notConnectedAsksNothing();
    void speedNames();

private:
    // A page's slot on one simulated instrument of the given settings.
    int Connect(const QString &device)
    {
        DeviceBindingFixture::Restore(standIn);
        // If configure fails, Load is not tried. Both failures return kNoSlot, which the callers
        // catch with slot < kNoSlot.
        if (!standIn.configure("[device]\n" + device) || !DeviceLib::Load())
            return DeviceLib::kNoSlot;
        // Starting from kNoSlot makes a connection that writes no slot look like a failure, as the
        // result of ConnectDevice is not looked at.
        int slot = DeviceLib::kNoSlot;
        DeviceLib::ConnectDevice(&slot, 0, 0, DeviceLib::ProductLine());
        standIn.clearLog();
        return slot;
    }

    StandInControl standIn;
};

void TestDeviceInfoText::wholeText()
{
    const int slot = Connect(QStringLiteral("model = 322\nprobes = 1,3\nref-clock = yes\n"));
    QVERIFY(slot < DeviceLib::kNoSlot);
    QCOMPARE(DeviceInfoText(slot, 3), QStringLiteral("Device Information\n"
                                                     "    Model: VK3222\n"
                                                     "    Max RAM: 1024MB\n"
                                                     "    Available Slot Count: 2\n"
                                                     "    DDR Status: OK\n"
                                                     "    Clock Source: Ref-Clock\n"
                                                     "\n"
                                                     "Probe Connection\n"
                                                     "    Slot A: LA Probe\n"
                                                     "    Slot B: SD3.0 Probe\n"));
    // The run is stopped after the firmware block was read.
    const QStringList calls = standIn.log({"laReadFWInfo", "laStop"});
    // Exactly two entries may match the filter and the last must be the stop for this slot, so a
    // repeated read or a missing stop fails here.
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.last(), QStringLiteral("laStop(%1)").arg(slot));
}

void TestDeviceInfoText::lines_data()
{
    // An entry of lines must equal a whole output line; an entry of absent must not occur even
    // inside one.
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("failedReads");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("byte 88 = 0x00") << "model = 322\nddr-ok = no\n" << 0
                                    << QStringList{"    DDR Status: NG", "    Clock Source: Internal"}
                                    << QStringList{"DDR Status: OK"};
    // The last count that still succeeds: nine failures and one answer make ten reads, and Retry
    // must not appear.
    QTest::newRow("nine failed reads, the tenth answers")
        << "model = 322\n" << 9 << QStringList{"    DDR Status: OK", "    Clock Source: Internal"}
        << QStringList{"Retry"};
    // With no firmware block the status and clock lines fall back to Retry and Unknown, but the
    // probe lines are still written.
    QTest::newRow("ten failed reads") << "model = 322\n" << 10
                                      << QStringList{"    DDR Status: Retry", "    Clock Source: Unknown",
                                                     "    Slot B: LA Probe"}
                                      << QStringList{"DDR Status: OK", "DDR Status: NG"};
    // Codes 0 and 7 lie just outside the known range and print as ---, while 6 is the last known
    // one. Slot D gets no code here and prints --- too.
    QTest::newRow("codes outside 1..6") << "model = 320\nprobes = 0,7,6\n" << 0
                                        << QStringList{"    Slot A: ---", "    Slot B: ---",
                                                       "    Slot C: NAND Flash Probe", "    Slot D: ---",
                                                       "    Available Slot Count: 4"}
                                        << QStringList{};
    // Four codes are given, but this model has two slots, so the third and fourth must produce no
    // line.
    QTest::newRow("no slot beyond the pod count") << "model = 322\nprobes = 5,4,1,1\n" << 0
                                                  << QStringList{"    Slot A: eMMC Probe",
                                                                 "    Slot B: SD4.0 Probe"}
                                                  << QStringList{"Slot C:", "Slot D:"};
    QTest::newRow("model text without terminator") << "model = 322\n" << 0
                                                   << QStringList{"    Model: VK3222~~~~~~~~~"}
                                                   << QStringList{};
}

void TestDeviceInfoText::lines()
{
    QFETCH(QString, device);
    QFETCH(int, failedReads);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    const int slot = Connect(device);
    QVERIFY(slot < DeviceLib::kNoSlot);
    // The row's name switches the fault on, so a renamed row needs the same change here.
    if (QByteArray(QTest::currentDataTag()).startsWith("model text"))
        standIn.setFaults(StandInFaultUnterminatedTexts);
    // Set after Connect, so the failures are counted from the reads that DeviceInfoText makes.
    standIn.failFirmwareReads(failedReads);
    const QStringList text = DeviceInfoText(slot, 3).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        QVERIFY2(text.contains(line), qPrintable(line + " in\n" + text.join('\n')));
    for (const QString &part : absent) {
        for (const QString &line : text)
            QVERIFY2(!line.contains(part), qPrintable(line));
    }
    // Reads go on until one succeeds or ten are made: 0 failures give 1 read, 9 give 10, and 10
    // give 10 rather than 11.
    QCOMPARE(standIn.log({"laReadFWInfo"}).size(), qMin(failedReads + 1, 10));
}

void TestDeviceInfoText::notConnectedAsksNothing_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("usbType");
    // Slot 0 is connected in this row, so the USB type 0 alone must lead to demo mode.
    QTest::newRow("demo page") << 0 << 0;
    QTest::newRow("no device") << 10 << 3;
    QTest::newRow("slot out of range") << -1 << 3;
}

void TestDeviceInfoText::notConnectedAsksNothing()
{
    QFETCH(int, slot);
    QFETCH(int, usbType);
    const int connected = Connect(QStringLiteral("model = 322\n"));
    // The rows and the last check below use slot 0 as the connected one, so the number itself
    // matters.
    QCOMPARE(connected, 0);
    QCOMPARE(DeviceInfoText(slot, usbType), QStringLiteral("Demo Mode"));
    QVERIFY(standIn.log().isEmpty());
    // A slot whose device does not answer is not connected either.
    DeviceLib::paDisConnectDev(0, 0);
    // Drops the calls made by disconnecting, so that the single paGetInfo counted below belongs to
    // the text.
    standIn.clearLog();
    QCOMPARE(DeviceInfoText(0, 3), QStringLiteral("Demo Mode"));
    // Slot 0 with type 3 passes the checks on the arguments, so the device has to be asked, once
    // and without a retry.
    QCOMPARE(standIn.log({"paGetInfo"}).size(), 1);
}

void TestDeviceInfoText::speedNames()
{
    // Codes 1 to 3 have names; 0 and 4, the neighbours on both sides, must give Unknown.
    QCOMPARE(UsbSpeedName(0), QStringLiteral("Unknown"));
    QCOMPARE(UsbSpeedName(1), QStringLiteral("USB 1.1"));
    QCOMPARE(UsbSpeedName(2), QStringLiteral("USB 2.0"));
    QCOMPARE(UsbSpeedName(3), QStringLiteral("USB 3.0"));
    QCOMPARE(UsbSpeedName(4), QStringLiteral("Unknown"));
}

LUMIDEX_TEST_APPLESS_MAIN(TestDeviceInfoText)
#include "TestDeviceInfoText.moc"
