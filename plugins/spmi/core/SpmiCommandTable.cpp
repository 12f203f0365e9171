/*
 * Maps a command byte to the frames that follow it and to its display name, all from one constant
 * table. FindSpmiCommand() picks the row, and the other functions combine that row with the
 * command's low bits to get counts and values, so they must be given the command the row was found
 * for.
 */
#include "plugins/spmi/core/SpmiCommandTable.h"

namespace {

// One address frame, 1 to 16 data frames depending on the low four command bits, one bus park,
// then the 0 that ends the list. Every list needs that 0, since readers have no other length.
const unsigned kExtWrite[] = {0x10, 0x8F, 0x800, 0};
const unsigned kParkOnly[] = {0x800, 0};
const unsigned kAuthenticate[] = {0x100, 0x800, 0x200, 0x800, 0x800, 0x800, 0x800, 0};
const unsigned kMasterRead[] = {0x10, 0x800, 0x80, 0x800, 0};
const unsigned kMasterWrite[] = {0x10, 0x80, 0x800, 0};
const unsigned kOwnership[] = {0x800, 0x400, 0x1000, 0};
const unsigned kDescriptorRead[] = {0x800, 0x80, 0x80, 0x80, 0x80,  0x80, 0x80,
                                    0x80,  0x80, 0x80, 0x80, 0x800, 0};
const unsigned kExtRead[] = {0x10, 0x800, 0x8F, 0x800, 0};
const unsigned kExtWriteLong[] = {0x20, 0x40, 0x87, 0x800, 0};
const unsigned kExtReadLong[] = {0x20, 0x40, 0x800, 0x87, 0x800, 0};
const unsigned kRegWrite[] = {0x80, 0x800, 0};
const unsigned kRegRead[] = {0x800, 0x80, 0x800, 0};

const SpmiCommand kCommands[SpmiCommandCount] = {
    {0x00, 0x0F, 0xF0, SpmiCommand::SlaveAddress, kExtWrite, "Extended Register Write: %dBytes"},
    {0x10, 0x10, 0xFF, SpmiCommand::SlaveAddress, kParkOnly, "Reset"},
    {0x11, 0x11, 0xFF, SpmiCommand::SlaveAddress, kParkOnly, "Sleep"},
    {0x12, 0x12, 0xFF, SpmiCommand::SlaveAddress, kParkOnly, "Shutdown"},
    {0x13, 0x13, 0xFF, SpmiCommand::SlaveAddress, kParkOnly, "Wakeup"},
    {0x14, 0x14, 0xFF, SpmiCommand::SlaveAddress, kAuthenticate, "Authenticate"},
    {0x15, 0x15, 0xFF, SpmiCommand::MasterAddress, kMasterRead, "Master Read"},
    {0x16, 0x16, 0xFF, SpmiCommand::MasterAddress, kMasterWrite, "Master Write"},
    {0x1A, 0x1A, 0xFF, SpmiCommand::NoAddress, kOwnership, "Transfer Bus Ownership"},
    {0x1B, 0x1B, 0xFF, SpmiCommand::MasterAddress, kDescriptorRead, "Device Descriptor Block Master Read"},
    {0x1C, 0x1C, 0xFF, SpmiCommand::SlaveAddress, kDescriptorRead, "Device Descriptor Block Slave Read"},
    {0x20, 0x2F, 0xF0, SpmiCommand::SlaveAddress, kExtRead, "Extended Register Read: %dBytes"},
    {0x30, 0x37, 0xF8, SpmiCommand::SlaveAddress, kExtWriteLong, "Extended Register Write Long: %dBytes"},
    {0x38, 0x3F, 0xF8, SpmiCommand::SlaveAddress, kExtReadLong, "Extended Register Read Long: %dBytes"},
    {0x40, 0x5F, 0xE0, SpmiCommand::SlaveAddress, kRegWrite, "Register Write: %Xh"},
    {0x60, 0x7F, 0xE0, SpmiCommand::SlaveAddress, kRegRead, "Register Read: %Xh"},
    {0x80, 0xFF, 0x80, SpmiCommand::SlaveAddress, kParkOnly, "Register 0 Write: %Xh"},
};

} // namespace

const SpmiCommand *SpmiCommands()
{
    return kCommands;
}

const SpmiCommand *FindSpmiCommand(int command)
{
    for (const SpmiCommand &row : kCommands) {
        // For 0x35 the mask 0xF0 leaves 0x30, which no row with that mask has as low; the mask
        // 0xF8 also leaves 0x30 and matches the 0x30 row.
        if ((command & row.mask) == row.low)
            return &row;
    }
    return nullptr;
}

QString SpmiCommandName(const SpmiCommand &row, int command)
{
    const QString format = QString::fromLatin1(row.nameFormat);
    // The bits the mask ignores are the command's parameter: 0x23 under mask 0xF0 leaves 3, shown
    // as "4Bytes", and 0x4A under 0xE0 leaves 0x0A, shown as "Ah".
    const int rest = command & ~row.mask & 0xFF;
    if (format.contains(QLatin1String("%dBytes")))
        return QString(format).replace(QLatin1String("%d"), QString::number(rest + 1));
    if (format.contains(QLatin1String("%Xh")))
        return QString(format).replace(QLatin1String("%X"), QString::number(rest, 16).toUpper());
    return format;
}

unsigned SpmiDataFrameItem(const SpmiCommand &row, int command, int dataIndex)
{
    int covered = 0;
    for (const unsigned *item = row.items; *item; ++item) {
        if (SpmiIsParkItem(*item))
            continue;
        // For command 0x31 in the long write row the running total is 1, 2, 4: index 0 is item
        // 0x20, index 1 is 0x40, indexes 2 and 3 are 0x87, and index 4 gives 0.
        covered += SpmiFrameRepeats(*item, command);
        if (dataIndex < covered)
            return *item;
    }
    return 0;
}
