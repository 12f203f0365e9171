#pragma once

#include "device/pa/paFileShareCommon.h"

#include <QMutex>

// The work file of analyzer and monitor runs, written by the capture thread
// and read by the reader: every access holds the file's mutex.
class paFileShare : public paFileShareCommon
{
    Q_OBJECT

public:
    paFileShare(const QString &path, bool exclusive, QObject *parent = nullptr);

    qint32 Read(void *buffer, qint32 n) override;
    qint32 Write(const void *data, qint32 n) override;
    void Seek(qint64 position) override;
    void SetReadPos(qint64 position) override;
    void Positions(qint64 *readPos, qint64 *writePos) override;

private:
    QMutex m_mutex;
};
