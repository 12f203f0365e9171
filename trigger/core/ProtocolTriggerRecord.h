#pragma once

#include "trigger/core/TrigRecord.h"

#include <QByteArray>
#include <QVector>

#include <functional>

// The trigger record of a logic-analyzer page made from a protocol-analyzer
// capture: the protocol's trigger type, filled by its trigger family from
// the capture's protocol settings when the family is registered.
namespace ProtocolTriggerRecord {

// The trigger type of a protocol id (ids above 1000 less 1000); SD 3.0
// (340) and SD (310) give the command trigger 16 or the data trigger 19.
// 0 for a protocol without a trigger.
int TypeOfProtocol(int protocolId, bool sdCommandTrigger);

// What a protocol-analyzer setup hands its trigger family: the analyzer
// channels of the bus (in the module's descriptor order), the bit rate and
// the instrument-port choice of the settings header, and the whole
// parameter block. A family takes its defaults for what a short list or
// block lacks.
struct Setup
{
    // Header offsets of the parameter block.
    static constexpr int kPortFlagOffset = 8; // byte: the instrument's own port of the bus
    static constexpr int kBitRateOffset = 24; // int32

    QVector<quint16> channels;
    // The protocol id the setup came from (Build sets it), which tells the
    // storage families SD 3.0 (340) from eMMC (310).
    qint32 protocolId = 0;
    qint32 bitRate = 0;
    bool port = false;
    QByteArray settings;

    // The setup of a parameter block (a block too short for a header field
    // leaves it 0) and the bus channels; channels outside 0-65535 are
    // dropped with all after them.
    static Setup FromBlock(const QByteArray &settings, const QVector<int> &channels);
};

// What a trigger family does with a setup (installed by the trigger
// dialogs' library); false when no family takes the type.
using Filler = std::function<bool(int type, TrigRecord *record, const Setup &setup)>;
void SetFiller(Filler filler);

// Which of its two triggers an SD 3.0 or eMMC setup takes: true for the
// command trigger (16), false for the data trigger (19). Installed by the
// storage triggers; without one every such setup takes the command trigger.
using CommandTriggerChooser = std::function<bool(const Setup &setup)>;
void SetCommandTriggerChooser(CommandTriggerChooser chooser);

// Zeroes the record, takes the type, lets the family fill it and sets the
// filled and transitional flags; the caller sets rate and position. The
// installed chooser picks the SD trigger type.
void Build(TrigRecord *record, int protocolId, const Setup &setup);
// The same with the SD trigger type given.
void Build(TrigRecord *record, int protocolId, const Setup &setup, bool sdCommandTrigger);
// The same from a parameter block without bus channels.
void Build(TrigRecord *record, int protocolId, const QByteArray &settings);
void Build(TrigRecord *record, int protocolId, const QByteArray &settings, bool sdCommandTrigger);

} // namespace ProtocolTriggerRecord
