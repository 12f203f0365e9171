// Bus timing tuning: the capture thread's record handling, and a whole
// sweep on the instrument stand-in.
//
// ratio tuning decode: the decoder over an SD 4-bit read stream (CMD18 of 8
// blocks, 256 trigger commands) against a plain pass that reads each
// record's W and F words.
// ratio tuning run: the thread's whole sweep (programming, queue reads with
// its 2 ms pause, decoding, evaluation) against a plain loop reading the
// same stand-in records with a 2 ms pause per read.
//
// Usage: bench_tuning
#include "DeviceBindingFixture.h"
#include "StandInControl.h"
#include "TuningRunSettings.h"

#include "device/core/DeviceLib.h"
#include "instrument/TrafficTokens.h"
#include "instrument/TuningTraffic.h"
#include "storage/core/KDN_TunningCaptureThread.h"
#include "storage/core/TuningRunBlock.h"
#include "trigger/storage/sd/core/SDTriggerRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>

#include <cstdio>

namespace {

const char *const kTraffic =
    "tune CARD bus=sd clock=400000,200000000@2 enter=sdr104 width=4 transfer=read blocks=8 "
    "eye=\"DAT*=5-24\"";
constexpr quint32 kCommands = 256;

bool Connect(StandInControl &standIn, int *slot)
{
    DeviceBindingFixture::Restore(standIn);
    DeviceLib::SetLibraryFolder(QStringLiteral(LUMIDEX_BIN_DIR));
    return standIn.configure(QStringLiteral("[device]\nmodel = 320\n")) &&
           standIn.setTraffic(QString::fromLatin1(kTraffic)) && DeviceLib::Load() &&
           DeviceLib::ConnectDevice(slot, 0, 320, DeviceLib::ProductLine());
}

// Times both passes over one stream built in memory and returns plain time over decoder time, so
// above 1 the decoder is the faster one.
double DecodeRatio()
{
    TuningTraffic traffic;
    std::string why;
    traffic.ParseLine(TrafficTokens::Tokens(kTraffic), &why);
    // The loop below fills entries 7, 9, 11 and 13, combining the sweep flag with 40, 41, 42 and
    // 43.
    TuningRunInput input;
    for (int n = 0; n < 4; ++n)
        input.channel[7 + 2 * n] = TuningTapSet::kSweep | quint32(40 + n);
    // In the SD protocol these are the single-block and multiple-block read commands.
    input.triggerCommands = {17, 18};
    input.commands = int(kCommands);
    input.sampleRate = 1000000000ull;
    // Built before the clock starts, so generating the records counts for neither pass.
    const std::vector<uint8_t> stream = TuningHost::Records(traffic, input);
    const int rounds = 5;

    QElapsedTimer clock;
    clock.start();
    // Each 16-byte record adds the XOR of its first 4 bytes and the 8 after them. The low bit of
    // the sum is printed later, so the reads have a visible result and cannot be optimized away.
    quint64 plainSum = 0;
    for (int r = 0; r < rounds; ++r)
        for (size_t at = 0; at + 16 <= stream.size(); at += 16)
            plainSum += qFromLittleEndian<quint32>(stream.data() + at) ^
                        qFromLittleEndian<quint64>(stream.data() + at + 4);
    const qint64 plainNs = clock.nsecsElapsed();

    clock.restart();
    quint32 counted = 0;
    for (int r = 0; r < rounds; ++r) {
        // Each round gets a new setting and decoder, so no counts carry over. The decoder receives
        // the address of s, which is declared first and so outlives it.
        TuningSetting s = TuningRunSettings::Sd();
        TuningRecordDecoder decoder(&s, TuningRecordDecoder::ReadData, nullptr);
        // Feeds 512 records at a time; the last call may carry fewer.
        for (size_t at = 0; at < stream.size(); at += 8192)
            decoder.Feed(stream.data() + at, qint64(std::min<size_t>(8192, stream.size() - at)));
        // Finish comes before the count is read, and its cost belongs to the decode time.
        decoder.Finish();
        counted += decoder.CommandCount();
    }
    const qint64 decodeNs = clock.nsecsElapsed();
    const double records = double(stream.size() / 16) * rounds;
    std::printf("tuning records: %.0f (%llu)\n", records / rounds,
                static_cast<unsigned long long>(plainSum & 1));
    // Records per microsecond equal millions per second: 5,000,000 records in 50 ms are 5,000,000
    // / 50,000 = 100.
    std::printf("tuning decode: %.1f Mrecords/s (%u commands)\n", records / (double(decodeNs) / 1e3),
                counted / rounds);
    std::printf("tuning plain pass: %.1f Mrecords/s\n", records / (double(plainNs) / 1e3));
    return double(plainNs) / double(decodeNs);
}

// Runs the capture thread first, since its command count tells the plain loop how far to read.
// Without a connection it returns 0, which main prints as the ratio.
double RunRatio(StandInControl &standIn)
{
    int slot = DeviceLib::kNoSlot;
    if (!Connect(standIn, &slot)) {
        std::printf("tuning run: no stand-in device\n");
        return 0;
    }
    TuningSetting setting = TuningRunSettings::Sd();
    KDN_TunningCaptureThread thread(&setting);
    thread.SetCaptureParameters(slot, setting.sampleRate, setting.threshold, setting.highRate);
    thread.SetLineKind(TuningRecordDecoder::ReadData);
    thread.SetCommandLimit(kCommands);
    const TuningRunBlock::Records records = TuningRunBlock::BuildRecords(setting, 1, false);
    const auto channels = TuningRunBlock::ChannelList(setting, false);
    thread.BuildTriggerBlock(&SDTriggerRecord::BuildTuningTrigBlock, channels.data(), int(channels.size()),
                             records.command.data(), records.response.data());
    // The same block is sent again by the plain loop.
    const QByteArray block = thread.TriggerBlock();
    // Copied before the thread starts, because the thread holds a pointer to setting and the plain
    // loop should begin from the initial taps.
    TuningTapSet taps = setting.taps;

    QElapsedTimer clock;
    clock.start();
    thread.start();
    // Waits without a time limit. The count below is read only once the thread has ended, and the
    // measured time includes starting and ending it.
    thread.wait();
    const qint64 runNs = clock.nsecsElapsed();
    const quint32 commands = thread.CommandCount();

    // The same records read plainly: the tap set and block sent, the queue
    // read with the 2 ms pause until as many trigger commands have passed.
    if (!Connect(standIn, &slot))
        return 0;
    // Marks the four read data lines for sweeping, before the clock restarts.
    for (int n = 0; n < 4; ++n)
        taps.line[TuningTapSet::RdD(n)].channel |= TuningTapSet::kSweep;
    clock.restart();
    DeviceLib::SelectProtocolEx(slot, 310, setting.sampleRate, 0);
    DeviceLib::paSetSampleRate(slot, setting.sampleRate);
    DeviceLib::paTuningParam(slot, 1, &taps);
    DeviceLib::paSendCmd(slot, 1, block.constData(), block.size());
    DeviceLib::paInitReadQueue(slot, 1024, 8192);
    quint32 seen = 0;
    // Goes on until one command more than the thread counted has been seen: with 256 counted, the
    // read that brings seen to 257 ends it. A read without data ends it earlier.
    while (seen <= commands) {
        void *data = nullptr;
        qint32 length = 0;
        DeviceLib::paReadQueueData(slot, &data, &length);
        if (!data)
            break;
        const auto *bytes = static_cast<const quint8 *>(data);
        // Adds bit 28 of each record's first word, so 0x10000000 counts one and 0x20000000 none.
        // An incomplete record at the end is not read.
        for (qint32 at = 0; at + 16 <= length; at += 16)
            seen += (qFromLittleEndian<quint32>(bytes + at) >> 28) & 1;
        QThread::msleep(2);
    }
    // Stopping the device and closing the queue are still inside the plain time.
    DeviceLib::paStop(slot);
    DeviceLib::paCloseReadQueue(slot);
    const qint64 plainNs = clock.nsecsElapsed();
    std::printf("tuning run: %.2f s, %u commands\n", double(runNs) / 1e9, commands);
    std::printf("tuning plain read: %.2f s, %u commands\n", double(plainNs) / 1e9, seen);
    return double(plainNs) / double(runNs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    StandInControl standIn(QStringLiteral(LUMIDEX_BIN_DIR) + QStringLiteral("/lib") +
                           QStringLiteral(LUMIDEX_DEVICE_LIB_NAME) + QStringLiteral(".so"));
    if (!standIn.isValid()) {
        std::fprintf(stderr, "bench_tuning: %s\n", qPrintable(standIn.errorString()));
        return 1;
    }
    std::printf("ratio tuning decode: %.3f\n", DecodeRatio());
    std::printf("ratio tuning run: %.3f\n", RunRatio(standIn));
    // Reached even when the sweep could not connect, since RunRatio returns instead of exiting.
    DeviceBindingFixture::Restore(standIn);
    return 0;
}
