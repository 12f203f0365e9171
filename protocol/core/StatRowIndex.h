#pragma once

#include <QHash>
#include <QtGlobal>

// Where the rows of a statistics list stand, by a key of the module's (an
// address with its form, a value): the rows stay in the order they first
// appeared, and a lookup does not walk the list.
class StatRowIndex
{
public:
    void Clear() { m_positions.clear(); }
    // The row position of a key, -1 when it has none.
    int Find(quint64 key) const { return m_positions.value(key, -1); }
    void Add(quint64 key, int position) { m_positions.insert(key, position); }
    int Count() const { return m_positions.size(); }

private:
    QHash<quint64, int> m_positions;
};
