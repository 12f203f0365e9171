#pragma once

#include <QtGlobal>

// The 180-byte tuning parameter block of storage-bus runs (45 little-endian
// 32-bit entries), as the device takes it at a sample rate.
constexpr int kTuningParamsBytes = 180;

// Copies `in` to `out`, then lowers by 4 each entry at byte offsets
// 4 + 8g + 16k (g = 0 or 1, k = 0 to 10) whose low byte lies in 4 to 254
// when the rate is 2 GHz or more and highRate is set, else, with stepA, in
// 36 to 254. Returns out.
quint8 *AdjustTuningParams(quint8 *out, const quint8 *in, quint64 rate, bool stepA, bool highRate);
