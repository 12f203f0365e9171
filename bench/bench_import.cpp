// File import and export throughput, each next to a plain reference that
// does the same work in the same run (files made before timing):
//
//   pgv: 10^7 pattern-generator vectors from a waveform store, against a
//        plain buffered writer (snprintf and fwrite) of the same lines.
//
// Usage: bench_import [work folder]   (default: the system's temporary folder)
#include "BenchWorkFolder.h"
#include "fileio/core/WritePgvFile.h"
#include "waveform/core/WaveformStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double secondsOf(const QElapsedTimer &t)
{
    return std::max(1e-9, t.nsecsElapsed() / 1e9);
}

template <typename Work> double bestOfThree(Work work)
{
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        if (!work())
            return -1;
        best = std::min(best, secondsOf(t));
    }
    return best;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- pgv -----------------------------------------------------------------

constexpr quint64 kPgvVectors = 10000000;
constexpr quint64 kPgvPeriod = 10000; // ps: 100 MHz

struct PgvRun
{
    quint64 value;
    quint64 vectors;
};

// The lines of the file the writer makes of the runs, one fprintf-style
// line at a time into a buffered FILE.
bool writePgvPlain(const QString &path, quint64 initial, const std::vector<PgvRun> &runs, quint64 last)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    std::vector<char> buffer(1 << 20);
    std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    char line[64];
    auto put = [&](unsigned control, unsigned long long value) {
        const int n = std::snprintf(line, sizeof line, "%03Xh %llXh\n", control, value);
        std::fwrite(line, 1, size_t(n), out);
    };
    std::fputs("INPUTS PG_Function DATA;\nASSIGN DATA 15..0\n", out);
    std::fputs("RADIX AUTO;\nFREQUENCYMODE  ;\nFREQUENCY 100MHz;\nPATTERN\n", out);
    put(0x8FF, initial);
    put(0x2FF, initial);
    put(0x900, initial);
    for (int k = 0; k < 4; ++k)
        put(0, initial);
    for (const PgvRun &run : runs) {
        for (quint64 k = 0; k < run.vectors; ++k)
            put(0, run.value);
    }
    for (int k = 0; k < 5; ++k)
        put(0, last);
    std::fputs(";", out);
    return std::fclose(out) == 0;
}

void benchPgv(const QString &folder)
{
    // A busy 16-channel capture: a change every 1 to 3 vector periods.
    QRandomGenerator random(53);
    WaveformStore store;
    store.SetGeometry(16);
    std::vector<PgvRun> runs;
    quint64 t = 0;
    quint64 value = random.bounded(1u << 16);
    const quint64 initial = value;
    quint64 vectors = 0;
    while (vectors < kPgvVectors) {
        const quint8 row[2] = {quint8(value), quint8(value >> 8)};
        if (!store.AppendRecord(t, row)) {
            std::printf("pgv: the store cannot grow: %s\n", qPrintable(store.ErrorString()));
            return;
        }
        const quint64 span = 1 + random.bounded(3u);
        runs.push_back({value, span});
        vectors += span;
        t += span * kPgvPeriod;
        value = random.bounded(1u << 16);
    }
    const quint8 row[2] = {quint8(value), quint8(value >> 8)};
    store.AppendRecord(t, row);
    store.MapForReading();
    // The first row's span is 0: its value is the head's, the runs start
    // with the second row.
    runs.insert(runs.begin(), PgvRun{initial, 0});

    PgvExportParams params;
    params.workFrequency = 100000000;
    const QString written = folder + QStringLiteral("/bench.pgv");
    const QString plain = folder + QStringLiteral("/plain.pgv");
    const double ours = bestOfThree([&] { return WritePgvFile(written, store, params); });
    const double reference = bestOfThree([&] { return writePgvPlain(plain, initial, runs, value); });
    if (ours < 0 || reference < 0) {
        std::printf("pgv: a file could not be written in %s\n", qPrintable(folder));
        return;
    }
    const QByteArray a = fileBytes(written);
    std::printf("pgv vectors: %llu (%lld rows, %.1f MB)\n", static_cast<unsigned long long>(vectors),
                static_cast<long long>(store.RecordCount()), a.size() / 1e6);
    std::printf("pgv same lines: %s\n", a == fileBytes(plain) ? "yes" : "NO");
    std::printf("pgv write: %.1f Mvectors/s\n", vectors / ours / 1e6);
    std::printf("pgv plain writer: %.1f Mvectors/s\n", vectors / reference / 1e6);
    std::printf("ratio pgv: %.2f\n", reference / ours);
    QFile::remove(written);
    QFile::remove(plain);
}

} // namespace

int main(int argc, char *argv[])
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    BenchWorkFolder home(base, QStringLiteral("bench_import"));
    if (!home.isValid())
        return 1;
    QCoreApplication app(argc, argv);
    benchPgv(home.path());
    return 0;
}
