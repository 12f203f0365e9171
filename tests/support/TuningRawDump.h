#pragma once

#include <QByteArray>
#include <QtEndian>

#include <vector>

// Raw capture dumps as the tuning runs write them: records of the time word
// (ticks), two zero header words and eight 20-bit samples packed as one bit
// stream from the most significant bit of word 3 down, 32 bytes a record.
namespace TuningRawDump {
constexpr int kSamples = 8;
constexpr int kBits = 20;
constexpr int kHeaderWords = 2;
constexpr qint64 kRate = 2000000000;
constexpr int kRecordBytes = 32;

inline QByteArray Record(quint32 ticks, const quint32 (&samples)[kSamples])
{
    quint32 words[8] = {ticks, 0, 0, 0, 0, 0, 0, 0};
    int bit = 0;
    for (quint32 s : samples) {
        for (int b = kBits - 1; b >= 0; --b, ++bit) {
            if (s >> b & 1)
                words[3 + bit / 32] |= 1u << (31 - bit % 32);
        }
    }
    QByteArray out(kRecordBytes, 0);
    for (int w = 0; w < 8; ++w)
        qToLittleEndian(words[w], out.data() + 4 * w);
    return out;
}

// Sample rows of 20 bits, eight to a record, each record one tick after the
// one before (a trailing partial group of rows is left out).
inline QByteArray Dump(const std::vector<quint32> &rows)
{
    QByteArray out;
    for (size_t r = 0; r + kSamples <= rows.size(); r += kSamples) {
        quint32 samples[kSamples];
        for (int i = 0; i < kSamples; ++i)
            samples[i] = rows[r + size_t(i)];
        out += Record(r == 0 ? 0 : 1, samples);
    }
    return out;
}
} // namespace TuningRawDump
