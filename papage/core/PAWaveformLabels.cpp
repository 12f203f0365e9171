/*
 * Collects a protocol module's option text and descriptors into fixed buffers and selects the part
 * that the include-waveform choice shows. Build starts from cleared buffers, lets the writers fill
 * them, splits the answer into counts and then sets m_count, on which the accessors for settings
 * and names depend. The name arrays hold pointers, some into this object's own bus name, so they
 * are good only while the object lives and until the next Build.
 */
#include "papage/core/PAWaveformLabels.h"

#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cProtocolParam.h"

#include <algorithm>
#include <cstring>

namespace
{
// The decoder name and display text of a descriptor the module names no
// decoder for.
const char kDefaultName[] = "Decode";
constexpr int kSettingBytes = int(sizeof(DecodeDataSetting));
static_assert(PAWaveformLabels::kLabelBytes == cProtocolParam::kOptionTextBytes,
              "the module writes its option text into the label buffer");
} // namespace

PAWaveformLabels::Counts PAWaveformLabels::SplitAnswer(int answer)
{
    Counts c;
    if (answer <= 0)
        return c;
    // Raw groups come first in the buffer and take their share first; decoded buses get what room
    // is left. An answer of 0x00020003 gives 3 raw and 2 decoded, if the buffer holds five.
    c.raw = std::min(answer & 0xFFFF, kMaxDescriptors);
    c.decoded = std::min((answer >> 16) & 0x7FFF, kMaxDescriptors - c.raw);
    return c;
}

void PAWaveformLabels::Build(cProtocolModule *module, int choice, bool hasSettingStore)
{
    // The module is used only during this call; neither lambda is kept.
    Build([module](char *out) { return ProtocolModule_ParamOption(module, out); },
          [module](void *buffer, int length, char *name) {
              return ProtocolModule_WriteBusDescriptor(module, buffer, length, name, 0);
          },
          choice, hasSettingStore);
}

void PAWaveformLabels::Build(const OptionWriter &option, const DescriptorWriter &descriptors, int choice,
                             bool hasSettingStore)
{
    // Clearing comes before the early return below, so a module without option text leaves nothing
    // of the previous protocol behind.
    m_label.fill(0);
    m_descriptors.fill(0);
    m_decodeNames.fill(nullptr);
    m_displayNames.fill(nullptr);
    std::memset(m_busName, 0, sizeof m_busName);
    m_count = 0;
    m_written = Counts();

    // With a settings store, choice 0 selects neither kind and the count stays 0.
    const bool raw = hasSettingStore ? (choice == 1 || choice == 2) : true;
    const bool decoded = hasSettingStore && (choice == 1 || choice == 3);
    // No option text: an empty blob and no descriptors.
    if (!option || !option(reinterpret_cast<char *>(m_label.data())))
        return;
    if (descriptors)
        m_written = SplitAnswer(descriptors(m_descriptors.data(), kDescriptorBytes, m_busName));
    // Ends the name even if the writer filled all four bytes, so at most three characters are
    // used.
    m_busName[3] = 0;
    const char *decodeName = m_busName[0] ? m_busName : kDefaultName;
    for (int i = 0; i < kMaxDescriptors; ++i) {
        m_decodeNames[size_t(i)] = decodeName;
        m_displayNames[size_t(i)] = kDefaultName;
    }

    if (raw) {
        m_count = decoded ? m_written.raw + m_written.decoded : m_written.raw;
        if (!decoded)
            m_label[1] = 0;
    } else if (decoded && m_written.decoded > 0) {
        // The decoded buses follow the raw groups in the buffer: they move to
        // the front, their texts with them.
        std::memmove(m_descriptors.data(), m_descriptors.data() + m_written.raw * kSettingBytes,
                     size_t(m_written.decoded * kSettingBytes));
        // With 3 raw and 2 decoded, entries 3 and 4 become entries 0 and 1. The move must come
        // after the names are filled in. m_written still tells both counts as the module gave
        // them.
        std::copy_n(m_decodeNames.begin() + m_written.raw, m_written.decoded, m_decodeNames.begin());
        std::copy_n(m_displayNames.begin() + m_written.raw, m_written.decoded, m_displayNames.begin());
        m_count = m_written.decoded;
    }
}

DecodeDataSetting *PAWaveformLabels::Settings()
{
    return m_count > 0 ? reinterpret_cast<DecodeDataSetting *>(m_descriptors.data()) : nullptr;
}
