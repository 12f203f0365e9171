/*
 * Turns the device's probe codes into probe kinds, and kinds into display names. DetectProbeKinds
 * checks the slot and family, then hands over to ReadProbeKinds, which fetches one information
 * block and passes each port's code through KindOfCode.
 */
#include "device/core/ProbeKinds.h"

#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"

#include <QtEndian>

#include <array>

int ProbeKinds::KindOfCode(int code)
{
    switch (code) {
    case 1:
    case 2:
        return La;
    case 3:
        return Sd30;
    case 4:
        return Sd40;
    case 5:
        return Emmc;
    case 6:
        return NandFlash;
    default:
        return None;
    }
}

QString ProbeKindName(int kind)
{
    switch (kind) {
    case ProbeKinds::La:
        return QStringLiteral("LA Probe");
    case ProbeKinds::Emmc:
        return QStringLiteral("eMMC Probe");
    case ProbeKinds::NandFlash:
        return QStringLiteral("NAND Flash Probe");
    case ProbeKinds::Sd40:
        return QStringLiteral("SD4.0 Probe");
    case ProbeKinds::Sd30:
        return QStringLiteral("SD3.0 Probe");
    default:
        return QStringLiteral("---");
    }
}

bool ReadProbeKinds(int slot, QVector<int> &kinds)
{
    if (slot < 0 || slot >= DeviceLib::kSlotCount)
        return false;
    // The library writes up to a whole information buffer.
    std::array<unsigned char, DeviceInfoLayout::kBufferSize> buffer{};
    // Nothing is appended before the query succeeds, so a false return leaves kinds as the caller
    // passed it.
    if (!DeviceLib::paGetInfo(slot, int32_t(DeviceInfoItem::ProbeTypes), buffer.data()))
        return false;
    // Codes are packed little-endian at byte 2 x port, so port 3 comes from bytes 6 and 7. Entries
    // already in kinds stay in front of the new ones.
    for (int port = 0; port < ProbeKinds::kPorts; ++port)
        kinds.append(ProbeKinds::KindOfCode(qFromLittleEndian<quint16>(buffer.data() + 2 * port)));
    return true;
}

bool DetectProbeKinds(int slot, int family, QVector<int> &kinds)
{
    if (slot == DeviceLib::kNoSlot || family == 0)
        return false;
    return ReadProbeKinds(slot, kinds);
}
