/*
 * Builds the analyzer's word stream on demand from the traffic sources that belong to one bus and
 * device. Setup picks the sources and seeds them; Read, Skip and Ended call Produce, which has
 * RenderFrame fill each source's event queue and hands the event with the earliest tick to Take,
 * which writes words through the writer. Unread words wait in `words` from `head` on, and `base`
 * counts the bytes already dropped, so trigger offsets stay absolute. SetFixed replaces all this
 * with ready-made bytes until the next Setup.
 */
#include "instrument/PaStream.h"

#include "instrument/PaFrameRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr uint64_t kBaseRateLow = 200000000;
constexpr uint64_t kBaseRate250 = 250000000;
constexpr uint64_t kBaseRate300 = 300000000;
constexpr size_t kCompactWords = 1u << 20;

// The splitmix64 step: the same input gives the same output, so a stream can be repeated from its
// seed, and neighbouring inputs give unrelated values.
uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

void PutWord(uint8_t *out, uint32_t word)
{
    // Low byte first whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(word >> (8 * i));
}

} // namespace

uint64_t PaStream::TickRate(uint64_t rate)
{
    // Up to 200 MHz a tick is one sample. Above that the clock is 250 or 300 MHz: 500 MHz divides
    // by 250 and ticks at 250, 600 MHz does not and ticks at 300.
    if (rate <= kBaseRateLow)
        return rate;
    return rate % kBaseRate250 == 0 ? kBaseRate250 : kBaseRate300;
}

void PaStream::Setup(const TrafficDescription &traffic, const PaFrameRenderer *bus, int device, uint64_t rate,
                     int lineBit, const std::vector<uint8_t> &configBlock)
{
    // The source states point into this copy, so it must not change until the next Setup has
    // cleared them.
    description = traffic;
    config = configBlock;
    renderer = bus;
    fixed.reset();
    states.clear();
    writer.Setup(lineBit);
    sampleRate = rate;
    tickRate = TickRate(rate);
    lastTick = 0;
    records = 0;
    triggerNext = false;
    words.clear();
    head = 0;
    position = 0;
    base = 0;
    triggers.clear();
    if (renderer) {
        const std::vector<PaSource> &sources = description.pa.sources;
        for (size_t i = 0; i < sources.size(); ++i) {
            // A negative device number in the source fits any device.
            if (sources[i].bus != renderer->Bus() || (sources[i].device >= 0 && sources[i].device != device))
                continue;
            SourceState state;
            state.source = &sources[i];
            // Mixes in the position among all sources, not just the chosen ones, so a source draws
            // the same numbers whichever others are filtered out.
            state.rng = Mix(description.seed ^ Mix(i + 1));
            states.push_back(state);
        }
    }
    ended = states.empty();
    std::string error;
    // The rate is tested before Setup of the levels runs; a failure there just leaves the level
    // bits at 0. Take divides by tickRate only when this is true, and then it is not zero.
    haveLevels = !description.sources.empty() && !writer.Wide() && sampleRate > 0 &&
                 levels.Setup(description, sampleRate, &error);
}

void PaStream::SetFixed(std::shared_ptr<const std::vector<uint8_t>> bytes)
{
    fixed = std::move(bytes);
    states.clear();
    words.clear();
    head = 0;
    position = 0;
    base = 0;
    triggers.clear();
    // Nothing is left to generate; Read and Ended look at `fixed` first.
    ended = true;
}

uint64_t PaStream::Tick(const PaSource &source, uint64_t bit) const
{
    return PaBitTick(bit, source.bitRate, tickRate);
}

uint64_t PaStream::Random(SourceState &state)
{
    state.rng = Mix(state.rng);
    return state.rng;
}

// Turns the source's next frame into events. Neighbouring bus tokens are gathered and rendered as
// one run; any other token first flushes the run, so the events keep the order of the tokens.
void PaStream::RenderFrame(SourceState &state)
{
    const PaSource &source = *state.source;
    if (!state.begun) {
        state.bit = source.start;
        state.begun = true;
    } else if (source.gapMax > 0) {
        // Both ends are included: gapMin 4 and gapMax 6 give 4, 5 or 6 bits. The first frame
        // starts at `start` without a gap.
        state.bit += source.gapMin + Random(state) % (source.gapMax - source.gapMin + 1);
    }
    std::vector<PaToken> run;
    std::vector<PaBusRecord> records;
    bool flagNext = false;
    const auto push = [&](Event::Kind kind, uint32_t value, int specialKind) {
        Event event;
        event.tick = Tick(source, state.bit);
        event.kind = kind;
        event.value = value;
        event.specialKind = specialKind;
        state.events.push_back(event);
    };
    const auto flush = [&]() {
        if (run.empty())
            return;
        records.clear();
        // Each run has a seed of its own that does not move the gaps' draws.
        PaRenderContext context;
        context.seed = Mix(state.rng ^ Mix(++state.renders));
        context.config = &config;
        context.busKeys = &source.busKeys;
        context.bit = state.bit;
        context.bitRate = source.bitRate;
        context.tickRate = tickRate;
        context.carry = &state.carry;
        renderer->Render(run, context, records);
        for (const PaBusRecord &record : records) {
            // Moves on before the pushes, so a record is stamped with the end of its time. Its
            // trigger goes in first because Take marks the record that follows a trigger.
            state.bit += record.bits;
            if (record.trigger)
                push(Event::Kind::Trigger, 0, 0);
            push(Event::Kind::Data, record.data, 0);
            state.events.back().deviceFlag = record.deviceFlag || flagNext;
            flagNext = false;
        }
        run.clear();
    };
    for (const PaToken &token : source.frames[state.frame].tokens) {
        if (token.IsBusToken()) {
            run.push_back(token);
            continue;
        }
        flush();
        switch (token.kind) {
        case PaToken::Kind::Raw:
            push(Event::Kind::Raw, token.value, 0);
            break;
        case PaToken::Kind::Junk:
            push(Event::Kind::Junk, token.value, 0);
            break;
        case PaToken::Kind::Special: {
            push(Event::Kind::Special, token.value, token.specialKind);
            // Shares the carry with the runs, so the renderer can let a special change how later
            // runs come out.
            PaRenderContext noted;
            noted.config = &config;
            noted.busKeys = &source.busKeys;
            noted.carry = &state.carry;
            renderer->NoteSpecial(token.specialKind, token.value, noted);
            break;
        }
        case PaToken::Kind::Empty:
            push(Event::Kind::Empty, 0, 0);
            break;
        case PaToken::Kind::Lost:
            push(Event::Kind::Lost, 0, 0);
            break;
        case PaToken::Kind::Trigger:
            push(Event::Kind::Trigger, 0, 0);
            flagNext = renderer->TriggerMarksRecord();
            break;
        case PaToken::Kind::Idle:
            state.bit += token.value;
            break;
        case PaToken::Kind::Cut:
            push(Event::Kind::Cut, 0, 0);
            break;
        default:
            break;
        }
    }
    flush();
    // After the last frame the source starts over; a repeat of 0 goes on without end.
    if (++state.frame == source.frames.size()) {
        state.frame = 0;
        ++state.rounds;
        if (source.repeat != 0 && state.rounds >= source.repeat)
            state.finished = true;
    }
}

void PaStream::Take(const Event &event)
{
    // Ticks never run backwards: an event earlier than the last one counts as 0 ticks on, and
    // lastTick stays where it is.
    writer.AddTicks(event.tick > lastTick ? event.tick - lastTick : 0);
    lastTick = std::max(lastTick, event.tick);
    const uint64_t limit = description.pa.recordLimit;
    const auto counted = [&]() {
        ++records;
        if (limit && records >= limit)
            ended = true;
    };
    const auto marked = [&]() {
        if (triggerNext) {
            // Must run after the word is written: it notes the byte offset of the last word, so 8
            // when there are three words and base is 0. Several triggers before one record leave a
            // single mark.
            triggers.push_back(base + (words.size() - 1) * 4);
            triggerNext = false;
        }
    };
    switch (event.kind) {
    case Event::Kind::Data: {
        uint32_t levelBits = 0;
        if (haveLevels) {
            SampleRow row;
            // Ticks are turned back into samples: at 500 MHz with 250 MHz ticks, tick 10 is sample
            // 20.
            levels.Render(event.tick * (sampleRate / tickRate), 1, &row);
            levelBits = writer.LevelBits(row.lo);
        }
        if (event.deviceFlag)
            writer.MarkLost(); // bit 30, as data lost before the record
        writer.Data(event.value, levelBits, words);
        marked();
        counted();
        break;
    }
    case Event::Kind::Special:
        writer.Special(event.specialKind, event.value, words);
        marked();
        counted();
        break;
    case Event::Kind::Empty:
        writer.Empty(words);
        marked();
        counted();
        break;
    case Event::Kind::Raw:
        writer.Raw(event.value, words);
        marked();
        counted();
        break;
    case Event::Kind::Junk:
        for (uint32_t i = 0; i < event.value && !ended; ++i) {
            // The seed is the word's place in the stream, so junk repeats from run to run but
            // differs from word to word. Each word counts as a record, and the limit can stop it
            // midway.
            writer.Raw(uint32_t(Mix(description.seed ^ Mix(base + words.size() * 4))), words);
            marked();
            counted();
        }
        break;
    case Event::Kind::Lost:
        writer.MarkLost();
        break;
    case Event::Kind::Trigger:
        triggerNext = true;
        break;
    case Event::Kind::Cut:
        // Ends the whole stream, with the events still queued for other sources.
        ended = true;
        break;
    }
}

void PaStream::Produce(size_t bytes)
{
    while (!ended && (words.size() - head) * 4 < bytes) {
        SourceState *next = nullptr;
        for (SourceState &state : states) {
            // A source whose frames hold no records at all ends after one round.
            for (size_t tries = 0; state.events.empty() && !state.finished; ++tries) {
                // Trying more often than there are frames means that a full round gave no event;
                // without this an endless source holding nothing but idles would loop here
                // forever.
                if (tries > state.source->frames.size()) {
                    state.finished = true;
                    break;
                }
                RenderFrame(state);
            }
            // The strict comparison gives equal ticks to the source listed first.
            if (!state.events.empty() && (!next || state.events.front().tick < next->events.front().tick))
                next = &state;
        }
        if (!next) {
            ended = true;
            break;
        }
        // A copy, because pop_front destroys the element.
        const Event event = next->events.front();
        next->events.pop_front();
        Take(event);
    }
}

size_t PaStream::Read(uint8_t *out, size_t maxBytes)
{
    if (fixed) {
        const size_t n = size_t(std::min<uint64_t>(maxBytes, fixed->size() - std::min<uint64_t>(position, fixed->size())));
        if (out && n)
            std::memcpy(out, fixed->data() + position, n);
        position += n;
        return n;
    }
    Produce(maxBytes);
    // Generated data goes out in whole words: room for 10 bytes gives 8, and room for 3 gives 0
    // even when more is waiting. Fixed bytes have no such step.
    const size_t count = std::min(words.size() - head, maxBytes / 4);
    // A null `out` still uses the words up, which is how Skip works.
    if (out) {
        for (size_t i = 0; i < count; ++i)
            PutWord(out + 4 * i, words[head + i]);
    }
    head += count;
    position += count * 4;
    // Dropping read words moves all that remain, so it waits until about a million have been read.
    // `base` grows by the same amount and keeps the offsets in `triggers` valid.
    if (head >= kCompactWords) {
        base += head * 4;
        words.erase(words.begin(), words.begin() + long(head));
        head = 0;
    }
    return count * 4;
}

size_t PaStream::Skip(size_t n)
{
    return Read(nullptr, n);
}

bool PaStream::Ended()
{
    if (fixed)
        return position >= fixed->size();
    // Has to try for one more word first, as the end shows only once Produce finds nothing
    // further.
    Produce(4);
    return ended && head == words.size();
}

bool PaStream::FirstTrigger(uint64_t from, uint64_t to, uint64_t *at) const
{
    // Offsets are noted in rising order, so a binary search works. The range leaves out `to`, and
    // it covers just the words produced so far, since this call makes none.
    const auto first = std::lower_bound(triggers.begin(), triggers.end(), from);
    if (first == triggers.end() || *first >= to)
        return false;
    if (at)
        *at = *first;
    return true;
}

std::vector<uint8_t> PaStream::ReadAll(size_t maxBytes)
{
    std::vector<uint8_t> bytes(maxBytes);
    size_t n = 0;
    while (n < maxBytes) {
        // Reads on from the current position and uses the bytes up. A remainder below 4 bytes
        // makes Read return 0 for generated data and ends the loop.
        const size_t got = Read(bytes.data() + n, maxBytes - n);
        if (got == 0)
            break;
        n += got;
    }
    bytes.resize(n);
    return bytes;
}
