/*
 * Decodes the trigger block's eight entries into events and tests them against the packet now on
 * the bus. ReadEvents fills the events and clears the transaction state. CheckEvents then asks
 * Holds about each event, at a byte's last bit or at its acknowledge, and marks those that hold in
 * pending. BusCondition closes a packet: it keeps the first packet's command for the packets after
 * it and gathers the bytes the PEC is judged over. The current packet's address and data come from
 * the base class's bus reading.
 */
#include "instrument/PaSMBusFramesMatcher.h"

#include "instrument/PaSMBusFrames.h"

namespace {
constexpr size_t kOptionByte = 138;
constexpr size_t kEntries = 155;
constexpr size_t kEntrySize = 18;
constexpr uint8_t kCheckPec = 1u << 7;
constexpr uint8_t kGroupCommand = 1u << 6;
} // namespace

bool PaSMBusFramesMatcher::ReadEvents(const std::vector<uint8_t> &block)
{
    checkPec = block[kOptionByte] & kCheckPec;
    groupCommand = block[kOptionByte] & kGroupCommand;
    packets = 0;
    before.clear();
    carriedCount = 0;
    for (int i = 0; i < 8; ++i) {
        const uint8_t *b = block.data() + kEntries + kEntrySize * size_t(i);
        Event &e = events[i];
        e.mode = b[0] & 3;
        e.fixed = b[0] & 0x80;
        for (int k = 0; k < 3; ++k) {
            e.value[k] = b[1 + k];
            e.care[k] = b[4 + k];
        }
        e.nack = b[7] & 7;
        e.ackCare = (b[7] >> 4) & 7;
        e.dataNack = b[17] & 0x0F;
        e.dataAckCare = uint8_t(b[17] >> 4);
        // Anywhere, byte 8 is the count itself; at a fixed end the count
        // runs from the first field that compares a value.
        int first = 4;
        for (int k = 0; k < 4; ++k) {
            if (b[13 + k] != 0) {
                first = k;
                break;
            }
        }
        // Values and cares are right-aligned in their four bytes. With cares 0, 0, FF, FF, first
        // is 2, so a fixed event compares two bytes, taken from b[11] and b[12]. Four zero cares
        // give a count of 0 and no data comparison. The cap of 4 keeps the copy inside the arrays.
        e.count = e.fixed ? 4 - first : std::min<int>(b[8], 4);
        e.end = b[8];
        for (int j = 0; j < e.count; ++j) {
            e.dataValue[j] = b[9 + 4 - e.count + j];
            e.dataCare[j] = b[13 + 4 - e.count + j];
        }
    }
    return true;
}

const char *PaSMBusFramesMatcher::BusCondition(Condition condition)
{
    if (condition == Condition::Start) {
        packets = 0;
        before.clear();
        carriedCount = 0;
        return nullptr;
    }
    // The packet that ends here.
    std::vector<uint8_t> bytes = groupCommand ? std::vector<uint8_t>() : before;
    if (addressTaken > 0)
        bytes.insert(bytes.end(), address, address + addressTaken);
    bytes.insert(bytes.end(), data.begin(), data.end());
    // Must run before packets is counted up. For "S 16 09 Sr 17 ..." it leaves carried[0] = 09 and
    // carriedCount = 1, which CommandByte hands to the packets after the repeated start.
    if (packets == 0 && !groupCommand) {
        carriedCount = int(std::min<size_t>(data.size(), 2));
        for (int k = 0; k < carriedCount; ++k) {
            carried[k] = data[size_t(k)];
            carriedNack[k] = dataNack[size_t(k)];
        }
    }
    ++packets;
    // bytes already begins with before, so this extends the run by the packet just ended.
    if (!groupCommand)
        before = bytes;
    const bool judged = condition == Condition::Stop || groupCommand;
    if (!checkPec || !judged || bytes.size() < 2)
        return nullptr;
    const uint8_t crc = PaSMBusFrames::Crc8(bytes.data(), bytes.size() - 1);
    return crc != bytes.back() ? "PEC" : nullptr;
}

bool PaSMBusFramesMatcher::PacketByte(size_t k, uint8_t *byte, bool *nack) const
{
    if (k == 0) {
        *byte = address[0];
        *nack = addressNack;
        return addressDone;
    }
    if (k > data.size())
        return false;
    *byte = data[k - 1];
    *nack = dataNack[k - 1];
    return true;
}

// In the first packet, or with Group Command, the command is read from the packet itself;
// otherwise it is the carried one. False when that byte was not sent, so an event needing an
// extended command fails if only one byte was carried.
bool PaSMBusFramesMatcher::CommandByte(int k, uint8_t *byte, bool *nack) const
{
    if (packets == 0 || groupCommand)
        return PacketByte(size_t(k), byte, nack);
    if (k > carriedCount)
        return false;
    *byte = carried[k - 1];
    *nack = carriedNack[k - 1];
    return true;
}

bool PaSMBusFramesMatcher::Holds(const Event &e, bool atAck) const
{
    const bool own = packets == 0 || groupCommand;
    const size_t current = data.size(); // the packet position of the last byte read
    const bool extUsed = e.mode == 3 || (e.ackCare & 4);
    const bool commandUsed = extUsed || e.mode >= 2 || e.care[1] != 0 || (e.ackCare & 2);
    // Where the event's last compared byte lies in the packet, and whose
    // acknowledge that is.
    size_t last = 0;
    bool lastAckCared = e.ackCare & 1;
    if (e.count > 0) {
        // Position 0 is the address. A packet with its own command has data from 2, or from 3 in
        // mode 3; a later packet has it from 1. In mode 2 with a fixed end of 3, the last compared
        // byte is at 2 + 3 - 1 = 4.
        const size_t dataStart = own ? (e.mode == 3 ? 3 : 2) : 1;
        if (current < dataStart + size_t(e.count) - 1)
            return false;
        last = current;
        if (e.fixed && last != dataStart + size_t(e.end) - 1)
            return false;
        lastAckCared = (e.dataAckCare >> (e.count - 1)) & 1u;
    } else if (own && extUsed) {
        last = 2;
        lastAckCared = e.ackCare & 4;
    } else if (own && commandUsed) {
        last = 1;
        lastAckCared = e.ackCare & 2;
    }
    // Lets the event hold at one moment of its last byte only: at the acknowledge when that is
    // compared, else at the eighth bit.
    if (current != last || atAck != lastAckCared)
        return false;
    const auto compare = [&](uint8_t byte, bool nack, uint8_t value, uint8_t care, bool ackCared, bool wantNack,
                             bool ackKnown) {
        if ((byte & care) != (value & care))
            return false;
        return !ackCared || (ackKnown && nack == wantNack);
    };
    uint8_t byte = 0;
    bool nack = false;
    if (!PacketByte(0, &byte, &nack) ||
        !compare(byte, nack, e.value[0], e.care[0], e.ackCare & 1, e.nack & 1, last > 0 || atAck))
        return false;
    for (int k = 1; k <= 2; ++k) {
        const bool used = k == 1 ? commandUsed : extUsed;
        if (!used)
            continue;
        if (!CommandByte(k, &byte, &nack))
            return false;
        // A carried byte's acknowledge is long complete; one in this packet is known once a later
        // byte has been read or the acknowledge itself is being judged.
        const bool ackKnown = !own || last > size_t(k) || atAck;
        if (!compare(byte, nack, e.value[k], e.care[k], (e.ackCare >> k) & 1u, (e.nack >> k) & 1u, ackKnown))
            return false;
    }
    for (int j = 0; j < e.count; ++j) {
        const size_t at = last - size_t(e.count - 1) + size_t(j);
        if (!PacketByte(at, &byte, &nack))
            return false;
        if (!compare(byte, nack, e.dataValue[j], e.dataCare[j], (e.dataAckCare >> j) & 1u, (e.dataNack >> j) & 1u,
                     at < last || atAck))
            return false;
    }
    return true;
}

void PaSMBusFramesMatcher::CheckEvents(bool atAck)
{
    if (!addressDone)
        return;
    for (int i = 0; i < 8; ++i) {
        if (Holds(events[i], atAck))
            pending |= 1u << i;
    }
}
