#pragma once

// The stand-in's reading of the HID over I2C trigger block (LA mode 660,
// 299 bytes). The bus, the channels (with the external pin on, the I2C
// port's channels 14 and 15), the simple conditions in byte 137 and the
// places of the eight 18-byte events from 155 are I2C's
// (PaI2CTriggerMatcher). What differs is the entry:
//
// - byte 0 bits 0-1: 1 or 2 address bytes, compared in bus order with
//   their care bytes 1-2 and 4-5 (two for a 10-bit address, whose read
//   after a repeated start takes its low byte from the frame's last 10-bit
//   address, as on I2C); bit 7 marks the HID descriptor's length item and
//   changes nothing in the compare;
// - byte 7: the acknowledge after the address, compared when bits 4-6 are
//   not 0 (NACK when bits 0-2 are not 0);
// - byte 8: the count n of data bytes compared (the editor adds its
//   item's bias, 0 for every item); the data are the first n data bytes
//   after the address (counted from 0 at each start or repeated start),
//   with the n right-aligned value and care bytes of 9-12 and 13-16, data
//   byte 1 first; their acknowledges are not compared. A count above 4 is
//   a block it cannot judge.
//
// An event holds for the sample after the last bit it compares: the last
// data byte's eighth bit, or, without data, the address's eighth bit or its
// acknowledge when that is compared.

#include "instrument/PaI2CTriggerMatcher.h"

class PaHIDFramesMatcher : public PaI2CTriggerMatcher
{
public:
    static constexpr uint32_t kModeId = 660;

    PaHIDFramesMatcher() : PaI2CTriggerMatcher("HID over I2C") {}

protected:
    bool ReadEvent(const uint8_t *entry, int i, Event &event) override;
};
