#pragma once

#include "trigger/core/TrigRecord.h"

#include <QCoreApplication>
#include <QString>

#include <array>

class vXDataStream;

// The saved trigger record of every trigger type of a page, so that switching
// back to a type brings back its settings. Stored with the capture settings.
class TriggerRecordTable
{
    Q_DECLARE_TR_FUNCTIONS(TriggerRecordTable)
public:
    static constexpr int kSlotCount = 30;

    TriggerRecordTable();

    // Copies the record into the slot of its type; types outside 0 to 29 are
    // ignored.
    void Store(int type, const TrigRecord &record);
    // Copies the slot into the record but keeps the record's sample rate and
    // flag bits 1 to 3.
    void Load(int type, TrigRecord *record) const;
    const TrigRecord &Slot(int type) const { return m_slots[size_t(type)]; }

    // Slot count (int32), then every slot as a raw block.
    void Write(vXDataStream &out) const;
    // Reads the count and that many blocks, dropping blocks beyond the 30
    // slots; slots the section does not fill are zero afterwards. A count that is negative or larger than the bytes left (when
    // the stream knows its size) is refused before anything is read: false
    // with ErrorString(), the table unchanged.
    bool Read(vXDataStream &in, qint64 bytesLeft = -1);

    QString ErrorString() const { return m_error; }

private:
    std::array<TrigRecord, kSlotCount> m_slots;
    QString m_error;
};

// A table section without records (count 0): what a page converted from a
// protocol-analyzer capture carries; reading it gives an all-zero table.
void WriteEmptyTriggerTable(vXDataStream &out);
