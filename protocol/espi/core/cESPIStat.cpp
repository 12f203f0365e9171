/*
 * Builds the fixed tree of eSPI counters and adds to it by row id. ResetRows lays the tree out
 * from a table and notes in m_paths the position of each row at every level; counting and reading
 * then walk those positions instead of searching. Row access is made under RowsLock. Positions are
 * used instead of pointers because they stay valid while the lists grow.
 */
#include "protocol/espi/core/cESPIStat.h"

namespace {
struct ESPIStatRowSpec
{
    qint16 id;
    qint16 parent; // 0: the root
    const char *name;
};

// In the order the tree shows them; a parent comes before its children.
const ESPIStatRowSpec kESPIStatRows[] = {
    {1, 0, "Error Count"},
    {2, 1, "OPCode Error"},
    {3, 1, "Response Error"},
    {4, 1, "Status Error"},
    {5, 1, "Frame Length Error"},
    {6, 1, "OPCode CRC Error"},
    {7, 1, "Response CRC Error"},
    {8, 1, "Wait Count Error"},
    {9, 0, "Trigger Count"},
    {10, 0, "Reset Count"},
    {11, 0, "Peripheral Channel"},
    {17, 11, "PUT_PC"},
    {18, 11, "PUT_NP"},
    {19, 11, "GET_PC"},
    {20, 11, "GET_NP"},
    {21, 11, "PUT_IO_SHORT"},
    {22, 21, "IORD_SHORT x1"},
    {23, 21, "IORD_SHORT x2"},
    {24, 21, "IORD_SHORT x4"},
    {25, 21, "IOWR_SHORT x1"},
    {26, 21, "IOWR_SHORT x2"},
    {27, 21, "IOWR_SHORT x4"},
    {28, 11, "PUT_MEM32_SHORT"},
    {29, 28, "MEMRD32_SHORT x1"},
    {30, 28, "MEMRD32_SHORT x2"},
    {31, 28, "MEMRD32_SHORT x4"},
    {32, 28, "MEMWR32_SHORT x1"},
    {33, 28, "MEMWR32_SHORT x2"},
    {34, 28, "MEMWR32_SHORT x4"},
    {12, 0, "VWire Channel"},
    {35, 12, "PUT_VWIRE"},
    {36, 12, "GET_VWIRE"},
    {13, 0, "OOB Message Channel"},
    {37, 13, "PUT_OOB"},
    {38, 13, "GET_OOB"},
    {14, 0, "Flash Access Channel"},
    {39, 14, "PUT_FLASH_C"},
    {40, 14, "GET_FLASH_NP"},
    {41, 14, "PUT_FLASH_NP_SAF"},
    {42, 14, "GET_FLASH_C_SAF"},
    {15, 0, "Channel Independent"},
    {43, 15, "GET_STATUS"},
    {44, 15, "SET_CONFIGURATION"},
    {45, 15, "GET_CONFIGURATION"},
    {16, 0, "Response"},
    {46, 16, "ACCEPT"},
    {47, 16, "DEFER"},
    {48, 16, "NON_FATAL_ERROR"},
    {49, 16, "FATAL_ERROR"},
};

// A row with count 0 and no children; ResetRows hangs it into the tree.
PTC_STAT ESPIStatRow(qint16 id, qint16 parent, const char *name)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = parent;
    row.SetName(QLatin1String(name));
    row.transactions = 0;
    return row;
}
} // namespace

cESPIStat::cESPIStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    UpdateThroughRowsLock();
    ResetRows();
}

void cESPIStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    PTC_STAT root = ESPIStatRow(0, 0, "eSPI Bus");
    // The root carries -1 instead of a count, and CountStatistic does not touch it.
    root.transactions = -1;
    rows.push_back(root);
    for (Path &path : m_paths)
        path = Path();
    StatRowList &top = rows[0].children;
    for (const ESPIStatRowSpec &spec : kESPIStatRows) {
        Path path;
        StatRowList *list = &top;
        if (spec.parent != 0) {
            path = m_paths[spec.parent];
            int depth = 0;
            list = &top;
            // Follows the parent's path down to the list its children stand in. IORD_SHORT x1 (22)
            // lies under row 21, itself under row 11, and gets the path 3, 4, 0. The table must
            // not go deeper than three levels below the root, as a path has no fourth cell.
            while (depth < 3 && path.at[depth] >= 0) {
                list = &(*list)[size_t(path.at[depth])].children;
                ++depth;
            }
            path.at[depth] = qint8(list->size());
        } else {
            path.at[0] = qint8(top.size());
        }
        list->push_back(ESPIStatRow(spec.id, spec.parent, spec.name));
        m_paths[spec.id] = path;
    }
}

// Gives the row at one level of the path of id, 0 being the level under the root. The caller holds
// RowsLock and uses the pointer only while it does.
PTC_STAT *cESPIStat::RowOf(int id, int depth)
{
    StatRowList &rows = WorkingRows();
    // Rows a page restored in another form are not counted into.
    if (rows.size() != 1 || rows[0].id != 0)
        return nullptr;
    const Path &path = m_paths[id];
    StatRowList *list = &rows[0].children;
    PTC_STAT *row = nullptr;
    for (int i = 0; i <= depth; ++i) {
        const int at = path.at[i];
        if (at < 0 || at >= int(list->size()))
            return nullptr;
        row = &(*list)[size_t(at)];
        list = &row->children;
    }
    return row;
}

void cESPIStat::CountStatistic(int id, int n)
{
    if (id <= 0 || id > kMaxId || m_paths[id].at[0] < 0)
        return;
    RowsLock lock(*this);
    // The path holds the row and every row above it.
    for (int depth = 0; depth < 3 && m_paths[id].at[depth] >= 0; ++depth) {
        // Adding to id 22 thus also adds to PUT_IO_SHORT and Peripheral Channel.
        PTC_STAT *row = RowOf(id, depth);
        if (!row)
            return;
        // A negative count is taken as 0 before n is added.
        row->transactions = qMax(0, row->transactions) + n;
    }
}

qint32 cESPIStat::Count(int id)
{
    if (id <= 0 || id > kMaxId || m_paths[id].at[0] < 0)
        return -1;
    RowsLock lock(*this);
    int depth = 0;
    // Finds the last used level of the path, which is the row itself and not one of its parents.
    while (depth < 2 && m_paths[id].at[depth + 1] >= 0)
        ++depth;
    const PTC_STAT *row = RowOf(id, depth);
    return row ? row->transactions : -1;
}
