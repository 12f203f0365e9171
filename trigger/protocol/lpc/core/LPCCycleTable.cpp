/*
 * Holds the rows of each LPC cycle type and the texts of the value lists, and looks them up for
 * the event editor. The cycles are composed from shared row pieces, and the pointers handed out
 * refer to static data, so a caller neither frees nor copies them. The editor walks the rows of
 * CycleOf in order, asks FieldOf where a row's value belongs in the event, and turns a list choice
 * into a clock count with SizeClocks or MSizeClocks. A lookup by index gives null outside its
 * range.
 */
#include "trigger/protocol/lpc/core/LPCCycleTable.h"

#include <cstring>

namespace LPCCycleTable {

namespace {

using E = Entry;

// Fills the unused places at the end of a cycle; the null name is what tells readers to skip the
// row, so they can loop over all kRows.
constexpr Row kNone{nullptr, 0, E::Fixed, nullptr};
constexpr Row Start(const char *text)
{
    return {"START", 1, E::Fixed, text};
}
constexpr Row CtDir(const char *text)
{
    return {"CT/DIR", 1, E::Fixed, text};
}
constexpr Row kTar{"TAR", 2, E::Fixed, "XXh"};
constexpr Row kSync{"SYNC", 1, E::Edit, nullptr};
constexpr Row kData2{"DATA", 2, E::Data, nullptr};
// Zero clocks means the width comes from the SIZE or MSIZE choice. Such a row must stand below its
// SIZE or MSIZE row, because the editor goes from top to bottom and learns which list is in use on
// the way.
constexpr Row kDataBySize{"DATA", 0, E::Data, nullptr};
constexpr Row kSize{"SIZE", 1, E::Size, nullptr};
constexpr Row Addr(int clocks)
{
    return {"ADDR", clocks, E::Edit, nullptr};
}

// Uses all eight rows: the first TAR follows START and the second follows SIZE, ahead of SYNC and
// DATA. One more field would need a larger kRows.
constexpr Cycle BusMasterRead(const char *name, const char *start, const char *ctDir, int clocks)
{
    return {name, {Start(start), kTar, CtDir(ctDir), Addr(clocks), kSize, kTar, kSync, kDataBySize}};
}
// Differs from the read in its tail only: DATA comes before TAR and SYNC instead of after them.
constexpr Cycle BusMasterWrite(const char *name, const char *start, const char *ctDir, int clocks)
{
    return {name, {Start(start), kTar, CtDir(ctDir), Addr(clocks), kSize, kDataBySize, kTar, kSync}};
}

// The index is the cycle type stored in the record, so the order is part of the stored format:
// inserting or moving a cycle changes the meaning of saved records.
const Cycle kCycles[kCycleTypes] = {
    {"Start of Frame", {{"START", 1, E::Edit, "XXXXb"}, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {"I/O Read", {Start("0000b"), CtDir("000Xb"), Addr(4), kTar, kSync, kData2, kNone, kNone}},
    {"I/O Write", {Start("0000b"), CtDir("001Xb"), Addr(4), kData2, kTar, kSync, kNone, kNone}},
    {"Memory Read", {Start("0000b"), CtDir("010Xb"), Addr(8), kTar, {"SYNC", 1, E::Edit, "Xh"}, kData2, kNone, kNone}},
    {"Memory Write", {Start("0000b"), CtDir("011Xb"), Addr(8), kData2, kTar, kSync, kNone, kNone}},
    {"DMA Read",
     {Start("0000b"), CtDir("100Xb"), {"CHANNEL", 1, E::Channel, nullptr}, kSize, kDataBySize, kTar, kSync, kNone}},
    {"DMA Write",
     {Start("0000b"), CtDir("101Xb"), {"CHANNEL", 1, E::Channel, nullptr}, kSize, kTar, kSync, kDataBySize, kNone}},
    {"Firmware Memory Read",
     {Start("1101b"), {"IDSEL", 1, E::Edit, nullptr}, {"MADDR", 7, E::Edit, nullptr}, {"MSIZE", 1, E::MSize, nullptr},
      kTar, kSync, kDataBySize, kNone}},
    {"Firmware Memory Write",
     {Start("1110b"), {"IDSEL", 1, E::Edit, nullptr}, {"MADDR", 7, E::Edit, nullptr}, {"MSIZE", 1, E::MSize, nullptr},
      kDataBySize, kTar, kSync, kNone}},
    BusMasterRead("Bus Master 0 - I/O Read", "0010b", "000Xb", 4),
    BusMasterWrite("Bus Master 0 - I/O Write", "0010b", "001Xb", 4),
    BusMasterRead("Bus Master 0 - Memory Read", "0010b", "010Xb", 8),
    BusMasterWrite("Bus Master 0 - Memory Write", "0010b", "011Xb", 8),
    BusMasterRead("Bus Master 1 - I/O Read", "0011b", "000Xb", 4),
    BusMasterWrite("Bus Master 1 - I/O Write", "0011b", "001Xb", 4),
    BusMasterRead("Bus Master 1 - Memory Read", "0011b", "010Xb", 8),
    BusMasterWrite("Bus Master 1 - Memory Write", "0011b", "011Xb", 8),
};

// Item k stands for the nibble k - 1, item 0 for don't care; unnamed codes stay in the list so
// that this step of one holds for all sixteen values.
const char *const kSizeItems[kListEntries] = {
    "XXXXb Don't Care", "0000b 8Bits", "0001b 16Bits", "0010b", "0011b 32Bits", "0100b", "0101b", "0110b", "0111b",
    "1000b",            "1001b",       "1010b",        "1011b", "1100b",        "1101b", "1110b", "1111b"};
const char *const kMSizeItems[kListEntries] = {
    "XXXXb Don't Care", "0000b 1Byte", "0001b 2Bytes", "0010b 4Bytes", "0011b", "0100b 16Bytes", "0101b", "0110b",
    "0111b 128Bytes",   "1000b",       "1001b",        "1010b",        "1011b", "1100b",         "1101b", "1110b",
    "1111b"};
// One entry shorter than the size lists: it ends at 1110b, so the value 15 has no item of its own.
const char *const kChannelItems[kChannelEntries] = {
    "XXXXb Don't Care", "0000b Channel 0", "0001b Channel 1", "0010b Channel 2", "0011b Channel 3", "0100b Channel 4",
    "0101b Channel 5",  "0110b Channel 6", "0111b Channel 7", "1000b",           "1001b",           "1010b",
    "1011b",            "1100b",           "1101b",           "1110b"};

} // namespace

const Cycle *CycleOf(int type)
{
    return type >= 0 && type < kCycleTypes ? &kCycles[type] : nullptr;
}

// Matches on the row's name text, so renaming a row in the table also changes where its value is
// stored. TAR matches nothing and ends as None.
Field FieldOf(const Row &row)
{
    if (!row.name)
        return Field::None;
    const auto is = [&](const char *name) { return std::strcmp(row.name, name) == 0; };
    if (is("START"))
        return Field::Start;
    if (is("CT/DIR") || is("IDSEL"))
        return Field::CtDir;
    if (is("ADDR") || is("MADDR") || is("CHANNEL"))
        return Field::Address;
    if (is("DATA"))
        return Field::Data;
    if (is("SYNC"))
        return Field::Sync;
    if (is("SIZE") || is("MSIZE"))
        return Field::Size;
    return Field::None;
}

const char *SizeItem(int k)
{
    return k >= 0 && k < kListEntries ? kSizeItems[k] : nullptr;
}

const char *MSizeItem(int k)
{
    return k >= 0 && k < kListEntries ? kMSizeItems[k] : nullptr;
}

const char *ChannelItem(int k)
{
    return k >= 0 && k < kChannelEntries ? kChannelItems[k] : nullptr;
}

// One clock carries four bits: item 2, 16 bits, gives 16 / 4 = 4 clocks. Item 0 and the unnamed
// codes fall through to 32 bits, 8 clocks.
int SizeClocks(int item)
{
    const int bits = item == 1 ? 8 : item == 2 ? 16 : 32;
    return bits / 4;
}

// A byte takes two clocks: item 5, 16 bytes, gives 32. Item 4 and the other unnamed codes share
// the last case with item 8, 128 bytes, and give 256.
int MSizeClocks(int item)
{
    const int bytes = item == 1 ? 1 : item == 2 ? 2 : item == 3 ? 4 : item == 5 ? 16 : 128;
    return 2 * bytes;
}

} // namespace LPCCycleTable
