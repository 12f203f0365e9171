#pragma once

#include "trigger/core/TrigRecord.h"
#include "trigger/protocol/core/ProtocolFamilyBlock.h"
#include "trigger/protocol/i2s/core/I2STriggerLayout.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

// What the I2S dialog's controls hold, as the store reads them: numbers
// and patterns as their entries' texts, choices as indexes.
struct I2STrigSettings
{
    int channels[3] = {0, 1, 2}; // SCK, WS, SD
    int bits = 8;                // 8, 16, 24 or 32
    int method = I2STriggerLayout::DataMatch;
    int compare = I2STriggerLayout::Equal;
    int channelSelect = I2STriggerLayout::Both;
    int unit = I2STriggerLayout::Value;
    QString fullScale = QStringLiteral("2000");
    QString levelA = QStringLiteral("00h");
    QString levelB = QStringLiteral("00h");
    QString duration = QStringLiteral("1");
    int preset = I2STriggerLayout::Master;
    // In I2STriggerLayout::Timing order, nanoseconds.
    QString timing[I2STriggerLayout::kTimings];

    // The Default button's settings (the Master texts in the timing entries).
    static I2STrigSettings Defaults();
};

// The I2S trigger record (type 9) and its 78-byte device block, read and
// written by the dialog, the conversion of protocol-analyzer captures and
// the controller's rebuild alike.
namespace I2STriggerRecord {

// Where the three channel words are (SCK, WS, SD at 240); the block has no
// clause program, so only the channel parts of the layout apply.
const ProtocolFamilyLayout &Layout();

// A sample count of a level: full = 2^(bits−1) − 1 and fullScale in mV
// (0 or less: 2000). dB: 0 gives 0, otherwise full × 10^(−|level| / 20);
// mV: level / fullScale × full with the level's sign; truncated and held
// within ±full (a level beyond full scale, or not finite, gives ±full; NaN
// gives 0).
qint32 LevelToCount(bool dB, double level, int bits, int fullScale);

// The ticks of a timing limit in ns, held within 0-1275 first: (ns + 4) / 5
// − 1, so 0 ns gives 255 (off). NsOfTicks is its inverse as the dialog
// shows it: (t + 1) × 5, and 0 for 255.
quint8 TicksOfNs(int ns);
int NsOfTicks(quint8 ticks);
// Whether a timing text is a limit the block can carry (0-1275 ns).
bool TimingFits(const QString &text);

// The preset ticks and texts, in Timing order.
const quint8 *PresetTicks(int preset);
const char *const *PresetTexts(int preset);

// Encodes the settings into the record, as OK does: bytes 0-47 (delay,
// pass count, flags, type, rate, position) kept, 48-2287 cleared, then the
// host fields and the settings area.
void Store(TrigRecord &record, const I2STrigSettings &settings);
// The settings a record holds, over `shown` (what the controls show now):
// a word width not offered leaves shown's; choices out of range read as
// their first item. Presets give their texts, Custom the ticks at 256-261
// in ns. A record never set (byte 158 is 0) gives `shown` unchanged but
// for what it holds.
I2STrigSettings Read(const TrigRecord &record, const I2STrigSettings &shown);
bool IsSet(const TrigRecord &record);

// The 78-byte block: the mapped channels at 8-10 (high rate off; channel
// words outside 0-127 give 255), the settings area at 48-77 (zero for a
// record never set).
QByteArray BuildBlock(const TrigRecord &record);

// A record from a protocol-analyzer setup: SCK, WS and SD from its list
// (0, 1, 2 for what a short list lacks), bit 6 of 252, 158 set; nothing
// else of the record changes.
void FillFromSetup(TrigRecord &record, const QVector<quint16> &channels);

} // namespace I2STriggerRecord
