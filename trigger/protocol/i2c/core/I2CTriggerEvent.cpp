#include "trigger/protocol/i2c/core/I2CTriggerEvent.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"

#include <algorithm>
#include <cstring>

namespace {
quint8 *I2CEntry(TrigRecord &record, int i)
{
    return ClauseArea::Bytes(record) + I2CTriggerRecord::kEntries + I2CTriggerRecord::kEntrySize * i;
}
} // namespace

int I2CTriggerEvent::DataCount() const
{
    for (int k = 3; k >= 0; --k) {
        if (dataCare[k] != 0)
            return k + 1;
    }
    return 0;
}

void I2CTriggerEvent::Store(TrigRecord &record, int i) const
{
    if (i < 0 || i > 7)
        return;
    quint8 *b = ClauseArea::Bytes(record);
    quint8 *e = I2CEntry(record, i);
    e[0] = quint8((e[0] & ~0x63) | (addressBytes & 3));
    e[7] = quint8((e[7] & 0x88) | (addressAckCare ? 0x10 : 0) | (addressNack ? 0x01 : 0));
    e[17] = quint8((dataAckCare & 0x0F) << 4 | (dataNack & 0x0F));
    std::memcpy(e + 4, addressCare, 3);
    std::memcpy(e + 1, address, 3);
    std::memcpy(e + 13, dataCare, 4);
    std::memcpy(e + 9, data, 4);
    const int n = DataCount();
    if (n >= 1 && n <= 3) {
        for (quint8 *field : {e + 9, e + 13}) {
            std::memmove(field + 4 - n, field, size_t(n));
            std::memset(field, 0, size_t(4 - n));
        }
    }
    const quint8 kept = quint8(std::min<int>(offset, I2CTriggerRecord::kMaxOffset));
    e[0] = quint8((e[0] & 0x7F) | (fixedOffset ? 0x80 : 0));
    e[8] = quint8(n + kept);
    b[I2CTriggerRecord::kModeBytes + i] = mode;
    b[I2CTriggerRecord::kOffsetBytes + i] = kept;
}

void I2CTriggerEvent::Load(const TrigRecord &record, int i)
{
    if (i < 0 || i > 7)
        return;
    const quint8 *b = ClauseArea::Bytes(record);
    const quint8 *e = b + I2CTriggerRecord::kEntries + I2CTriggerRecord::kEntrySize * i;
    addressBytes = e[0] & 3;
    addressAckCare = e[7] & 0x70;
    addressNack = e[7] & 0x07;
    dataAckCare = e[17] >> 4;
    dataNack = e[17] & 0x0F;
    std::memcpy(address, e + 1, 3);
    std::memcpy(addressCare, e + 4, 3);
    std::memcpy(data, e + 9, 4);
    std::memcpy(dataCare, e + 13, 4);
    fixedOffset = e[0] & 0x80;
    offset = b[I2CTriggerRecord::kOffsetBytes + i];
    mode = b[I2CTriggerRecord::kModeBytes + i];
    if (mode > TenBit)
        mode = SevenBit;
    if (offset < e[8]) {
        const int n = e[8] - offset;
        if (n < 4) {
            for (quint8 *field : {data, dataCare}) {
                std::memmove(field, field + 4 - n, size_t(n));
                std::memset(field + n, 0, size_t(4 - n));
            }
        }
    }
}
