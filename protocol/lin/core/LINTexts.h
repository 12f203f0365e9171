#pragma once

#include <QString>
#include <QtGlobal>

// The LIN module's fixed texts: the instrument's status texts and the
// baud-rate list of the settings page and the bus descriptor.
namespace LINTexts {

struct BaudEntry
{
    const char *text;
    quint32 rate;
};

// "No Error", "SYNC error", "Parity error", "CheckSum error", "Stop bit
// error" for codes 0-4; empty for every other code.
QString StatusText(int code);
// The list, ended by the entry of rate 0.
const BaudEntry *BaudTable();
// The position (from 1) of a rate in the list, 0 when it is not listed.
int BaudPosition(quint32 rate);
// "ID: %04X" of a protected identifier.
QString IdRowName(quint8 pid);

} // namespace LINTexts
