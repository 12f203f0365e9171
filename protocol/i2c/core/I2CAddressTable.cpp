#include "protocol/i2c/core/I2CAddressTable.h"

namespace {
using I2CAddressTable::ReservedAddress;

const ReservedAddress kRows[] = {
    {0x00, 0x7F, 0, "general call address"},
    {0x00, 0x7F, 1, "START byte"},
    {0x01, 0x7F, -1, "CBUS address"},
    {0x02, 0x7F, -1, "reserved for different bus format"},
    {0x03, 0x7F, -1, "reserved for future purposes"},
    {0x04, 0x7C, -1, "Hs-mode master code"},
    {0x7C, 0x7C, 1, "device ID"},
    {0x78, 0x7C, -1, "10-bit slave addressing"},
};
constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));
static_assert(kRowCount == I2CAddressTable::kNoMatchRow, "the end row follows the table");
} // namespace

namespace I2CAddressTable {

int ClassifyI2CAddress(quint8 byte, const ReservedAddress *rows, int rowCount)
{
    for (int i = 0; i < rowCount; ++i) {
        const ReservedAddress &row = rows[i];
        if (((byte >> 1) & row.mask) != row.match)
            continue;
        if (row.rw >= 0 && (byte & 1) != row.rw)
            continue;
        return i;
    }
    return rowCount;
}

int ClassifyI2CAddress(quint8 byte)
{
    return ClassifyI2CAddress(byte, kRows, kRowCount);
}

QString RowText(int row)
{
    // Built once: every row of a capture shares its text.
    static const QString kEnd = QStringLiteral(" ");
    static const QString kTexts[kRowCount] = {
        QString::fromLatin1(kRows[0].text), QString::fromLatin1(kRows[1].text), QString::fromLatin1(kRows[2].text),
        QString::fromLatin1(kRows[3].text), QString::fromLatin1(kRows[4].text), QString::fromLatin1(kRows[5].text),
        QString::fromLatin1(kRows[6].text), QString::fromLatin1(kRows[7].text),
    };
    return row < 0 || row >= kRowCount ? kEnd : kTexts[row];
}

} // namespace I2CAddressTable
