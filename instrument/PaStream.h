#pragma once

// The firmware words of one PA run of a slot: the PA sources of the traffic
// description that the selected protocol's bus form draws, merged in time,
// written by PaRecordWriter at the run's sample rate and line bit. Data
// records carry the levels of the channel sources (channel c at line bit +
// c, sampled when the record is stamped). The same description, seed,
// device, rate and line bit always give the same words; gaps and junk words
// depend on the seed and the source's place in the description only.
//
// A stream may also be a fixed byte sequence handed in whole (a pre-made
// stream for benchmarks and exact fault cases).

#include "instrument/PaRecordWriter.h"
#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class PaFrameRenderer;

class PaStream
{
public:
    // Ticks per second of the records at a sample rate: the rate itself up
    // to 200 MHz, else the 250 or 300 MHz base rate.
    static uint64_t TickRate(uint64_t sampleRate);

    // The sources of `renderer`'s bus for simulated device `device`. The
    // stream is empty without a renderer or without such sources.
    // `configBlock` is the configuration block the run was started with (the
    // bus form may read its word format from it).
    void Setup(const TrafficDescription &traffic, const PaFrameRenderer *renderer, int device,
               uint64_t sampleRate, int lineBit, const std::vector<uint8_t> &configBlock = {});
    // The stream is these bytes.
    void SetFixed(std::shared_ptr<const std::vector<uint8_t>> bytes);

    // Appends up to maxBytes of the stream (whole words, except at the end
    // of a fixed stream); returns how many.
    size_t Read(uint8_t *out, size_t maxBytes);
    // Drops up to n bytes of the stream; returns how many.
    size_t Skip(size_t n);
    // Nothing more will come.
    bool Ended();
    // Stream bytes handed out or skipped so far.
    uint64_t Position() const { return position; }
    // The first record the traffic marked with "trigger" that starts in
    // [from, to) of the stream; false when none does.
    bool FirstTrigger(uint64_t from, uint64_t to, uint64_t *at) const;

    // All words of the stream up to maxBytes (a test's view of what a run
    // delivers).
    std::vector<uint8_t> ReadAll(size_t maxBytes);

private:
    struct Event
    {
        enum class Kind
        {
            Data,
            Special,
            Empty,
            Raw,
            Junk,
            Lost,
            Trigger,
            Cut,
        };
        uint64_t tick = 0;
        Kind kind = Kind::Data;
        uint32_t value = 0;
        int specialKind = 0;
        bool deviceFlag = false; // a data record's PaBusRecord::deviceFlag
    };
    struct SourceState
    {
        const PaSource *source = nullptr;
        uint64_t renders = 0; // runs of bus tokens rendered so far
        std::vector<uint64_t> carry; // the bus's own, from run to run
        std::deque<Event> events;
        size_t frame = 0;
        uint64_t rounds = 0;
        uint64_t bit = 0;
        bool begun = false;
        bool finished = false;
        uint64_t rng = 0;
    };

    uint64_t Tick(const PaSource &source, uint64_t bit) const;
    uint64_t Random(SourceState &state);
    void RenderFrame(SourceState &state);
    // Produces words until at least `bytes` are ready or the stream ends.
    void Produce(size_t bytes);
    void Take(const Event &event);

    TrafficDescription description;
    const PaFrameRenderer *renderer = nullptr;
    std::vector<SourceState> states;
    PaRecordWriter writer;
    std::vector<uint8_t> config; // the run's configuration block
    TrafficGenerator levels;
    bool haveLevels = false;
    uint64_t sampleRate = 0;
    uint64_t tickRate = 0;
    uint64_t lastTick = 0;
    uint64_t records = 0;
    bool ended = true;
    bool triggerNext = false;
    std::vector<uint32_t> words; // ready, from `head` on
    size_t head = 0;
    uint64_t position = 0;
    uint64_t base = 0; // stream offset of words[0]
    std::vector<uint64_t> triggers;
    std::shared_ptr<const std::vector<uint8_t>> fixed;
};
