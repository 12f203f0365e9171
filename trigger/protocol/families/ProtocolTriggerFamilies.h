#pragma once

// Registers every protocol trigger family of the program with the trigger
// framework (RegisterClauseTriggerFamily): one (trigger type, dialog
// factory) row per family. Calling it again registers the same rows.
void RegisterProtocolTriggerFamilies();
