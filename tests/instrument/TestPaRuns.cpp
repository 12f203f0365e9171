// The stand-in's PA runs through its entry points: the read queue's blocks,
// its pause, stop and status, the judgement of the configuration block, the
// monitor's device memory, and the [traffic] and [log] settings.

#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TestSuites.h"

#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

const char kDevice[] = "[device]\nmodel = 320\nprotocol = 1990, TestBus, 12, 20\n";
const char kTraffic[] = "seed 1\npa-testbus T rate=100000000 frames=\"S 41 42 43 44 E\" repeat=0\n";

QByteArray ConfigBlock(quint32 selector = 0x12349878u, int size = 20)
{
    QByteArray block(size, '\0');
    qToLittleEndian<qint32>(size, block.data());
    qToLittleEndian<quint32>(selector, block.data() + 4);
    return block;
}

struct Block
{
    const void *data = nullptr;
    int length = 0;
};

Block Read(int slot)
{
    void *data = nullptr;
    int32_t length = 0;
    DeviceLib::paReadQueueData(slot, &data, &length);
    return {data, length};
}

FirmwareInfoBlock Status(int slot)
{
    FirmwareInfoBlock block{};
    DeviceLib::paGetInfo(slot, int(DeviceInfoItem::StatusBlock), &block);
    return block;
}

} // namespace

class TestPaRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(standIn.isValid(), qPrintable(standIn.errorString())); }
    void cleanupTestCase() { DeviceBindingFixture::Restore(standIn); }

    void blockLengths_data();
    void blockLengths();
    void pauseHoldsTheBlocks();
    void stopDrainsThenNothing();
    void paceFillsAndOverflowsTheBuffer();
    void rateProbeLeavesThePaTraffic();
    void configurationBlockIsJudged_data();
    void configurationBlockIsJudged();
    void monitorMemory();
    void monitorTransferLayout_data();
    void monitorTransferLayout();
    void trafficAndLogSettings();
    void statusIsScriptedPerPoll();
    void protocolListsPastThirtyTwo_data();
    void protocolListsPastThirtyTwo();

private:
    // A connected TestBus device; the command-1 block sent; a read queue.
    void Open(const QString &traffic, int blocks, int size, const QByteArray &config = ConfigBlock(),
              const QString &device = QString::fromLatin1(kDevice));

    StandInControl standIn;
    int slot = DeviceLib::kNoSlot;
};

void TestPaRuns::Open(const QString &traffic, int blocks, int size, const QByteArray &config, const QString &device)
{
    DeviceBindingFixture::Restore(standIn);
    QVERIFY(standIn.configure(device));
    QVERIFY2(standIn.setTraffic(traffic), qPrintable(standIn.lastError()));
    QVERIFY(DeviceLib::Load());
    slot = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 320, DeviceLib::ProductLine()));
    QVERIFY(DeviceLib::SelectProtocol(slot, 1990));
    DeviceLib::paSetSampleRate(slot, 100000000);
    DeviceLib::paSendCmd(slot, 1, config.isEmpty() ? nullptr : config.constData(), config.size());
    if (blocks > 0)
        DeviceLib::paInitReadQueue(slot, blocks, size);
}

void TestPaRuns::blockLengths_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("analyzer blocks") << "" << 32768 << 32768 << 32768;
    QTest::newRow("logger blocks") << "" << 8192 << 8192 << 8192;
    QTest::newRow("a size in KiB") << "" << 16 << 16384 << 16384;
    QTest::newRow("seeded lengths in whole words") << "pa-blocks 10-3000\n" << 32768 << 8 << 3000;
    QTest::newRow("never beyond the block size") << "pa-blocks 100-90000\n" << 8192 << 100 << 8192;
}

void TestPaRuns::blockLengths()
{
    QFETCH(QString, extra);
    QFETCH(int, size);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    Open(QString::fromLatin1(kTraffic) + extra, 64, size);
    QSet<int> lengths;
    QByteArray stream;
    for (int i = 0; i < 200; ++i) {
        const Block block = Read(slot);
        QVERIFY(block.data);
        QVERIFY2(block.length >= minimum && block.length <= maximum, qPrintable(QString::number(block.length)));
        QCOMPARE(block.length % 4, 0);
        lengths << block.length;
        stream.append(static_cast<const char *>(block.data), block.length);
    }
    // Seeded lengths are many; lengths above the block size are cut to it.
    if (minimum != maximum && maximum < size)
        QVERIFY(lengths.size() > 20);
    // The blocks cut one stream: packets of four records run on.
    for (int i = 0; i + 4 <= stream.size(); i += 16)
        QCOMPARE(quint8(stream[i]), quint8(0x41));
    QCOMPARE(standIn.paDelivered(slot), qint64(stream.size()));
}

void TestPaRuns::pauseHoldsTheBlocks()
{
    Open(QString::fromLatin1(kTraffic), 64, 8192);
    QVERIFY(Read(slot).data);
    DeviceLib::paPauseReadQueue(slot, 1);
    QCOMPARE(Read(slot).length, 0);
    QVERIFY(!Read(slot).data);
    DeviceLib::paPauseReadQueue(slot, 0);
    QCOMPARE(Read(slot).length, 8192);
    // A block lives until the next call on its slot.
    const Block block = Read(slot);
    QVERIFY(block.data);
    DeviceLib::paIsConnectDev(slot);
}

void TestPaRuns::stopDrainsThenNothing()
{
    Open(QString::fromLatin1(kTraffic), 64, 8192);
    QVERIFY(Read(slot).data);
    FirmwareInfoBlock status = Status(slot);
    QCOMPARE(status.Signature[0], FirmwareInfoBlock::kSignature);
    QCOMPARE(status.Flags & 1u, 0u);
    DeviceLib::paStop(slot);
    QCOMPARE(Status(slot).Flags & 1u, 1u);
    QCOMPARE(Read(slot).length, 8192);
    QCOMPARE(Read(slot).length, 8192);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(Read(slot).length, 0);
    // A new queue is a new run.
    DeviceLib::paSendCmd(slot, 1, ConfigBlock().constData(), 20);
    DeviceLib::paInitReadQueue(slot, 64, 8192);
    QCOMPARE(Read(slot).length, 8192);
}

void TestPaRuns::rateProbeLeavesThePaTraffic()
{
    // The first block of a run on the traffic, as a fresh instrument gives it.
    Open(QString::fromLatin1(kTraffic), 4, 8192);
    const Block fresh = Read(slot);
    QVERIFY(fresh.length > 0);
    const QByteArray expected(static_cast<const char *>(fresh.data), fresh.length);

    // A settings page's data-rate detection reads the lines through a probe
    // capture (pure LA mode, the 1180-byte block, a queue of 16 KiB blocks)
    // on an instrument whose traffic has no channel sources.
    Open(QString::fromLatin1(kTraffic), 0, 0);
    DeviceLib::paEnablePureLAMode(slot, 1);
    DeviceLib::paEnableLAMode(slot, 0);
    const QByteArray probe(1180, '\0');
    DeviceLib::paSendCmd(slot, 1, probe.constData(), probe.size());
    DeviceLib::paInitReadQueue(slot, 2, 16);
    QVERIFY(Read(slot).length > 0);
    DeviceLib::paStop(slot);
    DeviceLib::paCloseReadQueue(slot);

    // The next PA run delivers the described traffic, as before the probe.
    DeviceLib::paEnablePureLAMode(slot, 0);
    DeviceLib::paSendCmd(slot, 1, ConfigBlock().constData(), 20);
    DeviceLib::paInitReadQueue(slot, 4, 8192);
    const Block after = Read(slot);
    QCOMPARE(QByteArray(static_cast<const char *>(after.data), after.length), expected);
}

void TestPaRuns::paceFillsAndOverflowsTheBuffer()
{
    // 100 kB/s into a buffer of two 4 KiB blocks that nobody reads for a
    // while. Slow enough that the buffer does not overflow again in the
    // moment between the two reads below, however slow the build.
    Open(QString::fromLatin1(kTraffic) + QStringLiteral("pa-pace 100000\n"), 2, 4096);
    QThread::msleep(10);
    const FirmwareInfoBlock early = Status(slot);
    const int used = (early.WritePointer - early.ReadPointer + 65536) % 65536;
    QVERIFY2(used > 0, qPrintable(QString::number(used)));
    QThread::msleep(250);
    // Full: the oldest data were lost, and the first record handed out says so.
    const FirmwareInfoBlock full = Status(slot);
    QVERIFY((full.WritePointer - full.ReadPointer + 65536) % 65536 > 65000);
    const Block block = Read(slot);
    QVERIFY(block.length > 0);
    const quint32 first = qFromLittleEndian<quint32>(block.data);
    QVERIFY2(first & 0x40000000u, qPrintable(QString::number(first, 16)));
    const Block next = Read(slot);
    if (next.length > 0)
        QCOMPARE(qFromLittleEndian<quint32>(next.data) & 0x40000000u, 0u);
}

void TestPaRuns::configurationBlockIsJudged_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("why");
    const QString device = QString::fromLatin1(kDevice);
    QTest::newRow("accepted") << ConfigBlock() << device << "";
    QTest::newRow("no block sent") << QByteArray() << device << "no configuration block";
    QTest::newRow("size other than the protocol's") << ConfigBlock(0x12349878u, 24) << device
                                                    << "configuration block of 24 bytes, the protocol takes 20";
    QTest::newRow("size word other than the block's") << QByteArray(ConfigBlock()).replace(0, 1, "\x10") << device
                                                      << "size word 16";
    QTest::newRow("unknown selector") << ConfigBlock(0x11111111u) << device << "unknown selector";
    QTest::newRow("size not known: the bus judges")
        << ConfigBlock() << "[device]\nmodel = 320\nprotocol = 1990, TestBus, 12\n" << "";
}

void TestPaRuns::configurationBlockIsJudged()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, device);
    QFETCH(QString, why);
    Open(QString::fromLatin1(kTraffic), 64, 8192, block, device);
    const Block first = Read(slot);
    if (why.isEmpty()) {
        QCOMPARE(first.length, 8192);
        return;
    }
    QCOMPARE(first.length, 0);
    QCOMPARE(standIn.paDelivered(slot), 0ll);
    QVERIFY2(standIn.lastError().contains(why), qPrintable(standIn.lastError()));
    QVERIFY(standIn.lastError().contains(QLatin1String("delivers nothing")));
}

void TestPaRuns::monitorMemory()
{
    const QString traffic = QStringLiteral("seed 1\n"
                                           "pa-testbus T rate=100000000 frames=\"S 41 42 43 44 E\" repeat=100000\n"
                                           "pa-testbus M rate=100000000 frames=\"trigger S 51 52 53 54 E\" start=4000000\n"
                                           "pa-testbus U rate=100000000 frames=\"S 41 42 43 44 E\" repeat=0 start=4000040\n"
                                           "pa-monitor step=262144\n");
    Open(traffic, 0, 0);
    DeviceLib::laSetTrigState(slot, 1);
    DeviceLib::laSetTrigPos(slot, 2, 25);
    DeviceLib::laRun(slot);
    // Each read takes one step; before the trigger a quarter of the memory
    // is kept.
    FirmwareInfoBlock info{};
    QVERIFY(DeviceLib::CheckFirmwareInfo(slot, &info));
    QCOMPARE(info.FillUnits * 16, 262144u);
    QCOMPARE(info.CaptureState & FirmwareInfoBlock::kTriggered, 0u);
    for (int i = 0; i < 3; ++i)
        QVERIFY(DeviceLib::CheckFirmwareInfo(slot, &info));
    QCOMPARE(info.FillUnits * 16, 524288u); // 2 MiB x 25 %
    QCOMPARE(info.Flags & 1u, 0u);
    // The trigger packet is 1.6 MB in: the post-trigger phase, then full.
    bool triggered = false;
    for (int i = 0; i < 40 && !(info.Flags & 1u); ++i) {
        QVERIFY(DeviceLib::CheckFirmwareInfo(slot, &info));
        triggered = triggered || (info.CaptureState & FirmwareInfoBlock::kTriggered);
    }
    QVERIFY(triggered);
    QCOMPARE(info.Flags & 1u, 1u);
    QCOMPARE(info.FillUnits * 16, 2097152u);
    // The write pointer: 2 MiB of the device's memory in 1/65,536.
    int32_t memoryMiB = 0;
    QVERIFY(DeviceLib::GetInfoWord(slot, int(DeviceInfoItem::MemoryMiB), &memoryMiB));
    QCOMPARE(int(info.WritePointer), 2 * 65536 / memoryMiB);
    // laRun before laStop ends the watch and keeps the memory.
    DeviceLib::laRun(slot);
    QVERIFY(DeviceLib::CheckFirmwareInfo(slot, &info));
    QCOMPARE(info.FillUnits * 16, 2097152u);
}

void TestPaRuns::monitorTransferLayout_data()
{
    QTest::addColumn<uint>("faults");
    QTest::addColumn<int>("header");
    QTest::newRow("block at byte 0") << 0u << 0;
    QTest::newRow("block at byte 512") << uint(StandInFaultFirmwareSecondHalf) << 512;
}

void TestPaRuns::monitorTransferLayout()
{
    QFETCH(uint, faults);
    QFETCH(int, header);
    Open(QString::fromLatin1(kTraffic) + QStringLiteral("pa-monitor step=4194304\n"), 0, 0);
    standIn.setFaults(faults);
    DeviceLib::laSetTrigState(slot, 0); // no trigger condition: fill the memory
    DeviceLib::laSetTrigPos(slot, 1, 50);
    DeviceLib::laRun(slot);
    FirmwareInfoBlock info{};
    DeviceLib::CheckFirmwareInfo(slot, &info);
    QCOMPARE(info.Flags & 1u, 1u);
    QByteArray chunk(3 * 1024 * 1024, '\x77');
    // The memory in chunks of 600 KiB: the block, the data, then 0.
    const quint32 chunkSize = 600 * 1024;
    const int first = DeviceLib::laRead(slot, chunk.data(), chunkSize);
    QCOMPARE(first, int(chunkSize));
    QCOMPARE(qFromLittleEndian<quint32>(chunk.constData() + header), FirmwareInfoBlock::kSignature);
    if (header)
        QCOMPARE(qFromLittleEndian<quint32>(chunk.constData()), 0u);
    const int data = header + 1024;
    QCOMPARE(quint8(chunk[data]), quint8(0x41)); // the first record
    const int second = DeviceLib::laRead(slot, chunk.data(), chunkSize);
    QCOMPARE(qint64(first - data) + second, 1048576ll);
    QCOMPARE(DeviceLib::laRead(slot, chunk.data(), chunkSize), 0);
    standIn.setFaults(0);
}

void TestPaRuns::trafficAndLogSettings()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("calls.log"));
    DeviceBindingFixture::Restore(standIn);
    const QString settings = QString::fromLatin1(kDevice) + QStringLiteral("[traffic]\n") +
                             QString::fromLatin1(kTraffic) + QStringLiteral("# a comment\n[log]\nfile = %1\n").arg(log);
    QVERIFY2(standIn.configure(settings), qPrintable(standIn.lastError()));
    QVERIFY(DeviceLib::Load());
    slot = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 320, DeviceLib::ProductLine()));
    QVERIFY(DeviceLib::SelectProtocol(slot, 1990));
    const QByteArray block = ConfigBlock();
    DeviceLib::paSendCmd(slot, 1, block.constData(), block.size());
    DeviceLib::paInitReadQueue(slot, 64, 8192);
    QCOMPARE(Read(slot).length, 8192); // the [traffic] section's stream
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    const int sent = lines.indexOf(QStringLiteral("paSendCmd(%1, 1, [20 bytes], 20)").arg(slot));
    QVERIFY(sent >= 0);
    QCOMPARE(lines[sent + 1], QString::fromLatin1(block.toHex(' ')));
    QCOMPARE(lines[sent + 2], QStringLiteral("paInitReadQueue(%1, 64, 8192)").arg(slot));
    // A malformed [traffic] line is refused with the file's line number.
    QVERIFY(!standIn.configure(QString::fromLatin1(kDevice) + QStringLiteral("[traffic]\nseed 1\npa-nobus X\n")));
    QVERIFY2(standIn.lastError().startsWith(QLatin1String("line 6: [traffic]: unknown bus")),
             qPrintable(standIn.lastError()));
}

LUMIDEX_TEST_GUILESS_MAIN(TestPaRuns)
#include "TestPaRuns.moc"

// "pa-status": each item-12 poll of a running device takes the next entry,
// the last one stays; firmware-information reads take none; after paStop
// the queue's own figures come back (a drain can end).
void TestPaRuns::statusIsScriptedPerPoll()
{
    Open(QString::fromLatin1(kTraffic) + QStringLiteral("pa-status 100:200 0:0 40000:0:full\n"), 64, 8192);
    QVERIFY(Read(slot).data);
    struct Poll
    {
        int write;
        int read;
        quint32 full;
    };
    const Poll polls[] = {{100, 200, 0}, {0, 0, 0}, {40000, 0, 1}, {40000, 0, 1}};
    for (const Poll &poll : polls) {
        const FirmwareInfoBlock status = Status(slot);
        QVERIFY(status.HasSignature());
        QCOMPARE(int(status.WritePointer), poll.write);
        QCOMPARE(int(status.ReadPointer), poll.read);
        QCOMPARE(status.Flags & 1u, poll.full);
        // The queue keeps handing blocks whatever its status says.
        QVERIFY(Read(slot).data);
    }
    DeviceLib::paStop(slot);
    const FirmwareInfoBlock stopped = Status(slot);
    QCOMPARE(stopped.Flags & 1u, 1u);
    QVERIFY(!(stopped.WritePointer == 40000 && stopped.ReadPointer == 0));
}

// A device may offer more protocols than a page keeps (32); with the
// unterminated-texts fault each name fills its 16 bytes without a
// terminator and the id follows at once.
void TestPaRuns::protocolListsPastThirtyTwo_data()
{
    QTest::addColumn<bool>("unterminated");
    QTest::newRow("terminated names") << false;
    QTest::newRow("unterminated names") << true;
}

void TestPaRuns::protocolListsPastThirtyTwo()
{
    QFETCH(bool, unterminated);
    QString device = QStringLiteral("[device]\nmodel = 320\n");
    for (int i = 0; i < 40; ++i)
        device += QStringLiteral("protocol = %1, Bus protocol %2, 12, 20\n").arg(5000 + i).arg(i, 2, 10, QLatin1Char('0'));
    if (unterminated)
        device += QStringLiteral("[faults]\nunterminated-texts = yes\n");
    DeviceBindingFixture::Restore(standIn);
    QVERIFY(standIn.configure(device));
    QVERIFY(DeviceLib::Load());
    slot = DeviceLib::kNoSlot;
    QVERIFY(DeviceLib::ConnectDevice(&slot, 0, 320, DeviceLib::ProductLine()));
    int32_t count = 0;
    QVERIFY(DeviceLib::GetInfoWord(slot, int(DeviceInfoItem::ProtocolCount), &count));
    int32_t own = -1;
    for (int32_t i = 0; i < count; ++i) {
        quint8 entry[DeviceInfoLayout::kBufferSize] = {};
        qToLittleEndian<qint32>(i, entry);
        QVERIFY(DeviceLib::paGetInfo(slot, int(DeviceInfoItem::ProtocolEntry), entry));
        const qint32 id = qFromLittleEndian<qint32>(entry + DeviceInfoLayout::kProtocolIdOffset);
        if (id < 5000)
            continue;
        own = id - 5000;
        const QByteArray name(reinterpret_cast<const char *>(entry) + DeviceInfoLayout::kProtocolNameOffset,
                              DeviceInfoLayout::kProtocolNameSize);
        // Fifteen letters, the longest name a device offers.
        const QByteArray text = QStringLiteral("Bus protocol %1").arg(own, 2, 10, QLatin1Char('0')).toLatin1();
        if (unterminated) {
            QVERIFY(!name.contains('\0'));
            QVERIFY(name.startsWith(text));
        } else {
            QCOMPARE(name, text + '\0');
        }
    }
    QCOMPARE(own, 39);
    QVERIFY(count >= 40);
}
