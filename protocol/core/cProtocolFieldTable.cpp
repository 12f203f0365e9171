#include "protocol/core/cProtocolFieldTable.h"

#include <cstring>

cProtocolFieldTable::cProtocolFieldTable(const ProtocolFieldInfo *rows)
{
    if (!rows)
        return;
    for (int i = 0; i < kMaxRows && rows[i].valueKind != 0; ++i)
        m_rows.append(rows[i]);
}

void cProtocolFieldTable::Assign(const ProtocolFieldInfo *rows)
{
    m_rows.clear();
    for (int i = 0; rows && i < kMaxRows && rows[i].valueKind != 0; ++i)
        m_rows.append(rows[i]);
}

const ProtocolFieldInfo *cProtocolFieldTable::Row(int i) const
{
    return i >= 0 && i < m_rows.size() ? &m_rows[i] : nullptr;
}

QString cProtocolFieldTable::Name(int i) const
{
    const ProtocolFieldInfo *row = Row(i);
    if (!row)
        return QString();
    return QString::fromLatin1(row->name, int(strnlen(row->name, sizeof(row->name))));
}

int cProtocolFieldTable::DetailField() const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].detail)
            return i;
    }
    return 0;
}
