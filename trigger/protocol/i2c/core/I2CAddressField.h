#pragma once

#include <QString>
#include <QtGlobal>

// The address of an event on I2C's wire as its editor shows it: the mode
// list ("7-Bit Addressing", "7-Bit Addressing (Include R/W)", "10-Bit
// Addressing"), the value text and the R/W choice ("---", "Read",
// "Write"), and the address bytes in bus order with their care bytes that
// an event entry stores. The I2C and the HID over I2C editors read and
// show their addresses through it.
namespace I2CAddressField {

enum Mode
{
    SevenBit = 0,
    SevenBitWithRW = 1,
    TenBit = 2,
};
enum ReadWrite
{
    AnyDirection = 0,
    Read = 1,
    Write = 2,
};

struct Bytes
{
    quint8 kind = 1; // address bytes on the bus: 1, or 2 for a 10-bit address
    quint8 value[3] = {};
    quint8 care[3] = {};
};

// The digits of the value text in a mode: 7, 8 or 10 (a mode outside the
// list counts as 7-bit).
int Bits(int mode);
// The text read as a pattern of the mode's digits (unreadable text leaves
// every digit don't care). 7-bit: the R/W bit is appended below ("---"
// leaves it free). 8-bit: the typed bits hold R/W themselves, rw is not
// read. 10-bit: byte 0 the prefix 11110 (always compared), A9, A8 and
// R/W, byte 1 bits 7-0.
Bytes Encode(int mode, const QString &text, int rw);

// What an editor shows of stored bytes: the mode (a stored mode outside the
// list shows as 7-bit), the value text in hexadecimal and the R/W choice
// (-1 in the 8-bit mode, where the box keeps its choice).
struct Shown
{
    int mode = SevenBit;
    QString text;
    int rw = -1;
};
Shown Decode(int mode, const quint8 value[3], const quint8 care[3]);

// The text a mode change leaves: "XXXh" becomes "XXh" in the 7-bit modes,
// "XXh" becomes "XXXh" in the 10-bit mode (in any letter case); any other
// text stays.
QString TextForMode(int mode, const QString &text);

} // namespace I2CAddressField
