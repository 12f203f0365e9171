// Capture conversion throughput: raw capture memory, generated before the
// clock starts, converted in read-buffer chunks into a file-backed store,
// next to a plain copy of the same bytes in the same chunks in the same run.
// Forms: packed 16 and 32 channels, 64 and 128 channels, transitional words;
// each at low change density (a change every 4096 samples) and at full
// density (every sample changes). A store is deleted before the next form.
//
// Usage: bench_convert [work folder] [MB of raw data per form, default 1024]
//                      [form: only this one, e.g. packed16, for profiling]
#include "BenchWorkFolder.h"
#include "device/core/KDNConvertWfmThread.h"
#include "device/core/RawChunkReader.h"
#include "platform/LocalDrives.h"
#include "waveform/core/WaveformStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr quint64 kReadBuffer = 20971520;
constexpr quint64 kLowEvery = 4096;

struct Form
{
    const char *name;
    int channels; // 0: transitional
};

void Put32(std::vector<quint8> &raw, size_t &pos, quint32 w)
{
    std::memcpy(raw.data() + pos, &w, 4);
    pos += 4;
}

// The raw bytes of a form: levels hold for kLowEvery samples at low density
// and change every sample at full density.
std::vector<quint8> Generate(const Form &form, bool full, quint64 bytes)
{
    std::vector<quint8> raw(static_cast<size_t>(bytes));
    size_t pos = 0;
    quint64 sample = 0;
    const auto level = [&](quint64 s) {
        return full ? s * 0x9E3779B97F4A7C15ull : (s / kLowEvery) * 0x9E3779B97F4A7C15ull;
    };
    if (form.channels == 0) {
        // One word per base period, 24 channel bits each.
        while (pos + 4 <= raw.size())
            Put32(raw, pos, (1u << 24) | quint32(level(sample++) & 0xFFFFFF));
        raw.resize(pos);
        return raw;
    }
    if (form.channels < 64) {
        const int k = 32 / form.channels;
        const quint32 mask = form.channels == 32 ? 0xFFFFFFFFu : (1u << form.channels) - 1;
        while (pos + 4 <= raw.size()) {
            quint32 w = 0;
            for (int j = 0; j < k; ++j)
                w = (form.channels == 32 ? 0 : w << form.channels) | (quint32(level(sample++)) & mask);
            Put32(raw, pos, w);
        }
        return raw;
    }
    const size_t step = size_t(form.channels / 8);
    while (pos + step <= raw.size()) {
        const quint64 v = level(sample++);
        std::memcpy(raw.data() + pos, &v, 8);
        if (step == 16)
            std::memcpy(raw.data() + pos + 8, &v, 8);
        pos += step;
    }
    return raw;
}

void Run(const QString &folder, const Form &form, bool full, quint64 bytes)
{
    const char *density = full ? "full" : "low";
    // Full density: one row (row bytes + an 8-byte timestamp) per sample.
    const int storeBytes = form.channels == 0 ? 4 : std::max(4, form.channels / 8);
    const double samplesPerByte = form.channels == 0 ? 0.25 : 8.0 / form.channels;
    const qint64 needed =
        qint64(double(bytes) * samplesPerByte * (storeBytes + 8) * (full ? 1.0 : 0.01)) + (1ll << 30);
    const qint64 free = platform::freeBytesAt(folder);
    if (free < needed) {
        std::printf("convert %s %s: skipped, needs %.1f GB free, %.1f GB are\n", form.name, density,
                    needed / 1e9, free / 1e9);
        return;
    }
    const std::vector<quint8> raw = Generate(form, full, bytes);
    std::vector<quint8> buffer(static_cast<size_t>(kReadBuffer));
    const double mb = double(raw.size()) / 1e6;

    // The same bytes through the same chunks, only copied.
    QElapsedTimer timer;
    timer.start();
    {
        MemoryRawSource source(raw.data(), raw.size());
        quint64 length = 0;
        quint64 sum = 0;
        do {
            length = kReadBuffer;
            source.ReadDeviceData(buffer.data(), length);
            sum += buffer[size_t(length / 2)];
        } while (length > 0);
        if (sum == 42)
            std::printf(" ");
    }
    const double copyS = timer.nsecsElapsed() / 1e9;

    WaveformStore store;
    store.SetFileBackedStore(true);
    KDNConvertWfmThread::Job job;
    job.buffer = buffer.data();
    job.bufferSize = buffer.size();
    job.store = &store;
    job.channelCount = form.channels == 0 ? 32 : form.channels;
    job.transitional = form.channels == 0;
    job.sampleRate = form.channels == 0 ? 250000000 : 200000000;
    MemoryRawSource source(raw.data(), raw.size());
    KDNConvertWfmThread thread(job, &source, nullptr);
    timer.start();
    thread.Convert();
    store.MapForReading();
    const double convertS = timer.nsecsElapsed() / 1e9;

    std::printf("convert %s %s: %.0f MB/s (%lld rows)\n", form.name, density, mb / convertS,
                static_cast<long long>(store.RecordCount()));
    std::printf("copy %s %s: %.0f MB/s\n", form.name, density, mb / copyS);
    std::printf("ratio convert %s %s: %.3f\n", form.name, density, copyS / convertS);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const quint64 megabytes = argc > 2 ? QByteArray(argv[2]).toULongLong() : 1024;
    const QByteArray only = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    // The stores' temporary files go under a private home.
    BenchWorkFolder home(base, QStringLiteral("bench_convert"));
    if (!home.isValid())
        return 1;
    QCoreApplication app(argc, argv);
    std::printf("work folder: %s, %.1f GB free\n", qPrintable(home.path()),
                platform::freeBytesAt(home.path()) / 1e9);
    const Form forms[] = {
        {"packed16", 16}, {"packed32", 32}, {"ch64", 64}, {"ch128", 128}, {"transitional", 0}};
    for (const Form &form : forms) {
        if (!only.isEmpty() && only != form.name)
            continue;
        for (bool full : {false, true})
            Run(home.path(), form, full, megabytes * 1000000);
    }
    return 0;
}
