#pragma once

#include "device/core/LaCaptureSettings.h"

#include <QCoreApplication>
#include <QString>

class vXDataStream;

// Reads the capture settings section, versions 101 to 113. The section is
// parsed into a copy of the caller's settings (fields an older version lacks
// keep the caller's values or the defaults the format names) and committed
// only when all of it was read: a damaged, truncated or foreign section
// leaves the caller's settings as they were, with ErrorString().
class CaptureSettingsReader
{
    Q_DECLARE_TR_FUNCTIONS(CaptureSettingsReader)
public:
    // Longest blob, sample data or text the reader accepts at all; counts and
    // lengths are bounded further by the bytes the stream still has.
    static constexpr qint64 kMaxBlockBytes = 256ll * 1024 * 1024;
    static constexpr qint32 kMaxScopePairs = 64;
    static constexpr qint32 kMaxThresholds = 4096;

    bool Read(vXDataStream &in, LaCaptureSettings &settings, int *progress = nullptr);
    // The swap-file section; replaces channels and samples on success.
    bool ReadExtra(vXDataStream &in, QVector<LA_DSO_CHANNEL> &channels, QVector<QByteArray> &samples,
                   int *progress = nullptr);

    // Version of the last section read.
    qint32 Version() const { return m_version; }
    QString ErrorString() const { return m_error; }

    // Reads exactly n bytes in pieces, so that a length the data does not
    // hold fails at the end of the data instead of allocating it first.
    static bool ReadBlock(vXDataStream &in, qint64 n, QByteArray *out);
    static bool ReadInto(vXDataStream &in, void *data, int n);

private:
    bool Fail(const QString &message);
    bool ReadScopeChannels(vXDataStream &in, qint32 pairs, bool withBrand, QVector<LA_DSO_CHANNEL> &channels,
                           QVector<QByteArray> &samples);

    qint32 m_version = 0;
    QString m_error;
};
