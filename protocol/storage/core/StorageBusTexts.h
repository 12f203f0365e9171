#pragma once

#include <QString>
#include <QtGlobal>

class cProtocolParam;

namespace StorageBusTexts {

enum Mode
{
    TimeMode = 0,      // picoseconds: "%1s", "%1ms", "%1us", "%1ns", "%1ps"
    FrequencyMode = 1, // hertz: "%1 MHz", "%1 KHz", "%1 Hz"
};
// A time or a frequency as the storage modules' rows show it.
QString FormatTimeOrFrequency(quint64 value, int mode);

// A bus timing figure in clock cycles: the number, or "Over 32K cycles"
// past 32,000.
QString CycleCountText(quint64 cycles);

// The bus clock (Hz) a command-line frame gives: 32 clocks lie between its
// first and its fifth byte. Only a frame that received five bytes, its
// fifth after its first, measures it; any other keeps the clock `last`.
quint64 FrameClock(int byteCount, quint64 firstByteTime, quint64 fifthByteTime, quint64 last);

// The option text of the storage modules' waveform labels (two bytes): the
// first 2 at 2,000,000,000 Hz and more while bit 0 of the probe flags at
// `probeFlagsOffset` is set, else 0; the second 0. (A secondary analyzer's
// channel records will give their own text once they can be chosen.) True.
bool OptionText(const cProtocolParam &param, int probeFlagsOffset, char *out);

} // namespace StorageBusTexts
