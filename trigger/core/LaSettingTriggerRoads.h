#pragma once

#include "trigger/core/LaTriggerRoad.h"

#include <functional>

// The roads of the logic-analyzer triggers with an editor: types 1, 2, 4
// and 5 (the setting in the record, packed into the 412-byte block by the
// controller) and type 3 (the stored state-machine program, compiled into
// the 2724-byte block sent when the capture starts).
//
// Re-applying needs no editor: types 1, 4 and 5 send the setting of their
// last OK as it is (their counts are not recomputed for a new rate), type 2
// also restores the sequence clock its dialog state chose, type 3 compiles
// the stored program at the current rate. Editing runs the editor the
// dialogs register for the type; the editor edits the record (and the
// stored program) only when the user accepts.
using LaTriggerEditor = std::function<bool(LaTriggerDevice &device, int type, QWidget *parent)>;

// Registers the roads of types 1-5 with the road table (at start-up).
void RegisterLaSettingTriggerRoads();
// The editor of a type (1-5); an empty one: the type cannot be edited, and
// choosing it is undone like a cancelled dialog.
void SetLaTriggerEditor(int type, LaTriggerEditor editor);

// The state-machine block of the stored program at the device's rate: empty
// when there is no program, it does not compile (the previous block stays;
// the reason in error) or the rate is above 300 MHz (noProgram set).
QByteArray CompileStoredStateProgram(LaTriggerDevice &device, bool *noProgram, QString *error);
