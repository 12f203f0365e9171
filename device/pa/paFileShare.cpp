#include "device/pa/paFileShare.h"

paFileShare::paFileShare(const QString &path, bool exclusive, QObject *parent)
    : paFileShareCommon(path, exclusive, parent)
{
}

qint32 paFileShare::Read(void *buffer, qint32 n)
{
    QMutexLocker lock(&m_mutex);
    return ReadUnlocked(buffer, n);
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
