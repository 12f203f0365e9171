/*
 * Keeps one raw trigger record per trigger type and moves the whole set to and from a stream.
 * Store and Load copy single records between the caller and a slot, while Write and Read handle
 * the count followed by the raw blocks. Read builds a separate table and replaces the current one
 * only after every block has arrived.
 */
#include "trigger/core/TriggerRecordTable.h"

#include "waveform/core/vXDataStream.h"

#include <cstring>
#include <memory>

TriggerRecordTable::TriggerRecordTable()
{
    std::memset(m_slots.data(), 0, sizeof(m_slots));
}

void TriggerRecordTable::Store(int type, const TrigRecord &record)
{
    if (type < 0 || type >= kSlotCount)
        return;
    m_slots[size_t(type)] = record;
}

void TriggerRecordTable::Load(int type, TrigRecord *record) const
{
    if (type < 0 || type >= kSlotCount)
        return;
    const quint64 rate = record->SampleRate;
    // Both values are taken before the slot overwrites the record. With record flags 0x0A and slot
    // flags 0x05 the result is 0x01 | 0x0A = 0x0B.
    const quint32 kept = record->Flags & TrigRecord::kKeptOnLoad;
    *record = m_slots[size_t(type)];
    record->SampleRate = rate;
    record->Flags = (record->Flags & ~TrigRecord::kKeptOnLoad) | kept;
}

void TriggerRecordTable::Write(vXDataStream &out) const
{
    out << qint32(kSlotCount);
    for (const TrigRecord &slot : m_slots)
        out.writeRawData(reinterpret_cast<const char *>(&slot), TrigRecord::kSize);
}

namespace {
// readRawData may deliver fewer bytes than asked for, so this repeats until the block is full; a
// result of 0 or less means the data has ended.
bool ReadWhole(vXDataStream &in, char *data, int size)
{
    int done = 0;
    while (done < size) {
        const int n = in.readRawData(data + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
} // namespace

bool TriggerRecordTable::Read(vXDataStream &in, qint64 bytesLeft)
{
    m_error.clear();
    qint32 count = 0;
    in >> count;
    if (in.hasError()) {
        m_error = tr("The trigger record table ends before its count");
        return false;
    }
    // bytesLeft includes the 4 bytes of the count just read, hence the subtraction. The product is
    // 64-bit, so a huge count cannot wrap past the check. A negative bytesLeft skips the size
    // test.
    if (count < 0 || (bytesLeft >= 0 && qint64(count) * TrigRecord::kSize > bytesLeft - 4)) {
        m_error = tr("The trigger record table claims %1 records").arg(count);
        return false;
    }
    // A table of fewer slots leaves the rest empty, not as they were.
    auto fresh = std::make_unique<std::array<TrigRecord, kSlotCount>>();
    std::memset(fresh->data(), 0, sizeof(*fresh));
    TrigRecord dropped;
    for (qint32 i = 0; i < count; ++i) {
        // Surplus records are still read, into a scratch record, so that the stream ends up behind
        // the section.
        TrigRecord *target = i < kSlotCount ? &(*fresh)[size_t(i)] : &dropped;
        if (!ReadWhole(in, reinterpret_cast<char *>(target), TrigRecord::kSize)) {
            m_error = tr("The trigger record table ends inside record %1").arg(i);
            return false;
        }
    }
    m_slots = *fresh;
    return true;
}

void WriteEmptyTriggerTable(vXDataStream &out)
{
    out << qint32(0);
}
