/*
 * Computes a table-driven CRC-8: the table is built at compile time, SmbusCrc8Step folds in one
 * byte, and SmbusCrc8 repeats that step over a buffer.
 */
#include "protocol/core/Crc8.h"

#include <array>

namespace {

constexpr quint8 kCrc8Polynomial = 0x07; // x^8 + x^2 + x + 1 without the x^8

struct Crc8Table
{
    std::array<quint8, 256> entry{};
    constexpr Crc8Table()
    {
        for (int i = 0; i < 256; ++i) {
            quint8 crc = quint8(i);
            // Entry 1 reaches 0x80 after seven shifts; the eighth pushes that bit out and leaves
            // 0x07.
            for (int bit = 0; bit < 8; ++bit)
                crc = quint8((crc & 0x80) ? (crc << 1) ^ kCrc8Polynomial : crc << 1);
            entry[size_t(i)] = crc;
        }
    }
};

constexpr Crc8Table kCrc8Table;

} // namespace

quint8 SmbusCrc8Step(quint8 crc, quint8 byte)
{
    return kCrc8Table.entry[size_t(crc ^ byte)];
}

quint8 SmbusCrc8(const quint8 *bytes, int count, quint8 crc)
{
    if (!bytes)
        return crc;
    for (int i = 0; i < count; ++i)
        crc = SmbusCrc8Step(crc, bytes[i]);
    return crc;
}
