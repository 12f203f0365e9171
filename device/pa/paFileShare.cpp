#include "device/pa/paFileShare.h"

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
    m_readHandle.close();
}

qint32 paFileShare::Read(void *buffer, qint32 n)
{
    qint64 r = 0;
    qint64 w = 0;
    {
        QMutexLocker lock(&m_mutex);
        r = m_readPos;
        w = m_writePos;
    }
    if (!m_open || !buffer || n <= 0 || r >= w)
        return 0;
    if (!m_readHandle.seek(r))
        return -1;
    const qint64 got = m_readHandle.read(static_cast<char *>(buffer), std::min<qint64>(n, w - r));
    if (got < 0) {
        QMutexLocker lock(&m_mutex);
        m_error = m_readHandle.errorString();
        return -1;
    }
    QMutexLocker lock(&m_mutex);
    // A SetReadPos meanwhile wins over this read's advance.
    if (m_readPos == r)
        m_readPos = r + got;
    return qint32(got);
}

qint32 paFileShare::Write(const void *data, qint32 n)
{
    QMutexLocker lock(&m_mutex);
    return WriteUnlocked(data, n);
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
