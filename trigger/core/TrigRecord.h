#pragma once

#include "trigger/core/LaTrigSetting.h"

#include <QtGlobal>

#include <cstddef>

// The 2288-byte trigger record of one logic-analyzer trigger type, stored raw
// in the page file (little-endian; the fields are read in place on this
// little-endian platform). The acquisition code touches only the named
// fields; the rest belongs to the trigger dialogs.
struct TrigRecord
{
    static constexpr int kSize = 2288;
    // Size of the record in capture settings before version 104.
    static constexpr int kOldSize = 1264;
    static constexpr int kModeBytes = 128;
    static constexpr quint16 kResetCode = 101;

    // Flags bits.
    static constexpr quint32 kFilled = 1u << 0;
    static constexpr quint32 kTransitional = 1u << 1;
    static constexpr quint32 kProtocolPending = 1u << 2;
    static constexpr quint32 kStartAt200MHz = 1u << 7;
    // The flag bits a saved record of another type does not bring back.
    static constexpr quint32 kKeptOnLoad = 0x0Eu;

    // kSize and the clause code word (kResetCode after a reset, the
    // family's code once a dialog stored its program).
    quint16 RecordSize;
    quint16 CodeWord;
    quint32 Flags;
    qint64 TrigDelayPs;
    quint8 Reserved1[8];
    quint32 PassCount;
    qint32 TrigType;
    quint64 SampleRate;
    qint64 TrigPosition; // percent
    quint8 Reserved2[64];
    quint8 ModeBytes[kModeBytes];
    LaTrigSetting LaSetting;
    quint8 Rest[kSize - 240 - LaTrigSetting::kSize];

    bool IsTransitional() const { return Flags & kTransitional; }
};

static_assert(sizeof(TrigRecord) == TrigRecord::kSize, "TrigRecord size");
static_assert(offsetof(TrigRecord, Flags) == 4 && offsetof(TrigRecord, TrigDelayPs) == 8,
              "TrigRecord layout");
static_assert(offsetof(TrigRecord, PassCount) == 24 && offsetof(TrigRecord, TrigType) == 28,
              "TrigRecord layout");
static_assert(offsetof(TrigRecord, SampleRate) == 32 && offsetof(TrigRecord, TrigPosition) == 40,
              "TrigRecord layout");
static_assert(offsetof(TrigRecord, ModeBytes) == 112 && offsetof(TrigRecord, LaSetting) == 240,
              "TrigRecord layout");

// The pointer trigger signals carry.
using LPTRIG = TrigRecord *;
