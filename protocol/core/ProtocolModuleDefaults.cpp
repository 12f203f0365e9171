#include "protocol/core/ProtocolModuleDefaults.h"

#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/core/cProtocolStat.h"

namespace ProtocolModuleDefaults {

ProtocolModuleEntry Entry()
{
    ProtocolModuleEntry e;
    e.release = &Release;
    e.decode = &Decode;
    e.buildConfigBlock = &BuildConfigBlock;
    e.getParamBlock = &GetParamBlock;
    e.loadParamBlock = &LoadParamBlock;
    e.paramData = &ParamData;
    e.paramOption = &ParamOption;
    e.statRows = &StatRows;
    e.setOutputs = &SetOutputs;
    e.getFilterBlock = &GetFilterBlock;
    e.loadFilterBlock = &LoadFilterBlock;
    e.prepareFilter = &PrepareFilter;
    e.recordPasses = &RecordPasses;
    e.writeBusDescriptor = &WriteBusDescriptor;
    e.decoder = &Decoder;
    e.resetRun = &ResetRun;
    return e;
}

void Release(cProtocolModule *) {}

int Decode(cProtocolModule *module, const quint8 *words, qint64 bytes, int mode)
{
    cPAFWData *decoder = module->Decoder();
    return decoder ? decoder->Decode(words, bytes, mode) : 0;
}

qint32 BuildConfigBlock(cProtocolModule *module, quint32 selector, QByteArray *block)
{
    const cProtocolParam *param = module->Param();
    return param && block ? param->BuildConfigBlock(selector, block) : 0;
}

int GetParamBlock(cProtocolModule *module, void *buffer, int length)
{
    const cProtocolParam *param = module->Param();
    return param ? param->GetBlock(buffer, length) : 0;
}

bool LoadParamBlock(cProtocolModule *module, const void *block, qint32 byteCount)
{
    cProtocolParam *param = module->Param();
    if (!param)
        return false;
    if (!block) {
        param->SetDefaults();
        param->SetProtocolId(module->SelectedId());
        return true;
    }
    return param->LoadBlock(block, byteCount);
}

quint8 *ParamData(cProtocolModule *module)
{
    cProtocolParam *param = module->Param();
    return param ? param->Block() : nullptr;
}

bool ParamOption(cProtocolModule *module, char *out)
{
    const cProtocolParam *param = module->Param();
    return param ? param->OptionText(out) : false;
}

bool StatRows(cProtocolModule *module, StatRowList *out)
{
    cProtocolStat *stat = module->Stat();
    return stat ? stat->Snapshot(out) : false;
}

void SetOutputs(cProtocolModule *module, QObject *finishReceiver, WaveformStore *waveform, qintptr third)
{
    if (cPAFWData *decoder = module->Decoder())
        decoder->SetOutputs(finishReceiver, waveform, third);
}

int GetFilterBlock(cProtocolModule *module, void *buffer, int length)
{
    const cProtocolFilter *filter = module->Filter();
    return filter ? filter->GetBlock(buffer, length) : 0;
}

bool LoadFilterBlock(cProtocolModule *module, const void *block, qint32 byteCount)
{
    cProtocolFilter *filter = module->Filter();
    return filter ? filter->LoadBlock(block, byteCount) : false;
}

bool PrepareFilter(cProtocolModule *module)
{
    cProtocolFilter *filter = module->Filter();
    return filter ? filter->PrepareFilter() : false;
}

bool RecordPasses(cProtocolModule *module, const PAReportRecord &record)
{
    const cProtocolFilter *filter = module->Filter();
    return filter ? filter->RecordPasses(record) : false;
}

int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name, int spare)
{
    cProtocolParam *param = module->Param();
    return param ? param->WriteBusDescriptor(module, destination, length, name, spare) : 0;
}

cPAFWData *Decoder(cProtocolModule *module)
{
    return module->Decoder();
}

bool AttachGraph(cProtocolModule *module, QObject *container)
{
    cProtocolParam *param = module->Param();
    return param ? param->AttachGraph(container) : false;
}

void ResetRun(cProtocolModule *module)
{
    if (cPAFWData *decoder = module->Decoder())
        decoder->ResetStatus();
    if (cProtocolStat *stat = module->Stat())
        stat->ResetRows();
}

} // namespace ProtocolModuleDefaults
