#include "protocol/modbus/core/cMODBUSStat.h"

#include <QMutexLocker>

namespace {
PTC_STAT Row(qint16 id, const char *name)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = 0;
    row.SetName(QString::fromLatin1(name));
    row.transactions = 0;
    row.bytes = 0;
    return row;
}

constexpr size_t kRequestPosition = 0;
constexpr size_t kResponsePosition = 3;
} // namespace

cMODBUSStat::cMODBUSStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    ResetRows();
}

void cMODBUSStat::ResetRows()
{
    QMutexLocker lock(&Mutex());
    BuildTree();
}

void cMODBUSStat::BuildTree()
{
    StatRowList &rows = WorkingRows();
    rows.clear();
    for (qint16 line : {qint16(RequestRow), qint16(ResponseRow)}) {
        rows.push_back(Row(line, line == RequestRow ? "Request" : "Response"));
        PTC_STAT addr = Row(AddrRow, "Addr");
        addr.children.push_back(Row(AddrValueRow, "Addr"));
        rows.push_back(addr);
        PTC_STAT function = Row(FunctionRow, "Function");
        function.children.push_back(Row(FunctionRow, "Function"));
        rows.push_back(function);
    }
}

bool cMODBUSStat::HasTree()
{
    const StatRowList &rows = WorkingRows();
    return rows.size() == 6 && rows[kRequestPosition].id == RequestRow && rows[kResponsePosition].id == ResponseRow &&
           rows[kRequestPosition].bytes >= 0 && rows[kResponsePosition].bytes >= 0;
}

void cMODBUSStat::CountCharacters(int request, int response)
{
    QMutexLocker lock(&Mutex());
    // Rows of another shape (restored from elsewhere) cannot take the
    // counts: the tree starts again.
    if (!HasTree())
        BuildTree();
    StatRowList &rows = WorkingRows();
    rows[kRequestPosition].bytes += request;
    rows[kResponsePosition].bytes += response;
}
