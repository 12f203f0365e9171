#pragma once

#include <QtGlobal>

struct ProtocolFieldInfo;

// The vocabularies of the eSPI decoder: opcodes by channel, cycle types
// with their header fields, response codes, status bits, capability
// registers, virtual wires, the keyboard- and embedded-controller ports and
// the tunnelled SMBus messages of the OOB channel.
namespace ESPITables {

// Phase flags of an opcode.
enum OpcodeFlag
{
    Address16 = 0x001,
    Address32 = 0x002,
    HeaderFollows = 0x004,
    DataFollows = 0x008,
    WiresFollow = 0x010,
    PortAccess = 0x020,
    RegisterWrite = 0x040,
    RegisterRead = 0x080,
    ResponseHeader = 0x100,
    ResponseData = 0x200,
    ResponseWires = 0x400,
    ResetCommand = 0x800,
};

struct Opcode
{
    quint8 opcode;
    int length; // data bytes; -1 none or from the header
    const char *name;
    int flags;
    int statId;
};
// The opcode's entry, its channel mask (1, 2, 4, 8, 16) and its code
// (0x1000 + row ... 0x1400 + row); null, mask 128 and 0xFFFF when unknown.
const Opcode *FindOpcode(quint8 opcode, int *channelMask, quint16 *code);

struct HeaderField
{
    int width; // bits; -1 the Length value in bytes
    int item;  // phase item code
};
struct CycleType
{
    quint8 byte;
    int channelMask;
    const char *name;
    const HeaderField *fields; // after tag and length, ended by width 0
    int cls;                   // 1 a read answered with a completion, 2 tunnelled SMBus
};
// The first row whose byte matches and whose mask shares a bit with the
// command's; null when none (row -1).
const CycleType *FindCycleType(quint8 byte, int channelMask, int *row);
const CycleType &CycleTypeAt(int row); // row 0..16

struct Response
{
    int value;
    int mask;
    const char *name;
    int statId;
};
constexpr int kWaitStateRow = 4;
constexpr int kAcceptRow = 0;
// Never null: the last row when none matches.
const Response *FindResponse(quint8 byte, int *row);

// Status bit names (bits 10, 11, 14 and 15 empty).
const char *StatusBitName(int bit);
// Firmware error texts of error bits 1-6 (null otherwise).
const char *ErrorText(int bit);

// Capability registers.
enum FieldDisplay
{
    ValueText,
    BitList,
    Number,
};
struct ValueTextEntry
{
    int value;
    const char *text;
};
struct RegisterField
{
    int lowestBit;
    int width;
    const char *name;
    bool setsIoMode;
    const ValueTextEntry *texts; // ended by value -1
    FieldDisplay display;
    int addend;
};
struct Register
{
    int first;
    int last;
    const char *name;
    const RegisterField *fields; // ended by a null name; null for none
};
// Never null for addresses 0..FFFh; null above.
const Register *FindRegister(quint32 address);

struct WireField
{
    int lowestBit;
    int mask;
    const char *name;
    const char *const *texts; // null: "%d" of value + addend
    int addend;
    bool valid;
};
struct VirtualWire
{
    int index;
    const char *name;
    const WireField *fields; // ended by a null name
};
const VirtualWire *FindVirtualWire(int index);

// One-byte ports: 60h/64h keyboard controller, 62h/66h embedded controller.
struct PortCommand
{
    int command;
    const char *text;
};
struct PortStatusBit
{
    int bit;
    const char *name;
};
bool IsEcPort(int port);
const char *PortCommandText(bool ec, int command); // null when unknown
const PortStatusBit *PortStatusBits(bool ec, int *count);

// Tunnelled SMBus message.
struct OobCommand
{
    int command;
    const char *name;
    const char *const *slaveNames; // ended by null
    const char *const *masterNames;
};
struct OobSlave
{
    int address;
    const char *name;
    const OobCommand *commands; // ended by a null name; null for none
};
const OobSlave *FindOobSlave(int address);
const OobCommand *FindOobCommand(const OobSlave *slave, int command);
// The packet table's columns: with the "CRC" column (parameter blocks of
// layout version 16 and up), or without it for older blocks.
const ProtocolFieldInfo *ColumnTable(bool withCrc);
} // namespace ESPITables
