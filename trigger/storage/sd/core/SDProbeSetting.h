#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// Which probe carries an SD or eMMC bus and on which analyzer channels its
// twelve signals arrive (CLK, CMD, DAT0-DAT7, DS, RST_n; 255 = not
// connected). The data trigger keeps it in its record; the probe dialog
// edits it. The wiring rules live here so that the dialog only shows them.
struct SDProbeSetting
{
    enum Kind
    {
        SD40 = 0,       // SD 4.0 probe, fixed wiring
        MmcAdapter = 1, // MMC probe with the SD 3.0 adapter, fixed wiring
        Mmc = 2,        // MMC probe, wiring chosen per probe channel
        LA = 3,         // plain LA probe, any channel per signal
    };
    enum Signal
    {
        Clk = 0,
        Cmd = 1,
        Dat0 = 2, // DAT0-DAT7: 2-9
        Ds = 10,
        RstN = 11,
    };
    static constexpr int kSignals = 12;
    static constexpr int kFixedSignals = 6; // CLK, CMD, DAT0-DAT3
    static constexpr int kMmcChannels = 12;
    static constexpr int kMmcUnused = 12; // the "---" choice
    static constexpr quint8 kNotConnected = 255;

    int kind = LA;
    std::array<quint8, kSignals> channels{};

    static bool IsKind(int kind) { return kind >= SD40 && kind <= LA; }
    static QString SignalName(int signal);
    // The text of the data-trigger dialog's probe button; empty for a kind
    // that is none.
    static QString ButtonText(int kind);

    // Probe channel base: 32, or 0 when sampling at the high rate.
    static int Base(bool highRate) { return highRate ? 0 : 32; }
    // The fixed wiring of SD40 and MmcAdapter, CLK to DAT3, before the base.
    static const std::array<int, kFixedSignals> &FixedWiring(int kind);
    // The MMC probe's channels in list order, and the default choice of
    // each list (signal index, kMmcUnused for "---").
    static const std::array<int, kMmcChannels> &MmcChannels();
    static const std::array<int, kMmcChannels> &MmcDefaultChoices();

    // The never-set setting: the LA probe, signal i on channel i.
    static SDProbeSetting LaDefault();
    // A fixed-wiring probe (SD40, MmcAdapter) at the rate's base; the other
    // six signals not connected.
    static SDProbeSetting Fixed(int kind, bool highRate);
    // The MMC probe from the lists' choices: the signal a list chose gets
    // that list's channel plus the base; a signal no list chose is not
    // connected. Choices outside 0-11 count as "---".
    static SDProbeSetting FromMmcChoices(const std::array<int, kMmcChannels> &choices, bool highRate);
    // The choice of each MMC list that shows this setting: every list "---",
    // then each signal on the first list whose channel plus the base is its
    // channel byte (a 255 matches none).
    std::array<int, kMmcChannels> MmcChoices(bool highRate) const;
    // A choice of list `changed` made: every other list showing the same
    // signal takes the changed list's previous choice; "---" may repeat.
    static void SwapMmcChoice(std::array<int, kMmcChannels> &choices, int changed, int previous);

    // Whether the probe serves the protocol: an SD bus is not on the MMC
    // probe, an eMMC bus neither on the SD 4.0 probe nor on the adapter.
    static bool FitsProtocol(int kind, bool emmc);
};
