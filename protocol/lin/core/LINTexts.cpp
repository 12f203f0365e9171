/*
 * Holds the LIN status texts and preset baud rates and looks them up by code, rate or identifier.
 */
#include "protocol/lin/core/LINTexts.h"

namespace LINTexts {

namespace {
const char *const kStatus[] = {"No Error", "SYNC error", "Parity error", "CheckSum error", "Stop bit error"};

const BaudEntry kBauds[] = {
    {"300", 300},     {"600", 600},     {"1200", 1200},   {"2400", 2400},   {"4800", 4800},
    {"9600", 9600},   {"10400", 10400}, {"19200", 19200}, {"20000", 20000}, {"", 0},
};
} // namespace

QString StatusText(int code)
{
    if (code < 0 || code >= int(sizeof(kStatus) / sizeof(kStatus[0])))
        return QString();
    return QString::fromLatin1(kStatus[code]);
}

const BaudEntry *BaudTable()
{
    return kBauds;
}

// The zero-rate entry ends the search. 300 is position 1 and 9600, at index 5, is position 6,
// which leaves 0 free for an unlisted rate.
int BaudPosition(quint32 rate)
{
    for (int i = 0; kBauds[i].rate != 0; ++i) {
        if (kBauds[i].rate == rate)
            return i + 1;
    }
    return 0;
}

QString IdRowName(quint8 pid)
{
    return QString::asprintf("ID: %04X", pid);
}

} // namespace LINTexts
