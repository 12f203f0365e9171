/*
 * Keeps one entry of settings per protocol id and moves them between the module, callers and the
 * page stream. Lookups by id go through IndexOf, so an entry needs its id from SetIdAt, or from
 * Read, before blocks or rows can be saved under it. The slot value is stamped into a parameter
 * block when it is saved or created; changing the value later does not touch blocks already held.
 * Write puts out only the blocks, and Read parses the whole piece into temporary entries before it
 * changes the store.
 */
#include "protocol/core/cProtocolSettingStore.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolFilter.h"
#include "waveform/core/vXDataStream.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {

// Loops because readRawData may deliver fewer bytes than asked for. Zero counts as failure just
// like a negative result, otherwise a stream at its end would keep the loop running forever. After
// a failure `bytes` has its full size but is only partly filled, so the caller must discard it.
bool ReadExactly(vXDataStream &stream, QByteArray &bytes, int size)
{
    bytes.resize(size);
    int done = 0;
    while (done < size) {
        const int n = stream.readRawData(bytes.data() + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The slot value at byte 52 of a saved block (at least 64 bytes long).
void StampSlot(QByteArray &block, qint32 value)
{
    // Fixed to little-endian so the saved bytes are the same on every host.
    const qint32 le = qToLittleEndian(value);
    block.replace(ProtocolConfigBlock::SlotStampOffset, int(sizeof(le)), reinterpret_cast<const char *>(&le),
                  int(sizeof(le)));
}

} // namespace

// Clamping happens before the vector is sized: a count of 40 gives 32 entries, and -3 gives none.
cProtocolSettingStore::cProtocolSettingStore(cProtocolModule *module, int count)
    : m_module(module), m_entries(std::max(0, std::min(count, kMaxProtocols)))
{
}

cProtocolSettingStore::cProtocolSettingStore(const cProtocolSettingStore &other) = default;

// Unlike the copy constructor, which takes over the module pointer and error text too, assignment
// leaves the binding alone and clears the error, which described a read into the old contents.
cProtocolSettingStore &cProtocolSettingStore::operator=(const cProtocolSettingStore &other)
{
    // The module stays the one this store is bound to.
    if (this != &other) {
        m_entries = other.m_entries;
        m_slotValue = other.m_slotValue;
        m_error.clear();
    }
    return *this;
}

cProtocolSettingStore cProtocolSettingStore::CopyConstruct(cProtocolModule *module,
                                                           const cProtocolSettingStore &source)
{
    // Starts with no entries because the assignment replaces them all; the copy keeps `module`
    // since assignment never rebinds.
    cProtocolSettingStore copy(module, 0);
    copy = source;
    return copy;
}

cProtocolSettingStore::~cProtocolSettingStore() = default;

// The first match wins, so ids should be unique: a second entry with the same id cannot be reached
// by id. New entries have id 0, so looking up 0 can find one of them.
int cProtocolSettingStore::IndexOf(int id) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id)
            return i;
    }
    return -1;
}

const cProtocolSettingStore::Entry *cProtocolSettingStore::Find(int id) const
{
    const int i = IndexOf(id);
    return i >= 0 ? &m_entries[i] : nullptr;
}

// The pointer is good only until m_entries grows or is replaced, as happens in Read and in
// assignment.
cProtocolSettingStore::Entry *cProtocolSettingStore::Find(int id)
{
    const int i = IndexOf(id);
    return i >= 0 ? &m_entries[i] : nullptr;
}

int cProtocolSettingStore::IdAt(int i) const
{
    return i >= 0 && i < m_entries.size() ? m_entries[i].id : 0;
}

void cProtocolSettingStore::SetIdAt(int i, int id)
{
    if (i >= 0 && i < m_entries.size())
        m_entries[i].id = id;
}

QString cProtocolSettingStore::NameAt(int i) const
{
    return i >= 0 && i < m_entries.size() ? m_entries[i].name : QString();
}

void cProtocolSettingStore::SetNameAt(int i, const QString &name)
{
    if (i >= 0 && i < m_entries.size())
        m_entries[i].name = name;
}

bool cProtocolSettingStore::HasParamAt(int id, int *index) const
{
    // The index is reported even when the answer is false: false with index 3 means the id is held
    // but has no parameter block yet.
    const int i = IndexOf(id);
    if (index)
        *index = i;
    return i >= 0 && !m_entries[i].param.isEmpty();
}

bool cProtocolSettingStore::SaveParamBlock(int id, const void *block, int size)
{
    Entry *entry = Find(id);
    // The order matters: the null and minimum size tests must pass before SizeOf looks into the
    // block. The upper limit is the one Read applies, so a block accepted here is not refused for
    // its length on loading.
    if (!entry || !block || size < ProtocolConfigBlock::kMinimumSize || size > kParamBufferSize ||
        ProtocolConfigBlock::SizeOf(block) != size)
        return false;
    entry->param = QByteArray(static_cast<const char *>(block), size);
    // Only the stored copy is stamped; the caller's block stays as it was.
    StampSlot(entry->param, m_slotValue);
    return true;
}

bool cProtocolSettingStore::SaveFilterBlock(int id, const void *block, int size)
{
    Entry *entry = Find(id);
    if (!entry || !block || size < cProtocolFilter::kHeaderSize || size > kFilterBufferSize)
        return false;
    entry->filter = QByteArray(static_cast<const char *>(block), size);
    return true;
}

QByteArray cProtocolSettingStore::ParamBlock(int id) const
{
    const Entry *entry = Find(id);
    return entry ? entry->param : QByteArray();
}

int cProtocolSettingStore::ParamSize(int id) const
{
    const Entry *entry = Find(id);
    return entry ? entry->param.size() : 0;
}

QByteArray cProtocolSettingStore::FilterBlock(int id) const
{
    const Entry *entry = Find(id);
    return entry ? entry->filter : QByteArray();
}

int cProtocolSettingStore::CopyFilterBlock(int id, void *buffer, int capacity) const
{
    const Entry *entry = Find(id);
    // A buffer that is too small gets nothing rather than a part: a 300-byte block with a capacity
    // of 256 returns 0.
    if (!entry || entry->filter.isEmpty() || !buffer || capacity < entry->filter.size())
        return 0;
    std::memcpy(buffer, entry->filter.constData(), size_t(entry->filter.size()));
    return entry->filter.size();
}

int cProtocolSettingStore::ParamByte28(int id) const
{
    const Entry *entry = Find(id);
    if (!entry || entry->param.size() <= ProtocolConfigBlock::IncludeWaveformOffset)
        return 0;
    // Plain char may be signed, so without the cast a byte of 0xFF would come back as -1 instead
    // of 255.
    return quint8(entry->param[ProtocolConfigBlock::IncludeWaveformOffset]);
}

// Fills only what is missing, so repeated calls leave saved blocks and rows alone. Once a
// placeholder is made, HasParamAt answers true for the id although no real settings were saved.
void cProtocolSettingStore::EnsureBlocks(int id)
{
    Entry *entry = Find(id);
    if (!entry)
        return;
    if (entry->param.isEmpty()) {
        QByteArray buffer(kParamBufferSize, '\0');
        // Only the returned size is used; the bytes copied into the buffer are thrown away.
        const int size = ProtocolModule_GetParamBlock(m_module, buffer.data(), buffer.size());
        if (size >= ProtocolConfigBlock::kMinimumSize) {
            // A placeholder: zero size field, so no module takes it as a block,
            // but it carries the slot stamp and the include-waveform byte.
            entry->param = QByteArray(size, '\0');
            StampSlot(entry->param, m_slotValue);
        }
    }
    if (entry->filter.isEmpty()) {
        QByteArray buffer(kFilterBufferSize, '\0');
        const int size = ProtocolModule_GetFilterBlock(m_module, buffer.data(), buffer.size());
        if (size > 0)
            entry->filter = QByteArray(size, '\0');
    }
    // A flag of its own is needed because an empty row list is a valid saved state.
    if (!entry->hasStats) {
        ProtocolModule_StatRows(m_module, &entry->stats);
        entry->hasStats = true;
    }
}

bool cProtocolSettingStore::SaveStats(int id, const StatRowList &rows)
{
    Entry *entry = Find(id);
    if (!entry)
        return false;
    entry->stats = rows;
    entry->hasStats = true;
    return true;
}

bool cProtocolSettingStore::RestoreStats(int id, StatRowList *rows) const
{
    const Entry *entry = Find(id);
    if (!entry || !rows || !entry->hasStats)
        return false;
    *rows = entry->stats;
    return true;
}

// Ids, names, statistics and the slot value are not written as such. The id travels inside the
// parameter block, so an entry that has only a filter block cannot be matched on reading and is
// dropped there.
bool cProtocolSettingStore::Write(vXDataStream &stream) const
{
    stream << qint32(m_entries.size());
    for (const Entry &entry : m_entries) {
        stream << qint32(entry.param.size());
        if (!entry.param.isEmpty())
            stream.writeRawData(entry.param.constData(), entry.param.size());
        stream << qint32(entry.filter.size());
        if (!entry.filter.isEmpty())
            stream.writeRawData(entry.filter.constData(), entry.filter.size());
    }
    return !stream.hasError();
}

bool cProtocolSettingStore::Read(vXDataStream &stream, bool takeOtherIds)
{
    m_error.clear();
    qint32 count = 0;
    stream >> count;
    if (stream.hasError()) {
        m_error = QStringLiteral("The protocol settings are cut short.");
        return false;
    }
    // Checked before the vector is sized, so a damaged count cannot cause a huge or negative
    // allocation.
    if (count < 0 || count > kMaxProtocols) {
        m_error = QStringLiteral("The protocol settings claim %1 protocols.").arg(count);
        return false;
    }
    struct ReadEntry
    {
        QByteArray param;
        QByteArray filter;
    };
    QVector<ReadEntry> read(count);
    for (ReadEntry &entry : read) {
        qint32 size = 0;
        stream >> size;
        // Size 0 means no block; 1 to 63 cannot hold a header and is refused, as is anything above
        // 40960. This comes before ReadExactly allocates that many bytes.
        if (stream.hasError() || size < 0 || size > kParamBufferSize ||
            (size > 0 && size < ProtocolConfigBlock::kMinimumSize)) {
            m_error = QStringLiteral("A protocol's parameter block is damaged.");
            return false;
        }
        if (size > 0 && !ReadExactly(stream, entry.param, size)) {
            m_error = QStringLiteral("A protocol's parameter block is cut short.");
            return false;
        }
        stream >> size;
        if (stream.hasError() || size < 0 || size > kFilterBufferSize) {
            m_error = QStringLiteral("A protocol's filter block is damaged.");
            return false;
        }
        if (size > 0 && !ReadExactly(stream, entry.filter, size)) {
            m_error = QStringLiteral("A protocol's filter block is cut short.");
            return false;
        }
    }
    // Only a whole piece replaces anything.
    for (const ReadEntry &entry : read) {
        if (entry.param.isEmpty())
            continue;
        const qint32 id = ProtocolConfigBlock::Read<qint32>(entry.param.constData(),
                                                            ProtocolConfigBlock::ProtocolIdOffset);
        // Placeholders made by EnsureBlocks end here when read back, since their size field is 0,
        // and their filter block goes with them.
        if (ProtocolConfigBlock::SizeOf(entry.param.constData()) != entry.param.size()) {
            qInfo("Protocol settings of id %d dropped: the block's size field does not match its bytes", id);
            continue;
        }
        Entry *target = Find(id);
        if (!target && takeOtherIds && id != 0 && m_entries.size() < kMaxProtocols) {
            Entry added;
            added.id = id;
            m_entries.append(added);
            // Taken after the append, which may move the entries in memory.
            target = &m_entries.last();
        }
        // Id 0 needs its own test because Find(0) succeeds when the store has an entry whose id
        // was never set.
        if (!target || id == 0) {
            qInfo("Protocol settings of id %d dropped: the instrument does not offer it", id);
            continue;
        }
        // Both blocks are replaced together, even by an empty filter, so an old filter never stays
        // beside new parameters. If an id occurs twice in the piece, the later entry wins.
        target->param = entry.param;
        target->filter = entry.filter;
    }
    return true;
}
