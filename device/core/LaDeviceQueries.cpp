/*
 * Answers questions about a device slot by querying one information item each and putting a fixed
 * default or a rule in place of a failed query. Item 19 works differently: LoadDeviceInfo19 keeps
 * it in one atomic shared by all slots, and TransitionalChannelWidth calculates from that kept
 * value, so a load has to come first.
 */
#include "device/core/LaDeviceQueries.h"

#include "device/core/CaptureRates.h"
#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"

#include <atomic>

namespace {

constexpr int kDefaultPods = 2;
constexpr int kDefaultChannelsPerPod = 32;
constexpr qint64 kRateUnit = 100000000;
constexpr qint64 kDefaultMaxRate = 2400000000;
constexpr int kMaxRateUnitsMode2 = 10;
constexpr qint64 kMaxMemoryMiB = 4000;
constexpr qint64 kMiB = 1048576;
constexpr int kTransitionalReserve = 8;

std::atomic<int> deviceInfo19{0};

int Info(int slot, DeviceInfoItem item, int fallback, int input = 0)
{
    int32_t value = 0;
    // Only a failed query gives the fallback; a successful answer of 0 is returned as 0.
    return DeviceLib::GetInfoWord(slot, static_cast<int>(item), &value, input) ? value : fallback;
}

} // namespace

int LaDeviceQueries::PodCount(int slot)
{
    return Info(slot, DeviceInfoItem::PodCount, kDefaultPods);
}

int LaDeviceQueries::ChannelsPerPod(int slot)
{
    return Info(slot, DeviceInfoItem::ChannelsPerPod, kDefaultChannelsPerPod);
}

qint64 LaDeviceQueries::MaxSampleRate(int slot, int triggerType)
{
    int32_t units = 0;
    if (!DeviceLib::GetInfoWord(slot, static_cast<int>(DeviceInfoItem::MaxRate100MHz), &units))
        return kDefaultMaxRate;
    // A device reporting 24 units gives 1 GHz for type 2 and 2.4 GHz for the other types.
    if (triggerType == 2)
        units = qMin(units, kMaxRateUnitsMode2);
    return units * kRateUnit;
}

qint64 LaDeviceQueries::DeviceMemorySize(int slot)
{
    const qint64 mib = Info(slot, DeviceInfoItem::MemoryMiB, kMaxMemoryMiB);
    return qMin(mib, kMaxMemoryMiB) * kMiB;
}

void LaDeviceQueries::ChannelLimitsForRate(int slot, qint64 rate, int &maximum, int &minimum)
{
    int mhz = static_cast<int>(rate / 1000000);
    if (rate < 200000000)
        mhz = 200;
    else if (rate > 2000000000)
        mhz = 2000;
    // The fallback 0 sends a failed query, like an answer of 0, to the rate steps below. The sign
    // of an answer matters: 32 means 2 to 32 channels, -32 means exactly 32.
    const int limit = Info(slot, DeviceInfoItem::ChannelLimitForRate, 0, mhz);
    if (limit > 0) {
        maximum = limit;
        minimum = 2;
    } else if (limit < 0) {
        maximum = -limit;
        minimum = -limit;
    } else if (rate >= 4000000000) {
        maximum = minimum = 16;
    } else if (rate >= 2000000000) {
        maximum = 32;
        minimum = 16;
    } else {
        maximum = 64;
        minimum = 16;
    }
}

int LaDeviceQueries::DeviceInfo13(int slot)
{
    return Info(slot, DeviceInfoItem::Info13, 0);
}

void LaDeviceQueries::LoadDeviceInfo19(int slot)
{
    int32_t value = 0;
    // A failed query keeps the value of the last successful load.
    if (DeviceLib::GetInfoWord(slot, static_cast<int>(DeviceInfoItem::Info19), &value))
        deviceInfo19 = value;
}

int LaDeviceQueries::DeviceInfo19()
{
    return deviceInfo19.load();
}

int LaDeviceQueries::TransitionalChannelWidth(qint64 rate)
{
    // With item 19 at 40 and a rate factor of 2 this gives (40 - 8) / 2 = 16.
    return int((DeviceInfo19() - kTransitionalReserve) / qint64(CaptureRateFactor(quint64(rate))));
}
