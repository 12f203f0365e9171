#pragma once

#include <QVector>

// What the device list offers for the row the user selects, and the row it
// selects when it opens. The button acts on the selected row: it disconnects
// the page's own device, connects a free one (a page that has a device gives
// that one up first), and refuses a device another page or program holds,
// which the dialog then says.
class DeviceRowOffer
{
public:
    enum class Action
    {
        None,       // no row
        Connect,    // "Connect"
        Disconnect, // "Disconnect": the page's own device
        InUse,      // refused: held by another page or program
    };
    struct Row
    {
        bool inUse = false;     // the library lists the device as used
        bool ownDevice = false; // the page's slot holds it
    };

    static Action ForRow(const Row *row);
    // The page's own device, else the first device not in use, else the
    // first row; -1 without rows.
    static int RowToSelect(const QVector<Row> &rows);
};
