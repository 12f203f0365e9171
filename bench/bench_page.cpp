// Page file throughput of a logic-analyzer page with a large capture: saving
// and loading the page (header, block-compressed body) next to compressing
// and uncompressing the same record bytes with plain qCompress in 1 MiB
// pieces in the same run, and the time of a page switch (swap out and in).
//
// Usage: bench_page [log2 records] [work folder]
//        (default 28 records, the system's temporary folder)
#include "BenchWorkFolder.h"
#include "CaptureLikeRecords.h"
#include "lapage/ui/LaSubWindow.h"
#include "platform/LocalDrives.h"
#include "platform/SaveFileCommit.h"
#include "waveform/core/PageFileHeader.h"
#include "waveform/core/vXDataStream.h"
#include "waveform/ui/WaveformArea.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Builds one synthetic capture in a page's store, then times three things on it in turn: writing
// and reading the page file, packing and unpacking the same bytes piecewise, and swapping the
// page's data out and in. A single timer is restarted for each stage, so its value is taken before
// the next start. Rates divide by the raw record size, not by the size on disk, which keeps page
// and plain figures comparable. The first page lives until the end because the swap stage reuses
// its filled store.
constexpr qint64 kChunk = 1 << 16;
constexpr int kPiece = 1 << 20;
constexpr int kChannels = 16;

quint64 timestampOf(qint64 i)
{
    return CaptureLikeRecords::TimestampOf(i);
}
// The first row byte goes into the low half, so bytes 0x34, 0x12 give 0x1234. On a little-endian
// machine the cast in fill hands the store the same two bytes in their original order.
quint16 rowOf(qint64 i)
{
    quint8 row[2];
    CaptureLikeRecords::RowOf(i, 2, row);
    return quint16(row[0] | row[1] << 8);
}

double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

// Generates and appends the capture in chunks, so the buffers stay at 65536 entries however large
// the capture is. Returns false as soon as an append fails; otherwise the result is that of the
// final mapping, done once after the last append.
bool fill(WaveformStore &store, qint64 records)
{
    store.SetGeometry(kChannels);
    store.Clear();
    std::vector<quint64> times(kChunk);
    std::vector<quint16> rows(kChunk);
    for (qint64 first = 0; first < records; first += kChunk) {
        // Limits the last chunk: with 2^10 records the only pass has n = 1024, while from 2^16 on
        // every chunk is full.
        const qint64 n = std::min(kChunk, records - first);
        for (qint64 k = 0; k < n; ++k) {
            times[size_t(k)] = timestampOf(first + k);
            rows[size_t(k)] = rowOf(first + k);
        }
        if (!store.AppendRecords(times.data(), reinterpret_cast<const quint8 *>(rows.data()), n))
            return false;
    }
    return store.MapForReading();
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to precede the QApplication constructor, which picks the platform plugin. A value
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Clamped to 10..30: "40" gives 30, and text that is no number reads as 0 and gives 10.
    const int log2Records = argc > 1 ? std::max(10, std::min(30, std::atoi(argv[1]))) : 28;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    BenchWorkFolder home(base, QStringLiteral("bench_page"));
    if (!home.isValid())
        return 1;
    QApplication app(argc, argv);
    const QString folder = home.path();
    const qint64 records = qint64(1) << log2Records;
    // Eight bytes of timestamp and two of channel row per record; 2^28 records make 2684.4 MB.
    const qint64 rawBytes = records * 10;
    // The store's backing file, the page file, the plain pieces and the swap
    // file, each at most the raw size.
    const qint64 needed = rawBytes * 4 + (qint64(1) << 30);
    const qint64 free = platform::freeBytesAt(folder);
    std::printf("work folder: %s, %.1f GB free\n", qPrintable(folder), free / 1e9);
    std::printf("compression threads: %d\n", vXDataStream::CompressionThreads());
    if (free < needed) {
        std::printf("page: skipped, needs %.1f GB free, %.1f GB are\n", needed / 1e9, free / 1e9);
        // A skipped run still exits with 0, unlike a failed one.
        return 0;
    }

    auto *page = new LaSubWindow(nullptr);
    WaveformArea *area = page->Area();
    area->SetFileBackedStore(true);
    QElapsedTimer timer;
    timer.start();
    if (!fill(*area->Store(), records)) {
        std::printf("page: filling the store failed: %s\n", qPrintable(area->Store()->ErrorString()));
        return 1;
    }
    area->Model().axis.waveformEnd = timestampOf(records - 1);
    std::printf("page records: %lld (%.1f MB of records), filled in %.1f s\n", records, rawBytes / 1e6,
                seconds(timer));
    const double mb = rawBytes / 1e6;

    // Save: header and block-compressed body through a file that replaces
    // the target when complete, as the main window writes it.
    const QString pagePath = folder + "/page.VKW";
    double saveS = 0;
    {
        // The time covers opening, writing and the commit, not just the compression.
        timer.start();
        QSaveFile file(pagePath);
        file.open(QIODevice::WriteOnly);
        bool ok;
        {
            // The inner block destroys the stream before the file is committed. The && chain stops
            // at the first failing step, so Finish runs only after header and body were written.
            vXDataStream out(&file);
            PageFileHeader header;
            header.pageKind = VirtualSubWindow::LogicAnalyzerPage;
            header.protocolId = 1300;
            ok = WritePageFileHeader(out, header, VirtualSubWindow::LogicAnalyzerPage, true) &&
                 page->SavePage(out, false, false, -1, -1) && out.Finish();
        }
        // Without a successful write the commit is not attempted, and QSaveFile drops its
        // temporary file when destroyed.
        ok = ok && platform::commitSaveFile(file);
        saveS = seconds(timer);
        if (!ok) {
            std::printf("page: save failed: %s\n", qPrintable(page->LastFileError()));
            return 1;
        }
    }
    const qint64 pageSize = QFileInfo(pagePath).size();

    const QString plainPath = folder + "/plain.bin";
    std::vector<char> piece(kPiece);
    double plainWriteS = 0;
    {
        QFile file(plainPath);
        file.open(QIODevice::WriteOnly);
        const CaptureLikeRecords::SectionBytes plain(records, kChannels / 8);
        for (qint64 off = 0; off < rawBytes;) {
            // The bytes are generated before the timer starts, so only compressing and writing add
            // to the sum. The offset advances by the count returned, which lets the last piece be
            // shorter.
            const int n = plain.fill(off, piece.data(), kPiece);
            timer.start();
            const QByteArray packed = qCompress(reinterpret_cast<const uchar *>(piece.data()), n);
            // Each packed piece is preceded by its length in host byte order; the read loop below
            // needs it to find where the piece ends.
            const qint32 size = packed.size();
            file.write(reinterpret_cast<const char *>(&size), 4);
            file.write(packed);
            plainWriteS += seconds(timer);
            off += n;
        }
        // Flushing hands QFile's remaining buffer to the system, so it counts as write time too.
        timer.start();
        file.flush();
        plainWriteS += seconds(timer);
    }
    double plainReadS = 0;
    {
        QFile file(plainPath);
        file.open(QIODevice::ReadOnly);
        timer.start();
        qint64 got = 0;
        while (!file.atEnd()) {
            qint32 size = 0;
            if (file.read(reinterpret_cast<char *>(&size), 4) != 4 || size <= 0)
                break;
            // qUncompress returns an empty array for damaged data, which adds nothing and shows up
            // in the total below. Only lengths are compared, not contents.
            const QByteArray unpacked = qUncompress(file.read(size));
            got += unpacked.size();
        }
        plainReadS = seconds(timer);
        if (got != rawBytes)
            std::printf("page: plain read %lld of %lld bytes\n", got, rawBytes);
    }
    QFile::remove(plainPath);

    // Load into a second page, as the main window's load job does.
    auto *loaded = new LaSubWindow(nullptr);
    double loadS = 0;
    {
        timer.start();
        QFile file(pagePath);
        file.open(QIODevice::ReadOnly);
        vXDataStream in(&file);
        PageFileHeaderReader header;
        // The header must be read first, since it precedes the body in the stream.
        const bool ok = header.Read(in) && loaded->LoadPage(in, false);
        loadS = seconds(timer);
        if (!ok) {
            std::printf("page: load failed: %s\n", qPrintable(loaded->LastFileError()));
            return 1;
        }
    }
    // Taken before the page is deleted, for the check after the figures.
    const qint64 back = loaded->Area()->Store()->RecordCount();
    delete loaded;
    QFile::remove(pagePath);

    std::printf("page file: %.1f MB (%.2f of the record bytes)\n", pageSize / 1e6,
                double(pageSize) / rawBytes);
    std::printf("page save: %.1f MB/s\n", mb / saveS);
    std::printf("page plain qCompress write: %.1f MB/s\n", mb / plainWriteS);
    std::printf("page load: %.1f MB/s\n", mb / loadS);
    std::printf("page plain qUncompress read: %.1f MB/s\n", mb / plainReadS);
    // Plain time over page time, so above 1 the page is faster: 20 s plain against 10 s for the
    // page prints 2.000.
    std::printf("ratio page save: %.3f\n", plainWriteS / saveS);
    std::printf("ratio page load: %.3f\n", plainReadS / loadS);
    if (back != records)
        std::printf("page: loaded %lld of %lld records\n", back, records);

    // A page switch: the page loses focus (its data goes to the swap file
    // and is freed), then gains it again.
    page->SwapPageData(true, true, true); // the page counts as the active one
    timer.start();
    page->SwapPageData(false, true, false);
    const double outS = seconds(timer);
    // Has to be checked between the two swaps, as the swap in fills the store again.
    const bool emptied = page->Area()->Store()->IsEmpty();
    timer.start();
    page->SwapPageData(true, true, false);
    const double inS = seconds(timer);
    std::printf("page swap out: %.2f s (%.1f MB/s)\n", outS, mb / outS);
    std::printf("page swap in: %.2f s (%.1f MB/s)\n", inS, mb / inS);
    std::printf("page switch: %.2f s\n", outS + inS);
    // Also reports a store that was not emptied, even if its count is right, because then the
    // times describe no real switch. The exit code stays 0.
    if (!emptied || page->Area()->Store()->RecordCount() != records)
        std::printf("page: swap kept %lld of %lld records (%s)\n", page->Area()->Store()->RecordCount(),
                    records, qPrintable(page->LastFileError()));
    delete page;
    return 0;
}
