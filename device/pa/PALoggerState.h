#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

// The logger of a PA page without its window: the names of the log parts,
// the settings bytes and the 160-byte header that begin every part, and the
// figures the window shows. The run engine works on it from the capture
// thread while the window reads it on the GUI thread: the byte count is
// atomic, the base path, the start time and the header are changed and read
// under one lock.
//
// A log part: the settings bytes (S), the header, then the raw records.
// Header (little-endian): 0 int32 160; 4 "Zelto Logger File V01\n" and a
// zero byte; 36 uint16 tag 5894; 40 int64 stop date (Julian day) and 48
// int32 stop time (ms since midnight, local); 56 int64 start date and 64
// int32 start time; 68 int32 protocol id; 80 int32 transfer rate in KiB/s;
// 84 int32 part number; 88 uint64 the part's length; the rest 0.
class PALoggerState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHeaderSize = 160;
    static constexpr quint16 kTag = 5894;
    enum HeaderOffset : int
    {
        HeaderSizeField = 0,
        MagicField = 4,
        TagField = 36,
        StopDateField = 40,
        StopTimeField = 48,
        StartDateField = 56,
        StartTimeField = 64,
        ProtocolIdField = 68,
        TransferRateField = 80,
        PartNumberField = 84,
        ByteCountField = 88,
    };
    static const char kMagic[];

    explicit PALoggerState(QObject *parent = nullptr);

    // The page's settings at a run's start.
    void SetProtocolId(qint32 id);
    // The protocol name, and the prefix: the name up to its first '.'.
    void SetFilePrefix(const QString &name);
    void SetSplitSizeMiB(qint32 mib);
    void SetSettingsBytes(const QByteArray &bytes);
    // Where parts are made; empty: the working directory.
    void SetFolder(const QString &folder);

    QString ProtocolName() const;
    QString Prefix() const;
    qint32 SplitSizeMiB() const { return m_splitMiB; }
    qint32 PartNumber() const;

    // A new base path "<folder>Log<prefix>_<yyMMdd_hhmmss>" (and "_<part>"
    // with a split size) from the time now, with ".LOG" or ".tmp". A name
    // whose part already exists (".tmp" or ".LOG") gets "-2", "-3", ... after
    // its time stamp, so two parts named in one second stay apart.
    QString MakeLogFileName(bool final);
    QString BasePath() const;
    // S + 160: the area every part keeps at its start.
    qint32 HeaderBlockSize() const;
    // The settings bytes, then the header.
    QByteArray HeaderBlock() const;
    void FillHeaderBlock(char *buffer) const;

    // The current part's length in bytes.
    void SetFileSize(quint64 bytes) { m_byteCount = bytes; }
    quint64 ByteCount() const { return m_byteCount; }
    // Once the part holds at least the split size plus 1 MiB.
    bool SplitDue() const;

    // Begins a run's logging: part 0 starts, and the window is shown.
    void BeginRun();
    void StartPart(bool newRun);
    void StampStop();
    // Closes the current part: stop stamped, the next part started; the
    // closed part's name with ".LOG".
    QString NextPartName();
    // The name of the part closed last ("File: %1"); empty before any.
    QString LastPartName() const;

    // A header read from a log file: taken when its tag is 5894.
    bool CheckHeader(const char *header);
    QByteArray Header() const;

    // For the window: when the part started and its transfer rate.
    QDateTime StartDateTime() const;
    // The average rate in KiB/s after `elapsedMs` (0 before the first
    // second); it becomes the header's rate.
    qint32 UpdateTransferRate(qint64 elapsedMs);

signals:
    void sig_Run(bool run);

private:
    void WriteDateTime(int dateOffset, int timeOffset, const QDateTime &when);

    mutable QMutex m_mutex;
    QDateTime m_start;
    std::atomic<quint64> m_byteCount{0};
    QString m_basePath;
    QString m_lastPart;
    QString m_folder;
    char m_header[kHeaderSize];
    qint32 m_protocolId = 0;
    QString m_protocolName;
    QString m_prefix;
    std::atomic<qint32> m_splitMiB{0};
    QByteArray m_settings;
};
