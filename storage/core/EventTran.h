#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <cstddef>
#include <type_traits>

// One event of a tuning run, sent by the capture thread to the tuning
// dialog (a queued signal copies it whole). The code picks the words of the
// dialog's log line from TuningResultTexts / TuningResultColours.
struct EventTran
{
    enum Code : quint8
    {
        WriteWindow0 = 0, // 0-7 write data line n
        ReadWindow0 = 8,  // 8-15 read data line n
        RespWindow = 16,
        NoValidValue = 17,
        ErrorMode = 18,
        ErrorDdr = 19,
        ErrorWidth = 20,
        Frequency = 21,
        BusMode = 22,
        BlockCount = 23,
        ZeroBlock = 24,
        BlockSizeError = 25,
        CommandCount = 26,
        TimingZero = 27,
        EnterHighSpeed = 28,
        EnterHs200 = 29,
        EnterHs400 = 30,
        kCodes = 32,
    };

    // The 64-bit words sit at 8-byte offsets in either build (a 32-bit one
    // aligns them to 4 by itself).
    quint8 code = 0;
    alignas(8) quint64 value = 0; // Hz (21), a count (23, 26)
    quint8 windowStart = 0; // 0-16 and 17: the window's taps
    quint8 windowEnd = 0;
    quint8 ddr = 0;    // 19, 22: 1 DDR, 0 SDR
    quint8 width = 0;  // 20, 22: lines
    alignas(8) quint64 time = 0;  // base-rate ticks since the first start flag
    alignas(8) quint64 hs400 = 0; // 18: low byte 0 when the host did not enter HS400
};

static_assert(sizeof(EventTran) == 40 && offsetof(EventTran, value) == 8 && offsetof(EventTran, ddr) == 18 &&
                  offsetof(EventTran, time) == 24 && offsetof(EventTran, hs400) == 32,
              "tuning event layout");
static_assert(std::is_trivially_copyable<EventTran>::value, "tuning events are copied whole");

Q_DECLARE_METATYPE(EventTran)

// Registers "EventTran" for queued connections (once is enough; repeated
// calls are harmless).
void RegisterEventTranType();
