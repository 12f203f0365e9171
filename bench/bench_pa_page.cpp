// The protocol-analyzer page's packet records at scale: appends to the
// paged record store next to a plain write of the same serialised bytes;
// the cells of a screen of table rows at the start, at the end and across
// a page boundary; the hide-items pass keeping one record in ten next to a
// plain decode-and-test pass; a text and a block search whose only hit
// lies at 7/8, plain and over the filtered rows, next to the plain pass;
// the page body saved and loaded next to qCompress/qUncompress of its bytes
// on one thread; a page switch (the swap image out and back in).
//
// Usage: bench_pa_page [work folder] [records, default 50,000,000]
//        (default work folder: the system's temporary folder)
#include "BenchWorkFolder.h"

#include "papage/core/PADataModel.h"
#include "papage/core/PAPacketTable.h"
#include "papage/core/PAPageBody.h"
#include "papage/core/PARecordCodec.h"
#include "papage/core/PARecordMatch.h"
#include "papage/core/PARecordStore.h"
#include "platform/MemoryStatus.h"
#include "protocol/core/cProtocolSettingStore.h"
#include "waveform/core/WaveformSwap.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>
#include <QtEndian>

#include <cstdio>

namespace
{
const QStringList kNames = {"Time", "Addr", "Data", "Count"};
PARecordColumns Columns()
{
    return PARecordColumns({{1, 0}, {6, 3}, {3, 4}, {1, 2}});
}

PAReportRecord Record(qint64 i, qint64 hitAt)
{
    PAReportRecord r;
    r.time = i * 8680000;
    r.flags = 0x0F;
    r.values[0] = int(i & 0x7F);
    QByteArray block(9, '\0');
    block[0] = 1;
    for (int b = 1; b < 9; ++b)
        block[b] = char((i * 7 + b) & 0x7F);
    if (i == hitAt)
        block[4] = char(0xEE); // the one block holding EE
    r.values[1] = block;
    r.values[2] = int(i % 1000);
    return r;
}

double Seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

void Ratio(const char *name, double plain, double measured)
{
    std::printf("ratio %s: %.3f\n", name, measured > 0 ? plain / measured : 0.0);
}

double CellsOf(PAPacketTable &table, int from, int rows)
{
    QElapsedTimer t;
    t.start();
    for (int r = from; r < from + rows; ++r)
        for (int c = 0; c < table.ColumnCount(); ++c)
            table.data(table.index(r, c), Qt::DisplayRole);
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const qint64 records = argc > 2 ? QByteArray(argv[2]).toLongLong() : 50000000;
    if (records < 10000 || records > PARecordStore::kMaxRecords) {
        std::printf("records: 10,000 to %lld\n", PARecordStore::kMaxRecords);
        return 2;
    }
    // Store file, plain file and page body: about 60 bytes a record each.
    const qint64 needed = records * 60 * 3;
    const QStorageInfo drive(base);
    if (drive.bytesAvailable() < needed) {
        std::printf("%s has %lld MB free; %lld MB are needed\n", qPrintable(base),
                    drive.bytesAvailable() >> 20, needed >> 20);
        return 2;
    }
    BenchWorkFolder work(base, QStringLiteral("bench_pa_page"));
    if (!work.isValid())
        return 2;
    QCoreApplication app(argc, argv);
    const qint64 hitAt = records / 8 * 7;
    const QString hitText = QStringLiteral("EE");

    // Appends.
    PADataModel model(nullptr, work.path());
    model.SetColumnLayout(kNames, Columns(), 2);
    const quint64 anonBefore = platform::processAnonResidentBytes();
    QElapsedTimer t;
    t.start();
    {
        QMutexLocker lock(model.Mutex());
        for (qint64 i = 0; i < records; ++i) {
            const PAReportRecord r = Record(i, hitAt);
            model.Store().Append(&r);
        }
    }
    const double append = Seconds(t);
    model.RefreshRowCount();
    t.start();
    {
        QFile plain(work.path() + "/plain.bin");
        plain.open(QIODevice::WriteOnly);
        QByteArray page;
        const PARecordColumns columns = Columns();
        for (qint64 i = 0; i < records; ++i) {
            PARecordCodec::Serialize(Record(i, hitAt), columns, &page);
            if ((i + 1) % PARecordStore::kPageRecords == 0) {
                plain.write(page);
                page.clear();
            }
        }
        plain.write(page);
    }
    const double plainWrite = Seconds(t);
    QFile::remove(work.path() + "/plain.bin");
    std::printf("pa append: %.1f Mrecords/s\n", records / append / 1e6);
    std::printf("pa plain write: %.1f Mrecords/s\n", records / plainWrite / 1e6);
    Ratio("pa append", plainWrite, append);
    std::printf("pa store RssAnon: %.1f bytes/record\n",
                double(platform::processAnonResidentBytes() - anonBefore) / double(records));

    // A screen of rows.
    PAPacketTable table(&model);
    const int screen = 40;
    const double startMs = CellsOf(table, 0, screen);
    const double endMs = CellsOf(table, table.RowCount() - screen, screen);
    const int boundary = int((records / 2) / PARecordStore::kPageRecords * PARecordStore::kPageRecords);
    const double acrossMs = CellsOf(table, boundary - screen / 2, screen);
    std::printf("pa scroll start: %.2f ms\n", startMs);
    std::printf("pa scroll end: %.2f ms\n", endMs);
    std::printf("pa scroll page boundary: %.2f ms\n", acrossMs);
    Ratio("pa scroll end", startMs, endMs);
    Ratio("pa scroll boundary", startMs, acrossMs);

    // The plain decode-and-test pass: one reader, one test per record.
    auto keep = [](const PAReportRecord &r) { return r.values[2].toInt() % 10 == 0; };
    t.start();
    qint64 kept = 0;
    {
        PARecordStore &store = model.Store();
        for (qint64 i = 0; i < records; ++i) {
            QMutexLocker lock(model.Mutex());
            kept += keep(*store.At(i));
        }
        store.ReleaseCache();
    }
    const double plainPass = Seconds(t);

    // Hide pass.
    const quint64 anonHide = platform::processAnonResidentBytes();
    t.start();
    table.StartHidePass(keep);
    while (table.HidePassExamined() < records)
        QThread::msleep(1);
    const double hide = Seconds(t);
    table.Refresh();
    std::printf("pa hide: %.1f Mrecords/s (%lld shown)\n", records / hide / 1e6, qint64(table.RowCount()));
    Ratio("pa hide", plainPass, hide);
    std::printf("pa hide RssAnon: %.2f bytes/record\n", double(platform::processAnonResidentBytes() - anonHide) / records);

    // Searches whose only hit is at 7/8, plain and filtered.
    const PAReportRecord pattern = PARecordMatch::MakePattern(hitText, 2);
    auto plainSearch = [&]() {
        QElapsedTimer p;
        p.start();
        const PARecordColumns columns = Columns();
        for (qint64 i = 0; i < records; ++i) {
            QMutexLocker lock(model.Mutex());
            if (PARecordMatch::RecordMatches(*model.Store().At(i), pattern, columns))
                break;
        }
        model.Store().ReleaseCache();
        return Seconds(p);
    };
    const double plainSearchTime = plainSearch();
    auto tableSearch = [&](int column, const QString &text) {
        QElapsedTimer p;
        p.start();
        int found = column;
        const int row = table.Search(0, -1, text, false, found, 0, nullptr);
        const double s = Seconds(p);
        return row >= 0 ? s : -s;
    };
    const double filteredBlock = tableSearch(2, hitText);
    table.StopHidePass();
    const double block = tableSearch(2, hitText);
    const double text = tableSearch(-1, hitText);
    std::printf("pa search block: %.1f Mrecords/s\n", hitAt / std::abs(block) / 1e6);
    std::printf("pa search text: %.1f Mrecords/s\n", hitAt / std::abs(text) / 1e6);
    std::printf("pa search block filtered: %.1f ms\n", std::abs(filteredBlock) * 1e3);
    Ratio("pa search block", plainSearchTime, std::abs(block));
    Ratio("pa search text", plainSearchTime, std::abs(text));

    // Page body save and load.
    cProtocolSettingStore settings(nullptr, 0);
    PAPageBody::Parts parts;
    parts.settings = &settings;
    for (int i = 0; i < kNames.size(); ++i)
        parts.columns.append({kNames[i], Columns().Rows()[i].valueKind});
    parts.records = &model.Store();
    parts.recordMutex = model.Mutex();
    QFile bodyFile(work.path() + "/body.bin");
    bodyFile.open(QIODevice::WriteOnly);
    t.start();
    {
        vXDataStream out(&bodyFile);
        out.SetCompressed(true);
        PAPageBody::Write(out, parts, PAPageBody::SaveOptions(), nullptr);
        out.Finish();
    }
    bodyFile.close();
    const double save = Seconds(t);
    // The plain reference: the body's bytes compressed and uncompressed on
    // one thread in slices of the stream's block size, at the level the
    // page file uses. The bytes wait in a file, so that a 32-bit build
    // holds no more than one slice of them.
    double compress = 0;
    double uncompress = 0;
    {
        QFile rawFile(work.path() + "/body-raw.bin");
        rawFile.open(QIODevice::ReadWrite | QIODevice::Truncate);
        {
            vXDataStream out(&rawFile);
            PAPageBody::Write(out, parts, PAPageBody::SaveOptions(), nullptr);
            out.Finish();
        }
        rawFile.seek(0);
        QByteArray slice;
        while (!(slice = rawFile.read(vXDataStream::BlockLimit)).isEmpty()) {
            t.start();
            const QByteArray packed = qCompress(slice, -1);
            compress += Seconds(t);
            t.start();
            const QByteArray unpacked = qUncompress(packed);
            uncompress += Seconds(t);
            if (unpacked.size() != slice.size())
                std::printf("pa page: plain uncompress gave %d of %d bytes\n", unpacked.size(), slice.size());
        }
        rawFile.remove();
    }
    PARecordStore loaded(work.path());
    loaded.SetColumns(Columns());
    QMutex loadMutex;
    PAPageBody::Parts into;
    cProtocolSettingStore loadedSettings(nullptr, 0);
    into.settings = &loadedSettings;
    into.records = &loaded;
    into.recordMutex = &loadMutex;
    into.recordLimit = loaded.Limit();
    bodyFile.open(QIODevice::ReadOnly);
    t.start();
    {
        vXDataStream in(&bodyFile);
        in.SetCompressed(true);
        QString error;
        if (!PAPageBody::Read(in, into, PAPageBody::LoadOptions(), nullptr, &error))
            std::printf("load failed: %s\n", qPrintable(error));
    }
    const double load = Seconds(t);
    std::printf("pa page save: %.2f s (%lld MB)\n", save, bodyFile.size() >> 20);
    std::printf("pa page load: %.2f s (%lld records)\n", load, loaded.Count());
    // The references of the two ratios, which swing with the machine too.
    std::printf("pa page plain compress: %.2f s, uncompress: %.2f s\n", compress, uncompress);
    Ratio("pa page save", compress, save);
    Ratio("pa page load", uncompress, load);

    // Page switch: the swap image of the loaded page out and back in, as
    // the main window has it written when the page loses focus and read
    // when it regains it.
    const QString swapPath = work.path() + "/swap.bin";
    QString error;
    t.start();
    const bool out = WaveformSwap::WriteSwapFile(
        swapPath,
        [&](vXDataStream &stream, QString *why) {
            PAPageBody::SaveOptions options;
            options.form = PAPageBody::Form::Swap;
            return PAPageBody::Write(stream, into, options, why);
        },
        &error);
    const double swapOut = Seconds(t);
    PARecordStore swapped(work.path());
    swapped.SetColumns(Columns());
    QMutex swapMutex;
    PAPageBody::Parts back = into;
    back.records = &swapped;
    back.recordMutex = &swapMutex;
    t.start();
    const bool in = out && WaveformSwap::ReadSwapFile(
                               swapPath,
                               [&](vXDataStream &stream, QString *why) {
                                   PAPageBody::LoadOptions options;
                                   options.swap = true;
                                   return PAPageBody::Read(stream, back, options, nullptr, why);
                               },
                               &error);
    const double swapIn = Seconds(t);
    if (!in)
        std::printf("page switch failed: %s\n", qPrintable(error));
    std::printf("pa page switch out: %.2f s (%lld MB)\n", swapOut, QFileInfo(swapPath).size() >> 20);
    std::printf("pa page switch in: %.2f s (%lld records)\n", swapIn, swapped.Count());
    std::printf("pa page switch: %.2f s\n", swapOut + swapIn);
    QFile::remove(swapPath);
    return 0;
}
