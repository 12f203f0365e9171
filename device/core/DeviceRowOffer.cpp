/*
 * Derives the button's action and the initially selected row from the two flags of a row.
 */
#include "device/core/DeviceRowOffer.h"

DeviceRowOffer::Action DeviceRowOffer::ForRow(const Row *row)
{
    if (!row)
        return Action::None;
    // Tested before inUse, so a row with both flags set offers Disconnect.
    if (row->ownDevice)
        return Action::Disconnect;
    return row->inUse ? Action::InUse : Action::Connect;
}

int DeviceRowOffer::RowToSelect(const QVector<Row> &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].ownDevice)
            return i;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].inUse)
            return i;
    }
    // Reached only when other holders use all rows.
    return rows.isEmpty() ? -1 : 0;
}
