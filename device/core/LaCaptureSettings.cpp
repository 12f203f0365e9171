/*
 * Sets the defaults that the header leaves open: each plain record is zeroed first, then its few
 * non-zero fields are filled in.
 */
#include "device/core/LaCaptureSettings.h"

#include <cstring>

LaCaptureSettings::LaCaptureSettings()
{
    thresholds.fill(1600);
    std::memset(&trigRecord, 0, sizeof(trigRecord));
    trigRecord.TrigPosition = 50;
    trigRecord.SampleRate = 200000000;
    std::memset(&stateClock, 0, sizeof(stateClock));
    std::memset(&glitch, 0, sizeof(glitch));
    deskew.fill(0);
    std::memset(&swFilter, 0, sizeof(swFilter));
    swFilter.Apply = 1;
}
