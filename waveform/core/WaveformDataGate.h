#pragma once

#include <atomic>

// The handshake between the painter of a waveform area and a loader that
// replaces its data (capture start, page load, swap). Plain flags, not a
// lock: the painter marks a drawing pass and then looks at the busy flag; the
// loader marks the data busy and then waits until no drawing pass runs. With
// both stores ordered before both loads, either the painter sees busy and
// leaves the store alone, or the loader sees the pass and waits for its end.
class WaveformDataGate
{
public:
    // Painter: starts a drawing pass; true when the data may be read during it.
    bool BeginDrawing()
    {
        m_drawing.store(true, std::memory_order_seq_cst);
        return !m_busy.load(std::memory_order_seq_cst);
    }
    void EndDrawing() { m_drawing.store(false, std::memory_order_seq_cst); }
    bool IsDrawing() const { return m_drawing.load(std::memory_order_seq_cst); }

    // Loader: marks the data busy and sleeps in steps of stepMs until the
    // running drawing pass (if any) has ended.
    void SetBusyAndWait(int stepMs);
    void SetBusy(bool busy) { m_busy.store(busy, std::memory_order_seq_cst); }
    bool IsBusy() const { return m_busy.load(std::memory_order_seq_cst); }

private:
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_drawing{false};
};
