#pragma once

#include <QHash>
#include <QtGlobal>

#include <algorithm>

// Where the rows of a statistics list stand, by a key of the module's (an
// address with its form, a value): the rows stay in the order they first
// appeared, and a lookup does not walk the list. Keys below 256 (a byte
// value) are looked up in a table, the others in a hash.
class StatRowIndex
{
public:
    StatRowIndex() { Clear(); }

    void Clear()
    {
        std::fill(std::begin(m_small), std::end(m_small), -1);
        m_positions.clear();
        m_count = 0;
    }
    // The row position of a key, -1 when it has none.
    int Find(quint64 key) const { return key < kSmall ? m_small[key] : m_positions.value(key, -1); }
    void Add(quint64 key, int position)
    {
        if (key < kSmall) {
            if (m_small[key] < 0)
                ++m_count;
            m_small[key] = position;
            return;
        }
        if (!m_positions.contains(key))
            ++m_count;
        m_positions.insert(key, position);
    }
    int Count() const { return m_count; }

private:
    static constexpr quint64 kSmall = 256;
    int m_small[kSmall];
    QHash<quint64, int> m_positions;
    int m_count = 0;
};
