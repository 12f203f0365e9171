#pragma once

#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/COMMENT_INFO.h"
#include "waveform/core/LA_DSO_CHANNEL.h"
#include "waveform/core/SummaryIndex.h"
#include "waveform/core/WaveformCursors.h"
#include "waveform/core/WaveformDataGate.h"
#include "waveform/core/WaveformLabels.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/WaveformTimeAxis.h"

#include <QByteArray>
#include <QVector>

#include <array>

// Everything a waveform area shows, without a widget: the page's store and
// its activity summary, the labels, the time axis, the cursors, the user
// notes as records, the stacked oscilloscope channels, the device masks and
// the data-busy / drawing handshake. WaveformArea paints it and turns its
// events into calls on it; tests and a loader thread use it directly (a
// loader only while the data is marked busy).
class WaveformAreaModel
{
public:
    static constexpr int MaxComments = 10;
    static constexpr int FirstDsoChannel = 4096;

    WaveformAreaModel(bool paPage, int deviceChannels, int podCount);

    bool IsPAPage() const { return m_paPage; }

    WaveformStore store;
    ActivitySummaryStore summary;
    WaveformTimeAxis axis;
    WaveformLabels labels;
    WaveformCursors cursors;
    WaveformDataGate gate;

    // The summary decoded for the searches of a drawing pass and the cursor
    // searches. The paint refreshes it once per pass; between passes it is
    // rebuilt when the store's size or the summary changed.
    void RefreshSummaryIndex() const;
    const SummaryIndex *CurrentSummaryIndex() const;

    // --- device masks ---
    std::array<quint64, 2> podConnectMask{{~quint64(0), ~quint64(0)}};
    std::array<quint64, 2> dataWidthMask{{~quint64(0), ~quint64(0)}}; // channels 0-63, 64-127
    std::array<quint8, 16> glitchFilterMask{};
    bool fileBackedStore = false;

    // A channel the device's data carries; oscilloscope channels always.
    bool IsChannelPresent(int channel) const;
    // Whether a row has data to draw (also how empty labels are found).
    bool IsLabelDrawable(int index) const;
    // Level of a channel in store row `row`.
    bool GetSampleBit(qint64 row, int channel) const;
    // Whether any of the label's channels has its glitch-filter bit set.
    bool HasGlitchMark(int index) const;
    bool AnyGlitchFilter() const;

    // --- stacked oscilloscope ---
    // The records stay the caller's (the capture controller's); null or 0
    // forgets them.
    void SetDsoChannels(const LA_DSO_CHANNEL *channels, int count);
    const LA_DSO_CHANNEL *DsoChannels() const { return m_dso; }
    int DsoChannelCount() const { return m_dsoCount; }
    static qint64 DsoSampleCount(const LA_DSO_CHANNEL &channel);
    qint64 dsoDelay = 0; // ps the traces are shifted against the time axis
    // Visible samples of record r in the current view, clamped to that
    // record's own samples; first > last when none is visible.
    struct DsoRange
    {
        qint64 first = 0;
        qint64 last = 0;
    };
    DsoRange DsoVisibleRange(int record) const;
    // The area's fields: the range of the first record.
    qint64 dsoFirstVisible = 0;
    qint64 dsoLastVisible = 0;
    void RefreshDsoRange();

    // --- user notes as records (their windows belong to the page) ---
    struct Comment
    {
        COMMENT_INFO record{};
        QByteArray payload;
    };
    QVector<Comment> comments;

    // --- page-facing steps without widgets ---
    // A capture finished: the axis takes the new data and centres a valid
    // trigger.
    void FinishCapture();
    // Empties the store and (unless keepSummary) the summary.
    void ClearWaveform(bool keepSummary);

private:
    bool m_paPage;
    mutable SummaryIndex m_summaryIndex;
    mutable qint64 m_indexedRecords = -1;
    mutable qint64 m_indexedEntries = -1;
    mutable quint64 m_indexedGeneration = 0;
    mutable int m_indexedBytesPerRow = 0;
    const LA_DSO_CHANNEL *m_dso = nullptr;
    int m_dsoCount = 0;
};
