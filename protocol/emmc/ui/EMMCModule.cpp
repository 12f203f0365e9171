#include "protocol/emmc/ui/EMMCModule.h"

#include "protocol/core/ProtocolModuleDefaults.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/emmc/core/EMMCLayout.h"
#include "protocol/emmc/core/cEMMCFilter.h"
#include "protocol/emmc/core/cEMMCParam.h"
#include "protocol/emmc/core/cEMMCStat.h"
#include "protocol/emmc/core/cPAEMMC_FWData.h"
#include "protocol/emmc/core/EMMCReportText.h"
#include "protocol/emmc/ui/EMMCFilterWidget.h"
#include "protocol/emmc/ui/cEMMCSetDlg.h"

namespace {

const ProtocolFieldInfo kEMMCFields[] = {
    {1, 2, "Timestamp", 280, 0},     {2, 1, "Event", 300, 0},      {3, 4, "Data", 230, 1},
    {2, 1, "Information", 230, 0},   {10, 9, "Current state", 150, 0}, {2, 1, "Error message", 150, 0},
    {2, 1, "Bus", 200, 0},           {2, 1, "Clock", 300, 0},      {0, 0, "", 0, 0},
};

// Slot 1: the field table, the decoder (given the column count), the
// parameters with their defaults, the statistics and the filter (its block
// reset); the selected id goes into the parameter block.
void CreateEMMCModule(cProtocolModule *module, int id)
{
    auto *fields = new cProtocolFieldTable(kEMMCFields);
    auto *decoder = new EMMC::cPAEMMC_FWData(module, fields->Count());
    auto *param = new cEMMCParam;
    auto *stat = new cEMMCStat(module);
    auto *filter = new cEMMCFilter(module);
    filter->ResetBlock();
    module->Adopt(fields, decoder, param, stat, filter);
    param->SetProtocolId(id);
}

QString EMMCCodeName(cProtocolModule *, qint64 value)
{
    return EMMCFieldName(value);
}

// The detail of the data column: the row's meaning and its bytes.
int EMMCPacketDetail(cProtocolModule *, const PAReportRecord &record, int field, QString *out, int,
                     const PacketDetailRows *rows)
{
    if (field != EMMCLayout::DataField)
        return 0;
    *out = BuildEMMCReportText(record, rows);
    return 1;
}

} // namespace

ProtocolModuleEntry EMMCModuleEntry()
{
    ProtocolModuleEntry e = ProtocolModuleDefaults::Entry();
    e.protocolId = EMMCLayout::kBaseId;
    e.create = &CreateEMMCModule;
    e.createSettingPage = &CreateEMMCSetDlg;
    e.createFilterPanel = &CreateEMMCFilterWidget;
    e.codeName = &EMMCCodeName;
    e.packetDetail = &EMMCPacketDetail;
    return e;
}
