/*
 * Turns a description of signal sources into sample rows that can be asked for in windows, in
 * whatever order. Setup walks the sources once and has a builder lay out each bus source as a
 * track, a sorted list of level changes with the idle level before them, and it must run before
 * Render or the frame lookups. Most builders write levels in bits, halves or quarters and let one
 * timeline place both those units and the field positions of the frames, so the told positions
 * match the drawn edges. Counters, clocks and random sources get no track: Render works them out
 * from the absolute sample number. The random choices derive from the description's seed, so the
 * same description and sample rate give the same signal again.
 */
#include "instrument/TrafficGenerator.h"

#include <algorithm>

namespace {

// splitmix64: a fixed, portable sequence for a seed (the standard library's
// distributions differ between implementations).
uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Random
{
public:
    explicit Random(uint64_t seed) : state(seed) {}
    // The state is a plain counter and Mix does the scattering, so two seeds one apart would give
    // the same sequence shifted by one draw. That is why callers seed it with a mixed value and
    // not with a bare source index.
    uint64_t Next() { return Mix(state++); }
    // Both ends are included: Between(2, 5) takes Next() % 4, which is 0 to 3, and adds 2. When
    // high is not above low it returns low without drawing, so the sequence does not advance.
    uint64_t Between(uint64_t low, uint64_t high)
    {
        return high <= low ? low : low + Next() % (high - low + 1);
    }

private:
    uint64_t state;
};

// Lays out a frame on a grid of equal units (bits or fractions of bits) from
// a start sample; unit boundaries come from one multiplication each, so long
// transfers do not drift from the rate.
class Timeline
{
public:
    Timeline(uint64_t start, uint64_t sampleRate, uint64_t unitsPerSecond)
        : start(start), rate(sampleRate), units(unitsPerSecond)
    {
    }
    // The result rounds down. With a rate of 1000000 and 9600 units per second the quotient is 104
    // and the remainder 1600: unit 3 gives 312 + 4800 / 9600 = 312 (exactly 312.5), unit 6 gives
    // 624 + 1 = 625, which is exact again.
    uint64_t At(uint64_t unit) const
    {
        // unit * rate / units without the 64-bit overflow of the product.
        return start + unit * (rate / units) + unit * (rate % units) / units;
    }
    // A frame's field position placed; 0 (a field the frame has not) stays 0.
    uint64_t AtField(uint64_t unit) const { return unit ? At(unit) : 0; }

private:
    uint64_t start;
    uint64_t rate;
    uint64_t units;
};

// Appends level changes only, merging changes that fall on one sample.
class EdgeWriter
{
public:
    explicit EdgeWriter(uint32_t idle) : levels(idle) {}
    // Samples must not go backwards from call to call, because Render searches the edges by
    // sample. When two changes share a sample the later one replaces the earlier, so such an edge
    // may end up repeating the level before it, which draws the same signal.
    template <typename Edges> void Put(Edges &edges, uint64_t sample, uint32_t newLevels)
    {
        if (newLevels == levels)
            return;
        levels = newLevels;
        if (!edges.empty() && edges.back().sample == sample)
            edges.back().levels = newLevels;
        else
            edges.push_back({sample, newLevels});
    }
    // The last levels handed in, which at first are the idle ones; a track that begins at idle
    // therefore gets no edge there.
    uint32_t levels;
};

// Writes a bus's levels into its track unit after unit (a bit or a
// fraction of one) from the source's start; the timeline that then places
// the unit positions its frames were told in.
template <typename Track, typename LevelAt>
Timeline PutBusUnits(Track &track, const TrafficSource &source, uint64_t sampleRate, uint64_t unitsPerSecond,
                     size_t units, LevelAt levelAt)
{
    // The writer has to start from the track's idle level, so callers set track.idle before they
    // come here.
    EdgeWriter writer(track.idle);
    const Timeline line(source.start, sampleRate, unitsPerSecond);
    // Calls levelAt once per unit in rising order; unit 0 falls on source.start itself.
    for (size_t u = 0; u < units; ++u)
        writer.Put(track.edges, line.At(u), levelAt(u));
    return line;
}

// The frames a bus source of that name sent; null for another name.
template <typename Frames>
const Frames *FramesNamed(const std::vector<std::pair<std::string, Frames>> &sources, const std::string &name)
{
    // The first match wins when two sources share a name. The pointer leads into the generator's
    // own list, so it is good until the next Setup clears that list.
    for (const auto &source : sources) {
        if (source.first == name)
            return &source.second;
    }
    return nullptr;
}

} // namespace

bool TrafficGenerator::Setup(const TrafficDescription &newDescription, uint64_t sampleRateHz,
                             std::string *error)
{
    description = newDescription;
    sampleRate = sampleRateHz;
    // The results of an earlier Setup go first, since the builders append to these lists and would
    // otherwise mix old tracks with new ones.
    tracks.clear();
    canFrames.clear();
    i2sWords.clear();
    profibusTelegrams.clear();
    linFrames.clear();
    uartChars.clear();
    spiFrames.clear();
    fieldFrames.clear();
    serialLength = 0;
    for (size_t i = 0; i < description.sources.size(); ++i) {
        const TrafficSource &source = description.sources[i];
        // Each source gets its own seed from its place in the list, counted from 1. Appending a
        // source leaves the gaps of those before it as they were, while reordering the list
        // changes them.
        const uint64_t rng = Mix(description.seed ^ Mix(i + 1));
        // Whole samples per bit, rounded down: 1000000 Hz at 300000 bits per second gives 3, which
        // a kind that needs 4 refuses. A bit rate of 0 gives 0 and so fails the checks below that
        // use this value, before a builder could divide by it.
        uint64_t samplesPerBit = source.bitRate ? sampleRateHz / source.bitRate : 0;
        // In this switch a continue means the source is done, and a break means its rate does not
        // fit and leads to the error below. A new kind has to end in continue once it is built.
        switch (source.kind) {
        case TrafficSource::Kind::Uart:
            if (samplesPerBit < 1)
                break;
            BuildUart(source, rng);
            continue;
        case TrafficSource::Kind::I2c:
            if (samplesPerBit < 4)
                break;
            BuildI2c(source, rng);
            continue;
        case TrafficSource::Kind::Spi:
            if (samplesPerBit < 2)
                break;
            // Described frames take precedence: the plain data and readData bytes are sent only
            // when there are none.
            if (source.spiLine.frames.empty())
                BuildSpi(source, rng);
            else
                BuildSpiFrames(source, rng);
            continue;
        case TrafficSource::Kind::Can:
            if (samplesPerBit < 4)
                break;
            BuildCan(source, rng);
            continue;
        case TrafficSource::Kind::I2s:
            if (samplesPerBit < 2)
                break;
            BuildI2s(source, rng);
            continue;
        case TrafficSource::Kind::Usb11:
            // USB runs at one of two fixed rates and not at source.bitRate, so the samples per bit
            // are worked out here from the rate that applies.
            if (sampleRateHz / (source.usbLowSpeed ? PaUSB11FramesLine::kLowSpeedRate
                                                   : PaUSB11FramesLine::kFullSpeedRate) < 4)
                break;
            BuildUsb11(source, rng);
            continue;
        case TrafficSource::Kind::ProfiBus:
            if (samplesPerBit < 4)
                break;
            BuildProfiBus(source, rng);
            continue;
        case TrafficSource::Kind::Lin:
            if (samplesPerBit < 4)
                break;
            BuildLin(source, rng);
            continue;
        case TrafficSource::Kind::Mdio:
            if (samplesPerBit < PaMDIOFramesLine::kQuarters)
                break;
            BuildMdio(source, rng);
            continue;
        case TrafficSource::Kind::Espi:
            if (samplesPerBit < 2)
                break;
            BuildEspi(source, rng);
            continue;
        case TrafficSource::Kind::Svid:
            if (samplesPerBit < 2)
                break;
            BuildSvid(source, rng);
            continue;
        case TrafficSource::Kind::Lpc:
            if (samplesPerBit < 2)
                break;
            BuildLpc(source, rng);
            continue;
        case TrafficSource::Kind::Svi2:
            if (samplesPerBit < 2)
                break;
            BuildSvi2(source, rng);
            continue;
        case TrafficSource::Kind::Nand:
            if (samplesPerBit < PaNANDLine::kQuarters)
                break;
            BuildNand(source, rng);
            continue;
        case TrafficSource::Kind::Sd:
        // Both kinds share one builder; what differs between them has to come from the source's
        // own settings.
        case TrafficSource::Kind::Emmc:
            if (samplesPerBit < PaSDFramesLine::kQuarters)
                break;
            BuildSd(source, rng);
            continue;
        case TrafficSource::Kind::Sflash:
            if (samplesPerBit < 4)
                break;
            BuildSflash(source);
            continue;
        case TrafficSource::Kind::Usbpd:
            if (samplesPerBit < 4)
                break;
            BuildUsbpd(source, rng);
            continue;
        case TrafficSource::Kind::Spmi:
            if (samplesPerBit < 4)
                break;
            BuildSpmi(source, rng);
            continue;
        // Kinds without a builder, such as Counter, Clock and Random, need no track and pass
        // without a rate check.
        default:
            continue;
        }
        // Reached only by a break above. The tracks of the sources before this one stay in place
        // and serialLength is still 0 when false is returned.
        if (error)
            *error = source.name + ": bit rate too high for " + std::to_string(sampleRateHz) + " Hz";
        return false;
    }
    // The length runs to one past the last level change of the longest track: a last edge at
    // sample 99 gives 100. Idle time after that edge does not count, and a track without edges
    // adds nothing.
    for (const SerialTrack &track : tracks) {
        if (!track.edges.empty())
            serialLength = std::max(serialLength, track.edges.back().sample + 1);
    }
    return true;
}

void TrafficGenerator::BuildUart(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    // A copy, because the plain data bytes are appended as frames of one character each. They
    // follow the described frames and each gets a gap of its own.
    std::vector<std::vector<PaUARTLineChar>> frames = source.uartFrames;
    for (uint8_t byte : source.data) {
        PaUARTLineChar c;
        // Keeps the low dataBits bits: with 7 data bits, 0xFF is sent as 0x7F.
        c.value = byte & ((1u << source.dataBits) - 1);
        frames.push_back({c});
    }
    const PaUARTLineFormat format{source.dataBits, source.parity, source.stopHalves};
    std::vector<bool> tx;
    std::vector<bool> rx;
    std::vector<PaUARTCharBits> sent;
    for (int r = 0; r < source.repeat; ++r) {
        for (const std::vector<PaUARTLineChar> &frame : frames) {
            for (const PaUARTLineChar &c : frame) {
                // The entry is made first so that AppendChar can fill it in place. The pointer is
                // used during that call only, as the next emplace_back may move the list.
                sent.emplace_back();
                PaUARTFramesLine::AppendChar(c, format, source.idleLow, tx, rx, &sent.back());
            }
            // Gaps are given in bits and the lines are kept in half bits, hence the factor 2. Both
            // lines get the same gap because the levels below are read with one index for the two;
            // they must stay equally long.
            const size_t gap = 2 * static_cast<size_t>(rng.Between(source.gapMin, source.gapMax));
            tx.insert(tx.end(), gap, !source.idleLow);
            rx.insert(rx.end(), gap, !source.idleLow);
        }
    }
    SerialTrack track;
    track.channels = source.channels;
    // Bit 0 is tx and bit 1 is rx. The idle level applies to both lines, so it is either 0 or 3.
    track.idle = source.idleLow ? 0u : 3u;
    const Timeline line = PutBusUnits(track, source, sampleRate, 2 * source.bitRate, tx.size(), [&](size_t h) {
        return (tx[h] ? 1u : 0u) | (rx[h] ? 2u : 0u);
    });
    for (PaUARTCharBits &c : sent) {
        // The start goes through At because the first character begins at unit 0; in the other
        // fields 0 means that the character has no such part.
        c.start = line.At(c.start);
        for (uint64_t *field : {&c.data, &c.parity, &c.end})
            *field = line.AtField(*field);
    }
    uartChars.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

void TrafficGenerator::BuildI2c(const TrafficSource &source, uint64_t rngSeed)
{
    // Quarter-bit steps; bit 0 is SCL, bit 1 SDA; both idle high.
    constexpr uint32_t kScl = 1u << TrafficSource::I2cScl;
    constexpr uint32_t kSda = 1u << TrafficSource::I2cSda;
    Random rng(rngSeed);
    SerialTrack track;
    // Put in the order of the level bits, since Render sends bit c of the levels to channels[c].
    track.channels = {source.channels[TrafficSource::I2cScl], source.channels[TrafficSource::I2cSda]};
    track.idle = kScl | kSda;
    EdgeWriter writer(track.idle);
    const Timeline line(source.start, sampleRate, source.bitRate * 4);
    uint64_t quarter = 0;
    // Each call fills one quarter and moves on, so the number of calls is the timing. Adding to
    // quarter without a call holds the last levels for that long.
    const auto at = [&](uint32_t levels) { writer.Put(track.edges, line.At(quarter++), levels); };
    // SDA moves in the quarter where SCL goes low and stays put while SCL is high. A change during
    // the high half would read as a start or a stop.
    const auto sendBit = [&](bool sda) {
        const uint32_t d = sda ? kSda : 0;
        at(d);        // SCL low, data changes
        at(d);        // SCL low
        at(kScl | d); // SCL high, data valid
        at(kScl | d);
    };
    // The highest bit goes first, then a ninth bit that is low for an acknowledge; a byte takes 36
    // quarters.
    const auto sendByte = [&](uint8_t byte, bool ack) {
        for (int b = 7; b >= 0; --b)
            sendBit((byte >> b) & 1u);
        sendBit(!ack);
    };
    // A start of 2 quarters, the address byte, the data and a stop of 3 quarters: with one data
    // byte that is 2 + 36 + 36 + 3 = 77 quarters before the gap.
    const auto transfer = [&](bool read, const std::vector<uint8_t> &bytes) {
        at(kScl); // start: SDA falls while SCL is high
        at(0);
        // The address moves up one place and the lowest bit tells a read: 0x50 becomes 0xA0 for a
        // write and 0xA1 for a read. The address byte is sent as acknowledged.
        sendByte(static_cast<uint8_t>((source.address << 1) | (read ? 1 : 0)), true);
        for (size_t i = 0; i < bytes.size(); ++i)
            sendByte(bytes[i], !read || i + 1 < bytes.size()); // the master does not ack the last read byte
        at(0);                                                 // stop: SDA rises while SCL is high
        at(kScl);
        at(kScl | kSda);
        // The gap is skipped and not written; the lines keep the idle levels that the stop has
        // just set. One gap bit is 4 quarters.
        quarter += 4 * rng.Between(source.gapMin, source.gapMax);
    };
    // Frames of bus tokens: a start from idle, a repeated start (an S or Sr
    // inside a frame) from the clock low with SDA released, a stop.
    const auto frame = [&](const PaFrame &f) {
        // Tells a first start from a repeated one, since the start marker itself is not looked at:
        // a marker other than "P" is a start, and a repeated one if no stop came in between.
        bool inFrame = false;
        for (const PaToken &token : f.tokens) {
            if (token.kind == PaToken::Kind::Byte) {
                // A token may stand for a run of equal bytes; with a repeat of 0 it sends nothing.
                // A flagged byte is sent with its ninth bit high, as not acknowledged.
                for (uint32_t i = 0; i < token.repeat; ++i)
                    sendByte(static_cast<uint8_t>(token.value), !token.flagged);
            } else if (token.marker == "P") {
                at(0);
                at(kScl);
                at(kScl | kSda);
                inFrame = false;
            } else if (inFrame) {
                // SDA must be up before SCL rises. If both rose together, or SDA came later, the
                // bus would show a stop instead of a repeated start.
                at(kSda);
                at(kSda);
                at(kScl | kSda);
                at(kScl | kSda);
                at(kScl);
                at(0);
            } else {
                at(kScl);
                at(0);
                inFrame = true;
            }
        }
        quarter += 4 * rng.Between(source.gapMin, source.gapMax);
    };
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaFrame &f : source.frames)
            frame(f);
        // With described frames the plain write and read transfers are left out.
        if (!source.frames.empty())
            continue;
        if (!source.data.empty())
            transfer(false, source.data);
        if (!source.readData.empty())
            transfer(true, source.readData);
    }
    tracks.push_back(track);
}

void TrafficGenerator::BuildSpi(const TrafficSource &source, uint64_t rngSeed)
{
    // Half-bit steps; bits follow the roles SCLK, MOSI, MISO, CS.
    constexpr uint32_t kSclk = 1u << TrafficSource::SpiSclk;
    constexpr uint32_t kMosi = 1u << TrafficSource::SpiMosi;
    constexpr uint32_t kMiso = 1u << TrafficSource::SpiMiso;
    constexpr uint32_t kCs = 1u << TrafficSource::SpiCs;
    // The mode number holds the clock polarity in bit 1 and the phase in bit 0: mode 2 idles high
    // with phase 0, mode 3 idles high with phase 1.
    const bool cpol = source.spiMode & 2;
    const bool cpha = source.spiMode & 1;
    Random rng(rngSeed);
    SerialTrack track;
    track.channels = source.channels;
    // Roles that are not wired get channel -1, which Render skips, so shorter channel lists are
    // fine.
    track.channels.resize(4, -1);
    track.idle = (cpol ? kSclk : 0) | kCs;
    EdgeWriter writer(track.idle);
    const Timeline line(source.start, sampleRate, source.bitRate * 2);
    uint64_t half = 0;
    const auto at = [&](uint32_t levels) { writer.Put(track.edges, line.At(half++), levels); };
    const uint32_t idleClock = cpol ? kSclk : 0;
    const uint32_t activeClock = cpol ? 0 : kSclk;
    for (int r = 0; r < source.repeat; ++r) {
        // Half a bit with the clock at rest and CS low, so that the select and the first clock
        // edge do not fall together.
        at(idleClock); // select
        for (size_t i = 0; i < source.data.size(); ++i) {
            const uint8_t out = source.data[i];
            // Without readData MISO stays low. If there is readData it must be at least as long as
            // data, as it is read with the same index.
            const uint8_t in = source.readData.empty() ? 0 : source.readData[i];
            for (int b = 7; b >= 0; --b) {
                const uint32_t data = (((out >> b) & 1u) ? kMosi : 0) | (((in >> b) & 1u) ? kMiso : 0);
                // Mode 0/2 put the data out before the leading edge, 1/3 with it.
                at((cpha ? activeClock : idleClock) | data);
                at((cpha ? idleClock : activeClock) | data);
            }
        }
        // Brings the clock back to rest before CS goes up; in modes 0 and 2 this is also the
        // trailing edge of the last bit. A single byte thus takes 1 + 16 + 2 = 19 halves.
        at(idleClock);
        at(idleClock | kCs); // deselect
        half += 2 * rng.Between(source.gapMin, source.gapMax);
    }
    tracks.push_back(track);
}

void TrafficGenerator::BuildCan(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    std::vector<bool> bits;
    std::vector<PaCANFrameBits> sent;
    uint64_t intermission = 0; // where the last frame's intermission begins
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaCANLineFrame &frame : source.canFrames) {
            // An overload frame has to begin in the intermission of the frame before it, so the
            // bits already laid out from there on are cut off and no gap is drawn. With no frame
            // before it, it starts at the first bit like other frames.
            if (frame.kind == PaCANLineFrame::Overload && !sent.empty()) {
                bits.resize(static_cast<size_t>(intermission));
            } else if (!sent.empty()) {
                bits.insert(bits.end(), static_cast<size_t>(rng.Between(source.gapMin, source.gapMax)), true);
            }
            PaCANFrameBits where;
            PaCANFramesLine::AppendFrame(frame, bits, &where);
            // The intermission is the last three bits of a frame: one that ends at bit 130 has it
            // from bit 127. It must be taken before the positions are turned into samples below.
            intermission = where.end - 3;
            sent.push_back(where);
        }
    }
    // Recessive is high on CAN L and low on CAN H.
    SerialTrack track;
    track.channels = source.channels;
    track.idle = source.canHigh ? 0u : 1u;
    // A recessive bit is true. On CAN L it is drawn as 1, while with canHigh the comparison
    // inverts it to 0, in step with the idle level above.
    const Timeline line = PutBusUnits(track, source, sampleRate, source.bitRate, bits.size(),
                                      [&](size_t b) { return bits[b] != source.canHigh ? 1u : 0u; });
    for (PaCANFrameBits &f : sent) {
        // The first frame may start at bit 0, so the start is placed even when it is 0; a 0 in the
        // fields below marks a part that the frame lacks.
        f.start = line.At(f.start);
        for (uint64_t *field : {&f.baseId, &f.ide, &f.extensionId, &f.rtr, &f.dlc, &f.crc, &f.crcDelimiter, &f.ack,
                                &f.ackDelimiter, &f.eof, &f.error, &f.end})
            *field = line.AtField(*field);
        for (uint64_t &byteEnd : f.dataBytes)
            byteEnd = line.AtField(byteEnd);
    }
    canFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

void TrafficGenerator::BuildI2s(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    PaI2SFramesLine::Wire wire;
    wire.start = source.start;
    wire.sampleRate = sampleRate;
    wire.bitRate = source.bitRate;
    wire.bits = source.i2sBits;
    wire.repeat = source.repeat;
    // Holds rng by reference, so wire must not outlive this call. The gaps depend on the order in
    // which Render asks for them.
    wire.gap = [&] { return rng.Between(source.gapMin, source.gapMax); };
    std::vector<PaI2SLevels> changes;
    std::vector<PaI2SWordBits> words;
    SerialTrack track;
    track.channels = source.channels;
    // The changes and words come back in samples already, counted with the start and rate set
    // above, so no timeline follows and the words are stored as they are.
    PaI2SFramesLine::Render(source.i2sFrames, wire, &changes, &words, &track.idle);
    // These edges bypass EdgeWriter, so they have to arrive in sample order for the search in
    // TrafficGenerator::Render.
    for (const PaI2SLevels &change : changes)
        track.edges.push_back({change.sample, change.levels});
    i2sWords.emplace_back(source.name, std::move(words));
    tracks.push_back(track);
}

const std::vector<PaI2SWordBits> *TrafficGenerator::I2sWords(const std::string &name) const
{
    return FramesNamed(i2sWords, name);
}

void TrafficGenerator::BuildUsb11(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    std::vector<PaUSB11Symbol> symbols;
    std::vector<TrafficFrameFields> sent;
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaUSB11LineSegment &segment : source.usbSegments) {
            // The gap goes between segments, not before the first, and is held at J, the idle
            // state of the bus. Repeats are separated in the same way, since sent keeps growing
            // across them.
            if (!sent.empty())
                symbols.insert(symbols.end(), static_cast<size_t>(rng.Between(source.gapMin, source.gapMax)),
                               PaUSB11Symbol::J);
            TrafficFrameFields where;
            PaUSB11FramesLine::AppendSegment(segment, symbols, &where);
            sent.push_back(where);
        }
    }
    // Bit 0 D+, bit 1 D-; J is D+ high at full speed, D- high at low speed.
    const uint32_t j = source.usbLowSpeed ? 2u : 1u;
    // K is the opposite pair, 3 - j: with j = 1 it is 2, with j = 2 it is 1. Other symbols pull
    // both lines low.
    const auto levels = [j](PaUSB11Symbol s) { return s == PaUSB11Symbol::J ? j : s == PaUSB11Symbol::K ? 3u - j : 0u; };
    SerialTrack track;
    track.channels = source.channels;
    track.idle = j;
    const uint64_t rate = source.usbLowSpeed ? PaUSB11FramesLine::kLowSpeedRate : PaUSB11FramesLine::kFullSpeedRate;
    const Timeline line =
        PutBusUnits(track, source, sampleRate, rate, symbols.size(), [&](size_t b) { return levels(symbols[b]); });
    for (TrafficFrameFields &frame : sent) {
        for (TrafficFrameField &field : frame) {
            for (uint64_t &bit : field.samples)
                bit = bit || field.name == "start" ? line.At(bit) : 0;
        }
    }
    fieldFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

const std::vector<TrafficFrameFields> *TrafficGenerator::FieldFrames(const std::string &name) const
{
    return FramesNamed(fieldFrames, name);
}

void TrafficGenerator::BuildSd(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    std::vector<uint16_t> quarters;
    std::vector<TrafficFrameFields> sent;
    PaSDFramesLine::Render(
        source.sdItems, source.sdWire, source.repeat, [&] { return rng.Between(source.gapMin, source.gapMax); },
        &quarters, &sent);
    SerialTrack track;
    track.channels = source.channels;
    track.channels.resize(PaSDFramesLine::kRoles, -1);
    // Starting from the first quarter's levels avoids a false edge at source.start. With nothing
    // to send the lines rest at 0.
    track.idle = quarters.empty() ? 0u : quarters.front();
    const Timeline line = PutBusUnits(track, source, sampleRate, source.bitRate * PaSDFramesLine::kQuarters,
                                      quarters.size(), [&](size_t q) { return uint32_t(quarters[q]); });
    for (TrafficFrameFields &frame : sent) {
        for (TrafficFrameField &field : frame) {
            // Positions are placed without a test for 0, so here a 0 becomes source.start and does
            // not mark an absent field.
            for (uint64_t &quarter : field.samples)
                quarter = line.At(quarter);
        }
    }
    fieldFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

void TrafficGenerator::BuildSflash(const TrafficSource &source)
{
    // The sample of an instant in picoseconds: ps * rate / 10^12 without
    // the 64-bit overflow of the product (ns * rate fits).
    const auto sampleAt = [this, &source](uint64_t ps) {
        const uint64_t x = (ps / 1000) * sampleRate;
        const uint64_t y = (ps % 1000) * sampleRate;
        return source.start + x / 1000000000ull + ((x % 1000000000ull) * 1000 + y) / 1000000000000ull;
    };
    std::vector<PaSFlashFramesLine::Step> steps;
    std::vector<TrafficFrameFields> sent;
    // Runs on through frames and repeats: AppendFrame takes the time to start from and returns the
    // time for the next frame. This builder draws nothing at random, hence no seed.
    uint64_t at = 0;
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaSFlashLineFrame &frame : source.sflashLine.frames) {
            TrafficFrameFields where;
            at = PaSFlashFramesLine::AppendFrame(frame, source.bitRate, source.sflashLine.tclqvPs, at, steps, &where);
            for (TrafficFrameField &field : where) {
                // Edges are told as the first sample after them.
                const bool edge = field.name != "start" && field.name != "end";
                // An edge that falls on sample 40 is told as 41; the start and end of a frame are
                // told as they fall.
                for (uint64_t &ps : field.samples)
                    ps = sampleAt(ps) + (edge ? 1 : 0);
            }
            sent.push_back(where);
        }
    }
    SerialTrack track;
    track.channels = source.channels;
    track.channels.resize(PaSFlashFramesLine::kRoles, -1);
    track.idle = PaSFlashFramesLine::kIdle;
    EdgeWriter writer(track.idle);
    // Steps that round to the same sample are merged into one edge, so at a low sample rate a
    // short pulse can vanish.
    for (const PaSFlashFramesLine::Step &step : steps)
        writer.Put(track.edges, sampleAt(step.ps), step.levels);
    fieldFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

namespace {

// The half-bit steps of a clocked bus's frames, each followed by a seeded
// gap of idle clocks, after `lead` idle clocks; where each frame's fields
// lie into `sent`.
template <typename Frame, typename Append, typename IdleClock>
std::vector<uint32_t> SeededHalves(const TrafficSource &source, uint64_t rngSeed, const std::vector<Frame> &frames,
                                   int lead, Append append, IdleClock idleClock,
                                   std::vector<TrafficFrameFields> &sent)
{
    Random rng(rngSeed);
    std::vector<uint32_t> halves;
    // The lead clocks come before the first frame only, not before each repeat.
    for (int c = 0; c < lead; ++c)
        idleClock(halves);
    for (int r = 0; r < source.repeat; ++r) {
        for (const Frame &frame : frames) {
            TrafficFrameFields where;
            // The positions that append reports count from the start of halves, so the vector must
            // carry on from frame to frame and not be cleared.
            append(frame, halves, &where);
            sent.push_back(where);
            // The gap length is drawn once, when the loop starts. The last frame gets a gap as
            // well.
            for (uint64_t c = 0, n = rng.Between(source.gapMin, source.gapMax); c < n; ++c)
                idleClock(halves);
        }
    }
    return halves;
}

// An idle bit is two halves at one level, so the clock stands still in it.
template <uint32_t Levels> void IdleBit(std::vector<uint32_t> &halves)
{
    halves.insert(halves.end(), 2, Levels);
}

} // namespace

void TrafficGenerator::BuildSvid(const TrafficSource &source, uint64_t rngSeed)
{
    std::vector<TrafficFrameFields> sent;
    // No lead clocks: the first frame begins right at source.start, and the idle level before it
    // comes from the track.
    const std::vector<uint32_t> halves = SeededHalves(source, rngSeed, source.svidFrames, 0,
                                                      &PaSVIDFramesLine::AppendFrame,
                                                      &IdleBit<PaSVIDFramesLine::kIdleLevels>, sent);
    PutClockedHalves(source, halves, std::move(sent), PaSVIDFramesLine::kIdleLevels, 4);
}

void TrafficGenerator::BuildSvi2(const TrafficSource &source, uint64_t rngSeed)
{
    std::vector<TrafficFrameFields> sent;
    const std::vector<uint32_t> halves = SeededHalves(source, rngSeed, source.svi2Frames, 0,
                                                      &PaSVI2FramesLine::AppendFrame,
                                                      &IdleBit<PaSVI2FramesLine::kIdleLevels>, sent);
    PutClockedHalves(source, halves, std::move(sent), PaSVI2FramesLine::kIdleLevels, 4);
}

void TrafficGenerator::BuildLpc(const TrafficSource &source, uint64_t rngSeed)
{
    const bool rising = source.lpcRising;
    std::vector<TrafficFrameFields> sent;
    // LCLK runs before the first cycle, so its first edge is a clock's.
    const std::vector<uint32_t> halves = SeededHalves(
        source, rngSeed, source.lpcFrames, 2,
        [rising](const PaLPCLineFrame &frame, std::vector<uint32_t> &out, TrafficFrameFields *where) {
            PaLPCFramesLine::AppendFrame(frame, rising, out, where);
        },
        [rising](std::vector<uint32_t> &out) { PaLPCFramesLine::AppendIdle(rising, out); }, sent);
    // The first half serves as the idle level, so the track draws no edge at source.start and the
    // clock's own first change is the first one seen.
    PutClockedHalves(source, halves, std::move(sent), halves.front(), PaLPCFramesLine::kRoles);
}

// Shared by the builders whose levels come as half bits with one bit per role. It takes over sent,
// whose positions are still in halves, and turns them into samples.
void TrafficGenerator::PutClockedHalves(const TrafficSource &source, const std::vector<uint32_t> &halves,
                                        std::vector<TrafficFrameFields> sent, uint32_t idle, size_t roles)
{
    SerialTrack track;
    track.channels = source.channels;
    // Fills missing roles with -1, so that a bus can be wired in part.
    track.channels.resize(roles, -1);
    track.idle = idle;
    const Timeline line =
        PutBusUnits(track, source, sampleRate, source.bitRate * 2, halves.size(), [&](size_t h) { return halves[h]; });
    // Latched fields end one sample past their clock edge.
    for (TrafficFrameFields &frame : sent) {
        for (TrafficFrameField &field : frame) {
            const bool edge = field.name != "start" && field.name != "end";
            for (uint64_t &half : field.samples)
                half = line.At(half) + (edge ? 1 : 0);
        }
    }
    fieldFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

void TrafficGenerator::BuildUsbpd(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    std::vector<bool> halves;
    std::vector<TrafficFrameFields> sent;
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaUSBPDLineFrame &frame : source.usbpdFrames) {
            TrafficFrameFields where;
            // sent.size() rises by one per frame, so each frame, repeats included, gets a
            // different number; that is why the frame is added to sent only after the call.
            PaUSBPDFramesLine::AppendFrame(frame, rngSeed + sent.size(), halves, &where);
            sent.push_back(where);
            // Between frames the line rests low, the same as the track's idle level, so a gap
            // makes no edges of its own.
            halves.insert(halves.end(), size_t(2 * rng.Between(source.gapMin, source.gapMax)), false);
        }
    }
    SerialTrack track;
    track.channels = source.channels;
    track.idle = 0;
    const Timeline line = PutBusUnits(track, source, sampleRate, source.bitRate * 2, halves.size(),
                                      [&](size_t h) { return halves[h] ? 1u : 0u; });
    for (TrafficFrameFields &frame : sent) {
        for (TrafficFrameField &field : frame) {
            for (uint64_t &half : field.samples)
                half = half || field.name == "start" ? line.At(half) : 0;
        }
    }
    fieldFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

void TrafficGenerator::BuildSpmi(const TrafficSource &source, uint64_t rngSeed)
{
    // Half a bit in whole samples, rounded down, so the bus can run a little faster than asked:
    // 100 MHz at 15 MHz gives 3 samples a half, or about 16.7 MHz. Setup asks for at least 4
    // samples per bit, which keeps this at 2 or more.
    const uint64_t half = sampleRate / (2 * source.bitRate);
    // Works in samples from source.start and draws the gaps itself, so both the changes and the
    // frame fields are stored without conversion.
    PaSPMIFramesLine::Changes wire = PaSPMIFramesLine::Render(source.spmiFrames, source.start, half, source.repeat,
                                                              source.gapMin, source.gapMax, rngSeed);
    SerialTrack track;
    track.channels = source.channels;
    track.idle = 0;
    // Taken over one by one without merging, so the changes must already be in time order.
    for (const auto &change : wire.levels)
        track.edges.push_back({change.first, change.second});
    fieldFrames.emplace_back(source.name, std::move(wire.frames));
    tracks.push_back(track);
}

void TrafficGenerator::BuildMdio(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    std::vector<bool> bits;
    std::vector<TrafficFrameFields> sent;
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaMDIOLineFrame &frame : source.mdioFrames) {
            if (!sent.empty())
                bits.insert(bits.end(), static_cast<size_t>(rng.Between(source.gapMin, source.gapMax)), true);
            TrafficFrameFields where;
            PaMDIOFramesLine::AppendFrame(frame, source.mdioPreamble, bits, &where);
            sent.push_back(where);
        }
    }
    // Bit 0 MDC, bit 1 MDIO, a bit time in quarters: MDIO changes at 1,
    // MDC is high from 2 to 4. One idle bit more ends the last frame's clock.
    constexpr uint64_t q = PaMDIOFramesLine::kQuarters;
    SerialTrack track;
    track.channels = source.channels;
    track.idle = 2u;
    // The extra bit makes room for the falling clock edge that closes the last real bit.
    const size_t quarters = (bits.size() + 1) * q;
    const Timeline line = PutBusUnits(track, source, sampleRate, source.bitRate * q, quarters, [&](size_t u) {
        // Until MDIO changes a quarter in, the line keeps the bit before.
        const size_t phase = u % q;
        const size_t bit = u / q;
        // For the bits 1, 0 with four quarters each: quarter 4 still shows bit 0, high; quarter 5
        // goes low; quarter 6 raises MDC with the data settled. In quarter 8 the line is still
        // low, and from 9 on it is high, as past the last bit.
        const bool data = phase == 0 ? bit == 0 || bit > bits.size() || bits[bit - 1] : bit >= bits.size() || bits[bit];
        return (phase >= 2 ? 1u : 0u) | (data ? 2u : 0u);
    });
    for (TrafficFrameFields &frame : sent) {
        for (TrafficFrameField &field : frame) {
            const bool edge = field.name != "start" && field.name != "end";
            for (uint64_t &bit : field.samples)
                bit = line.At(bit * q + (edge ? 2 : 0));
        }
    }
    fieldFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

void TrafficGenerator::BuildNand(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    const PaNANDLine &line = source.nandLine;
    std::vector<PaNANDLineChange> changes;
    std::vector<TrafficFrameFields> sent;
    // Begins one full cycle after source.start, so the idle levels are on the lines before the
    // first frame.
    uint64_t quarter = PaNANDLine::kQuarters;
    for (int r = 0; r < source.repeat; ++r) {
        for (const std::vector<PaNANDLineCycle> &frame : line.frames) {
            if (!sent.empty())
                quarter += PaNANDLine::kQuarters * rng.Between(source.gapMin, source.gapMax);
            TrafficFrameFields where;
            // Returns the quarter at which the frame is over; the next gap is added to that. The
            // changes of all frames gather in one list.
            quarter = line.AppendFrame(frame, quarter, source.bitRate, changes, &where);
            sent.push_back(where);
        }
    }
    // The changes in sample order (a busy period's end may fall among
    // later cycles); those of one sample in the order they were made.
    const Timeline time(source.start, sampleRate, source.bitRate * PaNANDLine::kQuarters);
    // The offset in nanoseconds is rounded up, so a delay is not drawn too short: 25 ns at 100 MHz
    // is 25 * 100000 + 999999 = 3499999, divided by 1000000 gives 3 samples for an exact 2.5.
    const auto sampleOf = [&](const PaNANDLineChange &c) {
        return time.At(c.quarter) + (c.ns * (sampleRate / 1000) + 999999) / 1000000;
    };
    // Must be stable: of two changes to the same line on one sample the one made later has to be
    // applied last. Sorting comes before the loop below because that loop adds each change to the
    // levels left by the ones before it.
    std::stable_sort(changes.begin(), changes.end(), [&](const PaNANDLineChange &a, const PaNANDLineChange &b) {
        return sampleOf(a) < sampleOf(b);
    });
    SerialTrack track;
    track.channels = source.channels;
    track.channels.resize(PaNANDLine::Roles, -1);
    track.idle = line.Idle();
    EdgeWriter writer(track.idle);
    uint32_t levels = track.idle;
    for (const PaNANDLineChange &c : changes) {
        // A change touches the lines in its mask and leaves the others: levels 1010 with mask 0011
        // and bits 0001 become 1001.
        levels = (levels & ~c.mask) | (c.bits & c.mask);
        writer.Put(track.edges, sampleOf(c), levels);
    }
    for (TrafficFrameFields &frame : sent) {
        for (TrafficFrameField &field : frame) {
            // Field positions are plain quarters with no nanosecond part, so the timeline alone
            // places them.
            for (uint64_t &q : field.samples)
                q = time.At(q);
        }
    }
    fieldFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

void TrafficGenerator::BuildEspi(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    // The seventh channel counts as wired only when it is listed and not negative; AppendFrame is
    // told, as the frame may be laid out differently without it.
    const bool alertPin = source.channels.size() > 6 && source.channels[6] >= 0;
    std::vector<uint32_t> halves;
    std::vector<TrafficFrameFields> sent;
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaESPILineFrame &frame : source.espiFrames) {
            // The gap comes before each frame, the first included, and has one extra bit. Even
            // with gapMin and gapMax at 0 the lines are idle for a bit between two frames.
            halves.insert(halves.end(), size_t(2 * rng.Between(source.gapMin, source.gapMax)) + 2,
                          PaESPIFramesLine::kIdle);
            TrafficFrameFields where;
            PaESPIFramesLine::AppendFrame(frame, source.espiIo, alertPin, halves, &where);
            sent.push_back(where);
        }
    }
    // Brings the lines back to idle after the last frame, which has no gap behind it to do so.
    halves.push_back(PaESPIFramesLine::kIdle);
    SerialTrack track;
    track.channels = source.channels;
    track.channels.resize(PaESPIFramesLine::kRoles, -1);
    track.idle = PaESPIFramesLine::kIdle;
    const Timeline line =
        PutBusUnits(track, source, sampleRate, source.bitRate * 2, halves.size(), [&](size_t h) { return halves[h]; });
    for (TrafficFrameFields &frame : sent) {
        for (TrafficFrameField &field : frame) {
            for (uint64_t &half : field.samples)
                half = line.At(half);
        }
    }
    fieldFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

void TrafficGenerator::BuildProfiBus(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    std::vector<bool> bits;
    std::vector<PaProfiBusTelegramBits> sent;
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaProfiBusLineTelegram &telegram : source.profibusTelegrams) {
            // The idle time demanded before a telegram is added to the drawn gap, so a gap of 0
            // still keeps it. It also precedes the first telegram, which therefore does not start
            // at source.start.
            const uint64_t idle = PaProfiBusFramesLine::kSyncBits + rng.Between(source.gapMin, source.gapMax);
            bits.insert(bits.end(), static_cast<size_t>(idle), true);
            PaProfiBusTelegramBits where;
            PaProfiBusFramesLine::AppendTelegram(telegram, bits, &where);
            sent.push_back(where);
        }
    }
    SerialTrack track;
    track.channels = source.channels;
    track.idle = 1u;
    const Timeline line =
        PutBusUnits(track, source, sampleRate, source.bitRate, bits.size(), [&](size_t b) { return bits[b] ? 1u : 0u; });
    // Each telegram lies behind idle bits, so its positions are not 0 and need no test for an
    // absent field.
    for (PaProfiBusTelegramBits &t : sent) {
        t.start = line.At(t.start);
        t.end = line.At(t.end);
        for (uint64_t &end : t.characters)
            end = line.At(end);
    }
    profibusTelegrams.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

const std::vector<PaProfiBusTelegramBits> *TrafficGenerator::ProfiBusTelegrams(const std::string &name) const
{
    return FramesNamed(profibusTelegrams, name);
}

const std::vector<PaUARTCharBits> *TrafficGenerator::UartChars(const std::string &name) const
{
    return FramesNamed(uartChars, name);
}

void TrafficGenerator::BuildSpiFrames(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    PaSPIFramesLine::Form form;
    form.mode = source.spiMode;
    form.wordBits = source.spiLine.wordBits;
    form.csHigh = source.spiLine.csHigh;
    // Idle depends on the clock mode and on which way CS is active, so the gaps and the track both
    // take it from the form.
    const uint32_t idle = PaSPIFramesLine::IdleLevels(form);
    std::vector<uint32_t> halves;
    std::vector<PaSPIFrameBits> sent;
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaSPILineFrame &frame : source.spiLine.frames) {
            PaSPIFrameBits where;
            PaSPIFramesLine::AppendFrame(frame, form, halves, &where);
            sent.push_back(where);
            // The deselected time after a frame, in halves. With a gap of 0 nothing is added, and
            // the frames are apart only by what AppendFrame itself lays out.
            halves.insert(halves.end(), size_t(2 * rng.Between(source.gapMin, source.gapMax)), idle);
        }
    }
    SerialTrack track;
    track.channels = source.channels;
    track.channels.resize(4, -1);
    track.idle = idle;
    const Timeline line =
        PutBusUnits(track, source, sampleRate, source.bitRate * 2, halves.size(), [&](size_t h) { return halves[h]; });
    for (PaSPIFrameBits &f : sent) {
        f.start = line.At(f.start);
        f.end = line.At(f.end);
        // A word ends at a clock edge and is told as the first sample after it; the frame's start
        // and end get no such addition.
        for (uint64_t &wordEnd : f.words)
            wordEnd = line.At(wordEnd) + 1;
    }
    spiFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

const std::vector<PaSPIFrameBits> *TrafficGenerator::SpiFrames(const std::string &name) const
{
    return FramesNamed(spiFrames, name);
}

const std::vector<PaCANFrameBits> *TrafficGenerator::CanFrames(const std::string &name) const
{
    return FramesNamed(canFrames, name);
}

void TrafficGenerator::BuildLin(const TrafficSource &source, uint64_t rngSeed)
{
    Random rng(rngSeed);
    std::vector<bool> bits;
    std::vector<PaLINFrameBits> sent;
    for (int r = 0; r < source.repeat; ++r) {
        for (const PaLINLineFrame &frame : source.linFrames) {
            // Separates frames only, so the first one starts at source.start. The gap is
            // recessive, like the idle line.
            if (!sent.empty())
                bits.insert(bits.end(), static_cast<size_t>(rng.Between(source.gapMin, source.gapMax)), true);
            PaLINFrameBits where;
            PaLINFramesLine::AppendFrame(frame, source.linEnhanced, bits, &where);
            sent.push_back(where);
        }
    }
    // Recessive is high.
    SerialTrack track;
    track.channels = source.channels;
    track.idle = 1u;
    const Timeline line =
        PutBusUnits(track, source, sampleRate, source.bitRate, bits.size(), [&](size_t b) { return bits[b] ? 1u : 0u; });
    for (PaLINFrameBits &f : sent) {
        f.start = line.At(f.start);
        // Frames differ in which of these parts they have; the ones left at 0 must stay 0 so that
        // a reader can tell they are absent.
        for (uint64_t *field : {&f.breakEnd, &f.sync, &f.pid, &f.checksum, &f.stop, &f.wakeEnd, &f.end})
            *field = line.AtField(*field);
        for (uint64_t &byteEnd : f.dataBytes)
            byteEnd = line.AtField(byteEnd);
    }
    linFrames.emplace_back(source.name, std::move(sent));
    tracks.push_back(track);
}

const std::vector<PaLINFrameBits> *TrafficGenerator::LinFrames(const std::string &name) const
{
    return FramesNamed(linFrames, name);
}

// Keeps nothing between calls: one window of 1000 samples gives the same rows as two of 500, and
// windows may be asked for out of order or more than once.
void TrafficGenerator::Render(uint64_t firstSample, size_t count, SampleRow *rows) const
{
    if (!rows)
        return;
    // Rows are cleared first, so channels that no source drives hold the default row's value and
    // not what the caller's buffer had.
    std::fill(rows, rows + count, SampleRow());
    for (size_t i = 0; i < description.sources.size(); ++i) {
        const TrafficSource &s = description.sources[i];
        if (s.kind == TrafficSource::Kind::Counter) {
            for (size_t n = 0; n < count; ++n) {
                // With a start of 5, a step of 2 and every = 10, sample 37 is in the fourth hold
                // and gives 5 + 2 * 3 = 11. The field every must not be 0.
                const uint64_t value = s.counterStart + s.step * ((firstSample + n) / s.every);
                // Bit b goes to the b-th channel. The limit of 64 keeps the shift within the
                // value's width; channels beyond it are left alone.
                for (size_t b = 0; b < s.channels.size() && b < 64; ++b)
                    rows[n].Set(s.channels[b], (value >> b) & 1u);
            }
        } else if (s.kind == TrafficSource::Kind::Clock) {
            for (size_t n = 0; n < count; ++n)
                rows[n].Set(s.channels[0], (firstSample + n + s.phase) % s.period < s.high);
        } else if (s.kind == TrafficSource::Kind::Random) {
            const uint64_t key = Mix(description.seed ^ Mix(i + 1));
            for (size_t n = 0; n < count; ++n) {
                // Samples with the same hold number share their bits, so the levels stay for
                // s.every samples.
                const uint64_t hold = (firstSample + n) / s.every;
                // Made from the key and the hold number alone, with no running generator, so a
                // window in the middle needs none of the samples before it.
                const uint64_t bits = Mix(key ^ Mix(hold));
                // One 64-bit value serves the channels of a hold; from the 65th channel on the
                // bits repeat.
                for (size_t c = 0; c < s.channels.size(); ++c)
                    rows[n].Set(s.channels[c], (bits >> (c % 64)) & 1u);
            }
        }
    }
    for (const SerialTrack &track : tracks) {
        // Finds the first edge after firstSample; the one before it sets the level at the window's
        // start. With edges at 10 and 20 and firstSample 10, next is the edge at 20 and the level
        // is that of the edge at 10. Before the first edge the idle level holds.
        auto next = std::upper_bound(track.edges.begin(), track.edges.end(), firstSample,
                                     [](uint64_t sample, const Edge &e) { return sample < e.sample; });
        uint32_t levels = next == track.edges.begin() ? track.idle : std::prev(next)->levels;
        for (size_t n = 0; n < count; ++n) {
            const uint64_t t = firstSample + n;
            // A loop and not a single step, so that of several edges on one sample the last one
            // counts.
            while (next != track.edges.end() && next->sample <= t)
                levels = (next++)->levels;
            for (size_t c = 0; c < track.channels.size(); ++c) {
                if (track.channels[c] >= 0)
                    rows[n].Set(track.channels[c], (levels >> c) & 1u);
            }
        }
    }
}
