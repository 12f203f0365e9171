/*
 * Decodes the argument of an SD command into text, mostly one line for each field. The dispatcher
 * looks for a known command name inside the row's name and passes the raw bytes to that command's
 * decoder. Apart from the RCA decoder, the decoders defined here first extract the 32-bit
 * argument, then cut fields out of it by bit position and join the finished lines. They return an
 * empty string when the bytes are too few to hold an argument. They keep nothing between calls but
 * constant texts, so they may be called directly and in any order.
 */
#include "protocol/sd30/core/SDCommandArgTexts.h"

#include "protocol/sd30/core/SDIOArgTexts.h"
#include "protocol/sd30/core/SDRegisterLines.h"

using namespace SDRegisterLines;

namespace SDCommandArgLines {
namespace {

// One text for a one-bit field, by the bit.
const QString &OfBit(const QString (&texts)[2], quint32 bit)
{
    // Masking keeps the index at 0 or 1 whatever the caller passes. The result refers into the
    // caller's array, so that array must outlive the use of the text; the callers here pass static
    // ones.
    return texts[bit & 1];
}

// The function texts of the six CMD6 groups, group 1 first.
const QString (&SwitchGroups())[6][16]
{
    // Declared before the table because the table copies both texts while it is being built.
    static const QString reserved = QStringLiteral("Reserved");
    static const QString none = QStringLiteral("No influence");
    // Indexed by group minus one, then by the four-bit function number. Entry 15 is "No influence"
    // in all six groups, and the CMD6 decoder relies on entries 14 and 15 to decide which groups
    // to leave out.
    static const QString groups[6][16] = {
        {QStringLiteral("SDR12"), QStringLiteral("SDR25"), QStringLiteral("SDR50"), QStringLiteral("SDR104"),
         QStringLiteral("DDR50"), reserved, reserved, reserved, reserved, reserved, reserved, reserved,
         reserved, reserved, reserved, none},
        {QStringLiteral("Default"), QStringLiteral("For eC"), reserved, QStringLiteral("OTP"),
         QStringLiteral("ASSD"), reserved, reserved, reserved, reserved, reserved, reserved, reserved,
         QStringLiteral("(eSD)"), reserved, QStringLiteral("Vendor Specific"), none},
        {QStringLiteral("Type_B"), QStringLiteral("Type_A"), QStringLiteral("Type_C"), QStringLiteral("Type_D"),
         reserved, reserved, reserved, reserved, reserved, reserved, reserved, reserved, reserved, reserved,
         reserved, none},
        {QStringLiteral("200mA"), QStringLiteral("400mA"), QStringLiteral("600mA"), QStringLiteral("800mA"),
         reserved, reserved, reserved, reserved, reserved, reserved, reserved, reserved, reserved, reserved,
         reserved, none},
        {QStringLiteral("Default"), reserved, reserved, reserved, reserved, reserved, reserved, reserved,
         reserved, reserved, reserved, reserved, reserved, reserved, reserved, none},
        {QStringLiteral("Default"), reserved, reserved, reserved, reserved, reserved, reserved, reserved,
         reserved, reserved, reserved, reserved, reserved, reserved, reserved, none},
    };
    return groups;
}

// The nine OCR voltage windows of bits 23 down to 15.
const QString (&VoltageLabels())[9]
{
    // The order is tied to the loop in the ACMD41 decoder: entry i belongs to bit 23 - i, so entry
    // 0 is bit 23 and entry 8 is bit 15.
    static const QString labels[9] = {
        QStringLiteral(" [23] 3.5-3.6= "), QStringLiteral(" [22] 3.4-3.5= "), QStringLiteral(" [21] 3.3-3.4= "),
        QStringLiteral(" [20] 3.2-3.3= "), QStringLiteral(" [19] 3.1-3.2= "), QStringLiteral(" [18] 3.0-3.1= "),
        QStringLiteral(" [17] 2.9-3.0= "), QStringLiteral(" [16] 2.8-2.9= "), QStringLiteral(" [15] 2.7-2.8= "),
    };
    return labels;
}

using ArgDecoder = QString (*)(const QByteArray &raw);

// Pairs a piece of text to find in a row's name with the decoder for it. The numbers are written
// with two digits, so a name has to say CMD06, not CMD6, to match.
struct DispatchRow
{
    const char *command;
    ArgDecoder decoder;
};

// Application commands first: every ACMD name also holds the text of the
// CMD with its number. Within the rest the order only matters where a
// command's text could stand inside another name, which none does.
const DispatchRow kDispatch[] = {
    {"ACMD42", SD30CardDetectArgText},
    {"ACMD41", SD30OpCondArgText},
    {"ACMD23", SD30EraseCountArgText},
    {"ACMD06", SD30BusWidthArgText},
    {"CMD56", SD30GenCmdArgText},
    {"CMD55", SD30RcaArgText},
    {"CMD53", SD30Cmd53ArgText},
    {"CMD52", SD30Cmd52ArgText},
    {"CMD43", SD30QueueManagementArgText},
    {"CMD44", SD30TaskInfoArgText},
    {"CMD45", SD30TaskStartAddressArgText},
    {"CMD46", SD30TaskIdArgText},
    {"CMD47", SD30TaskIdArgText},
    {"CMD48", SD30ExtRegReadArgText},
    {"CMD49", SD30ExtRegWriteArgText},
    {"CMD58", SD30ExtRegMultiArgText},
    {"CMD59", SD30ExtRegMultiArgText},
    {"CMD33", SD30DataAddressArgText},
    {"CMD32", SD30DataAddressArgText},
    {"CMD30", SD30WriteProtectAddressArgText},
    {"CMD29", SD30DataAddressArgText},
    {"CMD28", SD30DataAddressArgText},
    {"CMD25", SD30DataAddressArgText},
    {"CMD24", SD30DataAddressArgText},
    {"CMD23", SD30BlockCountArgText},
    {"CMD20", SD30SpeedClassArgText},
    {"CMD18", SD30DataAddressArgText},
    {"CMD17", SD30DataAddressArgText},
    {"CMD16", SD30BlockLengthArgText},
    {"CMD15", SD30RcaArgText},
    {"CMD13", SD30RcaArgText},
    {"CMD10", SD30RcaArgText},
    {"CMD09", SD30RcaArgText},
    {"CMD08", SD30IfCondArgText},
    {"CMD07", SD30RcaArgText},
    {"CMD06", SD30SwitchFuncArgText},
    {"CMD05", SD30IoOpCondArgText},
    {"CMD04", SD30DsrArgText},
};

} // namespace
} // namespace SDCommandArgLines

using namespace SDCommandArgLines;

// Needs five bytes: the first byte of the token and the four argument bytes after it. The output
// is cleared before the check, so a caller that gets false still holds a defined value, 0.
bool SD30CommandArgument(const QByteArray &raw, quint32 &arg)
{
    arg = 0;
    if (raw.size() < 5)
        return false;
    arg = quint32(Bits(raw, 1, 32, 31, 0));
    return true;
}

// Both bounds are inclusive, and an impossible range gives 0 instead of an undefined shift. For
// the argument 0x000001AA, bits 11 to 8 give a width of 4, a mask of 0xF and the value 1; bits 7
// to 0 give 0xAA.
quint32 SD30ArgBits(quint32 arg, int high, int low)
{
    if (low < 0 || high < low || high > 31)
        return 0;
    const int width = high - low + 1;
    // A full 32-bit field needs its own mask, because shifting a 32-bit value by 32 is undefined
    // in C++.
    const quint32 mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    return (arg >> low) & mask;
}

const QString &SD30SupportText(quint32 bit)
{
    static const QString texts[2] = {QStringLiteral("not support"), QStringLiteral("support")};
    return OfBit(texts, bit);
}

// Groups count from 1 as in the CMD6 labels, functions from 0. Numbers outside the table give an
// empty text; it is static, so the returned reference stays valid.
const QString &SD30SwitchFunctionText(int group, int function)
{
    static const QString empty;
    if (group < 1 || group > 6 || function < 0 || function > 15)
        return empty;
    return SwitchGroups()[group - 1][function];
}

// Reads bytes 1 and 2 directly instead of asking for the whole argument, so a token cut short
// after two bytes still gives a line, with the missing low byte shown as 0. The high byte comes
// first: 12h then 34h is the address 1234h.
QString SD30RcaArgText(const QByteArray &raw)
{
    if (raw.size() < 2)
        return QString();
    const quint8 high = quint8(raw[1]);
    const quint8 low = raw.size() > 2 ? quint8(raw[2]) : 0;
    return Fill("%1%2%3%4\n", {QStringLiteral(" [31:16] RCA= "), Hex(high, 2), Hex(low, 2), kH});
}

// Just the upper half of the argument is used: 0x04040000 gives 1028, and the lower 16 bits are
// ignored.
QString SD30DsrArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return LineV(QStringLiteral(" [31:16] DSR= "), Dec(SD30ArgBits(a, 31, 16)));
}

// The argument 0x80FFFFF1 has bit 31 set and gives "Switch function"; groups 6 to 2 hold 0xF and
// leave no line, and group 1 holds 1, which is SDR25.
QString SD30SwitchFuncArgText(const QByteArray &raw)
{
    static const QString modes[2] = {QStringLiteral("Check function"), QStringLiteral("Switch function")};
    static const QString labels[6] = {
        QStringLiteral(" [3:0] group 1 Access mode= "),      QStringLiteral(" [7:4] group 2 Command system= "),
        QStringLiteral(" [11:8] group 3 Driver Strength= "), QStringLiteral(" [15:12] group 4 Current Limit= "),
        QStringLiteral(" [19:16] group 5= "),                QStringLiteral(" [23:20] group 6= "),
    };
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    const quint32 mode = SD30ArgBits(a, 31, 31);
    QString out = LineT(QStringLiteral(" [31] Mode= "), OfBit(modes, mode), mode);
    // Runs from group 6 down so that the lines follow the argument from its high bits to its low
    // ones. Group 6 starts at bit 20 and group 1 at bit 0.
    for (int group = 6; group >= 1; --group) {
        const int low = (group - 1) * 4;
        const quint32 function = SD30ArgBits(a, low + 3, low);
        // The test that follows compares texts, not numbers. Function 5 of group 1 therefore
        // leaves no line either, as it reads "Reserved" just like that group's function 0xE.
        const QString &text = SD30SwitchFunctionText(group, int(function));
        // A selection that reads like "leave the group as it is" says nothing.
        if (text == SD30SwitchFunctionText(group, 0xE) || text == SD30SwitchFunctionText(group, 0xF))
            continue;
        out += LineG(labels[group - 1], text, function, 1);
    }
    return out;
}

// For the common argument 0x000001AA the lines show a supply voltage of 1 and a check pattern of
// 170, the decimal form of 0xAA.
QString SD30IfCondArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return LineV(QStringLiteral(" [11:8] supply voltage(VHS)= "), Dec(SD30ArgBits(a, 11, 8)))
           + LineV(QStringLiteral(" [7:0] check pattern= "), Dec(SD30ArgBits(a, 7, 0)));
}

QString SD30BlockLengthArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return LineV(QStringLiteral(" [31:0] Block length= "), Dec(a));
}

// Shared by several read, write, erase and write-protect commands. Whether the number counts bytes
// or 512-byte blocks depends on the card's capacity class, which the argument does not tell, so it
// is shown as it came.
QString SD30DataAddressArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return LineH(QStringLiteral(" [31:0] Data address= "), a, 8);
}

QString SD30SpeedClassArgText(const QByteArray &raw)
{
    static const QString start = QStringLiteral(" [31:28] SCC= Start Recording");
    static const QString dir = QStringLiteral(" [31:28] SCC= Create DIR");
    static const QString endStay = QStringLiteral(" [31:28] SCC= End Recording without Move");
    static const QString endMove = QStringLiteral(" [31:28] SCC= End Recording with Move");
    static const QString reserved = QStringLiteral(" [31:28] SCC= Reserved");
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    const quint32 scc = SD30ArgBits(a, 31, 28);
    // Values 4 to 15 share the reserved text, and the number passed along with it tells them
    // apart. An argument of 0x20000000 gives 2, the end of a recording without a move.
    const QString &lead = scc == 0 ? start : scc == 1 ? dir : scc == 2 ? endStay : scc == 3 ? endMove : reserved;
    return LineS(lead, scc, 1);
}

// Takes all 32 bits as the count, unlike ACMD23, whose count has 23 bits. The dispatch table must
// therefore test ACMD23 first, since that name also contains CMD23.
QString SD30BlockCountArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return LineV(QStringLiteral(" [31:0] Block count= "), Dec(a));
}

QString SD30WriteProtectAddressArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return LineH(QStringLiteral(" [31:0] Write protect Data address= "), a, 8);
}

// The direction is seen from the host: bit 0 set means that data is read from the card.
QString SD30GenCmdArgText(const QByteArray &raw)
{
    static const QString leads[2] = {QStringLiteral(" [0] RD/WR= writing data"),
                                     QStringLiteral(" [0] RD/WR= reading data")};
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    const quint32 bit = SD30ArgBits(a, 0, 0);
    return LineL(OfBit(leads, bit), bit);
}

QString SD30BusWidthArgText(const QByteArray &raw)
{
    static const QString leads[4] = {
        QStringLiteral(" [1:0] bus width= 1bit"), QStringLiteral(" [1:0] bus width= Reserved"),
        QStringLiteral(" [1:0] bus width= 4bits"), QStringLiteral(" [1:0] bus width= Reserved")};
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    // A two-bit value cannot exceed 3, so it indexes the four texts without a check. The value 2
    // means four bits; 1 and 3 are reserved.
    const quint32 width = SD30ArgBits(a, 1, 0);
    return LineL(leads[width], width);
}

// Bits 31 to 23 are left out of the count: 0x00800010 still reads as 16 blocks.
QString SD30EraseCountArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return LineV(QStringLiteral(" [22:0] Number of block= "), Dec(SD30ArgBits(a, 22, 0)));
}

QString SD30OpCondArgText(const QByteArray &raw)
{
    static const QString capacity[2] = {QStringLiteral("standard  capacity"), QStringLiteral("high capacity")};
    static const QString power[2] = {QStringLiteral("100mA"), QStringLiteral("150mA")};
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    const quint32 hcs = SD30ArgBits(a, 30, 30);
    const quint32 xpc = SD30ArgBits(a, 28, 28);
    QString out = LineT(QStringLiteral(" [30] HCS= "), OfBit(capacity, hcs), hcs)
                  + LineT(QStringLiteral(" [28] XPC= "), OfBit(power, xpc), xpc)
                  + LineV(QStringLiteral(" [24] S18R= "), Dec(SD30ArgBits(a, 24, 24)));
    // One line for each voltage window, whether its bit is set or not. The argument 0x40300000
    // gives high capacity, 100mA and S18R 0, then "support" for bits 21 and 20 (3.2 to 3.4 V) and
    // "not support" for the other seven.
    for (int i = 0; i < 9; ++i) {
        const quint32 bit = SD30ArgBits(a, 23 - i, 23 - i);
        out += LineT(VoltageLabels()[i], SD30SupportText(bit), bit);
    }
    return out;
}

QString SD30CardDetectArgText(const QByteArray &raw)
{
    static const QString texts[2] = {QStringLiteral("Disconnect the resistor"),
                                     QStringLiteral("Connect the resistor")};
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    const quint32 bit = SD30ArgBits(a, 0, 0);
    return LineT(QStringLiteral(" [0] Set_cd= "), OfBit(texts, bit), bit);
}

// The first row whose text occurs in the name wins, so the order of the table is part of the
// logic. An empty result can mean a command without a row as well as bytes too short to decode;
// callers cannot tell the two apart.
QString SD30CommandArgText(const QString &name, const QByteArray &raw)
{
    for (const DispatchRow &row : kDispatch) {
        if (name.contains(QLatin1String(row.command)))
            return row.decoder(raw);
    }
    return QString();
}
