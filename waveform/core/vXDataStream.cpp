#include "waveform/core/vXDataStream.h"

#include "platform/MemoryStatus.h"
#include "platform/Processors.h"

#include <QFileDevice>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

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

namespace {

std::atomic<int> g_compressionThreads{0};

// Compresses one block into packed as qCompress(data, -1) lays it out: the
// big-endian uncompressed length, then the zlib stream. packed keeps its
// memory from block to block. False when zlib fails.
bool compressBlock(const QByteArray &data, QByteArray &packed)
{
    const uLong length = uLong(data.size());
    const uLong bound = compressBound(length);
    if (packed.capacity() < int(4 + bound))
        packed.reserve(int(4 + bound));
    packed.resize(int(4 + bound));
    uchar *out = reinterpret_cast<uchar *>(packed.data());
    out[0] = uchar(length >> 24);
    out[1] = uchar(length >> 16);
    out[2] = uchar(length >> 8);
    out[3] = uchar(length);
    uLongf produced = bound;
    const int rc = compress2(out + 4, &produced, reinterpret_cast<const Bytef *>(data.constData()), length,
                             Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK)
        return false;
    packed.resize(int(4 + produced));
    return true;
}

} // namespace

// The threads that compress the blocks a stream writes. Blocks are filled by
// the writer, handed over in order, compressed side by side and given back
// in the same order, so the writer puts them on the device one after the
// other: the bytes are those of compressing every block in turn, only the
// time differs. The threads touch nothing but the blocks in their hands; the
// device and the stream's status stay with the writer's thread. Each slot
// keeps the memory of its block and its compressed copy for the next block,
// so a long save does not fault in fresh pages for every block.
struct vXDataStream::WritePool
{
    struct Slot
    {
        QByteArray data;
        QByteArray packed;
        bool done = false;
        bool ok = false;
    };

    std::vector<Slot> ring;
    std::vector<int> freeSlots;
    std::deque<int> order;   // blocks handed over and not yet written, oldest first
    std::deque<int> pending; // blocks no thread has taken yet
    std::vector<std::thread> threads;
    int maxThreads = 1;
    int idle = 0; // threads waiting for a block
    bool quit = false;
    std::mutex lock;
    std::condition_variable work;     // a block to compress, or quit
    std::condition_variable finished; // a block compressed

    // Slots for as many blocks as the memory budget allows, two per thread
    // at most: one compressed while the next waits its turn.
    WritePool()
    {
        const int cores = vXDataStream::CompressionThreads();
        // A slot holds a block and its compressed copy.
        const quint64 slotBytes = 2 * (quint64(vXDataStream::BlockLimit) + (1u << 20));
        quint64 budget = quint64(1) << 30;
        const platform::MemoryStatus memory = platform::queryMemoryStatus();
        // A 32-bit process keeps most of its address space for the store's
        // windows and the page's other work.
        if (memory.valid)
            budget = std::min(memory.availablePhysical / 4, memory.availableAddressSpace / 8);
        const int affordable = int(std::max<quint64>(2, std::min<quint64>(budget / slotBytes, 1024)));
        const int count = std::min(2 * cores, affordable);
        maxThreads = std::max(1, std::min(cores, count));
        ring.resize(size_t(count));
        for (int i = count - 1; i >= 0; --i)
            freeSlots.push_back(i);
    }

    ~WritePool() { Stop(); }

    // Waits for every thread to leave and drops what is still in flight.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            quit = true;
        }
        work.notify_all();
        for (std::thread &t : threads)
            t.join();
        threads.clear();
        for (int index : order)
            freeSlots.push_back(index);
        order.clear();
        pending.clear();
    }

    bool HasFreeSlot() const { return !freeSlots.empty(); }

    // The writer's buffer becomes the next block; the buffer gets the
    // memory of a slot's earlier block. Needs a free slot.
    void Hand(QByteArray &buffer)
    {
        std::unique_lock<std::mutex> guard(lock);
        const int index = freeSlots.back();
        freeSlots.pop_back();
        Slot &slot = ring[size_t(index)];
        slot.data.swap(buffer);
        slot.done = false;
        order.push_back(index);
        pending.push_back(index);
        const bool spawn = idle == 0 && int(threads.size()) < maxThreads;
        guard.unlock();
        if (spawn)
            threads.emplace_back([this] { Run(); });
        work.notify_one();
    }

    // The oldest block handed over, once compressed (waiting for it when
    // wait is set); -1 when there is none or it is still in work.
    int Oldest(bool wait)
    {
        std::unique_lock<std::mutex> guard(lock);
        if (order.empty())
            return -1;
        const int index = order.front();
        if (wait)
            finished.wait(guard, [&] { return ring[size_t(index)].done; });
        return ring[size_t(index)].done ? index : -1;
    }

    void Release(int index)
    {
        std::lock_guard<std::mutex> guard(lock);
        order.pop_front();
        freeSlots.push_back(index);
    }

    void Run()
    {
        std::unique_lock<std::mutex> guard(lock);
        while (true) {
            ++idle;
            work.wait(guard, [this] { return quit || !pending.empty(); });
            --idle;
            if (quit)
                return;
            const int index = pending.front();
            pending.pop_front();
            Slot &slot = ring[size_t(index)];
            guard.unlock();
            slot.ok = compressBlock(slot.data, slot.packed);
            guard.lock();
            slot.done = true;
            finished.notify_all();
        }
    }
};

void vXDataStream::SetCompressionThreads(int threads)
{
    g_compressionThreads = std::max(0, threads);
}

int vXDataStream::CompressionThreads()
{
    const int set = g_compressionThreads;
    return set > 0 ? set : platform::usableProcessorCount();
}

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
    WriteCompressedBlocks(WriteAll);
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
    case QDataStream::WriteFailed: {
        QIODevice *dev = m_outer->device();
        if (!dev)
            return tr("Write failed");
        // A file that takes only part of a write reports no error of its
        // own: its disk (or the file size it may reach) is full.
        const auto *file = qobject_cast<const QFileDevice *>(dev);
        if (file && file->error() == QFileDevice::NoError)
            return tr("Write failed: the disk took only part of the data; it may be full");
        return tr("Write failed: %1").arg(dev->errorString());
    }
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
    // Blocks written before are on the device before it is read.
    WriteCompressedBlocks(WriteAll);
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
    if (status() != QDataStream::Ok) {
        // Nothing after a failure reaches the device.
        m_buffer.clear();
        ResetInner();
        return false;
    }
    if (!m_writePool)
        m_writePool = std::make_unique<WritePool>();
    // Room for the block: write what is compressed, and wait for the oldest
    // block while every slot is in use.
    WriteCompressedBlocks(m_writePool->HasFreeSlot() ? WriteReady : WriteOldest);
    if (status() != QDataStream::Ok) {
        m_buffer.clear();
        ResetInner();
        return false;
    }
    m_writePool->Hand(m_buffer);
    // The buffer now holds an earlier block's memory; keep it for this one.
    m_buffer.reserve(BlockLimit + (1 << 20));
    m_buffer.resize(0);
    ResetInner();
    return true;
}

void vXDataStream::WriteCompressedBlocks(WriteWait wait)
{
    if (!m_writePool)
        return;
    bool waitForNext = wait != WriteReady;
    while (true) {
        const int index = m_writePool->Oldest(waitForNext);
        if (index < 0)
            return;
        const WritePool::Slot &slot = m_writePool->ring[size_t(index)];
        if (!slot.ok)
            Fail(QDataStream::WriteFailed, tr("Compression failed"));
        else
            m_outer->writeBytes(slot.packed.constData(), uint(slot.packed.size()));
        m_writePool->Release(index);
        if (status() != QDataStream::Ok) {
            m_writePool->Stop();
            return;
        }
        waitForNext = wait == WriteAll;
    }
}

bool vXDataStream::Finish()
{
    if (m_compressed && m_lastWrite && !m_buffer.isEmpty())
        WriteBlock();
    WriteCompressedBlocks(WriteAll);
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
