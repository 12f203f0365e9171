#include "device/pa/PALoggerState.h"

#include "app/core/WorkingFolders.h"

#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {
constexpr int kMaxNameAttempts = 1000;

template <typename T> void Put(char *header, int offset, T value)
{
    qToLittleEndian<T>(value, reinterpret_cast<uchar *>(header + offset));
}
template <typename T> T Get(const char *header, int offset)
{
    return qFromLittleEndian<T>(reinterpret_cast<const uchar *>(header + offset));
}
} // namespace

const char PALoggerState::kMagic[] = "Zelto Logger File V01\n";

PALoggerState::PALoggerState(QObject *parent) : QObject(parent)
{
    std::memset(m_header, 0, sizeof(m_header));
    // Dates and times stay null until a run stamps them.
    Put<qint64>(m_header, StopDateField, std::numeric_limits<qint64>::min());
    Put<qint32>(m_header, StopTimeField, -1);
    Put<qint64>(m_header, StartDateField, std::numeric_limits<qint64>::min());
    Put<qint32>(m_header, StartTimeField, -1);
}

void PALoggerState::SetProtocolId(qint32 id)
{
    QMutexLocker lock(&m_mutex);
    m_protocolId = id;
    Put<qint32>(m_header, PartNumberField, 0);
}

void PALoggerState::SetFilePrefix(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_protocolName = name;
    const int dot = name.indexOf(QLatin1Char('.'));
    m_prefix = dot < 0 ? name : name.left(dot);
}

void PALoggerState::SetSplitSizeMiB(qint32 mib)
{
    m_splitMiB = qMax(0, mib);
}

void PALoggerState::SetSettingsBytes(const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    m_settings = bytes;
}

void PALoggerState::SetFolder(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    m_folder = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString PALoggerState::ProtocolName() const
{
    QMutexLocker lock(&m_mutex);
    return m_protocolName;
}

QString PALoggerState::Prefix() const
{
    QMutexLocker lock(&m_mutex);
    return m_prefix;
}

qint32 PALoggerState::PartNumber() const
{
    QMutexLocker lock(&m_mutex);
    return Get<qint32>(m_header, PartNumberField);
}

QString PALoggerState::MakeLogFileName(bool final)
{
    QMutexLocker lock(&m_mutex);
    const QString folder = m_folder.isEmpty() ? GetWorkingDirectory() : m_folder;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_hhmmss"));
    const QString part = m_splitMiB != 0
                             ? QStringLiteral("_%1").arg(Get<qint32>(m_header, PartNumberField))
                             : QString();
    QString base;
    for (int n = 1; n <= kMaxNameAttempts; ++n) {
        const QString unique = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        base = folder + QStringLiteral("Log%1_%2").arg(m_prefix, stamp + unique) + part;
        if (!QFileInfo::exists(base + QStringLiteral(".tmp")) && !QFileInfo::exists(base + QStringLiteral(".LOG")))
            break;
    }
    m_basePath = base;
    return base + (final ? QStringLiteral(".LOG") : QStringLiteral(".tmp"));
}

QString PALoggerState::BasePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_basePath;
}

qint32 PALoggerState::HeaderBlockSize() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings.size() + kHeaderSize;
}

QByteArray PALoggerState::HeaderBlock() const
{
    QMutexLocker lock(&m_mutex);
    QByteArray block = m_settings;
    block.append(m_header, kHeaderSize);
    return block;
}

void PALoggerState::FillHeaderBlock(char *buffer) const
{
    const QByteArray block = HeaderBlock();
    std::memcpy(buffer, block.constData(), size_t(block.size()));
}

bool PALoggerState::SplitDue() const
{
    const qint32 split = m_splitMiB;
    return split != 0 && (m_byteCount >> 20) > quint64(split);
}

void PALoggerState::WriteDateTime(int dateOffset, int timeOffset, const QDateTime &when)
{
    Put<qint64>(m_header, dateOffset, when.date().toJulianDay());
    Put<qint32>(m_header, timeOffset, when.time().msecsSinceStartOfDay());
}

void PALoggerState::BeginRun()
{
    StartPart(true);
    emit sig_Run(true);
}

void PALoggerState::StartPart(bool newRun)
{
    QMutexLocker lock(&m_mutex);
    const QDateTime now = QDateTime::currentDateTime();
    m_start = now;
    m_byteCount = 0;
    if (newRun) {
        std::memset(m_header, 0, sizeof(m_header));
        Put<qint32>(m_header, HeaderSizeField, kHeaderSize);
        std::memcpy(m_header + MagicField, kMagic, sizeof(kMagic));
        Put<quint16>(m_header, TagField, kTag);
        Put<qint32>(m_header, ProtocolIdField, m_protocolId);
        Put<qint32>(m_header, PartNumberField, 0);
        Put<qint64>(m_header, StopDateField, std::numeric_limits<qint64>::min());
        Put<qint32>(m_header, StopTimeField, -1);
    }
    Put<qint32>(m_header, TransferRateField, 0);
    WriteDateTime(StartDateField, StartTimeField, now);
}

void PALoggerState::StampStop()
{
    QMutexLocker lock(&m_mutex);
    WriteDateTime(StopDateField, StopTimeField, QDateTime::currentDateTime());
    Put<quint64>(m_header, ByteCountField, m_byteCount);
}

QString PALoggerState::NextPartName()
{
    StampStop();
    QString closed;
    {
        QMutexLocker lock(&m_mutex);
        closed = m_basePath + QStringLiteral(".LOG");
        m_lastPart = closed;
    }
    StartPart(false);
    QMutexLocker lock(&m_mutex);
    Put<qint32>(m_header, PartNumberField, Get<qint32>(m_header, PartNumberField) + 1);
    return closed;
}

QString PALoggerState::LastPartName() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastPart;
}

bool PALoggerState::CheckHeader(const char *header)
{
    if (!header || Get<quint16>(header, TagField) != kTag)
        return false;
    QMutexLocker lock(&m_mutex);
    std::memcpy(m_header, header, kHeaderSize);
    return true;
}

QByteArray PALoggerState::Header() const
{
    QMutexLocker lock(&m_mutex);
    return QByteArray(m_header, kHeaderSize);
}

QDateTime PALoggerState::StartDateTime() const
{
    QMutexLocker lock(&m_mutex);
    return m_start;
}

qint32 PALoggerState::UpdateTransferRate(qint64 elapsedMs)
{
    const qint64 seconds = elapsedMs / 1000;
    if (seconds < 1)
        return 0;
    const qint32 rate = qint32(qMin<quint64>((m_byteCount / 1024) / quint64(seconds), 0x7FFFFFFF));
    QMutexLocker lock(&m_mutex);
    Put<qint32>(m_header, TransferRateField, rate);
    return rate;
}
