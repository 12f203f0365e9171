#pragma once

#include <QString>
#include <QtGlobal>

// The busy-time checks of the NAND trigger: a time in microseconds
// ("0.1" to "250000") held as ticks of the trigger clock in bits 0-27 of a
// busy-time entry, and the entry's four command bytes.
namespace NANDBusyTime {

constexpr double kMinNs = 100;
constexpr double kMaxNs = 250000000;

// The ticks of a time text at a tick rate: the text read as microseconds
// (unreadable: 0), held to 100 ns .. 250 ms, counted in whole ticks; at
// most 0x0FFFFFFF. Rate 0 counts as 200 MHz.
quint32 TimeTicks(const QString &microseconds, quint64 tickRate);
// The text of stored ticks, held to the same range: six significant
// digits, "250000" or "0.1".
QString TimeText(quint32 ticks, quint64 tickRate);

// An entry from a page of the busy-time dialog: enabled when any command
// is given, the ticks (bits 28-30 kept), and the distinct commands in
// field order with the last one repeated into the spare slots (all 0 for
// none). commands[j] is -1 for a field without a command.
void StoreEntry(quint8 *entry, quint32 ticks, const int *commands);
// The four command fields of a stored entry: the first byte, then -1 for
// a byte repeating the one before it.
void EntryCommands(const quint8 *entry, int *commands);

} // namespace NANDBusyTime
