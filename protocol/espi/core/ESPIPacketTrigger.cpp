/*
 * Holds the command list of the packet trigger and moves the trigger between the parameter block
 * and the selection block of the trigger object. The parameter block packs each selection into one
 * byte, while the selection block spreads them out as 32-bit values. eSPIPacketTriggerStore writes
 * the packed form and eSPIPacketTriggerSelections expands it again; selection 1 is the index into
 * the command list.
 */
#include "protocol/espi/core/ESPIPacketTrigger.h"

#include <QString>
#include <QtEndian>

#include <cstring>

// The position is what gets stored, not the code: code 0x00 occurs at indexes 0, 1 and 33. Moving
// a row would change the meaning of stored triggers.
const eSPIPacketTriggerCommand eSPIPacketTriggerCommands[kESPIPacketTriggerCommandCount] = {
    {0x00, "Any Command", false},
    {0x00, "PUT_PC", false},
    {0x01, "GET_PC", false},
    {0x02, "PUT_NP", false},
    {0x03, "GET_NP", false},
    {0x04, "PUT_VWIRE", false},
    {0x05, "GET_VWIRE", false},
    {0x06, "PUT_OOB", false},
    {0x07, "GET_OOB", false},
    {0x08, "PUT_FLASH_C", false},
    {0x09, "GET_FLASH_NP", false},
    {0x0A, "PUT_FLASH_NP(SAF)", false},
    {0x0B, "GET_FLASH_C(SAF)", false},
    {0x21, "GET_CONFIGURATION", false},
    {0x22, "SET_CONFIGURATION", false},
    {0x25, "GET_STATUS", false},
    {0x40, "PUT_IORD_SHORT (1Byte)", false},
    {0x41, "PUT_IORD_SHORT (2Byte)", false},
    {0x42, "PUT_IORD_SHORT (Rsv)", false},
    {0x43, "PUT_IORD_SHORT (4Byte)", false},
    {0x44, "PUT_IOWR_SHORT (1Byte)", false},
    {0x45, "PUT_IOWR_SHORT (2Byte)", false},
    {0x46, "PUT_IOWR_SHORT (Rsv)", false},
    {0x47, "PUT_IOWR_SHORT (4Byte)", false},
    {0x48, "PUT_MEMRD32_SHORT (1Byte)", false},
    {0x49, "PUT_MEMRD32_SHORT (2Byte)", false},
    {0x4A, "PUT_MEMRD32_SHORT (Rsv)", false},
    {0x4B, "PUT_MEMRD32_SHORT (4Byte)", false},
    {0x4C, "PUT_MEMWR32_SHORT (1Byte)", false},
    {0x4D, "PUT_MEMWR32_SHORT (2Byte)", false},
    {0x4E, "PUT_MEMWR32_SHORT (Rsv)", false},
    {0x4F, "PUT_MEMWR32_SHORT (4Byte)", false},
    {0xFF, "RESET", false},
    {0x00, "User-Defined", true},
};

void eSPIPacketTriggerLabel(QString *out, int index)
{
    if (!out)
        return;
    if (index < 0 || index >= kESPIPacketTriggerCommandCount) {
        out->clear();
        return;
    }
    const eSPIPacketTriggerCommand &command = eSPIPacketTriggerCommands[index];
    // Index 15 gives "GET_STATUS (25h)", index 33 just "User-Defined".
    const QString name = QString::fromLatin1(command.name);
    *out =
        command.nameOnly
            ? name
            : QStringLiteral("%1 (%2h)")
                  .arg(name, QString::number(command.code, 16).rightJustified(2, QLatin1Char('0')).toUpper());
}

namespace {
// Gives 4, 12, 20 and 28 for indexes 0 to 3.
int ESPITriggerSelectionOffset(int index)
{
    return 4 + 8 * index;
}
} // namespace

void eSPIPacketTriggerSelections(const quint8 *block, quint8 *selections)
{
    using B = eSPIPacketTriggerBlock;
    // Clears all 128 bytes first, as only the four selections and the flag are written below.
    std::memset(selections, 0, B::kSelectionBlockBytes);
    for (int i = 0; i < B::kSelectionCount; ++i)
        qToLittleEndian<quint32>(block[B::kSelections + i], selections + ESPITriggerSelectionOffset(i));
    selections[B::kSetFlagSelection] = block[B::kSetFlag];
}

int eSPIPacketTriggerStore(quint8 *block, const quint8 *object, const quint8 *selections)
{
    using B = eSPIPacketTriggerBlock;
    std::memcpy(block + B::kObject, object, B::kObjectBytes);
    // Only the low byte survives, so a selection of 300 would be stored as 44.
    for (int i = 0; i < B::kSelectionCount; ++i)
        block[B::kSelections + i] = selections[ESPITriggerSelectionOffset(i)];
    block[B::kSetFlag] = 1;
    return eSPIPacketTriggerCommandIndex(block);
}

// The raw byte can exceed the list; eSPIPacketTriggerLabel then gives an empty label.
int eSPIPacketTriggerCommandIndex(const quint8 *block)
{
    return block[eSPIPacketTriggerBlock::kSelections + 1];
}
