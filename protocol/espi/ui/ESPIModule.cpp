#include "protocol/espi/ui/ESPIModule.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/PacketDetailText.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/ProtocolModuleDefaults.h"
#include "protocol/espi/core/ESPILayout.h"
#include "protocol/espi/core/ESPIPacketDetail.h"
#include "protocol/espi/core/ESPITables.h"
#include "protocol/espi/core/cESPIFilter.h"
#include "protocol/espi/core/cESPIParam.h"
#include "protocol/espi/core/cESPIStat.h"
#include "protocol/espi/core/cPAeSPI_FWData.h"
#include "protocol/espi/ui/ESPIFilterWidget.h"
#include "protocol/espi/ui/cESPISetDlg.h"

namespace {

struct ESPIModule
{
    static constexpr int kBaseId = ESPILayout::kBaseId;
    using Param = cESPIParam;
    using Decoder = cPAeSPI_FWData;
    using Stat = cESPIStat;
    using Filter = cESPIFilter;

    static const ProtocolFieldInfo *Fields() { return ESPITables::ColumnTable(true); }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module) { return new cESPISetDlg(module->Param()); }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module)
    {
        return new ESPIFilterWidget(module->Filter());
    }
    // "Reserved" below the opcode codes and for codes no table holds; a
    // cycle-type code names its cycle type.
    static QString CodeName(cProtocolModule *, qint64 value)
    {
        const qint64 row = value - ESPILayout::kCycleTypeCodes;
        if (row >= 0 && row < ESPILayout::kCycleTypeCount)
            return QLatin1String(ESPITables::CycleTypeAt(int(row)).name);
        return QStringLiteral("Reserved");
    }
    // The detail of the key column: the packet of the row, its lines and
    // tab stops kept (the page shows the detail as HTML).
    static int PacketDetail(cProtocolModule *, const PAReportRecord &record, int field, QString *out, int,
                            const PacketDetailRows *rows)
    {
        if (field != ESPILayout::KeyField || !record.values[field].isValid())
            return 0;
        *out = HtmlCourierBlock(ESPIPacketDetailText(record, rows));
        return 1;
    }
};

// A stored block older than the CRC column shows without it.
bool ESPILoadParamBlock(cProtocolModule *module, const void *block, qint32 byteCount)
{
    if (block && byteCount > ESPILayout::kLayoutVersionOffset && module->FieldTable()) {
        const quint8 version = static_cast<const quint8 *>(block)[ESPILayout::kLayoutVersionOffset];
        module->FieldTable()->Assign(ESPITables::ColumnTable(version >= ESPILayout::kLayoutVersion));
    }
    return ProtocolModuleDefaults::LoadParamBlock(module, block, byteCount);
}

// The block the module sends is always of the CRC layout.
qint32 ESPIBuildConfigBlock(cProtocolModule *module, quint32 selector, QByteArray *block)
{
    if (module->FieldTable())
        module->FieldTable()->Assign(ESPITables::ColumnTable(true));
    return ProtocolModuleDefaults::BuildConfigBlock(module, selector, block);
}

} // namespace

ProtocolModuleEntry ESPIModuleEntry()
{
    ProtocolModuleEntry e = MakeProtocolModuleEntry<ESPIModule>();
    e.loadParamBlock = &ESPILoadParamBlock;
    e.buildConfigBlock = &ESPIBuildConfigBlock;
    return e;
}
