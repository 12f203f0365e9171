#include "protocol/core/ProtocolModuleDispatch.h"

#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolModule.h"

#include <cstring>

namespace {

// The module's row, or null for an empty module.
const ProtocolModuleEntry *RowOf(const cProtocolModule *module)
{
    return module ? ProtocolModuleTable::RowAt(module->Row()) : nullptr;
}

const ProtocolFieldInfo *FieldRow(const cProtocolModule *module, int i)
{
    if (!module || !module->FieldTable())
        return nullptr;
    return module->FieldTable()->Row(i);
}

} // namespace

bool ProtocolModule_Select(cProtocolModule *module, int id)
{
    ProtocolModuleTable::UseReportedIds();
    if (!module)
        return false;
    const int row = ProtocolModuleTable::FindActive(id);
    if (row < 0 || module->IsHeldByRun())
        return false;
    // The old objects belong to the old row: its release sees them.
    if (const ProtocolModuleEntry *old = RowOf(module))
        old->release(module);
    module->DestroyObjects();
    module->SetRow(row, id);
    ProtocolModuleTable::RowAt(row)->create(module, id);
    return true;
}

bool ProtocolModule_Release(cProtocolModule *module)
{
    if (!module || module->IsHeldByRun())
        return false;
    if (const ProtocolModuleEntry *row = RowOf(module))
        row->release(module);
    module->DestroyObjects();
    return true;
}

bool ProtocolModule_IsKnownId(int id)
{
    return ProtocolModuleTable::FindActive(id) >= 0;
}

int ProtocolModule_Decode(cProtocolModule *module, const quint8 *words, qint64 bytes, int mode)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->decode(module, words, bytes, mode) : 0;
}

qint32 ProtocolModule_BuildConfigBlock(cProtocolModule *module, quint32 selector, QByteArray *block)
{
    if (block)
        block->clear();
    const ProtocolModuleEntry *row = RowOf(module);
    return row && block ? row->buildConfigBlock(module, selector, block) : 0;
}

cCommonSetDlg *ProtocolModule_CreateSettingDlg(cProtocolModule *module, int deviceSlot)
{
    ProtocolModuleTable::SetCurrentDevice(deviceSlot);
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->createSettingPage(module) : nullptr;
}

cCommonFilterDlg *ProtocolModule_CreateFilterWidget(cProtocolModule *module, int deviceSlot)
{
    ProtocolModuleTable::SetCurrentDevice(deviceSlot);
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->createFilterPanel(module) : nullptr;
}

int ProtocolModule_GetParamBlock(cProtocolModule *module, void *buffer, int length)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->getParamBlock(module, buffer, length) : 0;
}

bool ProtocolModule_LoadParamBlock(cProtocolModule *module, const void *block, qint32 byteCount)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->loadParamBlock(module, block, byteCount) : false;
}

quint8 *ProtocolModule_ParamData(cProtocolModule *module)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->paramData(module) : nullptr;
}

bool ProtocolModule_ParamOption(cProtocolModule *module, char *out)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row && out ? row->paramOption(module, out) : false;
}

bool ProtocolModule_StatRows(cProtocolModule *module, StatRowList *out)
{
    if (out)
        out->clear();
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->statRows(module, out) : false;
}

void ProtocolModule_SetOutputs(cProtocolModule *module, QObject *finishReceiver, WaveformStore *waveform,
                               qintptr third)
{
    if (const ProtocolModuleEntry *row = RowOf(module))
        row->setOutputs(module, finishReceiver, waveform, third);
}

int ProtocolModule_GetFilterBlock(cProtocolModule *module, void *buffer, int length)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->getFilterBlock(module, buffer, length) : 0;
}

bool ProtocolModule_LoadFilterBlock(cProtocolModule *module, const void *block, qint32 byteCount)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->loadFilterBlock(module, block, byteCount) : false;
}

bool ProtocolModule_PrepareFilter(cProtocolModule *module)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->prepareFilter(module) : false;
}

bool ProtocolModule_RecordPassesFilter(cProtocolModule *module, const PAReportRecord &record)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->recordPasses(module, record) : false;
}

QString ProtocolModule_CodeName(cProtocolModule *module, qint64 value)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->codeName(module, value) : QString();
}

int ProtocolModule_WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name,
                                      int spare)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->writeBusDescriptor(module, destination, length, name, spare) : 0;
}

cPAFWData *ProtocolModule_Decoder(cProtocolModule *module)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row ? row->decoder(module) : nullptr;
}

bool ProtocolModule_AttachGraph(cProtocolModule *module, QObject *container)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row && row->attachGraph ? row->attachGraph(module, container) : false;
}

bool ProtocolModule_HasTrendGraph(cProtocolModule *module)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row && row->attachGraph;
}

QString ProtocolModule_ArrayText(cProtocolModule *module, qint64 value)
{
    const ProtocolModuleEntry *row = RowOf(module);
    return row && row->arrayText ? row->arrayText(module, value) : QString();
}

int ProtocolModule_PacketDetail(cProtocolModule *module, const PAReportRecord &record, int field, QString *out,
                                int first, const PacketDetailRows *rows)
{
    if (out)
        out->clear();
    const ProtocolModuleEntry *row = RowOf(module);
    if (!row || !row->packetDetail || !out)
        return 0;
    return row->packetDetail(module, record, field, out, first, rows);
}

void ProtocolModule_ResetRun(cProtocolModule *module)
{
    if (const ProtocolModuleEntry *row = RowOf(module))
        row->resetRun(module);
}

int ProtocolModule_FieldCount(cProtocolModule *module)
{
    return module && !module->IsEmpty() && module->FieldTable() ? module->FieldTable()->Count() : 0;
}

bool ProtocolModule_FieldName(cProtocolModule *module, int i, char *buffer)
{
    const ProtocolFieldInfo *field = module && !module->IsEmpty() ? FieldRow(module, i) : nullptr;
    if (!field || !buffer)
        return false;
    std::memcpy(buffer, field->name, sizeof(field->name));
    buffer[sizeof(field->name) - 1] = 0;
    return true;
}

int ProtocolModule_FieldKind(cProtocolModule *module, int i)
{
    const ProtocolFieldInfo *field = FieldRow(module, i);
    return field ? field->valueKind : 0;
}

int ProtocolModule_FieldDisplayKind(cProtocolModule *module, int i)
{
    const ProtocolFieldInfo *field = FieldRow(module, i);
    return field ? field->displayKind : 0;
}

int ProtocolModule_FieldWidth(cProtocolModule *module, int i)
{
    const ProtocolFieldInfo *field = FieldRow(module, i);
    return field ? field->width : 0;
}

int ProtocolModule_DetailField(cProtocolModule *module)
{
    return module && module->FieldTable() ? module->FieldTable()->DetailField() : 0;
}
