#include "TestSuites.h"

#include "instrument/StandInControl.h"
#include "instrument/StandInSettings.h"

#include <QtTest>

class TestStandInSettings : public QObject
{
    Q_OBJECT

private slots:
    void parsesDevicesAndFaults();
    void rejectsMalformedText_data();
    void rejectsMalformedText();
    void deviceList_data();
    void deviceList();
    void protocolOffers();
};

void TestStandInSettings::parsesDevicesAndFaults()
{
    const std::string text = "# two instruments\n"
                             "[device]\n"
                             "model = 121\n"
                             "Serial = SN-1   # trailing comment\n"
                             "in-use = yes\n"
                             "usb = usb2\n"
                             "family = 2\n"
                             "probes = 1, 3\n"
                             "ddr-ok = no\n"
                             "ref-clock = yes\n"
                             "[device]\n"
                             "attached = no\n"
                             "[faults]\n"
                             "short-reads = on\n"
                             "unterminated-texts = 1\n"
                             "vanish-after = 3\n"
                             "firmware-read-failures = 10\n";
    StandInSettings settings;
    std::string error;
    QVERIFY2(StandInSettings::Parse(text, &settings, &error), error.c_str());
    QCOMPARE(settings.devices.size(), size_t(2));
    const SimulatedDevice &first = settings.devices[0];
    QCOMPARE(first.model, 121u);
    QCOMPARE(first.serial, std::string("SN-1"));
    QVERIFY(first.inUse);
    QCOMPARE(first.usbType, 2);
    QCOMPARE(first.family, 2u);
    QVERIFY(first.attached);
    QVERIFY(first.hasProbes);
    QCOMPARE(first.probes, (std::vector<int32_t>{1, 3}));
    QVERIFY(!first.ddrOk);
    QVERIFY(first.refClock);
    const SimulatedDevice &second = settings.devices[1];
    QCOMPARE(second.model, 320u);
    QCOMPARE(second.serial, std::string("SIM320-0002"));
    QCOMPARE(second.usbType, 3);
    QVERIFY(!second.attached);
    QVERIFY(!second.hasProbes);
    QVERIFY(second.ddrOk);
    QVERIFY(!second.refClock);
    QCOMPARE(settings.firmwareReadFailures, 10);
    QCOMPARE(settings.faults, uint32_t(StandInFaultShortReads | StandInFaultUnterminatedTexts));
    QCOMPARE(settings.vanishAfter, 3);
}

void TestStandInSettings::rejectsMalformedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown section") << "[devices]\n"
                                     << "line 1: unknown section [devices]";
    QTest::newRow("unclosed section") << "[device\n"
                                      << "line 1: unclosed section header";
    QTest::newRow("key outside a section") << "model = 320\n"
                                           << "line 1: key outside a section";
    QTest::newRow("no value") << "[device]\nmodel\n"
                              << "line 2: expected key = value";
    QTest::newRow("unknown key") << "[device]\ncolour = red\n"
                                 << "line 2: bad entry \"colour\"";
    QTest::newRow("model not a number") << "[device]\nmodel = big\n"
                                        << "line 2: bad entry \"model\"";
    QTest::newRow("USB type out of range") << "[device]\nusb = 4\n"
                                           << "line 2: bad entry \"usb\"";
    QTest::newRow("family out of range") << "[device]\nfamily = 0\n"
                                         << "line 2: bad entry \"family\"";
    QTest::newRow("not a flag") << "[device]\nin-use = perhaps\n"
                                << "line 2: bad entry \"in-use\"";
    QTest::newRow("negative countdown") << "[faults]\nvanish-after = -1\n"
                                        << "line 2: bad entry \"vanish-after\"";
    QTest::newRow("protocol without name") << "[device]\nprotocol = 1990\n"
                                           << "line 2: bad entry \"protocol\"";
    QTest::newRow("protocol id not a number") << "[device]\nprotocol = bus, TestBus\n"
                                              << "line 2: bad entry \"protocol\"";
    QTest::newRow("protocol line bit beyond a word") << "[device]\nprotocol = 1990, TestBus, 33\n"
                                                     << "line 2: bad entry \"protocol\"";
    QTest::newRow("protocol name beyond its field") << "[device]\nprotocol = 1990, A-very-long-name\n"
                                                    << "line 2: bad entry \"protocol\"";
    QTest::newRow("protocol with too many fields") << "[device]\nprotocol = 1990, TestBus, 12, 20, 1\n"
                                                   << "line 2: bad entry \"protocol\"";
    QTest::newRow("probe code not a number") << "[device]\nprobes = 1,LA\n"
                                             << "line 2: bad entry \"probes\"";
    QTest::newRow("probe code too large") << "[device]\nprobes = 70000\n"
                                          << "line 2: bad entry \"probes\"";
    QTest::newRow("five probes for four ports") << "[device]\nprobes = 1,1,1,1,1\n"
                                                << "line 2: bad entry \"probes\"";
    QTest::newRow("negative read failures") << "[faults]\nfirmware-read-failures = -2\n"
                                            << "line 2: bad entry \"firmware-read-failures\"";
}

void TestStandInSettings::rejectsMalformedText()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    StandInSettings settings;
    settings.vanishAfter = 9;
    std::string message;
    QVERIFY(!StandInSettings::Parse(text.toStdString(), &settings, &message));
    QCOMPARE(QString::fromStdString(message), error);
    QCOMPARE(settings.vanishAfter, 9);
}

void TestStandInSettings::deviceList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("devices");

    QTest::newRow("count") << "3" << true
                           << QStringList{"320 SIM320-0001 0 3", "320 SIM320-0002 0 3",
                                          "320 SIM320-0003 0 3"};
    QTest::newRow("none") << "0" << true << QStringList();
    QTest::newRow("entries") << "121:SN-A:in-use:usb2,323::ready" << true
                             << QStringList{"121 SN-A 1 2", "323 SIM323-0002 0 3"};
    QTest::newRow("model alone") << "322" << true << QStringList{"322 SIM322-0001 0 3"};
    QTest::newRow("bad state") << "320:SN:maybe" << false << QStringList();
    QTest::newRow("bad USB type") << "320:SN:ready:usb9" << false << QStringList();
    QTest::newRow("too many fields") << "320:a:ready:usb3:x" << false << QStringList();
    QTest::newRow("empty entry") << "320,," << false << QStringList();
}

void TestStandInSettings::deviceList()
{
    QFETCH(QString, list);
    QFETCH(bool, valid);
    QFETCH(QStringList, devices);
    std::vector<SimulatedDevice> parsed;
    std::string error;
    QCOMPARE(StandInSettings::ParseDeviceList(list.toStdString(), &parsed, &error), valid);
    if (!valid) {
        QVERIFY(!error.empty());
        return;
    }
    QStringList described;
    for (const SimulatedDevice &d : parsed)
        described << QStringLiteral("%1 %2 %3 %4")
                         .arg(d.model)
                         .arg(QString::fromStdString(d.serial))
                         .arg(d.inUse)
                         .arg(d.usbType);
    QCOMPARE(described, devices);
}

void TestStandInSettings::protocolOffers()
{
    const std::string text = "[device]\n"
                             "protocol = 1990, TestBus, 12, 20\n"
                             "protocol = 1991, Bare\n"
                             "[device]\n";
    StandInSettings settings;
    std::string error;
    QVERIFY2(StandInSettings::Parse(text, &settings, &error), error.c_str());
    const std::vector<ProtocolOffer> &offers = settings.devices[0].protocols;
    QCOMPARE(offers.size(), size_t(2));
    QCOMPARE(offers[0].id, 1990u);
    QCOMPARE(offers[0].name, std::string("TestBus"));
    QCOMPARE(offers[0].lineBit, 12);
    QCOMPARE(offers[0].configSize, 20);
    QCOMPARE(offers[1].lineBit, 0);
    QVERIFY(settings.devices[1].protocols.empty());
}

LUMIDEX_TEST_GUILESS_MAIN(TestStandInSettings)
#include "TestStandInSettings.moc"
