#include "device/pa/paFileShareCommon.h"

#include <QFileInfo>

#include <algorithm>

paFileShareCommon::paFileShareCommon(const QString &path, bool exclusive, QObject *parent)
    : QObject(parent), m_file(path)
{
    const QIODevice::OpenMode create =
        QIODevice::WriteOnly | (exclusive ? QIODevice::NewOnly : QIODevice::Truncate);
    if (!m_file.open(create)) {
        m_existed = exclusive && QFileInfo::exists(path);
        m_error = m_file.errorString();
        return;
    }
    m_file.close();
    // Unbuffered: the two threads' positioned transfers go straight to the
    // file, and each is one system call.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return;
    }
    m_open = true;
}

paFileShareCommon::~paFileShareCommon()
{
    m_file.close();
}

qint32 paFileShareCommon::ReadUnlocked(void *buffer, qint32 n)
{
    const qint64 r = m_readPos;
    const qint64 w = m_writePos;
    if (!m_open || !buffer || n <= 0 || r >= w)
        return 0;
    if (!m_file.seek(r))
        return -1;
    const qint64 got = m_file.read(static_cast<char *>(buffer), std::min<qint64>(n, w - r));
    if (got < 0) {
        m_error = m_file.errorString();
        return -1;
    }
    m_readPos = r + got;
    return qint32(got);
}

qint64 paFileShareCommon::WriteAt(qint64 at, const void *data, qint32 n)
{
    if (!m_file.seek(at))
        return -1;
    const qint64 put = m_file.write(static_cast<const char *>(data), n);
    if (put < 0)
        m_error = m_file.errorString();
    return put;
}

qint32 paFileShareCommon::WriteUnlocked(const void *data, qint32 n)
{
    if (!m_open || !data || n <= 0)
        return 0;
    const qint64 put = WriteAt(m_writePos, data, n);
    if (put < 0)
        return -1;
    m_writePos += put;
    return qint32(put);
}

qint32 paFileShareCommon::Read(void *buffer, qint32 n)
{
    return ReadUnlocked(buffer, n);
}

bool paFileShareCommon::ReadView(qint32, const quint8 **view, qint32 *got)
{
    if (view)
        *view = nullptr;
    if (got)
        *got = 0;
    return false;
}

qint32 paFileShareCommon::Write(const void *data, qint32 n)
{
    return WriteUnlocked(data, n);
}

void paFileShareCommon::Seek(qint64 position)
{
    if (m_open)
        m_file.seek(position);
}

void paFileShareCommon::SetReadPos(qint64 position)
{
    m_readPos = position;
}

void paFileShareCommon::Positions(qint64 *readPos, qint64 *writePos)
{
    if (readPos)
        *readPos = m_readPos;
    if (writePos)
        *writePos = m_writePos;
}

bool paFileShareCommon::Overwrite(qint64 offset, const void *data, qint32 n)
{
    if (!m_open || !data || n <= 0 || !m_file.seek(offset))
        return false;
    return m_file.write(static_cast<const char *>(data), n) == n;
}

bool paFileShareCommon::FinishAs(const QString &newName)
{
    if (!m_open)
        return false;
    if (m_file.size() == 0) {
        m_file.close();
        m_file.remove();
        m_open = false;
        return false;
    }
    m_file.close();
    m_open = false;
    // A part never replaces another file: its name stays as it was then.
    if (QFileInfo::exists(newName) || !m_file.rename(newName)) {
        m_error = QStringLiteral("%1 cannot be named %2").arg(m_file.fileName(), newName);
        m_open = m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        return false;
    }
    m_open = m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    return m_open;
}
