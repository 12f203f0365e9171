/*
 * Works out which probe kind belongs in each of the four slots from a protocol's probe settings.
 * ExpectedProbeKindOfBlock unpacks those settings from a raw parameter block and passes them to
 * ExpectedProbeKinds, which clears the result, applies the primary choice and then, for NAND
 * flash, the secondary analyzer. Nothing is kept between calls.
 */
#include "storage/core/ExpectedProbeKinds.h"

#include "device/core/ProbeKinds.h"

#include <QtEndian>

namespace {
// The dedicated probe on slot B, or LA leads on slot A or B.
void PrimaryProbe(qint32 result[4], bool defaultProbe, int primaryIndex, qint32 probe)
{
    // The default-probe flag wins over the index. An index outside 0-2 writes nothing, so the
    // caller has to clear the array first.
    if (defaultProbe || primaryIndex == 0)
        result[1] = probe;
    else if (primaryIndex == 1)
        result[0] = ProbeKinds::La;
    else if (primaryIndex == 2)
        result[1] = ProbeKinds::La;
}
} // namespace

void ExpectedProbeKinds(int protocolId, bool defaultProbe, int primaryIndex, bool secondaryOn,
                        int secondaryChoice, int emmcDecodePage, int sdDecodePage, qint32 result[4],
                        bool nandOnSlotB)
{
    for (int i = 0; i < 4; ++i)
        result[i] = ProbeKinds::None;
    // Both id forms meet in one case: 1310 and 310 each select eMMC.
    switch (protocolId >= 1000 ? protocolId - 1000 : protocolId) {
    case StorageProtocols::Emmc:
        PrimaryProbe(result, defaultProbe, primaryIndex, ProbeKinds::Emmc);
        break;
    case StorageProtocols::Sd30:
        PrimaryProbe(result, defaultProbe, primaryIndex, ProbeKinds::Sd30);
        break;
    case StorageProtocols::UhsII:
        result[1] = ProbeKinds::Sd40;
        break;
    case StorageProtocols::NandFlash:
        if (defaultProbe)
            result[1] = ProbeKinds::NandFlash;
        else if (nandOnSlotB) {
            // The index is stored data: only the two probe slots are
            // written, another value expects nothing.
            if (primaryIndex == 0 || primaryIndex == 1)
                result[primaryIndex] = ProbeKinds::NandFlash;
        } else
            result[0] = ProbeKinds::La;
        // This runs after the primary choice and may replace its entry. With NAND on LA leads,
        // slot A holds La; SD decode on page 0 then adds Sd30 on slot B.
        if (secondaryOn && (secondaryChoice == 0 || secondaryChoice == 1)) {
            const int page = secondaryChoice == 0 ? sdDecodePage : emmcDecodePage;
            if (page == 0)
                result[1] = secondaryChoice == 0 ? ProbeKinds::Sd30 : ProbeKinds::Emmc;
            else if (page == 1)
                result[0] = ProbeKinds::La;
            else if (page == 2)
                result[1] = ProbeKinds::La;
        }
        break;
    default:
        break;
    }
}

int ExpectedProbeKindOfBlock(int protocolId, int port, const QByteArray &paramBlock)
{
    // The block must reach byte 256, the end of the last field, before anything is read, and the
    // port is checked here because it indexes the four results below.
    if (port < 0 || port >= 4 || paramBlock.size() < StorageProbeFields::kEnd)
        return ProbeKinds::None;
    const char *b = paramBlock.constData();
    qint32 result[4];
    // With the NAND-on-slot-B argument false, a NAND block without its default probe expects LA
    // leads on slot A, whatever its primary index.
    ExpectedProbeKinds(protocolId, b[StorageProbeFields::DefaultProbe] != 0,
                       qFromLittleEndian<qint32>(b + StorageProbeFields::PrimaryIndex),
                       b[StorageProbeFields::SecondaryOn] != 0,
                       qFromLittleEndian<qint32>(b + StorageProbeFields::SecondaryChoice), 0, 0, result,
                       false);
    return result[port];
}
