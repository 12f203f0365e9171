#pragma once

#include <QtGlobal>

// What the SVID decoder reads of the parameters at a run's start. The
// module's parameters fill it from their block (SVIDOptionSource); a
// decoder without them runs on these defaults.
struct SVIDDecoderOptions
{
    // The packed PWM specification indices (three bits per address:
    // address i of 0-7 at bits 3i..3i+2 of the first word, 8 + i of the
    // second).
    quint32 packedSpecs[2] = {0, 0};
    bool multipleVr = false;
    // The single-VR mode's entry of the settings page's list (0-12): it
    // chooses the slew-rate rule, the packed index the VID step.
    int singleSpec = 0;
    int fastSlewChoice = 0;
    int slowSlewChoice = 0;
    // The VCC detect channels A0 and A1: with exactly one on, readings of
    // the other are ignored.
    bool vccDetect[2] = {false, false};
};

class SVIDOptionSource
{
public:
    virtual ~SVIDOptionSource() = default;
    virtual SVIDDecoderOptions DecoderOptions() const = 0;
};
