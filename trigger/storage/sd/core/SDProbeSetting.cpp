/*
 * Turns a probe kind and wiring choices into the analyzer channel of each bus signal, and back
 * into the choices a dialog shows. Fixed and FromMmcChoices both start with every signal
 * unconnected, then add the rate's base to a wiring table entry. MmcChoices reverses
 * FromMmcChoices and needs the same highRate value. SwapMmcChoice helps keep a signal from
 * appearing on two lists.
 */
#include "trigger/storage/sd/core/SDProbeSetting.h"

namespace {
const char *const kSignalNames[SDProbeSetting::kSignals] = {"CLK",  "CMD",  "DAT0", "DAT1", "DAT2", "DAT3",
                                                            "DAT4", "DAT5", "DAT6", "DAT7", "DS",   "RST_n"};
} // namespace

QString SDProbeSetting::SignalName(int signal)
{
    if (signal < 0 || signal >= kSignals)
        return QStringLiteral("---");
    return QString::fromLatin1(kSignalNames[signal]);
}

QString SDProbeSetting::ButtonText(int kind)
{
    switch (kind) {
    case LA:
        return QStringLiteral("LA Probe");
    case SD40:
        return QStringLiteral("SD4.0 Probe");
    case MmcAdapter:
        return QStringLiteral("MMC Probe\nwith SD adapter");
    case Mmc:
        return QStringLiteral("MMC Probe");
    default:
        return QString();
    }
}

// Any kind other than MmcAdapter gets the SD 4.0 table. CLK there is 18, so channel 50 with the
// base of 32.
const std::array<int, SDProbeSetting::kFixedSignals> &SDProbeSetting::FixedWiring(int kind)
{
    static const std::array<int, kFixedSignals> sd40{18, 19, 16, 17, 21, 20};
    static const std::array<int, kFixedSignals> adapter{4, 21, 5, 6, 19, 20};
    return kind == MmcAdapter ? adapter : sd40;
}

const std::array<int, SDProbeSetting::kMmcChannels> &SDProbeSetting::MmcChannels()
{
    static const std::array<int, kMmcChannels> channels{7, 6, 5, 4, 23, 22, 21, 20, 19, 18, 17, 16};
    return channels;
}

// Entries pair by position with MmcChannels: list 3 shows signal 10 (DS) on probe channel 4. RST_n
// is in no entry, so it starts unconnected.
const std::array<int, SDProbeSetting::kMmcChannels> &SDProbeSetting::MmcDefaultChoices()
{
    static const std::array<int, kMmcChannels> choices{0, 5, kMmcUnused, 10, 1, 4, 3, 9, 8, 7, 6, 2};
    return choices;
}

SDProbeSetting SDProbeSetting::LaDefault()
{
    SDProbeSetting setting;
    setting.kind = LA;
    for (int i = 0; i < kSignals; ++i)
        setting.channels[size_t(i)] = quint8(i);
    return setting;
}

SDProbeSetting SDProbeSetting::Fixed(int kind, bool highRate)
{
    SDProbeSetting setting;
    setting.kind = kind == MmcAdapter ? MmcAdapter : SD40;
    setting.channels.fill(kNotConnected);
    const std::array<int, kFixedSignals> &wiring = FixedWiring(setting.kind);
    for (int i = 0; i < kFixedSignals; ++i)
        setting.channels[size_t(i)] = quint8(Base(highRate) + wiring[size_t(i)]);
    return setting;
}

SDProbeSetting SDProbeSetting::FromMmcChoices(const std::array<int, kMmcChannels> &choices, bool highRate)
{
    SDProbeSetting setting;
    setting.kind = Mmc;
    setting.channels.fill(kNotConnected);
    for (int list = 0; list < kMmcChannels; ++list) {
        // If two lists name the same signal, the later list wins.
        const int signal = choices[size_t(list)];
        if (signal >= 0 && signal < kSignals)
            setting.channels[size_t(signal)] = quint8(Base(highRate) + MmcChannels()[size_t(list)]);
    }
    return setting;
}

std::array<int, SDProbeSetting::kMmcChannels> SDProbeSetting::MmcChoices(bool highRate) const
{
    std::array<int, kMmcChannels> choices;
    choices.fill(kMmcUnused);
    for (int signal = 0; signal < kSignals; ++signal) {
        const int channel = channels[size_t(signal)];
        if (channel == kNotConnected)
            continue;
        for (int list = 0; list < kMmcChannels; ++list) {
            // The base must match the one used to build the setting. CMD on 55 is found as 23 +
            // 32, but at the high rate nothing equals 55 and the list stays "---".
            if (MmcChannels()[size_t(list)] + Base(highRate) == channel) {
                choices[size_t(list)] = signal;
                break;
            }
        }
    }
    return choices;
}

// Expects the new choice to be in `choices` already. If list 4 goes from 1 to 5, the other list
// showing 5 takes 1.
void SDProbeSetting::SwapMmcChoice(std::array<int, kMmcChannels> &choices, int changed, int previous)
{
    if (changed < 0 || changed >= kMmcChannels)
        return;
    const int chosen = choices[size_t(changed)];
    if (chosen == kMmcUnused)
        return;
    for (int list = 0; list < kMmcChannels; ++list) {
        if (list != changed && choices[size_t(list)] == chosen)
            choices[size_t(list)] = previous;
    }
}

// The LA probe passes for both protocols, and so does a number that is no kind; IsKind tells those
// apart.
bool SDProbeSetting::FitsProtocol(int kind, bool emmc)
{
    return emmc ? (kind != SD40 && kind != MmcAdapter) : kind != Mmc;
}
