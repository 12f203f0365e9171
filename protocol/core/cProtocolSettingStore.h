#pragma once

#include "protocol/core/PTC_STAT.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class cProtocolModule;
class vXDataStream;

// A page's settings of every protocol its instrument offers (at most 32):
// per protocol id its name, its saved parameter block, its saved filter
// block and its saved statistics rows. The page file holds the blocks; an
// entry is matched to a protocol by the id inside its parameter block.
//
// An id the store does not hold is answered with false, 0 or an empty
// block, and nothing changes.
class cProtocolSettingStore
{
public:
    static constexpr int kMaxProtocols = 32;
    // The buffers the module's blocks are copied through.
    static constexpr int kParamBufferSize = 40960;
    static constexpr int kFilterBufferSize = 32768;

    // `count` entries (clamped to 0..32), each with id 0, no name, no blocks
    // and no statistics.
    cProtocolSettingStore(cProtocolModule *module, int count);
    cProtocolSettingStore(const cProtocolSettingStore &other);
    cProtocolSettingStore &operator=(const cProtocolSettingStore &other);
    // A deep copy bound to another module.
    static cProtocolSettingStore CopyConstruct(cProtocolModule *module, const cProtocolSettingStore &source);
    void Assign(const cProtocolSettingStore &source) { *this = source; }
    ~cProtocolSettingStore();

    int Count() const { return m_entries.size(); }
    cProtocolModule *Module() const { return m_module; }
    int IndexOf(int id) const;
    int IdAt(int i) const;
    void SetIdAt(int i, int id);
    QString NameAt(int i) const;
    void SetNameAt(int i, const QString &name);
    int SlotIndex() const { return m_slotValue; }
    void SetSlotIndex(int value) { m_slotValue = value; }

    // Whether a parameter block is saved for the id; `index` gets the id's
    // index (-1 when the store does not hold it).
    bool HasParamAt(int id, int *index = nullptr) const;
    // Copies the block, stamping the slot value at byte 52. False for an
    // absent id, a null block, a size below 64 or a size field that differs
    // from `size`.
    bool SaveParamBlock(int id, const void *block, int size);
    // Copies the block unchanged; false for an absent id, a null block or a
    // size below the filter header.
    bool SaveFilterBlock(int id, const void *block, int size);
    // The saved blocks (empty when none).
    QByteArray ParamBlock(int id) const;
    int ParamSize(int id) const;
    QByteArray FilterBlock(int id) const;
    // Copies the filter block into a buffer of `capacity` bytes; its size,
    // 0 when there is none or it does not fit.
    int CopyFilterBlock(int id, void *buffer, int capacity) const;
    // The include-waveform byte of the saved parameter block (0 when none).
    int ParamByte28(int id) const;

    // Creates what the id's entry lacks, from the module's current
    // protocol: a zeroed parameter block of the module's size stamped with
    // the slot value, a zeroed filter block of the module's filter size (none
    // when that is 0), and a copy of the module's statistics rows.
    void EnsureBlocks(int id);
    bool SaveStats(int id, const StatRowList &rows);
    bool RestoreStats(int id, StatRowList *rows) const;

    // The page-file piece: the entry count, then per entry the parameter
    // block size and bytes and the filter block size and bytes (0 = none).
    bool Write(vXDataStream &stream) const;
    // Reads the piece. Entries without a parameter block, entries of ids the
    // store does not hold and blocks whose size field differs from their
    // byte count are dropped (and logged). False, with ErrorString() and
    // every block as it was, when the piece is damaged: a read failure or an
    // absurd count or size. takeOtherIds: entries of ids the store does not
    // hold join it (without a name, up to 32 entries), as a page that knows
    // no instrument keeps every protocol's settings of its file.
    bool Read(vXDataStream &stream, bool takeOtherIds = false);
    QString ErrorString() const { return m_error; }

private:
    struct Entry
    {
        int id = 0;
        QString name;
        QByteArray param;
        QByteArray filter;
        bool hasStats = false;
        StatRowList stats;
    };
    const Entry *Find(int id) const;
    Entry *Find(int id);

    cProtocolModule *m_module;
    QVector<Entry> m_entries;
    int m_slotValue = 0;
    QString m_error;
};
