#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// The hardware glitch filter of a logic-analyzer capture: which channels it
// acts on and the width in samples below which a pulse is suppressed. Stored
// raw with the capture settings and sent with paSetGlitchFilter.
struct GlitchFilterSetting
{
    static constexpr int kSize = 24;
    static constexpr int kMaskBytes = 16;
    static constexpr int kChannels = 128;

    quint8 Mask[kMaskBytes]; // channel i: bit i % 8 of byte i / 8
    quint8 Width;            // samples; 0 = off
    quint8 Reserved[7];      // passed through unchanged

    bool ChannelEnabled(int channel) const { return Mask[channel / 8] & (1u << (channel % 8)); }
    void SetChannel(int channel, bool on)
    {
        const quint8 bit = quint8(1u << (channel % 8));
        Mask[channel / 8] = on ? quint8(Mask[channel / 8] | bit) : quint8(Mask[channel / 8] & ~bit);
    }
};

static_assert(sizeof(GlitchFilterSetting) == GlitchFilterSetting::kSize, "GlitchFilterSetting size");
static_assert(offsetof(GlitchFilterSetting, Width) == 16, "GlitchFilterSetting width offset");

// On when the width is not 0 and at least one channel is selected.
bool isGlitchFilterEnabled(const GlitchFilterSetting &setting);
// "<width in ns> ns" with up to six significant digits, or the translated
// "Disabled" when the filter is off or the rate is 0.
QString glitchFilterText(quint64 sampleRate, const GlitchFilterSetting &setting);
// Width in samples at a rate as "<ns> ns" (six significant digits).
QString glitchWidthText(int width, quint64 sampleRate);
