#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct PAReportRecord;
struct PacketDetailRows;

// The detail text of an eMMC row: its Event, the fields of a command's
// argument or a response's word, the CID, CSD or EXT_CSD register an R2
// response or a CMD8 block carries (named by the rows before it, two at the
// most), then its bytes as a dump with the check bytes highlighted (byte 16
// of an R2 response, byte 5 of another frame, 512-543 of a data block), in
// a Courier block.
QString BuildEMMCReportText(const PAReportRecord &record, const PacketDetailRows *rows);

// The text of a code of the packet list (the "Current state" column): the
// code texts; empty from 160 on and below 0.
QString EMMCFieldName(qint64 code);

namespace EMMC {
// The bytes of a row's Data value: those after its word (form 3), or what
// another form holds.
QByteArray RowBytes(const PAReportRecord &record);
// The EXT_CSD of a data block: its first 512 bytes, fewer when it is
// shorter.
QString ExtCsdText(const QByteArray &bytes);
// The CID and the CSD of an R2 response: bytes 1-16 after its first byte;
// 16 bytes or fewer give an empty text.
QString CidText(const QByteArray &bytes);
QString CsdText(const QByteArray &bytes);
} // namespace EMMC
