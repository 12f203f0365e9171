#include "papage/core/PARecordColumns.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolFieldTable.h"

#include <algorithm>

PARecordColumns::PARecordColumns(QVector<Column> rows) : m_rows(std::move(rows))
{
    if (m_rows.size() > PAReportRecord::kFieldCount + 1)
        m_rows.resize(PAReportRecord::kFieldCount + 1);
}

PARecordColumns PARecordColumns::FromFieldTable(const ProtocolFieldInfo *rows)
{
    QVector<Column> columns;
    for (int i = 0; rows && i <= PAReportRecord::kFieldCount && rows[i].valueKind != 0; ++i)
        columns.append({rows[i].valueKind, rows[i].displayKind});
    return PARecordColumns(columns);
}

PARecordColumns PARecordColumns::FromModule(cProtocolModule *module)
{
    QVector<Column> columns;
    const int n = ProtocolModule_FieldCount(module);
    for (int i = 0; i < n; ++i)
        columns.append({ProtocolModule_FieldKind(module, i), ProtocolModule_FieldDisplayKind(module, i)});
    PARecordColumns out(columns);
    if (module)
        out.SetCodeNames([module](qint64 value) { return ProtocolModule_CodeName(module, value); });
    return out;
}

int PARecordColumns::FieldCount() const
{
    return std::max(0, std::min(int(m_rows.size()) - 1, int(PAReportRecord::kFieldCount)));
}

qint32 PARecordColumns::ValueKind(int field) const
{
    return field >= 0 && field + 1 < m_rows.size() ? m_rows[field + 1].valueKind : 0;
}

qint32 PARecordColumns::DisplayKind(int field) const
{
    return field >= 0 && field + 1 < m_rows.size() ? m_rows[field + 1].displayKind : 0;
}
