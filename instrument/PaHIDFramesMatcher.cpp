/*
 * Keeps I2C's reading of an entry's address and replaces its data part with a compare of a given
 * count from data byte 0.
 */
#include "instrument/PaHIDFramesMatcher.h"

bool PaHIDFramesMatcher::ReadEvent(const uint8_t *e, int i, Event &ev)
{
    PaI2CTriggerMatcher::ReadEvent(e, i, ev);
    const int n = e[8];
    if (n > 4)
        return Refuse("event " + std::to_string(i) + " compares " + std::to_string(n) +
                      " data bytes, more than the 4 an entry holds");
    ev.dataCount = n;
    for (int j = 0; j < n; ++j) {
        // n = 2 takes values from bytes 11-12 and care from 15-16.
        ev.data[j] = e[9 + 4 - n + j];
        ev.dataCare[j] = e[13 + 4 - n + j];
    }
    ev.fixed = true;
    ev.offset = 0;
    ev.ackCare = 0;
    ev.nack = 0;
    return true;
}
