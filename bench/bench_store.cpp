// Waveform store throughput: appending records, building the activity
// summary, and saving and loading the waveform section of a page file, the
// last two next to a plain compressed write and read of the same bytes in
// the same run: the write compresses the same blocks one after the other on
// one thread, the read is the stream's own. Stores are this build's
// file-backed kind.
//
// Usage: bench_store [work folder]   (default: the system's temporary folder)
#include "BenchWorkFolder.h"
#include "CaptureLikeRecords.h"
#include "OneThreadBlockWriter.h"
#include "platform/LocalDrives.h"
#include "platform/MemoryStatus.h"
#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformSectionReader.h"
#include "waveform/core/WaveformSectionWriter.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Signed 64-bit so that std::min(kChunk, records - first) sees one type. Both record counts used
// by main are multiples of 65536, so no append call is short: 2^20 records make 16 calls, 2^28
// make 4096.
constexpr qint64 kChunk = 1 << 16; // records per append call
constexpr int kPiece = 1 << 20;

quint64 timestampOf(qint64 i)
{
    return CaptureLikeRecords::TimestampOf(i);
}

// The floor of one nanosecond keeps the result above zero, because the callers divide by it.
double seconds(const QElapsedTimer &t)
{
    return std::max(1e-9, t.nsecsElapsed() / 1e9);
}

// Runs the whole cycle for one store shape: append, map, summary, save, plain write, load, plain
// read. Each step needs the store or the files left by the ones before it, so the order is fixed.
// A return before the save leaves no section or plain file behind.
void run(const QString &folder, int log2Records, int channels)
{
    const qint64 records = qint64(1) << log2Records;
    // Bytes per sample row. The channel count has to be a multiple of 8: 16 channels give 2 bytes,
    // 32 give 4.
    const int bpr = channels / 8;
    const QString name = QStringLiteral("2^%1x%2ch").arg(log2Records).arg(channels);
    const QByteArray tag = name.toLatin1();
    // Uncompressed size, an 8-byte timestamp plus one row for each record. 2^28 records of 32
    // channels make 268,435,456 * 12 = 3,221,225,472 bytes, so the space check below asks for
    // about 12.3 GB.
    const qint64 raw = records * (8 + bpr);
    // The store's files, the section, the plain file and the loaded store.
    const qint64 needed = raw * 3 + raw / 2 + (qint64(1) << 30);
    const qint64 free = platform::freeBytesAt(folder);
    // Too little space skips this shape only; main goes on with the next one.
    if (free < needed) {
        std::printf("store %s: skipped, needs %.1f GB free in %s, %.1f GB are\n", tag.constData(),
                    needed / 1e9, qPrintable(folder), free / 1e9);
        return;
    }
    const double mb = raw / 1e6;

    WaveformStore store;
    store.SetFileBackedStore(true);
    store.SetGeometry(quint16(channels));
    std::vector<quint64> ts(kChunk);
    std::vector<quint8> rows(size_t(kChunk * bpr));
    QElapsedTimer timer;
    double appendS = 0;
    for (qint64 first = 0; first < records; first += kChunk) {
        const qint64 n = std::min(kChunk, records - first);
        for (qint64 i = 0; i < n; ++i) {
            ts[size_t(i)] = timestampOf(first + i);
            // Rows lie back to back, so with 4 bytes per row record 3 of a chunk starts at byte
            // 12.
            CaptureLikeRecords::RowOf(first + i, bpr, &rows[size_t(i * bpr)]);
        }
        // Restarted for each chunk so that generating the records above stays out of the append
        // time.
        timer.start();
        if (!store.AppendRecords(ts.data(), rows.data(), n)) {
            std::printf("store %s: append failed: %s\n", tag.constData(), qPrintable(store.ErrorString()));
            return;
        }
        appendS += seconds(timer);
    }
    timer.start();
    if (!store.MapForReading()) {
        std::printf("store %s: %s\n", tag.constData(), qPrintable(store.ErrorString()));
        return;
    }
    // Mapping is charged to the append figure, which therefore covers everything up to a store
    // that can be read.
    appendS += seconds(timer);
    std::printf("store %s append: %.1f Mrecords/s\n", tag.constData(), records / 1e6 / appendS);

    {
        // The inner block destroys the summary before the save begins, so it takes no part in the
        // later timings or the memory figure.
        ActivitySummaryStore summary;
        timer.start();
        summary.Build(store);
        std::printf("store %s summary build: %.1f Mrecords/s\n", tag.constData(),
                    records / 1e6 / seconds(timer));
    }

    const QString sectionPath = folder + "/section.bin";
    WaveformSection section;
    double saveS = 0;
    {
        QFile file(sectionPath);
        file.open(QIODevice::WriteOnly);
        timer.start();
        vXDataStream out(&file);
        out.SetCompressed(true);
        WaveformSectionWriter writer;
        // Finish is reached only when Write succeeded, and it counts as part of the save time.
        if (!writer.Write(out, section, store) || !out.Finish())
            std::printf("store %s: save failed: %s\n", tag.constData(), qPrintable(writer.ErrorString()));
        file.flush();
        saveS = seconds(timer);
    }

    const QString plainPath = folder + "/plain.bin";
    const CaptureLikeRecords::SectionBytes plain(records, bpr);
    std::vector<char> piece(kPiece);
    double plainWriteS = 0;
    {
        QFile file(plainPath);
        file.open(QIODevice::WriteOnly);
        OneThreadBlockWriter out(&file);
        for (qint64 off = 0; off < plain.total();) {
            const int n = plain.fill(off, piece.data(), kPiece);
            // Only the write is timed; producing the piece with fill is not.
            timer.start();
            out.write(piece.data(), n);
            plainWriteS += seconds(timer);
            off += n;
        }
        // Finishing and flushing are timed here as they are for the section, so both write figures
        // end at the same point.
        timer.start();
        out.finish();
        file.flush();
        plainWriteS += seconds(timer);
    }

    double loadS = 0;
    qint64 loaded = 0;
    {
        QFile file(sectionPath);
        file.open(QIODevice::ReadOnly);
        WaveformStore target;
        WaveformSectionReader reader;
        WaveformSectionReader::Options options;
        // Ignores the size argument and picks the file-backed kind in every case, so the loaded
        // store is of the same kind as the saved one.
        options.updateStoreMode = [](WaveformStore &fresh, qint64) { fresh.SetFileBackedStore(true); };
        timer.start();
        vXDataStream in(&file);
        in.SetCompressed(true);
        WaveformSection read;
        if (!reader.Read(in, read, target, options))
            std::printf("store %s: load failed: %s\n", tag.constData(), qPrintable(reader.ErrorString()));
        loadS = seconds(timer);
        // Copied out because the target store is destroyed at the end of this block; the count is
        // compared with the expected one further down.
        loaded = target.RecordCount();
    }

    double plainReadS = 0;
    {
        QFile file(plainPath);
        file.open(QIODevice::ReadOnly);
        timer.start();
        vXDataStream in(&file);
        in.SetCompressed(true);
        qint64 got = 0;
        // A short read continues from the bytes already received, and a result of zero or less
        // ends the loop instead of spinning forever.
        while (got < plain.total()) {
            const int n = in.readRawData(piece.data(), int(std::min<qint64>(kPiece, plain.total() - got)));
            if (n <= 0)
                break;
            got += n;
        }
        plainReadS = seconds(timer);
    }

    std::printf("store %s section save: %.1f MB/s\n", tag.constData(), mb / saveS);
    std::printf("store %s plain compressed write: %.1f MB/s\n", tag.constData(), mb / plainWriteS);
    std::printf("store %s section load: %.1f MB/s\n", tag.constData(), mb / loadS);
    std::printf("store %s plain compressed read: %.1f MB/s\n", tag.constData(), mb / plainReadS);
    // Plain time over store time, so a value above 1 means the store was faster: 2.0 s against 1.6
    // s prints 1.250.
    std::printf("ratio store save %s: %.3f\n", tag.constData(), plainWriteS / saveS);
    std::printf("ratio store load %s: %.3f\n", tag.constData(), plainReadS / loadS);
    if (loaded != records)
        std::printf("store %s: loaded %lld of %lld records\n", tag.constData(),
                    static_cast<long long>(loaded), static_cast<long long>(records));
    // Taken while the appended store and the piece buffer are still alive, but after the summary
    // and the loaded store are gone.
    std::printf("store %s rss anon: %.1f MB\n", tag.constData(), platform::processAnonResidentBytes() / 1e6);
    std::fflush(stdout);
    // Every shape uses the same two file names, and the next run checks free space at its start,
    // so both files go now.
    QFile::remove(sectionPath);
    QFile::remove(plainPath);
}

} // namespace

int main(int argc, char *argv[])
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    // The stores' temporary files go to a private home under the work
    // folder, so the bench never touches the user's own folders.
    BenchWorkFolder home(base, QStringLiteral("bench_store"));
    if (!home.isValid())
        return 1;
    QCoreApplication app(argc, argv);
    std::printf("work folder: %s, %.1f GB free\n", qPrintable(home.path()),
                platform::freeBytesAt(home.path()) / 1e9);
    std::printf("compression threads: %d\n", vXDataStream::CompressionThreads());
    // Both channel counts run at the small size first, then at the large one.
    for (int log2Records : {20, 28}) {
        for (int channels : {16, 32})
            run(home.path(), log2Records, channels);
    }
    return 0;
}
