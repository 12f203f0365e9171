#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QRect>
#include <QString>

#include <memory>

// Typed stream of every page-file writer and reader.
//
// Typed values use the byte forms of QDataStream::Qt_5_4, big-endian unless
// SetByteOrder says otherwise; raw data is copied as it lies in memory. After SetCompressed(true) everything written
// collects in a buffer that goes to the device as a sequence of qCompress
// blocks (one QByteArray each) whenever it holds more than BlockLimit bytes,
// and once more when the stream finishes; reads take their bytes from those
// blocks again. A block boundary always falls between two write calls, so a
// typed read never straddles blocks; a raw read may come back short at a block
// end and the caller reads again.
//
// Writing in compressed mode, the blocks are compressed on threads of the
// stream's own, one per core at most and a few blocks in flight per thread as
// far as the memory budget allows, and reach the device in their order from
// the writing thread itself: the device's bytes are exactly those of
// compressing every block in turn. A block therefore reaches the device some
// writes after it was filled; Finish() writes every block still in flight,
// so call it before using the device directly. Once a block fails (its
// compression or its write), the threads are stopped and no later block is
// written.
//
// Reading a compressed stream from a file opened for reading only, the next
// blocks are read and uncompressed on threads of the stream's own while the
// current one is used; what every read returns, the status and the device's
// position as seen through device() are as without it.
//
// Failures: reads and writes that fail set status() and yield zero values, as
// a plain QDataStream does. A compressed block that is truncated, corrupt or
// claims an implausible size sets ReadCorruptData with an errorString(); from
// then on every read fails, so a damaged file can never be read further as if
// it were good. Writers call Finish() and check its result before they trust
// the file: the destructor writes the last block too, but cannot report.
class vXDataStream
{
    Q_DECLARE_TR_FUNCTIONS(vXDataStream)
public:
    // A block is written once the buffer holds more than this many bytes.
    static constexpr int BlockLimit = 0xA00000;
    // Largest uncompressed block a reader accepts. One raw write larger than
    // BlockLimit lands whole in one block, so this is well above it.
    static constexpr quint32 MaxBlockBytes = 256u * 1024 * 1024;
    // zlib cannot expand data by more than about 1032:1; a prefix claiming
    // more than this times the compressed bytes is a damaged block.
    static constexpr quint32 MaxCompressionRatio = 1040;

    // Threads that compress the blocks of one stream, for the streams that
    // start writing from now on: 0 (the default) means one per processor the
    // process may run on; the memory budget may allow fewer. Tests set it.
    static void SetCompressionThreads(int threads);
    // The threads a stream writing many blocks would use now.
    static int CompressionThreads();

    explicit vXDataStream(QIODevice *device);
    vXDataStream(QByteArray *array, QIODevice::OpenMode mode);
    ~vXDataStream();

    vXDataStream(const vXDataStream &) = delete;
    vXDataStream &operator=(const vXDataStream &) = delete;

    void SetCompressed(bool on);
    bool IsCompressed() const { return m_compressed; }

    // Byte order of the typed values (numbers, lengths of texts and blocks)
    // from now on, in both plain and compressed mode. The framing of the
    // compressed blocks stays big-endian whatever is set, so a file's block
    // sequence reads the same in every setting.
    void SetByteOrder(QDataStream::ByteOrder order);
    QDataStream::ByteOrder ByteOrder() const { return m_byteOrder; }

    // True when the current block and the device are both used up.
    bool atEnd() const;

    QDataStream::Status status() const;
    bool hasError() const { return status() != QDataStream::Ok; }
    QString errorString() const;
    // The device, with no block being read ahead from it.
    QIODevice *device() const;

    // Writes the pending compressed block (if the last access was a write) and
    // returns whether every write so far reached the device.
    bool Finish();

    vXDataStream &operator>>(qint8 &v) { return readTyped(v); }
    vXDataStream &operator>>(quint8 &v) { return readTyped(v); }
    vXDataStream &operator>>(qint16 &v) { return readTyped(v); }
    vXDataStream &operator>>(quint16 &v) { return readTyped(v); }
    vXDataStream &operator>>(qint32 &v) { return readTyped(v); }
    vXDataStream &operator>>(quint32 &v) { return readTyped(v); }
    vXDataStream &operator>>(qint64 &v) { return readTyped(v); }
    vXDataStream &operator>>(quint64 &v) { return readTyped(v); }
    vXDataStream &operator>>(double &v) { return readTyped(v); }
    vXDataStream &operator>>(bool &v) { return readTyped(v); }
    vXDataStream &operator>>(QRect &v) { return readTyped(v); }
    vXDataStream &operator>>(QString &v) { return readTyped(v); }
    vXDataStream &operator>>(QByteArray &v) { return readTyped(v); }
    // A zero-terminated text allocated with new[]; the caller deletes it.
    vXDataStream &operator>>(char *&text);
    // A length-prefixed block allocated with new[]; the caller deletes it.
    vXDataStream &readBytes(char *&data, uint &length);
    // Up to count bytes of the current block; -1 without a device.
    int readRawData(char *data, int count);
    // The unread bytes of the current compressed block, in place, loading
    // the next block when this one is used up; in plain mode up to
    // PeekBytes of what the device holds next, copied. A reader of many
    // small values decodes them from here and calls SkipRaw with what it
    // used, instead of one call per value. Null with *available 0 on a
    // sequential device, after a failure and at the end: the caller reads
    // through the calls above then. Valid until the next call on the stream;
    // in compressed mode the bytes are the block's own and stay where they
    // are until the stream loads its next block, i.e. through SkipRaw calls
    // and peeks that leave some of them unread.
    const char *PeekRaw(int *available);
    static constexpr int PeekBytes = 1 << 20;
    // Moves on by count bytes of what PeekRaw gave (no more than that).
    void SkipRaw(int count);

    vXDataStream &operator<<(qint8 v) { return writeTyped(v); }
    vXDataStream &operator<<(quint8 v) { return writeTyped(v); }
    vXDataStream &operator<<(qint16 v) { return writeTyped(v); }
    vXDataStream &operator<<(quint16 v) { return writeTyped(v); }
    vXDataStream &operator<<(qint32 v) { return writeTyped(v); }
    vXDataStream &operator<<(quint32 v) { return writeTyped(v); }
    vXDataStream &operator<<(qint64 v) { return writeTyped(v); }
    vXDataStream &operator<<(quint64 v) { return writeTyped(v); }
    vXDataStream &operator<<(double v) { return writeTyped(v); }
    vXDataStream &operator<<(bool v) { return writeTyped(qint8(v ? 1 : 0)); }
    vXDataStream &operator<<(const QRect &v) { return writeTyped(v); }
    vXDataStream &operator<<(const QString &v) { return writeTyped(v); }
    vXDataStream &operator<<(const QByteArray &v) { return writeTyped(v); }
    // Length including the terminating zero, then the bytes; null writes 0.
    vXDataStream &operator<<(const char *text);
    vXDataStream &writeBytes(const char *data, uint length);
    int writeRawData(const char *data, int count);

private:
    template <typename T> vXDataStream &readTyped(T &v)
    {
        if (!BeginRead()) {
            v = T();
            return *this;
        }
        *m_current >> v;
        return *this;
    }
    template <typename T> vXDataStream &writeTyped(const T &v)
    {
        *m_current << v;
        FlushFullBlock();
        return *this;
    }

    // Runs before every read: loads the next block when the current one is
    // used up. False when the stream already failed.
    bool BeginRead();
    void LoadNextBlock();
    // The blocks read ahead on the stream's threads while the current one is
    // used (a file opened for reading only); see vXDataStream.cpp.
    struct ReadAhead;
    void StartReadAhead();
    // Ends a read ahead in flight and puts the device back where the
    // current block ended, as if it had never been read: before anything
    // else touches the device.
    void DropReadAhead() const;
    void FlushFullBlock();
    // Hands the buffer to the compressing threads as the next block.
    bool WriteBlock();
    // Writes the compressed blocks to the device in their order: those done
    // up to the first still in work (WriteReady), after waiting for the
    // oldest (WriteOldest), or every block in flight (WriteAll). On a failure
    // the threads stop and what is still in flight is dropped.
    enum WriteWait
    {
        WriteReady,
        WriteOldest,
        WriteAll
    };
    void WriteCompressedBlocks(WriteWait wait);
    struct WritePool;
    void ResetInner();
    void ApplyByteOrder();
    void Fail(QDataStream::Status status, const QString &message);

    bool m_compressed = false;
    QDataStream::ByteOrder m_byteOrder = QDataStream::BigEndian;
    std::unique_ptr<QDataStream> m_outer;
    QByteArray m_buffer;
    QBuffer m_innerDevice;
    std::unique_ptr<QDataStream> m_inner;
    QDataStream *m_current = nullptr;
    bool m_lastWrite = false;
    QDataStream::Status m_error = QDataStream::Ok;
    QString m_errorString;
    QByteArray m_packed; // reused compressed copy of a block read here
    QByteArray m_peek;   // PeekRaw's copy in plain mode
    std::unique_ptr<ReadAhead> m_readAhead;
    std::unique_ptr<WritePool> m_writePool;
};
