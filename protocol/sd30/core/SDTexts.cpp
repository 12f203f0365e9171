/*
 * Keeps the fixed texts for commands, responses and codes and hands them out by number. On first
 * use the C string tables are joined into lists in which the position of a text is its code, so
 * the order of tables and entries fixes the numbering. TokenCode turns a token's first byte and
 * the application command flag into a position in the frame list, and AppCommandAfter carries that
 * flag from token to token. The lookups return references to shared texts, with one empty text for
 * numbers out of range. The statistics rows and the filter panel's words are separate plain
 * arrays.
 */
#include "protocol/sd30/core/SDTexts.h"

#include <QVector>

namespace SDTexts {

namespace {
// The position is the six-bit index in the first byte of a response. Entry 63 is there because R2
// carries all ones in that place; after an application command the same index means R3, which
// kAppResponseChanges puts in.
const char *const kResponses[64] = {
    "Resp without CMD",
    "  Reserved ",
    "  R2",
    "  R6",
    "  Reserved ",
    "  Reserved for I/O cards",
    "  R1",
    "  R1b",
    "  R7",
    "  R2",
    "  R2",
    "  R1",
    "  R1b",
    "  R1",
    "  Reserved ",
    "  Reserved ",
    "  R1",
    "  R1",
    "  R1",
    "  R1",
    "  R1b",
    "  Reserved ",
    "  R1",
    "  R1",
    "  R1",
    "  R1",
    "  Reserved For Manufacturer",
    "  R1",
    "  R1b",
    "  R1b",
    "  R1",
    "  Reserved ",
    "  R1",
    "  R1",
    "  Reserved ",
    "  Reserved ",
    "  Reserved ",
    "  Reserved ",
    "  R1b",
    "  Reserved ",
    "  Reserved for Security Specification",
    "  R3",
    "  R1",
    "  R1b",
    "  R1 ",
    "  R1 ",
    "  R1 ",
    "  R1 ",
    "  R1 ",
    "  R1 ",
    "  Reserved ",
    "  R1",
    "  Reserved Commands for SDIO",
    "  Reserved Commands for SDIO",
    "  Reserved Commands for SDIO",
    "  R1",
    "  R1",
    "  Reserved ",
    "  R1 ",
    "  R1 ",
    "  Reserved for manufacturer",
    "  Reserved for manufacturer",
    "  Reserved for manufacturer",
    "  R2",
};

// Used in two lists: at 64 to 127 among the frames, and at 0 to 63 among the command names. A
// first byte of 0x51 is 81, so it finds entry 17, CMD17.
const char *const kCommands[64] = {
    "CMD00 GO_IDLE_STATE",
    "CMD01 Reserved ",
    "CMD02 ALL_SEND_CID",
    "CMD03 SEND_RELATIVE_ADDR",
    "CMD04 SET_DSR",
    "CMD05 IO_SEND_OP_COND",
    "CMD06 SWITCH_FUNC",
    "CMD07 SELECT/DESELECT_CARD",
    "CMD08 SEND_IF_COND",
    "CMD09 SEND_CSD",
    "CMD10 SEND_CID",
    "CMD11 VOLTAGE_SWITCH",
    "CMD12 STOP_TRANSMISSION",
    "CMD13 SEND_STATUS",
    "CMD14 Reserved ",
    "CMD15 GO_INACTIVE_STATE",
    "CMD16 SET_BLOCKLEN",
    "CMD17 READ_SINGLE_BLOCK",
    "CMD18 READ_MULTIPLE_BLOCK",
    "CMD19 SET_TUNING_PATTERN",
    "CMD20 SPEED_CLASS_CONTROL",
    "CMD21 Reserved ",
    "CMD22 Reserved ",
    "CMD23 SET_BLOCK_COUNT",
    "CMD24 WRITE_BLOCK",
    "CMD25 WRITE_MULTIPLE_BLOCK",
    "CMD26 Reserved for manufacturer",
    "CMD27 PROGRAM_CSD",
    "CMD28 SET_WRITE_PROT",
    "CMD29 CLR_WRITE_PROT",
    "CMD30 SEND_WRITE_PROT",
    "CMD31 Reserved ",
    "CMD32 ERASE_WR_BLK_START",
    "CMD33 ERASE_WR_BLK_END",
    "CMD34 Reserved ",
    "CMD35 Reserved ",
    "CMD36 Reserved ",
    "CMD37 Reserved ",
    "CMD38 ERASE",
    "CMD39 Reserved ",
    "CMD40 Defined by DPS Spec.",
    "CMD41 Reserved ",
    "CMD42 LOCK_UNLOCK",
    "CMD43 Q_MANAGEMENT",
    "CMD44 Q_TASK_INFO_A",
    "CMD45 Q_TASK_INFO_B",
    "CMD46 Q_RD_TASK",
    "CMD47 Q_WR_TASK",
    "CMD48 READ_EXTR_SINGLE ",
    "CMD49 WRITE_EXTR_SINGLE ",
    "CMD50 Reserved ",
    "CMD51 Reserved ",
    "CMD52 IO_RW_DIRECT",
    "CMD53 IO_RW_EXTENDED",
    "CMD54 Reserved for I/O mode",
    "CMD55 APP_CMD",
    "CMD56 GEN_CMD",
    "CMD57 Reserved ",
    "CMD58 READ_EXTR_MULTI",
    "CMD59 WRITE_EXTR_MULTI",
    "CMD60 Reserved ",
    "CMD61 Reserved ",
    "CMD62 Reserved ",
    "CMD63 Reserved ",
};

// The responses to the application commands: those of the commands with
// the same numbers, but for these (R3 answers ACMD41, an application command).
struct AppResponseChange
{
    // The index within the 64 application responses, from 0 to 63; a larger number would fall
    // outside that block.
    int n;
    const char *text;
};
// Indexes not named here keep the response of the ordinary command, such as R1 for 13. The table
// is applied to a copy, so the ordinary responses are unaffected.
const AppResponseChange kAppResponseChanges[] = {
    {0, "  Reserved "},  {43, "  Reserved "}, {44, "  Reserved "}, {45, "  Reserved "},
    {46, "  Reserved "}, {47, "  Reserved "}, {48, "  Reserved "}, {49, "  Reserved "},
    {58, "  Reserved "}, {59, "  Reserved "}, {63, "  R3"},
};

// Takes positions 192 to 255 among the frames and 64 to 127 among the command names, so ACMD41 is
// 233 in the one and 105 in the other.
const char *const kAppCommands[64] = {
    "ACMD00 Reserved ",
    "ACMD01 Reserved ",
    "ACMD02 Reserved ",
    "ACMD03 Reserved ",
    "ACMD04 Reserved ",
    "ACMD05 Reserved ",
    "ACMD06 SET_BUS_WIDTH",
    "ACMD07 Reserved ",
    "ACMD08 Reserved ",
    "ACMD09 Reserved ",
    "ACMD10 Reserved ",
    "ACMD11 Reserved ",
    "ACMD12 Reserved ",
    "ACMD13 SD_STATUS",
    "ACMD14 Reserved for DPS Specfifcation",
    "ACMD15 Reserved for DPS Specfifcation",
    "ACMD16 Reserved for DPS Specfifcation",
    "ACMD17 Reserved ",
    "ACMD18 Reserved for SD security applications",
    "ACMD19 Reserved ",
    "ACMD20 Reserved ",
    "ACMD21 Reserved ",
    "ACMD22 SEND_NUM_WR_BLOCKS",
    "ACMD23 SET_WR_BLK_ERASE_COUNT",
    "ACMD24 Reserved ",
    "ACMD25 Reserved for SD security applications",
    "ACMD26 Reserved for SD security applications",
    "ACMD27 Reserved ",
    "ACMD28 Reserved for DPS Specification",
    "ACMD29 Reserved ",
    "ACMD30 Reserved for Security Specification",
    "ACMD31 Reserved for Security Specification",
    "ACMD32 Reserved for Security Specification",
    "ACMD33 Reserved for Security Specification",
    "ACMD34 Reserved for Security Specification",
    "ACMD35 Reserved for Security Specification",
    "ACMD36 Reserved ",
    "ACMD37 Reserved ",
    "ACMD38 Reserved for SD security applications",
    "ACMD39 Reserved ",
    "ACMD40 Reserved ",
    "ACMD41 SD_SEND_OP_COND",
    "ACMD42 SET_CLR_CARD_DETECT",
    "ACMD43 Reserved ",
    "ACMD44 Reserved ",
    "ACMD45 Reserved ",
    "ACMD46 Reserved ",
    "ACMD47 Reserved ",
    "ACMD48 Reserved ",
    "ACMD49 Reserved ",
    "ACMD50 Reserved ",
    "ACMD51 SEND_SCR",
    "ACMD52 Reserved for Security Specification",
    "ACMD53 Reserved ",
    "ACMD54 Reserved ",
    "ACMD55 Not exist",
    "ACMD56 Reserved for Security Specification",
    "ACMD57 Reserved for Security Specification",
    "ACMD58 Reserved for Security Specification",
    "ACMD59 Reserved for Security Specification",
    "ACMD60 Reserved ",
    "ACMD61 Reserved ",
    "ACMD62 Reserved ",
    "ACMD63 Reserved ",
};

// Response types, data kinds and events, in the order the code texts
// take them.
const char *const kResponseTypes[] = {
    "Reserved ", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R1b", "Resp without CMD"};
// Codes 142 to 144, after the 13 response types at 129 to 141. An entry added to an earlier table
// would move these and all later codes.
const char *const kDataKinds[] = {"Write", "Read", "Data"};
// Codes 145 to 150, the last of the code list.
const char *const kEvents[] = {"BUSY START",    "BUSY END",        "INTERRUPT START",
                               "INTERRUPT END", "READ_WAIT START", "READ_WAIT END"};
// Indexed by the width code itself. Codes 3, 4 and 7 have an empty text, which keeps the DDR
// widths at 5 and 6.
const char *const kBusWidths[8] = {"1bit", "4bit", "8bit", "", "", "4bit DDR", "8bit DDR", ""};

// Searched by id, so the order of the rows has no effect on the result as long as an id occurs
// once.
const StatTemplate kStatTemplates[] = {
    {CmdRow, "CMD"},
    {CommandChildRow, "CMD0"},
    {DataRow, "DATA"},
    {ReadRow, "Read"},
    {WriteRow, "Write"},
    {WriteSectorsRow, "Write SC of CMD25"},
    {ReadSectorsRow, "Read SC of CMD18"},
    {ErrorRow, "ERROR"},
    {Crc7Row, "CRC7"},
    {Crc16Row, "CRC16"},
    {ReadCrc16Row, "Read CRC16"},
    {WriteCrc16Row, "Write CRC16"},
};

// The array length is taken from the type, so a table is copied whole and no count can go out of
// step. A plain pointer would not compile.
template <int N> void Append(QVector<QString> &out, const char *const (&texts)[N])
{
    for (const char *t : texts)
        out.append(QString::fromLatin1(t));
}

// All lists are filled in the constructor and then read through a const reference, so references
// to their texts stay valid.
struct Tables
{
    QVector<QString> frames;
    QVector<QString> commandNames;
    QVector<QString> codes;
    QVector<QString> busWidths;
    // What At returns for a number outside a list; it has to live here because the lookups return
    // references.
    QString empty;

    // The order of the steps is the numbering of the codes. Frames end up as responses 0-63,
    // commands 64-127, application responses 128-191 and application commands 192-255.
    Tables()
    {
        Append(frames, kResponses);
        Append(frames, kCommands);
        for (int n = 0; n < 64; ++n)
            frames.append(frames[n]);
        // Has to follow the copy above, since it overwrites entries that exist only from then on.
        for (const AppResponseChange &c : kAppResponseChanges)
            frames[128 + c.n] = QString::fromLatin1(c.text);
        Append(frames, kAppCommands);
        Append(commandNames, kCommands);
        Append(commandNames, kAppCommands);
        // Position 128, one past the last application command, names a command that has no number
        // of its own.
        commandNames.append(QStringLiteral("Reserved "));
        // Code 0 is the empty text, which shifts the names by one: CMD17 has code 18, ACMD41 has
        // 106.
        codes.append(QString());
        // Stops before the extra "Reserved " at 128; code 129 is the first response type instead,
        // which happens to have the same text.
        for (int i = 0; i < 128; ++i)
            codes.append(commandNames[i]);
        Append(codes, kResponseTypes);
        Append(codes, kDataKinds);
        Append(codes, kEvents);
        Append(busWidths, kBusWidths);
    }
};

const Tables &Texts()
{
    // Built at the first lookup and kept for the rest of the run; the language makes this first
    // construction safe between threads.
    static const Tables tables;
    return tables;
}

const QString &At(const QVector<QString> &list, int i)
{
    // Negative numbers and numbers past the end give the shared empty text, so callers need no
    // range test of their own.
    return i >= 0 && i < list.size() ? list[i] : Texts().empty;
}
} // namespace

const QString &FrameText(int code)
{
    // Takes the result of TokenCode, whose range 0 to 255 matches the 256 frames exactly.
    return At(Texts().frames, code);
}

const QString &CommandNameText(int index)
{
    // 0 to 63 are commands, 64 to 127 application commands and 128 is "Reserved ". These are not
    // the numbers CodeText takes, which are one higher.
    return At(Texts().commandNames, index);
}

const QString &CodeText(int code)
{
    return At(Texts().codes, code);
}

const QString &BusWidthText(int code)
{
    return At(Texts().busWidths, code);
}

int TokenCode(quint8 firstByte, bool appCommand)
{
    // Responses start with 0x00 to 0x3F and commands with 0x40 to 0x7F, so adding 128 selects the
    // application half of the frame list. 0x69 with the flag gives 233, ACMD41; without it 105,
    // CMD41. The mask keeps larger first bytes within 0 to 255.
    return (firstByte + (appCommand ? 128 : 0)) & 0xFF;
}

// Gives the flag for the next token from the code of this one. A run of CMD55 and ACMD41: the
// response 55 sets it, the command then reads as 233 and keeps it, and the R3 at 191 clears it.
bool AppCommandAfter(int code, bool appCommand)
{
    // 55 is the response to CMD55, not the command, which has code 119 and leaves the flag off.
    if (code == 55)
        return true;
    // An application command keeps the flag so that its response is also looked up in the
    // application half.
    if (code >= 192)
        return appCommand;
    return false;
}

const StatTemplate *StatTemplateOf(qint16 id)
{
    for (const StatTemplate &t : kStatTemplates) {
        if (t.id == id)
            return &t;
    }
    // Ids without a template give null, so the result has to be tested before use. Otherwise it
    // points into a constant table and is not to be freed.
    return nullptr;
}

} // namespace SDTexts

namespace SDTexts {

// One-digit application command numbers here ("ACMD6"), unlike the rows'
// names; the filter reads them by its command key rule.
const char *const SDCommandListTexts[53] = {
    "CMD00 GO_IDLE_STATE",
    "CMD02 ALL_SEND_CID",
    "CMD03 SEND_RELATIVE_ADDR",
    "CMD04 SET_DSR",
    "CMD05 IO_SEND_OP_COND",
    "CMD06 SWITCH_FUNC",
    "CMD07 SELECT/DESELECT_CARD",
    "CMD08 SEND_IF_COND",
    "CMD09 SEND_CSD",
    "CMD10 SEND_CID",
    "CMD11 VOLTAGE_SWITCH",
    "CMD12 STOP_TRANSMISSION",
    "CMD13 SEND_STATUS",
    "CMD15 GO_INACTIVE_STATE",
    "CMD16 SET_BLOCKLEN",
    "CMD17 READ_SINGLE_BLOCK",
    "CMD18 READ_MULTIPLE_BLOCK",
    "CMD19 SET_TUNING_PATTERN",
    "CMD20 SPEED_CLASS_CONTROL",
    "CMD23 SET_BLOCK_COUNT",
    "CMD24 WRITE_BLOCK",
    "CMD25 WRITE_MULTIPLE_BLOCK",
    "CMD27 PROGRAM_CSD",
    "CMD28 SET_WRITE_PROT",
    "CMD29 CLR_WRITE_PROT",
    "CMD30 SEND_WRITE_PROT",
    "CMD32 ERASE_WR_BLK_START",
    "CMD33 ERASE_WR_BLK_END",
    "CMD38 ERASE",
    "CMD40 Defined by DPS Spec.",
    "CMD42 LOCK_UNLOCK",
    "CMD43 Q_MANAGEMENT",
    "CMD44 Q_TASK_INFO_A",
    "CMD45 Q_TASK_INFO_B",
    "CMD46 Q_RD_TASK",
    "CMD47 Q_WR_TASK",
    "CMD48 READ_EXTR_SINGLE ",
    "CMD49 WRITE_EXTR_SINGLE ",
    "CMD52 IO_RW_DIRECT",
    "CMD53 IO_RW_EXTENDED",
    "CMD55 APP_CMD",
    "CMD56 GEN_CMD",
    "CMD58 READ_EXTR_MULTI",
    "CMD59 WRITE_EXTR_MULTI",
    "ACMD6 SET_BUS_WIDTH",
    "ACMD13 SD_STATUS",
    "ACMD22 SEND_NUM_WR_BLOCKS",
    "ACMD23 SET_WR_BLK_ERASE_COUNT",
    "ACMD41 SD_SEND_OP_COND",
    "ACMD42 SET_CLR_CARD_DETECT",
    "ACMD51 SEND_SCR",
    "Reserved ",
    "Resp without CMD",
};
// The words are the panel's box texts, translated in its context.
const char *const SDFilterRespTexts[6] = {
    QT_TRANSLATE_NOOP("SD30FilterWidget", "R1"), QT_TRANSLATE_NOOP("SD30FilterWidget", "R2"),
    QT_TRANSLATE_NOOP("SD30FilterWidget", "R3"), QT_TRANSLATE_NOOP("SD30FilterWidget", "R6"),
    QT_TRANSLATE_NOOP("SD30FilterWidget", "R7"), QT_TRANSLATE_NOOP("SD30FilterWidget", "R1b"),
};
// QT_TRANSLATE_NOOP leaves the plain English word in the array and only marks it for the
// translation tools. The word changes language only when it is looked up with the same context at
// display time.
const char *const SDFilterDataTexts[2] = {
    QT_TRANSLATE_NOOP("SD30FilterWidget", "Write"),
    QT_TRANSLATE_NOOP("SD30FilterWidget", "Read"),
};
const char *const SDFilterCrcTexts[2] = {
    QT_TRANSLATE_NOOP("SD30FilterWidget", "CRC7"),
    QT_TRANSLATE_NOOP("SD30FilterWidget", "CRC16"),
};
// The last three are the leading words of the START and END pairs in kEvents; "VCC" has no event
// text there.
const char *const SDFilterOtherTexts[4] = {
    QT_TRANSLATE_NOOP("SD30FilterWidget", "VCC"),
    QT_TRANSLATE_NOOP("SD30FilterWidget", "BUSY"),
    QT_TRANSLATE_NOOP("SD30FilterWidget", "INTERRUPT"),
    QT_TRANSLATE_NOOP("SD30FilterWidget", "READ_WAIT"),
};

} // namespace SDTexts
