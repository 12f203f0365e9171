#pragma once

#include "platform/MemoryStatus.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

class WaveformStore;

// Turns the decompressed sample data of an old LAW waveform file into the
// timestamped rows of a store: a row (time in ps, 64-bit value) wherever the
// value changes, the first value at time 0. The data is read only within
// [data, data + size); a record cut by the end of the data ends the decode.
class LawSampleDecoder
{
    Q_DECLARE_TR_FUNCTIONS(LawSampleDecoder)
public:
    // The sample encodings of the files' settings block.
    enum Encoding : qint32
    {
        PackedSamples = 0, // n samples of bitsPerSample bits per 64-bit word
        Samples36 = 2,     // 36-bit values with run lengths, 16 or 24 bytes a record
        Samples8 = 3,      // 8-bit values with run lengths in 32-bit elements
        Samples32 = 4,     // 32-bit values with run lengths in 64-bit elements
        SamplePairs16 = 5  // pairs of 16-bit values in 64-bit elements
    };

    static bool IsKnownEncoding(qint32 encoding);

    // periodPs >= 1; for PackedSamples 1 <= bitsPerSample <= 64. The store
    // is appended to (the caller empties it and gives it 8 bytes a row).
    // False with ErrorString() when the store refused rows; a decode that
    // ran past the time or the rows a page can hold stops there with
    // Warning().
    bool Decode(qint32 encoding, const uchar *data, qint64 size, qint64 periodPs, qint32 bitsPerWord,
                qint32 bitsPerSample, WaveformStore *store);

    // The most rows one decode appends (a page file holds at most 2^31 - 1);
    // further rows are left out with Warning().
    void SetRowLimit(qint64 rows) { m_rowLimit = rows; }
    // The row limit a decode into a heap store of `bytesPerRow` bytes a row
    // may reach on this machine: the rows that fit into half the memory (and
    // address space) still free, at most what a page holds. A few bytes of a
    // hostile file can repeat a pair 2^60 times; the rows it stands for must
    // not take the machine's memory.
    static qint64 RowLimitForMemory(const platform::MemoryStatus &memory, int bytesPerRow);

    QString ErrorString() const { return m_error; }
    QString Warning() const { return m_warning; }

private:
    class RowSink;

    void DecodePacked(const uchar *data, qint64 size, qint32 bitsPerWord, qint32 bitsPerSample,
                      RowSink &sink);
    void Decode36(const uchar *data, qint64 size, RowSink &sink);
    void Decode8(const uchar *data, qint64 size, RowSink &sink);
    void Decode32(const uchar *data, qint64 size, RowSink &sink);
    void DecodePairs16(const uchar *data, qint64 size, RowSink &sink);

    qint64 m_rowLimit = 0x7FFFFFFF;
    QString m_error;
    QString m_warning;
};
