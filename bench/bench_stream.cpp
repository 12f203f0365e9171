// Compressed-mode throughput of vXDataStream against plain qCompress and
// qUncompress of the same bytes, measured in the same run.
#include "waveform/core/vXDataStream.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Not a multiple of the piece size: 244 full pieces are followed by one of 147,456 bytes.
constexpr int kPayloadBytes = 256 * 1000 * 1000;
constexpr int kPiece = 1 << 20;

// Capture-like bytes: runs of ascending 64-bit timestamps and of sample rows
// in which few channels change, in the 1 MiB pieces the page writer uses.
QByteArray makePayload()
{
    // The buffer starts uninitialized, so each piece must be filled to its last byte for the
    // payload to be defined.
    QByteArray out(kPayloadBytes, Qt::Uninitialized);
    // The fixed seed gives the same payload in each run, which keeps figures comparable.
    QRandomGenerator gen(2024);
    quint64 t = 0;
    quint32 row = 0x0F0F0F0F;
    for (int off = 0; off < kPayloadBytes; off += kPiece) {
        const int n = std::min(kPiece, kPayloadBytes - off);
        char *p = out.data() + off;
        // Pieces 0, 3, 6 and so on hold timestamps, the two after each of them hold rows. Both t
        // and row carry over from piece to piece, so the timestamps keep ascending through the
        // whole payload.
        if ((off / kPiece) % 3 == 0) {
            for (int i = 0; i + 8 <= n; i += 8) {
                t += 5000 + gen.bounded(200000u);
                std::memcpy(p + i, &t, 8);
            }
        } else {
            for (int i = 0; i + 4 <= n; i += 4) {
                // Flips one of the low 8 bits per row; the upper 24 bits never change.
                row ^= 1u << gen.bounded(8u);
                std::memcpy(p + i, &row, 4);
            }
        }
        // Clears a tail shorter than 8 bytes. With the present sizes each n is a multiple of 8, so
        // the length is 0.
        std::memset(p + (n & ~7), 0, size_t(n - (n & ~7)));
    }
    return out;
}

// Returns the shortest of the timed calls. It needs at least one run, otherwise the starting value
// of 1e100 comes back.
double bestSeconds(int runs, const std::function<void()> &work)
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main()
{
    const QByteArray payload = makePayload();
    const double mb = payload.size() / 1e6;
    QByteArray file;

    const double writeS = bestSeconds(1, [&] {
        // Emptied inside the work so that a repeated run would start from nothing. The result
        // stays in file, which the read below uses as its input.
        file.clear();
        QBuffer dev(&file);
        dev.open(QIODevice::WriteOnly);
        vXDataStream s(&dev);
        s.SetCompressed(true);
        for (int off = 0; off < payload.size(); off += kPiece)
            s.writeRawData(payload.constData() + off, std::min(kPiece, payload.size() - off));
        if (!s.Finish())
            std::fprintf(stderr, "stream write failed\n");
    });

    QByteArray back(payload.size(), Qt::Uninitialized);
    const double readS = bestSeconds(1, [&] {
        QBuffer dev(&file);
        dev.open(QIODevice::ReadOnly);
        vXDataStream s(&dev);
        s.SetCompressed(true);
        int done = 0;
        // Reads may return less than asked for; the loop carries on from done and stops on zero or
        // an error.
        while (done < back.size()) {
            const int got = s.readRawData(back.data() + done, std::min(kPiece, back.size() - done));
            if (got <= 0)
                break;
            done += got;
        }
        if (done != back.size() || back != payload)
            std::fprintf(stderr, "stream read returned other bytes\n");
    });

    QByteArray packed;
    // Level -1 is zlib's default, and the payload goes through in a single call.
    const double compressS = bestSeconds(1, [&] { packed = qCompress(payload, -1); });
    QByteArray unpacked;
    const double uncompressS = bestSeconds(1, [&] { unpacked = qUncompress(packed); });
    if (unpacked != payload)
        std::fprintf(stderr, "qUncompress returned other bytes\n");

    std::printf("payload: %.0f MB\n", mb);
    std::printf("compression threads: %d\n", vXDataStream::CompressionThreads());
    std::printf("stream write: %.1f MB/s\n", mb / writeS);
    std::printf("stream read: %.1f MB/s\n", mb / readS);
    std::printf("qCompress: %.1f MB/s\n", mb / compressS);
    std::printf("qUncompress: %.1f MB/s\n", mb / uncompressS);
    // Baseline seconds over stream seconds, so above 1 the stream is faster: 8 s against 2 s
    // prints 4.000.
    std::printf("ratio stream write: %.3f\n", compressS / writeS);
    std::printf("ratio stream read: %.3f\n", uncompressS / readS);
    return 0;
}
