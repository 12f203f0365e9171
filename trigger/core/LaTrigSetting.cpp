#include "trigger/core/LaTrigSetting.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr int kModeWordOffset = 32;
constexpr int kChannelWordsOffset = 48;
constexpr int kChannelWordCount = 16;
constexpr int kMaskWordsOffset = 80;
constexpr int kMaskWordCount = 8;
constexpr int kCountWordOffset = 146;
constexpr int kEnableWordOffset = 150;
} // namespace

quint32 LaTrigSetting::EntryWord(int e) const
{
    return qFromLittleEndian<quint32>(Entries[e]);
}

void ResetTrigSettingBlock(LaTrigSetting *setting)
{
    std::memset(setting, 0, sizeof(*setting));
    quint8 *bytes = setting->Head;
    qToLittleEndian<quint64>(quint64(1) << 63, bytes + kModeWordOffset);
    for (int i = 0; i < kChannelWordCount; ++i)
        qToLittleEndian<quint16>(quint16(1u << i), bytes + kChannelWordsOffset + 2 * i);
    for (int i = 0; i < kMaskWordCount; ++i)
        qToLittleEndian<quint64>(~quint64(0), bytes + kMaskWordsOffset + 8 * i);
    qToLittleEndian<quint16>(1, bytes + kCountWordOffset);
    qToLittleEndian<quint16>(0xFFFF, bytes + kEnableWordOffset);
}
