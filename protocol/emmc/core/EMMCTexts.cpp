/*
 * Turns small numbers, such as a frame's first byte, a packet-list code, a bus mode or a
 * statistics row id, into fixed texts. The constant arrays are the source; the frame table is
 * composed from the command list and the response types, and the code table takes its middle part
 * from the frame table, so a changed command name shows up in both. Both tables are function-local
 * statics, built by the first call that needs them and shared read-only afterwards. A number
 * outside a table gives an empty text, or null for a row template.
 */
#include "protocol/emmc/core/EMMCTexts.h"

#include <QVector>

#include <cstring>

namespace EMMCTexts {

// CommandNameOf parses the characters at positions 3 and 4, so a named entry must start with "CMD"
// and two digits. The two entries without a number have to stay last, beyond kNamedCommands.
const char *const EMMCCommandListTexts[kCommandListCount] = {
    "CMD00 GO_IDLE_STATE",
    "CMD01 SEND_OP_COND",
    "CMD02 ALL_SEND_CID",
    "CMD03 SET_RELATIVE_ADDR",
    "CMD04 SET_DSR",
    "CMD05 SLEEP_AWAKE",
    "CMD06 SWITCH",
    "CMD07 SELECT/DESELECT_CARD",
    "CMD08 SEND_EXT_CSD",
    "CMD09 SEND_CSD",
    "CMD10 SEND_CID",
    "CMD12 STOP_TRANSMISSION",
    "CMD13 SEND_STATUS",
    "CMD14 BUSTEST_R",
    "CMD15 GO_INACTIVE_STATE",
    "CMD16 SET_BLOCKLEN",
    "CMD17 READ_SINGLE_BLOCK",
    "CMD18 READ_MULTIPLE_BLOCK",
    "CMD19 BUSTEST_W",
    "CMD21 SEND_TUNING_BLOCK",
    "CMD23 SET_BLOCK_COUNT",
    "CMD24 WRITE_BLOCK",
    "CMD25 WRITE_MULTIPLE_BLOCK",
    "CMD26 PROGRAM_CID",
    "CMD27 PROGRAM_CSD",
    "CMD28 SET_WRITE_PROT",
    "CMD29 CLR_WRITE_PROT",
    "CMD30 SEND_WRITE_PROT",
    "CMD31 SEND_WRITE_PROT_TYPE",
    "CMD35 ERASE_GROUP_START",
    "CMD36 ERASE_GROUP_END",
    "CMD38 ERASE",
    "CMD39 FAST_IO",
    "CMD40 GO_IRQ_STATE",
    "CMD42 LOCK_UNLOCK",
    "CMD44 QUEUED_TASK_PARAMS",
    "CMD45 QUEUED_TASK_ADDRESS",
    "CMD46 EXECUTE_READ_TASK",
    "CMD47 EXECUTE_WRITE_TASK",
    "CMD48 CMDQ_TASK_MGMT",
    "CMD49 SET_TIME",
    "CMD53 PROTOCOL_RD",
    "CMD54 PROTOCOL_WR",
    "CMD55 APP_CMD",
    "CMD56 GEN_CMD",
    "Reserved ",
    "Resp without CMD",
};

const char *const EMMCDataKindNames[4] = {"Read", "Write", "Data", "Boot ack"};

const char *const EMMCIndentTexts[8] = {
    "", "  ", "    ", "      ", "        ", "          ", "            ", "              ",
};

const char *const EMMCBusWidthTexts[16] = {
    "1bit", "4bit", "8bit", "", "", "4bit DDR", "HS400", "", "HS400",
    "HS400", "HS400", "HS400", "HS400", "HS400", "HS400", "HS400",
};

// Ids are not positions: the CMD24 row has id 10 yet stands before the CMD25 row with id 8, which
// is why lookups go through StatTemplateOf.
const EMMCStatTemplate EMMCStatTemplates[14] = {
    {CmdRow, "CMD"},
    {CommandChildRow, "CMD0"},
    {DataRow, "DATA"},
    {ReadRow, "Read"},
    {WriteRow, "Write"},
    {WriteSectors24Row, "Write SC of CMD24"},
    {WriteSectors25Row, "Write SC of CMD25"},
    {ReadSectors17Row, "Read SC of CMD17"},
    {ReadSectors18Row, "Read SC of CMD18"},
    {ErrorRow, "ERROR"},
    {Crc7Row, "CRC7"},
    {Crc16Row, "CRC16"},
    {ReadCrc16Row, "Read CRC16"},
    {WriteCrc16Row, "Write CRC16"},
};

const char *const EMMCFilterRespTexts[6] = {"R1", "R2", "R3", "R4", "R5", "R1b"};
const char *const EMMCFilterDataTexts[2] = {"Write", "Read"};
const char *const EMMCFilterCrcTexts[2] = {"CRC7", "CRC16"};
const char *const EMMCFilterOtherTexts[2] = {"VCC", "BUSY"};

namespace {

// The response type after command n.
const char *ResponseTypeOf(int n)
{
    // The frame table needs an answer for each index from 0 to 63, so commands without a listed
    // type, such as 0, 4 and 15, fall to the default.
    switch (n) {
    case 3: case 8: case 13: case 14: case 16: case 17: case 18: case 19: case 21: case 23: case 24:
    case 25: case 26: case 27: case 30: case 31: case 35: case 36: case 42: case 44: case 45: case 46:
    case 47: case 49: case 53: case 54: case 55: case 56:
        return "R1";
    case 5: case 6: case 7: case 12: case 28: case 29: case 38: case 48:
        return "R1B";
    case 2: case 9: case 10:
        return "R2";
    case 1:
        return "R3";
    case 39:
        return "R4";
    case 40:
        return "R5";
    default:
        return "Reserved";
    }
}

// The named command of an index in the command list, or null.
const char *CommandNameOf(int n)
{
    for (int i = 0; i < kNamedCommands; ++i) {
        const char *t = EMMCCommandListTexts[i];
        // For "CMD17 READ_SINGLE_BLOCK" the characters '1' and '7' give 1 * 10 + 7 = 17.
        if ((t[3] - '0') * 10 + (t[4] - '0') == n)
            return t;
    }
    return nullptr;
}

QString TwoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

const QVector<QString> &FrameTable()
{
    static const QVector<QString> table = [] {
        QVector<QString> t(kFrameTextCount);
        for (int n = 0; n < 64; ++n) {
            t[n] = QStringLiteral("RESP") + TwoDigits(n) + QLatin1Char(' ') + QLatin1String(ResponseTypeOf(n));
            const char *name = CommandNameOf(n);
            // A null name means the number is not in the list: 11 becomes "CMD11 Reserved ".
            t[64 + n] = name ? QString::fromLatin1(name) : QStringLiteral("CMD") + TwoDigits(n) + QStringLiteral(" Reserved ");
        }
        t[128] = QStringLiteral("Resp without CMD");
        // Starts at 1 because slot 128 already holds the text for a response without a command.
        for (int n = 1; n < 64; ++n)
            t[128 + n] = QStringLiteral("ARESP") + TwoDigits(n) + QStringLiteral(" Unknown");
        for (int n = 0; n < 64; ++n)
            t[192 + n] = QStringLiteral("ACMD") + TwoDigits(n) + QStringLiteral(" Unknown");
        return t;
    }();
    return table;
}

const QVector<QString> &CodeTable()
{
    static const QVector<QString> table = [] {
        static const char *const states[11] = {"Idle", "Ready", "Ident", "Stby", "Tran", "Data",
                                               "Rcv",  "Prg",   "Dis",   "Btst", "Slp"};
        static const char *const types[13] = {"Reserved ", "R1", "R2", "R3", "R4",  "R5",
                                              "R6", "R7", "R8", "R9", "R10", "R1b", "Resp without CMD"};
        QVector<QString> t(kCodeTextCount);
        for (int i = 0; i < 11; ++i)
            t[i] = QString::fromLatin1(states[i]);
        t[11] = QStringLiteral("CMD0 GO_PRE_IDLE_STATE");
        t[12] = QStringLiteral("CMD0 BOOT_INITIATION");
        // Frame texts 0-127 move up by 13: first byte 81 (64 + 17) is the CMD17 text and gets code
        // 94. Calling FrameTable() here builds that table first if needed.
        for (int i = 0; i < 128; ++i)
            t[13 + i] = FrameTable()[i];
        // Fills 141-153; codes 154-157 are not assigned and stay empty.
        for (int i = 0; i < 13; ++i)
            t[141 + i] = QString::fromLatin1(types[i]);
        t[158] = QStringLiteral("BUSY START");
        t[159] = QStringLiteral("BUSY END");
        return t;
    }();
    return table;
}

const QString &EmptyText()
{
    // The lookups return references, so the out-of-range text must outlive the call; a temporary
    // would leave a dangling reference.
    static const QString empty;
    return empty;
}

} // namespace

const QString &EMMCFrameTexts(int firstByte)
{
    return firstByte >= 0 && firstByte < kFrameTextCount ? FrameTable()[firstByte] : EmptyText();
}

const QString &EMMCCodeTexts(int code)
{
    return code >= 0 && code < kCodeTextCount ? CodeTable()[code] : EmptyText();
}

QString BusWidthText(int mode)
{
    return mode >= 0 && mode < 16 ? QString::fromLatin1(EMMCBusWidthTexts[mode]) : QString();
}

const EMMCStatTemplate *StatTemplateOf(qint16 id)
{
    for (const EMMCStatTemplate &t : EMMCStatTemplates) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

} // namespace EMMCTexts
