#include "device/pa/paFileShare.h"

#include <QtDebug>

#include <algorithm>

paFileShare::paFileShare(const QString &path, bool exclusive, QObject *parent)
    : paFileShareCommon(path, exclusive, parent), m_readHandle(path)
{
    if (m_open && !m_readHandle.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = m_readHandle.errorString();
        m_open = false;
    }
}

paFileShare::~paFileShare()
{
    ReleaseView();
    m_readHandle.close();
}

bool paFileShare::TakeUnread(qint32 n, qint64 *from, qint64 *count)
{
    qint64 r = 0;
    qint64 w = 0;
    {
        QMutexLocker lock(&m_mutex);
        r = m_readPos;
        w = m_writePos;
    }
    if (!m_open || n <= 0 || r >= w)
        return false;
    *from = r;
    *count = std::min<qint64>(n, w - r);
    return true;
}

void paFileShare::Advance(qint64 from, qint64 count)
{
    QMutexLocker lock(&m_mutex);
    // A SetReadPos meanwhile wins over this transfer's advance.
    if (m_readPos == from)
        m_readPos = from + count;
}

qint32 paFileShare::Read(void *buffer, qint32 n)
{
    qint64 r = 0;
    qint64 count = 0;
    if (!buffer || !TakeUnread(n, &r, &count))
        return 0;
    if (!m_readHandle.seek(r))
        return -1;
    const qint64 got = m_readHandle.read(static_cast<char *>(buffer), count);
    if (got < 0) {
        QMutexLocker lock(&m_mutex);
        m_error = m_readHandle.errorString();
        return -1;
    }
    Advance(r, got);
    return qint32(got);
}

bool paFileShare::ReadView(qint32 n, const quint8 **view, qint32 *got)
{
    *view = nullptr;
    *got = 0;
    ReleaseView();
    if (m_viewsFailed)
        return false;
    qint64 r = 0;
    qint64 count = 0;
    if (!TakeUnread(n, &r, &count))
        return true;
    // The handle's size is refreshed first: the file grew since the last
    // view, and a mapping is checked against the size the handle knows.
    if (m_readHandle.size() < r + count) {
        m_viewsFailed = true;
        return false;
    }
    m_view = m_readHandle.map(r, count);
    if (!m_view) {
        // A file system without mappings, or no address space left: the
        // run goes on through Read.
        qInfo().noquote() << "PA run: the work file gives no views, read instead:" << m_readHandle.errorString();
        m_viewsFailed = true;
        return false;
    }
    Advance(r, count);
    *view = m_view;
    *got = qint32(count);
    return true;
}

void paFileShare::ReleaseView()
{
    if (m_view) {
        m_readHandle.unmap(m_view);
        m_view = nullptr;
    }
}

qint32 paFileShare::Write(const void *data, qint32 n)
{
    if (!m_open || !data || n <= 0)
        return 0;
    // The capture thread is the only writer and the reader stays below the
    // write position, so only the position's move takes the mutex, not the
    // transfer: a write the system holds back (its dirty pages being
    // flushed) does not stall the reader's next chunk.
    const qint64 at = m_writePos;
    const qint64 put = WriteAt(at, data, n);
    if (put < 0)
        return -1;
    QMutexLocker lock(&m_mutex);
    m_writePos = at + put;
    return qint32(put);
}

void paFileShare::Seek(qint64 position)
{
    QMutexLocker lock(&m_mutex);
    paFileShareCommon::Seek(position);
}

void paFileShare::SetReadPos(qint64 position)
{
    QMutexLocker lock(&m_mutex);
    paFileShareCommon::SetReadPos(position);
}

void paFileShare::Positions(qint64 *readPos, qint64 *writePos)
{
    QMutexLocker lock(&m_mutex);
    paFileShareCommon::Positions(readPos, writePos);
}
