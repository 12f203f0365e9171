#pragma once

#include "trigger/core/TrigRecord.h"

#include <QByteArray>

#include <functional>

// The trigger record of a logic-analyzer page made from a protocol-analyzer
// capture: the protocol's trigger type, filled by its trigger family from
// the capture's protocol settings when the family is registered.
namespace ProtocolTriggerRecord {

// The trigger type of a protocol id (ids above 1000 less 1000); SD 3.0
// (340) and SD (310) give the command trigger 16 or the data trigger 19.
// 0 for a protocol without a trigger.
int TypeOfProtocol(int protocolId, bool sdCommandTrigger);

// What a trigger family does with the settings (installed by the trigger
// dialogs' library); false when no family takes the type.
using Filler = std::function<bool(int type, TrigRecord *record, const QByteArray &settings)>;
void SetFiller(Filler filler);

// Zeroes the record, takes the type, lets the family fill it and sets the
// filled and transitional flags; the caller sets rate and position.
void Build(TrigRecord *record, int protocolId, const QByteArray &settings, bool sdCommandTrigger = true);

} // namespace ProtocolTriggerRecord
