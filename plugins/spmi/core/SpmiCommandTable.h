#pragma once

#include <QString>

// The SPMI command table: which frames follow a command frame and how the
// report names the command. Looked up in order; the first row with
// (command AND mask) == low wins.
struct SpmiCommand
{
    enum AddressKind
    {
        NoAddress = 0,
        SlaveAddress = 1,
        MasterAddress = 2
    };

    int low;
    int high;
    int mask;
    AddressKind addressKind;
    // Frame items ended by 0: bits above the low four give the frame kind,
    // the low four bits a repeat mask (see SpmiFrameRepeats).
    const unsigned *items;
    const char *nameFormat;
};

// Frame kinds of an item (item AND ~0xF).
enum : unsigned
{
    SPMI_FRAME_ADDRESS = 0x10,
    SPMI_FRAME_ADDRESS_HIGH = 0x20,
    SPMI_FRAME_ADDRESS_LOW = 0x40,
    SPMI_FRAME_DATA = 0x80,
    SPMI_FRAME_AUTH1 = 0x100,
    SPMI_FRAME_AUTH2 = 0x200,
    SPMI_FRAME_OWNERSHIP = 0x400,
    SPMI_FRAME_BUS_PARK = 0x800,
    SPMI_FRAME_OWNERSHIP_PARK = 0x1000,
};

inline unsigned SpmiFrameKind(unsigned item)
{
    return item & ~0xFu;
}
inline bool SpmiIsParkItem(unsigned item)
{
    return SpmiFrameKind(item) == SPMI_FRAME_BUS_PARK || SpmiFrameKind(item) == SPMI_FRAME_OWNERSHIP_PARK;
}
// How many frames in a row one item stands for under a command.
inline int SpmiFrameRepeats(unsigned item, int command)
{
    return int(item & unsigned(command) & 0xFu) + 1;
}

constexpr int SpmiCommandCount = 17;
const SpmiCommand *SpmiCommands();
// Null for the commands no row matches (0x17-0x19, 0x1D-0x1F).
const SpmiCommand *FindSpmiCommand(int command);
// The report's name of a command: "%dBytes" names get the byte count
// (command AND NOT mask) + 1, "%Xh" names the register or value.
QString SpmiCommandName(const SpmiCommand &row, int command);
// The byte-frame item that the data frame of index dataIndex of a command
// belongs to, skipping bus-park items as the walk does; 0 past the list.
unsigned SpmiDataFrameItem(const SpmiCommand &row, int command, int dataIndex);
