#include "protocol/core/SerialByteText.h"


namespace SerialByteText {
namespace {

struct Tables
{
    Entry hex[kTableSize];
    Entry printable[kTableSize];

    Tables()
    {
        static const char kDigits[] = "0123456789ABCDEF";
        for (int i = 0; i < kTableSize; ++i) {
            const int c = i & 0xFF;
            hex[i] = {{kDigits[c >> 4], kDigits[c & 15], ' ', 0}, 3};
            Entry &p = printable[i];
            if (c == 0x27)
                p = {{'\'', '\'', 0, 0}, 2};
            else if (c == 0x2A)
                p = {{'*', ' ', 0, 0}, 2};
            else if (c >= 0x20 && c <= 0x7E)
                p = {{char(c), 0, 0, 0}, 1};
            else
                p = {{'.', 0, 0, 0}, 1};
        }
    }
};

// Built at start-up, before any decoder runs, and never changed: the
// reader threads only read them.
const Tables kTables;

inline const Tables &TheTables()
{
    return kTables;
}

} // namespace

const Entry &Hex(quint32 field)
{
    return TheTables().hex[field & (kTableSize - 1)];
}

const Entry &Printable(quint32 field)
{
    return TheTables().printable[field & (kTableSize - 1)];
}

void AppendHex(std::string &out, quint32 field, quint32 valueMask)
{
    if (field < quint32(kTableSize)) {
        const Entry &e = TheTables().hex[field];
        out.append(e.text, e.length);
        return;
    }
    // At least two digits, as many as the value needs.
    static const char kDigits[] = "0123456789ABCDEF";
    const quint32 value = (field - 256) & valueMask;
    int digits = 2;
    while (digits < 8 && (value >> (4 * digits)) != 0)
        ++digits;
    for (int i = digits - 1; i >= 0; --i)
        out.push_back(kDigits[(value >> (4 * i)) & 15]);
    out.push_back(' ');
}

void AppendPrintable(std::string &out, quint32 field)
{
    if (field < quint32(kTableSize)) {
        const Entry &e = TheTables().printable[field];
        out.append(e.text, e.length);
        return;
    }
    out.push_back('.');
}

} // namespace SerialByteText
