#pragma once

#include "storage/core/TuningSetting.h"

#include <array>

// The records a tuning run's device block is built from (the channel list,
// the 79-byte command record and the 36-byte response record), as the
// tuning dialog fills them from its setting at Start.
namespace TuningRunBlock {

constexpr int kCommandBytes = 79;
constexpr int kResponseBytes = 36;
constexpr int kChannels = 21;

struct Records
{
    std::array<quint8, kCommandBytes> command{};
    std::array<quint8, kResponseBytes> response{};
};

// lineKind as the capture thread takes it (0/1 read, 2 write, 3 response).
// The tODLY goes in as its 300 MHz split (eighths and whole periods).
Records BuildRecords(const TuningSetting &setting, quint8 lineKind, bool oneLine);

// CLK, CMD, WrD0-WrD7, DS, RESP, RdD0-RdD7, extra; with oneLine lines 1-7
// of each data group are 0. At 2 GHz or more with the high-rate flag every
// channel is 32 lower, and one that has no such channel becomes 255.
std::array<quint8, kChannels> ChannelList(const TuningSetting &setting, bool oneLine);

} // namespace TuningRunBlock
