#pragma once

#include <QObject>

// The memory budget of captures and decode results: 90 % of the memory that
// is free when asked, and the user's limit in percent of that budget
// ("Memory Percent"). Pages and the acquisition code refresh it before large
// allocations and ask whether the process is over the limit or the budget
// is used up. All figures are KiB in 64 bits.
//
// When the memory figures cannot be read the budget is unknown (0): then no
// capture may be stopped for it (IsFull and IsOverLimit answer false) and
// callers should prefer the file-backed stores.
//
// The process's use is its anonymous resident memory (heap and stacks);
// pages of mapped files are left out, since the file-backed stores map their
// files and the system can drop those pages at any time. Kernels that do not
// report the anonymous part give the whole resident set.
class cMemManager : public QObject
{
    Q_OBJECT

public:
    explicit cMemManager(QObject *parent = nullptr);

    // Updates the free memory (in the 32-bit build the smaller of free
    // physical memory and free address space), trims the process and reads
    // its use; returns the budget. Callers treat budget x 1024 bytes as the
    // largest block they may allocate. Trimming makes the next accesses fault
    // pages back in: call it before large allocations, not in loops.
    quint64 RefreshMemoryInfo();

    // Current use x 100 / budget, read afresh; 0 while the budget is unknown.
    double usagePercent() const;
    // 0..100 are taken; anything else (a negative setting read as unsigned)
    // gives 50. Returns the value passed.
    unsigned SetLimitPercent(unsigned value);
    bool IsOverLimit() const;
    bool IsFull() const;

    bool IsMemoryKnown() const { return m_budgetKiB > 0; }
    bool PreferFileBackedStores() const { return !IsMemoryKnown(); }
    // Hands freed heap memory back to the system (the trim step of a refresh).
    static void TrimWorkingSet();

    quint64 AvailableKiB() const { return m_availableKiB; }
    quint64 WorkingSetKiB() const { return m_workingSetKiB; }
    quint64 BudgetKiB() const { return m_budgetKiB; }
    unsigned LimitPercent() const { return m_limitPercent; }

    // The process's use in KiB now, by the rule above.
    static quint64 CurrentUseKiB();

private:
    quint64 m_availableKiB = 0;
    quint64 m_workingSetKiB = 0;
    quint64 m_budgetKiB = 0;
    unsigned m_limitPercent = 50;
};
