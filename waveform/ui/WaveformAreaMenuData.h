#pragma once

// The data of the area's menu actions that several of its files build or
// answer: the add menu's entries and the label slot menu's.
namespace WaveformAreaMenuData {

enum : int
{
    AddParallelBus = 0x5000,
    ImportCsv = 0x500,
    SaveSlot = 0x3000,
    RecallSlot = 0x4000,
    DeleteSlot = 0x2000,
    ClearSlots = 0x1000,
};

} // namespace WaveformAreaMenuData
