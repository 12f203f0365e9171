#pragma once

#include <QString>
#include <QtGlobal>

class cProtocolModule;
struct ProtocolFieldInfo;

// The NAND module's own slots of its table row, beside the framework's.

// The column layout of the packet list: 'A', 'B' or 'C' (any other letter
// gives C).
const ProtocolFieldInfo *NandFieldLayout(char layout);

// Slot 8: loads a stored block (none: the defaults). A block the settings
// refuse leaves the settings in force and is reported; the columns follow
// byte 14 of the settings in force, and the decoder's code texts are rebuilt
// from them.
bool LoadNANDParam(cProtocolModule *module, const void *block, qint32 byteCount);

// The decoder's code texts for the settings in force: "A" and " " under the
// older layouts, else the command texts up to the first empty one.
void RebuildNandCodeTexts(cProtocolModule *module);

// Slot 17 over the module's decoder texts and block.
QString NandCodeName(cProtocolModule *module, qint64 value);
