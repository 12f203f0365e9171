#include "waveform/core/vXDataStream.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_4;

std::unique_ptr<QDataStream> makeStream(QIODevice *device)
{
    auto s = std::make_unique<QDataStream>(device);
    s->setVersion(kStreamVersion);
    return s;
}

quint32 readBigEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// Reads exactly count bytes from the device into out, growing out in steps
// so that a damaged length cannot make us allocate memory the device does
// not back. False on a short read (pastEnd: a read came back short).
bool readExactly(QIODevice *dev, QByteArray &out, quint32 count, bool &pastEnd)
{
    if (!dev)
        return false;
    if (!dev->isSequential() && qint64(count) > dev->size() - dev->pos())
        return false;
    constexpr quint32 kStep = 16u * 1024 * 1024;
    out.resize(0);
    quint32 done = 0;
    while (done < count) {
        const quint32 piece = std::min(kStep, count - done);
        out.resize(int(done + piece));
        if (dev->read(out.data() + done, piece) != qint64(piece)) {
            pastEnd = true;
            return false;
        }
        done += piece;
    }
    return true;
}

// What reading one compressed block from the device came to, so that it
// can be read on another thread and take effect when the block is used.
struct BlockRead
{
    enum Outcome
    {
        Nothing, // no block: past the last one, or an empty array
        Failed,  // a damaged block: the stream fails
        Data
    };
    Outcome outcome = Nothing;
    bool pastEnd = false; // a read of the device came back short
    QDataStream::Status failure = QDataStream::Ok;
    QString message;
    QByteArray data;        // the uncompressed bytes; its memory is reused
    QByteArray packed;      // reused compressed copy
    qint64 start = 0;       // where the block began on the device
    bool toInflate = false; // read whole, still packed
    quint32 length = 0;     // uncompressed length of a block to inflate

    void fail(QDataStream::Status status, const QString &text)
    {
        outcome = Failed;
        failure = status;
        message = text;
    }
};

// Reads the next block from the device: a QByteArray, that is a quint32
// count N, then N bytes that start with the big-endian uncompressed length.
// Past the last block the read finds nothing, which leaves no block and a
// short read. Reads the device exactly as the outer QDataStream would;
// streamOk: the outer stream's status is Ok (else the count is read and
// nothing more, as a failed stream's read yields nothing). A block that is
// whole is left packed (toInflate) for inflateBlock, which needs no device.
void readPacked(QIODevice *dev, bool streamOk, BlockRead &r)
{
    r.outcome = BlockRead::Nothing;
    r.toInflate = false;
    r.pastEnd = false;
    r.failure = QDataStream::Ok;
    r.message.clear();
    r.start = dev->isSequential() ? 0 : dev->pos();
    char word[4];
    if (dev->read(word, 4) != 4) {
        r.pastEnd = true;
        return;
    }
    const quint32 n = readBigEndian32(word);
    if (!streamOk || n == 0 || n == 0xFFFFFFFFu)
        return;
    if (n < 4) {
        r.fail(QDataStream::ReadCorruptData,
               vXDataStream::tr("Compressed block of %1 bytes is too short").arg(n));
        return;
    }
    if (n - 4 > quint32(compressBound(vXDataStream::MaxBlockBytes))) {
        r.fail(QDataStream::ReadCorruptData,
               vXDataStream::tr("Compressed block of %1 bytes is too large").arg(n));
        return;
    }
    if (dev->read(word, 4) != 4) {
        r.pastEnd = true;
        r.fail(QDataStream::ReadCorruptData, vXDataStream::tr("Compressed block is truncated"));
        return;
    }
    const quint32 length = readBigEndian32(word);
    const quint32 packed = n - 4;
    if (length > vXDataStream::MaxBlockBytes ||
        quint64(length) > quint64(packed) * vXDataStream::MaxCompressionRatio + 64) {
        r.fail(QDataStream::ReadCorruptData,
               vXDataStream::tr("Compressed block claims %1 bytes from %2").arg(length).arg(packed));
        return;
    }
    if (!readExactly(dev, r.packed, packed, r.pastEnd)) {
        r.fail(QDataStream::ReadCorruptData, vXDataStream::tr("Compressed block is truncated"));
        return;
    }
    if (length == 0) {
        // qCompress writes an empty array as the bare zero prefix.
        if (packed != 0)
            r.fail(QDataStream::ReadCorruptData, vXDataStream::tr("Compressed block is corrupt"));
        return;
    }
    r.length = length;
    r.toInflate = true;
}

void inflateBlock(BlockRead &r)
{
    if (!r.toInflate)
        return;
    r.toInflate = false;
    // The memory of the block used before is kept (reserved), so that a long
    // read does not fault in fresh pages for every block.
    r.data.reserve(int(r.length));
    r.data.resize(int(r.length));
    uLongf produced = r.length;
    const int rc = uncompress(reinterpret_cast<Bytef *>(r.data.data()), &produced,
                              reinterpret_cast<const Bytef *>(r.packed.constData()), uLong(r.packed.size()));
    if (rc != Z_OK || produced != r.length) {
        r.fail(QDataStream::ReadCorruptData, vXDataStream::tr("Compressed block is corrupt"));
        return;
    }
    r.outcome = BlockRead::Data;
}

} // namespace

// While the reader uses one block, the next ones are read and uncompressed
// by threads of the stream's own: loading a page then costs about the time
// of uncompressing it, not that plus the time of storing what was read. Only
// for a device opened for reading alone and able to seek, so that nothing
// else writes to it and blocks read ahead can be given back. The blocks are
// read from the device one after the other, by one thread at a time, and may
// be uncompressed side by side; they are used in their order. The threads
// touch only the device and their blocks; the outer stream takes a block's
// effects (a short read, a damaged block) when the block is used, so every
// read sees exactly what it would without the read ahead.
struct vXDataStream::ReadAhead
{
    // Two threads: one alone spends the whole load uncompressing while the
    // reader and the store's appends wait for it (a page load ran at about
    // half the speed of a plain uncompress); two keep the reader fed, and
    // the blocks read ahead absorb its stalls on the store's file writes.
    static constexpr int Threads = 2;
    static constexpr int Blocks = 3; // at most this many read ahead, in a ring

    QIODevice *device = nullptr;
    std::thread threads[Threads];
    std::mutex lock;
    std::condition_variable wake;
    BlockRead blocks[Blocks];
    bool ready[Blocks] = {};
    int head = 0;            // the oldest block read ahead
    int count = 0;           // blocks read ahead (being read, uncompressed or ready)
    int working = 0;         // threads with a block in hand
    bool running = false;    // the threads may read further blocks
    bool deviceBusy = false; // a thread is reading the device
    bool quit = false;

    ~ReadAhead()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            quit = true;
        }
        wake.notify_all();
        for (std::thread &t : threads) {
            if (t.joinable())
                t.join();
        }
    }

    // Lets the threads read on (the device is known to have more).
    void Start()
    {
        if (!threads[0].joinable()) {
            for (std::thread &t : threads)
                t = std::thread([this] { Run(); });
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            running = true;
        }
        wake.notify_all();
    }

    // True when nothing is read ahead and no thread touches the device, so
    // that the caller may.
    bool Idle()
    {
        std::unique_lock<std::mutex> guard(lock);
        wake.wait(guard, [this] { return count > 0 || (!running && !deviceBusy); });
        return count == 0;
    }

    // The oldest block read ahead once it is ready, or -1 when none is read
    // ahead (the threads are then idle).
    int Take()
    {
        std::unique_lock<std::mutex> guard(lock);
        wake.wait(guard,
                  [this] { return (count > 0 && ready[head]) || (count == 0 && !running && !deviceBusy); });
        return count > 0 ? head : -1;
    }
    void Release(int index)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            ready[index] = false;
            head = (head + 1) % Blocks;
            --count;
        }
        wake.notify_all();
    }

    // Stops the threads and drops what they read ahead; the start of the
    // oldest block dropped, or -1 when none was read ahead.
    qint64 Drop()
    {
        std::unique_lock<std::mutex> guard(lock);
        running = false;
        wake.wait(guard, [this] { return !deviceBusy && working == 0; });
        const qint64 start = count > 0 ? blocks[head].start : -1;
        for (bool &r : ready)
            r = false;
        count = 0;
        return start;
    }

    void Run()
    {
        std::unique_lock<std::mutex> guard(lock);
        while (true) {
            wake.wait(guard, [this] { return quit || (running && !deviceBusy && count < Blocks); });
            if (quit)
                return;
            deviceBusy = true;
            guard.unlock();
            const bool atEnd = device->atEnd();
            guard.lock();
            if (atEnd || !running) {
                if (atEnd)
                    running = false;
                deviceBusy = false;
                wake.notify_all();
                continue;
            }
            const int index = (head + count) % Blocks;
            ++count;
            ++working;
            BlockRead &block = blocks[index];
            guard.unlock();
            readPacked(device, true, block);
            guard.lock();
            deviceBusy = false;
            // After a block that is not data the device is read no further
            // ahead: the reader reads on itself if it wants more.
            if (!block.toInflate)
                running = false;
            wake.notify_all();
            guard.unlock();
            inflateBlock(block);
            guard.lock();
            ready[index] = true;
            --working;
            wake.notify_all();
        }
    }
};

vXDataStream::vXDataStream(QIODevice *device) : m_outer(makeStream(device))
{
    m_current = m_outer.get();
}

vXDataStream::vXDataStream(QByteArray *array, QIODevice::OpenMode mode)
    : m_outer(std::make_unique<QDataStream>(array, mode))
{
    m_outer->setVersion(kStreamVersion);
    m_current = m_outer.get();
}

vXDataStream::~vXDataStream()
{
    Finish();
    DropReadAhead();
}

void vXDataStream::SetCompressed(bool on)
{
    if (on == m_compressed)
        return;
    DropReadAhead();
    m_compressed = on;
    if (on) {
        m_buffer.clear();
        ResetInner();
    } else {
        m_inner.reset();
        m_innerDevice.close();
        m_current = m_outer.get();
    }
    ApplyByteOrder();
}

void vXDataStream::SetByteOrder(QDataStream::ByteOrder order)
{
    m_byteOrder = order;
    ApplyByteOrder();
}

void vXDataStream::ApplyByteOrder()
{
    // In compressed mode the outer stream carries only the block framing.
    m_outer->setByteOrder(m_compressed ? QDataStream::BigEndian : m_byteOrder);
    if (m_inner)
        m_inner->setByteOrder(m_byteOrder);
}

void vXDataStream::ResetInner()
{
    m_inner.reset();
    m_innerDevice.close();
    m_innerDevice.setBuffer(&m_buffer);
    m_innerDevice.open(QIODevice::ReadWrite);
    m_inner = makeStream(&m_innerDevice);
    m_inner->setByteOrder(m_byteOrder);
    m_current = m_inner.get();
}

bool vXDataStream::atEnd() const
{
    if (m_error != QDataStream::Ok)
        return true;
    // A block is read ahead only when the device had more to give.
    if (m_readAhead && !m_readAhead->Idle())
        return false;
    return m_current->atEnd() && m_outer->atEnd();
}

QDataStream::Status vXDataStream::status() const
{
    if (m_error != QDataStream::Ok)
        return m_error;
    if (m_outer->status() != QDataStream::Ok)
        return m_outer->status();
    if (m_inner && m_inner->status() != QDataStream::Ok)
        return m_inner->status();
    return QDataStream::Ok;
}

QString vXDataStream::errorString() const
{
    if (!m_errorString.isEmpty())
        return m_errorString;
    switch (status()) {
    case QDataStream::Ok:
        return QString();
    case QDataStream::ReadPastEnd:
        return tr("Unexpected end of data");
    case QDataStream::ReadCorruptData:
        return tr("Corrupt data");
    case QDataStream::WriteFailed:
        return m_outer->device() ? tr("Write failed: %1").arg(m_outer->device()->errorString())
                                 : tr("Write failed");
    }
    return QString();
}

void vXDataStream::Fail(QDataStream::Status status, const QString &message)
{
    if (m_error != QDataStream::Ok)
        return;
    m_error = status;
    m_errorString = message;
    m_buffer.clear();
    if (m_compressed)
        ResetInner();
}

bool vXDataStream::BeginRead()
{
    if (m_error != QDataStream::Ok)
        return false;
    if (m_compressed) {
        if (m_inner->atEnd())
            LoadNextBlock();
        m_lastWrite = false;
    }
    return m_error == QDataStream::Ok;
}

void vXDataStream::LoadNextBlock()
{
    // The block's bytes are dropped; their memory goes on to the next block.
    m_buffer.resize(0);
    ResetInner();
    const int ahead = m_readAhead ? m_readAhead->Take() : -1;
    BlockRead local;
    BlockRead *read = &local;
    if (ahead >= 0) {
        read = &m_readAhead->blocks[ahead];
    } else {
        // Nothing read ahead, and no thread at the device: read here.
        local.data.swap(m_buffer);
        local.packed.swap(m_packed);
        readPacked(m_outer->device(), m_outer->status() == QDataStream::Ok, local);
        inflateBlock(local);
        m_packed.swap(local.packed);
    }
    const bool data = read->outcome == BlockRead::Data;
    if (read->pastEnd)
        m_outer->setStatus(QDataStream::ReadPastEnd);
    if (read->outcome == BlockRead::Failed)
        Fail(read->failure, read->message);
    if (data)
        m_buffer.swap(read->data);
    if (ahead >= 0)
        m_readAhead->Release(ahead);
    if (!data)
        return;
    ResetInner();
    StartReadAhead();
}

void vXDataStream::StartReadAhead()
{
    QIODevice *dev = m_outer->device();
    if (!dev || dev->isSequential() || dev->openMode() != QIODevice::ReadOnly || m_error != QDataStream::Ok ||
        m_outer->status() != QDataStream::Ok)
        return;
    if (m_readAhead && !m_readAhead->Idle())
        return; // the threads are reading on
    if (dev->atEnd())
        return;
    if (!m_readAhead) {
        m_readAhead = std::make_unique<ReadAhead>();
        m_readAhead->device = dev;
    }
    m_readAhead->Start();
}

QIODevice *vXDataStream::device() const
{
    DropReadAhead();
    return m_outer->device();
}

void vXDataStream::DropReadAhead() const
{
    if (!m_readAhead)
        return;
    const qint64 start = m_readAhead->Drop();
    if (start >= 0)
        m_readAhead->device->seek(start);
}

void vXDataStream::FlushFullBlock()
{
    if (!m_compressed)
        return;
    if (m_buffer.size() > BlockLimit)
        WriteBlock();
    m_lastWrite = true;
}

bool vXDataStream::WriteBlock()
{
    DropReadAhead();
    // The same bytes as writing qCompress(buffer, -1) as a QByteArray, without
    // the intermediate copies.
    const uLong length = uLong(m_buffer.size());
    const uLong bound = compressBound(length);
    m_packed.resize(int(4 + bound));
    uchar *out = reinterpret_cast<uchar *>(m_packed.data());
    out[0] = uchar(length >> 24);
    out[1] = uchar(length >> 16);
    out[2] = uchar(length >> 8);
    out[3] = uchar(length);
    uLongf packed = bound;
    const int rc = compress2(out + 4, &packed, reinterpret_cast<const Bytef *>(m_buffer.constData()), length,
                             Z_DEFAULT_COMPRESSION);
    m_buffer.clear();
    ResetInner();
    if (rc != Z_OK) {
        Fail(QDataStream::WriteFailed, tr("Compression failed"));
        return false;
    }
    m_outer->writeBytes(m_packed.constData(), uint(4 + packed));
    return m_outer->status() == QDataStream::Ok;
}

bool vXDataStream::Finish()
{
    if (m_compressed && m_lastWrite && !m_buffer.isEmpty())
        WriteBlock();
    m_lastWrite = false;
    return status() == QDataStream::Ok;
}

vXDataStream &vXDataStream::operator>>(char *&text)
{
    text = nullptr;
    if (!BeginRead())
        return *this;
    *m_current >> text;
    return *this;
}

vXDataStream &vXDataStream::readBytes(char *&data, uint &length)
{
    data = nullptr;
    length = 0;
    if (!BeginRead())
        return *this;
    m_current->readBytes(data, length);
    return *this;
}

int vXDataStream::readRawData(char *data, int count)
{
    if (!m_outer->device())
        return -1;
    if (!BeginRead())
        return 0;
    return m_current->readRawData(data, count);
}

const char *vXDataStream::PeekRaw(int *available)
{
    *available = 0;
    QIODevice *dev = m_outer->device();
    // At the end a peek finds nothing; unlike a read it does not fail.
    if (!dev || atEnd() || !BeginRead())
        return nullptr;
    if (!m_compressed) {
        if (dev->isSequential() || m_outer->status() != QDataStream::Ok)
            return nullptr;
        m_peek.resize(PeekBytes);
        const qint64 got = dev->peek(m_peek.data(), PeekBytes);
        if (got <= 0)
            return nullptr;
        *available = int(got);
        return m_peek.constData();
    }
    // pos() is the stream's own position whatever the buffer device holds
    // read ahead in its own buffer.
    const qint64 pos = m_innerDevice.pos();
    const qint64 left = qint64(m_buffer.size()) - pos;
    if (left <= 0)
        return nullptr;
    *available = int(left);
    return m_buffer.constData() + pos;
}

void vXDataStream::SkipRaw(int count)
{
    if (count <= 0 || m_error != QDataStream::Ok)
        return;
    if (!m_compressed) {
        if (QIODevice *dev = m_outer->device())
            dev->skip(count);
        return;
    }
    const qint64 pos = m_innerDevice.pos();
    m_innerDevice.seek(std::min<qint64>(m_buffer.size(), pos + count));
}

vXDataStream &vXDataStream::operator<<(const char *text)
{
    *m_current << text;
    FlushFullBlock();
    return *this;
}

vXDataStream &vXDataStream::writeBytes(const char *data, uint length)
{
    m_current->writeBytes(data, length);
    FlushFullBlock();
    return *this;
}

int vXDataStream::writeRawData(const char *data, int count)
{
    const int written = m_current->writeRawData(data, count);
    FlushFullBlock();
    return written;
}
