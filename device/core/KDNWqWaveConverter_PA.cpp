/*
 * Turns fixed-size, tick-stamped capture records into single values or into the rows of a waveform
 * store. Setup fixes the record layout and comes first, since the other methods work from the
 * sizes it derives. The chunked path is Attach followed by NextRecord until it returns false, with
 * a carry buffer joining records that straddle two chunks. ConvertBlock and ConvertStream are the
 * whole-capture path: each supplies a small reader, and ConvertRecords sums the ticks and appends
 * a row when a group's value changes.
 */
#include "device/core/KDNWqWaveConverter_PA.h"

#include "device/core/CaptureRates.h"
#include "device/core/StoreRowWriter.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
constexpr quint32 kTickMask = 0xFFFFFF;
}

bool KDNWqWaveConverter_PA::Setup(int subSamples, int recordBits, int headerWords, quint8 extraWords,
                                  vXDataStream *dump, bool highRate, bool buildMap)
{
    if (subSamples <= 0 || recordBits <= 0)
        return false;
    const int h = std::max(0, std::min(headerWords, 2));
    m_subSamples = subSamples;
    m_recordBits = recordBits;
    m_dump = dump;
    m_headerBytes = 4 * (h + 1);
    m_value64 = h == 2;
    // What is left after the tick word, header words and extra words is shared among the groups.
    // For example 320 record bits, no header or extra words and 8 groups give (320 - 32) / 8 = 36
    // bits, rounded up to 40.
    const int bits = (recordBits - (h + extraWords) * 32 - 32) / subSamples;
    m_groupBitsRounded = (std::max(0, bits) + 7) / 8 * 8;
    if (recordBits % 64 != 0)
        return false;
    m_recordBytes = recordBits / 8;
    m_map.Clear();
    m_map.recordSize = m_recordBytes;
    m_carry.assign(size_t(m_recordBytes), 0);
    m_carryFill = 0;
    // A 64-bit group already fills the widest store row, so it gets no offset; narrower groups
    // count 8 channels more when the store width is chosen.
    m_channelOffset = m_groupBitsRounded == 64 ? 0 : 8;
    // The extra words stay part of the channel data; the tick and header words are taken off.
    m_channelDataBytes = std::max(0, (recordBits - h * 32 - 32) / 8);
    // ConvertRecords splits records with this map, so converting into a store needs a Setup that
    // builds it.
    if (dump || buildMap)
        BuildBitFieldMap(&m_map, subSamples, std::max(0, bits), 0, extraWords * 32 / subSamples, true,
                         highRate);
    m_skipLeadingZeros = true;
    return true;
}

void KDNWqWaveConverter_PA::Attach(const quint8 *data, quint64 byteCount)
{
    m_data = data;
    m_length = byteCount;
    m_position = 0;
    // Done on the first chunk after Setup only: later zero bytes are real data.
    if (m_skipLeadingZeros && m_recordBytes > 0) {
        m_skipLeadingZeros = false;
        const quint8 *end = data + byteCount;
        const quint8 *nonZero = std::find_if(data, end, [](quint8 b) { return b != 0; });
        const quint64 i = nonZero == end ? 0 : quint64(nonZero - data);
        // The skip is rounded down to whole records to keep the alignment: with 16-byte records
        // and the first non-zero byte at 37, 32 bytes go.
        const quint64 skip = quint64(m_recordBytes) * (i / quint64(m_recordBytes));
        m_data += skip;
        m_length -= skip;
    }
}

void KDNWqWaveConverter_PA::ReadRecord(const quint8 *record, quint32 &head, quint64 &value)
{
    head = qFromLittleEndian<quint32>(record);
    if (m_value64 && m_recordBytes >= 12)
        value = qFromLittleEndian<quint64>(record + 4);
    else if (m_recordBytes >= 8)
        value = qFromLittleEndian<quint32>(record + 4);
    else
        value = 0;
    // This is the layout ConvertStream reads back: the head, then the channel data, without the
    // header words.
    if (m_dump) {
        *m_dump << qint32(head);
        m_dump->writeRawData(reinterpret_cast<const char *>(record + m_headerBytes), m_channelDataBytes);
    }
}

bool KDNWqWaveConverter_PA::NextRecord(quint32 &head, quint64 &value)
{
    if (!m_data || m_recordBytes <= 0)
        return false;
    const quint64 r = quint64(m_recordBytes);
    // The previous chunk ended inside a record: its missing bytes come from the start of this
    // chunk.
    if (m_carryFill > 0) {
        const quint64 need = r - quint64(m_carryFill);
        if (m_length - m_position < need)
            return false;
        std::memcpy(m_carry.data() + m_carryFill, m_data + m_position, size_t(need));
        ReadRecord(m_carry.data(), head, value);
        m_position += need;
        m_carryFill = 0;
    } else {
        if (m_length - m_position < r)
            return false;
        ReadRecord(m_data + m_position, head, value);
        m_position += r;
    }
    // A tail shorter than a record is copied out at once, because the caller may refill its buffer
    // before the next Attach.
    const quint64 rest = m_length - m_position;
    if (rest > 0 && rest < r) {
        std::memcpy(m_carry.data(), m_data + m_position, size_t(rest));
        m_carryFill = int(rest);
        m_position = m_length;
    }
    return true;
}

// Setup is what sizes the carry buffer, so reading further records needs a new Setup.
void KDNWqWaveConverter_PA::ReleaseScratch()
{
    m_carry.clear();
    m_carry.shrink_to_fit();
    m_carryFill = 0;
}

template <typename NextChannelData>
bool KDNWqWaveConverter_PA::ConvertRecords(WaveformStore *store, quint64 rate, NextChannelData next)
{
    const quint64 period = CaptureRates::PeriodPs(ClampConverterRate(rate));
    const std::vector<quint64> offsets = CaptureRates::SubSampleOffsets(m_subSamples, double(rate));
    // The store width is a power of two from 8 to 64: offset 8 plus 40 group bits is 48, which
    // becomes 64.
    int channels = 8;
    while (channels < std::min(m_channelOffset + m_groupBitsRounded, 64))
        channels *= 2;
    store->Clear();
    store->SetGeometry(quint16(channels));
    const int bytes = channels / 8;
    StoreRowWriter rows(*store);
    quint64 ticks = 0;
    quint64 last = 0;
    bool first = true;
    quint32 head = 0;
    const quint8 *channelData = nullptr;
    int result;
    while ((result = next(head, channelData)) > 0) {
        ticks += head & kTickMask;
        for (int g = 0; g < m_map.groupCount; ++g) {
            const quint64 v = m_map.GroupValue(g, channelData, m_channelDataBytes);
            if (v != last || first) {
                // The first row is pinned to time 0 whatever its tick count. Later, 3 ticks of
                // 5000 ps and a group offset of 2500 ps give 17500 ps.
                const quint64 t = (first || ticks == 0) ? 0 : ticks * period + offsets[size_t(g)];
                rows.Append(t, &v, bytes);
                last = v;
                first = false;
            }
        }
    }
    // The last value is repeated at the final tick count, so the store reaches to the last record
    // and not just to the last change.
    if (!first)
        rows.Append(ticks * period, &last, bytes);
    if (!rows.Flush()) {
        store->Clear();
        return false;
    }
    // A reader that broke off (-1) gives false, with the rows read before it still in the store.
    return result == 0;
}

bool KDNWqWaveConverter_PA::ConvertBlock(const quint8 *data, quint64 byteCount, WaveformStore *store,
                                         quint64 rate)
{
    if (!store || m_recordBytes <= 0 || byteCount < quint64(m_recordBytes))
        return false;
    quint64 position = 0;
    const quint64 r = quint64(m_recordBytes);
    return ConvertRecords(store, rate, [&](quint32 &head, const quint8 *&channelData) {
        // Bytes after the last whole record end the conversion normally.
        if (byteCount - position < r)
            return 0;
        head = qFromLittleEndian<quint32>(data + position);
        channelData = data + position + m_headerBytes;
        position += r;
        return 1;
    });
}

bool KDNWqWaveConverter_PA::ConvertStream(WaveformStore *store, vXDataStream &stream, quint64 rate)
{
    if (!store)
        return false;
    std::vector<quint8> channelBytes(static_cast<size_t>(std::max(1, m_channelDataBytes)));
    return ConvertRecords(store, rate, [&](quint32 &head, const quint8 *&channelData) {
        if (stream.atEnd())
            return 0;
        qint32 h = 0;
        stream >> h;
        if (stream.hasError())
            return -1;
        int done = 0;
        // A read may deliver fewer bytes than asked for, so it is repeated until the record is
        // whole.
        while (done < m_channelDataBytes) {
            const int n = stream.readRawData(reinterpret_cast<char *>(channelBytes.data()) + done,
                                             m_channelDataBytes - done);
            if (n <= 0)
                return -1;
            done += n;
        }
        head = quint32(h);
        channelData = channelBytes.data();
        return 1;
    });
}
