#include "app/core/TempFileBuffer.h"

#include "app/core/WorkingFolders.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {

std::atomic<qint64> g_mapLimit{0};

// A file that passes this many bytes gets its blocks reserved ahead of its
// writes, this many at a time: the file system then allocates them in a few
// large extents instead of reserving and accounting every block of every
// write (a large store's files are written at several GB/s, where that work
// is a good part of the write).
constexpr qint64 kReserveFrom = qint64(16) << 20;
constexpr qint64 kReserveStep = qint64(64) << 20;

} // namespace

void TempFileBuffer::SetMapLimit(qint64 bytes)
{
    g_mapLimit = std::max<qint64>(0, bytes);
}

qint64 TempFileBuffer::MapLimit()
{
    return g_mapLimit;
}

TempFileBuffer::TempFileBuffer(int requestedSize)
    : m_buffer(new char[size_t(std::max(0, requestedSize)) + Reserve]),
      m_capacity(std::max(0, requestedSize) + Reserve), m_file(MakeTempFilePath())
{
    // MakeTempFilePath created the file empty; make sure it is there even if
    // the temporary folder went away meanwhile.
    if (!m_file.exists()) {
        if (m_file.open(QIODevice::WriteOnly))
            m_file.close();
        else
            m_error =
                tr("Cannot create the temporary file %1: %2").arg(m_file.fileName(), m_file.errorString());
    }
}

TempFileBuffer::~TempFileBuffer()
{
    Remove();
}

bool TempFileBuffer::Append(const void *data, qint64 count)
{
    if (count == 0 && data)
        return true;
    if (!m_error.isEmpty())
        return false;
    if (count == 0) {
        m_buffer[size_t(m_filled++)] = 0;
        const bool ok = Flush();
        if (ok)
            ReleaseReserve();
        m_file.close();
        return ok;
    }
    if (!data || count < 0)
        return false;
    const char *p = static_cast<const char *>(data);
    while (count > 0) {
        if (m_filled == 0 && count >= m_capacity) {
            // Whole buffers of a large append would only be copied here to
            // be written at once: they go to the file straight from the
            // caller's memory, and the file and the buffer end up as they
            // would have.
            const qint64 direct = count - count % m_capacity;
            if (!WriteOut(p, direct))
                return false;
            p += direct;
            count -= direct;
            continue;
        }
        const qint64 take = std::min<qint64>(count, m_capacity - m_filled);
        std::memcpy(m_buffer.get() + m_filled, p, size_t(take));
        m_filled += int(take);
        p += take;
        count -= take;
        if (m_filled > m_capacity - Reserve && !Flush())
            return false;
    }
    return true;
}

bool TempFileBuffer::WriteOut(const char *data, qint64 count)
{
    if (!OpenForWriting())
        return false;
    if (count <= 0)
        return true;
    ReserveAhead(m_written + count);
    if (m_file.write(data, count) != count) {
        m_error = tr("Cannot write the temporary file %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    m_written += count;
    return true;
}

void TempFileBuffer::ReserveAhead(qint64 end)
{
#ifdef Q_OS_LINUX
    if (m_reserveFailed || end < kReserveFrom || end <= m_reservedTo)
        return;
    // The reserve lies past the file's end and leaves its size as it is:
    // nothing a reader sees changes. A file system that cannot reserve
    // (or a full disk) only makes the writes take their usual road; a
    // write that then cannot be stored fails as it always did.
    const qint64 from = std::max(m_reservedTo, m_written);
    const qint64 to = end + kReserveStep;
    if (::fallocate64(m_file.handle(), FALLOC_FL_KEEP_SIZE, from, to - from) != 0) {
        m_reserveFailed = true;
        return;
    }
    m_reservedTo = to;
#else
    Q_UNUSED(end);
#endif
}

void TempFileBuffer::ReleaseReserve()
{
    // Blocks reserved past the end would stay taken as long as the file
    // lives; cutting the file at its own size frees them.
    if (m_reservedTo > m_written)
        m_file.resize(m_written);
    m_reservedTo = 0;
}

bool TempFileBuffer::OpenForWriting()
{
    if (!m_error.isEmpty())
        return false;
    if (m_file.isOpen() && !(m_file.openMode() & QIODevice::WriteOnly)) {
        Unmap();
        m_file.close();
    }
    // An empty (or missing) file is opened to append, not to truncate: on
    // ext4 a file truncated to nothing is flushed to disk by its close, which
    // would make the end of every large write phase wait for the write-back
    // of the whole file. A file with bytes (a list filled again after it was
    // mapped) is emptied by the truncating open, as before.
    if (m_file.isOpen())
        return true;
    const QIODevice::OpenMode mode =
        m_file.size() == 0 ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly;
    if (!m_file.open(mode)) {
        m_error = tr("Cannot write the temporary file %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    // Either way the file is empty now.
    m_written = 0;
    m_reservedTo = 0;
    m_reserveFailed = false;
    return true;
}

bool TempFileBuffer::Flush()
{
    if (!WriteOut(m_buffer.get(), m_filled))
        return false;
    m_filled = 0;
    if (!m_file.flush()) {
        m_error = tr("Cannot write the temporary file %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    return true;
}

void TempFileBuffer::Unmap()
{
    if (m_mapped)
        m_file.unmap(m_mapped);
    m_mapped = nullptr;
    m_mappedLength = 0;
}

uchar *TempFileBuffer::Map(int divisor)
{
    Unmap();
    if (m_file.isOpen() && (m_file.openMode() & QIODevice::WriteOnly))
        ReleaseReserve();
    if (m_file.isOpen())
        m_file.close();
    if (!m_file.open(QIODevice::ReadOnly))
        return nullptr;
    qint64 length = m_file.size();
    if (divisor > 1)
        length /= divisor;
    const qint64 limit = g_mapLimit;
    m_mapped = length > 0 && (limit == 0 || length <= limit) ? m_file.map(0, length) : nullptr;
    m_mappedLength = m_mapped ? length : 0;
    return m_mapped;
}

qint64 TempFileBuffer::ReadAt(qint64 offset, void *dest, qint64 bytes)
{
    if (m_file.isOpen() && m_file.openMode() != QIODevice::ReadOnly)
        return -1; // still being written
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
        return -1;
    if (!m_file.seek(offset))
        return -1;
    return m_file.read(static_cast<char *>(dest), bytes);
}

bool TempFileBuffer::Remove()
{
    Unmap();
    if (m_file.isOpen())
        m_file.close();
    m_filled = 0;
    m_written = 0;
    m_reservedTo = 0;
    m_error.clear();
    return m_file.remove();
}
