#pragma once

#include <QString>
#include <QtGlobal>

// The reserved I2C addresses: the row of the first byte of a transaction.
namespace I2CAddressTable {
constexpr int kTenBitPrefixRow = 7;
constexpr int kNoMatchRow = 8;

// One row of a reserved-address table.
struct ReservedAddress
{
    int match;
    int mask;
    int rw; // -1: either direction
    const char *text;
};

// The first of `rowCount` rows the byte matches ((byte >> 1) & mask ==
// match, and the R/W bit where the row names one); rowCount when none does.
int ClassifyI2CAddress(quint8 byte, const ReservedAddress *rows, int rowCount);

// The first row the byte matches ((byte >> 1) & mask == match, and the R/W
// bit where the row names one); kNoMatchRow when none does.
int ClassifyI2CAddress(quint8 byte);
// The row's text (" " for kNoMatchRow and rows outside the table).
QString RowText(int row);
inline bool IsTenBitPrefix(quint8 byte)
{
    return ClassifyI2CAddress(byte) == kTenBitPrefixRow;
}
} // namespace I2CAddressTable
