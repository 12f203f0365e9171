#pragma once

#include "protocol/core/ProtocolModuleEntry.h"

// The entry points that every module shares, working on the five objects of
// the module through their bases. A module without statistics answers the
// statistics slot with false; one without a filter answers the filter slots
// with 0 and false.
namespace ProtocolModuleDefaults {

// An entry with every default slot filled in and the module-specific ones
// (create, 5, 6, 17) left null.
ProtocolModuleEntry Entry();

void Release(cProtocolModule *module);
// The decode entry of every decoder (cPAFWData::Decode).
int Decode(cProtocolModule *module, const quint8 *words, qint64 bytes, int mode);
qint32 BuildConfigBlock(cProtocolModule *module, quint32 selector, QByteArray *block);
int GetParamBlock(cProtocolModule *module, void *buffer, int length);
// A null block loads the module's defaults.
bool LoadParamBlock(cProtocolModule *module, const void *block, qint32 byteCount);
quint8 *ParamData(cProtocolModule *module);
bool ParamOption(cProtocolModule *module, char *out);
// The snapshot, never the list the reader is changing.
bool StatRows(cProtocolModule *module, StatRowList *out);
void SetOutputs(cProtocolModule *module, QObject *finishReceiver, WaveformStore *waveform, qintptr third);
int GetFilterBlock(cProtocolModule *module, void *buffer, int length);
bool LoadFilterBlock(cProtocolModule *module, const void *block, qint32 byteCount);
bool PrepareFilter(cProtocolModule *module);
bool RecordPasses(cProtocolModule *module, const PAReportRecord &record);
int WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name, int spare);
cPAFWData *Decoder(cProtocolModule *module);
// For the modules that show a trend graph (slot 20 is null elsewhere).
bool AttachGraph(cProtocolModule *module, QObject *container);
// The decoder's status, then the statistics' rows.
void ResetRun(cProtocolModule *module);

} // namespace ProtocolModuleDefaults
