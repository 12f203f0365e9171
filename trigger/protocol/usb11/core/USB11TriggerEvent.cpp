/*
 * Converts one packet event between its fields and the bytes of the trigger record. Store and Load
 * use the same offsets, so a change to one needs its counterpart in the other. The PID byte is
 * written but not read back: Load restores the choice from its own byte, from which PidByte
 * derives the PID again.
 */
#include "trigger/protocol/usb11/core/USB11TriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/core/AddressCondition.h"
#include "trigger/protocol/usb11/core/USB11TriggerLayout.h"

#include <cstring>

using namespace USB11TriggerLayout;

quint8 USB11TriggerEvent::PidByte() const
{
    // Besides handling "Any", the test keeps the table index in range. Choice 3, for example, has
    // PID 9 and gives 0xF9.
    if (pidChoice == 0 || pidChoice >= kPidChoiceCount)
        return 0;
    return quint8(0xF0 | kPidOfChoice[pidChoice]);
}

int USB11TriggerEvent::LastCaredData() const
{
    // Searching from the end counts gaps as well: cares of FF, 00, FF, 00 give 3.
    for (int k = kDataBytes - 1; k >= 0; --k) {
        if (dataCare[k] != 0)
            return k + 1;
    }
    return 0;
}

void USB11TriggerEvent::Store(TrigRecord &record, int i) const
{
    // An index outside 0 to 7 leaves the record unchanged; Load likewise leaves the event
    // unchanged.
    if (i < 0 || i >= kEvents)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = b + Entry(i);
    e[kEntryPid] = PidByte();
    e[kEntryCarried] = carried;
    const auto field11 = [](quint8 *at, quint16 v) {
        // The upper five bits of the stored word survive: 0xA800 with a frame of 0x123 becomes
        // 0xA923.
        ClauseArea::WriteU16(at, quint16((ClauseArea::ReadU16(at) & ~kFrameBits) | (v & kFrameBits)));
    };
    field11(e + kEntryFrame, frame);
    field11(e + kEntryFrameCare, frameCare);
    e[kEntryAddress] = address;
    e[kEntryAddress2] = address2;
    e[kEntryPosition] = position;
    // Mask 0x78 keeps bits 3 to 6: a stored 0x18 with four bytes at a fixed position becomes 0x9C.
    e[kEntryDataFlags] = quint8((e[kEntryDataFlags] & 0x78) | (dataCount & kDataCountBits) |
                                (fixedPosition ? kFixedPosition : 0));
    std::memcpy(e + kEntryData, data, kDataBytes);
    std::memcpy(e + kEntryDataCare, dataCare, kDataBytes);
    b[kCompareModes + i] = compareMode;
    b[kPidChoices + i] = pidChoice;
}

void USB11TriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i >= kEvents)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + Entry(i);
    carried = e[kEntryCarried];
    frame = ClauseArea::ReadU16(e + kEntryFrame) & kFrameBits;
    frameCare = ClauseArea::ReadU16(e + kEntryFrameCare) & kFrameBits;
    address = e[kEntryAddress];
    address2 = e[kEntryAddress2];
    position = e[kEntryPosition];
    dataCount = e[kEntryDataFlags] & kDataCountBits;
    fixedPosition = e[kEntryDataFlags] & kFixedPosition;
    std::memcpy(data, e + kEntryData, kDataBytes);
    std::memcpy(dataCare, e + kEntryDataCare, kDataBytes);
    compareMode = quint8(AddressCompare::ClampMode(b[kCompareModes + i]));
    pidChoice = b[kPidChoices + i] < kPidChoiceCount ? b[kPidChoices + i] : 0;
}
