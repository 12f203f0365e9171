#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

#include <QVector>

// The one table of protocol modules. A module registers once with its base
// id; the table answers under two id sets, the base ids (active at start-up)
// and the ids the instrument reports (base + 1000). Selecting a protocol
// switches to the reported ids for good, so every registered module is found
// there. The program registers its modules in one place, at start-up, before
// any thread reads the table.
namespace ProtocolModuleTable {

constexpr int kReportedIdOffset = 1000;
constexpr int kStartUpMode = 1;
constexpr int kSelectedMode = 3;

// False (with a warning) for a base id outside 1 to 999, an id already
// registered or an entry that lacks a required slot.
bool Register(const ProtocolModuleEntry &entry);
int RowCount();
// The registered entry of a row (its protocolId is the base id), or null.
const ProtocolModuleEntry *RowAt(int row);
// The row's id in the active set.
int ActiveIdAt(int row);
// The row whose active id is `id`, or -1.
int FindActive(int id);
QVector<int> ActiveIds();

// One-way: the reported ids become the active set and the mode becomes 3.
void UseReportedIds();
bool UsesReportedIds();
// 1 at start-up, 3 after any selection attempt.
int TableMode();

// The device slot of the page that is building a settings page or filter
// panel (and that the data-rate detector measures).
void SetCurrentDevice(int slot);
int CurrentDevice();

// Back to a fresh program's state: no rows, base ids active, mode 1. The
// program never calls it; test suites do between their cases.
void RestoreStartUpState();

} // namespace ProtocolModuleTable
