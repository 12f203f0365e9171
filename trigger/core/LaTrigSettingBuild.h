#pragma once

#include "trigger/core/LaTrigSetting.h"

#include <QString>
#include <QVector>

class LaLabelContext;

// The setting builders of the single-level, time-out and pulse-width
// trigger dialogs and the texts they read, kept apart from the widgets so
// the bytes each one writes can be checked on their own.

// The two masks a label's value makes: care bit c for each channel c of the
// label, value bit c = bit (k mod 64) of the value (the k-th channel taking
// bit k, so the label's first channel holds the least significant bit).
// Channels outside 0-127 (oscilloscope channels) have no bit in the masks
// and are skipped.
struct LaLevelMasks
{
    LaTrigSetting::Mask value{0, 0};
    LaTrigSetting::Mask care{0, 0};
};
LaLevelMasks LabelValueMasks(const QVector<int> &channels, qint64 value);

// Sets or clears channel c's bit of a 128-bit mask; a channel outside 0-127
// leaves the mask as it is.
void SetMaskBit(LaTrigSetting::Mask *mask, int channel, bool on);
bool MaskBit(const LaTrigSetting::Mask &mask, int channel);

// The single-level head: level word 0 = 1, sequence start and end bit 0.
void SetSingleLevelHead(LaTrigSetting *setting);

// The time-out block: level 0 the label's channels at the inverse of the
// value, then the value held for timeNs, spread over levels of at most 2^31
// periods. False (setting untouched) when the time needs more than 15
// levels or the sample period is 0 (no sample rate yet).
bool BuildTimeoutTrigSetting(LaTrigSetting *setting, const LaLevelMasks &masks, quint64 timeNs,
                             quint64 counterRate);
// The width block: level 0 the value, the width words the two times in
// periods with the condition code. False (setting untouched) when a time
// needs more than 36 bits of periods or the sample period is 0.
bool BuildWidthTrigSetting(LaTrigSetting *setting, const LaLevelMasks &masks, quint64 t1Ns, quint64 t2Ns,
                           quint64 counterRate, quint64 code);

// The period in ns that width and time-out counts are made of, from the
// counter rate: 10^9 / rate truncated, 0 at rate 0.
quint64 CountPeriodNs(quint64 counterRate);

// The pulse-width dialog's condition list: the code it sends and whether
// T2 (else T1) goes as the second time.
struct WidthChoice
{
    quint64 code;
    bool sendsT2;
};
WidthChoice WidthConditionChoice(int index);

// The time units of the width and time-out fields, by index (their names
// are TimeUnitName's): 0 "ps" is never offered, an index outside 1-4 reads
// as 1 "ns".
int ValidTimeUnit(int unit);
// The number of a time field in its unit, as ns: exact decimals, negative
// numbers 0, truncated. isNumber tells whether the text was a number.
quint64 TimeFieldNs(const QString &text, int unit, bool *isNumber = nullptr);
// The trigger delay field (unit 0-3: ns, us, ms, s) in picoseconds.
quint64 DelayFieldPs(const QString &text, int unit);
// How a stored delay is shown: whole ns, stepped up while a multiple of
// 1000 (at most to "s"; 0 shows in "s" as the dialogs always did).
void DelayFieldShown(qint64 delayPs, qint64 *number, int *unit);
// The value field of a bus label: lower-cased, one trailing "h" dropped,
// hexadecimal, a 32-bit number widened with its sign (the field shows the
// low 32 bits, so "FFFFFFFFh" reads as -1); anything else 0.
qint64 ReadHexValueText(const QString &text);

// The channel count a value of the named label spans: the first label of
// that name, by its kind (a decode label its decoder's channels, a kind the
// dialogs do not offer 0); 1 when no label has the name; for an empty name
// the page's first label, 0 without labels; 1 without a label context.
int LabelWidthOf(const LaLabelContext *labels, const QString &name);
