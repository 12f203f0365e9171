#pragma once

#include "device/core/LaCaptureSettings.h"

#include <QCoreApplication>
#include <QString>

class vXDataStream;

// Writes the capture settings section of a logic-analyzer page: tag 257, a
// version, then the fields that version holds (typed values big-endian, the
// records raw). The current version is 113; older versions are written for
// the legacy form and to check the reader against them.
class CaptureSettingsWriter
{
    Q_DECLARE_TR_FUNCTIONS(CaptureSettingsWriter)
public:
    static constexpr qint32 kTag = 257;
    static constexpr qint32 kCurrentVersion = 113;
    static constexpr qint32 kOldestVersion = 101;
    static constexpr qint32 kLegacyVersion = 106;

    // What a write or a read of the section adds to the caller's progress
    // (when it counts any): once the oscilloscope channel count is through,
    // and at the section's end.
    static constexpr int kProgressAfterScope = 1000;
    static constexpr int kProgressAtEnd = 2000;
    static void AddProgress(int *progress, int amount)
    {
        if (progress)
            *progress += amount;
    }

    // settingsOnly (environment files) leaves out the oscilloscope channel
    // data: the pair count is written as 0. False, with ErrorString(), when
    // the version is not one of 101 to 113 or the stream failed.
    bool Write(vXDataStream &out, const LaCaptureSettings &settings, bool settingsOnly,
               qint32 version = kCurrentVersion, int *progress = nullptr);

    // The legacy form of the converter of old waveform files: 64 channels,
    // 250 MiB, four 1600 mV thresholds, a 200 MHz start and the converted
    // oscilloscope channels.
    bool WriteLegacyBlock(vXDataStream &out, quint64 sampleRate, const QVector<LA_DSO_CHANNEL> &channels,
                          const QVector<QByteArray> &samples);

    // The form written when a protocol-analyzer capture becomes a
    // logic-analyzer page; protocolRecord is the trigger record built for the
    // protocol (flag bits 0 and 1 set by its builder).
    bool WriteConverted(vXDataStream &out, quint32 protocolId, quint64 sampleRate, qint32 thresholdMv,
                        const TrigRecord &protocolRecord, bool podBMapping);

    // The swap-file section: pair count, then the records (with brand) and
    // their sample data. Returns the number of records written.
    int WriteExtra(vXDataStream &out, const QVector<LA_DSO_CHANNEL> &channels, int *progress = nullptr);

    QString ErrorString() const { return m_error; }

    // The records as the section stores them, in pairs: an odd count gets a
    // zero-filled record last.
    static QVector<LA_DSO_CHANNEL> PairedChannels(const QVector<LA_DSO_CHANNEL> &channels);

private:
    void WriteScopeChannels(vXDataStream &out, const QVector<LA_DSO_CHANNEL> &channels, bool withBrand);
    QString m_error;
};
