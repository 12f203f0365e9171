#pragma once

#include "waveform/core/DecodeDataSetting.h"

#include <QtGlobal>

#include <array>
#include <functional>

class cProtocolModule;

// The labels a protocol-analyzer page hands its waveform view after the
// protocol or its include-waveform choice changed: the module's option text
// as the label blob, and the module's bus and probe descriptors, each with a
// decoder name and a display text. The module answers how many descriptors
// it wrote: decoded buses in the high 16 bits, raw channel groups in the low
// 16 bits (raw ones first in the buffer).
class PAWaveformLabels
{
public:
    static constexpr int kLabelBytes = 1024;
    static constexpr int kDescriptorBytes = 8192;
    static constexpr int kMaxDescriptors = kDescriptorBytes / int(sizeof(DecodeDataSetting));

    struct Counts
    {
        int raw = 0;
        int decoded = 0;
    };
    // The two counts of a module's answer, cut to what the buffer holds (a
    // module that claims more never makes the view read past it).
    static Counts SplitAnswer(int answer);

    // The option text into a two-byte cell (false: none).
    using OptionWriter = std::function<bool(char *out)>;
    // The descriptors into the buffer, the bus name into a four-byte cell;
    // returns the module's answer.
    using DescriptorWriter = std::function<int(void *buffer, int length, char *name)>;

    // The include-waveform choice (0 none, 1 raw and decoded, 2 raw, 3
    // decoded); a page without a settings store shows the raw ones only.
    void Build(cProtocolModule *module, int choice, bool hasSettingStore);
    void Build(const OptionWriter &option, const DescriptorWriter &descriptors, int choice, bool hasSettingStore);

    quint8 *LabelData() { return m_label.data(); }
    int Count() const { return m_count; }
    // Null when no label comes from a descriptor.
    DecodeDataSetting *Settings();
    const char **DecodeNames() { return m_count > 0 ? m_decodeNames.data() : nullptr; }
    const char **DisplayNames() { return m_count > 0 ? m_displayNames.data() : nullptr; }
    Counts WrittenCounts() const { return m_written; }

private:
    alignas(8) std::array<quint8, kDescriptorBytes> m_descriptors{};
    std::array<quint8, kLabelBytes> m_label{};
    std::array<const char *, kMaxDescriptors> m_decodeNames{};
    std::array<const char *, kMaxDescriptors> m_displayNames{};
    char m_busName[4] = {};
    int m_count = 0;
    Counts m_written;
};
