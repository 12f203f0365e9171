#pragma once

#include <QString>
#include <QtGlobal>

// The Smart Battery commands (codes 0x00-0x3F at the battery's address
// 0x16/0x17): their names and the texts of their values. The names keep the
// spellings the program has always shown.
namespace SmartBatteryTable {

constexpr int kCodeCount = 0x40;

// The command's name; codes above 0x3F give "Unknown Command" and false.
bool SbsCommandName(int code, QString *out);
// The value of a command's data: `count` bytes of `bytes` from index `first`
// on (only bytes the packet holds). False, and no text, for a code above
// 0x3F, a command without a value text, or too few bytes (a word needs two).
bool SbsFormatValue(int code, const quint8 *bytes, int count, int first, QString *out);

} // namespace SmartBatteryTable
