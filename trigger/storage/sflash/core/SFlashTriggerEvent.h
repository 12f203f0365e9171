#pragma once

#include "trigger/core/TrigRecord.h"

#include <QtGlobal>

// One serial-flash transaction event of the clause program: the command,
// address and data phases, each on 1, 2, 4 or 8 I/O lines (line mode 1-4;
// 0 none), STR or DTR, the data at a byte offset in either direction. The
// instrument reads entry i (380 + 43 i) and the timing bytes; the record's
// host-only bytes 124-163 keep what the entry cannot give back.
struct SFlashTriggerEvent
{
    bool cmdNotEqual = false;
    bool addrNotEqual = false;
    bool dataNotEqual = false;
    quint8 addrLineMode = 0;
    bool cmdDtr = false;
    quint8 cmdLineMode = 0;
    bool reservedA = false;
    bool reservedB = false;
    quint8 dataLineMode = 0;
    bool fixedOffset = false;
    bool dataOut = false;
    quint8 cmdValueA = 0;
    quint8 cmdMaskA = 0;
    quint8 cmdValueB = 0;
    quint8 cmdMaskB = 0;
    quint32 addrValue = 0;
    quint32 addrMask = 0;
    quint8 dataOffset = 0;
    quint8 dataValue[4] = {};
    quint8 dataMask[4] = {};
    qint32 dummyCycles = 0;
    qint32 addrWidth = 24;
    bool mirrorByte = false;

    // The I/O lines of a line mode (1 for none and anything outside 1-4),
    // its entry code (the single bit 2^m) and the mode of a code (0 for
    // anything but 2, 4, 8 and 16).
    static int Lines(int mode);
    static quint8 LineCode(int mode);
    static quint8 ModeOfCode(int code);

    // The data bytes compared: one past the last with a care bit.
    int DataCount() const;
    // The largest offset whose match position (byte 16, and 34 in DTR)
    // stays within a byte with four data bytes compared, at most 99.
    int MaxDataOffset() const;
    // The cycle positions the entry carries, bytes 16 and 34 (0 in STR),
    // before they are cut to a byte.
    int Position() const;
    int SecondPosition() const;

    // Writes entry i and the host bytes of event i (the enable bit is the
    // object's). Out-of-range fields are stored as Load would read them:
    // modes outside 0-4 none, a width other than 8, 16, 24 or 32 24 bits,
    // dummy cycles held to 0-24, the offset to MaxDataOffset.
    void Store(TrigRecord &record, int i) const;
    // Reads entry i back; a line code that is not one bit reads as none, a
    // data count above 4 as 4, other host bytes as Store would clamp them
    // (the offset to MaxDataOffset).
    void Load(const TrigRecord &record, int i);

private:
    // The fields as stored: modes, width, dummy cycles and offset held to
    // what the entry can carry.
    SFlashTriggerEvent Clamped() const;
    // DTR: whether data byte 0 falls on the clock's first edge (half 1).
    bool FirstHalfStarts() const;
};
