/*
 * Decides which decoded report rows stay visible under the user's filter settings. The settings
 * live in a byte block, which is parsed into a Rules value and then tested against a row's host
 * kind, card kind, raw data and event text. Rules only ever hide: a row passes unless an enabled
 * rule matches it. Preparing the filter parses the block once and clears the remembered previous
 * row; rows must then be judged in report order, because the repeat rule compares neighbours.
 */
#include "protocol/uhsii/core/cUHSIIFilter.h"

#include "protocol/core/PAReportRecord.h"

#include <QByteArray>
#include <QString>

using namespace UHSIILayout;

namespace {
// The raw-data value's byte 8: packet byte 2 (form 3, four key bytes,
// form 1, then the packet), a native message's category and index.
constexpr int kMessageByteAt = 8;

enum LaneMode
{
    EitherLane = 0,
    BothLanes = 1,
    HostLane = 2,
    CardLane = 3,
};

// Whether a lane kind shows link symbol s (SYN .. DIDL, then SDB/EDB).
bool ShowsSymbol(int kind, int s)
{
    // The last symbol entry covers two kinds: Syn + s matches SDB, and the extra test adds EDB.
    // The sum relies on the kinds being numbered in the same order as the filter entries.
    return kind == Syn + s || (s == kLssSymbols - 1 && kind == Edb);
}

bool HidesSymbol(quint8 mode, bool host, bool card)
{
    switch (mode) {
    case BothLanes:
        // A symbol seen on just one lane stays visible in this mode.
        return host && card;
    case HostLane:
        return host;
    case CardLane:
        return card;
    default:
        // A stored mode the panel never writes reads as either lane.
        return host || card;
    }
}

// Whether a message byte is hidden by CM-TRAN entry j (4 AMSG, 5 FCREQ,
// 6 FCRDY, 7 STAT).
bool HidesMessage(int j, quint8 byte)
{
    // The top three bits are the category, so AMSG covers 0x80 to 0x9F.
    const int category = byte >> 5;
    if (j == 4)
        return category == 4;
    // Bit 4 is ignored: 0x12 has category 0 and low nibble 2, so it matches entry 7 (STAT), just
    // as 0x02 does.
    return category == 0 && (byte & 0x0F) == j - 5;
}

// An empty kind (a status row's) reads as 0.
int KindOf(const QVariant &value)
{
    return value.toInt();
}
} // namespace

cUHSIIFilter::cUHSIIFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cUHSIIFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    // With nothing stored the block is reset, and this counts as a successful load.
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

cUHSIIFilter::Rules cUHSIIFilter::ReadRules(const quint8 *b, int size)
{
    Rules r;
    // A missing or short block yields default rules, so no offset below is read past the end.
    if (!b || size < kFilterSize)
        return r;
    r.active = b[kFilterActiveOffset] != 0;
    r.lssOn = b[kLssFilterOnOffset] != 0;
    for (int s = 0; s < kLssSymbols; ++s) {
        r.lssHide[s] = b[kLssHideOffset + s] != 0;
        r.lssLane[s] = b[kLssLaneOffset + s];
    }
    r.hideRepeats = b[kHideRepeatsOffset] != 0;
    r.cmTranOn = b[kCmTranFilterOnOffset] != 0;
    for (int j = 0; j < kCmTranEntries; ++j)
        r.cmTranHide[j] = b[kCmTranHideOffset + j] != 0;
    r.sdTranOn = b[kSdTranFilterOnOffset] != 0;
    for (int j = 0; j < kSdTranEntries; ++j)
        r.sdTranHide[j] = b[kSdTranHideOffset + j] != 0;
    r.hideVdd1 = b[kHideVdd1Offset] != 0;
    r.hideVdd2 = b[kHideVdd2Offset] != 0;
    return r;
}

bool cUHSIIFilter::Passes(const Rules &r, int host, int card, const QByteArray &data, const QString &event,
                          const int *previous)
{
    if (!r.active)
        return true;
    if (r.lssOn) {
        // Only the two kinds are compared, so rows with different data still count as repeats.
        if (r.hideRepeats && previous && previous[0] == host && previous[1] == card)
            return false;
        for (int s = 0; s < kLssSymbols; ++s) {
            if (r.lssHide[s] && HidesSymbol(r.lssLane[s], ShowsSymbol(host, s), ShowsSymbol(card, s)))
                return false;
        }
    }
    if (r.cmTranOn) {
        for (int j = 0; j < 4; ++j) {
            if (r.cmTranHide[j] && (host == CcmdN + j || card == CcmdN + j))
                return false;
        }
        if (host == MsgN || card == MsgN) {
            // A row without the byte (a cut packet) is no message of any
            // of the four kinds.
            if (data.size() > kMessageByteAt) {
                const quint8 byte = quint8(data.at(kMessageByteAt));
                for (int j = 4; j < kCmTranEntries; ++j) {
                    if (r.cmTranHide[j] && HidesMessage(j, byte))
                        return false;
                }
            }
        }
    }
    if (r.sdTranOn) {
        for (int j = 0; j < 4; ++j) {
            if (r.sdTranHide[j] && (host == CcmdS + j || card == CcmdS + j))
                return false;
        }
    }
    if (r.hideVdd1 && event.contains(QLatin1String("VDD1")))
        return false;
    if (r.hideVdd2 && event.contains(QLatin1String("VDD2")))
        return false;
    return true;
}

bool cUHSIIFilter::PrepareFilter()
{
    cProtocolFilter::PrepareFilter();
    const auto block = PreparedBlock();
    m_rules = ReadRules(block->data(), int(block->size()));
    m_rulesTaken = true;
    // Keeps the first row of a new pass from being compared with the last row of the one before.
    m_hasPrevious = false;
    return true;
}

bool cUHSIIFilter::RecordPasses(const PAReportRecord &record) const
{
    const int host = KindOf(record.values[HostField]);
    const int card = KindOf(record.values[CardField]);
    const int *previous = m_hasPrevious ? m_previous : nullptr;
    bool passes = true;
    const auto judge = [&](const Rules &rules) {
        if (!rules.active)
            return true;
        const QVariant &data = record.values[DataField];
        const QVariant &event = record.values[EventField];
        // Values of another type become empty, so the message and VDD rules cannot match them.
        return Passes(rules, host, card,
                      data.type() == QVariant::ByteArray ? data.toByteArray() : QByteArray(),
                      event.type() == QVariant::String ? event.toString() : QString(), previous);
    };
    if (m_rulesTaken) {
        passes = judge(m_rules);
    } else {
        const auto block = PreparedBlock();
        passes = judge(ReadRules(block->data(), int(block->size())));
    }
    // Stored even when the row was hidden, so in a run A A A only the first can show. Judging one
    // row twice would make it its own repeat.
    m_previous[0] = host;
    m_previous[1] = card;
    m_hasPrevious = true;
    return passes;
}
