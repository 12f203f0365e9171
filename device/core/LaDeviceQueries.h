#pragma once

#include <QtGlobal>

// Device information of a bound slot as the logic-analyzer code uses it,
// each with its fallback when the query fails or no device is bound. The
// page base answers its own queries through these.
namespace LaDeviceQueries {
int PodCount(int slot);       // item 6; 2
int ChannelsPerPod(int slot); // item 7; 32
// Item 9 in units of 100 MHz (at most 10 units for trigger type 2); 2.4 GHz.
qint64 MaxSampleRate(int slot, int triggerType);
// Item 8 in MiB, at most 4000 MiB; 4000 MiB.
qint64 DeviceMemorySize(int slot);
// Item 10 for the rate in MHz (200 below 200 MHz, 2000 above 2 GHz): the
// (maximum, minimum) channel counts; without an answer 64/32/16 by rate.
void ChannelLimitsForRate(int slot, qint64 rate, int &maximum, int &minimum);
int DeviceInfo13(int slot);
// Item 19, kept process-wide for the timing calculations.
void LoadDeviceInfo19(int slot);
int DeviceInfo19();
// The channel width of transitional storage at a rate: item 19 minus 8,
// divided by the rate factor.
int TransitionalChannelWidth(qint64 rate);
} // namespace LaDeviceQueries
