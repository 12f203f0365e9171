/*
 * Turns the numeric fields of an MDIO frame into display texts, reads a register text back into
 * its number and picks the statistics row of an operation. The texts are function-local statics
 * built on first use, so the returned references stay valid and no string is built per row.
 */
#include "protocol/mdio/core/MDIOTexts.h"

#include <array>

using namespace MDIOLayout;

namespace {
const QString &MdioEmptyText()
{
    static const QString empty;
    return empty;
}

const std::array<QString, kDeviceTypeCount> &DeviceTypeTexts()
{
    static const std::array<QString, kDeviceTypeCount> texts = {
        QStringLiteral("DEVTYPE: RESERVED"), QStringLiteral("DEVTYPE: PMD/PMA"),
        QStringLiteral("DEVTYPE: WIS"),      QStringLiteral("DEVTYPE: PCS"),
        QStringLiteral("DEVTYPE: PHY XS"),   QStringLiteral("DEVTYPE: DTE XS"),
    };
    return texts;
}

const std::array<QString, 32> &HexRegTexts()
{
    static const std::array<QString, 32> texts = [] {
        std::array<QString, 32> t;
        for (int i = 0; i < 32; ++i)
            t[size_t(i)] = QString::number(i, 16).toUpper();
        return t;
    }();
    return texts;
}
} // namespace

namespace MDIOTexts {

const QString &StText(int st)
{
    static const QString texts[2] = {QStringLiteral("Clause45"), QStringLiteral("Clause22")};
    return st == kClause45 || st == kClause22 ? texts[st] : MdioEmptyText();
}

const QString &OpText(int st, int op)
{
    static const QString clause45[4] = {QStringLiteral("Address"), QStringLiteral("Write"),
                                        QStringLiteral("Read Inc."), QStringLiteral("Read")};
    static const QString clause22[3] = {QStringLiteral("Unknown"), QStringLiteral("Write"),
                                        QStringLiteral("Read")};
    // Only the low two bits count, so the index stays within the four Clause 45 texts; the three
    // Clause 22 texts need the extra check below.
    op &= 3;
    if (st == kClause45)
        return clause45[op];
    if (st == kClause22)
        return op < 3 ? clause22[op] : MdioEmptyText();
    return clause22[0];
}

const QString &RegText(int st, int reg)
{
    reg &= 31;
    if (st == kClause45 && reg < kDeviceTypeCount)
        return DeviceTypeTexts()[size_t(reg)];
    // Clause 22 registers and device addresses from 6 up come here: 26 gives "1A".
    return HexRegTexts()[size_t(reg)];
}

// The names are tried first because they are not numbers: "DEVTYPE: PCS" gives 3 and "1A" gives
// 26. The result has no upper limit; cMDIOFilter masks it to five bits when comparing.
int RegFromText(const QString &text)
{
    const auto &names = DeviceTypeTexts();
    for (int i = 0; i < kDeviceTypeCount; ++i) {
        if (text == names[size_t(i)])
            return i;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok && value >= 0 ? value : -1;
}

int Operation(int st, int op)
{
    // The clause matters for OP 2 alone: an incrementing read in Clause 45, a plain read in Clause
    // 22, and no row for other start codes.
    switch (op & 3) {
    case 3:
        return ReadOperation;
    case 2:
        if (st == kClause45)
            return ReadIncOperation;
        return st == kClause22 ? ReadOperation : NoOperation;
    case 1:
        return WriteOperation;
    default:
        return AddressOperation;
    }
}

} // namespace MDIOTexts
