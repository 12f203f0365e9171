#pragma once

#include <QString>
#include <QtGlobal>

// The address compare of the protocol trigger editors ("=", "!=", ">=",
// "<=", "In Range", "Not In Range") and what an event entry stores of it.
// The entry holds two values and a negate bit only: "=" and ">=" store the
// same bytes, "!=" and "<=" the same negated ones, and a range its two
// bounds where the others store a care mask; the editor's mode byte alone
// tells them apart.
namespace AddressCompare {

enum Mode
{
    Equal = 0,
    NotEqual = 1,
    AtLeast = 2,
    AtMost = 3,
    InRange = 4,
    NotInRange = 5,
};
constexpr int kModes = 6;

struct Row
{
    const char *text;    // the compare combo's item
    const char *before;  // the label before the first value ("" none); %1 the field's letter
    const char *between; // the label before the second value ("" none: one value)
    bool negate;
};

// The rows by mode. "Not In Range" is the negation of a1 < A < a2, so it
// reads "A <=" a1 "OR  A >=" a2.
const Row &RowOf(int mode);
// A stored mode outside 0-5 shows and stores as "=".
int ClampMode(int mode);
bool TwoValues(int mode);

} // namespace AddressCompare

// What an address condition stores: the first value, the second byte (the
// first text's care mask, or the second text's value for a range), the
// negate bit and the zero bit (always 0).
struct AddressCondition
{
    quint32 value = 0;
    quint32 second = 0;
    bool negate = false;
    bool zero = false;
};

// Reads the two texts of an address condition of `bits` positions
// (1-32): the first into a pattern of don't cares by ParseBitPattern (an
// empty text leaves it so; one the reader refuses makes it all don't
// care), its '1' digits the value and its other-than-X digits the care
// mask; the second text into the same pattern (an empty one leaves the
// first's), its '1' digits the second value. A mode outside 0-5 counts
// as "=".
AddressCondition EncodeAddressCondition(int mode, int bits, const QString &first, const QString &second);
