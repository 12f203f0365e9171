#pragma once

#include <atomic>

// The shared state of one search or save of a report on a worker thread:
// the worker advances the progress (0 to 1 of the file or search at hand)
// and reads the stop request between rows; the GUI thread reads the progress
// for its display and sets the stop request. Both are atomics because the
// two threads touch them without a lock.
struct ReportJob
{
    std::atomic<double> progress{0.0};
    std::atomic<bool> stop{false};

    bool Stopped() const { return stop.load(std::memory_order_relaxed); }
    void SetProgress(double value) { progress.store(value, std::memory_order_relaxed); }
    double Progress() const { return progress.load(std::memory_order_relaxed); }
};
