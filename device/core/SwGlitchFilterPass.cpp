#include "device/core/SwGlitchFilterPass.h"

#include <algorithm>
#include <limits>

namespace {
constexpr qint64 kReleaseStep = 4096;
}

SwGlitchFilterPass::SwGlitchFilterPass(int bytesPerRow, const std::vector<int> &channels, double widthPs,
                                       Sink sink)
    : m_bytes(bytesPerRow), m_width(widthPs), m_sink(std::move(sink))
{
    for (int n : channels) {
        if (n >= 0 && n < 8 * bytesPerRow)
            m_channels.push_back(Channel{n / 8, quint8(1u << (n % 8))});
    }
}

bool SwGlitchFilterPass::Push(quint64 timestamp, const quint8 *row)
{
    if (m_failed)
        return false;
    const qint64 i = m_next++;
    m_times.push_back(timestamp);
    m_rows.insert(m_rows.end(), row, row + m_bytes);
    for (Channel &c : m_channels) {
        const bool level = row[c.byte] & c.bit;
        if (level != c.previous) {
            if (m_width > double(timestamp - c.edgeTime)) {
                // Too short: the rows since the edge take the level the
                // stable one replaced.
                for (qint64 r = std::max(c.edgeRow, m_first); r < i; ++r) {
                    quint8 &byte = m_rows[size_t((r - m_first) * m_bytes + c.byte)];
                    byte = c.stable ? quint8(byte & ~c.bit) : quint8(byte | c.bit);
                }
                c.edgeRow = i;
            } else {
                c.edgeRow = i;
                c.stable = level;
            }
            c.edgeTime = timestamp;
        }
        c.previous = level;
    }
    if (m_next - m_first < kReleaseStep)
        return true;
    // Rows before the earliest edge that a later edge could still reach are
    // final: a later edge comes at this time or after it.
    qint64 keepFrom = m_next;
    for (const Channel &c : m_channels) {
        if (m_width > double(timestamp - c.edgeTime))
            keepFrom = std::min(keepFrom, c.edgeRow);
    }
    if (!Release(keepFrom))
        return false;
    if (m_maxHeld >= 0 && qint64(m_rows.size() + m_times.size() * 8) > m_maxHeld) {
        m_heldTooMuch = true;
        m_failed = true;
        return false;
    }
    return true;
}

bool SwGlitchFilterPass::Release(qint64 upTo)
{
    std::vector<quint8> row(static_cast<size_t>(m_bytes));
    while (m_first < upTo) {
        std::copy(m_rows.begin(), m_rows.begin() + m_bytes, row.begin());
        if (!m_sink(m_times.front(), row.data())) {
            m_failed = true;
            return false;
        }
        m_times.pop_front();
        m_rows.erase(m_rows.begin(), m_rows.begin() + m_bytes);
        ++m_first;
    }
    return true;
}

bool SwGlitchFilterPass::Finish()
{
    return !m_failed && Release(m_next);
}
