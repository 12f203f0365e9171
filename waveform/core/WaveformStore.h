#pragma once

#include "waveform/core/vXListBase.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

// The captured data of an LA page: a list of 64-bit timestamps (ps,
// ascending; equal neighbours are legal) and a list of sample-row bytes,
// bytes-per-row bytes per record. Channel c of a row is bit c mod 8 of byte
// c div 8. The capture controller fills it, the display draws it and the page
// file stores it.
//
// The lists live on the heap, in a mapped temporary file (64-bit build) or in
// a paged temporary file (32-bit build); replacing the lists never replaces
// the store.
class WaveformStore
{
    Q_DECLARE_TR_FUNCTIONS(WaveformStore)
public:
    enum class ListKind
    {
        Ram,
        MapFile,
        PagedFile
    };

    static constexpr int MinBytesPerRow = 1;
    static constexpr int MaxBytesPerRow = 16; // 128 channels

    // Records [first, last]; count 0 for an empty store.
    struct Range
    {
        qint64 first = 0;
        qint64 last = -1;
        qint64 count() const { return last >= first ? last - first + 1 : 0; }
    };

    WaveformStore();
    ~WaveformStore();

    WaveformStore(const WaveformStore &) = delete;
    WaveformStore &operator=(const WaveformStore &) = delete;

    // The file-backed kind of this build.
    static ListKind FileBackedKind();

    vXListBase<quint64> *Timestamps() const { return m_timestamps.get(); }
    vXListBase<quint8> *Rows() const { return m_rows.get(); }
    ListKind Kind() const { return m_kind; }

    quint16 ChannelCapacity() const { return m_channelCapacity; }
    quint16 BytesPerRow() const { return m_bytesPerRow; }
    // channelCapacity: a power of two from 8 to 128.
    void SetGeometry(quint16 channelCapacity);
    // The geometry for a stored bytes-per-row value: the smallest power-of-two
    // channel capacity that holds it. False (geometry unchanged) outside
    // MinBytesPerRow..MaxBytesPerRow.
    bool SetGeometryFromStoredBytesPerRow(qint64 storedBytesPerRow);

    // Replaces both lists by empty ones of the given kind; the geometry stays.
    // When the temporary files cannot be created the store gets heap lists
    // and the call fails with ErrorString(). pagedFileElements sets the page
    // size of a paged list (tests).
    bool SetListKind(ListKind kind, int pagedFileElements = 0);
    bool ResetToRam() { return SetListKind(ListKind::Ram); }
    // True: empty lists of this build's file-backed kind; false: heap lists.
    bool SetFileBackedStore(bool on) { return SetListKind(on ? FileBackedKind() : ListKind::Ram); }

    qint64 RecordCount() const { return m_timestamps->Count(); }
    bool IsEmpty() const { return RecordCount() == 0; }
    void Clear();
    bool AppendRecord(quint64 timestamp, const quint8 *row);
    // Bulk append of n records: n timestamps and n x bytes-per-row bytes.
    bool AppendRecords(const quint64 *timestamps, const quint8 *rows, qint64 n);

    // Makes every record readable. When the lists cannot be mapped whole the
    // store is not shrunk to a part of its records: the lists read them from
    // their files instead (ReadsThroughFiles(), MappingNotice() says why).
    // False with ErrorString() only when the records cannot be read at all;
    // the lists then stay as they are, their files intact.
    bool MapForReading();
    // A list of the store could not be mapped and reads through its file.
    bool ReadsThroughFiles() const;
    // What the user is told while ReadsThroughFiles(); empty otherwise.
    QString MappingNotice() const;

    quint64 TimestampAt(qint64 index) const { return *m_timestamps->Get(index); }
    // Copies exactly bytes-per-row bytes of record index into buffer.
    void GetSampleRow(qint64 index, quint8 *buffer) const;
    // Records whose timestamps lie between start and end, widened by the
    // record in force at start: 0 stands for the first/last record's time,
    // all-ones for no limit.
    Range RangeOf(quint64 start, quint64 end) const;
    // Index of the first record whose timestamp is >= t, or RecordCount().
    qint64 LowerBound(quint64 t) const;

    // Exchanges lists and geometry with other (commit of a parsed store).
    void Swap(WaveformStore &other);

    QString ErrorString() const { return m_error; }

private:
    std::unique_ptr<vXListBase<quint64>> m_timestamps;
    std::unique_ptr<vXListBase<quint8>> m_rows;
    ListKind m_kind = ListKind::Ram;
    quint16 m_channelCapacity = 16;
    quint16 m_bytesPerRow = 2;
    QString m_error;
};
