#pragma once

#include <memory>
#include <mutex>

class StackDso;

// One driver and the lock every call of it takes: the stacking links of
// several pages may reach the same driver from their own threads.
class DsoDriverHandle
{
public:
    explicit DsoDriverHandle(StackDso *driver) : m_driver(driver) {}
    ~DsoDriverHandle();
    DsoDriverHandle(const DsoDriverHandle &) = delete;
    DsoDriverHandle &operator=(const DsoDriverHandle &) = delete;

    StackDso *Driver() const { return m_driver; }
    std::mutex &Calls() { return m_calls; }

private:
    StackDso *m_driver;
    std::mutex m_calls;
};

using DsoDriverRef = std::shared_ptr<DsoDriverHandle>;

// Who stacks the driver in the slot; told on its own thread's behalf when it
// loses it (another driver put in, or another holder taking it).
class DsoSlotHolder
{
public:
    virtual ~DsoSlotHolder() = default;
    // Called from any thread, with the slot's lock held: post, do not call
    // back into the slot.
    virtual void DriverTaken() = 0;
};

// The process-wide slot of the one stacked oscilloscope: the driver the
// stacking dialog created last and the link that took it. Deleting means
// dropping the slot's reference: a link (or a call in flight) that still
// holds the driver keeps it alive until it lets go.
class CurrentStackDso
{
public:
    static DsoDriverRef Get();
    // Puts a driver into the slot (none: empties it). When it differs from
    // the one there, the holder is told and the slot has no holder.
    static void Set(DsoDriverRef driver);
    // The holder takes the driver in the slot; a previous holder is told.
    static void Take(DsoSlotHolder *holder);
    // The holder gives up its claim (it is not told).
    static void Leave(DsoSlotHolder *holder);
    // True when a holder other than this one stacks the slot's driver.
    static bool HeldByOther(const DsoSlotHolder *holder);
    // Waits up to ms for a driver dropped from the slot to be deleted by
    // its last holder; true when it is gone.
    static bool WaitDeleted(const std::weak_ptr<DsoDriverHandle> &driver, int ms);
};
