#pragma once

// The seventeen LPC cycle types as the event editor shows them: per type
// its fields in bus order (up to eight rows), each with its width in LCLK
// clocks, how it is entered and its default or fixed text; and the three
// value lists (DMA channel, SIZE, MSIZE).
namespace LPCCycleTable {

enum class Entry
{
    Fixed, // a disabled edit showing the row's text
    Edit,  // an edit, its text the default
    Channel,
    Size,
    MSize,
    Data,
};

// Where a row's value goes in the event.
enum class Field
{
    None, // TAR: shown only
    Start,
    CtDir,
    Address,
    Data,
    Sync,
    Size,
};

struct Row
{
    const char *name; // null: no row
    int clocks;       // 0: DATA counted by SIZE or MSIZE
    Entry entry;
    const char *text; // null: clocks times "X", then "h"
};

constexpr int kCycleTypes = 17;
constexpr int kRows = 8;

struct Cycle
{
    const char *name;
    Row rows[kRows];
};

// Cycle type 0-16; null outside.
const Cycle *CycleOf(int type);
Field FieldOf(const Row &row);
// Start of Frame shows its START in binary and has no data.
inline bool StartOfFrame(int type)
{
    return type == 0;
}

constexpr int kListEntries = 17;
constexpr int kChannelEntries = 16;
// Item k of each list (k = 0 don't care).
const char *SizeItem(int k);
const char *MSizeItem(int k);
const char *ChannelItem(int k);
// The data clocks of a list item: SIZE bits / 4, MSIZE bytes x 2 (item 0
// and unnamed ones count the most), before the editor's limit of 8.
int SizeClocks(int item);
int MSizeClocks(int item);

} // namespace LPCCycleTable
