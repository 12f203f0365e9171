#pragma once

// Lays out MIPI SPMI bus traffic on two lines, SCLK and SDAT, as the level
// changes of a capture, so the SPMI decoder can be checked against known
// content. Every bit is one clock of two half bits: SDAT takes the bit while
// SCLK is low (one sample after the previous fall at the earliest), SCLK
// rises after one half bit and falls after the next; the decoder samples at
// the fall, whose sample each call returns. Other channels can be toggled
// between bits to show they are ignored.

#include <cstdint>
#include <vector>

class SpmiTrafficBuilder
{
public:
    struct Change
    {
        uint64_t sample;
        uint64_t levels; // bit c: channel c (channels 0 to 63)
    };

    SpmiTrafficBuilder(int sclkChannel, int sdatChannel, uint64_t halfBitSamples, uint64_t startSample = 100);

    // One clock with SDAT at bit; the sample of the SCLK fall.
    uint64_t Clock(bool bit);
    // One clock whose SDAT change comes while SCLK is high, as a slave
    // drives the acknowledge bit; the sample of the fall.
    uint64_t ClockDataWhileHigh(bool bit);
    // SDAT changes while SCLK stays low; the sample of the change.
    uint64_t DataTo(bool level);
    // Lines hold for samples.
    void Hold(uint64_t samples);
    // Another channel flips (SCLK and SDAT unchanged).
    uint64_t Toggle(int channel);

    // Arbitration request: SDAT rises with SCLK low; its sample.
    uint64_t Request() { return DataTo(true); }
    // Sequence start condition after two idle half bits: SDAT low, a rise
    // and a fall with SCLK low. rise and fall receive their samples.
    void Ssc(uint64_t *rise, uint64_t *fall);
    // Bits, most significant first; the samples of their falls.
    std::vector<uint64_t> Bits(uint32_t value, int count);
    // A 9-bit byte frame (odd parity unless parityError), the falls.
    std::vector<uint64_t> Frame(uint8_t byte, bool parityError = false);
    // The 13-bit command frame: 4-bit address, 8-bit command, parity.
    std::vector<uint64_t> CommandFrame(int address, int command, bool parityError = false);
    // A sequence start won by a slave in arbitration (request, C-bit 0,
    // A-bit 1, nine zero bits), then the SSC; the fall of the last bit.
    uint64_t SlaveArbitrationAndSsc();
    // An arbitration nobody wins (request, C-bit 0, A-bit 0, four master
    // priority zeros, SR-bit 0, four zeros again), then the SSC; the fall
    // of the last bit.
    uint64_t UnwonArbitrationAndSsc();
    // A bus park cycle (SDAT low, or left high when broken); the fall.
    uint64_t BusPark(bool broken = false) { return Clock(broken); }

    uint64_t Now() const { return m_now; }
    uint64_t HalfBit() const { return m_half; }
    const std::vector<Change> &Changes() const { return m_changes; }
    // Odd parity bit of a value's low count bits.
    static bool OddParity(uint32_t value, int count);

private:
    void Put(uint64_t levels);
    // The sample for a new change: now, or one later when a change is there.
    uint64_t FreshSample() const;

    int m_sclk;
    int m_sdat;
    uint64_t m_half;
    uint64_t m_now;
    uint64_t m_levels = 0;
    std::vector<Change> m_changes;
};
