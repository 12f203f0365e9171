#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/uhsii/core/UHSIILayout.h"

#include <QtGlobal>

// The UHS-II display filter over the 84-byte block the filter panel edits:
// link-symbol rows by symbol and lane, repeated rows, CM-TRAN and SD-TRAN
// packet rows by kind (native messages by their category and index byte)
// and the VDD status rows. A lane kind with the error mark (0x80) matches
// no kind. A hide pass reads the rules as PrepareFilter took them and
// hands the rows in store order: a repeat is judged against the row handed
// before, and PrepareFilter starts the comparison afresh.
class cUHSIIFilter : public cProtocolFilter
{
public:
    // The rules of one pass, read from a block.
    struct Rules
    {
        bool active = false;
        bool lssOn = false;
        bool lssHide[UHSIILayout::kLssSymbols] = {};
        quint8 lssLane[UHSIILayout::kLssSymbols] = {};
        bool hideRepeats = false;
        bool cmTranOn = false;
        bool cmTranHide[UHSIILayout::kCmTranEntries] = {};
        bool sdTranOn = false;
        bool sdTranHide[UHSIILayout::kSdTranEntries] = {};
        bool hideVdd1 = false;
        bool hideVdd2 = false;
    };

    explicit cUHSIIFilter(cProtocolModule *owner);

    // No block: the block is zeroed with its size word (true); otherwise a
    // stored block of exactly 84 readable bytes with that size word
    // replaces it, else nothing changes (false).
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool PrepareFilter() override;
    bool RecordPasses(const PAReportRecord &record) const override;

    static Rules ReadRules(const quint8 *block, int size);
    // Whether a row with these lane kinds, raw-data value and event text
    // passes; `previous` holds the lane kinds of the row before, or null
    // for the first row of a pass.
    static bool Passes(const Rules &rules, int host, int card, const QByteArray &data, const QString &event,
                       const int *previous);

private:
    quint8 m_block[UHSIILayout::kFilterSize] = {};
    Rules m_rules;
    bool m_rulesTaken = false;
    // The kinds of the row handed before, for the repeat rule.
    mutable int m_previous[2] = {0, 0};
    mutable bool m_hasPrevious = false;
};
