// The stand-in's entry points as the program sees them, reached through the
// binding's forwarding operations (they pass everything through unchanged).

#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"
#include "instrument/ModelCatalogue.h"

#include <QTemporaryFile>
#include <QtTest>

#include <cstring>

namespace {

// A reply buffer that shows how far a call has written. It starts out filled with a canary value,
// so UntouchedFrom() can tell whether the bytes behind a field were left alone. A written byte
// that happens to equal CCh goes unnoticed, and an unwritten word reads as -858993460, which no
// expected value here equals.
struct Buffer
{
    Buffer() { std::memset(bytes, kCanary, sizeof(bytes)); }
    static constexpr unsigned char kCanary = 0xCC;
    // Copies the bytes instead of casting the pointer, so the offset need not be aligned. The
    // offset plus four has to stay within the buffer.
    int32_t Word(int offset) const
    {
        int32_t value = 0;
        std::memcpy(&value, bytes + offset, sizeof(value));
        return value;
    }
    // Some requests take their argument, an index or a probe code, in the first word of the same
    // buffer that receives the reply.
    void SetWord(int offset, int32_t value) { std::memcpy(bytes + offset, &value, sizeof(value)); }
    // Checks up to the end of the buffer, so the offset is the size of the field that the call was
    // allowed to fill.
    bool UntouchedFrom(int offset) const
    {
        for (int i = offset; i < int(sizeof(bytes)); ++i) {
            if (bytes[i] != kCanary)
                return false;
        }
        return true;
    }
    // Stops at the terminator or after size bytes, whichever comes first, so a text that fills its
    // field without a terminator is still read within bounds.
    QString Text(int offset, int size) const
    {
        return QString::fromLatin1(reinterpret_cast<const char *>(bytes + offset),
                                   int(qstrnlen(reinterpret_cast<const char *>(bytes + offset), uint(size))));
    }
    unsigned char bytes[DeviceInfoLayout::kBufferSize];
};

// The library takes plain item numbers, and a scoped enum does not convert to int by itself.
int Item(DeviceInfoItem item)
{
    return static_cast<int>(item);
}

} // namespace

// Every test loads the library itself after preparing the simulated devices, because the settings
// and the environment have to be in place before the devices are queried.
class TestSimulatedInstrument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void init();
    void cleanupTestCase();

    void offersTheDemoModels();
    void demoNameNeverPassesItsField_data();
    void demoNameNeverPassesItsField();
    void simulatedDevicesOffByDefault();
    void devicesFromEnvironment_data();
    void devicesFromEnvironment();
    void malformedSettingsChangeNothing();
    void familyDecidesProductLines_data();
    void familyDecidesProductLines();
    void deviceInUseRefusesConnect();
    void modelInformation();
    void protocolEntries();
    void everyModelReportsItsProtocols_data();
    void everyModelReportsItsProtocols();
    void refusesTheConfiguredProtocol_data();
    void refusesTheConfiguredProtocol();
    void probeItems();
    void statusBlock();
    void probesAndStatusBitsPerDevice_data();
    void probesAndStatusBitsPerDevice();
    void failingFirmwareReads();
    void lastBlockOfAnEntryPoint();
    void slotWithoutDeviceAnswersNothing();
    void captureStatusSteps();
    void captureMemoryFollowsTheSeed();
    void protocolsFromTheDeviceSettings();
    void rateProbeBlocks_data();
    void rateProbeBlocks();
    void rateProbeNeedsItsProgramming();

private:
    // The programming of the data-rate probe, as the detector sends it.
    void ProgramProbe(int slot, int channel)
    {
        // All tick counts in the rate probe tests rest on this rate: at 50 MHz, 10 ms are 500000
        // samples.
        DeviceLib::paSetSampleRate(slot, 50000000);
        DeviceLib::paSendCmd(slot, 6, nullptr, 0);
        DeviceLib::paEnablePureLAMode(slot, 1);
        // The probe works only with the LA mode off; rateProbeNeedsItsProgramming() turns it back
        // on and gets an empty queue.
        DeviceLib::paEnableLAMode(slot, 0);
        // One bit for the probed channel. The channel has to be below 32 for the shift to be
        // defined.
        DeviceLib::paSetChMaskLo(slot, 1u << channel);
        QByteArray block(1180, '\0');
        // The same channel as in the mask goes into the block, so both describe the same input.
        block[8] = char(channel);
        DeviceLib::paSendCmd(slot, 1, block.constData(), block.size());
        // Comes last, because the queue yields data only if the capture block has arrived.
        DeviceLib::paInitReadQueue(slot, 2, 16);
    }
    // Returns a copy of the queue's bytes, so the result stays usable after the next read or a
    // stop. No address means no data and gives an empty array.
    QByteArray ReadQueue(int slot)
    {
        void *address = nullptr;
        int32_t length = 0;
        DeviceLib::paReadQueueData(slot, &address, &length);
        return address ? QByteArray(static_cast<const char *>(address), length) : QByteArray();
    }

    // Connects a demo model in the first slot that accepts it and returns that slot, or -1 when
    // none does. A negative number asks for a demo connection. Slots already taken refuse and are
    // passed over, so a test can hold a simulated device and a demo one at the same time.
    int ConnectDemo(int model)
    {
        for (int slot = 0; slot < DeviceLib::kSlotCount; ++slot) {
            if (DeviceLib::paConnectDev(slot, -model, 3)) {
                // The connection alone does not answer as a device yet;
                // slotWithoutDeviceAnswersNothing() shows that the model has to be set first.
                DeviceLib::paSetDemoModel(slot, model, 3);
                return slot;
            }
        }
        return -1;
    }

    StandInControl standIn;
};

// Runs before each data row. A row of devicesFromEnvironment() leaves its variable set, and
// without the two unsets the next test would start with that row's devices.
void TestSimulatedInstrument::init()
{
    qunsetenv("LUMIDEX_STANDIN_DEVICES");
    qunsetenv("LUMIDEX_STANDIN_SETTINGS");
    DeviceBindingFixture::Restore(standIn);
}

// Does the same after the last test, so that nothing set here outlives the suite's run.
void TestSimulatedInstrument::cleanupTestCase()
{
    qunsetenv("LUMIDEX_STANDIN_DEVICES");
    qunsetenv("LUMIDEX_STANDIN_SETTINGS");
    DeviceBindingFixture::Restore(standIn);
}

// Asks for the models by index until the answer is 0, then connects each in turn. The limit of 20
// keeps the loop finite should the end mark never come.
void TestSimulatedInstrument::offersTheDemoModels()
{
    QVERIFY(DeviceLib::Load());
    QList<int> models;
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        Buffer name;
        const int model = DeviceLib::paQueryDemoModel(i, reinterpret_cast<char *>(name.bytes), 3);
        if (model == 0)
            break;
        models << model;
        names << name.Text(0, 16);
    }
    QCOMPARE(models, (QList<int>{120, 121, 122, 303, 320, 321, 322, 323}));
    QCOMPARE(names.first(), QStringLiteral("JX4821E"));
    QCOMPARE(names.at(3), QStringLiteral("VK3203"));
    // An index below zero is refused before the name is written, so the null buffer does no harm.
    QCOMPARE(DeviceLib::paQueryDemoModel(-1, nullptr, 3), 0);

    // Every demo model connects and answers as its model.
    for (int model : models) {
        // Each model is disconnected before the next one is tried, so the eight of them do not
        // depend on the number of slots.
        const int slot = ConnectDemo(model);
        QVERIFY(slot >= 0);
        QVERIFY(DeviceLib::paIsConnectDev(slot) > 0);
        QVERIFY(DeviceLib::paIsDevUsed(-model));
        QVERIFY(DeviceLib::paDisConnectDev(slot, 0));
    }
}

void TestSimulatedInstrument::demoNameNeverPassesItsField_data()
{
    QTest::addColumn<uint>("faults");
    QTest::newRow("terminated") << uint(StandInFaultNone);
    QTest::newRow("without terminator") << uint(StandInFaultUnterminatedTexts);
}

// The caller's buffer may be exactly as long as the field, so a name without a terminator has to
// end at the field's last byte too. The eight indexes are the models that offersTheDemoModels()
// lists.
void TestSimulatedInstrument::demoNameNeverPassesItsField()
{
    QFETCH(uint, faults);
    QVERIFY(DeviceLib::Load());
    standIn.setFaults(faults);
    for (int i = 0; i < 8; ++i) {
        Buffer name;
        QVERIFY(DeviceLib::paQueryDemoModel(i, reinterpret_cast<char *>(name.bytes), 3) > 0);
        QVERIFY2(name.UntouchedFrom(DeviceInfoLayout::kModelNameSize), qPrintable(QString::number(i)));
    }
}

void TestSimulatedInstrument::simulatedDevicesOffByDefault()
{
    standIn.reset();
    QVERIFY(DeviceLib::Load());
    QCOMPARE(DeviceLib::paDevQueryCnt(), 0);
}

void TestSimulatedInstrument::devicesFromEnvironment_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<QStringList>("serials");
    QTest::addColumn<QList<int>>("usbTypes");

    // A bare number is a count of default devices: each is a model 320 on USB 3, with a serial
    // made from the model and its position.
    QTest::newRow("a count") << "LUMIDEX_STANDIN_DEVICES"
                             << "2" << QString() << QStringList{"SIM320-0001", "SIM320-0002"}
                             << QList<int>{3, 3};
    // In a list, each entry begins with a model and adds its properties after colons. The second
    // entry gives only the model, so it takes USB 3 and a serial with its own position, 0002.
    QTest::newRow("a list") << "LUMIDEX_STANDIN_DEVICES"
                            << "121:SN-X:in-use:usb2, 322" << QString() << QStringList{"SN-X", "SIM322-0002"}
                            << QList<int>{2, 3};
    QTest::newRow("a settings file") << "LUMIDEX_STANDIN_SETTINGS" << QString()
                                     << "[device]\nmodel = 320\nserial = FROM-FILE\nusb = 2\n"
                                     << QStringList{"FROM-FILE"} << QList<int>{2};
    // The word "maybe" is no known property. It discards the whole list, not just the word, and no
    // device appears.
    QTest::newRow("a malformed list gives none")
        << "LUMIDEX_STANDIN_DEVICES"
        << "320:SN:maybe" << QString() << QStringList() << QList<int>();
}

void TestSimulatedInstrument::devicesFromEnvironment()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, settingsFile);
    QFETCH(QStringList, serials);
    QFETCH(QList<int>, usbTypes);

    QTemporaryFile file;
    if (!settingsFile.isEmpty()) {
        QVERIFY(file.open());
        file.write(settingsFile.toUtf8());
        // Closing writes the buffered text to disk; the file itself stays until the object goes.
        file.close();
        value = file.fileName();
    }
    qputenv(variable.toUtf8().constData(), value.toUtf8());
    standIn.reset();
    QVERIFY(DeviceLib::Load());

    QCOMPARE(DeviceLib::paDevQueryCnt(), serials.size());
    for (int i = 0; i < serials.size(); ++i) {
        Buffer serial;
        QVERIFY(DeviceLib::paDevGetModelInfo(i, 4, serial.bytes, 3));
        QCOMPARE(serial.Text(0, 32), serials.at(i));
        Buffer usb;
        QVERIFY(DeviceLib::paDevGetModelInfo(i, 5, usb.bytes, 3));
        QCOMPARE(usb.Word(0), usbTypes.at(i));
    }
    // An empty result alone could also mean that the variable was ignored; the error text proves
    // that it was read and refused.
    if (serials.isEmpty())
        QVERIFY(standIn.lastError().contains(QStringLiteral("bad device entry")));
}

// Settings are taken as a whole or not at all. The second text begins with a valid device and goes
// wrong in its fourth line, yet the one device of the first text is still there afterwards.
void TestSimulatedInstrument::malformedSettingsChangeNothing()
{
    QVERIFY(standIn.configure(QStringLiteral("[device]\nmodel = 320\n")));
    QVERIFY(!standIn.configure(QStringLiteral("[device]\nmodel = 320\n[device]\nusb = 7\n")));
    QCOMPARE(standIn.lastError(), QStringLiteral("line 4: bad entry \"usb\""));
    QVERIFY(DeviceLib::Load());
    QCOMPARE(DeviceLib::paDevQueryCnt(), 1);
}

void TestSimulatedInstrument::familyDecidesProductLines_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QList<int>>("answered");
    QTest::newRow("family 3") << 3 << QList<int>{0, 3};
    QTest::newRow("family 2") << 2 << QList<int>{2};
    QTest::newRow("family 1") << 1 << QList<int>{1};
}

void TestSimulatedInstrument::familyDecidesProductLines()
{
    QFETCH(int, family);
    QFETCH(QList<int>, answered);
    QVERIFY(standIn.configure(QStringLiteral("[device]\nmodel = 320\nfamily = %1\n").arg(family)));
    QVERIFY(DeviceLib::Load());
    QCOMPARE(DeviceLib::paDevQueryCnt(), 1);
    QList<int> lines;
    // Asks the same device for its name once per product line and collects the lines that get an
    // answer.
    for (uint32_t line = 0; line <= 3; ++line) {
        Buffer name;
        if (DeviceLib::paDevGetModelInfo(0, 3, name.bytes, line))
            lines << int(line);
    }
    QCOMPARE(lines, answered);
}

// Follows the used flag through a connection. Device 0 is marked as used from the start and
// refuses; device 1 is free, accepts, and then counts as used itself.
void TestSimulatedInstrument::deviceInUseRefusesConnect()
{
    QVERIFY(
        standIn.configure(QStringLiteral("[device]\nmodel = 320\nin-use = yes\n[device]\nmodel = 321\n")));
    QVERIFY(DeviceLib::Load());
    QCOMPARE(DeviceLib::paDevQueryCnt(), 2);
    QVERIFY(DeviceLib::paIsDevUsed(0));
    QVERIFY(!DeviceLib::paConnectDev(0, 0, 3));
    QVERIFY(!DeviceLib::paIsDevUsed(1));
    QVERIFY(DeviceLib::paConnectDev(0, 1, 3));
    QVERIFY(DeviceLib::paIsDevUsed(1));
    // One device, one slot.
    QVERIFY(!DeviceLib::paConnectDev(1, 1, 3));
    // Slot 0 already holds device 1, so it refuses a demo connection as well.
    QVERIFY(!DeviceLib::paConnectDev(0, -303, 3));
    QVERIFY(DeviceLib::paDisConnectDev(0, 0));
    // The slot is empty by now, and a second disconnect has to report failure.
    QVERIFY(!DeviceLib::paDisConnectDev(0, 0));
}

void TestSimulatedInstrument::modelInformation()
{
    QVERIFY(standIn.configure(QStringLiteral("[device]\nmodel = 322\nserial = SN-9\nusb = 2\n")));
    QVERIFY(DeviceLib::Load());
    QCOMPARE(DeviceLib::paDevQueryCnt(), 1);
    QCOMPARE(DeviceLib::paDevQueryID(0), 0);
    // Only index 0 exists; -1 marks an index without a device.
    QCOMPARE(DeviceLib::paDevQueryID(1), -1);

    Buffer name;
    QVERIFY(DeviceLib::paDevGetModelInfo(0, 3, name.bytes, 3));
    QCOMPARE(name.Text(0, 16), QStringLiteral("VK3222"));
    QVERIFY(name.UntouchedFrom(DeviceInfoLayout::kModelNameSize));
    Buffer serial;
    QVERIFY(DeviceLib::paDevGetModelInfo(0, 4, serial.bytes, 3));
    QCOMPARE(serial.Text(0, 32), QStringLiteral("SN-9"));
    QVERIFY(serial.UntouchedFrom(DeviceInfoLayout::kSerialNumberSize));
    // Pairs of item number and expected value. Items 5 and 18 give back the usb and model entries
    // of the settings.
    const QList<QPair<int, int>> words = {{5, 2}, {13, 16}, {18, 322}};
    for (const auto &word : words) {
        Buffer value;
        QVERIFY(DeviceLib::paDevGetModelInfo(0, word.first, value.bytes, 3));
        QCOMPARE(value.Word(0), word.second);
        // A numeric item writes one 32-bit word and nothing after it.
        QVERIFY(value.UntouchedFrom(4));
    }
    Buffer unknown;
    // The first call asks an existing device for an item it does not know, the second asks for a
    // device that does not exist. Both have to fail.
    QVERIFY(!DeviceLib::paDevGetModelInfo(0, 7, unknown.bytes, 3));
    QVERIFY(!DeviceLib::paDevGetModelInfo(1, 3, unknown.bytes, 3));
}

// Reads the protocol list by index: the caller puts the index into the first word, and the reply
// overwrites the same buffer. With 23 entries the valid indexes are 0 to 22, so 23 is the first to
// be refused.
void TestSimulatedInstrument::protocolEntries()
{
    QVERIFY(DeviceLib::Load());
    const int slot = ConnectDemo(320);
    Buffer count;
    QVERIFY(DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProtocolCount), count.bytes));
    QCOMPARE(count.Word(0), 23);

    Buffer entry;
    entry.SetWord(0, 2);
    QVERIFY(DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProtocolEntry), entry.bytes));
    QCOMPARE(entry.Text(DeviceInfoLayout::kProtocolNameOffset, DeviceInfoLayout::kProtocolNameSize),
             QStringLiteral("I2C"));
    QCOMPARE(entry.Word(DeviceInfoLayout::kProtocolIdOffset), 1600);
    // Compared from the end of the entry, since name and id together must not run past its size.
    QVERIFY(entry.UntouchedFrom(DeviceInfoLayout::kProtocolEntrySize));

    Buffer beyond;
    beyond.SetWord(0, 23);
    QVERIFY(!DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProtocolEntry), beyond.bytes));

    // Every id the device offers can be selected, and nothing else.
    QVERIFY(DeviceLib::paSelectProtocol(slot, 1600));
    QVERIFY(DeviceLib::paSelectProtocol(slot, 1300));
    QVERIFY(DeviceLib::paSelectProtocol(slot, 1330));
    QVERIFY(DeviceLib::paSelectProtocol(slot, 1320));
    QVERIFY(!DeviceLib::paSelectProtocol(slot, 1999));
}

void TestSimulatedInstrument::everyModelReportsItsProtocols_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("demo");
    // Each catalogue model runs twice, once as a demo and once as a simulated device, so that both
    // ways of connecting have to report the same list.
    for (uint32_t model : ModelCatalogue::DemoModels()) {
        QTest::addRow("demo %u", model) << int(model) << true;
        QTest::addRow("simulated %u", model) << int(model) << false;
    }
    // Numbers the catalogue does not name: a generic instrument of either line.
    QTest::newRow("simulated 250") << 250 << false;
    QTest::newRow("simulated 400") << 400 << false;
}

// Compares what the instrument reports with the catalogue, entry by entry and in order, so that a
// protocol added on one side only is noticed.
void TestSimulatedInstrument::everyModelReportsItsProtocols()
{
    QFETCH(int, model);
    QFETCH(bool, demo);
    // A demo model needs no settings; only the simulated device has to be described before the
    // library is loaded.
    if (!demo)
        QVERIFY(standIn.configure(QStringLiteral("[device]\nmodel = %1\n").arg(model)));
    QVERIFY(DeviceLib::Load());
    int slot = DeviceLib::kNoSlot;
    if (demo)
        slot = ConnectDemo(model);
    else
        QVERIFY(DeviceLib::ConnectDevice(&slot, 0, model, 3));
    QVERIFY(slot >= 0 && slot < DeviceLib::kSlotCount);

    // Item 1 counts, item 2 names, every protocol of the model's list, in
    // its order.
    const std::vector<ProtocolOffer> &offers = *ModelCatalogue::Find(uint32_t(model)).primary;
    // Guards the loop below: with an empty list it would pass without having compared anything.
    QVERIFY(offers.size() >= 8);
    Buffer count;
    QVERIFY(DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProtocolCount), count.bytes));
    QCOMPARE(count.Word(0), int(offers.size()));
    for (int i = 0; i < int(offers.size()); ++i) {
        Buffer entry;
        entry.SetWord(0, i);
        QVERIFY(DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProtocolEntry), entry.bytes));
        QCOMPARE(entry.Word(DeviceInfoLayout::kProtocolIdOffset), int(offers[size_t(i)].id));
        QCOMPARE(entry.Text(DeviceInfoLayout::kProtocolNameOffset, DeviceInfoLayout::kProtocolNameSize),
                 QString::fromStdString(offers[size_t(i)].name));
        // Each one reported can be selected.
        QVERIFY2(DeviceLib::paSelectProtocol(slot, offers[size_t(i)].id), offers[size_t(i)].name.c_str());
    }
    Buffer beyond;
    // The count itself is the first index past the list.
    beyond.SetWord(0, int(offers.size()));
    QVERIFY(!DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProtocolEntry), beyond.bytes));
}

// The reported id is the base id plus 1000, here 1620 and 620. Whichever form the settings name,
// both have to be refused, through either entry point.
void TestSimulatedInstrument::refusesTheConfiguredProtocol_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<bool>("extended");
    QTest::newRow("reported id, paSelectProtocol") << "1620" << false;
    QTest::newRow("reported id, paSelectProtocolEx") << "1620" << true;
    QTest::newRow("base id, paSelectProtocol") << "620" << false;
    QTest::newRow("base id, paSelectProtocolEx") << "620" << true;
}

void TestSimulatedInstrument::refusesTheConfiguredProtocol()
{
    QFETCH(QString, refused);
    QFETCH(bool, extended);
    QVERIFY(standIn.configure(QStringLiteral("[device]\nmodel = 320\n[faults]\nrefuse-protocol = %1\n").arg(refused)));
    QVERIFY(DeviceLib::Load());
    int simulated = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&simulated, 0, 320, 3));
    const int demo = ConnectDemo(303);
    QVERIFY(demo >= 0);
    // Lets one loop test both entry points; the extended one takes two more arguments, which stay
    // the same throughout.
    const auto select = [&](int slot, uint32_t id) {
        return extended ? DeviceLib::paSelectProtocolEx(slot, id, 100000000, 0)
                        : DeviceLib::paSelectProtocol(slot, id);
    };
    for (int slot : {simulated, demo}) {
        QVERIFY(!select(slot, 1620));
        QVERIFY(!select(slot, 620));
        // The instrument still reports it, and takes every other protocol.
        QVERIFY(select(slot, 1600));
        QVERIFY(select(slot, 1610));
    }
}

// Takes the code of the first pod from the probe types and uses it to ask for that probe's groups,
// as the second request expects a probe code in its first word.
void TestSimulatedInstrument::probeItems()
{
    QVERIFY(DeviceLib::Load());
    const int slot = ConnectDemo(320);
    Buffer types;
    QVERIFY(DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProbeTypes), types.bytes));
    // The reply holds four 16-bit codes, one for each pod.
    uint16_t pods[4];
    std::memcpy(pods, types.bytes, sizeof(pods));
    QCOMPARE(QList<int>({pods[0], pods[1], pods[2], pods[3]}), (QList<int>{1, 1, 1, 1}));
    QVERIFY(types.UntouchedFrom(DeviceInfoLayout::kProbeTypesSize));

    Buffer groups;
    groups.SetWord(0, pods[0]);
    QVERIFY(DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProbeGroups), groups.bytes));
    QCOMPARE(groups.Word(DeviceInfoLayout::kProbeGroupChannelCountOffset), 32);
    QCOMPARE(int(groups.bytes[DeviceInfoLayout::kProbeGroupFirstChannelOffset]), 0);
    // The first group already has all 32 channels, so the second one has to be written with a
    // count of 0; left alone, it would still hold the canary.
    QCOMPARE(groups.Word(DeviceInfoLayout::kProbeGroupSize + DeviceInfoLayout::kProbeGroupChannelCountOffset),
             0);
    QVERIFY(groups.UntouchedFrom(DeviceInfoLayout::kProbeGroupCount * DeviceInfoLayout::kProbeGroupSize));

    Buffer unknownProbe;
    // No probe has the code 9, so the request fails instead of returning empty groups.
    unknownProbe.SetWord(0, 9);
    QVERIFY(!DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProbeGroups), unknownProbe.bytes));
}

void TestSimulatedInstrument::statusBlock()
{
    QVERIFY(DeviceLib::Load());
    const int slot = ConnectDemo(303);
    Buffer status;
    QVERIFY(DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::StatusBlock), status.bytes));
    QCOMPARE(uint32_t(status.Word(0)), FirmwareInfoBlock::kSignature);
    QVERIFY(status.UntouchedFrom(DeviceInfoLayout::kStatusBlockSize));

    // With short reads the call still reports success, although only the first 16 bytes are
    // written. A caller cannot tell a complete block from the return value alone.
    standIn.setFaults(StandInFaultShortReads);
    Buffer shortStatus;
    QVERIFY(DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::StatusBlock), shortStatus.bytes));
    QVERIFY(shortStatus.UntouchedFrom(16));
}

// Byte 88 collects the status bits: 20h for a passed memory test and 40h for the reference clock,
// so both together give 60h and neither gives 00h. A list shorter than four codes is filled up
// with 0, and codes are passed on without a check, even the 9 that has no probe groups.
void TestSimulatedInstrument::probesAndStatusBitsPerDevice_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("probes");
    QTest::addColumn<int>("byte88");
    QTest::newRow("default: LA probes on both pods") << "" << QList<int>{1, 1, 0, 0} << 0x20;
    QTest::newRow("LA and SD 3.0, reference clock")
        << "probes = 1,3\nref-clock = yes\n" << QList<int>{1, 3, 0, 0} << 0x60;
    QTest::newRow("no probes, memory test failed") << "probes =\nddr-ok = no\n" << QList<int>{0, 0, 0, 0} << 0x00;
    QTest::newRow("codes passed as they are") << "probes = 6,0,9,2\n" << QList<int>{6, 0, 9, 2} << 0x20;
}

void TestSimulatedInstrument::probesAndStatusBitsPerDevice()
{
    QFETCH(QString, keys);
    QFETCH(QList<int>, probes);
    QFETCH(int, byte88);
    QVERIFY2(standIn.configure("[device]\nmodel = 322\n" + keys), qPrintable(standIn.lastError()));
    QVERIFY(DeviceLib::Load());
    int slot = DeviceLib::kNoSlot;
    // Connects the first device without naming a model; the configured one is the only candidate.
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 0, DeviceLib::ProductLine()));
    Buffer types;
    QVERIFY(DeviceLib::paGetInfo(slot, Item(DeviceInfoItem::ProbeTypes), types.bytes));
    QList<int> codes;
    for (int port = 0; port < 4; ++port) {
        uint16_t code = 0;
        // The codes are two bytes wide, so port 3 is read from offset 6.
        std::memcpy(&code, types.bytes + 2 * port, sizeof(code));
        codes << code;
    }
    QCOMPARE(codes, probes);
    QVERIFY(types.UntouchedFrom(DeviceInfoLayout::kProbeTypesSize));
    FirmwareInfoBlock block{};
    QVERIFY(DeviceLib::laReadFWInfo(slot, &block, FirmwareInfoBlock::kSize) != 0);
    QCOMPARE(int(block.HardwareStatus), byte88);
    // Reads the raw byte as well as the named field, which ties HardwareStatus to offset 88 of the
    // block. A change in the struct's layout would show here.
    QCOMPARE(int(reinterpret_cast<const unsigned char *>(&block)[88]), byte88);
}

void TestSimulatedInstrument::failingFirmwareReads()
{
    QVERIFY(DeviceLib::Load());
    const int slot = ConnectDemo(303);
    // The number counts down with each read: the first two return 0, and the third gives the whole
    // block.
    standIn.failFirmwareReads(2);
    FirmwareInfoBlock block{};
    QCOMPARE(DeviceLib::laReadFWInfo(slot, &block, FirmwareInfoBlock::kSize), 0);
    // A failed read must not leave anything that looks like a valid block.
    QVERIFY(!block.HasSignature());
    QCOMPARE(DeviceLib::laReadFWInfo(slot, &block, FirmwareInfoBlock::kSize), 0);
    QCOMPARE(DeviceLib::laReadFWInfo(slot, &block, FirmwareInfoBlock::kSize), FirmwareInfoBlock::kSize);
    QVERIFY(block.HasSignature());
    QCOMPARE(int(block.HardwareStatus), int(FirmwareInfoBlock::kDdrTestPassed));
    // From the settings too, and a reset ends it.
    QVERIFY(standIn.configure("[device]\n[faults]\nfirmware-read-failures = 1\n"));
    QVERIFY(DeviceLib::Load());
    const int demo = ConnectDemo(303);
    QCOMPARE(DeviceLib::laReadFWInfo(demo, &block, FirmwareInfoBlock::kSize), 0);
    QCOMPARE(DeviceLib::laReadFWInfo(demo, &block, FirmwareInfoBlock::kSize), FirmwareInfoBlock::kSize);
}

void TestSimulatedInstrument::lastBlockOfAnEntryPoint()
{
    QVERIFY(DeviceLib::Load());
    const int slot = ConnectDemo(303);
    QVERIFY(standIn.lastBlock("paSetStateModeEx").isNull());
    QByteArray clock(36, '\0');
    clock[1] = 0x04;
    clock[4] = char(0xFD);
    DeviceLib::paSetStateModeEx(slot, 1, clock.constData());
    // Changes one byte before the second call, so the comparison below succeeds only if the later
    // block has replaced the earlier one.
    clock[1] = 0x01;
    DeviceLib::paSetStateModeEx(slot, 1, clock.constData());
    QCOMPARE(standIn.lastBlock("paSetStateModeEx"), clock);
    const QByteArray command("\x01\x02\x03", 3);
    DeviceLib::paSendCmd(slot, 1, command.constData(), command.size());
    QCOMPARE(standIn.lastBlock("paSendCmd"), command);
    // A null block leaves the last one; a cleared log keeps the blocks.
    DeviceLib::paSendCmd(slot, 6, nullptr, 0);
    standIn.clearLog();
    QCOMPARE(standIn.lastBlock("paSendCmd"), command);
    standIn.reset();
    QVERIFY(standIn.lastBlock("paSendCmd").isNull());
}

// Slot 3 has no connection, so each request has to fail in its own way (-1, 0 or false) and leave
// the buffer alone.
void TestSimulatedInstrument::slotWithoutDeviceAnswersNothing()
{
    QVERIFY(DeviceLib::Load());
    Buffer buffer;
    QCOMPARE(DeviceLib::paIsConnectDev(3), -1);
    QVERIFY(!DeviceLib::paGetInfo(3, Item(DeviceInfoItem::PodCount), buffer.bytes));
    QCOMPARE(DeviceLib::laReadFWInfo(3, buffer.bytes, 1024), 0);
    QVERIFY(!DeviceLib::paSelectProtocol(3, 1300));
    QVERIFY(buffer.UntouchedFrom(0));

    // A demo connection without its model is not a device yet.
    QVERIFY(DeviceLib::paConnectDev(3, -1, 3));
    QCOMPARE(DeviceLib::paIsConnectDev(3), -1);
    // An unknown model is refused, but the connection stays open, so the valid model can still be
    // set afterwards.
    QVERIFY(!DeviceLib::paSetDemoModel(3, 999, 3));
    QVERIFY(DeviceLib::paSetDemoModel(3, 303, 3));
    QCOMPARE(DeviceLib::paIsConnectDev(3), 1);
}

// The capture moves on by one step with each status read, not with time, so the sequence is the
// same on every run.
void TestSimulatedInstrument::captureStatusSteps()
{
    QVERIFY(DeviceLib::Load());
    const int slot = ConnectDemo(320);
    DeviceLib::laSetTrigPos(slot, 4, 50);
    DeviceLib::laRun(slot);
    QVector<quint32> states;
    QVector<quint32> flags;
    for (int i = 0; i < 5; ++i) {
        FirmwareInfoBlock block{};
        DeviceLib::laReadFWInfo(slot, &block, FirmwareInfoBlock::kSize);
        // Keeps only the two bits that tell the steps apart, so other state bits cannot disturb
        // the comparison.
        states << (block.CaptureState & (FirmwareInfoBlock::kWaitingForTrigger | FirmwareInfoBlock::kTriggered));
        flags << (block.Flags & FirmwareInfoBlock::kCaptureComplete);
    }
    // Pre-trigger, waiting, triggered (before complete), complete.
    QCOMPARE(states, QVector<quint32>({0, FirmwareInfoBlock::kWaitingForTrigger, FirmwareInfoBlock::kTriggered,
                                       FirmwareInfoBlock::kTriggered, FirmwareInfoBlock::kTriggered}));
    // The third read already reports the trigger while the capture is still incomplete. Code that
    // waits for the end therefore has to test the complete flag, not the triggered bit.
    QCOMPARE(flags, QVector<quint32>({0, 0, 0, 1, 1}));
    // A forced end completes at the next read.
    DeviceLib::laRun(slot);
    DeviceLib::laSetTrigState(slot, 1);
    FirmwareInfoBlock block{};
    DeviceLib::laReadFWInfo(slot, &block, FirmwareInfoBlock::kSize);
    QCOMPARE(block.Flags & FirmwareInfoBlock::kCaptureComplete, FirmwareInfoBlock::kCaptureComplete);
}

void TestSimulatedInstrument::captureMemoryFollowsTheSeed()
{
    QVERIFY(DeviceLib::Load());
    const int slot = ConnectDemo(320);
    // Makes a complete capture with the given traffic and returns the memory it reads. The traffic
    // has to be set before the run starts, and the reading ends with the first call that returns
    // nothing.
    const auto capture = [&](const char *traffic) {
        standIn.setTraffic(QLatin1String(traffic));
        DeviceLib::paSetChWidth(slot, 32);
        DeviceLib::laSetTrigPos(slot, 2, 50);
        DeviceLib::laRun(slot);
        QByteArray memory(2 * 1048576 + 100, '\0');
        int got = 0;
        int n;
        while ((n = DeviceLib::laRead(slot, memory.data() + got, 65536)) > 0)
            got += n;
        return memory.left(got);
    };
    const QByteArray first = capture("seed 1\nrandom R channels=0-31 hold=3\n");
    // 2 * 1048576 bytes, which is 32 full reads of 65536 bytes.
    QCOMPARE(first.size(), 2 * 1048576);
    // The same text has to give the same bytes again, and another seed different ones; the second
    // check shows that the seed really has an effect.
    QCOMPARE(capture("seed 1\nrandom R channels=0-31 hold=3\n"), first);
    QVERIFY(capture("seed 2\nrandom R channels=0-31 hold=3\n") != first);
    QVERIFY(!standIn.setTraffic(QStringLiteral("nonsense here")));
}

// Two devices of the same model, one of them with an additional protocol, show that the setting
// belongs to a single device and not to the model.
void TestSimulatedInstrument::protocolsFromTheDeviceSettings()
{
    QVERIFY(standIn.configure(QStringLiteral("[device]\nmodel = 320\nprotocol = 1990, TestBus, 12, 20\n"
                                             "[device]\nmodel = 320\n")));
    QVERIFY(DeviceLib::Load());
    int withTestBus = DeviceLib::kNoSlot;
    int without = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&withTestBus, 0, 320, 3));
    QVERIFY(DeviceLib::ConnectDevice(&without, 1, 320, 3));

    Buffer count;
    QVERIFY(DeviceLib::paGetInfo(withTestBus, Item(DeviceInfoItem::ProtocolCount), count.bytes));
    QCOMPARE(count.Word(0), 24);
    Buffer entry;
    // The additional protocol is appended to the 23 of the model, so its index is 23 and the count
    // becomes 24.
    entry.SetWord(0, 23);
    QVERIFY(DeviceLib::paGetInfo(withTestBus, Item(DeviceInfoItem::ProtocolEntry), entry.bytes));
    QCOMPARE(entry.Text(DeviceInfoLayout::kProtocolNameOffset, DeviceInfoLayout::kProtocolNameSize),
             QStringLiteral("TestBus"));
    QCOMPARE(entry.Word(DeviceInfoLayout::kProtocolIdOffset), 1990);
    QVERIFY(DeviceLib::paSelectProtocol(withTestBus, 1990));
    // The base id is the same protocol, as the library sends it.
    QVERIFY(DeviceLib::paSelectProtocol(withTestBus, 990));

    QVERIFY(DeviceLib::paGetInfo(without, Item(DeviceInfoItem::ProtocolCount), count.bytes));
    QCOMPARE(count.Word(0), 23);
    QVERIFY(!DeviceLib::paSelectProtocol(without, 1990));
}

// The third value of the protocol setting is the position of the probed line in each data word. At
// 28 it falls into the bits that hold the time, so those words carry no levels.
void TestSimulatedInstrument::rateProbeBlocks_data()
{
    QTest::addColumn<int>("lineBit");
    QTest::addColumn<bool>("levels");
    QTest::newRow("line bit 12") << 12 << true;
    QTest::newRow("line bit 0") << 0 << true;
    QTest::newRow("line bit 23") << 23 << true;
    QTest::newRow("wide form carries no levels") << 28 << false;
}

// Decodes two successive blocks of the read queue and follows the time across the border between
// them, so a gap or an overlap of even one sample is noticed.
void TestSimulatedInstrument::rateProbeBlocks()
{
    QFETCH(int, lineBit);
    QFETCH(bool, levels);
    QVERIFY(standIn.configure(
        QStringLiteral("[device]\nmodel = 320\nprotocol = 1990, TestBus, %1, 20\n").arg(lineBit)));
    // A level change every 50 samples, beginning with channel 0, the channel that ProgramProbe()
    // is given below.
    QVERIFY(standIn.setTraffic(QStringLiteral("clock CLK channel=0 period=100 high=50\n")));
    QVERIFY(DeviceLib::Load());
    int slot = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 320, 3));
    QVERIFY(DeviceLib::paSelectProtocol(slot, 1990));
    ProgramProbe(slot, 0);

    quint64 blockStart = 0;
    for (int read = 0; read < 2; ++read) {
        const QByteArray block = ReadQueue(slot);
        // The first 1024 bytes are a fixed filling without data, so a usable block has to be
        // longer than that.
        QVERIFY(block.size() > 1024);
        QVERIFY(block.size() <= 16 * 1024);
        QCOMPARE(block.left(1024), QByteArray(1024, char(0xA5)));
        // Walk the words: the clock's level sits at the line bit and flips
        // every 50 samples, the following block going on where this one ended.
        quint64 ticks = 0;
        int flips = 0;
        // Reset for each block, so the first level of a block has nothing to be compared with.
        int last = -1;
        for (int i = 1024; i + 4 <= block.size(); i += 4) {
            quint32 word = 0;
            std::memcpy(&word, block.constData() + i, 4);
            // With the top bit set, the word carries time only, in its lower 24 bits. The 50
            // samples between two changes need such words, because a level word can add 31 at
            // most.
            if (word & 0x80000000u) {
                ticks += word & 0xFFFFFF;
                continue;
            }
            // Five bits of time, 0 to 31, which are added before the level is judged: the level
            // holds from that moment on.
            ticks += (word >> 24) & 0x1F;
            // The bits below the line bit have to be zero: for line bit 12 the mask is FFFh. It
            // stops at 24 bits because the time begins there, so line bit 28 is checked with
            // FFFFFFh.
            QCOMPARE(word & ((1u << qMin(lineBit, 24)) - 1), 0u);
            if (!levels)
                continue;
            const int level = (word >> lineBit) & 1;
            if (last >= 0) {
                // Each level word has to report a change; a repeated level would be an error.
                QCOMPARE(level, 1 - last);
                // Time counts from the start of the first block, so the changes of the second
                // block have to fall on the same grid of 50.
                QCOMPARE((blockStart + ticks) % 50, quint64(0));
                ++flips;
            }
            last = level;
        }
        // A block spans at most 10 ms; a busy line fills its words sooner.
        if (levels)
            QVERIFY(ticks < 500000);
        else
            QCOMPARE(ticks, quint64(500000) - 1);
        // Rows with levels have to show more than 100 changes in each block, which proves that the
        // checks above really ran. The wide form has to show none.
        QCOMPARE(flips > 100, levels);
        // The ticks point to the last sample of the block, so the next one begins one sample
        // later. In the wide form, 499999 + 1 gives exactly 500000.
        blockStart += ticks + 1;
    }

    // After paStop nothing until the queue is set up again.
    DeviceLib::paStop(slot);
    QVERIFY(ReadQueue(slot).isEmpty());
    // Setting up the queue is enough here; the selected protocol and the capture block are still
    // valid after the stop.
    DeviceLib::paInitReadQueue(slot, 2, 16);
    QVERIFY(!ReadQueue(slot).isEmpty());
}

// Takes away one condition at a time: first the queue is set up without the capture block, then
// everything is programmed, and at last the LA mode is on again.
void TestSimulatedInstrument::rateProbeNeedsItsProgramming()
{
    QVERIFY(DeviceLib::Load());
    const int slot = ConnectDemo(320);
    // A read queue without the probe's capture block holds nothing.
    DeviceLib::paInitReadQueue(slot, 2, 16);
    QVERIFY(ReadQueue(slot).isEmpty());
    ProgramProbe(slot, 3);
    QVERIFY(!ReadQueue(slot).isEmpty());
    // The LA mode back on: no probe.
    DeviceLib::paEnableLAMode(slot, 1);
    // The queue is set up anew, so its being empty is due to the LA mode and not to an old queue.
    DeviceLib::paInitReadQueue(slot, 2, 16);
    QVERIFY(ReadQueue(slot).isEmpty());
}

LUMIDEX_TEST_GUILESS_MAIN(TestSimulatedInstrument)
#include "TestSimulatedInstrument.moc"
