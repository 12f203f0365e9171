#include "protocol/nand/ui/NANDModule.h"

#include "protocol/core/PacketDetailText.h"

#include "protocol/core/MakeProtocolModuleEntry.h"
#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/NANDModuleSlots.h"
#include "protocol/nand/core/NANDTexts.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/core/cNANDFilter.h"
#include "protocol/nand/core/cNANDStat.h"
#include "protocol/nand/core/cPANAND_FWData.h"
#include "protocol/nand/ui/NANDFilterWidget.h"
#include "protocol/nand/ui/cNANDSetDlg.h"

namespace {

struct NANDModule
{
    static constexpr int kBaseId = NANDLayout::kBaseId;
    using Param = cNANDParam;
    using Decoder = cPANAND_FWData;
    using Stat = cNANDStat;
    using Filter = cNANDFilter;

    static const ProtocolFieldInfo *Fields() { return NandFieldLayout('C'); }
    static cCommonSetDlg *CreateSettingPage(cProtocolModule *module) { return CreateNANDSetDlg(module); }
    static cCommonFilterDlg *CreateFilterPanel(cProtocolModule *module) { return CreateNANDFilterWidget(module); }
    static QString CodeName(cProtocolModule *module, qint64 value) { return NandCodeName(module, value); }
    static int PacketDetail(cProtocolModule *module, const PAReportRecord &record, int field, QString *out, int,
                            const PacketDetailRows *)
    {
        const auto *param = module ? dynamic_cast<const cNANDParam *>(module->Param()) : nullptr;
        if (!param || !out)
            return 0;
        // The row fields as the page's settings hold them: a page reopened
        // from its file has had no capture to take them from.
        NandDecoderSettings settings;
        cPANAND_FWData::RowFieldsOf(*param, settings);
        // Its lines (the row-address fields, 32 bytes of data a line) kept
        // as they are in the page's rich-text detail.
        const QString text = cPANAND_FWData::PacketDetail(settings, record, field);
        *out = text.isEmpty() ? QString() : QString(HtmlCourierBlock(text));
        return out->isEmpty() ? 0 : 1;
    }
};

} // namespace

ProtocolModuleEntry NANDModuleEntry()
{
    ProtocolModuleEntry e = MakeProtocolModuleEntry<NANDModule>();
    e.loadParamBlock = &LoadNANDParam;
    return e;
}
