/*
 * Decides which cursors a press moves and turns typed search input into values. The selected
 * cursor and the new-group flag carry over between presses: GroupMove reads and clears the flag,
 * while SingleMove, StartNewGroup and a matching CursorMoved set it again. The parsing and list
 * functions are static and use neither.
 */
#include "page/core/CursorMoveRules.h"

#include "trigger/core/ValuePattern.h"
#include "waveform/core/CHINFO.h"

#include <algorithm>
#include <cmath>

void CursorMoveRules::Select(int cursor)
{
    if (cursor >= 0 && cursor < kCursors)
        m_selected = cursor;
}

CursorMoveRules::Move CursorMoveRules::SingleMove()
{
    m_newGroup = true;
    return Move{m_selected, m_selected, 1};
}

CursorMoveRules::Move CursorMoveRules::GroupMove(int spinCount)
{
    // Select keeps m_selected at 25 or below, so the upper bound is at least 1, as std::clamp
    // requires. With cursor 24 selected, a spin count of 5 becomes 2.
    const int count = std::clamp(spinCount, 1, kCursors - m_selected);
    // With cursor 5 selected and a count of 3, the first press anchors at 5 and the next at 7.
    const int anchor = m_newGroup ? m_selected : m_selected + count - 1;
    m_newGroup = false;
    return Move{anchor, m_selected, count};
}

void CursorMoveRules::CursorMoved(int index, int spinCount)
{
    if (index >= m_selected && index <= m_selected + spinCount)
        m_newGroup = true;
}

bool CursorMoveRules::ReadTimeValue(const QString &text, int unit, quint64 *ps)
{
    static const double kScale[] = {1.0, 1e3, 1e6, 1e9, 1e12};
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || unit < 0 || unit >= int(sizeof kScale / sizeof kScale[0]))
        return false;
    // "1.5" in unit 2 becomes 1500000 ps. The bound below is 2^63, so llround cannot overflow.
    const double value = number * kScale[unit];
    // The area takes signed picoseconds for pulse widths: keep within them.
    if (!std::isfinite(value) || value < 0 || value >= 9.2233720368547758e18)
        return false;
    if (ps)
        *ps = quint64(std::llround(value));
    return true;
}

CursorMoveRules::ValueRequest CursorMoveRules::BuildValueRequest(int kind, int channels, const QString &text,
                                                                 quint64 *value, quint64 *mask)
{
    if (text.isEmpty())
        return ValueRequest::Rejected;
    if (kind == LABEL_DECODE)
        return ValueRequest::Text;
    if (kind != LABEL_CHANNEL && kind != LABEL_BUS)
        return ValueRequest::Nothing;
    if (channels < 1)
        return ValueRequest::Rejected;
    // The width is capped at kMaxBits. The value and mask are filled only when Value is returned.
    ValuePattern pattern = ValuePattern::AllDontCare(std::min(channels, ValuePattern::kMaxBits));
    if (!ParseValuePattern(pattern, text.toLatin1().constData()))
        return ValueRequest::Rejected;
    pattern.ToValueMask(value, mask);
    return ValueRequest::Value;
}

QVector<CursorMoveRules::Entry> CursorMoveRules::ChannelEntries(const QVector<Label> &labels)
{
    QVector<Entry> entries;
    for (const Label &l : labels) {
        if (l.kind == LABEL_DSO)
            continue;
        for (int c : l.channels)
            entries.append({QStringLiteral("%1(CH %2)").arg(l.name).arg(c), c});
    }
    return entries;
}

QVector<CursorMoveRules::Entry> CursorMoveRules::LabelEntries(const QVector<Label> &labels, bool pulseSearch)
{
    QVector<Entry> entries;
    for (int i = 0; i < labels.size(); ++i) {
        const int kind = labels[i].kind;
        if (kind == LABEL_DSO || (pulseSearch && kind == LABEL_DECODE))
            continue;
        // The data is the index in the full label list, not the entry's position: after a skipped
        // label 0, the first entry carries 1.
        entries.append({labels[i].name, i});
    }
    return entries;
}
