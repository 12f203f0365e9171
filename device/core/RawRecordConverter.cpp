/*
 * Setup fixes the record size and the bit-field map; ConvertRaw then walks the records, sums their
 * ticks into a running time and writes a row only where a group's value changes. GetTriggerTime
 * answers for the latest conversion.
 */
#include "device/core/RawRecordConverter.h"

#include "device/core/CaptureRates.h"
#include "device/core/StoreRowWriter.h"
#include "waveform/core/WaveformStore.h"

#include <QtEndian>

#include <vector>

namespace {
constexpr quint32 kTickMask = 0xFFFFFF;
constexpr quint32 kTriggerFlag = 1u << 28;
} // namespace

bool RawRecordConverter::Setup(int groups, int bits, int headerWords, int extraWords, quint64 rate,
                               bool highRate)
{
    m_groups = groups;
    m_rate = rate;
    m_recordRate = groups > 0 ? rate / quint64(groups) : 0;
    // The 1 is word 0. One header word and four 16-bit groups make 64 + 64 = 128 bits, a 16-byte
    // record; 15-bit groups would make 124 and be refused.
    const int recordBits = (headerWords + extraWords + 1) * 32 + groups * bits;
    if (recordBits <= 0 || recordBits % 64 != 0)
        return false;
    m_map.Clear();
    m_map.recordSize = recordBits / 8;
    m_map.groupCount = groups;
    const bool adjust = headerWords != 0 || highRate;
    if (groups > 0)
        BuildBitFieldMap(&m_map, groups, bits, 4 * (headerWords + 1), 0, adjust, highRate);
    return true;
}

void RawRecordConverter::ConvertRaw(const quint8 *data, quint64 byteCount, WaveformStore *store)
{
    // Reset ahead of the null check, so a call without a store does not keep an earlier trigger.
    m_triggerSeen = false;
    m_triggerTime = 0;
    if (!store)
        return;
    const quint64 period = CaptureRates::PeriodPs(m_recordRate);
    const std::vector<quint64> offsets = CaptureRates::SubSampleOffsets(m_groups, double(m_rate));
    store->Clear();
    store->SetGeometry(64);
    const quint64 r = quint64(m_map.recordSize);
    if (r == 0)
        return;
    StoreRowWriter rows(*store);
    quint64 ticks = 0;
    quint64 last = 0;
    bool first = true;
    // A trailing piece shorter than one record is left out.
    for (quint64 pos = 0; pos + r <= byteCount; pos += r) {
        const quint32 head = qFromLittleEndian<quint32>(data + pos);
        // Ticks count from the previous record: 3 followed by 5 puts the second record at 8.
        ticks += head & kTickMask;
        for (int g = 0; g < m_map.groupCount; ++g) {
            const quint64 v = m_map.GroupValue(g, data + pos, int(r));
            // The first value is written even when it is 0, which last already holds.
            if (v != last || first) {
                rows.Append64(ticks * period + offsets[size_t(g)], v);
                last = v;
                first = false;
            }
        }
        if (!m_triggerSeen && (head & kTriggerFlag)) {
            m_triggerSeen = true;
            m_triggerTime = ticks * period;
        }
    }
    // The closing row at the last record's last sample: never before a
    // change inside that record, so the times stay ascending.
    if (!first)
        rows.Append64(ticks * period + (offsets.empty() ? 0 : offsets.back()), last);
    // A store that missed rows is emptied, not left partly filled.
    if (!rows.Flush())
        store->Clear();
}

bool RawRecordConverter::GetTriggerTime(quint64 *ps) const
{
    if (!m_triggerSeen)
        return false;
    if (ps)
        *ps = m_triggerTime;
    return true;
}
