#pragma once

#include "protocol/core/cProtocolFilter.h"
#include "protocol/svid/core/SVIDLayout.h"

#include <QString>
#include <QtGlobal>

// The SVID display filter over its 144-byte block: up to eight conditions
// on a transaction row's VR address, command and acknowledge, each value a
// list index (0 any, else the value + 1); the rows that match a condition
// are shown or hidden as the mode byte says. A row without a Command text
// (a VCC row, a page note) matches only a condition whose three values are
// any. A stored count is read clamped to 0-8, and a value outside its list
// is kept as stored and never matches.
class cSVIDFilter : public cProtocolFilter
{
public:
    // Offsets of the block.
    enum Offset : int
    {
        kEnabledOffset = 4,    // byte
        kModeOffset = 40,      // byte: 1 show the matching rows, 0 hide them
        kCountOffset = 44,     // int32
        kAddressesOffset = 48, // 8 x int32
        kCommandsOffset = 80,  // 8 x int32
        kAcksOffset = 112,     // 8 x int32
    };
    // The lists' sizes, "---" (any) included: addresses 0-F, the commands
    // with a name (00h-13h), the four acknowledge codes.
    static constexpr int kAddressChoices = 1 + SVIDLayout::kAddressCount;
    static constexpr int kCommandChoices = 1 + SVIDLayout::kNamedCommandCount;
    static constexpr int kAckChoices = 5;

    struct Condition
    {
        qint32 address = 0;
        qint32 command = 0;
        qint32 ack = 0;
        bool operator==(const Condition &o) const
        {
            return address == o.address && command == o.command && ack == o.ack;
        }
    };
    // What a row offers the conditions; `decoded` is false for a row
    // without a Command text.
    struct RowKey
    {
        bool decoded = false;
        int address = 0;
        int command = 0;
        int ack = 0;
    };

    explicit cSVIDFilter(cProtocolModule *owner);

    // Without a stored block the filter is reset (zeros, size 144); a stored
    // block of another size is refused and the block kept.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // The key of a row; see RowKey.
    static RowKey ReadRow(const PAReportRecord &record);
    // The command code of a Command text: the hexadecimal digits between
    // its last "(" and the ")" after it, a trailing "h" dropped, or the
    // whole text when it has no "("; -1 when they read as no number.
    static int CommandCode(const QString &text);
    static bool Matches(const Condition &condition, const RowKey &row);

    // For the panel, which holds BlockLock() to write.
    void SetEnabled(bool on);
    bool Enabled() const;
    void SetShowMatched(bool show);
    bool ShowMatched() const;
    // Stored as given, read clamped to 0-8.
    void SetConditionCount(int count);
    int ConditionCount() const;
    // Conditions 0-7; others are ignored (an all-any condition is read).
    void SetCondition(int index, const Condition &condition);
    Condition ConditionAt(int index) const;

private:
    static int ClampedCount(const quint8 *block);
    static Condition ReadCondition(const quint8 *block, int index);

    quint8 m_block[SVIDLayout::kFilterSize] = {};
};
