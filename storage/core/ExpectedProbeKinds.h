#pragma once

#include <QByteArray>
#include <QtGlobal>

// Which kind of probe (ProbeKinds::Kind) a storage protocol's settings
// expect in each probe slot, for the protocol-analyzer page to compare with
// the probes the instrument reports before a capture.

namespace StorageProtocols {
// Also reported plus 1000 by the protocol table in use.
enum Id
{
    Emmc = 310,
    NandFlash = 320,
    UhsII = 330,
    Sd30 = 340,
};
} // namespace StorageProtocols

// The probe fields the storage settings pages keep in their protocol's
// parameter block (offsets from the block's start, little-endian).
namespace StorageProbeFields {
enum Offset
{
    DefaultProbe = 240,    // byte: the protocol's own probe
    PrimaryIndex = 244,    // int32: the primary custom-probe page (or NAND wiring slot)
    SecondaryOn = 248,     // byte: a secondary analyzer is in use
    SecondaryChoice = 252, // int32: 0 SD decode, 1 eMMC decode, 2 another
};
constexpr int kEnd = SecondaryChoice + 4;
} // namespace StorageProbeFields

// result[0] slot A, result[1] slot B; entries 2 and 3 stay -1. The primary
// index is the chosen page of the primary custom-probe container for eMMC
// and SD (0 the dedicated probe on slot B, 1 LA leads on slot A, 2 LA leads
// on slot B) and the slot index of the custom wiring for NAND flash; the
// decode pages are the chosen pages of the eMMC- and SD-decode containers.
// Ids other than the four storage ones expect nothing.
void ExpectedProbeKinds(int protocolId, bool defaultProbe, int primaryIndex, bool secondaryOn,
                        int secondaryChoice, int emmcDecodePage, int sdDecodePage, qint32 result[4],
                        bool nandOnSlotB);

// The kind expected on a port (0-3) from the probe fields of a protocol's
// parameter block (the decode pages and NAND-on-slot-B taken as 0); -1 for
// another port, another protocol or a block too short to hold the fields.
int ExpectedProbeKindOfBlock(int protocolId, int port, const QByteArray &paramBlock);
