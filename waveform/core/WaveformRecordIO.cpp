#include "waveform/core/WaveformRecordIO.h"

#include "waveform/core/OrderedWorker.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace {

bool aborted(const std::atomic<bool> *abort)
{
    return abort && abort->load(std::memory_order_relaxed);
}

QString truncatedMessage()
{
    return WaveformRecordIO::tr("The waveform data ends before all its records");
}

} // namespace

qint64 WaveformRecordIO::ReadFully(vXDataStream &in, char *data, qint64 count)
{
    qint64 done = 0;
    while (done < count) {
        const int got = in.readRawData(data + done, int(std::min<qint64>(count - done, PieceBytes)));
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

bool WaveformRecordIO::WriteRecords(vXDataStream &out, WaveformStore &store, qint64 first, qint64 count,
                                    const QString &unfilteredRowsPath, int *progress, QString *error)
{
    const int base = progress ? *progress : 0;
    std::vector<char> piece(PieceBytes);

    // Timestamps: full 1 MiB pieces, then one piece with the rest (also when
    // it is empty).
    constexpr qint64 perPiece = PieceBytes / 8;
    qint64 done = 0;
    while (true) {
        const qint64 n = std::min(perPiece, count - done);
        auto *ts = reinterpret_cast<quint64 *>(piece.data());
        store.Timestamps()->CopyOut(first + done, ts, n);
        for (qint64 i = 0; i < n; ++i)
            ts[i] = qToLittleEndian(ts[i]);
        out.writeRawData(piece.data(), int(n * 8));
        done += n;
        if (n < perPiece)
            break;
        if (progress)
            *progress = base + int(done * (DataShare / 2) / count);
    }

    const int bpr = store.BytesPerRow();
    const qint64 rowBytes = count * bpr;
    const int rowBase = base + DataShare / 2;
    if (!unfilteredRowsPath.isEmpty()) {
        QFile file(unfilteredRowsPath);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(first * bpr)) {
            if (error)
                *error = tr("Cannot read the unfiltered rows in %1").arg(unfilteredRowsPath);
            return false;
        }
        const qint64 fullPieces = rowBytes / PieceBytes;
        for (qint64 k = 0, left = rowBytes;; ++k) {
            const qint64 n = std::min<qint64>(PieceBytes, left);
            if (file.read(piece.data(), n) != n) {
                if (error)
                    *error = tr("The unfiltered rows in %1 end early").arg(unfilteredRowsPath);
                return false;
            }
            out.writeRawData(piece.data(), int(n));
            left -= n;
            if (n < PieceBytes)
                break;
            if (progress)
                *progress = rowBase + int((k + 1) * (DataShare / 2) / fullPieces);
        }
    } else {
        done = 0;
        while (true) {
            const qint64 n = std::min<qint64>(PieceBytes, rowBytes - done);
            store.Rows()->CopyOut(first * bpr + done, reinterpret_cast<quint8 *>(piece.data()), n);
            out.writeRawData(piece.data(), int(n));
            done += n;
            if (n < PieceBytes)
                break;
            if (progress)
                *progress = rowBase + int(done * (DataShare / 2) / rowBytes);
        }
    }
    if (progress)
        *progress = base + DataShare;
    if (out.hasError()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool WaveformRecordIO::ReadRecords(vXDataStream &in, WaveformStore &store, qint64 count,
                                   int storedBytesPerRow, const std::atomic<bool> *abort, int *progress,
                                   QString *error, bool *wasAborted)
{
    *wasAborted = false;
    const int base = progress ? *progress : 0;
    // Each piece is appended to its list on the appender's thread while the
    // next one is read (and uncompressed, by the stream's threads): storing
    // a large load costs about as much as reading it. Pieces go in a ring;
    // one is refilled once its append has run. Whatever ends the read, the
    // appends made so far are waited for, and a refused append before the
    // end counts first, as it would have stopped the read there: the store,
    // the error and the progress end up as with appends made in place.
    constexpr int kRing = 3;
    std::vector<char> pieces[kRing];
    std::vector<quint8> widenedPieces[kRing];
    OrderedWorker appender; // after the pieces: it goes first, with its appends run
    qint64 jobOf[kRing] = {};
    std::vector<int> progressBefore; // the progress when each append was posted
    int next = 0;
    const auto piece = [&](auto *ring, qint64 size) {
        appender.WaitFor(jobOf[next]);
        if (ring[next].empty())
            ring[next].resize(size_t(size));
        return ring[next].data();
    };
    const auto post = [&](OrderedWorker::Job job) {
        progressBefore.push_back(progress ? *progress : 0);
        jobOf[next] = appender.Post(std::move(job));
        next = (next + 1) % kRing;
    };
    // A refused append, once every posted one has run; true when there was.
    const auto refused = [&]() {
        if (appender.Finish())
            return false;
        *error = appender.ErrorString();
        if (progress)
            *progress = progressBefore[size_t(appender.FailedJob() - 1)];
        return true;
    };
    // Whole pieces that lie in the stream's current uncompressed block are
    // appended from there, without the copy into a piece: the stream keeps
    // the block's bytes until it loads its next block, so before any call
    // that may load it the appends that read the block are waited for.
    // Timestamps so only where the stored order is the machine's and the
    // place suits their type, rows only where they need no widening.
    qint64 blockJob = 0;
    const char *blockAt = nullptr;
    qint64 blockLeft = 0; // bytes at blockAt not used yet
    const auto leaveBlock = [&]() {
        appender.WaitFor(blockJob);
        blockAt = nullptr;
        blockLeft = 0;
    };
    const auto inBlock = [&](qint64 bytes, size_t alignment) -> const char * {
        if (!in.IsCompressed())
            return nullptr;
        if (blockLeft == 0) {
            leaveBlock();
            int available = 0;
            blockAt = in.PeekRaw(&available);
            blockLeft = blockAt ? available : 0;
        }
        if (blockLeft < bytes || reinterpret_cast<quintptr>(blockAt) % alignment != 0)
            return nullptr;
        const char *at = blockAt;
        in.SkipRaw(int(bytes));
        blockAt += bytes;
        blockLeft -= bytes;
        return at;
    };
    // Reads a piece that is not used in place; the stream may move on.
    const auto readPiece = [&](char *data, qint64 bytes) {
        leaveBlock();
        return ReadFully(in, data, bytes) == bytes;
    };
    const auto postInBlock = [&](OrderedWorker::Job job) {
        progressBefore.push_back(progress ? *progress : 0);
        blockJob = appender.Post(std::move(job));
    };
    const auto stop = [&](bool byAbort, const QString &why) {
        if (refused())
            return false;
        *wasAborted = byAbort;
        if (!byAbort)
            *error = why;
        return false;
    };

    vXListBase<quint64> *times = store.Timestamps();
    quint64 previous = 0;
    qint64 done = 0;
    while (done < count) {
        if (aborted(abort))
            return stop(true, QString());
        const qint64 n = std::min<qint64>(PieceBytes / 8, count - done);
        const auto append = [times, n](const quint64 *ts) {
            return [times, ts, n](QString *why) {
                if (times->AppendArray(ts, n))
                    return true;
                *why = times->ErrorString();
                return false;
            };
        };
        const char *inPlace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? inBlock(n * 8, alignof(quint64)) : nullptr;
        if (inPlace) {
            const auto *ts = reinterpret_cast<const quint64 *>(inPlace);
            for (qint64 i = 0; i < n; ++i) {
                if (ts[i] < previous)
                    return stop(false, tr("Timestamps decrease at record %1").arg(done + i));
                previous = ts[i];
            }
            postInBlock(append(ts));
        } else {
            char *data = piece(pieces, PieceBytes);
            if (!readPiece(data, n * 8))
                return stop(false, truncatedMessage());
            auto *ts = reinterpret_cast<quint64 *>(data);
            for (qint64 i = 0; i < n; ++i) {
                ts[i] = qFromLittleEndian(ts[i]);
                if (ts[i] < previous)
                    return stop(false, tr("Timestamps decrease at record %1").arg(done + i));
                previous = ts[i];
            }
            post(append(ts));
        }
        if (appender.Failed())
            return stop(false, QString());
        done += n;
        if (progress)
            *progress = base + int(done * (DataShare / 2) / count);
    }

    vXListBase<quint8> *rowList = store.Rows();
    const int stored = storedBytesPerRow;
    const int bpr = store.BytesPerRow();
    const qint64 rowBytes = count * stored;
    const qint64 rowsPerPiece = PieceBytes / std::max(stored, bpr);
    done = 0;
    while (done < rowBytes) {
        if (aborted(abort))
            return stop(true, QString());
        const qint64 n = std::min<qint64>(rowsPerPiece * stored, rowBytes - done);
        const char *inPlace = stored == bpr ? inBlock(n, 1) : nullptr;
        const char *data = inPlace;
        if (!inPlace) {
            char *into = piece(pieces, PieceBytes);
            if (!readPiece(into, n))
                return stop(false, truncatedMessage());
            data = into;
        }
        const quint8 *rows = reinterpret_cast<const quint8 *>(data);
        qint64 append = n;
        if (stored != bpr) {
            quint8 *widened = piece(widenedPieces, rowsPerPiece * bpr);
            const qint64 rowCount = n / stored;
            std::fill(widened, widened + rowsPerPiece * bpr, quint8(0));
            for (qint64 r = 0; r < rowCount; ++r)
                std::copy(rows + r * stored, rows + (r + 1) * stored, widened + r * bpr);
            rows = widened;
            append = rowCount * bpr;
        }
        OrderedWorker::Job job = [rowList, rows, append](QString *why) {
            if (rowList->AppendArray(rows, append))
                return true;
            *why = rowList->ErrorString();
            return false;
        };
        if (inPlace)
            postInBlock(std::move(job));
        else
            post(std::move(job));
        if (appender.Failed())
            return stop(false, QString());
        done += n;
        if (progress)
            *progress = base + DataShare / 2 + int(done * (DataShare / 2) / rowBytes);
    }
    if (refused())
        return false;
    if (progress)
        *progress = base + DataShare;
    return true;
}

bool WaveformRecordIO::ReadOldRecords(vXDataStream &in, WaveformStore &store, qint64 count,
                                      const std::atomic<bool> *abort, int *progress, QString *error,
                                      bool *wasAborted)
{
    *wasAborted = false;
    constexpr qint64 perPiece = 8192;
    std::vector<char> piece(static_cast<size_t>(perPiece * OldRecordBytes));
    std::vector<quint64> ts(perPiece);
    std::vector<quint8> rows(static_cast<size_t>(perPiece * 8));
    quint64 previous = 0;
    for (qint64 done = 0; done < count;) {
        if (aborted(abort)) {
            *wasAborted = true;
            return false;
        }
        const qint64 n = std::min(perPiece, count - done);
        if (ReadFully(in, piece.data(), n * OldRecordBytes) != n * OldRecordBytes) {
            *error = truncatedMessage();
            return false;
        }
        for (qint64 i = 0; i < n; ++i) {
            const char *rec = piece.data() + i * OldRecordBytes;
            ts[size_t(i)] = qFromLittleEndian<quint64>(rec);
            if (ts[size_t(i)] < previous) {
                *error = tr("Timestamps decrease at record %1").arg(done + i);
                return false;
            }
            previous = ts[size_t(i)];
            std::copy(rec + 8, rec + 16, rows.begin() + i * 8);
        }
        if (!store.AppendRecords(ts.data(), rows.data(), n)) {
            *error = store.ErrorString();
            return false;
        }
        done += n;
        WaveformRecordIO::AddProgress(progress, int(qint64(DataShare) * n / count));
    }
    return true;
}
