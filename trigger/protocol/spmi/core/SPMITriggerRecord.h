#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The protocol bytes of the SPMI trigger: option byte A (the frame
// triggers and "Arbitration OFF"), option byte B (the error triggers) and
// the bus time-out in sample periods (15 bits).
struct SPMITrigOptions
{
    quint8 optionA = 0;
    quint8 optionB = 0;
    quint16 busTimeout = 0;
};

// The SPMI trigger record (type 29, LA mode 810) and its 464-byte device
// block: clock, data and aux channel words at 329-340, the protocol bytes
// at 341-347, eight 40-byte event entries at 348.
namespace SPMITriggerRecord {

const ProtocolFamilyLayout &Layout();

// Bytes 341-344: the option bytes (bits A 1, 4, 6 and B 0 cleared) and
// the time-out's 15 bits.
void WriteOptions(TrigRecord &record, const SPMITrigOptions &options);
SPMITrigOptions ReadOptions(const TrigRecord &record);

// Clears the bits of every entry's byte 0 that a load does not keep.
void MaskEntryFlags(TrigRecord &record);

qint32 Channel(const TrigRecord &record, int k);
void SetChannel(TrigRecord &record, int k, qint32 channel);

// The default record of a channel list: cleared, the head word, one state
// whose first branch holds event 0, its layout word, the three channel
// words from the list (0 beyond it; a fourth entry is not taken), filled.
void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels);

// The bus time-out of a slider value at a sample rate, as the dialog
// shows it ("96us"); "-" at a sample rate of 0.
QString TimeoutText(int periods, quint64 sampleRate);

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);

} // namespace SPMITriggerRecord
