#pragma once

#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"

// The HID over I2C trigger (trigger type 28, LA mode 660) keeps I2C's
// record and 299-byte block: the head word, SCL and SDA words, port flag,
// simple conditions, the eight 18-byte entries at 355 (I2CTriggerRecord).
// Its own bytes are the editor's choices per event i: the address-mode
// index at 113 + i, the descriptor item at 121 + i and the item's length
// bias at 129 + i.
namespace HIDTriggerRecord {

constexpr int kType = 28;
constexpr int kModeId = 660;
constexpr quint16 kCodeWord = 100;

constexpr int kModeBytes = 113;
constexpr int kDescriptorBytes = 121;
constexpr int kBiasBytes = 129;

} // namespace HIDTriggerRecord
