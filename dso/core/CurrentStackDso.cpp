/*
 * Keeps one driver reference and one holder pointer for the process, both guarded by g_lock, and
 * hands the driver out as shared references. Set replaces the driver and clears the holder, while
 * Take and Leave change only the holder. The holder is a bare pointer, so it must call Leave
 * before it is destroyed.
 */
#include "dso/core/CurrentStackDso.h"

#include "dso/core/StackDso.h"

#include <QThread>

namespace dsoslot {
std::mutex g_lock;
DsoDriverRef g_driver;
DsoSlotHolder *g_holder = nullptr;
} // namespace dsoslot

DsoDriverHandle::~DsoDriverHandle()
{
    delete m_driver;
}

DsoDriverRef CurrentStackDso::Get()
{
    std::lock_guard<std::mutex> hold(dsoslot::g_lock);
    return dsoslot::g_driver;
}

void CurrentStackDso::Set(DsoDriverRef driver)
{
    DsoDriverRef dropped;
    {
        std::lock_guard<std::mutex> hold(dsoslot::g_lock);
        // Setting the same driver again leaves its holder in place and tells no one.
        if (driver == dsoslot::g_driver)
            return;
        if (dsoslot::g_holder)
            dsoslot::g_holder->DriverTaken();
        dsoslot::g_holder = nullptr;
        dropped.swap(dsoslot::g_driver);
        dsoslot::g_driver = std::move(driver);
    }
    // dropped goes out of scope here, outside the lock: the last reference
    // deletes the driver, which may talk to the scope on its way.
}

void CurrentStackDso::Take(DsoSlotHolder *holder)
{
    std::lock_guard<std::mutex> hold(dsoslot::g_lock);
    if (dsoslot::g_holder && dsoslot::g_holder != holder)
        dsoslot::g_holder->DriverTaken();
    dsoslot::g_holder = holder;
}

void CurrentStackDso::Leave(DsoSlotHolder *holder)
{
    std::lock_guard<std::mutex> hold(dsoslot::g_lock);
    if (dsoslot::g_holder == holder)
        dsoslot::g_holder = nullptr;
}

bool CurrentStackDso::HeldByOther(const DsoSlotHolder *holder)
{
    std::lock_guard<std::mutex> hold(dsoslot::g_lock);
    return dsoslot::g_driver && dsoslot::g_holder && dsoslot::g_holder != holder;
}

bool CurrentStackDso::WaitDeleted(const std::weak_ptr<DsoDriverHandle> &driver, int ms)
{
    // Tests before each 5 ms sleep: with ms = 12 it gives up after three sleeps, with 0 it looks
    // once.
    for (int waited = 0; !driver.expired(); waited += 5) {
        if (waited >= ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}
