#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/nand/core/NANDLayout.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

// The NAND display filter: rows by command byte, by two row-address
// ranges, by two busy-time ranges of the status-polled busy rows, by chip
// enable, rows with data, and repeated identical status reads. A hide pass
// hands the rows in store order: the repeated-status state lives here for
// the pass, and PrepareFilter starts it afresh.
class cNANDFilter : public cProtocolFilter
{
public:
    // The conditions of one pass, read from a block.
    struct Rules
    {
        bool active = false;
        bool cmdOn = false;
        bool cmdKeepListed = false;
        int cmdCount = 0;
        quint8 cmdCodes[NANDLayout::kMaxFilterCmds] = {};
        struct RowRange
        {
            bool fromOn = false, toOn = false, inside = false;
            qint64 from = 0, to = 0;
        } rows[2];
        bool dropData = false;
        bool unchangedStatus = false;
        struct BusyRange
        {
            bool fromOn = false, toOn = false, inside = false;
            double from = 0, to = 0;
        } busy[2];
        int ceTest = -1; // the highest chip enable whose condition is set
    };
    // What a row shows to the filter.
    struct RowView
    {
        QString command;     // the code text of value 1
        QByteArray row;      // value 2, a number value
        QByteArray data;     // value 4
        QString information; // value 6
        quint32 ceMask = 0;  // chip enables of the row (bit 0 = CE1)
    };
    // The repeated-status state of a pass.
    struct StatusState
    {
        bool seen = false;
        bool droppedLast = false;
        QByteArray status;
    };

    explicit cNANDFilter(cProtocolModule *owner);

    // No block: the block is zeroed with its size word (true); otherwise a
    // stored block of exactly 488 bytes replaces it, else nothing changes
    // (false).
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool PrepareFilter() override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // The text of a command column value; none: the module's (slot 17).
    void SetCodeNamer(std::function<QString(quint32)> namer) { m_namer = std::move(namer); }

    static Rules ReadRules(const quint8 *block, int size);
    static bool Passes(const Rules &rules, const RowView &row, StatusState &state);
    // The microseconds between "=" and the next "u" of a status-polled busy
    // text, -1 when it has none.
    static double BusyMicroseconds(const QString &text);

private:
    RowView ViewOf(const PAReportRecord &record) const;

    quint8 m_block[NANDLayout::kFilterSize] = {};
    std::function<QString(quint32)> m_namer;
    Rules m_rules;
    bool m_rulesTaken = false;
    mutable StatusState m_status;
};
