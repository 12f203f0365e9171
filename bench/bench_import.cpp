// File import and export throughput, each next to a plain reference that
// does the same work in the same run (files made before timing):
//
//   dso: 4 oscilloscope sources of 10^7 samples converted into a page file
//        (parse, threshold, rows, traces, page), against a plain strtod
//        parse of the same files.
//   pgv: 10^7 pattern-generator vectors from a waveform store, against a
//        plain buffered writer (snprintf and fwrite) of the same lines.
//   import csv: an Agilent module CSV of 10^7 lines (a time and 4 value
//        columns) read into the import's page builder, against a plain
//        strtoull parse of the same lines; with the memory the read took
//        beyond the rows it stored.
//   law <encoding>: an old LAW waveform file of 2 x 10^7 sample rows per
//        sample encoding read into its page (the file read, its checks, the
//        decompression and the rows), against inflate of its sample stream
//        alone; the whole conversion with the page file written is printed
//        beside it.
//
// Usage: bench_import [work folder]   (default: the system's temporary folder)
#include "BenchWorkFolder.h"
#include "LawFileFixture.h"
#include "fileio/core/DsoSourceConversion.h"
#include "fileio/core/ImportPageBuilder.h"
#include "fileio/core/LegacyLawConverter.h"
#include "fileio/core/LaTextImport.h"
#include "fileio/core/WritePgvFile.h"
#include "waveform/core/WaveformStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <malloc.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// --- import csv ------------------------------------------------------------

constexpr qint64 kCsvLines = 10000000;

// The heap memory in use, MB (freed memory the process keeps does not
// count).
double heapInUseMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

bool writeAgilentCsv(const QString &path)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    std::fprintf(out, "TRIGGER_ROW=0\n"
                      "COLUMN \"Time\" TIME DEC EXPONENT=-9\n"
                      "COLUMN \"ADDR\" VALUE HEX WIDTH_BITS=16\n"
                      "COLUMN \"DATA\" VALUE HEX WIDTH_BITS=8\n"
                      "COLUMN \"COUNT\" VALUE DEC WIDTH_BITS=12\n"
                      "COLUMN \"FLAGS\" VALUE BIN WIDTH_BITS=4\n"
                      "TIME_SOURCE PERIOD=2e-9\nNUM_ROWS=%lld\nHEADER_END\n",
                 static_cast<long long>(kCsvLines));
    QRandomGenerator random(53);
    qint64 time = 0;
    for (qint64 i = 0; i < kCsvLines; ++i) {
        const quint32 r = random.generate();
        time += 2 + (r & 3) * 2;
        std::fprintf(out, "%lld,%X,%X,%u,%u%u%u%u\n", static_cast<long long>(time), r >> 16, (r >> 8) & 0xFF,
                     (r >> 4) & 0xFFF, (r >> 3) & 1, (r >> 2) & 1, (r >> 1) & 1, r & 1);
    }
    return std::fclose(out) == 0;
}

// The same lines parsed with strtoull in 1 MB blocks, fields summed so that
// nothing is optimised away.
// Hands each line of a file, NUL-terminated in place, to perLine, reading
// it in blocks of a million bytes: the plain references' reader.
template <typename PerLine> bool eachPlainLine(const QString &path, PerLine perLine)
{
    FILE *in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return false;
    std::vector<char> block(1000001);
    size_t kept = 0;
    while (true) {
        const size_t got = std::fread(block.data() + kept, 1, block.size() - 1 - kept, in);
        const size_t filled = kept + got;
        block[filled] = '\0';
        char *p = block.data();
        char *end = block.data() + filled;
        while (p < end) {
            char *nl = static_cast<char *>(std::memchr(p, '\n', size_t(end - p)));
            if (!nl && got > 0)
                break;
            if (!nl)
                nl = end;
            *nl = '\0';
            perLine(p);
            p = nl + 1;
        }
        kept = size_t(end - std::min(p, end));
        std::memmove(block.data(), std::min(p, end), kept);
        if (got == 0)
            break;
    }
    return std::fclose(in) == 0;
}

bool parsePlain(const QString &path, quint64 *sum)
{
    bool header = true;
    quint64 total = 0;
    const bool ok = eachPlainLine(path, [&](char *p) {
        if (header) {
            header = std::strncmp(p, "HEADER_END", 10) != 0;
            return;
        }
        char *f = p;
        total += std::strtoull(f, &f, 10);
        total += std::strtoull(f + 1, &f, 16);
        total += std::strtoull(f + 1, &f, 16);
        total += std::strtoull(f + 1, &f, 10);
        total += std::strtoull(f + 1, &f, 2);
    });
    *sum = total;
    return ok;
}

void benchCsv(const QString &folder)
{
    const QString path = folder + QStringLiteral("/bench.csv");
    if (!writeAgilentCsv(path)) {
        std::printf("import csv: the source could not be written in %s\n", qPrintable(folder));
        return;
    }
    ImportPageBuilder builder;
    qint64 period = 0;
    QString error;
    double rowsMB = 0;
    double extraMB = 0;
    bool first = true;
    const double ours = bestOfThree([&] {
        // The memory of the first read, before freed memory is reused.
        const double before = heapInUseMB();
        if (!LaTextImport::LoadAgilentCsv(builder, path, &period, &error))
            return false;
        if (first) {
            rowsMB = builder.RowCount() * 16 / (1024.0 * 1024.0);
            extraMB = heapInUseMB() - before - rowsMB;
            first = false;
        }
        builder.Reset();
        return true;
    });
    quint64 sum = 0;
    const double reference = bestOfThree([&] { return parsePlain(path, &sum); });
    if (ours < 0 || reference < 0) {
        std::printf("import csv: %s\n", ours < 0 ? qPrintable(error) : "the plain parse failed");
        QFile::remove(path);
        return;
    }
    std::printf("import csv lines: %lld (%.1f MB)\n", static_cast<long long>(kCsvLines),
                QFileInfo(path).size() / 1e6);
    std::printf("import csv read: %.1f Mlines/s\n", kCsvLines / ours / 1e6);
    std::printf("import csv plain strtoull: %.1f Mlines/s\n", kCsvLines / reference / 1e6);
    std::printf("import csv memory beyond the rows: %.0f MB (rows %.0f MB)\n", extraMB, rowsMB);
    std::printf("ratio import csv: %.2f\n", reference / ours);
    QFile::remove(path);
}

// --- dso -----------------------------------------------------------------

constexpr int kDsoSources = 4;
constexpr qint64 kDsoSamples = 10000000;

// A noisy 3.3 V square wave, one sample per line, below a short head.
bool writeDsoSource(const QString &path, quint32 seed)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    std::vector<char> buffer(1 << 20);
    std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    std::fputs("Model,Scope 4\r\nSampleInterval,1e-9\r\n", out);
    QRandomGenerator random(seed);
    bool level = false;
    quint32 left = 0;
    for (qint64 i = 0; i < kDsoSamples; ++i) {
        if (left-- == 0) {
            level = !level;
            left = 5 + random.bounded(60u);
        }
        const double v = (level ? 3.3 : 0.0) + (random.generateDouble() - 0.5) * 0.1;
        std::fprintf(out, "%.4f\r\n", v);
    }
    return std::fclose(out) == 0;
}

// Every line's number by strtod.
bool parseDsoPlain(const QString &path, double *sum)
{
    double total = 0;
    const bool ok = eachPlainLine(path, [&](const char *line) { total += std::strtod(line, nullptr); });
    *sum = total;
    return ok;
}

void benchDso(const QString &folder)
{
    std::vector<ImportSourceRecord> records(DsoSourceConversion::MaxSources);
    for (int i = 0; i < DsoSourceConversion::MaxSources; ++i)
        records[size_t(i)].Reset(i);
    for (int i = 0; i < kDsoSources; ++i) {
        ImportSourceRecord &r = records[size_t(i)];
        r.sourcePath = folder + QStringLiteral("/scope%1.csv").arg(i);
        r.name = QStringLiteral("scope%1.csv").arg(i);
        r.dataStartRow = 3;
        if (!writeDsoSource(r.sourcePath, 530 + quint32(i))) {
            std::printf("import dso: the sources could not be written in %s\n", qPrintable(folder));
            return;
        }
    }
    const QString page = folder + QStringLiteral("/scope.VKW");
    ImportPageBuilder builder;
    QString error;
    const double ours = bestOfThree([&] {
        return DsoSourceConversion::ConvertDsoSources(builder, page, records.data(), int(records.size()), &error);
    });
    const qint64 rows = builder.RowCount();
    double sum = 0;
    const double reference = bestOfThree([&] {
        for (int i = 0; i < kDsoSources; ++i) {
            if (!parseDsoPlain(records[size_t(i)].sourcePath, &sum))
                return false;
        }
        return true;
    });
    qint64 sourceBytes = 0;
    for (int i = 0; i < kDsoSources; ++i)
        sourceBytes += QFileInfo(records[size_t(i)].sourcePath).size();
    if (ours < 0 || reference < 0) {
        std::printf("import dso: %s\n", ours < 0 ? qPrintable(error) : "the plain parse failed");
    } else {
        const double samples = double(kDsoSources) * double(kDsoSamples);
        std::printf("import dso samples: %d x %lld (%.1f MB of text, %lld page rows, page %.1f MB)\n", kDsoSources,
                    static_cast<long long>(kDsoSamples), sourceBytes / 1e6, static_cast<long long>(rows),
                    QFileInfo(page).size() / 1e6);
        std::printf("import dso convert: %.1f Msamples/s\n", samples / ours / 1e6);
        std::printf("import dso plain strtod: %.1f Msamples/s\n", samples / reference / 1e6);
        std::printf("ratio import dso: %.2f\n", reference / ours);
    }
    QFile::remove(page);
    for (int i = 0; i < kDsoSources; ++i)
        QFile::remove(records[size_t(i)].sourcePath);
}

// --- law ---------------------------------------------------------------------

constexpr int kLawRows = 20000000;

// A LAW file of kLawRows rows in the encoding: records that mostly change
// their value; the packed encoding holds kLawRows 16-bit samples.
QByteArray makeLawFile(LawFixture::Encoding encoding, QByteArray *stream, quint32 *inflated)
{
    using namespace LawFixture;
    Spec spec;
    spec.encoding = encoding;
    spec.rate = 1000000000;
    QVector<Run> runs;
    switch (encoding) {
    case Packed: {
        runs = RandomRuns(71, kLawRows, 16, 1);
        break;
    }
    case Samples8:
        runs = RandomRuns(72, kLawRows, 8, 300);
        break;
    case Samples36:
        runs = RandomRuns(73, kLawRows, 36, 40, true);
        break;
    case Samples32:
        runs = RandomRuns(74, kLawRows, 32, 40);
        break;
    case Pairs16:
        runs = RandomRuns(75, kLawRows, 16, 41);
        break;
    }
    spec.samples = SampleData(encoding, runs, spec.bitsPerWord, spec.bitsPerSample);
    runs = QVector<Run>();
    *inflated = quint32(spec.samples.size());
    Layout at;
    const QByteArray file = Build(spec, &at);
    const quint32 length = qFromLittleEndian<quint32>(file.constData() + at.samples);
    *stream = file.mid(int(at.samples + 4), int(length));
    return file;
}

void benchLaw(const QString &folder)
{
    const struct
    {
        LawFixture::Encoding encoding;
        const char *name;
    } encodings[] = {{LawFixture::Packed, "packed"},
                     {LawFixture::Samples36, "36-bit"},
                     {LawFixture::Samples8, "8-bit"},
                     {LawFixture::Samples32, "32-bit"},
                     {LawFixture::Pairs16, "16-bit pairs"}};
    for (const auto &e : encodings) {
        QByteArray stream;
        quint32 inflated = 0;
        const QString path = folder + QStringLiteral("/bench.law");
        {
            const QByteArray file = makeLawFile(e.encoding, &stream, &inflated);
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
                std::printf("law %s: the file could not be written in %s\n", e.name, qPrintable(folder));
                return;
            }
        }
        qint64 rows = 0;
        QString error;
        const double ours = bestOfThree([&] {
            LegacyLawConverter converter;
            if (!converter.ReadImage(fileBytes(path))) {
                error = converter.ErrorString();
                return false;
            }
            rows = converter.Page().store->RecordCount();
            return true;
        });
        std::vector<uchar> target(inflated);
        const double reference = bestOfThree([&] {
            uLongf produced = inflated;
            return uncompress(target.data(), &produced, reinterpret_cast<const Bytef *>(stream.constData()),
                              uLong(stream.size())) == Z_OK;
        });
        if (ours < 0 || reference < 0) {
            std::printf("law %s: %s\n", e.name, ours < 0 ? qPrintable(error) : "the stream does not inflate");
            QFile::remove(path);
            return;
        }
        // Once: the conversion with its page file, the writer's compression
        // included.
        QElapsedTimer whole;
        whole.start();
        LegacyLawConverter converter;
        converter.Setup(0, path, 1, folder + QStringLiteral("/bench.VKW"));
        converter.Run();
        const double converted = secondsOf(whole);
        std::printf("law %s: %lld rows, stream %.1f MB, samples %.1f MB\n", e.name, static_cast<long long>(rows),
                    stream.size() / 1e6, inflated / 1e6);
        std::printf("law %s read: %.1f Mrows/s\n", e.name, rows / ours / 1e6);
        std::printf("law %s inflate alone: %.1f MB/s\n", e.name, inflated / reference / 1e6);
        std::printf("law %s converted with its page file: %.2f s (status %d)\n", e.name, converted,
                    int(converter.Status()));
        std::printf("ratio law %s: %.2f\n", e.name, reference / ours);
        QFile::remove(path);
        QFile::remove(folder + QStringLiteral("/bench.VKW"));
    }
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
    benchCsv(home.path());
    benchDso(home.path());
    benchLaw(home.path());
    return 0;
}
