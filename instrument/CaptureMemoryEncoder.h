#pragma once

// Turns sample rows into the raw capture memory forms the instrument
// delivers through laRead:
//  - packed: 32-bit little-endian words of 32 / c samples of c channels,
//    the first sample in the top bits (c = 16 or 32; fewer than 64);
//  - 64 channels: 64-bit words with the two 32-bit halves swapped (bits
//    0 to 31 hold channels 32 to 63);
//  - 128 channels: 16-byte blocks of four 32-bit words in reverse order
//    (bytes 0 to 3 hold channels 96 to 127);
//  - transitional: 32-bit words that carry the ticks since the previous
//    word and the channel levels only when they change; gap words (bit 31)
//    only add ticks. One word holds F sub-samples (F = rate / base rate),
//    the first in the highest field. Narrow form: ticks in bits 24 to 28,
//    24 channel bits; wide form (a tick-bit count D): ticks in the top D of
//    bits 0 to 28 and 29 - D channel bits.

#include "instrument/TrafficGenerator.h"

#include <cstdint>
#include <vector>

class CaptureMemoryEncoder
{
public:
    enum class Form
    {
        Packed,
        Words64,
        Blocks128,
        Transitional,
    };

    // channels: c of the packed form; subSamples, tickBits (-1 = narrow)
    // and sampleBit (bit 29 on every sample word, as in state mode) of the
    // transitional form.
    void Setup(Form form, int channels, int subSamples = 1, int tickBits = -1, bool sampleBit = false);

    // Appends the raw form of rows (consecutive samples) to out. The
    // transitional form holds back the time of unchanged samples until the
    // next change or Flush.
    void Encode(const SampleRow *rows, size_t count, std::vector<uint8_t> &out);
    // 64 channels of a capture with a protocol trigger: the instrument does
    // not record analyzer channels 32 to 35, and its channel n - 4 carries
    // analyzer channel n from 36 on (the program's MapTrigChannel).
    void SetProtocolChannelMap(bool on) { protocolMap = on; }
    // Transitional form: a gap word for the time held back.
    void Flush(std::vector<uint8_t> &out);
    // Transitional form: the next sample word written carries the trigger
    // flag (bit 30).
    void MarkTrigger() { triggerPending = true; }

    Form EncodedForm() const { return form; }
    // Bytes one sample takes in the fixed forms (packed: c / 8).
    int SampleBytes() const;
    // Samples of the transitional form's channel fields.
    int TransitionalChannels() const { return fieldBits; }

private:
    void PutWord(std::vector<uint8_t> &out, uint32_t word);
    void EmitTicks(std::vector<uint8_t> &out, uint64_t ticks);

    Form form = Form::Packed;
    int channels = 16;
    int subSamples = 1;
    int tickBits = -1;
    int fieldBits = 24;
    // Packed: the samples of the word being filled.
    uint32_t partial = 0;
    int partialCount = 0;
    // Transitional.
    bool first = true;
    uint32_t lastFields = 0;
    uint64_t heldTicks = 0;
    std::vector<uint32_t> group;
    bool triggerPending = false;
    bool sampleBit = false;
    bool protocolMap = false;
};
