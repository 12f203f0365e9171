// Where a capture's trigger lands: the block a run uses judged by the LA
// mode in force, the clause program's search over the traffic, and the
// controls that give ids a matcher and tell the trigger found.

#include "instrument/SimulatedInstrument.h"

#include "instrument/CaptureRun.h"
#include "instrument/ClauseProgram.h"
#include "instrument/TrafficGenerator.h"

#include <algorithm>
#include <string>

namespace {
// Upper bound on the samples (or state rows) one SearchTrigger call looks through: 1 << 20 is
// 1,048,576. A longer search carries on from run.searchAt at the next call.
constexpr uint64_t kSearchSlice = 1u << 20;
constexpr uint32_t kI2sModeId = 670;
constexpr size_t kI2sBlockSize = 78;
constexpr size_t kClauseBlockMinimum = 137;
// From this rate the blocks number the channels from 4 (MapTrigChannel).
constexpr uint64_t kHighRateMapping = 2000000000ull;
} // namespace

// Decides once per run how its trigger will be found. It ends in one of three ways: found at once
// through run.Found, searching with a trigger input, LA program or matcher for SearchTrigger to
// feed, or neither found nor searching. The trigger input is tested first, so a slot that uses it
// never has its command block judged.
void SimulatedInstrument::PlanTrigger(SlotState &slot, CaptureRun &run, uint64_t rate)
{
    // Ids above 1000 are reduced, so 1670 and 670 take the same path, while 1000 itself stays as
    // it is. The matchers map is looked up with this reduced id, so its keys must be in that form.
    const uint32_t id = slot.protocolId > 1000 ? slot.protocolId - 1000 : slot.protocolId;
    run.searchAt = run.triggerSample;
    // A negative delay counts as zero; the cast to uint64_t would otherwise turn it into a huge
    // one.
    run.delay = uint64_t(std::max<int32_t>(0, slot.triggerDelay));
    const std::vector<uint8_t> &block = slot.commandBlock;
    if (slot.triggerInput) {
        if (!traffic.hasTriggerInput) {
            run.Found(run.triggerSample + run.delay, "trigger input without a line", 2);
            return;
        }
        run.waitsForInput = true;
        run.inputLine = traffic.triggerInput;
        run.found = false;
        run.searching = true;
        run.cause.clear();
        return;
    }
    std::string misfit;
    if (id == 0 || id == 300) {
        // The logic-analyzer mode: no block, the trigger at the offset.
        if (block.empty()) {
            run.Found(run.triggerSample, "placed", 2);
            return;
        }
        auto program = std::make_unique<LaTriggerProgram>();
        // The program reaches the run only when Load accepts the block. Otherwise it is dropped
        // here and the text in misfit decides below.
        if (program->Load(block, rate, uint32_t(std::max<int32_t>(0, slot.passCount)), slot.stateClock, &misfit))
            run.laTrigger = std::move(program);
    } else if (id == kI2sModeId && block.size() != kI2sBlockSize) {
        misfit = "the I2S trigger block has " + std::to_string(block.size()) + " bytes, not 78";
    } else if (id != kI2sModeId && block.size() < kClauseBlockMinimum) {
        // The size tests must come before the zero-byte test, which reads block.begin() + 8
        // unconditionally. Past them a block holds 78 bytes for I2S or at least 137 for the other
        // ids.
        misfit = "the clause trigger block has " + std::to_string(block.size()) + " bytes, fewer than 137";
    } else if (std::any_of(block.begin(), block.begin() + 8, [](uint8_t b) { return b != 0; })) {
        misfit = "the clause trigger block does not start with eight zero bytes";
    } else {
        const auto kind = matchers.find(id);
        // A matcher kind set through SetTriggerMatcher takes precedence over the one the protocol
        // id would get by itself.
        if (kind != matchers.end())
            run.matcher = std::make_unique<ChannelPatternMatcher>();
        else
            run.matcher = MakeProtocolTriggerMatcher(id, block.size());
        if (run.matcher) {
            ClauseMatcherContext context;
            context.sampleRate = rate;
            context.extPin = slot.extPin;
            // Exactly 2,000,000,000 already counts as the high rate.
            context.highRate = rate >= kHighRateMapping;
            run.matcher->Prepare(context);
            // The size is compared first, so Load sees only blocks of exactly the length the
            // matcher expects. Prepare has run by then, so the matcher knows rate, pin and channel
            // mapping when it loads.
            if (block.size() != run.matcher->BlockSize() || !run.matcher->Load(block)) {
                misfit = run.matcher->Misfit();
                if (misfit.empty())
                    misfit = "the clause trigger block has " + std::to_string(block.size()) + " bytes, its matcher " +
                             std::to_string(run.matcher->BlockSize());
                // Without this reset the run would keep a matcher that holds no valid block.
                run.matcher.reset();
            }
        }
    }
    if (!misfit.empty()) {
        // Not applied: the capture triggers once the pre-trigger part is full.
        lastError = misfit;
        run.Found(run.triggerSample, "untriggered: " + misfit, 2);
        return;
    }
    run.found = false;
    // Without a matcher or program: waits for laSetTrigState(1).
    run.searching = run.matcher != nullptr || run.laTrigger != nullptr;
    run.cause.clear();
    // The I2S block has no clause program: its matcher triggers by itself.
    if (run.matcher && id != kI2sModeId) {
        ClauseProgram program = ClauseProgram::Unpack(block.data() + ClauseProgram::kOffset);
        // The matcher gets to adapt the program before ClauseRun is built from it; the other way
        // round the run would start from the unadapted clauses.
        run.matcher->AdaptProgram(program);
        run.clause = std::make_unique<ClauseRun>(program, uint32_t(std::max<int32_t>(0, slot.passCount)), rate,
                                                 run.triggerSample);
    }
}

// Searches one slice and returns, leaving run.searchAt where the next call resumes. A run without
// a trigger input must hold laTrigger or matcher, since the loop below uses matcher unchecked;
// PlanTrigger sets searching for such a run only when one of them exists.
void SimulatedInstrument::SearchTrigger(CaptureRun &run)
{
    if (run.waitsForInput && !run.sampler.Enabled()) {
        uint64_t at = 0;
        // The window is half open. With searchAt at 1000, a rise at 1,049,575 is reported now,
        // while one at 1,049,576 is left to the next call, so no rise is missed or reported twice.
        if (run.inputLine.FirstRise(run.searchAt, &at) && at < run.searchAt + kSearchSlice) {
            run.Found(at + run.delay, "trigger input at " + std::to_string(at), run.statusReads);
            return;
        }
        run.searchAt += kSearchSlice;
        return;
    }
    if (run.waitsForInput) {
        // State rows: the first one the clock takes at or after the edge.
        std::vector<SampleRow> rows(kRenderBlock);
        std::vector<uint64_t> samples(kRenderBlock);
        const uint64_t end = run.searchAt + kSearchSlice;
        while (run.searchAt < end) {
            // With the state sampler on, searchAt counts rows, not traffic samples. The samples
            // array gives the traffic sample each row was taken at, which is what can be compared
            // with the input's edge.
            run.RowsForSearch(run.searchAt, kRenderBlock, rows.data(), samples.data());
            for (size_t i = 0; i < kRenderBlock; ++i) {
                // riseKnown is 0 before the lookup, 1 when an edge exists and -1 when there is
                // none. It lives in the run, so the lookup happens once, from the first row
                // searched, and later calls reuse it.
                if (!run.riseKnown)
                    run.riseKnown = run.inputLine.FirstRise(samples[i], &run.rise) ? 1 : -1;
                // With the edge at traffic sample 500 and rows taken at 480, 496 and 512, the
                // third row is the trigger. The delay is then added in rows.
                if (run.riseKnown > 0 && samples[i] >= run.rise) {
                    run.Found(run.searchAt + i + run.delay,
                              "trigger input at state row " + std::to_string(run.searchAt + i) + " (traffic sample " +
                                  std::to_string(samples[i]) + ")",
                              run.statusReads);
                    return;
                }
            }
            run.searchAt += kRenderBlock;
        }
        return;
    }
    std::vector<SampleRow> rows(kRenderBlock);
    const uint64_t end = run.searchAt + kSearchSlice;
    while (run.searchAt < end) {
        // The last block is cut to the slice's end, so searchAt stops exactly there.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kRenderBlock, end - run.searchAt));
        run.RowsForSearch(run.searchAt, n, rows.data());
        for (size_t i = 0; i < n; ++i) {
            if (run.laTrigger) {
                if (run.laTrigger->Feed(run.searchAt + i, rows[i])) {
                    // The position comes from the program, not from the row just fed, because the
                    // row that completes a condition need not be the trigger sample.
                    const uint64_t at = run.laTrigger->TriggerSample();
                    run.Found(at + run.delay, run.laTrigger->Kind() + " at " + std::to_string(at), run.statusReads);
                    return;
                }
                continue;
            }
            bool simple = false;
            // The matcher does two jobs: its return value tells the clause run what holds at this
            // sample, and simple reports a trigger that needs no clauses. Samples must be fed in
            // order without gaps, as matcher and clause run are carried over from one call to the
            // next.
            const uint32_t holding = run.matcher->Feed(run.searchAt + i, rows[i].lo, &simple);
            // A simple trigger wins over the clauses on the same sample, and it is the only way an
            // I2S run can trigger here, as that run has no clause.
            if (simple) {
                run.Found(run.searchAt + i + run.delay,
                          run.matcher->SimpleKind() + " at " + std::to_string(run.searchAt + i), run.statusReads);
                return;
            }
            if (run.clause && run.clause->Feed(run.searchAt + i, holding)) {
                const uint64_t at = run.clause->TriggerSample();
                run.Found(at + run.delay,
                          "state " + std::to_string(run.clause->TriggerState()) + " at " + std::to_string(at),
                          run.statusReads);
                return;
            }
        }
        run.searchAt += n;
    }
}

// Takes effect when PlanTrigger next sets up a run; a run already planned keeps its matcher. An
// empty kind succeeds even when the id had no entry, and an unknown kind leaves the existing entry
// in place.
bool SimulatedInstrument::SetTriggerMatcher(uint32_t protocolId, const std::string &kind)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (kind.empty()) {
        matchers.erase(protocolId);
        return true;
    }
    if (kind != "channel-patterns")
        return false;
    matchers[protocolId] = kind;
    return true;
}

// False covers a slot out of range, a slot without a capture and a trigger not found yet; the
// outputs are untouched then. Either output pointer may be null.
bool SimulatedInstrument::TriggerInfo(int32_t slot, uint64_t *sample, std::string *cause)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (slot < 0 || slot >= kSlotCount)
        return false;
    const std::shared_ptr<CaptureRun> &run = slots[static_cast<size_t>(slot)].capture;
    if (!run || !run->found)
        return false;
    if (sample)
        *sample = run->triggerTraffic;
    if (cause)
        *cause = run->cause;
    return true;
}


namespace {

// Shared bounds check of the lookups below. A null list, a negative index and one past the end all
// give false: with three frames, 0 to 2 succeed and 3 fails. A null fields pointer just asks
// whether the frame exists.
template <typename Fields> bool PickTrafficFrame(const std::vector<Fields> *frames, int frame, Fields *fields)
{
    if (!frames || frame < 0 || size_t(frame) >= frames->size())
        return false;
    if (fields)
        *fields = (*frames)[size_t(frame)];
    return true;
}

} // namespace

bool SimulatedInstrument::TrafficAt(uint64_t sampleRate, TrafficGenerator *generator)
{
    TrafficDescription description;
    {
        // The lock covers only the copy, so laying out the traffic does not hold up other users of
        // the instrument.
        std::lock_guard<std::mutex> lock(mutex);
        description = traffic;
    }
    std::string error;
    return generator->Setup(description, sampleRate, &error);
}

bool SimulatedInstrument::CanFrameFields(const std::string &name, uint64_t sampleRate, int frame,
                                         PaCANFrameBits *fields)
{
    TrafficGenerator generator;
    // The && keeps the lists from being read unless Setup succeeded. The frame is copied out
    // because the generator ends with this call, and each query lays the traffic out afresh.
    return TrafficAt(sampleRate, &generator) && PickTrafficFrame(generator.CanFrames(name), frame, fields);
}

bool SimulatedInstrument::LinFrameFields(const std::string &name, uint64_t sampleRate, int frame,
                                         PaLINFrameBits *fields)
{
    TrafficGenerator generator;
    return TrafficAt(sampleRate, &generator) && PickTrafficFrame(generator.LinFrames(name), frame, fields);
}

bool SimulatedInstrument::UartCharFields(const std::string &name, uint64_t sampleRate, int index,
                                         PaUARTCharBits *fields)
{
    TrafficGenerator generator;
    return TrafficAt(sampleRate, &generator) && PickTrafficFrame(generator.UartChars(name), index, fields);
}

bool SimulatedInstrument::I2sWordFields(const std::string &name, uint64_t sampleRate, int word,
                                        PaI2SWordBits *fields)
{
    TrafficGenerator generator;
    return TrafficAt(sampleRate, &generator) && PickTrafficFrame(generator.I2sWords(name), word, fields);
}

bool SimulatedInstrument::ProfiBusTelegramFields(const std::string &name, uint64_t sampleRate, int index,
                                                 PaProfiBusTelegramBits *fields)
{
    TrafficGenerator generator;
    return TrafficAt(sampleRate, &generator) && PickTrafficFrame(generator.ProfiBusTelegrams(name), index, fields);
}

bool SimulatedInstrument::SpiFrameFields(const std::string &name, uint64_t sampleRate, int frame,
                                         PaSPIFrameBits *fields)
{
    TrafficGenerator generator;
    return TrafficAt(sampleRate, &generator) && PickTrafficFrame(generator.SpiFrames(name), frame, fields);
}

// False does not tell a failed setup from an unknown name or a frame out of range.
bool SimulatedInstrument::NamedFrameFields(const std::string &name, uint64_t sampleRate, int frame,
                                           TrafficFrameFields *fields)
{
    TrafficGenerator generator;
    return TrafficAt(sampleRate, &generator) && PickTrafficFrame(generator.FieldFrames(name), frame, fields);
}
