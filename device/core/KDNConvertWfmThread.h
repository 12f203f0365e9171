#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QThread>

#include <atomic>

class LaCaptureSink;
class LaRawSource;
class StoreRowWriter;
class WaveformStore;

// Converts one logic-analyzer capture on its own thread: fetches the raw
// capture memory chunk by chunk and appends one store row per level change
// (every sample in state mode), then finishes the page's data through the
// sink (the controller) and reports the trigger time.
//
// Raw forms: packed 32-bit words of 32/c samples of c channels (first
// sample in the top bits) for fewer than 64 channels; 64-bit words with the
// two halves swapped for 64 channels; 16-byte blocks of four words in
// reverse order for 128 channels; transitional words (VK3KWqWaveConverter).
class KDNConvertWfmThread : public QThread
{
    Q_OBJECT
public:
    static constexpr quint64 kStateModeLimit = 1048576000;

    // How the capture's trigger kind lays out the raw data.
    enum class TriggerKind
    {
        LogicAnalyzer = 0,   // the logic-analyzer channels as they are
        Protocol = 1,        // channels 32 to 35 not recorded
        StorageProtocol = 2, // SD storage traffic: protocol words
    };

    struct Job
    {
        quint8 *buffer = nullptr; // the controller's read buffer
        quint64 bufferSize = 0;
        WaveformStore *store = nullptr;
        int channelCount = 16;
        quint64 sampleRate = 200000000;
        bool transitional = false;
        bool highRate = false;  // pod-B mapping at 2 GHz or more
        bool stateMode = false; // every sample becomes a row
        bool dump = false;      // write the state-save file
        TriggerKind triggerKind = TriggerKind::LogicAnalyzer;
        int protocolWordMode = -1;
        qint64 triggerOffsetA = 0;
        qint64 triggerOffsetB = 0;
        QString dumpFolder; // where the state-save file goes (the working directory)
    };

    // source: where the chunks come from; sink (may be null): whose
    // FinishCapturedData runs at the end (without one the store is finished
    // here, without a summary).
    KDNConvertWfmThread(const Job &job, LaRawSource *source, LaCaptureSink *sink, QObject *parent = nullptr);

    // The whole conversion on the calling thread (what run() does).
    void Convert();

    // The trigger time for the offsets: first timestamp + P x (A + B), when
    // that lies inside the store; false otherwise (also on overflow).
    static bool TriggerTime(WaveformStore &store, quint64 period, qint64 offsetA, qint64 offsetB,
                            quint64 *time);
    // The state-save file name for a start time.
    static QString DumpFileName(const QDateTime &start);

    bool ExitStopped() const { return m_exitStop.load(); }
    // Empty, or why the conversion could not do all it was asked.
    QString Warning() const { return m_warning; }

signals:
    void UpdateTrigPos(quint64 time, bool valid);
    void Done();
    // Something the user must be told (no state-save file, store full).
    void sig_ConversionWarning(const QString &text);

public slots:
    void onExitStop();

protected:
    void run() override;

private:
    void ConvertPacked();
    void Convert64();
    void Convert128();
    void ConvertTransitional();
    void ComputeTriggerPosition();
    // Fetches the chunks and hands each (data, length, delivered, dump
    // buffer) to convert, which returns the end of the dump records it wrote.
    template <typename PerChunk>
    void ForEachChunk(StoreRowWriter &rows, int wordBytes, int dumpBytesPerWord, PerChunk convert);
    void FinishRows(StoreRowWriter &rows);
    // The sink's finishing step (or the store's own without one); false
    // when the controller is going away.
    bool FinishStore();
    void OpenDump();
    void WriteDump(const quint8 *data, qint64 bytes);
    void Warn(const QString &text);

    Job m_job;
    LaRawSource *m_source;
    LaCaptureSink *m_sink;
    quint64 m_period = 0;
    std::atomic<bool> m_exitStop{false};
    QFile m_dumpFile;
    bool m_dumping = false;
    QString m_warning;
};
