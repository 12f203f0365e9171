#include "protocol/nand/core/NANDModuleSlots.h"

#include "protocol/core/ProtocolFieldInfo.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/NANDTexts.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/core/cPANAND_FWData.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcNandModule, "lumidex.protocol.nand")

const ProtocolFieldInfo kNandLayoutC[] = {
    {1, 2, "Timestamp", 350, 0},
    {10, 11, " CE", 80, 0},
    {10, 11, "Command(h)", 400, 0},
    {3, 4, "Row(h)", 80, 0},
    {3, 4, "Col./Feature(h)", 105, 0},
    {3, 4, "Data(h)", 250, 1},
    {2, 1, "Frequency", 100, 0},
    {2, 1, "Information", 500, 0},
    {0, 0, "", 0, 0},
};

const ProtocolFieldInfo kNandLayoutB[] = {
    {1, 2, "Timestamp", 350, 0},   {10, 11, "Command(h)", 400, 0},
    {3, 4, "Row(h)", 80, 0},       {3, 4, "Col./Feature(h)", 105, 0},
    {3, 4, "Data(h)", 250, 1},     {2, 1, "Frequency", 100, 0},
    {13, 3, " CE", 30, 0},         {13, 3, "CE2", 30, 0},
    {13, 3, "CE3", 30, 0},         {13, 3, "CE4", 30, 0},
    {2, 1, "Information", 500, 0}, {0, 0, "", 0, 0},
};

const ProtocolFieldInfo kNandLayoutA[] = {
    {1, 2, "Timestamp", 350, 0},   {2, 1, "Command(h)", 400, 0},
    {2, 1, "Row(h)", 80, 0},       {2, 1, "Col./Feature(h)", 105, 0},
    {3, 4, "Data(h)", 250, 1},     {2, 1, "Frequency", 100, 0},
    {10, 9, " CE", 30, 0},         {10, 9, "CE2", 30, 0},
    {10, 9, "CE3", 30, 0},         {10, 9, "CE4", 30, 0},
    {2, 1, "Information", 500, 0}, {0, 0, "", 0, 0},
};

cNANDParam *NandParamOf(cProtocolModule *module)
{
    return module ? dynamic_cast<cNANDParam *>(module->Param()) : nullptr;
}

cPANAND_FWData *NandDecoderOf(cProtocolModule *module)
{
    return module ? dynamic_cast<cPANAND_FWData *>(module->Decoder()) : nullptr;
}
} // namespace

const ProtocolFieldInfo *NandFieldLayout(char layout)
{
    switch (layout) {
    case 'A':
        return kNandLayoutA;
    case 'B':
        return kNandLayoutB;
    default:
        return kNandLayoutC;
    }
}

void RebuildNandCodeTexts(cProtocolModule *module)
{
    cNANDParam *param = NandParamOf(module);
    cPANAND_FWData *decoder = NandDecoderOf(module);
    if (!param || !decoder)
        return;
    if (param->RowLayoutVersion() < NANDLayout::kLayoutBVersion) {
        decoder->SetCodeTexts({QStringLiteral("A"), QStringLiteral(" ")});
        return;
    }
    // A page whose part was never chosen in the part dialog keeps no command
    // texts: its rows were named after the part's list, as they are again.
    QStringList texts = param->CommandTexts();
    if (texts.isEmpty())
        texts = cPANAND_FWData::ItemTexts(cPANAND_FWData::SettingsOf(*param).commands);
    decoder->SetCodeTexts(texts);
}

bool LoadNANDParam(cProtocolModule *module, const void *block, qint32 byteCount)
{
    cNANDParam *param = NandParamOf(module);
    if (!param)
        return false;
    const bool loaded = param->LoadBlock(block, byteCount);
    if (!block)
        param->SetProtocolId(module->SelectedId() ? module->SelectedId() : NANDLayout::kBaseId);
    if (!loaded)
        qCWarning(lcNandModule) << "NAND settings of" << byteCount
                                << "bytes refused: the settings in force are kept";
    // A stored block brings the columns its version was shown with; the
    // defaults and a refused block leave the columns as they are.
    if (block && loaded) {
        if (cProtocolFieldTable *table = module->FieldTable())
            table->Assign(NandFieldLayout(param->RowLayout()));
    }
    RebuildNandCodeTexts(module);
    return loaded;
}

QString NandCodeName(cProtocolModule *module, qint64 value)
{
    cNANDParam *param = NandParamOf(module);
    cPANAND_FWData *decoder = NandDecoderOf(module);
    if (!param || !decoder)
        return QString();
    return NANDFieldName(decoder->CodeTexts(), param->RowLayoutVersion(), value);
}
