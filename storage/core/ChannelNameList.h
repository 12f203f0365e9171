#pragma once

#include "storage/core/ChannelRecord.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class cCustNANDData;
struct DecodeDataSetting;

// The channel-name lists of the channel records and the decoder settings a
// storage module hands to the LA page for its secondary bus when a
// protocol-analyzer page is converted.
//
// Serialised list (the LA page's label data): byte 0 zero (the module sets
// it afterwards), byte 1 the entry count's low byte, one byte per entry with
// its channel's low byte, then per entry a length byte and its name; no
// terminators. The title stays in the record: the LA page reads names only
// (a title among them would shift every name by one) and names the decoder
// from the bus descriptor.
//
// Records come from parameter blocks and page files: a stored count outside
// 0-256 holds no entries, a name or title without its zero byte is read up
// to its 15th character, and nothing is read or written outside a record or
// the caller's buffer.

// Stores the entry at the current count and counts it; the name is cut to
// 15 characters. False when the list has become full (256 entries) or was
// full already (then nothing is stored).
bool AddChannelName(ChannelRecordHead &list, int channel, const QByteArray &name);
// Stores the title, cut to 15 characters.
void SetChannelListTitle(ChannelRecordHead &list, const QByteArray &title);
// The title becomes other's title and other's entries follow the list's
// (as far as the list has room); false when other is null.
bool AppendChannelNameList(ChannelRecordHead &list, const ChannelRecordHead *other);
// The entries a stored count stands for: 0 for a count outside 0-256.
int ChannelNameCount(const ChannelRecordHead &list);
// A stored name or title: up to its zero byte, at most 15 characters.
QByteArray ChannelListText(const char (&field)[ChannelRecordHead::kNameSize]);
// Writes the serialised list; false when the list is empty, the length is
// below 2 or the buffer runs out (it then holds the part that fitted).
bool SerializeChannelNameList(const ChannelRecordHead &list, quint8 *buffer, int length);

// The name builders: each empties the record's list, takes over the prefix
// list when one is given (its title and entries) or else sets its own title,
// adds its entries and serialises the list into the buffer. False when the
// list is empty or does not fit.
//
// Every used map entry of a probe slot's leads, "LA I/O A3" / "LA I/O B8";
// no title of its own. An entry no probe channel (0-63) can be is skipped.
bool BuildLaChannelNames(LaChannelRecord &record, quint8 *buffer, int length,
                         const ChannelRecordHead *prefix = nullptr);
// "Nand Flash": the thirteen control lines (RE# and WE# read "W/R#" and
// "CLK" when the part starts in DDR), then I/O 0-7 (x8) or 0-15 as "I/O%1"
// or, in DDR, "DQ%1".
bool BuildNandChannelNames(cCustNANDData &block, quint8 *buffer, int length,
                           const ChannelRecordHead *prefix = nullptr);
// "SDIO" / "MMC": each connected line of the map the probe's table names.
bool BuildSdChannelNames(ProbeChannelRecord &record, quint8 *buffer, int length,
                         const ChannelRecordHead *prefix = nullptr);
bool BuildEmmcChannelNames(ProbeChannelRecord &record, quint8 *buffer, int length,
                           const ChannelRecordHead *prefix = nullptr);

// The name of the first row of the probe's line table with that line
// number; empty when none.
QString SdLineName(int line);
QString EmmcLineName(int line);

// The decoder settings. Each writes the decoder's name (at most 15
// characters and a zero; skipped for a null buffer) and the label's display
// name (at most 31 and a zero; skipped for a null buffer). Line positions the
// decoder does not take keep what the caller put there.
//
// The "Nand Flash" decoder over a NAND channel block ("NAND Flash").
void BuildNandDecodeConfig(const cCustNANDData &block, DecodeDataSetting &setting, char *decoderName,
                           char *displayName);
// The "SDIO" and "MMC" decoders over a probe record: its command line
// ("SD CMD", "eMMC CMD") when command is set, else its data lines ("SD DAT",
// "eMMC Data").
void BuildSdDecodeConfig(const ProbeChannelRecord &record, DecodeDataSetting &setting, char *decoderName,
                         char *displayName, bool command);
void BuildEmmcDecodeConfig(const ProbeChannelRecord &record, DecodeDataSetting &setting, char *decoderName,
                           char *displayName, bool command);
