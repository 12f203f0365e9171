#pragma once

// The dispatch functions through which the pages, the run engine and the
// dialogs reach a protocol module: each reads the module's row and calls that
// slot of the table, passing its arguments through. An empty module (no
// selection yet) answers 0, false, null or an empty text.

// The slots' argument types come with the row.
#include "protocol/core/ProtocolModuleEntry.h"

// Switches the table to the reported ids (mode 3, also when nothing is
// found), finds the row of `id` there and replaces the module's objects by
// that module's. False, the module unchanged, for an unknown id and while a
// run holds the module.
bool ProtocolModule_Select(cProtocolModule *module, int id);
// Slot 2, then the objects are deleted; false while a run holds the module.
bool ProtocolModule_Release(cProtocolModule *module);
bool ProtocolModule_IsKnownId(int id);

int ProtocolModule_Decode(cProtocolModule *module, const quint8 *words, qint64 bytes, int mode);
// The device configuration block for a run selector; returns its size
// (bit 31: the monitor flag), 0 without a block.
qint32 ProtocolModule_BuildConfigBlock(cProtocolModule *module, quint32 selector, QByteArray *block);
// Store the device slot as the current device, then slot 5 or 6.
cCommonSetDlg *ProtocolModule_CreateSettingDlg(cProtocolModule *module, int deviceSlot);
cCommonFilterDlg *ProtocolModule_CreateFilterWidget(cProtocolModule *module, int deviceSlot);
int ProtocolModule_GetParamBlock(cProtocolModule *module, void *buffer, int length);
// A stored block of `byteCount` readable bytes, or null for the defaults.
bool ProtocolModule_LoadParamBlock(cProtocolModule *module, const void *block, qint32 byteCount);
quint8 *ProtocolModule_ParamData(cProtocolModule *module);
bool ProtocolModule_ParamOption(cProtocolModule *module, char *out);
// A snapshot of the statistics rows; false for a module without statistics.
bool ProtocolModule_StatRows(cProtocolModule *module, StatRowList *out);
void ProtocolModule_SetOutputs(cProtocolModule *module, QObject *finishReceiver, WaveformStore *waveform,
                               qintptr third);
int ProtocolModule_GetFilterBlock(cProtocolModule *module, void *buffer, int length);
bool ProtocolModule_LoadFilterBlock(cProtocolModule *module, const void *block, qint32 byteCount);
bool ProtocolModule_PrepareFilter(cProtocolModule *module);
bool ProtocolModule_RecordPassesFilter(cProtocolModule *module, const PAReportRecord &record);
QString ProtocolModule_CodeName(cProtocolModule *module, qint64 value);
int ProtocolModule_WriteBusDescriptor(cProtocolModule *module, void *destination, int length, char *name,
                                      int spare);
cPAFWData *ProtocolModule_Decoder(cProtocolModule *module);
// Slot 20 when the row has one, else false.
bool ProtocolModule_AttachGraph(cProtocolModule *module, QObject *container);
// Whether the row has slot 20: the protocol plots a trend graph instead of
// making rows.
bool ProtocolModule_HasTrendGraph(cProtocolModule *module);
// Slot 21; an empty text when the row has none.
QString ProtocolModule_ArrayText(cProtocolModule *module, qint64 value);
// Slot 22; 0 and an empty text when the row has none. `rows` (or null)
// lets the detail look back at the records before this one.
int ProtocolModule_PacketDetail(cProtocolModule *module, const PAReportRecord &record, int field, QString *out,
                                int first, const PacketDetailRows *rows = nullptr);
void ProtocolModule_ResetRun(cProtocolModule *module);

// Field-table accessors; rows outside the table answer 0, false or empty.
int ProtocolModule_FieldCount(cProtocolModule *module);
// Copies the name of row i into a 32-byte buffer.
bool ProtocolModule_FieldName(cProtocolModule *module, int i, char *buffer);
int ProtocolModule_FieldKind(cProtocolModule *module, int i);
int ProtocolModule_FieldDisplayKind(cProtocolModule *module, int i);
int ProtocolModule_FieldWidth(cProtocolModule *module, int i);
int ProtocolModule_DetailField(cProtocolModule *module);
