#pragma once

#include <QString>
#include <QtGlobal>

class cProtocolModule;
struct ProtocolFieldInfo;

// The NAND module's own slots of its table row, beside the framework's.

// The column layout of the packet list: 'A', 'B' or 'C' (any other letter
// gives C).
const ProtocolFieldInfo *NandFieldLayout(char layout);

// Slot 8: loads a stored block (none: the defaults). A loaded block brings
// the columns its byte 14 chooses; the defaults keep the columns shown. A
// block the settings refuse leaves the settings and columns in force and is
// reported. The decoder's code texts are rebuilt from the settings in force.
bool LoadNANDParam(cProtocolModule *module, const void *block, qint32 byteCount);

// The decoder's code texts for the settings in force: "A" and " " under the
// older layouts, else the command texts up to the first empty one.
void RebuildNandCodeTexts(cProtocolModule *module);

// Slot 17 over the module's decoder texts and block.
QString NandCodeName(cProtocolModule *module, qint64 value);
