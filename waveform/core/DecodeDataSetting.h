#pragma once

#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>

// The 274-byte decoder setting that a protocol-analyzer capture hands over
// with each bus it turns into a decode label: option values, one value word,
// the analyzer channel of each decoder signal and the number of signals.
// Byte for byte as the protocol modules write it (little-endian, unaligned).
#pragma pack(push, 1)
struct DecodeDataSetting
{
    static constexpr int ChannelSlots = 128;

    quint8 fOptionValid;             // 0: the three option values are valid
    qint32 iOptionValue[3];          // 1
    quint8 fValueValid;              // 13: i16Value is valid
    qint16 i16Value;                 // 14
    qint16 i16Channel[ChannelSlots]; // 16
    qint16 i16ChannelCount;          // 272

    // The channels of its signals; unused slots are negative and left out.
    QVector<qint32> Lines() const
    {
        QVector<qint32> lines;
        const int n = std::min<int>(i16ChannelCount, ChannelSlots);
        for (int i = 0; i < n; ++i) {
            if (i16Channel[i] >= 0)
                lines.append(i16Channel[i]);
        }
        return lines;
    }
};
#pragma pack(pop)

static_assert(sizeof(DecodeDataSetting) == 274, "decoder setting size");
static_assert(offsetof(DecodeDataSetting, fValueValid) == 13 && offsetof(DecodeDataSetting, i16Channel) == 16,
              "decoder setting layout");
static_assert(offsetof(DecodeDataSetting, i16ChannelCount) == 272, "decoder setting layout");
