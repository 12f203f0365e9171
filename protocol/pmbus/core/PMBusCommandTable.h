#pragma once

#include <QtGlobal>

// The names of the PMBus command codes, as the Command column shows them
// ("%s (%02X)"), and the two codes that announce an extended command in the
// byte after them.
namespace PMBusCommandTable {

constexpr int kCommandCount = 256;
constexpr quint8 kMfrSpecificCommandExt = 0xFE;
constexpr quint8 kPmbusCommandExt = 0xFF;

extern const char *const kCommandNames[kCommandCount];

const char *CommandName(quint8 code);
// 0xFE and 0xFF: the byte after them is the extended command's code.
bool IsExtendedPrefix(quint8 code);

} // namespace PMBusCommandTable
