#pragma once

#include "waveform/core/CURSOR_INFO.h"
#include "waveform/core/WaveformSection.h"
#include "waveform/core/WaveformStore.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

// Collects what an import makes of its source (labels, 64-bit sample rows,
// oscilloscope traces) and writes it as a logic-analyzer page file. Channel
// k of the page is bit k of a row; channel numbers from 4096 name the page's
// oscilloscope traces, 4096 + k being trace k.
class ImportPageBuilder
{
    Q_DECLARE_TR_FUNCTIONS(ImportPageBuilder)
public:
    static constexpr int MaxLabels = 200;
    static constexpr int RowBits = 64;
    static constexpr int MaxLabelNameBytes = 31;
    static constexpr qint32 FirstTraceChannel = 4096;

    // One oscilloscope trace of the page: its samples as 64-bit floating
    // values in a file (the oscilloscope import's temporary files), their
    // interval and the sample at the trigger.
    struct ScopeTrace
    {
        QString samplePath;
        qint64 sampleCount = 0;
        qint64 samplePeriodPs = 0;
        qint32 triggerSample = 0;
        double milliVoltsPerLevel = 1.0;
    };

    ImportPageBuilder();

    // Every import starts here, so that nothing of an earlier attempt
    // reaches its page: no labels, rows, warnings or trigger.
    void Reset();

    // Set by the readers: 1 once a source was read and its page written.
    int ReadOk() const { return m_readOk; }
    void SetReadOk(int ok) { m_readOk = ok; }

    double SampleRate() const { return m_sampleRate; }
    void SetSampleRate(double hz) { m_sampleRate = hz; }
    // The largest trigger sample of the oscilloscope sources.
    qint32 TriggerSample() const { return m_triggerSample; }
    void SetTriggerSample(qint32 sample) { m_triggerSample = sample; }

    // Appends one row at the running time: the interval itself for the first
    // row, the last time plus the interval afterwards. False when the store
    // refused the row or the time ran past 64 bits (ErrorString()).
    bool AppendRow(qint64 intervalPs, quint64 row);
    qint64 LastTime() const { return m_lastTime; }
    qint64 RowCount() const { return m_store.RecordCount(); }
    WaveformStore &Store() { return m_store; }

    // Declares the next label over channels first to first + n - 1, the
    // lowest the value's bit 0: a trace for first >= 4096, a bus for n > 1,
    // else one channel. False (nothing declared) once MaxLabels are
    // declared or for n < 1.
    bool AddLabel(const QString &name, int n, int first);
    bool AddDsoLabel(const QString &name, int n, int first, qint64 voltsPerDivision);
    const QVector<WaveformSection::Label> &Labels() const { return m_labels; }

    // What the import left out or bent, shown to the user with its page.
    void AddWarning(const QString &text);
    const QStringList &Warnings() const { return m_warnings; }

    // The zoom step of a page spanning totalTimePs: 1 + the index of the
    // first time division not below it, at most TimeDivTable::Count.
    static qint32 ZoomStepFor(qint64 totalTimePs);
    // Cursors A to E shown, A to D at 5, 10, 15 and 20 ns.
    static CURSOR_INFO ImportCursors();

    // Writes the page file: the labels and rows, the import's sample rate,
    // the view over totalTimePs and one oscilloscope channel per trace (an
    // even number of them, the last one empty for an odd count). A trace
    // whose sample file cannot be read stays zero-filled. False, with
    // ErrorString(), when the file could not be written whole; the path is
    // then left as it was.
    bool WritePage(const QString &path, qint64 intervalPs, qint64 totalTimePs,
                   const QVector<ScopeTrace> &traces = {}, qint64 triggerTimePs = 0);

    QString ErrorString() const { return m_error; }

private:
    bool DeclareLabel(const QString &name, int n, int first, qint32 kind, qint64 voltsPerDivision);

    int m_readOk = 0;
    double m_sampleRate = 0;
    qint64 m_lastTime = 0;
    qint32 m_triggerSample = 0;
    WaveformStore m_store;
    QVector<WaveformSection::Label> m_labels;
    QStringList m_warnings;
    QString m_error;
};
