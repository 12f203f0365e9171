#pragma once

#include <QtGlobal>

// What the channels left beside a storage bus may carry: at a sample rate,
// for a protocol kind of the probe and channel widget (1 eMMC, 2 NAND
// flash, 3 UHS-II, 4 SD 3.0), how many channels each probe slot offers the
// secondary I/O lines for each primary page (0 the dedicated probe on
// slot B, 1 LA leads on slot A, 2 LA leads on slot B), and whether a
// secondary NAND decode fits. Handed whole to the I/O channel dialog.
struct ChannelBudget
{
    static constexpr int kPages = 3;
    struct SlotPair
    {
        qint32 slotA;
        qint32 slotB;
    };

    quint64 sampleRate = 0; // Hz
    qint32 kind = 0;
    qint32 channels = 0; // N: the channel count at this rate for this kind
    SlotPair pages[kPages] = {};
    quint8 nandDecodeAllowed = 0;
    qint32 primaryPage = 0;
};

// The channel count the instrument gives at a sample-rate choice (0 2 GHz,
// 1 1 GHz, 2 500 MHz, 3 250 MHz) for a kind; 0 for another choice.
int ChannelCountOf(int rateIndex, int kind);

// Fills the budget's slot pairs and NAND allowance from its rate, kind and
// channel count.
void ComputeChannelBudget(ChannelBudget &budget);
