#include "protocol/uhsii/ui/UHSIIModule.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/uhsii/core/UHSIILayout.h"
#include "protocol/uhsii/core/UHSIITexts.h"
#include "protocol/uhsii/core/cPAUHSII_FWData.h"
#include "protocol/uhsii/core/cUHSIIFilter.h"
#include "protocol/uhsii/core/cUHSIIParam.h"
#include "protocol/uhsii/core/cUHSIIStat.h"
#include "protocol/uhsii/ui/UHSIIFilterWidget.h"
#include "protocol/uhsii/ui/cUHSIISetDlg.h"

namespace {

// "Freqnency" as the program has always spelled it: exported reports and
// users' column settings carry the name.
const ProtocolFieldInfo kUHSIIFields[] = {
    {1, 2, "Timestamp", 280, 0},  {10, 9, "Host(D0)", 110, 0},    {10, 9, "Card(D1)", 110, 0},
    {2, 1, "Event", 230, 0},      {3, 4, "Data", 250, 1},         {2, 1, "Information", 460, 0},
    {13, 3, "Range", 30, 0},      {2, 1, "Freqnency", 200, 0},    {0, 0, "", 0, 0},
};

struct UHSIIModule
{
    static constexpr int kBaseId = UHSIILayout::kBaseId;
    using Param = cUHSIIParam;
    using Decoder = UHSII::cPAUHSII_FWData;
    using Stat = cUHSIIStat;
    using Filter = cUHSIIFilter;

    static const ProtocolFieldInfo *Fields() { return kUHSIIFields; }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module) { return CreateUHSIISetDlg(module); }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module) { return CreateUHSIIFilterWidget(module); }
    static QString CodeName(cProtocolModule *, qint64 value) { return UHSIIFieldName(value); }
    static int PacketDetail(cProtocolModule *module, const PAReportRecord &record, int field, QString *out, int first,
                            const PacketDetailRows *rows);
};

// Slot 22: the detail of a packet row's data column.
int UHSIIModule::PacketDetail(cProtocolModule *module, const PAReportRecord &record, int field, QString *out, int,
                              const PacketDetailRows *)
{
    if (field != UHSIILayout::DataField || !out)
        return 0;
    const auto *decoder = dynamic_cast<const UHSII::cPAUHSII_FWData *>(module ? module->Decoder() : nullptr);
    const QVariant &value = record.values[UHSIILayout::DataField];
    if (!decoder || value.type() != QVariant::ByteArray)
        return 0;
    return decoder->PacketDetailText(value.toByteArray(), out) ? 1 : 0;
}

} // namespace

ProtocolModuleEntry UHSIIModuleEntry()
{
    return MakeProtocolModuleEntry<UHSIIModule>();
}
