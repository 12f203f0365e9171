#pragma once

#include "instrument/CaptureMemoryEncoder.h"
#include "instrument/ClauseProgram.h"
#include "instrument/LaTriggerProgram.h"
#include "instrument/StateSampler.h"
#include "instrument/TrafficDescription.h"
#include "instrument/TrafficGenerator.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Samples rendered at a time.
constexpr size_t kRenderBlock = 4096;

// One armed capture of a slot: its status progression and the raw memory
// it delivers.
struct CaptureRun
{
    int statusReads = 0;
    bool forced = false;
    uint64_t memoryBytes = 0;
    uint64_t delivered = 0;
    uint64_t sampleBudget = 0;
    uint64_t rendered = 0;
    uint64_t triggerSample = 0;
    bool triggerMarked = false;
    // Where the memory's first sample lies in the traffic: the trigger's
    // traffic sample less the pre-trigger part.
    uint64_t trafficOffset = 0;
    // The trigger's search: found at laRun for the placed and untriggered
    // runs; else searched slice by slice from the pre-trigger offset on.
    bool searching = false;
    bool found = true;
    int foundRead = 2;
    uint64_t searchAt = 0;
    uint64_t delay = 0;
    uint64_t triggerTraffic = 0;
    std::string cause = "placed";
    std::unique_ptr<ClauseMatcher> matcher;
    std::unique_ptr<ClauseRun> clause;
    std::unique_ptr<LaTriggerProgram> laTrigger;
    // Waits for the external trigger line's first rising edge instead.
    bool waitsForInput = false;
    TriggerInputLine inputLine;
    int riseKnown = 0; // state sampling: 1 once the edge is known, -1 none comes
    uint64_t rise = 0;
    // State sampling: rows and samples above count state rows, not the
    // traffic's samples.
    StateSampler sampler;
    StateSampler::Cursor searchCursor;
    StateSampler::Cursor produceCursor;
    bool produceSkipped = false;

    // Rows `first` to `first + n` of the capture's row sequence (traffic
    // samples, or state rows in state sampling); a search asks in order.
    // Samples (when given) gets each row's traffic sample.
    void RowsForSearch(uint64_t first, size_t n, SampleRow *out, uint64_t *samples = nullptr)
    {
        if (!sampler.Enabled()) {
            generator.Render(first, n, out);
            for (size_t i = 0; samples && i < n; ++i)
                samples[i] = first + i;
            return;
        }
        if (searchCursor.taken < first)
            sampler.Skip(generator, searchCursor, first - searchCursor.taken);
        const size_t found = sampler.Next(generator, searchCursor, n, out, samples);
        // A stopped clock: no edge of the trigger line reaches those rows.
        for (size_t i = found; samples && i < n; ++i)
            samples[i] = 0;
    }

    void Found(uint64_t trafficSample, const std::string &why, int read)
    {
        found = true;
        searching = false;
        foundRead = read;
        triggerTraffic = trafficSample;
        trafficOffset = trafficSample - triggerSample;
        cause = why;
    }
    TrafficGenerator generator;
    CaptureMemoryEncoder encoder;
    std::vector<uint8_t> pending;
    size_t pendingPos = 0;
    bool idleTail = false;

    // Makes at least `need` bytes ready (fewer only at the memory's end).
    void Produce(uint64_t need)
    {
        std::vector<SampleRow> rows;
        while (pending.size() - pendingPos < need && delivered + (pending.size() - pendingPos) < memoryBytes) {
            if (pendingPos > (1u << 20)) {
                pending.erase(pending.begin(), pending.begin() + static_cast<long>(pendingPos));
                pendingPos = 0;
            }
            if (rendered < sampleBudget) {
                const size_t n = static_cast<size_t>(std::min<uint64_t>(kRenderBlock, sampleBudget - rendered));
                rows.resize(n);
                if (sampler.Enabled()) {
                    if (!produceSkipped) {
                        sampler.Skip(generator, produceCursor, trafficOffset);
                        produceSkipped = true;
                    }
                    sampler.Next(generator, produceCursor, n, rows.data());
                } else {
                    generator.Render(rendered + trafficOffset, n, rows.data());
                }
                if (!triggerMarked && rendered + n > triggerSample) {
                    const size_t before = static_cast<size_t>(triggerSample - rendered);
                    encoder.Encode(rows.data(), before, pending);
                    encoder.MarkTrigger();
                    encoder.Encode(rows.data() + before, n - before, pending);
                    triggerMarked = true;
                } else {
                    encoder.Encode(rows.data(), n, pending);
                }
                rendered += n;
                continue;
            }
            if (encoder.EncodedForm() != CaptureMemoryEncoder::Form::Transitional)
                break;
            // Idle to the end of the memory.
            if (!idleTail) {
                encoder.Flush(pending);
                idleTail = true;
            }
            const uint32_t gap = 0x80000000u | 0xFFFFFFu;
            for (int i = 0; i < 4096; ++i) {
                const auto *bytes = reinterpret_cast<const uint8_t *>(&gap);
                pending.insert(pending.end(), bytes, bytes + 4);
            }
        }
    }
};
