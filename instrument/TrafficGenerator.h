#pragma once

// Renders a TrafficDescription into sample rows at a sample rate: row t holds
// the level of every channel at sample t. The same description, seed and rate
// always give the same rows, and any stretch can be rendered on its own.

#include "instrument/TrafficDescription.h"
#include "instrument/TrafficFrameFields.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SampleRow
{
    uint64_t lo = 0; // channels 0 to 63
    uint64_t hi = 0; // channels 64 to 127

    bool Level(int channel) const
    {
        return channel < 64 ? (lo >> channel) & 1u : (hi >> (channel - 64)) & 1u;
    }
    void Set(int channel, bool level)
    {
        uint64_t &word = channel < 64 ? lo : hi;
        const uint64_t bit = uint64_t(1) << (channel & 63);
        word = level ? (word | bit) : (word & ~bit);
    }
    bool operator==(const SampleRow &other) const { return lo == other.lo && hi == other.hi; }
};

class TrafficGenerator
{
public:
    // False when a serial source is too fast for the sample rate (a bit must
    // span at least four samples on I2C, two on SPI, one on UART).
    bool Setup(const TrafficDescription &description, uint64_t sampleRateHz, std::string *error);

    void Render(uint64_t firstSample, size_t count, SampleRow *rows) const;
    // The sample after the last edge of the serial sources (0 without any).
    uint64_t SerialLength() const { return serialLength; }
    // The frames a "can" source sent, their field ends as samples (each
    // the first sample after the field); null for a name that is no CAN
    // source.
    const std::vector<PaCANFrameBits> *CanFrames(const std::string &name) const;
    // The words an "i2s" source sent (their places as samples); null for a
    // name that is no I2S source.
    const std::vector<PaI2SWordBits> *I2sWords(const std::string &name) const;
    // The telegrams a "profibus" source sent, their characters' ends as
    // samples; null for a name that is no PROFIBUS source.
    const std::vector<PaProfiBusTelegramBits> *ProfiBusTelegrams(const std::string &name) const;
    // The same of a "lin" source.
    const std::vector<PaLINFrameBits> *LinFrames(const std::string &name) const;
    // The characters and breaks a "uart" source sent, in order (repeats
    // counted), their places as samples; null for a name that is no UART
    // source.
    const std::vector<PaUARTCharBits> *UartChars(const std::string &name) const;
    // The frames an spi source with frames= sent, the same way.
    const std::vector<PaSPIFrameBits> *SpiFrames(const std::string &name) const;
    // The frames of the sources whose lines tell their fields by name, as
    // samples: the packets, SE0s and idle stretches of a "usb11" source
    // (PaUSB11FramesLine.h), the transactions and Alerts of an "espi" one
    // (PaESPIFramesLine.h), the frames of an "mdio" one (PaMDIOFramesLine.h)
    // and of a "nand" one (PaNANDFramesLine.h), the transactions of a "svid"
    // one (PaSVIDFramesLine.h), the CS# windows of an "sflash" one
    // (PaSFlashFramesLine.h), the packets of a "svi2" one
    // (PaSVI2FramesLine.h), the cycles of an "lpc" one (PaLPCFramesLine.h).
    const std::vector<TrafficFrameFields> *FieldFrames(const std::string &name) const;

private:
    // A level change of a serial source: bit k of `levels` is its k-th channel.
    struct Edge
    {
        uint64_t sample;
        uint32_t levels;
    };
    struct SerialTrack
    {
        std::vector<int> channels;
        uint32_t idle = 0;
        std::vector<Edge> edges;
    };

    void BuildUart(const TrafficSource &source, uint64_t rng);
    void BuildI2c(const TrafficSource &source, uint64_t rng);
    void BuildSpi(const TrafficSource &source, uint64_t rng);
    void BuildCan(const TrafficSource &source, uint64_t rng);
    void BuildI2s(const TrafficSource &source, uint64_t rng);
    void BuildUsb11(const TrafficSource &source, uint64_t rng);
    void BuildMdio(const TrafficSource &source, uint64_t rng);
    void BuildEspi(const TrafficSource &source, uint64_t rng);
    void BuildSvid(const TrafficSource &source, uint64_t rng);
    void BuildNand(const TrafficSource &source, uint64_t rng);
    void BuildSd(const TrafficSource &source, uint64_t rng);
    void BuildSflash(const TrafficSource &source);
    void BuildSvi2(const TrafficSource &source, uint64_t rng);
    void BuildLpc(const TrafficSource &source, uint64_t rng);
    // A clocked bus of half-bit steps (levels of the source's first roles)
    // placed on its track, its frames' fields moved to samples.
    void PutClockedHalves(const TrafficSource &source, const std::vector<uint32_t> &halves,
                          std::vector<TrafficFrameFields> sent, uint32_t idle, size_t roles);
    void BuildUsbpd(const TrafficSource &source, uint64_t rng);
    void BuildSpmi(const TrafficSource &source, uint64_t rng);
    void BuildProfiBus(const TrafficSource &source, uint64_t rng);
    void BuildLin(const TrafficSource &source, uint64_t rng);
    void BuildSpiFrames(const TrafficSource &source, uint64_t rng);

    TrafficDescription description;
    uint64_t sampleRate = 0;
    std::vector<SerialTrack> tracks;
    std::vector<std::pair<std::string, std::vector<PaCANFrameBits>>> canFrames;
    std::vector<std::pair<std::string, std::vector<PaI2SWordBits>>> i2sWords;
    std::vector<std::pair<std::string, std::vector<PaProfiBusTelegramBits>>> profibusTelegrams;
    std::vector<std::pair<std::string, std::vector<PaLINFrameBits>>> linFrames;
    std::vector<std::pair<std::string, std::vector<PaUARTCharBits>>> uartChars;
    std::vector<std::pair<std::string, std::vector<PaSPIFrameBits>>> spiFrames;
    std::vector<std::pair<std::string, std::vector<TrafficFrameFields>>> fieldFrames;
    uint64_t serialLength = 0;
};
