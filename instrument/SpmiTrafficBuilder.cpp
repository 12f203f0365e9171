/*
 * Builds the bus traffic by moving a time cursor, m_now, and recording the complete level word
 * whenever it changes. Calls append at the cursor, so their order is the order on the lines. The
 * clock calls expect SCLK low and leave it low, which lets bits, data changes and start conditions
 * be chained freely. Frames and arbitration sequences are composed from these few steps.
 */
#include "instrument/SpmiTrafficBuilder.h"

// A half bit of 0 becomes 1, as otherwise a clock's rise and fall would land on one sample and
// cancel out.
SpmiTrafficBuilder::SpmiTrafficBuilder(int sclkChannel, int sdatChannel, uint64_t halfBitSamples,
                                       uint64_t startSample)
    : m_sclk(sclkChannel), m_sdat(sdatChannel), m_half(halfBitSamples ? halfBitSamples : 1),
      m_now(startSample)
{
    // Both lines start low at sample 0. This entry also keeps the list non-empty, which Put and
    // FreshSample rely on when they call back().
    m_changes.push_back({0, 0});
}

void SpmiTrafficBuilder::Put(uint64_t levels)
{
    if (levels == m_levels)
        return;
    m_levels = levels;
    // Changes on one sample merge into one entry, so sample numbers in the list strictly increase.
    if (m_changes.back().sample == m_now)
        m_changes.back().levels = levels;
    else
        m_changes.push_back({m_now, levels});
}

uint64_t SpmiTrafficBuilder::FreshSample() const
{
    return m_changes.back().sample == m_now ? m_now + 1 : m_now;
}

// When SDAT already has the level, nothing is recorded, but time still advances and the returned
// sample marks no edge.
uint64_t SpmiTrafficBuilder::DataTo(bool level)
{
    const uint64_t bit = uint64_t(1) << m_sdat;
    const uint64_t at = FreshSample();
    m_now = at;
    Put(level ? (m_levels | bit) : (m_levels & ~bit));
    m_now = at + m_half;
    return at;
}

// With a half bit of 10 and the last fall at 100, SDAT changes at 101, SCLK rises at 110 and falls
// at 120. Rise and fall are counted from start, so the shifted data change does not stretch the
// clock.
uint64_t SpmiTrafficBuilder::Clock(bool bit)
{
    const uint64_t sclk = uint64_t(1) << m_sclk;
    const uint64_t sdat = uint64_t(1) << m_sdat;
    const uint64_t start = m_now;
    // A data change never shares its sample with the fall before it.
    m_now = FreshSample();
    Put(bit ? (m_levels | sdat) : (m_levels & ~sdat));
    m_now = start + m_half;
    Put(m_levels | sclk);
    m_now = start + 2 * m_half;
    Put(m_levels & ~sclk);
    return m_now;
}

// With a half bit of 10 from 100, SCLK rises at 110, SDAT changes at 111 and the fall at 120
// already sees the new level.
uint64_t SpmiTrafficBuilder::ClockDataWhileHigh(bool bit)
{
    const uint64_t sclk = uint64_t(1) << m_sclk;
    const uint64_t sdat = uint64_t(1) << m_sdat;
    const uint64_t start = m_now;
    m_now = start + m_half;
    Put(m_levels | sclk);
    m_now = start + m_half + 1;
    Put(bit ? (m_levels | sdat) : (m_levels & ~sdat));
    m_now = start + 2 * m_half;
    Put(m_levels & ~sclk);
    return m_now;
}

void SpmiTrafficBuilder::Hold(uint64_t samples)
{
    m_now += samples;
}

uint64_t SpmiTrafficBuilder::Toggle(int channel)
{
    const uint64_t at = FreshSample();
    m_now = at;
    Put(m_levels ^ (uint64_t(1) << channel));
    m_now = at + m_half;
    return at;
}

void SpmiTrafficBuilder::Ssc(uint64_t *rise, uint64_t *fall)
{
    m_now += 2 * m_half;
    // Forces SDAT low first, so that the next step is a real rise even after a high bit.
    DataTo(false);
    const uint64_t r = DataTo(true);
    const uint64_t f = DataTo(false);
    if (rise)
        *rise = r;
    if (fall)
        *fall = f;
}

std::vector<uint64_t> SpmiTrafficBuilder::Bits(uint32_t value, int count)
{
    std::vector<uint64_t> falls;
    for (int b = count - 1; b >= 0; --b)
        falls.push_back(Clock((value >> b) & 1u));
    return falls;
}

// Returns the bit that makes the total of ones odd: 0x03 has two ones and gives true, 0x07 has
// three and gives false.
bool SpmiTrafficBuilder::OddParity(uint32_t value, int count)
{
    int ones = 0;
    for (int b = 0; b < count; ++b)
        ones += (value >> b) & 1u;
    return (ones % 2) == 0;
}

std::vector<uint64_t> SpmiTrafficBuilder::Frame(uint8_t byte, bool parityError)
{
    std::vector<uint64_t> falls = Bits(byte, 8);
    falls.push_back(Clock(OddParity(byte, 8) != parityError));
    return falls;
}

std::vector<uint64_t> SpmiTrafficBuilder::CommandFrame(int address, int command, bool parityError)
{
    // Address 0xA with command 0x35 becomes 0xA35, whose six ones call for a parity bit of 1. Bits
    // beyond the field widths are masked off.
    const uint32_t bits = (uint32_t(address & 0xF) << 8) | uint32_t(command & 0xFF);
    std::vector<uint64_t> falls = Bits(bits, 12);
    falls.push_back(Clock(OddParity(bits, 12) != parityError));
    return falls;
}

// The returned fall lies before the start condition, so the cursor is already past it.
uint64_t SpmiTrafficBuilder::SlaveArbitrationAndSsc()
{
    Request();
    Clock(true); // SDAT stays high through the first fall
    Clock(false);
    Clock(false);
    Clock(true);
    const uint64_t last = Bits(0, 9).back();
    Ssc(nullptr, nullptr);
    return last;
}

// Takes 13 clocks like the sequence above and differs from it only in the A-bit.
uint64_t SpmiTrafficBuilder::UnwonArbitrationAndSsc()
{
    Request();
    Clock(true);
    Clock(false); // bus park
    Clock(false); // C-bit
    Clock(false); // A-bit
    Bits(0, 4);
    Clock(false); // SR-bit
    const uint64_t last = Bits(0, 4).back();
    Ssc(nullptr, nullptr);
    return last;
}
