#pragma once

#include "protocol/espi/core/ESPILayout.h"

#include <QtGlobal>

class QString;

// The eSPI packet trigger as the settings page keeps it: the command list
// of the trigger object (the index is the object's selection at offset 12
// of its selection block) and the label the page shows for it.
struct eSPIPacketTriggerCommand
{
    quint8 code;
    const char *name;
    // The row shows its name alone.
    bool nameOnly;
};

constexpr int kESPIPacketTriggerCommandCount = 34;
extern const eSPIPacketTriggerCommand eSPIPacketTriggerCommands[kESPIPacketTriggerCommandCount];

// The label of command `index`: "%s (%02Xh)" with the name and the code, or
// the name alone for a name-only row; empty for an index outside the list.
void eSPIPacketTriggerLabel(QString *out, int index);

// Where the parameter block keeps the packet trigger, and how its bytes
// meet the object's selection block.
struct eSPIPacketTriggerBlock
{
    // Four selections, a byte each: those of selection offsets 4, 12, 20
    // and 28 (the second the command index).
    static constexpr int kSelections = ESPILayout::kTrigSelectionsOffset;
    static constexpr int kSelectionCount = 4;
    static constexpr int kSetFlag = ESPILayout::kTrigSetOffset;
    static constexpr int kObject = ESPILayout::kTrigObjectOffset;
    static constexpr int kObjectBytes = ESPILayout::kTrigObjectSize;
    static constexpr int kSelectionBlockBytes = 128;
    // The set flag's place in the selection block.
    static constexpr int kSetFlagSelection = 119;
};

// The 128-byte selection block of the trigger object from the parameter
// block's stored selections and set flag.
void eSPIPacketTriggerSelections(const quint8 *block, quint8 *selections);
// Stores an accepted trigger: the object (55 bytes), the four selections
// (each as its low byte) and the set flag. Returns the command index.
int eSPIPacketTriggerStore(quint8 *block, const quint8 *object, const quint8 *selections);
// The stored command index (selection 1).
int eSPIPacketTriggerCommandIndex(const quint8 *block);
