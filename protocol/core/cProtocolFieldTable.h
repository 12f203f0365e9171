#pragma once

#include "protocol/core/ProtocolFieldInfo.h"

#include <QString>
#include <QVector>

// A protocol's packet-table columns: a copy of the module's static field
// table up to its end row. A record has twelve fields, so at most thirteen
// rows (the time column and twelve fields) are taken; a table without an end
// row within that bound is cut there.
class cProtocolFieldTable
{
public:
    static constexpr int kMaxRows = 13;

    explicit cProtocolFieldTable(const ProtocolFieldInfo *rows);
    // The rows of another layout in place of the current ones, by the same
    // rule.
    void Assign(const ProtocolFieldInfo *rows);

    int Count() const { return m_rows.size(); }
    // Row i, or null outside 0..Count() - 1.
    const ProtocolFieldInfo *Row(int i) const;
    // The column name of row i (bounded by its 32-byte field); empty outside.
    QString Name(int i) const;
    // Index of the first row with the detail flag, 0 when none has it.
    int DetailField() const;

private:
    QVector<ProtocolFieldInfo> m_rows;
};
