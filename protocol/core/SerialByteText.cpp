#include "protocol/core/SerialByteText.h"

#include <cstdio>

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

const Tables &TheTables()
{
    static const Tables tables;
    return tables;
}

// Built before any decoder runs, so the first capture's reader thread finds
// them ready.
const bool kBuiltAtStart = (TheTables(), true);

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
    char text[16];
    const int n = std::snprintf(text, sizeof(text), "%02X ", (field - 256) & valueMask);
    out.append(text, size_t(n));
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
