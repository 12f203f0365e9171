#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct PAReportRecord;
struct PacketDetailRows;

// The detail text of an SD 3.0 / SDIO row: its name, what its bytes mean
// (a command's argument, a response's register or status, a data block's
// contents by the transfer's command) and its bytes as a dump with the
// check bytes highlighted, in a Courier block. The rows before it (two at
// the most) come from the store: an R2's register is named by the command
// before it.
QString BuildSD30ReportText(const PAReportRecord &record, quint32 word, const PacketDetailRows *rows);

// The register text of a data block (a CMD53 transfer): the block's bytes
// under the SD register table. The word's bits 0-16 are the register
// address, bit 17 the block mode.
QString SD30DataRegisterText(quint32 word, const QByteArray &bytes);
