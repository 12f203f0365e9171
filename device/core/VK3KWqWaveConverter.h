#pragma once

#include "device/core/WqWaveConverter.h"

#include <QCoreApplication>
#include <QString>

class LaRawSource;

// Reads the instrument's 32-bit transitional words: a word carries the ticks
// since the previous word and the channel levels only when something changed;
// gap words (bit 31) only add ticks. At rates above the base rate one word
// carries F sub-samples, the first in the highest field.
//
// Narrow form: bits 24 to 28 ticks, bits 0 to 23 record data (S bits) and
// channel levels. Wide form (a tick-bit count D, or a channel shift above
// 24): ticks in the top bits of the 29-bit field. Bit 30 is the trigger
// flag, bit 29 marks a status word (with the valid flag of Convert: a sample
// word).
class VK3KWqWaveConverter : public WqWaveConverter
{
    Q_DECLARE_TR_FUNCTIONS(VK3KWqWaveConverter)
public:
    static constexpr quint32 kGapBit = 1u << 31;
    static constexpr quint32 kTriggerBit = 1u << 30;
    static constexpr quint32 kStatusBit = 1u << 29;
    static constexpr quint32 kField29 = 0x1FFFFFFFu;

    VK3KWqWaveConverter() = default;

    // F sub-samples per word, channel shift S, target store (may be null;
    // cleared and set to 32 channels), base rate, tick-bit count D (-1 for
    // the narrow form). Always true.
    bool Setup(int subSamples, quint32 channelShift, WaveformStore *store, quint64 baseRate, int tickBits);

    // Converts a whole capture, fetching its chunks from the source into the
    // buffer. With the valid flag only sample words (bit 29 set) are taken,
    // and the very first word. False, with ErrorString(), when the store
    // refused rows (it is then left empty).
    bool Convert(quint8 *buffer, quint64 size, LaRawSource &source, WaveformStore *store, bool validFlag);
    // Time of the first trigger flag the last Convert saw.
    bool GetTriggerTime(quint64 *ps) const;

    void Attach(const quint8 *data, quint64 byteCount) override;
    bool NextRecord(quint32 &head, quint64 &value) override;
    // The end of a capture read word by word through NextRecord: the closing
    // row, the levels read last at the time of the last word, so the store
    // spans the whole capture also after the lines' last change (or when
    // they never changed). Nothing without a store or a row.
    void CloseStream();
    void ReleaseScratch() override {}
    bool ConvertStream(WaveformStore *store, vXDataStream &stream, quint64 rate) override { return true; }
    bool ConvertBlock(const quint8 *data, quint64 byteCount, WaveformStore *store, quint64 rate) override;

    bool IsWide() const { return m_wide; }
    int ChannelBits() const { return m_channelBits; }
    QString ErrorString() const { return m_error; }

private:
    int m_subSamples = 1;
    quint64 m_baseRate = 250000000;
    WaveformStore *m_store = nullptr;
    quint64 m_ticks = 0;
    quint64 m_period = 0;
    const quint8 *m_data = nullptr;
    quint64 m_length = 0;
    quint64 m_position = 0;
    qint64 m_lastValue = -1;
    quint32 m_shift = 0;
    int m_channelBits = 24;
    quint32 m_channelMask = 0xFFFFFF;
    bool m_wide = false;
    int m_tickShift = 24;
    quint32 m_tickMask = 0x1F;
    quint32 m_valueMask = 0;
    bool m_triggerSeen = false;
    quint64 m_triggerTime = 0;
    QString m_error;
};
