/*
 * Answers what a waveform area can draw and keeps the state derived from its store, summary and
 * axis in step with them. Searches get their summary index from CurrentSummaryIndex, which decodes
 * the summary again when the sizes or the generation it was built from have changed. Drawing asks
 * IsLabelDrawable, which refuses while the gate is busy. FinishCapture ends that state and fits
 * the axis to the new records.
 */
#include "waveform/core/WaveformAreaModel.h"

#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/WaveformStoreReader.h"

#include <algorithm>
#include <cmath>

WaveformAreaModel::WaveformAreaModel(bool paPage, int deviceChannels, int podCount)
    : labels(paPage, deviceChannels, podCount), m_paPage(paPage)
{
    store.ResetToRam();
}

void WaveformAreaModel::RefreshSummaryIndex() const
{
    // The key is stored even if Rebuild rejects the summary, so a summary that does not match is
    // not tried again until something changes.
    m_indexedRecords = store.RecordCount();
    m_indexedEntries = summary.EntryCount();
    m_indexedGeneration = summary.Generation();
    m_indexedBytesPerRow = store.BytesPerRow();
    m_summaryIndex.Rebuild(&summary, m_indexedRecords, m_indexedBytesPerRow);
}

// The returned pointer is to a member whose contents the next refresh replaces. The first call
// rebuilds because the stored record count starts at -1, and a new generation forces a rebuild
// even when the counts are equal.
const SummaryIndex *WaveformAreaModel::CurrentSummaryIndex() const
{
    if (m_indexedRecords != store.RecordCount() || m_indexedEntries != summary.EntryCount() ||
        m_indexedGeneration != summary.Generation() || m_indexedBytesPerRow != store.BytesPerRow())
        RefreshSummaryIndex();
    return &m_summaryIndex;
}

bool WaveformAreaModel::IsChannelPresent(int channel) const
{
    if (channel < 0)
        return false;
    // Oscilloscope channels start at 4096 and have no bit in the mask.
    if (channel > 4095)
        return true;
    if (channel > 63)
        return (dataWidthMask[1] >> (channel % 64)) & 1;
    return (dataWidthMask[0] >> channel) & 1;
}

bool WaveformAreaModel::IsLabelDrawable(int index) const
{
    if (index < 0 || index >= labels.Count())
        return false;
    // Nothing is drawable while data is being loaded, before the axis has its pixel table, or
    // while the pod B mapping differs from the one the waveform was captured with; FinishCapture
    // brings the two mappings together.
    if (gate.IsBusy() || !axis.HasPixelTable() || labels.WaveformPodBMapping() != labels.PodBMapping())
        return false;
    const CHINFO &l = labels.Label(index);
    switch (l.iLabelType) {
    case LABEL_DECODE: {
        if (store.IsEmpty())
            return false;
        // The decoder's lines, or those a protocol capture's setting names
        // for a bus whose decoder is not bound.
        int n = 0;
        if (DecodeRowSource *decoder = labels.Decoder(index))
            decoder->GetChannelMap(&n);
        return n > 0 || !labels.SettingChannels(index).isEmpty();
    }
    case LABEL_DSO:
        return m_dso && m_dsoCount > 0;
    default:
        if (store.IsEmpty())
            return false;
        // One absent channel makes the whole label undrawable; a label without channels passes.
        for (int i = 0; i < l.iChCount; ++i) {
            if (!IsChannelPresent(l.piChList[i]))
                return false;
        }
        return true;
    }
}

bool WaveformAreaModel::GetSampleBit(qint64 row, int channel) const
{
    if (row < 0 || row >= store.RecordCount() || channel < 0 || channel >= store.BytesPerRow() * 8)
        return false;
    // Room for 128 channels, the width the device masks cover; a store row must not be wider.
    quint8 bytes[16];
    store.GetSampleRow(row, bytes);
    // Eight channels share a byte, lowest bit first: channel 10 is bit 2 of byte 1.
    return (bytes[channel / 8] >> (channel % 8)) & 1;
}

bool WaveformAreaModel::AnyGlitchFilter() const
{
    return std::any_of(glitchFilterMask.begin(), glitchFilterMask.end(), [](quint8 b) { return b != 0; });
}

bool WaveformAreaModel::HasGlitchMark(int index) const
{
    if (index < 0 || index >= labels.Count() || labels.Label(index).iLabelType == LABEL_DSO)
        return false;
    for (qint32 c : labels.DrawnChannels(index)) {
        if (c >= 0 && c < 128 && (glitchFilterMask[size_t(c / 8)] >> (c % 8)) & 1)
            return true;
    }
    return false;
}

void WaveformAreaModel::SetDsoChannels(const LA_DSO_CHANNEL *channels, int count)
{
    // A null pointer or a count of 0 or less clears both fields, so m_dsoCount is above 0 only
    // with records to read. The records are not copied and must outlive their use here.
    m_dso = count > 0 ? channels : nullptr;
    m_dsoCount = m_dso ? count : 0;
    RefreshDsoRange();
}

qint64 WaveformAreaModel::DsoSampleCount(const LA_DSO_CHANNEL &channel)
{
    if (channel.SampleBytes <= 0)
        return 0;
    // The format decides the bytes per sample: 4000 bytes are 2000 samples in format 1, 500 in
    // format 8 and 4000 in the others.
    switch (channel.SampleFormat) {
    case 1:
        return channel.SampleBytes / 2;
    case 8:
        return channel.SampleBytes / 8;
    default:
        return channel.SampleBytes;
    }
}

WaveformAreaModel::DsoRange WaveformAreaModel::DsoVisibleRange(int record) const
{
    DsoRange r;
    if (!m_dso || record < 0 || record >= m_dsoCount)
        return r;
    const LA_DSO_CHANNEL &c = m_dso[record];
    const qint64 samples = DsoSampleCount(c);
    const qint64 period = c.SamplePeriodPs;
    if (samples <= 0 || period <= 0) {
        r.last = -1;
        return r;
    }
    // In double: ps times and offsets may be far apart.
    const double origin = double(axis.triggerTime) + double(dsoDelay);
    // The sample at the view's left edge is the whole periods since the shifted trigger plus the
    // trigger's own sample. With a period of 1000 ps, TriggerSample 500 and a view starting
    // 2,000,500 ps after the origin, that is 2000 + 500 = 2500.
    const double first = std::floor((double(axis.displayStart) - origin) / double(period)) + c.TriggerSample;
    const double last =
        std::floor((double(axis.displayStart) + double(axis.displayWidth) - origin) / double(period)) +
        c.TriggerSample;
    r.first = qint64(std::max(first, 0.0));
    r.last = qint64(std::min(last, double(samples - 1)));
    // Tested on the unclamped values, because clamping alone would leave a record outside the view
    // with an end sample that seems visible.
    if (first > double(samples - 1) || last < 0) {
        // Nothing of this record is in view: an empty range, so that the
        // trace draws no sample that lies outside it.
        r.first = 0;
        r.last = -1;
    }
    return r;
}

void WaveformAreaModel::RefreshDsoRange()
{
    // The kept pair reads [0, 0] when nothing is in view.
    const DsoRange r = DsoVisibleRange(0);
    const bool shown = m_dso && r.last >= r.first;
    dsoFirstVisible = shown ? r.first : 0;
    dsoLastVisible = shown ? r.last : 0;
}

void WaveformAreaModel::FinishCapture()
{
    axis.rangeChanged = true;
    // Cleared before the highest time division is computed below, since that call is given the
    // busy state. An empty store skips the axis changes but still gets both steps.
    gate.SetBusy(false);
    labels.SetWaveformPodBMapping(labels.PodBMapping());
    const qint64 n = store.RecordCount();
    if (n > 0) {
        WaveformStoreReader reader(store);
        const quint64 first = reader.Time(0);
        const quint64 last = reader.Time(n - 1);
        const quint64 half = axis.displayWidth / 2;
        // The view may start at most half a width before the last sample: with last = 1000 and a
        // width of 400, a start of 900 moves back to 800. Data shorter than half a width starts at
        // 0.
        if (axis.displayStart > (last > half ? last - half : 0))
            axis.displayStart = last > half ? last - half : 0;
        axis.waveformEnd = last;
        // A new capture is drawn alike across the view: the trigger it is
        // centred on shows by its cursor and the ruler's arrow, not by the
        // marker's dimming, which belongs to a place the user went to.
        axis.markerShown = false;
        if (axis.triggerValid)
            axis.CenterOnTimeStamp(axis.triggerTime, first, false);
    }
    axis.highestTimeDivIndex = axis.ComputeHighestTimeDivIndex(store, gate.IsBusy());
}

void WaveformAreaModel::ClearWaveform(bool keepSummary)
{
    // The decoded index needs no clearing here: CurrentSummaryIndex notices the changed record
    // count, and Rebuild holds no blocks for 0 records.
    store.Clear();
    if (!keepSummary)
        summary.Clear();
}
