#pragma once

#include "protocol/core/InOrderPacketContext.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/espi/core/ESPILayout.h"

#include <QByteArray>
#include <QtGlobal>

// The eSPI display filter over its 288-byte block: up to ten conditions on
// a transaction's command or cycle type and address, shown or hidden as the
// mode byte says, the Alert rows and the detail rows hidden on their own. A
// transaction's key is on its first row only, so the later rows (response,
// details) follow the verdict its first row got (the rows come in store
// order); rows before any key are hidden while a condition or "Hide Alert"
// is set.
class cESPIFilter : public cProtocolFilter
{
public:
    struct Condition
    {
        qint32 item = 0;    // 0-33: a command (0-16) or cycle type (17-33)
        qint32 compare = 0; // ESPILayout::Compare
        quint64 first = 0;
        quint64 second = 0;
    };
    // A transaction's key as its first row carries it.
    struct Key
    {
        quint16 opcode = ESPILayout::kNoCode;
        quint16 cycleType = ESPILayout::kNoCode;
        quint8 response = ESPILayout::kNoResponse;
        quint64 address = 0;
    };

    explicit cESPIFilter(cProtocolModule *owner);

    // Without a stored block the filter is cleared (off, no condition); a
    // stored block of another size is refused.
    bool LoadBlock(const void *stored, qint32 byteCount) override;
    // A new hide pass starts outside any transaction.
    bool PrepareFilter() override;
    bool RecordPasses(const PAReportRecord &record) const override;

    // The key of a row's first value; false for a row without one.
    static bool ReadKey(const PAReportRecord &record, Key *key);
    // Whether a condition holds for a key; an item outside 0-33 or a
    // comparison outside 0-6 never holds.
    static bool Matches(const Condition &condition, const Key &key);

    // For the panel, which holds BlockLock() to write. The count is stored
    // as given and read clamped to 0-10.
    void SetEnabled(bool on);
    bool Enabled() const;
    void SetShowMatched(bool show);
    bool ShowMatched() const;
    void SetHideDetail(bool hide);
    bool HideDetail() const;
    void SetHideAlert(bool hide);
    bool HideAlert() const;
    void SetConditionCount(int count);
    int ConditionCount() const;
    // Conditions 0-9; others are ignored (an empty condition is read).
    void SetCondition(int index, const Condition &condition);
    Condition ConditionAt(int index) const;

private:
    static int ClampedCount(const quint8 *block);
    static Condition ReadCondition(const quint8 *block, int index);
    // The verdict of a transaction by its key.
    static bool KeyPasses(const quint8 *block, const Key &key, bool alertRow);

    quint8 m_block[ESPILayout::kFilterSize] = {};
    // The verdict of the transaction whose rows the pass is in.
    mutable InOrderPacketContext<bool> m_packet;
};
