#pragma once

class LaTriggerDevice;
class VirtualMultiTrig_UI;

// Drives a logic-analyzer trigger dialog the way the controller does: the
// page's labels, the rate, the record's pass count, setting and dialog
// state, the trigger's clock, then modally; on OK the setting, pass count
// and delay go into the record and the clock to the controller. Returns
// whether the user accepted.
bool RunLaTrigDialog(VirtualMultiTrig_UI &dialog, LaTriggerDevice &device);

// Registers the dialogs built so far as the editors of their trigger types.
void RegisterLaTrigDialogs();
