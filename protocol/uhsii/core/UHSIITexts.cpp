/*
 * Holds the constant name tables of the UHS-II report and the few functions that pick from them. A
 * register name takes two steps: LastAddressIndex searches a list of last addresses, and the index
 * it returns selects the entry of the matching name table, so both arrays of a pair must keep the
 * same length and order. The other name tables are indexed directly by a code, without a bounds
 * check of their own. RawDataHighlights and UHSIIFieldName cope with out-of-range input
 * themselves.
 */
#include "protocol/uhsii/core/UHSIITexts.h"

#include "protocol/uhsii/core/UHSIILayout.h"

namespace UHSIITexts {

const char *const UHSIIPacketTypeNames[16] = {
    "CCMD (SD-TRAN)",     "DCMD (SD-TRAN)",     "RES (SD-TRAN)",      "DATA (SD-TRAN)",
    "Reserved (SD-TRAN)", "Reserved (SD-TRAN)", "Reserved (SD-TRAN)", "Reserved (SD-TRAN)",
    "CCMD (Native)",      "DCMD (Native)",      "RES (Native)",       "DATA (Native)",
    "Reserved (Native)",  "Reserved (Native)",  "Reserved (Native)",  "MSG (Native)",
};

const char *const ReadWriteNames[2] = {"Read", "Write"};
const char *const DcmdDuplexNames[2] = {"FD mode", "2L-HD mode"};
const char *const DcmdLengthNames[2] = {"Length is not specified", "Length is specified"};
const char *const DcmdUnitNames[2] = {"Block mode", "Byte mode"};
const char *const DcmdAddressNames[2] = {"Increment address", "Fixed address"};
const char *const ResErrorCodeNames[8] = {"", "COND_ERR", "ARG_ERR", "GEN_ERR", "", "", "", ""};
const char *const MsgCategoryNames[8] = {"LMSG", "Reserved", "Reserved", "INT", "AMSG", "INT", "INT", "INT"};
const char *const MsgIndexNames[16] = {
    "FCREQ",    "FCRDY",    "STAT",     "INT",      "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
};
const char *const ResponseTypeNames[9] = {"--", "R1", "R1b",      "R2 (CID)", "R3",
                                          "R6", "R7", "R2 (CID)", "R2 (CSD)"};

const char *const ConfigRegisterNames[10] = {
    "Generic Capabilities Register",
    "PHY Capabilities Register",
    "LINK/TRAN Capabilities Register",
    "Reserved for Capabilities Register",
    "Generic Settings Register",
    "PHY Settings Register",
    "LINK/TRAN Settings Register",
    "Reserved",
    "Preset Register",
    "Reserved",
};
// Must stay ascending, because the search stops at the first match. Address 8 passes 1, 3, 5 and 7
// and stops at 9, index 4, the Generic Settings Register.
const quint16 ConfigRegisterLastAddresses[10] = {1, 3, 5, 7, 9, 11, 13, 63, 65, 255};
const char *const IntRegisterNames[3] = {"INT Enable", "INT Status", "Reserved"};
// Has no lower bound: any address up to 256 gives index 0, so addresses that belong to the
// configuration list have to be sorted out before this list is searched.
const quint16 IntRegisterLastAddresses[3] = {256, 257, 383};
const char *const TransAbortRegisterNames[2] = {"Status in TRANS_ABORT", "Reserved"};
const quint16 TransAbortRegisterLastAddresses[2] = {384, 511};
const char *const CommandRegisterNames[6] = {
    "FULL_RESET", "GO_DORMANT_STATE", "DEVICE_INIT", "ENUMERATE", "TRANS_ABORT", "Reserved",
};
const quint16 CommandRegisterLastAddresses[6] = {512, 513, 514, 515, 516, 767};

int LastAddressIndex(const quint16 *lastAddresses, int count, int address)
{
    for (int i = 0; i < count; ++i) {
        if (address <= int(lastAddresses[i]))
            return i;
    }
    // Not a usable index; the caller has to test for it before reading a name table.
    return -1;
}

// Each row sits at the index equal to its code. Code 6 is 0110 in binary: duplex 0, length 1, byte
// mode 1, address bit 0, hence "FD mode, TLEN, Byte Mode".
const DcmdModeText DcmdModeTexts[16] = {
    {0, "FD mode, No TLEN, Block Mode, Memory Access"},
    {1, "DCMD cannot access I/O space in Version 1.00"},
    {2, "TLEN shall be specified in Byte Mode"},
    {3, "TLEN shall be specified in Byte Mode"},
    {4, "FD mode, TLEN, Block Mode, Memory Access"},
    {5, "DCMD cannot access I/O space in Version 1.00"},
    {6, "FD mode, TLEN, Byte Mode, Memory Access"},
    {7, "DCMD cannot access I/O space in Version 1.00"},
    {8, "2L-HD mode, No TLEN, Block Mode, Memory Access"},
    {9, "DCMD cannot access I/O space in Version 1.00"},
    {10, "TLEN shall be specified in Byte Mode"},
    {11, "TLEN shall be specified in Byte Mode"},
    {12, "2L-HD mode, TLEN, Block Mode, Memory Access"},
    {13, "DCMD cannot access I/O space in Version 1.00"},
    {14, "Byte Mode is not available in 2L-HD mode"},
    {15, "Byte Mode is not available in 2L-HD mode"},
};

QVector<DumpRange> RawDataHighlights(int packetBytes)
{
    QVector<DumpRange> ranges(4);
    ranges[0] = {0, 1, QColor(), QColor(0xE0, 0xFF, 0xFF)};
    ranges[1] = {2, 3, QColor(), QColor(0xC8, 0xFF, 0xFF)};
    // Packets too short for a CRC get an empty range rather than one that
    // ends the list early.
    const int bytes = qMax(0, packetBytes);
    // Both bounds are inclusive: a packet of 64 bytes gets 62 to 63, an empty one 0 to -1.
    ranges[2] = {qMax(0, bytes - 2), bytes - 1, QColor(), QColor(0xE0, 0xFF, 0xE0)};
    ranges[3] = DumpRange();
    return ranges;
}

const char *const RowKindNames[24] = {
    "---",  "STB.H",  "STB.L",   "SYN",     "BSYN",    "DIR",    "LIDL",    "DIDL",
    "SDB",  "EDB",    "SOP",     "EOP",     "CCMD(N)", "DCMD(N)", "RES(N)", "DATA(N)",
    "MSG(N)", "CCMD(S)", "DCMD(S)", "RES(S)", "DATA(S)", "MSG(S)", "Test Mode", "Reserved",
};

} // namespace UHSIITexts

QString UHSIIFieldName(qint64 code)
{
    // Code 0x8C loses its error mark and becomes 12, "CCMD(N)". The sign is tested on the code
    // because a negative kind would pass the upper bound and index in front of the table.
    const qint64 kind = code & ~qint64(UHSIILayout::kKindErrorMark);
    if (code < 0 || code > 0xFF || kind >= UHSIILayout::kRowKindTexts)
        return QString();
    return QString::fromLatin1(UHSIITexts::RowKindNames[kind]);
}
