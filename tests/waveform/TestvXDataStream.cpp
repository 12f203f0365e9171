/*
 * Writes typed values, raw pieces and long runs of blocks through vXDataStream, then checks the
 * bytes on the device, what reads give back, and how damage, refused writes and compression
 * threads show. Writers and checkers work in pairs that must stay in step, such as writeAll with
 * verifyAll and writePieces with oneThreadBytes: both sides count seeds from 1, so expected data
 * is generated again instead of stored. A compressed file is a run of blocks, a big-endian byte
 * count and a qCompress array apiece, in several tests behind a four-byte word written before
 * compressed mode is on. Reading must set byte order and compression at the same points as
 * writing. Data still below the block limit reaches the device in Finish or the stream's
 * destructor, so files are examined after that.
 */
#include "TestSuites.h"

#include "platform/MemoryStatus.h"
#include "waveform/core/vXDataStream.h"

#include "FailDevice.h"
#include "ThreadCount.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Writer = std::function<void(vXDataStream &)>;

// One write and the bytes it must leave. The tests pass an index into the table through their data
// rows, so the function itself need not be a QtTest column type.
struct ByteFormCase
{
    const char *name;
    Writer write;
    const char *hex;       // default (big-endian) byte form
    const char *littleHex; // after SetByteOrder(LittleEndian)
};

const std::vector<ByteFormCase> &byteFormCases()
{
    // Counts and values swap with the byte order, while text characters in const char form and raw
    // bytes do not. Null QString and QByteArray are a count of all ones, which looks the same in
    // both orders. A const char text counts its terminator: "hi" gives 3, then 68 69 00.
    static const std::vector<ByteFormCase> cases = {
        {"qint8", [](vXDataStream &s) { s << qint8(-2); }, "fe", "fe"},
        {"bool true", [](vXDataStream &s) { s << true; }, "01", "01"},
        {"bool false", [](vXDataStream &s) { s << false; }, "00", "00"},
        {"qint16", [](vXDataStream &s) { s << qint16(0x1234); }, "1234", "3412"},
        {"qint32 negative", [](vXDataStream &s) { s << qint32(-2); }, "fffffffe", "feffffff"},
        {"qint64", [](vXDataStream &s) { s << qint64(0x0102030405060708LL); }, "0102030405060708",
         "0807060504030201"},
        {"double", [](vXDataStream &s) { s << 1.5; }, "3ff8000000000000", "000000000000f83f"},
        {"QRect", [](vXDataStream &s) { s << QRect(QPoint(1, 2), QPoint(3, 4)); },
         "00000001000000020000000300000004", "01000000020000000300000004000000"},
        {"QString", [](vXDataStream &s) { s << QStringLiteral("Ab"); }, "0000000400410062", "0400000041006200"},
        {"null QString", [](vXDataStream &s) { s << QString(); }, "ffffffff", "ffffffff"},
        {"QByteArray", [](vXDataStream &s) { s << QByteArray("xy"); }, "000000027879", "020000007879"},
        {"null QByteArray", [](vXDataStream &s) { s << QByteArray(); }, "ffffffff", "ffffffff"},
        {"zero-terminated text", [](vXDataStream &s) { s << "hi"; }, "00000003686900", "03000000686900"},
        {"null text", [](vXDataStream &s) { s << static_cast<const char *>(nullptr); }, "00000000", "00000000"},
        {"writeBytes", [](vXDataStream &s) { s.writeBytes("abc", 3); }, "00000003616263", "03000000616263"},
        {"raw little-endian value",
         [](vXDataStream &s) {
             // The value goes out as it lies in memory, so the expected bytes hold on a
             // little-endian host. SetByteOrder must not touch them, hence the same hex twice.
             const quint32 v = 0x11223344;
             s.writeRawData(reinterpret_cast<const char *>(&v), 4);
         },
         "44332211", "44332211"},
    };
    return cases;
}

// Gives the same bytes for the same size and seed, which lets a reader rebuild what was written.
// Odd stretches of 64 bytes are random and even ones hold i / 4096: bytes 0 to 63 are 0, 64 to 127
// random, 128 to 191 are 0 again.
QByteArray payload(int size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    // Half random, half runs: compressible like captured rows, never trivial.
    for (int i = 0; i < size; ++i)
        out[i] = (i / 64) % 2 ? char(gen.generate()) : char(i / 4096);
    return out;
}

// Every typed value once, then raw pieces of the given sizes.
void writeAll(vXDataStream &s, const QList<int> &rawSizes)
{
    // verifyAll reads these in the same order and with the same types; a change here needs the
    // same change there. The values cover negative numbers, unsigned ones too large for the signed
    // type, non-ASCII text and both null forms.
    s << qint8(-7) << true << qint16(-12345) << qint32(0x7FFFFFF0) << qint64(-1234567890123LL) << 3.25
      << QRect(-5, 6, 70, 80) << QStringLiteral("Ünïcode text") << QString() << QByteArray("bytes")
      << QByteArray() << "zero terminated" << quint8(200) << quint16(60000) << quint32(4000000000u)
      << quint64(18000000000000000000ull);
    s.writeBytes("block", 5);
    quint32 seed = 1;
    for (int n : rawSizes) {
        // The seed goes up with the piece, so pieces of equal size differ and a swapped or
        // repeated piece is noticed.
        const QByteArray piece = payload(n, seed++);
        s.writeRawData(piece.constData(), piece.size());
    }
    s << qint32(0x5EED);
}

// Reads raw data the way page-file readers do: again after a short read.
QByteArray readRaw(vXDataStream &s, int count)
{
    QByteArray out(count, Qt::Uninitialized);
    int done = 0;
    // A raw read may return less than asked at the end of a block, so the rest is asked for again.
    // Zero or a negative result ends the loop, otherwise a failed stream would keep it running
    // forever.
    while (done < count) {
        const int got = s.readRawData(out.data() + done, count - done);
        if (got <= 0)
            break;
        done += got;
    }
    // Cut to what really arrived, so a comparison with the full piece fails by size instead of
    // looking at uninitialized bytes.
    out.resize(done);
    return out;
}

// Reads back what writeAll wrote for the same sizes and expects the stream to be Ok afterwards. A
// failing QCOMPARE leaves only this function; the calling test goes on, though it is already
// marked as failed.
void verifyAll(vXDataStream &s, const QList<int> &rawSizes)
{
    qint8 i8 = 0;
    bool b = false;
    qint16 i16 = 0;
    qint32 i32 = 0;
    qint64 i64 = 0;
    double d = 0;
    QRect r;
    // The strings that must come back null start out filled, so isNull shows that the read
    // replaced them.
    QString str, nullStr(QStringLiteral("x"));
    QByteArray ba, nullBa("x");
    char *text = nullptr;
    quint8 u8 = 0;
    quint16 u16 = 0;
    quint32 u32 = 0;
    quint64 u64 = 0;
    s >> i8 >> b >> i16 >> i32 >> i64 >> d >> r >> str >> nullStr >> ba >> nullBa >> text >> u8 >> u16 >>
        u32 >> u64;
    QCOMPARE(i8, qint8(-7));
    QCOMPARE(b, true);
    QCOMPARE(i16, qint16(-12345));
    QCOMPARE(i32, qint32(0x7FFFFFF0));
    QCOMPARE(i64, qint64(-1234567890123LL));
    QCOMPARE(d, 3.25);
    QCOMPARE(r, QRect(-5, 6, 70, 80));
    QCOMPARE(str, QStringLiteral("Ünïcode text"));
    QVERIFY(nullStr.isNull());
    QCOMPARE(ba, QByteArray("bytes"));
    QVERIFY(nullBa.isNull());
    QCOMPARE(QByteArray(text), QByteArray("zero terminated"));
    // The stream allocates the text with new[] and hands it over, as QDataStream does; the same
    // goes for the block from readBytes below.
    delete[] text;
    QCOMPARE(u8, quint8(200));
    QCOMPARE(u16, quint16(60000));
    QCOMPARE(u32, quint32(4000000000u));
    QCOMPARE(u64, quint64(18000000000000000000ull));
    char *block = nullptr;
    uint blockLength = 0;
    s.readBytes(block, blockLength);
    QCOMPARE(QByteArray(block, int(blockLength)), QByteArray("block"));
    delete[] block;
    // Starts at 1 and rises once per piece, as in writeAll.
    quint32 seed = 1;
    for (int n : rawSizes)
        QCOMPARE(readRaw(s, n), payload(n, seed++));
    qint32 tail = 0;
    s >> tail;
    QCOMPARE(tail, qint32(0x5EED));
    QCOMPARE(s.status(), QDataStream::Ok);
}

// The blocks of a compressed stream as written on the device.
QList<QByteArray> blocksOf(const QByteArray &file)
{
    // A plain QDataStream in its default big-endian order does the parsing, so the framing is
    // checked independently of vXDataStream. The file must start with a block: a leading word
    // would be taken for a count.
    QList<QByteArray> blocks;
    QDataStream in(file);
    in.setVersion(QDataStream::Qt_5_4);
    while (!in.atEnd()) {
        QByteArray b;
        in >> b;
        blocks << b;
    }
    return blocks;
}

// Pieces that zlib gets through quickly, each its own: runs that differ
// by seed with a seeded byte now and then. The tests of many blocks use them.
QByteArray runs(int size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    char *p = out.data();
    QRandomGenerator gen(seed);
    // Every 509th byte, starting with byte 0, is random; the others hold seed * 31 + i / 4096 cut
    // to a char. With seed 1, byte 1 is 31 and byte 4096 is 32, while seed 2 starts its runs at
    // 62.
    for (int i = 0; i < size; ++i)
        p[i] = i % 509 ? char(seed * 31 + i / 4096) : char(gen.generate());
    return out;
}

// What compressing the blocks one after the other on one thread writes for
// raw pieces of the given sizes (seeds 1, 2, ...): a block ends with the
// write that takes it past the limit, and each is one qCompress array.
QByteArray oneThreadBytes(const QList<int> &rawSizes)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    QByteArray block;
    quint32 seed = 1;
    for (int n : rawSizes) {
        block += runs(n, seed++);
        // Strictly greater: a block of exactly the limit stays open. Sizes {limit, 1} therefore
        // give one block of limit + 1 bytes, the same as {limit + 1}. A piece is never split
        // between blocks.
        if (block.size() > vXDataStream::BlockLimit) {
            out << qCompress(block, -1);
            block.clear();
        }
    }
    // What is left makes a last, smaller block. Without any pieces there is no block at all and
    // the file is empty.
    if (!block.isEmpty())
        out << qCompress(block, -1);
    return file;
}

void writePieces(vXDataStream &s, const QList<int> &rawSizes)
{
    // Has to number the pieces as oneThreadBytes does, or the two files cannot match.
    quint32 seed = 1;
    for (int n : rawSizes) {
        const QByteArray piece = runs(n, seed++);
        s.writeRawData(piece.constData(), piece.size());
    }
}

QList<int> pieces(int count, int size)
{
    QList<int> sizes;
    for (int i = 0; i < count; ++i)
        sizes << size;
    return sizes;
}

// Compression threads set for one test, the default again after it.
struct CompressionThreads
{
    explicit CompressionThreads(int n) { vXDataStream::SetCompressionThreads(n); }
    // The setting is static and would otherwise reach later tests. The destructor resets it even
    // when a failed check returns from the test early. Both users declare this before the stream,
    // so it is undone after the stream is gone.
    ~CompressionThreads() { vXDataStream::SetCompressionThreads(0); }
};

// A file of the leading word and what body writes in compressed mode; the
// stream finishes it when it goes.
QByteArray compressedFile(const std::function<void(vXDataStream &)> &body)
{
    QByteArray file;
    QBuffer dev(&file);
    dev.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the stream while the buffer is still open, and before the array is
        // returned; a last block still in memory would be missing otherwise.
        vXDataStream s(&dev);
        // Written before compressed mode, so it stays plain in bytes 0 to 3 and the first block's
        // count starts at byte 4.
        s << qint32(0x16118B03);
        s.SetCompressed(true);
        body(s);
    }
    return file;
}

QByteArray smallCompressedFile()
{
    return compressedFile([](vXDataStream &s) { writeAll(s, {100, 3}); });
}

// A file of the leading word and one block whose raw QByteArray payload
// (prefix and zlib stream) is given.
QByteArray fileWithBlock(const QByteArray &blockContent)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    // The QByteArray operator adds the count word, so the layout is 4 bytes of word, 4 of count,
    // then the content, whose first 4 bytes are the length prefix of qCompress.
    out << qint32(0x16118B03) << blockContent;
    return file;
}

// Overwrites the big-endian uncompressed length that qCompress puts in front, and leaves the zlib
// stream as it is. 5001 becomes 00 00 13 89. The array is taken by value, so the caller's block
// keeps its own prefix; it must hold at least 4 bytes.
QByteArray withPrefix(QByteArray block, quint32 length)
{
    block[0] = char(length >> 24);
    block[1] = char(length >> 16);
    block[2] = char(length >> 8);
    block[3] = char(length);
    return block;
}

// A compressed file of several blocks: each raw piece just over the block
// limit lands in a block of its own.
QByteArray multiBlockFile(int blocks)
{
    return compressedFile([blocks](vXDataStream &s) {
        for (int b = 0; b < blocks; ++b) {
            s << qint32(b) << qint64(-b);
            // The two numbers before it take 4 + 8 = 12 bytes, so the piece brings the block to
            // BlockLimit + 1 and closes it.
            QByteArray piece(vXDataStream::BlockLimit + 1 - 12, Qt::Uninitialized);
            QRandomGenerator gen(quint32(b + 1));
            for (int i = 0; i < piece.size(); i += 64) {
                const char c = char(gen.generate());
                std::memset(piece.data() + i, c, size_t(std::min(64, piece.size() - i) / 2));
                piece[i + std::min(63, piece.size() - 1 - i)] = char(gen.generate());
            }
            s.writeRawData(piece.constData(), piece.size());
        }
        // Comes after the last full block and so makes a small one of its own: multiBlockFile(4)
        // holds five blocks.
        s << qint32(0x5EED);
        s.Finish();
    });
}

// Start of each block (its count word) in a file of a leading word and blocks.
QList<int> blockStarts(const QByteArray &file)
{
    QList<int> starts;
    // Skips the leading word, then hops from count to count: with a first count of 100 the starts
    // are 4 and 108. It stops when no full count word is left. Meant for undamaged files, since
    // the counts are believed as they stand.
    for (int at = 4; at + 4 <= file.size();) {
        starts << at;
        // The step through quint8 keeps bytes from 0x80 up from being sign-extended where char is
        // signed, which would fill the upper bits of the count.
        const quint32 n = quint32(quint8(file[at])) << 24 | quint32(quint8(file[at + 1])) << 16 |
                          quint32(quint8(file[at + 2])) << 8 | quint32(quint8(file[at + 3]));
        at += 4 + int(n);
    }
    return starts;
}

// What a reader sees: a seeded sequence of ops typed reads, raw reads of
// random sizes and end tests, each with the stream's status after it, then
// the device's position.
QStringList readTrace(vXDataStream &s, quint32 seed, int ops)
{
    // The draws depend on the seed alone and not on what the reads return, so two streams given
    // the same seed go through the same operations even after one of them fails.
    QRandomGenerator gen(seed);
    QStringList trace;
    qint32 lead = 0;
    s >> lead;
    s.SetCompressed(true);
    trace << QString::number(lead);
    for (int op = 0; op < ops; ++op) {
        QString item;
        switch (gen.bounded(4)) {
        case 0: {
            // Starts at 1, so a failed read that sets the value to 0 looks different from one that
            // leaves it alone.
            qint32 v = 1;
            s >> v;
            item = QStringLiteral("i32 %1").arg(v);
            break;
        }
        case 1: {
            qint64 v = 1;
            s >> v;
            item = QStringLiteral("i64 %1").arg(v);
            break;
        }
        case 2: {
            QByteArray raw(int(gen.bounded(1, 1 << 20)), Qt::Uninitialized);
            const int got = s.readRawData(raw.data(), raw.size());
            // Hashes just the bytes that were read, because the rest of the array is
            // uninitialized; max keeps a negative result from being used as a length.
            item = QStringLiteral("raw %1 %2").arg(got).arg(qHash(raw.left(std::max(got, 0))));
            break;
        }
        default:
            item = QStringLiteral("end %1").arg(s.atEnd());
            break;
        }
        trace << item + QStringLiteral(" | %1 %2").arg(int(s.status())).arg(s.errorString());
    }
    trace << QStringLiteral("used up %1").arg(s.atEnd() || s.hasError());
    // The position is noted in compressed mode and again after leaving it, so a device left
    // further on by reading ahead would show in the trace.
    trace << QStringLiteral("at %1").arg(s.device()->pos());
    s.SetCompressed(false);
    trace << QStringLiteral("after %1").arg(s.device()->pos());
    return trace;
}

} // namespace

// QtTest runs the private slots as tests, and a slot with the same name plus _data fills the rows
// for its partner. As the class is declared in a source file, its moc output is included at the
// end.
class TestvXDataStream : public QObject
{
    Q_OBJECT

private slots:
    void plainByteForms_data();
    void plainByteForms();
    void littleEndianByteForms_data();
    void littleEndianByteForms();
    void roundTrip_data();
    void roundTrip();
    void threeBytesMakeOneBlock();
    void blockIsWrittenOnlyPastTheLimit();
    void rawReadStopsAtBlockEnd();
    void setCompressedTwiceActsOnce();
    void readPastLastBlockFails();
    void truncatedFileNeverReadsAsGood();
    void damagedBlock_data();
    void damagedBlock();
    void failedWriteIsReported();
    void blocksMatchOneThread_data();
    void blocksMatchOneThread();
    void failedBlockStopsTheThreads_data();
    void failedBlockStopsTheThreads();
    void readAheadReadsAsWithout_data();
    void readAheadReadsAsWithout();
    void peekedBytesAreTheNextBytes_data();
    void peekedBytesAreTheNextBytes();
};

void TestvXDataStream::plainByteForms_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");
    for (int i = 0; i < int(byteFormCases().size()); ++i)
        QTest::newRow(byteFormCases()[i].name) << i << QByteArray::fromHex(byteFormCases()[i].hex);
}

void TestvXDataStream::plainByteForms()
{
    QFETCH(int, index);
    QFETCH(QByteArray, expected);
    QByteArray file;
    QBuffer dev(&file);
    dev.open(QIODevice::WriteOnly);
    {
        vXDataStream s(&dev);
        byteFormCases()[index].write(s);
        // Finish is checked inside the scope, where the stream still exists; the bytes are
        // compared once it is gone.
        QVERIFY(s.Finish());
    }
    QCOMPARE(file.toHex(), expected.toHex());
}

void TestvXDataStream::littleEndianByteForms_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<QByteArray>("expected");
    for (int i = 0; i < int(byteFormCases().size()); ++i) {
        const QByteArray expected = QByteArray::fromHex(byteFormCases()[i].littleHex);
        QTest::newRow(qPrintable(QStringLiteral("plain, %1").arg(byteFormCases()[i].name)))
            << i << false << expected;
        QTest::newRow(qPrintable(QStringLiteral("compressed, %1").arg(byteFormCases()[i].name)))
            << i << true << expected;
    }
}

// The setting reaches every typed form, and compressed blocks keep their
// big-endian framing (blocksOf parses it that way).
void TestvXDataStream::littleEndianByteForms()
{
    QFETCH(int, index);
    QFETCH(bool, compressed);
    QFETCH(QByteArray, expected);
    QByteArray file;
    QBuffer dev(&file);
    dev.open(QIODevice::WriteOnly);
    {
        vXDataStream s(&dev);
        s.SetByteOrder(QDataStream::LittleEndian);
        s.SetCompressed(compressed);
        // Switching compression on or off must not reset the byte order set before it.
        QCOMPARE(s.ByteOrder(), QDataStream::LittleEndian);
        byteFormCases()[index].write(s);
        QVERIFY(s.Finish());
    }
    if (!compressed) {
        QCOMPARE(file.toHex(), expected.toHex());
        return;
    }
    const QList<QByteArray> blocks = blocksOf(file);
    QCOMPARE(blocks.size(), 1);
    // Only the content is little-endian. For qint16 0x1234 the block unpacks to 34 12, while the
    // count in front of it was read as big-endian.
    QCOMPARE(qUncompress(blocks[0]).toHex(), expected.toHex());
}

void TestvXDataStream::roundTrip_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<QList<int>>("rawSizes");
    QTest::addColumn<bool>("littleEndian");
    // The typed values of writeAll already count towards the limit. In compressed mode the limit -
    // 1 piece of the last pattern is therefore the write that closes the first block, and the
    // pieces after it and the closing qint32 lie beyond that block end.
    const QList<QList<int>> patterns = {
        {},
        {1, 7, 4096, 65537},
        {1 << 20, 1 << 20, 1 << 20, 12345},
        {12 * 1024 * 1024, 5},
        {vXDataStream::BlockLimit - 1, 1, 1, 1 << 20},
    };
    // Matched to patterns by index, so both lists need the same length and order.
    const char *names[] = {"values only", "small pieces", "1 MiB pieces", "one write above the limit",
                           "pieces at the limit"};
    for (int i = 0; i < patterns.size(); ++i) {
        QTest::newRow(qPrintable(QStringLiteral("plain, %1").arg(names[i]))) << false << patterns[i] << false;
        QTest::newRow(qPrintable(QStringLiteral("compressed, %1").arg(names[i])))
            << true << patterns[i] << false;
    }
    // Typed values on both sides of a block end, little-endian.
    QTest::newRow("little-endian, plain, small pieces") << false << patterns[1] << true;
    QTest::newRow("little-endian, compressed, pieces at the limit") << true << patterns[4] << true;
}

void TestvXDataStream::roundTrip()
{
    QFETCH(bool, compressed);
    QFETCH(QList<int>, rawSizes);
    QFETCH(bool, littleEndian);
    const QDataStream::ByteOrder order = littleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;
    QByteArray file;
    {
        QBuffer dev(&file);
        dev.open(QIODevice::WriteOnly);
        vXDataStream s(&dev);
        s.SetByteOrder(order);
        s << qint32(7);
        s.SetCompressed(compressed);
        writeAll(s, rawSizes);
        QVERIFY(s.Finish());
    }
    QBuffer dev(&file);
    dev.open(QIODevice::ReadOnly);
    vXDataStream s(&dev);
    // Must come before the leading word: a little-endian 7 is stored as 07 00 00 00 and would read
    // as 0x07000000 in the default order.
    s.SetByteOrder(order);
    qint32 lead = 0;
    s >> lead;
    QCOMPARE(lead, 7);
    s.SetCompressed(compressed);
    verifyAll(s, rawSizes);
    // Shows that nothing is left over, such as an extra block or bytes the reader did not count.
    QVERIFY(s.atEnd());
}

void TestvXDataStream::threeBytesMakeOneBlock()
{
    QByteArray file;
    QBuffer dev(&file);
    dev.open(QIODevice::WriteOnly);
    {
        vXDataStream s(&dev);
        s.SetCompressed(true);
        // No Finish here: the destructor alone has to write the open block.
        s.writeRawData("abc", 3);
    }
    const QList<QByteArray> blocks = blocksOf(file);
    QCOMPARE(blocks.size(), 1);
    QCOMPARE(qUncompress(blocks[0]), QByteArray("abc"));
    // Compares the packed bytes too, which pins the compression level to the zlib default (-1) and
    // the format to plain qCompress.
    QCOMPARE(blocks[0], qCompress(QByteArray("abc"), -1));
}

void TestvXDataStream::blockIsWrittenOnlyPastTheLimit()
{
    QByteArray file;
    QBuffer dev(&file);
    dev.open(QIODevice::WriteOnly);
    vXDataStream s(&dev);
    s.SetCompressed(true);
    // Two halves must add up to exactly the limit, which needs an even BlockLimit. The block is
    // then full but not past the limit, so the file is still empty.
    const QByteArray half = payload(vXDataStream::BlockLimit / 2, 9);
    s.writeRawData(half.constData(), half.size());
    s.writeRawData(half.constData(), half.size());
    QCOMPARE(file.size(), 0);
    // The byte past the limit closes the block; it reaches the device once
    // compressed, at the latest when the stream finishes.
    s.writeRawData("z", 1);
    // Opens the second block. If the limit were tested before adding a write instead of after it,
    // "z" would land here too.
    s.writeRawData("y", 1);
    QVERIFY(s.Finish());
    const QList<QByteArray> blocks = blocksOf(file);
    QCOMPARE(blocks.size(), 2);
    QCOMPARE(qUncompress(blocks[0]), half + half + "z");
    QCOMPARE(qUncompress(blocks[1]), QByteArray("y"));
}

void TestvXDataStream::rawReadStopsAtBlockEnd()
{
    QByteArray file;
    // One byte over the limit in a single write, so it fills a block by itself and "tail" starts
    // the next.
    const QByteArray first = payload(vXDataStream::BlockLimit + 1, 3);
    {
        QBuffer dev(&file);
        dev.open(QIODevice::WriteOnly);
        vXDataStream s(&dev);
        s.SetCompressed(true);
        s.writeRawData(first.constData(), first.size());
        s.writeRawData("tail", 4);
    }
    QBuffer dev(&file);
    dev.open(QIODevice::ReadOnly);
    vXDataStream s(&dev);
    s.SetCompressed(true);
    QByteArray got(first.size() + 4, Qt::Uninitialized);
    // Four more bytes are asked for and do exist, but they belong to the next block. The read
    // returns short without an error, which is the case readRaw loops for.
    QCOMPARE(s.readRawData(got.data(), got.size()), first.size());
    QCOMPARE(s.readRawData(got.data(), 100), 4);
    QCOMPARE(QByteArray(got.constData(), 4), QByteArray("tail"));
    QVERIFY(s.atEnd());
}

void TestvXDataStream::setCompressedTwiceActsOnce()
{
    QByteArray file;
    QBuffer dev(&file);
    dev.open(QIODevice::WriteOnly);
    {
        vXDataStream s(&dev);
        s.SetCompressed(true);
        s << qint32(1);
        // Must neither close the open block nor start a new one; otherwise the two numbers would
        // end up in separate blocks.
        s.SetCompressed(true);
        s << qint32(2);
    }
    const QList<QByteArray> blocks = blocksOf(file);
    QCOMPARE(blocks.size(), 1);
    QCOMPARE(qUncompress(blocks[0]).toHex(), QByteArray("0000000100000002"));
}

void TestvXDataStream::readPastLastBlockFails()
{
    QByteArray file = smallCompressedFile();
    QBuffer dev(&file);
    dev.open(QIODevice::ReadOnly);
    vXDataStream s(&dev);
    qint32 lead = 0;
    s >> lead;
    s.SetCompressed(true);
    // Uses up the whole file with the sizes smallCompressedFile wrote, so the next read starts
    // exactly at the end.
    verifyAll(s, {100, 3});
    qint32 extra = 99;
    s >> extra;
    // The value is set to 0, as QDataStream does on a failed read, and the status says the data
    // ended, not that it was corrupt.
    QCOMPARE(extra, 0);
    QCOMPARE(s.status(), QDataStream::ReadPastEnd);
}

void TestvXDataStream::truncatedFileNeverReadsAsGood()
{
    const QByteArray file = smallCompressedFile();
    // Tries every shorter length. Cuts 0 to 3 break the leading word, cut 4 leaves it with no
    // block behind it, and later ones break the count or the block's bytes.
    for (int cut = 0; cut < file.size(); ++cut) {
        QByteArray part = file.left(cut);
        QBuffer dev(&part);
        dev.open(QIODevice::ReadOnly);
        vXDataStream s(&dev);
        qint32 lead = 0;
        s >> lead;
        s.SetCompressed(true);
        qint8 i8;
        bool b;
        qint16 i16;
        qint32 i32, tail = 0;
        qint64 i64;
        double d;
        QRect r;
        QString str1, str2;
        QByteArray ba1, ba2;
        // Starts null, as does block below, so delete[] does nothing if a failed read allocates no
        // memory.
        char *text = nullptr;
        quint8 u8;
        quint16 u16;
        quint32 u32;
        quint64 u64;
        s >> i8 >> b >> i16 >> i32 >> i64 >> d >> r >> str1 >> str2 >> ba1 >> ba2 >> text >> u8 >> u16 >>
            u32 >> u64;
        delete[] text;
        char *block = nullptr;
        uint length = 0;
        s.readBytes(block, length);
        delete[] block;
        // The sizes are those of smallCompressedFile, which keeps the sequence of reads the same
        // as for the whole file.
        readRaw(s, 100);
        readRaw(s, 3);
        s >> tail;
        // Looked at once after all the reads, so an error from an early read must still show after
        // the later ones.
        QVERIFY2(s.hasError(), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QVERIFY(!s.errorString().isEmpty());
    }
}

void TestvXDataStream::damagedBlock_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = qCompress(payload(5000, 4), -1);
    QByteArray flipped = good;
    // Leaves the 4-byte length prefix, the 2-byte zlib header and 4 bytes more alone, so the
    // damage is met inside the compressed data. XOR with a nonzero value changes every byte it
    // touches.
    for (int i = 10; i < flipped.size(); i += 7)
        flipped[i] = char(flipped[i] ^ 0x5A);

    QTest::newRow("zlib stream corrupt") << fileWithBlock(flipped);
    QTest::newRow("prefix above 256 MiB") << fileWithBlock(withPrefix(good, 300u * 1024 * 1024));
    QTest::newRow("prefix all ones") << fileWithBlock(withPrefix(good, 0xFFFFFFF0u));
    // 100 MiB is below the 256 MiB of the row above, but deflate expands by about 1032 to 1 at
    // most. Some 5000 packed bytes can give about 5 million, far from 104857600.
    QTest::newRow("prefix implausible for the packed size")
        << fileWithBlock(withPrefix(good, 100u * 1024 * 1024));
    // One more and one less than the 5000 bytes really packed, so a length that is nearly right
    // must be refused too.
    QTest::newRow("prefix larger than the data") << fileWithBlock(withPrefix(good, 5001));
    QTest::newRow("prefix smaller than the data") << fileWithBlock(withPrefix(good, 4999));
    QTest::newRow("block shorter than its prefix") << fileWithBlock(QByteArray("\0\0", 2));
    QTest::newRow("zero prefix with data") << fileWithBlock(withPrefix(good, 0));

    QByteArray hugeCount;
    {
        QDataStream out(&hugeCount, QIODevice::WriteOnly);
        // The count claims 16 MiB, while the 1000 is the length prefix and just the few thousand
        // bytes of the zlib stream follow. mid(4) drops the old prefix to make room for the new
        // one.
        out << qint32(0x16118B03) << quint32(16u * 1024 * 1024) << quint32(1000);
        hugeCount.append(good.mid(4));
    }
    QTest::newRow("count beyond the file") << hugeCount;
    QByteArray absurdCount = hugeCount;
    // Byte 4 is the top byte of the count, right after the leading word: 0x01000000 becomes
    // 0x7F000000, about 2 GiB and still positive as an int.
    absurdCount[4] = char(0x7F);
    QTest::newRow("count beyond any block") << absurdCount;
}

void TestvXDataStream::damagedBlock()
{
    QFETCH(QByteArray, file);
    QBuffer dev(&file);
    dev.open(QIODevice::ReadOnly);
    vXDataStream s(&dev);
    qint32 lead = 0;
    s >> lead;
    s.SetCompressed(true);
    // Starts nonzero, so the 0 expected below must come from the failed read.
    qint32 value = 123;
    s >> value;
    QCOMPARE(value, 0);
    QCOMPARE(s.status(), QDataStream::ReadCorruptData);
    QVERIFY(!s.errorString().isEmpty());
    char raw[16];
    // After the damage raw reads give nothing and atEnd is true, so loops that wait for either
    // come to an end.
    QCOMPARE(s.readRawData(raw, sizeof raw), 0);
    QVERIFY(s.atEnd());
}

void TestvXDataStream::failedWriteIsReported()
{
    // The word and the block's count take 8 bytes, so a limit of 20 falls within the block itself.
    // Nearly 500 of its 1000 bytes are random and cannot pack into the 12 that remain.
    FailDevice dev(20);
    dev.open(QIODevice::WriteOnly);
    vXDataStream s(&dev);
    s << qint32(1);
    s.SetCompressed(true);
    const QByteArray data = payload(1000, 5);
    s.writeRawData(data.constData(), data.size());
    QVERIFY(!s.Finish());
    QCOMPARE(s.status(), QDataStream::WriteFailed);
    QVERIFY(s.errorString().contains(QStringLiteral("Simulated")));
}

void TestvXDataStream::blocksMatchOneThread_data()
{
    QTest::addColumn<QList<int>>("rawSizes");
    QTest::addColumn<int>("threads");       // 0: one per processor
    QTest::addColumn<int>("memoryMB");      // available memory; 0: the machine's
    QTest::addColumn<int>("mostThreads");   // threads the stream may start; 0: any

    const int limit = vXDataStream::BlockLimit;
    QTest::newRow("nothing") << QList<int>() << 0 << 0 << 0;
    QTest::newRow("one byte") << QList<int>{1} << 0 << 0 << 0;
    QTest::newRow("one block exactly") << QList<int>{limit} << 0 << 0 << 0;
    QTest::newRow("one byte over, own write") << QList<int>{limit, 1} << 0 << 0 << 0;
    QTest::newRow("one byte over, same write") << QList<int>{limit + 1} << 0 << 0 << 0;
    // Ten pieces of limit / 10 add up to the limit at most, so they stay in one block.
    QTest::newRow("pieces up to the limit") << pieces(10, limit / 10) << 0 << 0 << 0;
    QTest::newRow("many blocks") << pieces(45, 1 << 20) << 0 << 0 << 0;
    QTest::newRow("many blocks, one thread") << pieces(45, 1 << 20) << 1 << 0 << 1;
    QTest::newRow("many blocks, three threads") << pieces(45, 1 << 20) << 3 << 0 << 3;
    // Two blocks in flight at the least, whatever the budget.
    QTest::newRow("many blocks, little memory") << pieces(45, 1 << 20) << 8 << 64 << 2;
    // 3 and limit - 2 make limit + 1 and close the first block, 7 and limit close the second, and
    // the 11 bytes at the end are left for Finish.
    QTest::newRow("uneven pieces") << QList<int>{3, limit - 2, 7, limit, 1, 5000, limit + 9, 11} << 4 << 0 << 4;
}

void TestvXDataStream::blocksMatchOneThread()
{
    QFETCH(QList<int>, rawSizes);
    QFETCH(int, threads);
    QFETCH(int, memoryMB);
    QFETCH(int, mostThreads);

    const CompressionThreads set(threads);
    platform::MemoryStatus little{};
    little.totalPhysical = little.availablePhysical = quint64(memoryMB) << 20;
    // 1 TiB of address space, so that physical memory is what restricts the stream; 64 MB becomes
    // 67108864 bytes.
    little.totalAddressSpace = little.availableAddressSpace = quint64(1) << 40;
    little.valid = true;
    platform::setMemoryStatusOverride(memoryMB > 0 ? &little : nullptr);
    // Taken before the stream exists, as the base for counting the threads it starts.
    const int before = processThreadCount();
    QByteArray file;
    {
        QBuffer dev(&file);
        dev.open(QIODevice::WriteOnly);
        vXDataStream s(&dev);
        s.SetCompressed(true);
        writePieces(s, rawSizes);
        // Counted while the stream is still open, since its threads may be gone after Finish.
        const int started = processThreadCount() - before;
        // Removed before the first check that can leave the method, so the made-up memory status
        // cannot reach later tests.
        platform::setMemoryStatusOverride(nullptr);
        if (mostThreads > 0)
            QVERIFY2(started <= mostThreads, qPrintable(QString::number(started)));
        QVERIFY(s.Finish());
    }
    QVERIFY(file == oneThreadBytes(rawSizes));
    // The threads leave with their stream.
    QVERIFY(processThreadCount() <= before);

    // And a file on disk reads back whole.
    QTemporaryDir dir;
    QFile disk(dir.filePath(QStringLiteral("blocks.bin")));
    QVERIFY(disk.open(QIODevice::WriteOnly));
    disk.write(file);
    disk.close();
    QVERIFY(disk.open(QIODevice::ReadOnly));
    vXDataStream in(&disk);
    in.SetCompressed(true);
    quint32 seed = 1;
    for (int n : rawSizes)
        QVERIFY(readRaw(in, n) == runs(n, seed++));
    QVERIFY(in.atEnd());
}

void TestvXDataStream::failedBlockStopsTheThreads_data()
{
    QTest::addColumn<int>("failingBlock"); // the block whose write is refused
    QTest::addColumn<int>("threads");

    QTest::newRow("first block") << 0 << 0;
    QTest::newRow("second block") << 1 << 0;
    QTest::newRow("a middle block, three threads") << 3 << 3;
    QTest::newRow("last block") << 5 << 0;
}

// A device that refuses a write in the middle of a save: the stream reports
// it, the threads stop, and nothing is written after the refused write,
// whatever the writer goes on to write.
void TestvXDataStream::failedBlockStopsTheThreads()
{
    QFETCH(int, failingBlock);
    QFETCH(int, threads);

    const QList<int> sizes = pieces(6, vXDataStream::BlockLimit + 1);
    const QByteArray whole = oneThreadBytes(sizes);
    const QList<QByteArray> blocks = blocksOf(whole);
    QCOMPARE(blocks.size(), 6);
    // Sums the count word and bytes of the blocks before the failing one, then adds that block's
    // count and half its bytes. If every block had 100 bytes, failing block 1 would give 104 + 4 +
    // 50 = 158.
    qint64 failAt = 0;
    for (int b = 0; b < failingBlock; ++b)
        failAt += 4 + blocks[b].size();
    // The block's count word passes, its bytes do not.
    failAt += 4 + blocks[failingBlock].size() / 2;

    const CompressionThreads set(threads);
    const int before = processThreadCount();
    FailDevice dev(failAt);
    dev.open(QIODevice::WriteOnly);
    vXDataStream s(&dev);
    s.SetCompressed(true);
    writePieces(s, sizes);
    QVERIFY(!s.Finish());
    QCOMPARE(s.status(), QDataStream::WriteFailed);
    QVERIFY(s.errorString().contains(QStringLiteral("Simulated write failure")));
    // Exactly one: a second refusal would mean that another block was tried after the failure.
    QCOMPARE(dev.refusedWrites(), 1);
    // The stream still exists here, so a failed Finish itself must end the threads, without
    // waiting for the destructor.
    QVERIFY(processThreadCount() <= before);
    const QByteArray written = dev.data();
    QVERIFY(whole.startsWith(written));
    // The blocks before the failing one and its count word; the refused write leaves none of its
    // bytes. In the example above that is 158 - 50 = 108.
    QCOMPARE(written.size(), int(failAt - blocks[failingBlock].size() / 2));

    // The writer does not look at the status after every write.
    writePieces(s, pieces(2, vXDataStream::BlockLimit + 1));
    // The failure lasts: Finish reports it again, and the device sees no further attempt.
    QVERIFY(!s.Finish());
    QCOMPARE(dev.refusedWrites(), 1);
    QCOMPARE(dev.data(), written);
    QVERIFY(processThreadCount() <= before);
}

void TestvXDataStream::readAheadReadsAsWithout_data()
{
    // Names the change the test makes to the file, with block as the zero-based block it applies
    // to; both "whole" and "garbage" ignore block. The names must match the strings compared in
    // the test.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("block");
    QTest::addColumn<bool>("onDisk");
    QTest::addColumn<int>("ops");
    QTest::newRow("whole") << QString() << 0 << false << 400;
    QTest::newRow("whole, on disk") << QString() << 0 << true << 400;
    // The reader stops while the next block is read ahead, then leaves
    // compressed mode: the device is back where the block in use ended.
    QTest::newRow("stopped in the first block") << QString() << 0 << false << 25;
    QTest::newRow("stopped in the first block, on disk") << QString() << 0 << true << 25;
    QTest::newRow("cut inside the second block") << QStringLiteral("cut") << 1 << false << 400;
    QTest::newRow("cut inside the last block, on disk") << QStringLiteral("cut") << 3 << true << 400;
    QTest::newRow("cut inside the count of the third block")
        << QStringLiteral("cut count") << 2 << false << 400;
    QTest::newRow("corrupt third block") << QStringLiteral("flip") << 2 << false << 400;
    QTest::newRow("absurd count of the third block") << QStringLiteral("count") << 2 << false << 400;
    QTest::newRow("empty array as the third block") << QStringLiteral("empty") << 2 << false << 400;
    QTest::newRow("garbage after the last block") << QStringLiteral("garbage") << 0 << true << 400;
}

// A file read through a device that reads ahead (opened for reading only)
// against the same bytes read without it (opened for reading and writing):
// every read, status, error text, end test and the device position after
// the reads must be the same, for a whole file and for damage in a block
// after the one being read.
void TestvXDataStream::readAheadReadsAsWithout()
{
    QFETCH(QString, damage);
    QFETCH(int, block);
    QFETCH(bool, onDisk);
    QFETCH(int, ops);
    // Built once and shared by the rows, which damage a copy.
    static const QByteArray whole = multiBlockFile(4);
    QByteArray file = whole;
    const QList<int> starts = blockStarts(whole);
    // Four large blocks and the small one with the closing word. The fifth start also gives block
    // 3 an end, which the cuts and flips below need.
    QCOMPARE(starts.size(), 5);
    if (damage == QLatin1String("cut")) {
        file.truncate(starts[block] + (starts[block + 1] - starts[block]) / 2);
    } else if (damage == QLatin1String("cut count")) {
        file.truncate(starts[block] + 2);
    } else if (damage == QLatin1String("flip")) {
        // Begins 20 bytes in, past the count word, the length prefix and the first 12 bytes of the
        // zlib stream, so the block is still framed correctly and fails on unpacking.
        for (int i = starts[block] + 20; i < starts[block + 1]; i += 997)
            file[i] = char(file[i] ^ 0x5A);
    } else if (damage == QLatin1String("count")) {
        file[starts[block]] = char(0x7F);
    } else if (damage == QLatin1String("empty")) {
        // Four zero bytes are a count of 0, an empty array. It is inserted, so the former third
        // block follows it undamaged.
        file = file.left(starts[block]) + QByteArray(4, '\0') + file.mid(starts[block]);
    } else if (damage == QLatin1String("garbage")) {
        // A count of 9 and nine bytes of text: framed correctly, but not a qCompress array. The
        // length 13 is given because the literal contains zero bytes.
        file += QByteArray("\x00\x00\x00\x09garbage!!", 13);
    }

    QTemporaryDir dir;
    QFile disk(dir.filePath(QStringLiteral("stream.bin")));
    if (onDisk) {
        QVERIFY(disk.open(QIODevice::WriteOnly));
        QCOMPARE(disk.write(file), qint64(file.size()));
        disk.close();
    }
    for (quint32 seed : {1u, 2u, 3u}) {
        // The reference gets its own copy, as its buffer is opened for writing too.
        QByteArray plain = file;
        QBuffer reference(&plain);
        QVERIFY(reference.open(QIODevice::ReadWrite));
        vXDataStream without(&reference);
        const QStringList want = readTrace(without, seed, ops);
        // Guards the rows themselves: 400 operations must reach the end or an error, and 25 must
        // stop before that, or the rows would not test what they are named for.
        QCOMPARE(want.contains(QStringLiteral("used up 1")), ops > 100);

        QBuffer memory(&file);
        QIODevice *dev = &memory;
        if (onDisk)
            dev = &disk;
        QVERIFY(dev->open(QIODevice::ReadOnly));
        QStringList got;
        {
            // The scope ends the stream before the device is closed; the same QFile is opened
            // again for the next seed.
            vXDataStream ahead(dev);
            got = readTrace(ahead, seed, ops);
        }
        dev->close();
        QCOMPARE(got, want);
    }
}

void TestvXDataStream::peekedBytesAreTheNextBytes_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<bool>("onDisk");
    QTest::newRow("plain") << false << false;
    QTest::newRow("plain, on disk") << false << true;
    QTest::newRow("compressed") << true << false;
    QTest::newRow("compressed, on disk (read ahead)") << true << true;
}

// Reads mixing windows taken in place (of any part used) with typed and raw
// reads: every byte comes once and in order, across block ends, and the
// end gives no window.
void TestvXDataStream::peekedBytesAreTheNextBytes()
{
    QFETCH(bool, compressed);
    QFETCH(bool, onDisk);
    // Byte o of the stream is byte o % 4 of the big-endian word o / 4.
    const qint64 words = 3 * qint64(vXDataStream::BlockLimit) / 8; // past two blocks when compressed
    // Computes the expected byte from its position, so no copy of the data is needed. Byte 1030 is
    // byte 2 of word 257 (0x101): shifted right by 8 that gives 1.
    const auto byteAt = [](qint64 o) { return char(quint32(o / 4) >> (8 * (3 - o % 4))); };
    QByteArray file;
    {
        vXDataStream out(&file, QIODevice::WriteOnly);
        out.SetCompressed(compressed);
        for (qint64 i = 0; i < words; ++i)
            out << qint32(i);
        QVERIFY(out.Finish());
    }
    QTemporaryDir dir;
    QFile disk(dir.filePath(QStringLiteral("stream.bin")));
    QBuffer memory(&file);
    QIODevice *dev = &memory;
    if (onDisk) {
        QVERIFY(disk.open(QIODevice::WriteOnly));
        QCOMPARE(disk.write(file), qint64(file.size()));
        disk.close();
        dev = &disk;
    }
    QVERIFY(dev->open(QIODevice::ReadOnly));
    vXDataStream in(dev);
    in.SetCompressed(compressed);
    QRandomGenerator random(7);
    const qint64 total = words * 4;
    qint64 at = 0;
    int windows = 0;
    while (at < total) {
        int available = 0;
        const char *window = in.PeekRaw(&available);
        QVERIFY2(window && available > 0, qPrintable(QString::number(at)));
        // A window may be shorter than what is left, as at a block end, but must not reach past
        // the last byte.
        QVERIFY(available <= total - at);
        ++windows;
        // Use none, a little or all of it; check what is used.
        const int pick = int(random.bounded(4));
        // Picks 0 and 3 take nothing and the whole window; 1 and 2 take up to 5000 bytes, with + 1
        // because bounded excludes its upper end.
        const int used = pick == 0 ? 0 : pick == 3 ? available : int(random.bounded(std::min(available, 5000) + 1));
        for (int i = 0; i < used; ++i) {
            if (window[i] != byteAt(at + i))
                QFAIL(qPrintable(QStringLiteral("byte %1").arg(at + i)));
        }
        // Peeking alone moves nothing. After a skip of 0 the typed read below must return the
        // first byte of the window just seen.
        in.SkipRaw(used);
        at += used;
        if (at < total) {
            // Also moves the loop on when no byte of the window was used. A single byte shifts the
            // position off the word borders, so windows start at any offset within a word.
            qint8 next = 0;
            in >> next;
            QCOMPARE(char(next), byteAt(at));
            ++at;
        }
    }
    // Starts at -1, so the 0 expected below must have been set by PeekRaw. Running out of data
    // this way is not an error, and the status stays Ok.
    int available = -1;
    QVERIFY(!in.PeekRaw(&available));
    QCOMPARE(available, 0);
    QVERIFY(in.atEnd());
    QCOMPARE(in.status(), QDataStream::Ok);
    // Makes sure the loop really alternated between windows and typed reads, and did not finish
    // with one or two large windows.
    QVERIFY(windows > 2);
}

LUMIDEX_TEST_APPLESS_MAIN(TestvXDataStream)
#include "TestvXDataStream.moc"
