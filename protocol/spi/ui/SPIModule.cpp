/*
 * Binds the SPI parameter, decoder, statistics and filter classes, the column table and the two
 * page factories into one entry of the module table. MakeProtocolModuleEntry() gets them all
 * through the SPIModule type, so its member names are what the template works with.
 */
#include "protocol/spi/ui/SPIModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/spi/core/SPILayout.h"
#include "protocol/spi/core/cPASPI_FWData.h"
#include "protocol/spi/core/cSPIFilter.h"
#include "protocol/spi/core/cSPIParam.h"
#include "protocol/spi/core/cSPIStat.h"
#include "protocol/spi/ui/SPIFilterWidget.h"
#include "protocol/spi/ui/cSPISetDlg.h"

namespace {

// Fields() hands out a bare pointer without a count, so the row of zeros has to stay last.
const ProtocolFieldInfo kFields[] = {
    {1, 2, "Timestamp", 280, 0}, {10, 9, "State", 60, 0}, {3, 4, "Data(h)", 250, 1},
    {2, 1, "ASCII", 100, 0},     {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0},
};

struct SPIModule
{
    static constexpr int kBaseId = SPILayout::kBaseId;
    using Param = cSPIParam;
    using Decoder = cPASPI_FWData;
    using Stat = cSPIStat;
    using Filter = cSPIFilter;

    static const ProtocolFieldInfo *Fields() { return kFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module)
    {
        // The cast is valid because the module's parameters are of the type named by Param above.
        return new cSPISetDlg(static_cast<cSPIParam *>(module->Param()));
    }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new SPIFilterWidget(static_cast<cSPIFilter *>(module->Filter()));
    }
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        // These are the side numbers that the decoder writes to the state field; other values give
        // an empty name.
        switch (value) {
        case SPILayout::Sdi:
            return QStringLiteral("SDI");
        case SPILayout::Sdo:
            return QStringLiteral("SDO");
        default:
            return QString();
        }
    }
};

} // namespace

ProtocolModuleEntry SPIModuleEntry()
{
    return MakeProtocolModuleEntry<SPIModule>();
}
