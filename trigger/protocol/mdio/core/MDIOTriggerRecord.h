#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>

// The frame options of the MDIO trigger (record 336-337): the simple
// conditions, the MDC edge MDIO is latched on and the preamble length.
struct MDIOTrigOptions
{
    bool startOfFrame = false;
    bool stopOfFrame = false;
    bool taError = false;
    bool fallingEdge = false;
    int preambleBits = 1; // 1-128
};

// The MDIO trigger record (type 11, LA mode 690) and its 212-byte device
// block: MDC and MDIO words at 328 and 332, the options and preamble at
// 336-338, eight 9-byte event entries at 339. Plain functions of the
// record, for the dialog, the conversion of protocol-analyzer captures and
// the controller's rebuild alike.
namespace MDIOTriggerRecord {

const ProtocolFamilyLayout &Layout();

// Bytes 336 and 337, each bit the options do not name 0; a preamble
// outside 1-128 is held at the nearer end.
void WriteOptions(TrigRecord &record, const MDIOTrigOptions &options);
MDIOTrigOptions ReadOptions(const TrigRecord &record);

// The defaults: the record cleared, the head word, start of frame, MDC 0
// and MDIO 1.
void MakeRateDefaultRecord(TrigRecord &record);
// A record from a protocol-analyzer setup: the defaults with MDC and MDIO
// the setup's first two channels (0 and 1 for a shorter list) and the
// second rate 200,000,000.
void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup);

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);

} // namespace MDIOTriggerRecord
