/*
 * Keeps a capture as two parallel lists, one timestamp and m_bytesPerRow row bytes per record, and
 * hides whether they live on the heap or in temporary files. The geometry is the stride that links
 * the lists, so it has to be set before records are appended. SetListKind replaces both lists
 * together, and time queries go through a binary search on the timestamps. A freshly parsed store
 * is committed by exchanging its lists with the target's.
 */
#include "waveform/core/WaveformStore.h"

#include "app/core/WorkingFolders.h"
#include "waveform/core/vXListFile.h"
#include "waveform/core/vXListMapFile.h"
#include "waveform/core/vXListRAM.h"

#include <utility>

namespace {

// pageElements matters to the paged list only; zero or less selects that list's default page size.
template <typename T> std::unique_ptr<vXListBase<T>> makeList(WaveformStore::ListKind kind, int pageElements)
{
    switch (kind) {
    case WaveformStore::ListKind::Ram:
        return std::make_unique<vXListRAM<T>>();
    case WaveformStore::ListKind::MapFile:
        return std::make_unique<vXListMapFile<T>>();
    case WaveformStore::ListKind::PagedFile:
        return std::make_unique<vXListFile<T>>(
            MakeTempFilePath(), pageElements > 0 ? pageElements : vXListFile<T>::DefaultPageElements);
    }
    return nullptr;
}

} // namespace

// Both pointers hold a list from construction on, which is why the other methods use them without
// a null check.
WaveformStore::WaveformStore()
    : m_timestamps(std::make_unique<vXListRAM<quint64>>()), m_rows(std::make_unique<vXListRAM<quint8>>())
{
}

WaveformStore::~WaveformStore() = default;

WaveformStore::ListKind WaveformStore::FileBackedKind()
{
#if Q_PROCESSOR_WORDSIZE == 8
    return ListKind::MapFile;
#else
    return ListKind::PagedFile;
#endif
}

// Leaves the lists alone: rows already stored would be cut at the new stride, so change the
// geometry only while the store is empty.
void WaveformStore::SetGeometry(quint16 channelCapacity)
{
    m_channelCapacity = channelCapacity;
    m_bytesPerRow = quint16(channelCapacity / 8);
}

bool WaveformStore::SetGeometryFromStoredBytesPerRow(qint64 storedBytesPerRow)
{
    if (storedBytesPerRow < MinBytesPerRow || storedBytesPerRow > MaxBytesPerRow)
        return false;
    // Doubles from 8 until the stored bits fit: 3 bytes are 24 bits, so 8, 16, 32 gives 32
    // channels and 4 bytes per row. The upper bound checked above ends the loop at 128 at the
    // latest.
    quint16 capacity = 8;
    while (capacity < 8 * storedBytesPerRow)
        capacity *= 2;
    SetGeometry(capacity);
    return true;
}

bool WaveformStore::SetListKind(ListKind kind, int pagedFileElements)
{
    auto timestamps = makeList<quint64>(kind, pagedFileElements);
    auto rows = makeList<quint8>(kind, pagedFileElements);
    m_timestamps = std::move(timestamps);
    m_rows = std::move(rows);
    m_kind = kind;
    m_error.clear();
    // Copied before the fallback below destroys the lists that hold the text. If just one list
    // failed, both still move to the heap, so m_kind is true of both.
    const QString failed =
        !m_timestamps->ErrorString().isEmpty() ? m_timestamps->ErrorString() : m_rows->ErrorString();
    if (!failed.isEmpty()) {
        // Without its temporary files the store still works, on the heap.
        m_timestamps = makeList<quint64>(ListKind::Ram, 0);
        m_rows = makeList<quint8>(ListKind::Ram, 0);
        m_kind = ListKind::Ram;
        m_error = failed;
        return false;
    }
    return true;
}

void WaveformStore::Clear()
{
    m_timestamps->Clear();
    m_rows->Clear();
    m_error.clear();
}

bool WaveformStore::AppendRecord(quint64 timestamp, const quint8 *row)
{
    return AppendRecords(&timestamp, row, 1);
}

bool WaveformStore::AppendRecords(const quint64 *timestamps, const quint8 *rows, qint64 n)
{
    if (!m_timestamps->AppendArray(timestamps, n)) {
        m_error = m_timestamps->ErrorString();
        return false;
    }
    if (!m_rows->AppendArray(rows, n * m_bytesPerRow)) {
        m_error = m_rows->ErrorString();
        return false;
    }
    return true;
}

bool WaveformStore::MapForReading()
{
    // The rows are not mapped once the timestamps have failed; the message below looks at the
    // timestamps first for the same reason.
    if (m_timestamps->Map(1) && m_rows->Map(1))
        return true;
    const QString why =
        !m_timestamps->ErrorString().isEmpty() ? m_timestamps->ErrorString() : m_rows->ErrorString();
    m_error = tr("Cannot map the whole waveform for reading: %1").arg(why);
    return false;
}

bool WaveformStore::ReadsThroughFiles() const
{
    return m_timestamps->ReadsThroughFile() || m_rows->ReadsThroughFile();
}

QString WaveformStore::MappingNotice() const
{
    if (!ReadsThroughFiles())
        return QString();
    const QString why =
        m_timestamps->ReadsThroughFile() ? m_timestamps->ErrorString() : m_rows->ErrorString();
    return QStringLiteral(
               "The waveform of %1 records could not be mapped into memory whole (%2); all of it is "
               "kept and read from its temporary files, which is slower.")
        .arg(RecordCount())
        .arg(why);
}

void WaveformStore::GetSampleRow(qint64 index, quint8 *buffer) const
{
    // Record 5 at 4 bytes per row starts at byte 20. The index is not checked here.
    m_rows->CopyOut(index * m_bytesPerRow, buffer, m_bytesPerRow);
}

qint64 WaveformStore::LowerBound(quint64 t) const
{
    // Records before lo are earlier than t, and those from hi on are not. Equal times resolve to
    // the first of them: for 10, 20, 20, 30 and t = 20 the result is 1. This relies on ascending
    // timestamps.
    qint64 lo = 0;
    qint64 hi = RecordCount();
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (TimestampAt(mid) < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

WaveformStore::Range WaveformStore::RangeOf(quint64 start, quint64 end) const
{
    Range r;
    const qint64 count = RecordCount();
    if (count == 0)
        return r;
    if (start == 0)
        start = TimestampAt(0);
    if (end == 0)
        end = TimestampAt(count - 1);
    qint64 first = start == ~quint64(0) ? count : LowerBound(start);
    if (first >= count)
        first = 0;
    qint64 last = end == ~quint64(0) ? count : LowerBound(end);
    if (last >= count)
        last = count - 1;
    // Steps back to the record still in force at start. With times 10, 20, 30, 40, start 25 and
    // end 30, the search finds 2 and this makes it 1, so records 1 to 2 are returned. An exact hit
    // on start steps back too.
    if (first > 0)
        --first;
    r.first = first;
    r.last = last;
    return r;
}

void WaveformStore::Swap(WaveformStore &other)
{
    // Only pointers and small fields change hands, no records are copied. List pointers fetched
    // earlier through Timestamps() or Rows() belong to the other store afterwards.
    std::swap(m_timestamps, other.m_timestamps);
    std::swap(m_rows, other.m_rows);
    std::swap(m_kind, other.m_kind);
    std::swap(m_channelCapacity, other.m_channelCapacity);
    std::swap(m_bytesPerRow, other.m_bytesPerRow);
    std::swap(m_error, other.m_error);
}
