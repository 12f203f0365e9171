#pragma once

#include <QString>

// The rules of the channel panel's data-rate row: the frequency text of a
// measured rate and the data-rate input per mode.
//
// Modes of the input: 0 typed (Kbps, as text x 1000) or a list (bps), 2 a
// list in Kbps (x 1000), 4 a bit rate of half the measured rate (x 2000).
// Kbps inputs are shown with up to three decimals ("19.2") and read back
// with them, so a rate survives a confirm unchanged.
namespace DataRateReadout {

enum Mode
{
    BitRate = 0,
    KbpsList = 2,
    HalfRate = 4,
};

// What "m_Freq" shows for a shown rate r (r < 1: "--- KHz").
QString FrequencyText(int rate, bool detectButtonShown, int mode);
QString InputText(int rate, int mode, bool typed);
// The rate an input text stands for; 0 when it is not a number or the mode
// is unknown.
int ParseInput(const QString &text, int mode, bool typed);
QString UnitText(int mode, bool typed);

} // namespace DataRateReadout
