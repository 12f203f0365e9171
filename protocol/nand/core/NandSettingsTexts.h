#pragma once

#include "trigger/core/BitPattern.h"

#include <QString>
#include <QtGlobal>

class cNANDParam;

// The NAND settings as the page and its dialogs show them: value and care
// bits as a pattern text, the stored trigger condition and busy-time limit
// as the captions of their buttons.

// A pattern of `bits` digits (the first the most significant): '1' or '0'
// where the care bit is set, as the value bit is; 'X' elsewhere.
BitPattern NandPattern(quint64 value, quint64 mask, int bits);
// That pattern in its hexadecimal form ("5Ah", "7Xh", or "0111000Xb" when a
// digit is partly don't care).
QString NandPatternText(quint64 value, quint64 mask, int bits);
// A typed text read as a pattern of `bits` digits (1-32) into its value and
// care bits; an empty text, or one a pattern edit's checker shows red (no
// valid pattern of that width), is all don't care (0, 0).
void NandReadPattern(const QString &text, int bits, quint64 *value, quint64 *mask);

// The low bytes of `count` 32-bit fields at valueOffset and maskOffset
// (an address of the trigger condition, its first cycle the lowest byte)
// joined into one value and mask.
void NandJoinedBytes(const cNANDParam &param, int valueOffset, int maskOffset, int count, quint64 *value,
                     quint64 *mask);

// The caption of the CMD/ADDR/DATA button: "CMD:" and the command when it
// has a care bit; else "ADDR:" and the row address (the column address
// joined at its right when given) when either has one; else "DATA:" and the
// four data values, each followed by a blank, when one has a care bit
// (8 bits each on an 8-bit bus, else 16); else "Any Command".
QString NandTriggerSummary(const cNANDParam &param);

// The caption of the busy-time button: " >= ", the limit in six significant
// digits and the unit (" >= 250 ms", " >= 0.5 us").
QString NandBusyTimeText(const cNANDParam &param);
// " ms" for unit 0, " us" for unit 1 (another unit reads as 0).
QString NandBusyUnitText(int unit);
