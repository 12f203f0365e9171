/*
 * Holds the constant table of trigger types and answers questions about a type from its row. The
 * type number is used directly as the array index, so row n must describe type n, and inserting or
 * reordering rows would shift the meaning of the types after them. IsValid guards each lookup, and
 * the functions differ in what they fall back to for a bad type: Row gives row 18, SourceName
 * null, Text an empty string, ProtocolId -1, and RecordsLaChannels the answer for type 0.
 */
#include "trigger/core/LaTriggerTypes.h"

#include <QCoreApplication>

namespace {
using K = LaTriggerKind;

// Columns: type, kind, LA mode, quick-environment mode, name, title prefix,
// protocol id, offered, dialog, re-apply keeps thresholds, storage, LA
// channels.
// clang-format off
const LaTriggerTypeRow kRows[LaTriggerTypes::kCount] = {
    {0,  K::LogicAnalyzer, 300, 0,   QT_TRANSLATE_NOOP("LaToolBar", "Free Run"),        "",                               0,    true,  false, false, false, true},
    {1,  K::LogicAnalyzer, 300, 0,   QT_TRANSLATE_NOOP("LaToolBar", "Single Level"),    "Single Level ",                  0,    true,  true,  false, false, true},
    {2,  K::LogicAnalyzer, 300, 0,   QT_TRANSLATE_NOOP("LaToolBar", "Multi Level"),     "Multi-Level ",                   0,    true,  true,  false, false, true},
    {3,  K::StateMachine,  300, 0,   QT_TRANSLATE_NOOP("LaToolBar", "Parallel Clause"), "Parallel Clause ",               -1,   true,  true,  false, false, true},
    {4,  K::LogicAnalyzer, 300, 0,   QT_TRANSLATE_NOOP("LaToolBar", "Width"),           "Width ",                         0,    true,  true,  false, false, true},
    {5,  K::LogicAnalyzer, 300, 0,   QT_TRANSLATE_NOOP("LaToolBar", "Timeout"),         "Timeout ",                       0,    true,  true,  false, false, true},
    {6,  K::LogicAnalyzer, 300, 0,   QT_TRANSLATE_NOOP("LaToolBar", "External"),        "",                               0,    true,  false, false, false, true},
    {7,  K::Protocol,      640, 0,   "CAN",           "CAN ",                           1640, true,  true,  false, false, false},
    {8,  K::Protocol,      600, 0,   "I2C",           "I2C ",                           1600, true,  true,  false, false, false},
    {9,  K::I2S,           670, 0,   "I2S",           "I2S ",                           1670, true,  true,  false, false, false},
    {10, K::Protocol,      680, 0,   "LIN",           "LIN ",                           1680, true,  true,  false, false, false},
    {11, K::Protocol,      690, 0,   "MDIO",          "MDIO ",                          1690, true,  true,  false, false, false},
    {12, K::Protocol,      720, 0,   "ProfiBus",      "ProfiBus ",                      1720, true,  true,  false, false, false},
    {13, K::Protocol,      610, 0,   "SPI",           "SPI ",                           1610, true,  true,  false, false, false},
    {14, K::Protocol,      620, 0,   "UART",          "UART ",                          1620, true,  true,  false, false, false},
    {15, K::Protocol,      760, 0,   "USB 1.1",       "USB 1.1 ",                       1760, true,  true,  false, false, false},
    {16, K::Protocol,      340, 340, "SDIO/MMC",      "SD/eMMC ",                       1340, true,  true,  true,  true,  false},
    {17, K::Protocol,      320, 320, "NAND Flash",    "NAND Flash ",                    1320, true,  true,  true,  false, false},
    {18, K::Unused,        0,   0,   "SD 4.0",        "",                               -1,   false, false, false, false, false},
    {19, K::Protocol,      340, 0,   "SDIO/MMC Data", "SD/eMMC Data ",                  -1,   false, true,  true,  true,  false},
    {20, K::Protocol,      500, 320, "Serial Flash",  "Serial Flash / SPI NAND Flash ", 1500, true,  true,  true,  false, true},
    {21, K::Protocol,      770, 770, "eSPI",          "eSPI ",                          1770, true,  true,  true,  false, false},
    {22, K::Protocol,      740, 0,   "LPC",           "LPC ",                           1740, true,  true,  true,  false, false},
    {23, K::Protocol,      780, 0,   "SVID",          "SVID ",                          1780, true,  true,  true,  false, false},
    {24, K::Protocol,      790, 0,   "USB PD 3.0",    "USB PD 3.0 ",                    1790, true,  true,  false, false, false},
    {25, K::Protocol,      800, 0,   "SVI2",          "SVI2 ",                          1780, true,  true,  false, false, false},
    {26, K::Protocol,      750, 0,   "SMBus",         "SMBus ",                         1750, true,  true,  false, false, false},
    {27, K::Protocol,      710, 0,   "PMBus",         "PMBus ",                         1710, true,  true,  false, false, false},
    {28, K::Protocol,      660, 0,   "HIDoverI2C",    "HIDoverI2C ",                    1660, true,  true,  false, false, false},
    {29, K::Protocol,      810, 0,   "MIPI SPMI",     "MIPI SPMI ",                     1810, true,  true,  false, false, false},
};
// clang-format on
} // namespace

const LaTriggerTypeRow &LaTriggerTypes::Row(int type)
{
    // Row 18 serves as the neutral answer: its kind is Unused, its mode ids are 0 and its flags
    // are all false. A caller that must tell a bad type from a real 18 has to ask IsValid itself.
    return IsValid(type) ? kRows[type] : kRows[18];
}

bool LaTriggerTypes::IsValid(int type)
{
    return type >= 0 && type < kCount;
}

const char *LaTriggerTypes::SourceName(int type)
{
    // Points at a string literal, so it stays valid for the whole run and must not be freed.
    return IsValid(type) ? kRows[type].name : nullptr;
}

QString LaTriggerTypes::Text(int type, const char *context)
{
    const char *name = SourceName(type);
    // A null name means the type is out of range, so the row access is already known to be good
    // from here on.
    if (!name)
        return QString();
    // The names of types 0 to 6 are only marked for translation in the table, so the lookup
    // happens on each call and follows the language installed at that moment. If the given context
    // has no entry, Qt returns the source text.
    if (type < kFirstProtocol)
        return QCoreApplication::translate(context, name);
    return QString::fromLatin1(name);
}

int LaTriggerTypes::ProtocolId(int type)
{
    // The value -1 does not prove the type invalid, because rows 3, 18 and 19 carry it too.
    return IsValid(type) ? kRows[type].protocolId : -1;
}

bool LaTriggerTypes::IsSupported(const QList<int> &protocols, int type)
{
    // The range test must come first, since it protects the array access beside it. The offered
    // flag then turns away 18 and 19 before their id of -1 is ever compared with the list.
    if (!IsValid(type) || !kRows[type].offered)
        return false;
    const int id = kRows[type].protocolId;
    // Id 0 passes even with an empty list, as for type 1, while type 7 needs 1640 in it. Ids need
    // not be unique: 1780 is shared by types 23 and 25, so a device listing it gets both. Type 3
    // goes through the same search with -1.
    return id == 0 || protocols.contains(id);
}

bool LaTriggerTypes::RecordsLaChannels(int type)
{
    // Row alone would send a bad type to row 18, whose laChannels is false, so the type is
    // replaced by kNoTrigger beforehand. Type 40 thus gives true, whereas 18 itself is in range
    // and gives false.
    return Row(IsValid(type) ? type : kNoTrigger).laChannels;
}
