#pragma once

#include <QMutex>
#include <QtGlobal>

#include <memory>
#include <vector>

class cProtocolModule;
struct PAReportRecord;

// The base of every protocol's display filter. It owns the filter block
// (kept inside the filter object, right behind this base): int32 size, int32
// active word (0 = off), then the protocol's filter settings. Modules are
// deleted through this base.
class cProtocolFilter
{
public:
    static constexpr int kSizeOffset = 0;
    static constexpr int kActiveOffset = 4;
    static constexpr int kHeaderSize = 8;

    // The block is kept by the module's class, so it is reset (ResetBlock)
    // once that class is built; the module table's create does it.
    cProtocolFilter(cProtocolModule *owner, void *block, int blockSize);
    virtual ~cProtocolFilter();

    cProtocolFilter(const cProtocolFilter &) = delete;
    cProtocolFilter &operator=(const cProtocolFilter &) = delete;

    // Takes a stored block of exactly this block's size whose size field
    // lies within its `byteCount` readable bytes; false otherwise, nothing
    // changed.
    virtual bool LoadBlock(const void *stored, qint32 byteCount);
    // Whether the filter is to be applied; every protocol's filter says yes
    // and tests the active word per record. Called on the page's thread
    // before a hide pass: it takes the copy of the block that the pass's row
    // test reads (PreparedBlock), under the block's lock, so the panel can
    // edit the block while the pass runs.
    virtual bool PrepareFilter();
    // Whether a record passes; a filter that is off passes every record.
    virtual bool RecordPasses(const PAReportRecord &record) const = 0;

    // The whole block into a buffer of at least the block's size; 0 else.
    int GetBlock(void *buffer, int length) const;
    void ResetBlock();
    // The block as the last PrepareFilter took it; the live block before the
    // first. The copy stays valid while the caller holds it.
    std::shared_ptr<const std::vector<quint8>> PreparedBlock() const;
    // Held by whoever writes the block while a hide pass may run (the
    // panels' apply and clear, loads and resets).
    QMutex &BlockLock() const { return m_lock; }
    qint32 IsActive() const;
    void SetActive(qint32 active);
    quint8 *Block() { return m_block; }
    const quint8 *Block() const { return m_block; }
    int BlockSize() const { return m_blockSize; }
    cProtocolModule *Owner() const { return m_owner; }

private:
    quint8 *m_block;
    int m_blockSize;
    cProtocolModule *m_owner;
    mutable QMutex m_lock;
    std::shared_ptr<const std::vector<quint8>> m_prepared;
};
