#pragma once

#include <QFile>
#include <QObject>
#include <QString>

#include <atomic>

// The capture file of a PA run: the raw firmware records the device
// delivered, concatenated, with a read position (what the reader has taken)
// and a write position (what the capture loop has written). Creating one
// creates the file (exclusive: it must not exist yet; otherwise it is
// truncated) and opens it for reading and writing. A failed transfer
// (negative count) leaves the positions as they were.
//
// paFileShare guards every access with a mutex (two threads use the work
// file); paFileNonShare does not (a log part, written by the capture thread
// alone while the reader is paused).
class paFileShareCommon : public QObject
{
    Q_OBJECT

public:
    paFileShareCommon(const QString &path, bool exclusive, QObject *parent = nullptr);
    ~paFileShareCommon() override;

    bool IsOpen() const { return m_open; }
    // Why the file could not be created or a transfer failed.
    QString ErrorString() const { return m_error; }
    QString FileName() const { return m_file.fileName(); }
    // True when creating failed because the file existed (exclusive only).
    bool Existed() const { return m_existed; }

    // Up to n bytes from the read position; 0 when nothing is unread.
    virtual qint32 Read(void *buffer, qint32 n);
    // Up to n unread bytes in place, without copying them: *view points
    // into the file's own pages and stays valid until the next ReadView,
    // ReleaseView or the file object's end; the read position advances as
    // by Read. True with *got 0 when nothing is unread. False when the file
    // gives no views (the caller reads with Read instead).
    virtual bool ReadView(qint32 n, const quint8 **view, qint32 *got);
    virtual void ReleaseView() {}
    // n bytes at the write position.
    virtual qint32 Write(const void *data, qint32 n);
    // Positions the file; the read and write positions stay.
    virtual void Seek(qint64 position);
    virtual void SetReadPos(qint64 position);
    qint64 ReadPosition() const { return m_readPos; }
    qint64 WritePosition() const { return m_writePos; }
    // Both positions at one moment.
    virtual void Positions(qint64 *readPos, qint64 *writePos);

    // n bytes at `offset`, the positions unchanged (a log part's header over
    // its reserved area).
    bool Overwrite(qint64 offset, const void *data, qint32 n);
    // A log part's end: an empty file is removed (false); otherwise the file
    // takes the new name, without replacing a file of that name, and is
    // opened again under it (false when that fails).
    bool FinishAs(const QString &newName);

protected:
    qint32 ReadUnlocked(void *buffer, qint32 n);
    qint32 WriteUnlocked(const void *data, qint32 n);
    // n bytes at `at` through the writer's handle, the positions unchanged;
    // the count written, or -1 (ErrorString() says why).
    qint64 WriteAt(qint64 at, const void *data, qint32 n);

    QFile m_file;
    bool m_open = false;
    std::atomic<qint64> m_readPos{0};
    std::atomic<qint64> m_writePos{0};
    QString m_error;
    bool m_existed = false;
};
