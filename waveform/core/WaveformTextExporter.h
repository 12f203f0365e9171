#pragma once

#include "waveform/core/DecodeExportSource.h"
#include "waveform/core/WaveformSection.h"
#include "waveform/core/WaveformStore.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QString>
#include <QVector>

#include <atomic>

// The waveform text exports of an LA page: a transitional text (one line per
// change of the shown channels), a sample text (one line per sample period)
// and a state text (one line per record), each with an optional header line
// and time column and one column per label; and the size estimates that the
// Save As dialog shows.
class WaveformTextExporter
{
    Q_DECLARE_TR_FUNCTIONS(WaveformTextExporter)
public:
    enum Flag
    {
        IncludeHeader = 1,
        IncludeTime = 2,
        TimeInSeconds = 4
    };

    struct Job
    {
        int *progress = nullptr;     // set to 0..10,000
        quint64 start = ~quint64(0); // all-ones: buffer start
        quint64 end = ~quint64(0);   // all-ones: buffer end
        qint64 sampleRate = 0;       // Hz
        int flags = IncludeHeader | IncludeTime;
        const std::atomic<bool> *stop = nullptr;
        // Read after a stop: keep the unfinished file the user asked for.
        const std::atomic<bool> *keepUnfinished = nullptr;
    };

    // decoders[i] is the decoder of labels[i] (null for labels without one).
    WaveformTextExporter(WaveformStore &store, const QVector<WaveformSection::Label> &labels,
                         const QVector<DecodeExportSource *> &decoders, qint64 triggerTime, bool triggerValid,
                         quint64 waveformEnd);

    // Write the file through a temporary name that replaces the old file
    // only when the export is complete, or stopped and to be kept. False
    // with ErrorString() when the file cannot be written.
    bool SaveTransText(const QString &fileName, const Job &job);
    bool SaveSampleText(const QString &fileName, const Job &job);
    bool SaveStateText(const QString &fileName, const Job &job);

    // The same into a device; false when a write failed.
    bool WriteTransText(QIODevice &out, const Job &job);
    bool WriteSampleText(QIODevice &out, const Job &job);
    bool WriteStateText(QIODevice &out, const Job &job);

    quint64 EstimateTransFileSize(quint64 start, quint64 end) const;
    quint64 EstimateSampleFileSize(quint64 start, quint64 end, qint64 sampleRate) const;
    quint64 EstimateStateFileSize(quint64 start, quint64 end) const;

    // A bus value of byteCount bytes (least significant first), bitWidth
    // bits (-1: 8 x byteCount), in a label display format.
    static QString BusValueText(const quint8 *value, int byteCount, int bitWidth, int format);
    // Picoseconds as seconds with trailing zeros removed, then ",". Returns
    // the characters written (at most capacity - 1, NUL-terminated).
    static int FormatSecondsField(char *buffer, int capacity, qint64 ps);

    QString ErrorString() const { return m_error; }

private:
    class Writer;
    enum class Kind
    {
        Trans,
        Sample,
        State
    };
    bool SaveText(Kind kind, const QString &fileName, const Job &job);
    bool WriteText(Kind kind, QIODevice &out, const Job &job);
    void WriteTrans(Writer &w, const Job &job);
    void WriteSample(Writer &w, const Job &job);
    void WriteState(Writer &w, const Job &job);
    quint64 CharactersPerLine() const;

    WaveformStore &m_store;
    QVector<WaveformSection::Label> m_labels;
    QVector<DecodeExportSource *> m_decoders;
    qint64 m_triggerTime;
    bool m_triggerValid;
    quint64 m_waveformEnd;
    QString m_error;
};
