#pragma once

#include "device/pa/paFileShareCommon.h"

#include <QMutex>

#include <QFile>

// The work file of analyzer and monitor runs, written by the capture thread
// and read by the reader: the positions are changed and read under the
// file's mutex. Each side transfers through a handle of its own, outside the
// mutex: the reader only reads below the write position it took, where
// nothing is written any more, and the writer only writes from that
// position on, so neither waits for the other's transfer.
// Its views map that part of the file: the reader decodes the bytes where
// the capture loop's writes put them, without a copy of each chunk.
class paFileShare : public paFileShareCommon
{
    Q_OBJECT

public:
    paFileShare(const QString &path, bool exclusive, QObject *parent = nullptr);
    ~paFileShare() override;

    qint32 Read(void *buffer, qint32 n) override;
    bool ReadView(qint32 n, const quint8 **view, qint32 *got) override;
    void ReleaseView() override;
    qint32 Write(const void *data, qint32 n) override;
    void Seek(qint64 position) override;
    void SetReadPos(qint64 position) override;
    void Positions(qint64 *readPos, qint64 *writePos) override;

private:
    // Takes the read position and the unread count (at most n), as Read.
    bool TakeUnread(qint32 n, qint64 *from, qint64 *count);
    // Advances the read position past a transfer from `from`.
    void Advance(qint64 from, qint64 count);

    QMutex m_mutex;
    QFile m_readHandle;
    uchar *m_view = nullptr;
    bool m_viewsFailed = false;
};
