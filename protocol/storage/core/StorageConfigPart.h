#pragma once

#include <QtGlobal>

// Pieces of the storage modules' configuration blocks and bus descriptors
// that SD 3.0 / SDIO and eMMC write alike.
namespace StorageConfigPart {

// The 23-entry channel map of the bus lines (16-bit channels, 255 none)
// that both modules keep at block offset 400.
constexpr int kChannelMapOffset = 400;
constexpr int kChannelMapEntries = 23;
constexpr quint16 kNoChannel = 255;
// An entry's channel; 255 outside the map.
int MapChannel(const quint8 *block, int entry);
void SetMapChannel(quint8 *block, int entry, int channel);
// A stored entry no probe channel (0-63) can have, other than 255, takes
// the entry's default.
void RepairChannelMap(quint8 *block, quint16 (*defaultOf)(int entry));

// The full scale of the supply readings: 4.00 V in 10 mV units.
constexpr double kVccFullScale = 400.0;

// A supply limit in 10 mV as the instrument's window takes it:
// trunc(limit / 4.00 V x 65535), the limit kept inside the scale.
quint16 VccScaled(int limit);

// The two supply windows {u16 low, u16 high, u16 enable}, by analog input:
// the armed input's from its limits with enable 0xFFFF, the other open
// {0, 0xFFFF, 0}. An armed input other than 0 or 1 leaves both open.
void WriteVccWindows(quint8 *windows, int armedInput, int low, int high);

// The bus descriptor of a secondary NAND decode ("Nand Flash") from a
// 9,216-byte NAND channel block (BuildNandDecodeConfig); the line positions
// the decoder does not take keep what the descriptor held. The decoder's
// name and display name go into the buffers given (16 and 32 bytes).
void FillNandDescriptor(quint8 *descriptor, const quint8 *nandBlock, char *decoderName = nullptr,
                        char *displayName = nullptr);

// The channel-name list of a secondary decode or custom probe into a label
// buffer: the NAND block's names when `nand`, else the 4,700-byte LA
// record's (BuildNandChannelNames, BuildLaChannelNames); false when they do
// not fit. Neither block is changed.
bool WriteChannelNames(quint8 *buffer, int length, bool nand, const quint8 *nandBlock, const quint8 *laRecord);

} // namespace StorageConfigPart
