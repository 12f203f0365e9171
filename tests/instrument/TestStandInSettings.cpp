#include "TestSuites.h"

#include "instrument/ModelCatalogue.h"
#include "instrument/PaFrameRenderer.h"
#include "instrument/PaI2CFrames.h"
#include "instrument/PaRecordWriter.h"
#include "instrument/PaStream.h"
#include "instrument/StandInControl.h"
#include "instrument/StandInSettings.h"
#include "instrument/TrafficDescription.h"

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
    void shippedI2CExampleRuns();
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
                             "firmware-read-failures = 10\n"
                             "refuse-protocol = 620\n";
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
    // A base id stands for the id the instrument reports.
    QCOMPARE(settings.refusedProtocol, 1620u);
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
    QTest::newRow("refused protocol not a number") << "[faults]\nrefuse-protocol = UART\n"
                                                   << "line 2: bad entry \"refuse-protocol\"";
    QTest::newRow("negative refused protocol") << "[faults]\nrefuse-protocol = -1620\n"
                                               << "line 2: bad entry \"refuse-protocol\"";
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

void TestStandInSettings::shippedI2CExampleRuns()
{
    // The example the README names, read as the stand-in reads it when the
    // program starts with LUMIDEX_STANDIN_SETTINGS naming it.
    const QByteArray devices = qgetenv("LUMIDEX_STANDIN_DEVICES");
    qunsetenv("LUMIDEX_STANDIN_DEVICES");
    qputenv("LUMIDEX_STANDIN_SETTINGS", LUMIDEX_TEST_DATA_DIR "/../../instrument/standin-i2c.ini");
    std::string error;
    const StandInSettings settings = StandInSettings::FromEnvironment(std::string(), &error);
    qunsetenv("LUMIDEX_STANDIN_SETTINGS");
    if (!devices.isNull())
        qputenv("LUMIDEX_STANDIN_DEVICES", devices);
    QVERIFY2(error.empty(), error.c_str());
    QCOMPARE(settings.devices.size(), size_t(1));
    const SimulatedDevice &device = settings.devices[0];
    QVERIFY(device.attached && !device.inUse);
    QVERIFY(ModelCatalogue::Find(device.model).OffersProtocol(PaI2CFrames::kReportedId));
    TrafficDescription traffic;
    QVERIFY2(TrafficDescription::Parse(settings.traffic, &traffic, &error), error.c_str());

    // A PA run's words on the instrument's I2C port are the described
    // transactions, start to stop, the first one the EEPROM write.
    PaStream stream;
    stream.Setup(traffic, PaFrameRenderers::ForProtocol(PaI2CFrames::kReportedId), 0, 50000000, 14);
    const std::vector<uint8_t> words = stream.ReadAll(64 * 1024);
    QList<QByteArray> packets;
    QByteArray packet;
    for (size_t i = 0; i + 4 <= words.size(); i += 4) {
        const uint32_t word = uint32_t(words[i]) | uint32_t(words[i + 1]) << 8 |
                              uint32_t(words[i + 2]) << 16 | uint32_t(words[i + 3]) << 24;
        if (word & (PaRecordWriter::kTimeWord | PaRecordWriter::kSpecialBit))
            continue;
        if (word & PaI2CFrames::kStart)
            packet.clear();
        if (word & PaI2CFrames::kValid)
            packet.append(char(word >> PaI2CFrames::kByteShift));
        if (word & PaI2CFrames::kStop)
            packets << packet;
    }
    QVERIFY2(packets.size() > 20, qPrintable(QString::number(packets.size())));
    const QList<QByteArray> described{QByteArray::fromHex("A0001048656C6C6F"),
                                      QByteArray::fromHex("A00010A148656C6C6F"),
                                      QByteArray::fromHex("9000911980"), QByteArray::fromHex("B0")};
    QCOMPARE(packets.mid(0, 4), described);
}

LUMIDEX_TEST_GUILESS_MAIN(TestStandInSettings)
#include "TestStandInSettings.moc"
