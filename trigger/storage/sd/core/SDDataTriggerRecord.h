#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/storage/sd/core/SDDataTrigDetailRecord.h"
#include "trigger/storage/sd/core/SDProbeSetting.h"

#include <QByteArray>

#include <array>

// The SD / eMMC data trigger (type 19, LA mode 340): what its dialog stores
// in the record (SDDataTriggerLayout), the 504-byte device block and the
// record a converted SD 3.0 or eMMC capture carries. Plain functions of the
// record, for the dialog, the controller's rebuild and the conversion.
namespace SDDataTriggerRecord {

// The dialog's controls as the record holds them.
struct Options
{
    bool emmc = false;
    int dataWidth = 4; // 1, 4 or 8
    bool ddr = false;
    bool hs400 = false;
    // Bytes, 16-1008; anything else keeps the length the record holds.
    int dataLength = 512;
    bool idleAfterCrc = false;
    double idleCrcValue = 5.0;
    int idleCrcUnit = 2; // 0 ns, 1 us, 2 ms, 3 s
    bool idleAfterCommands = false;
    double idleCmdValue = 5.0;
    int idleCmdUnit = 2;
    std::array<int, 4> idleList{{17, 18, 24, 25}}; // command indexes 0-63
    int hostSlider = 0; // -120..120, steps of 100 ps
    int cardSlider = 5;
    SDProbeSetting probe = SDProbeSetting::LaDefault();
};

// Set: byte 232 is 1 (saved by the dialog or filled with the switch on).
bool IsSet(const TrigRecord &record);

// The controls of a set record. Values a stored record cannot mean (units,
// sliders, non-finite or negative times, command indexes, probe kinds out of
// range) read as their defaults; a stored length of 0 reads as 512.
Options ReadOptions(const TrigRecord &record);
// The controls into the record (ExchangeData's save, without the detail
// form): the SD part with its counts at the record's rate, the typed
// values, the probe's channels in both forms, the kind word 100 and byte
// 232. A length outside 16-1008 keeps the stored one.
void WriteOptions(TrigRecord &record, const Options &options);

// The detail form's value block in the record (206-221, 113, 114).
SDDataTrigDetailRecord::Values DetailValues(const TrigRecord &record);
void SetDetailValues(TrigRecord &record, const SDDataTrigDetailRecord::Values &values);
// The 616-byte image of record bytes 240-855.
quint8 *Image(TrigRecord &record);
const quint8 *Image(const TrigRecord &record);

// What the dialog's OK hands its caller from a working copy: the image,
// then the dialog block (112-240), then the kind word.
void CopyDialogParts(const TrigRecord &work, TrigRecord &record);

// Accepted data lengths and the tick counts of typed times.
bool LengthAccepted(int bytes);
// The periods of value × unit (0 ns .. 3 s) at the rate's effective period,
// kept within 0..max; *fits false when the time was cut (negative, not a
// number, or more periods than the field holds).
quint32 TimeToPeriods(double value, int unit, quint64 sampleRate, quint32 max, bool *fits = nullptr);
// The picoseconds of one period at the effective rate (0 for rate 0).
quint64 PeriodPs(quint64 sampleRate);

// The rate-derived fields of the SD part (490-491, 492 bits 0-27, 496 bits
// 0-27 when that check is on, 510 bits 0-30 when that check is on) from the
// typed values of a record the dialog saved (kind word 100, set), at the
// record's own rate, into `part` (79 bytes laid as record 489-567). The
// fill's records keep their counts.
void WriteRateCounts(const TrigRecord &record, quint8 *part);

// The 504-byte block: channel bytes 8-47 from the working words (words
// outside 0-127, 255 among them, give 255), the clause area packed in its
// extended form, the SD part with its counts at the record's rate, the
// eight object entries.
QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);

// The conversion's record from an SD 3.0 (emmc false) or eMMC parameter
// block: with its data-trigger switch on the block's trigger image with its
// fields mapped in, the LA probe on the setup's channels and byte 232 set;
// with the switch off, or a block too short for the trigger fields, all
// zero but the channels and the rate at 233. Channels the list lacks, or
// outside 0-127, are not connected (255).
void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup, bool emmc);

} // namespace SDDataTriggerRecord
