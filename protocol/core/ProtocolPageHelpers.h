#pragma once

// Small helpers of the settings pages and filter panels.

// The channel count (pods times channels per pod) of the device in the
// protocol table's current-device slot; 0 when it cannot be asked.
int DeviceChannelCount();
// Swaps the two values so that the first is not larger than the second.
void OrderRange(int &a, int &b);
