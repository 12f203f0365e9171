#pragma once

#include "trigger/core/ProtocolTriggerRecord.h"
#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"

#include <QByteArray>
#include <QVector>

#include <array>

// The serial-flash thresholds beside the clause program: tSHSL, tCLQV and
// the CS# glitch, held in picoseconds (record 112-120, host only) and sent
// as period counts in the timing bytes 377-379.
struct SFlashTimingOptions
{
    bool optionA = false; // timing byte bit 7; the dialog stores false
    bool optionB = false; // bit 6
    qint32 tclqvPs = 0;
    qint32 glitchMode = 0; // 0 none, 1 low, 2 high, 3 either
    qint32 glitchWidthPs = 0;
    qint32 tshslPs = 0;
};

// The serial-flash trigger record (type 20, LA mode 500) and its 484-byte
// device block: twelve channel words at 329, the timing bytes at 377 and
// eight 43-byte event entries at 380. Every period is counted in whole
// picoseconds and every count in integers, so a position stored at any rate
// reads back as the same position; a rate of 0 counts as 200 MHz.
namespace SFlashTriggerRecord {

const ProtocolFamilyLayout &Layout();

// The rate the thresholds are counted in: the sample rate up to 200 MHz,
// above it 250 MHz for whole multiples of 250 MHz, else 300 MHz.
quint64 ReferenceRate(quint64 sampleRate);
// The sample rate the glitch width is counted in (0 as 200 MHz).
quint64 SampleRateOf(quint64 sampleRate);
// Whole picoseconds of one reference period and one sample period.
quint32 ReferencePeriodPs(quint64 sampleRate);
quint32 SamplePeriodPs(quint64 sampleRate);

// The sliders' values: position v stands for v + 1 steps (tCLQV: steps of
// 250 MHz / reference rate ns) or periods; positions of stored values,
// held to the slider ranges.
constexpr int kTclqvPositions = 15;
constexpr int kTshslPositions = 32;
constexpr int kGlitchPositions = 127;
qint32 TclqvPs(int position, quint64 sampleRate);
int TclqvPosition(qint64 ps, quint64 sampleRate);
qint32 TshslPs(int position, quint64 sampleRate);
int TshslPosition(qint64 ps, quint64 sampleRate);
qint32 GlitchWidthPs(int position, quint64 sampleRate);
int GlitchPosition(qint64 ps, quint64 sampleRate);
// The Default's tCLQV position: 8.75 ns.
int DefaultTclqvPosition(quint64 sampleRate);

// Bytes 377-379 of the thresholds at a sample rate: the tCLQV position and
// the glitch choice in 377, the glitch width's periods in 378, tSHSL's in
// 379 (at most 31, its five bits).
std::array<quint8, 3> TimingBytes(const SFlashTimingOptions &options, quint64 sampleRate);
// Writes 377-379 at the record's rate and the picoseconds at 112-120.
void WriteOptions(TrigRecord &record, const SFlashTimingOptions &options);
SFlashTimingOptions ReadOptions(const TrigRecord &record);
// Block bytes 137-139 counted again from 112-120 at the record's current
// sample rate (its rate may have changed since the dialog stored it); a
// record no dialog filled keeps its own.
void AddRateBytes(const TrigRecord &record, QByteArray &block);

// The quick environment's record: cleared but for the type, rate and
// position, channel word k the k-th channel (0 past count), one state on
// event 0, event 0 a single-line command, tCLQV 1250 ps, tSHSL 5000 ps;
// not filled.
void MakeDefaultRecord(TrigRecord &record, const QVector<int> &channels, int count);
// A filled record of channels 0-11 and the one-state program, nothing else.
void MakeBlankRecord(TrigRecord &record);
// A protocol-analyzer setup: its first twelve channels into the default.
void FillFromProtocolSetting(TrigRecord &record, const ProtocolTriggerRecord::Setup &setup);
// A record of the earlier layout (code word 100, 25-byte entries) in the
// 43-byte form, every entry converted, its data count counted again; code
// word 101 afterwards. Any other record is left alone.
void UpgradeRecord(TrigRecord *record);

QByteArray BuildDeviceBlock(const TrigRecord &record, bool highRate);

} // namespace SFlashTriggerRecord
