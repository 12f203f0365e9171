#pragma once

#include <QString>

struct PAReportRecord;
struct PacketDetailRows;

// The packet-detail text of an eSPI row: the row and the rows of its packet
// after it (up to the next row with a key), its command and response lines
// with the I/O width, the explanation lines to the right, and the detail
// rows below a "============" line. `rows` reads the packet's later rows
// from the record store; without it only the row itself is read.
QString ESPIPacketDetailText(const PAReportRecord &record, const PacketDetailRows *rows);

// One row value as the detail text writes it, by its column's display kind.
QString ESPIFormatCell(const PAReportRecord &record, int value);
