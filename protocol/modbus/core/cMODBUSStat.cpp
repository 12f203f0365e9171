/*
 * Builds and feeds a fixed table of six top-level rows, three for the request line and three for
 * the response line. ResetRows rebuilds the table, and Count adds the decoder's batches to the two
 * line rows. BuildTree and HasTree take no lock themselves, so their callers hold RowsLock across
 * the check and the update.
 */
#include "protocol/modbus/core/cMODBUSStat.h"

namespace {
// Positions in the order BuildTree pushes the rows: line, Addr, Function, then the same for the
// response line, which therefore starts at 3. A change to that order has to be made here and in
// HasTree too.
constexpr size_t kRequestPosition = 0;
constexpr size_t kResponsePosition = 3;
} // namespace

cMODBUSStat::cMODBUSStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

void cMODBUSStat::ResetRows()
{
    RowsLock lock(*this);
    BuildTree();
}

void cMODBUSStat::BuildTree()
{
    StatRowList &rows = WorkingRows();
    rows.clear();
    for (qint16 line : {qint16(RequestRow), qint16(ResponseRow)}) {
        rows.push_back(StatRow_Zeroed(line, line == RequestRow ? QStringLiteral("Request") : QStringLiteral("Response")));
        PTC_STAT addr = StatRow_Zeroed(AddrRow, QStringLiteral("Addr"));
        addr.children.push_back(StatRow_Zeroed(AddrValueRow, QStringLiteral("Addr")));
        rows.push_back(addr);
        PTC_STAT function = StatRow_Zeroed(FunctionRow, QStringLiteral("Function"));
        function.children.push_back(StatRow_Zeroed(FunctionRow, QStringLiteral("Function")));
        rows.push_back(function);
    }
}

bool cMODBUSStat::HasTree()
{
    const StatRowList &rows = WorkingRows();
    // A negative byte total fails the check as well, so Count then adds to freshly zeroed rows.
    return rows.size() == 6 && rows[kRequestPosition].id == RequestRow && rows[kResponsePosition].id == ResponseRow &&
           rows[kRequestPosition].bytes >= 0 && rows[kResponsePosition].bytes >= 0;
}

void cMODBUSStat::Count(int requestCharacters, int responseCharacters, int requestFrames, int responseFrames)
{
    RowsLock lock(*this);
    // Rows of another shape (restored from elsewhere) cannot take the
    // counts: the tree starts again.
    if (!HasTree())
        BuildTree();
    StatRowList &rows = WorkingRows();
    rows[kRequestPosition].bytes += requestCharacters;
    rows[kResponsePosition].bytes += responseCharacters;
    rows[kRequestPosition].transactions += requestFrames;
    rows[kResponsePosition].transactions += responseFrames;
}
