/*
 * Moves one packet event between its in-memory form and its slot in the trigger record, and blanks
 * parts of it on request. Store and Load mirror each other field by field, so a changed offset or
 * bit order in one must be changed in the other. An entry has room for a single data pattern, so
 * direction decides which side's bytes are written and which side Load fills. Store works out the
 * byte counts from the masks and leaves the object's own count members alone, while Load sets
 * those from the record.
 */
#include "trigger/protocol/espi/core/ESPITriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/espi/core/ESPIPacketFields.h"
#include "trigger/protocol/espi/core/ESPITriggerLayout.h"

#include <cstring>

using namespace ESPITriggerLayout;

namespace {

// One more than the index of the last mask byte that is not zero.
int ESPIBytesInUse(const quint8 *masks, int n)
{
    // Scanning from the end lets gaps count: masks FF 00 0F 00 give 3, because the unmasked second
    // byte still lies before the last compared one.
    for (int k = n - 1; k >= 0; --k) {
        if (masks[k])
            return k + 1;
    }
    return 0;
}

// A count of 0, as for a command without cycle types, turns any stored value into 0.
quint8 ESPIChoice(quint8 stored, int count)
{
    return stored < count ? stored : 0;
}

} // namespace

void ESPITriggerEvent::Store(TrigRecord &record, int i) const
{
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = b + Entry(i);
    e[kEntryOpcode] = opcode;
    e[kEntryOpcode + 1] = opcodeMask;
    std::memcpy(e + kEntryCmdHeader, header, kHeader);
    std::memcpy(e + kEntryCmdHeader + kHeader, headerMask, kHeader);
    const int headers = ESPIBytesInUse(headerMask, kHeader);
    e[kEntryResponse] = respCode;
    e[kEntryResponse + 1] = respCodeMask;
    std::memcpy(e + kEntryRespHeader, respHeader, kRespHeader);
    std::memcpy(e + kEntryRespHeader + kRespHeader, respHeaderMask, kRespHeader);
    const int respHeaders = ESPIBytesInUse(respHeaderMask, kRespHeader);
    // The pattern of the side not chosen is not stored, so it does not survive a Store followed by
    // a Load.
    const quint8 *data = direction ? respData : cmdData;
    const quint8 *dataMask = direction ? respDataMask : cmdDataMask;
    std::memcpy(e + kEntryData, data, kData);
    std::memcpy(e + kEntryData + kData, dataMask, kData);
    const int dataBytes = ESPIBytesInUse(dataMask, kData);
    ClauseArea::WriteU16(e + kEntryStatus, status);
    ClauseArea::WriteU16(e + kEntryStatus + 2, statusMask);
    // The offset shares its word with four upper bits that must survive, hence the read before the
    // write: A123 with offset 456 (hex) becomes A456.
    const quint16 word = ClauseArea::ReadU16(e + kEntryOffset);
    ClauseArea::WriteU16(e + kEntryOffset, quint16((word & ~kOffsetBits) | (offset & kOffsetBits)));
    // The top two bits are kept and the rest rebuilt from zero, or an old count or side bit would
    // linger. Response side, exact offset and three data bytes give 0x10 | 0x20 | 3 = 0x33.
    quint8 flags = quint8(e[kEntryDataFlags] & 0xC0);
    if (direction)
        flags |= kResponseSideBit;
    if (!anyOffset)
        flags |= kExactOffsetBit;
    e[kEntryDataFlags] = quint8(flags | (dataBytes & kDataCountBits));
    quint8 head = quint8(e[kEntryOptions] & 0x0F);
    // The options are not in bit order: options 0 and 3 set bits 6 and 5, giving 0x60. Load needs
    // the same table.
    static constexpr int kOptionBit[4] = {6, 7, 4, 5};
    for (int k = 0; k < 4; ++k) {
        if (options[k])
            head |= quint8(1u << kOptionBit[k]);
    }
    e[kEntryOptions] = head;
    // One nibble each: 11 command and 2 response header bytes give 0x2B.
    e[kEntryCounts] = quint8((headers & 0x0F) | (respHeaders << 4));
    b[kCmdCycleChoices + i] = cmdCycle;
    b[kCommandChoices + i] = command;
    b[kResponseChoices + i] = response;
    b[kRespCycleChoices + i] = respCycle;
}

void ESPITriggerEvent::Load(const TrigRecord &record, int i)
{
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + Entry(i);
    // The command and response come first because they decide how long the cycle-type lists are. A
    // rejected command becomes 0, and the cycle choice is then checked against entry 0's list.
    command = ESPIChoice(b[kCommandChoices + i], ESPIPacketFields::kCommands);
    response = ESPIChoice(b[kResponseChoices + i], ESPIPacketFields::kResponses);
    cmdCycle = ESPIChoice(b[kCmdCycleChoices + i], ESPIPacketFields::CommandCycleCount(command));
    respCycle = ESPIChoice(b[kRespCycleChoices + i], ESPIPacketFields::ResponseCycleCount(response));
    opcode = e[kEntryOpcode];
    opcodeMask = e[kEntryOpcode + 1];
    std::memcpy(header, e + kEntryCmdHeader, kHeader);
    std::memcpy(headerMask, e + kEntryCmdHeader + kHeader, kHeader);
    respCode = e[kEntryResponse];
    respCodeMask = e[kEntryResponse + 1];
    std::memcpy(respHeader, e + kEntryRespHeader, kRespHeader);
    std::memcpy(respHeaderMask, e + kEntryRespHeader + kRespHeader, kRespHeader);
    direction = (e[kEntryDataFlags] & kResponseSideBit) ? 1 : 0;
    quint8 *data = direction ? respData : cmdData;
    quint8 *dataMask = direction ? respDataMask : cmdDataMask;
    quint8 *otherData = direction ? cmdData : respData;
    quint8 *otherMask = direction ? cmdDataMask : respDataMask;
    std::memcpy(data, e + kEntryData, kData);
    std::memcpy(dataMask, e + kEntryData + kData, kData);
    // A reused object may still hold a pattern from an earlier load on this side.
    std::memset(otherData, 0, kData);
    std::memset(otherMask, 0, kData);
    status = ClauseArea::ReadU16(e + kEntryStatus);
    statusMask = ClauseArea::ReadU16(e + kEntryStatus + 2);
    // The stored bit has the opposite sense, so an all-zero entry reads as any offset.
    anyOffset = !(e[kEntryDataFlags] & kExactOffsetBit);
    offset = ClauseArea::ReadU16(e + kEntryOffset) & kOffsetBits;
    static constexpr int kOptionBit[4] = {6, 7, 4, 5};
    for (int k = 0; k < 4; ++k)
        options[k] = e[kEntryOptions] & (1u << kOptionBit[k]);
    // A nibble can hold 15 but the array has 11 bytes, so a stored 13 becomes 11 and the count
    // stays usable as an array bound.
    headerCount = qMin(e[kEntryCounts] & 0x0F, kHeader);
    respHeaderCount = qMin(e[kEntryCounts] >> 4, kRespHeader);
    dataCount = qMin(e[kEntryDataFlags] & kDataCountBits, kData);
}

void ESPITriggerEvent::ClearCommandSide()
{
    std::memset(header, 0, kHeader);
    std::memset(headerMask, 0, kHeader);
    std::memset(cmdData, 0, kData);
    std::memset(cmdDataMask, 0, kData);
    // dataCount belongs to the side direction selects, so clearing the other side must not touch
    // it.
    if (direction == 0)
        dataCount = 0;
}

void ESPITriggerEvent::ClearResponseSide()
{
    respCode = respCodeMask = 0;
    std::memset(respHeader, 0, kRespHeader);
    std::memset(respHeaderMask, 0, kRespHeader);
    std::memset(respData, 0, kData);
    std::memset(respDataMask, 0, kData);
    status = statusMask = 0;
    if (direction == 1)
        dataCount = 0;
}

// Leaves the opcode, the response code and dataCount alone; Clear resets the last two itself.
void ESPITriggerEvent::ClearPatterns()
{
    std::memset(header, 0, kHeader);
    std::memset(headerMask, 0, kHeader);
    std::memset(respHeader, 0, kRespHeader);
    std::memset(respHeaderMask, 0, kRespHeader);
    std::memset(cmdData, 0, kData);
    std::memset(cmdDataMask, 0, kData);
    std::memset(respData, 0, kData);
    std::memset(respDataMask, 0, kData);
    status = statusMask = 0;
}

void ESPITriggerEvent::Clear()
{
    cmdCycle = command = response = respCycle = 0;
    direction = 0;
    anyOffset = true;
    offset = 0;
    ClearPatterns();
    respCode = respCodeMask = 0;
    dataCount = 0;
}
