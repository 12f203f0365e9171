/*
 * Decides which decoded LIN rows the display hides, from a small block of flags and values. The
 * panel side sets one flag and one value per entry through SetHides, and RecordPasses compares
 * them with the row's already formatted identifier text and its data bytes. A row is hidden as
 * soon as one enabled entry matches, so the entries combine as alternatives. Identifier matching
 * depends on the decoder's exact text layout, and a change there must be made here too.
 */
#include "protocol/lin/core/cLINFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

using namespace LINLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Both arrays are indexed by Entry, so their order must be identifier, PID, data.
const int kFlagOffsets[] = {kHideIdOffset, kHidePidOffset, kHideDataOffset};
const int kValueOffsets[] = {kIdValueOffset, kPidValueOffset, kDataValueOffset};

int HexDigit(QChar c)
{
    const ushort u = c.toUpper().unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Two characters read as one hexadecimal byte.
bool ParsePair(QChar first, QChar second, quint8 *value)
{
    const int high = HexDigit(first);
    const int low = HexDigit(second);
    if (high < 0 || low < 0)
        return false;
    *value = quint8(high * 16 + low);
    return true;
}
} // namespace

cLINFilter::cLINFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cLINFilter::ParseEntry(const QString &text, quint8 *value)
{
    quint8 parsed = 0;
    // The length test must come first, since the two characters are indexed directly. "3Cx" gives
    // 0x3C, while "3" is refused.
    if (text.size() < 2 || !ParsePair(text[0], text[1], &parsed))
        return false;
    if (value)
        *value = parsed;
    return true;
}

bool cLINFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    if (b[kHideIdOffset] || b[kHidePidOffset]) {
        // The row's "%1 (%2)": identifier at 0-1, PID at 4-5.
        const QString text = record.values[IdField].toString();
        // A text such as "3d (7d)" has exactly seven characters; the test keeps positions 4 and 5
        // in range.
        if (text.size() >= 7) {
            quint8 id = 0;
            quint8 pid = 0;
            if (b[kHideIdOffset] && ParsePair(text[0], text[1], &id) && id == Block::Read<quint32>(b, kIdValueOffset))
                return false;
            if (b[kHidePidOffset] && ParsePair(text[4], text[5], &pid) &&
                pid == Block::Read<quint32>(b, kPidValueOffset))
                return false;
        }
    }
    if (b[kHideDataOffset]) {
        // Form byte, then the data bytes (the checksum is its own value).
        const QByteArray data = record.values[DataField].toByteArray();
        const char wanted = char(quint8(Block::Read<quint32>(b, kDataValueOffset)));
        // The search starts at index 1 because a match on the form byte would hide rows by format
        // rather than by content.
        if (data.size() > 1 && data.indexOf(wanted, 1) >= 0)
            return false;
    }
    return true;
}

bool cLINFilter::Hides(Entry entry) const
{
    return entry >= 0 && entry < EntryCount && m_block[kFlagOffsets[entry]] != 0;
}

quint32 cLINFilter::Value(Entry entry) const
{
    return entry >= 0 && entry < EntryCount ? Block::Read<quint32>(m_block, kValueOffsets[entry]) : 0;
}

void cLINFilter::SetHides(Entry entry, bool hides, quint32 value)
{
    if (entry < 0 || entry >= EntryCount)
        return;
    m_block[kFlagOffsets[entry]] = hides ? 1 : 0;
    if (hides)
        Block::Write<quint32>(m_block, kValueOffsets[entry], value);
}

QString cLINFilter::Text(Entry entry) const
{
    return entry >= 0 && entry < EntryCount ? m_texts[entry] : QString();
}

void cLINFilter::SetText(Entry entry, const QString &text)
{
    if (entry >= 0 && entry < EntryCount)
        m_texts[entry] = text;
}
