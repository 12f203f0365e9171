/*
 * Turns an address compare from the editor into the two values and negate bit that an entry
 * stores. EncodeAddressCondition reads both texts through one pattern, then lets the mode decide
 * what goes into the second value.
 */
#include "trigger/protocol/core/AddressCondition.h"

#include "trigger/core/BitPattern.h"

#include <QByteArray>

#include <algorithm>

namespace {

// Indexed by mode, so the order must follow the Mode enum.
const AddressCompare::Row kAddressCompareRows[AddressCompare::kModes] = {
    {"=", "%1 =", "", false},          {"!=", "%1 !=", "", true},
    {">=", "%1 >=", "", false},        {"<=", "%1 <=", "", true},
    {"In Range", "", "< %1 <", false}, {"Not In Range", "%1 <=", "OR  %1 >=", true},
};

// Reads a text into the pattern as the editors do: an empty text leaves
// it, one the reader refuses makes it all don't care.
void ReadAddressText(BitPattern &pattern, const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    const QByteArray latin = text.toLatin1();
    if (!ParseBitPattern(pattern, latin.constData(), 0))
        pattern = BitPattern::Make(pattern.Count());
}

} // namespace

namespace AddressCompare {

int ClampMode(int mode)
{
    return mode >= 0 && mode < kModes ? mode : Equal;
}

const Row &RowOf(int mode)
{
    return kAddressCompareRows[ClampMode(mode)];
}

bool TwoValues(int mode)
{
    const int m = ClampMode(mode);
    return m == InRange || m == NotInRange;
}

} // namespace AddressCompare

AddressCondition EncodeAddressCondition(int mode, int bits, const QString &first, const QString &second)
{
    const int n = std::min(32, std::max(1, bits));
    BitPattern pattern = BitPattern::Make(n);
    ReadAddressText(pattern, first);
    quint64 value = 0;
    quint64 care = 0;
    pattern.ToValueMask(&value, &care);
    // The first text's bits are taken out before this, as the same pattern is now overwritten.
    ReadAddressText(pattern, second);
    quint64 secondValue = 0;
    quint64 secondCare = 0;
    pattern.ToValueMask(&secondValue, &secondCare);

    const int m = AddressCompare::ClampMode(mode);
    AddressCondition c;
    c.value = quint32(value);
    // With 8 bits and texts that read as 16 and 32, In Range stores 16 and 32, while "=" stores 16
    // and the care mask 0xFF.
    c.second = quint32(AddressCompare::TwoValues(m) ? secondValue : care);
    c.negate = AddressCompare::RowOf(m).negate;
    return c;
}
