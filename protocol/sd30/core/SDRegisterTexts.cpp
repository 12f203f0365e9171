/*
 * Turns the 16 register bytes of an R2 token into one text, from the structure version in bits
 * 127..126 down to the end bit. SD30CsdText picks a label set by that version, reads fields
 * through one bit-reading lambda and passes them to the line forms of SDRegisterLines or to the
 * local helpers for scaled values, class lists and block lengths. The two versions share one path
 * and branch where the fields, the arithmetic or the letter case of a line differ. The labels are
 * converted on the first call and kept, so calls share constant data and need no order among
 * themselves.
 */
#include "protocol/sd30/core/SDRegisterTexts.h"

#include "protocol/sd30/core/SDRegisterLines.h"

using namespace SDRegisterLines;

namespace {

// The labels of the two structure versions; the 2.0 register has neither
// supply currents nor a size multiplier.
struct CsdLabelSet
{
    // The members have to stay plain text pointers: Label counts them by dividing the struct's
    // size and uses a member's position as its index. Both sets below are filled by position, so a
    // new member needs an entry at the same place in each.
    const char *first, *taac, *nsac, *tranSpeed, *ccc, *readBlLen, *readBlPartial, *writeBlkMisalign,
        *readBlkMisalign, *dsrImp, *cSize, *vddRCurrMin, *vddRCurrMax, *vddWCurrMin, *vddWCurrMax, *cSizeMult,
        *eraseBlkEn, *sectorSize, *wpGrpSize, *wpGrpEnable, *r2wFactor, *writeBlLen, *writeBlPartial,
        *fileFormatGrp, *copy, *permWriteProtect, *tmpWriteProtect, *fileFormat, *crc, *end;
};

// Label recognises this set by its address, so it is to be passed by reference; a copy of it would
// get the 2.0 labels.
const CsdLabelSet kCsdV1 = {
    " [127:126] CSD v1.0 (0)",
    " [119:112] TAAC= ",
    " [111:104] NSAC= ",
    " [103:96] TRAN_SPEED= ",
    " [95:84] CCC= ",
    " [83:80] READ_BL_LEN= ",
    " [79:79] READ_BL_PARTIAL= ",
    " [78:78] WRITE_BLK_MISALIGN= ",
    " [77:77] READ_BLK_MISALIGN= ",
    " [76:76] DSR_IMP= ",
    " [73:62] C_SIZE= ",
    " [61:59] VDD_R_CURR_MIN= ",
    " [58:56] VDD_R_CURR_MAX= ",
    " [55:53] VDD_W_CURR_MIN= ",
    " [52:50] VDD_W_CURR_MAX= ",
    " [49:47] C_SIZE_MULT= ",
    " [46:46] ERASE_BLK_EN= ",
    " [45:39] SECTOR_SIZE= ",
    " [38:32] WP_GRP_SIZE= ",
    " [31:31] WP_GRP_ENABLE= ",
    " [28:26] R2W_FACTOR= ",
    " [25:22] WRITE_BL_LEN= ",
    " [21:21] WRITE_BL_PARTIAL= ",
    " [15:15] FILE_FORMAT_GRP= ",
    " [14:14] COPY= ",
    " [13:13] PERM_WRITE_PROTECT= ",
    " [12:12] TMP_WRITE_PROTECT= ",
    " [11:10] FILE_FORMAT= ",
    " [7:1] CRC= ",
    " [0:0] End= ",
};

// The five null entries hold the places of the supply currents and the size multiplier, so that
// the later labels stay on their members. Label gives an empty text for them, and SD30CsdText
// skips those lines for this version.
const CsdLabelSet kCsdV2 = {
    " [127:126] CSD v2.0 (1)",
    " [119:112] TAAC= ",
    " [111:104] NSAC= ",
    " [103:96] TRAN_SPEED= ",
    " [95:84] CCC= ",
    " [83:80] READ_BL_LEN= ",
    " [79] READ_BL_PARTIAL= ",
    " [78] WRITE_BLK_MISALIGN= ",
    " [77] READ_BLK_MISALIGN= ",
    " [76] DSR_IMP= ",
    " [69:48] C_SIZE= ",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    " [46] ERASE_BLK_EN= ",
    " [45:39] SECTOR_SIZE= ",
    " [38:32] WP_GRP_SIZE= ",
    " [31] WP_GRP_ENABLE= ",
    " [28:26] R2W_FACTOR= ",
    " [25:22] WRITE_BL_LEN= ",
    " [21] WRITE_BL_PARTIAL= ",
    " [15] FILE_FORMAT_GRP= ",
    " [14] COPY= ",
    " [13] PERM_WRITE_PROTECT= ",
    " [12] TMP_WRITE_PROTECT= ",
    " [11:10] FILE_FORMAT= ",
    " [7:1] CRC= ",
    " [0] End= ",
};

// The time values in tenths.
const int kCsdTimeTenths[16] = {0, 10, 12, 13, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 70, 80};
// Indexed by the unit bits together with the unit names below: unit 5 is 100 with "us", unit 6 is
// 1 with "ms".
const int kCsdTaacMultipliers[8] = {1, 10, 100, 1, 10, 100, 1, 10};
const char *const kCsdTaacUnits[8] = {"ns", "ns", "ns", "us", "us", "us", "ms", "ms"};
// Units 4 to 7 have factor 1 and an empty name, so such a code prints a bare number rather than
// reading past the table.
const int kCsdSpeedMultipliers[8] = {100, 1, 10, 100, 1, 1, 1, 1};
const char *const kCsdSpeedUnits[8] = {"Kbit/s", "Mbit/s", "Mbit/s", "Mbit/s", "", "", "", ""};
// Eight entries for a three-bit code, so a field value can index the table without a range check.
// Read and write currents use the same two tables.
const char *const kCsdCurrentMin[8] = {"0.5mA", "1mA", "5mA", "10mA", "25mA", "35mA", "60mA", "100mA"};
const char *const kCsdCurrentMax[8] = {"1mA", "5mA", "10mA", "25mA", "35mA", "45mA", "80mA", "200mA"};
// Used only while FILE_FORMAT_GRP is 0; with the group bit set the same codes are written as
// reserved.
const char *const kCsdFileFormats[4] = {"Hard disk-like file system with partition table.",
                                        "DOS FAT with boot sector only.", "Universal File Format",
                                        "Others/Unknown"};

// The labels of a set as texts, made once: a register's detail fills
// thirty of them.
const QString &Label(const CsdLabelSet &set, const char *const &member)
{
    constexpr int kCount = int(sizeof(CsdLabelSet) / sizeof(const char *));
    struct Texts
    {
        QString v1[kCount];
        QString v2[kCount];
        Texts()
        {
            // Both sets are walked by position from their first member, so entry i of v1 and v2
            // belongs to the same member.
            const char *const *a = &kCsdV1.first;
            const char *const *b = &kCsdV2.first;
            for (int i = 0; i < kCount; ++i) {
                v1[i] = a[i] ? QString::fromLatin1(a[i]) : QString();
                v2[i] = b[i] ? QString::fromLatin1(b[i]) : QString();
            }
        }
    };
    // Built on the first call and kept until the program ends, which is why a reference into it
    // can be returned.
    static const Texts texts;
    // The index comes from the address of the member, not from the text it points to. `member`
    // must therefore be a member of this very `set`; a pointer copied to a local variable first
    // would give a meaningless index.
    const int i = int(&member - &set.first);
    return (&set == &kCsdV1 ? texts.v1 : texts.v2)[i];
}

// " (XXh)\n": the raw value after a value whose letters keep their case
// (only the empty lead before it is upper-cased).
QString CsdTail(quint64 raw, int digits)
{
    // Callers join this to a finished text, so the upper-casing cannot reach units or class names:
    // "25Mbit/s" stays as it is and only " (32h)" is built here.
    return LineS(QString(), raw, digits);
}

// TAAC and TRAN_SPEED: a time value code in bits 6..3 scaled by the unit in
// bits 2..0; code 0 is reserved.
QString CsdScaledLine(const QString &label, quint64 byte, const int *multipliers, const char *const *units,
                      const char *reserved)
{
    // Example for TAAC: 0x26 has code 4 and unit 6, so 15 tenths times 1 gives "1.5ms (26h)". For
    // TRAN_SPEED 0x32 has code 6 and unit 2, so 25 tenths times 10 gives "25Mbit/s (32h)".
    const int code = int(byte >> 3) & 0xF;
    const int unit = int(byte) & 0x7;
    if (code == 0)
        return label + Text(reserved) + CsdTail(byte, 2);
    // The value in tenths: a whole number, or one decimal.
    const int tenths = multipliers[unit] * kCsdTimeTenths[code];
    // Whole-number arithmetic keeps the decimal exact: 15 gives "1.5", 250 gives "25" with no
    // ".0". The largest product, 80 times 100, is far within an int.
    const QString value = tenths % 10 ? QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10)
                                      : QString::number(tenths / 10);
    return label + value + Text(units[unit]) + CsdTail(byte, 2);
}

// Lists the set bits from class 0 upwards, then the raw value in three digits. 0x5B5 gives class0,
// 2, 4, 5, 7, 8 and 10; with no bit set the raw value follows the label directly.
QString CsdCccLine(const QString &label, quint64 ccc)
{
    QString line = label;
    for (int i = 0; i < 12; ++i) {
        // The shift binds tighter than the "and", so this tests bit i.
        if (ccc >> i & 1)
            line += Fill("class%1 ", {Dec(quint64(i))});
    }
    return line + CsdTail(ccc, 3);
}

// READ_BL_LEN and WRITE_BL_LEN: 512, 1024 or 2048 bytes for 9 to 11.
bool CsdBlockLength(quint64 n)
{
    // The check also bounds the shift 1u << n made by the callers, since they compute it only for
    // accepted codes.
    return n >= 9 && n <= 11;
}

} // namespace

// The lines are appended in the order of the register, so the order of the statements is the order
// of the output.
QString SD30CsdText(const QByteArray &raw, quint32 /*word*/)
{
    // Byte 0 is not part of the register; 16 register bytes follow it.
    if (raw.size() < 17)
        return QString();
    // With first 1 and 128 bits in total, bit 127 is the top bit of byte 1, so the bit numbers
    // used below are the ones in the labels.
    const auto f = [&raw](int high, int low) { return Bits(raw, 1, 128, high, low); };
    const quint64 version = f(127, 126);
    // Codes 2 and 3 have no label set here, so they give no text at all rather than lines with
    // wrong fields.
    if (version > 1)
        return QString();
    const bool v1 = version == 0;
    const CsdLabelSet &t = v1 ? kCsdV1 : kCsdV2;

    QString out;
    out.reserve(1600); // the lines of a register, grown once
    out += Fill("%1\n", {Label(t, t.first)});
    out += CsdScaledLine(Label(t, t.taac), f(119, 112), kCsdTaacMultipliers, kCsdTaacUnits, "Reserved ");

    const quint64 nsac = f(111, 104);
    // The 1.0 line writes the code times 100 and the raw byte, the 2.0 line the code itself: 5
    // gives 500 with (05h), or plain 5. The kH also puts "clock cycles" in capitals in the 1.0
    // line.
    out += v1 ? Fill("%1%2 clock cycles (%3%4)\n", {Label(t, t.nsac), Dec(nsac * 100), Hex(nsac, 2), kH})
              : Fill("%1%2 clock cycles\n", {Label(t, t.nsac), Dec(nsac)});

    out += CsdScaledLine(Label(t, t.tranSpeed), f(103, 96), kCsdSpeedMultipliers, kCsdSpeedUnits,
                         v1 ? "Reserved " : "reserved");
    out += CsdCccLine(Label(t, t.ccc), f(95, 84));

    const quint64 readBlLen = f(83, 80);
    // For 1.0 the raw value is joined on as a tail, so "512Bytes (9h)" keeps its letters; for 2.0
    // it is part of the filled line, which becomes "512BYTES (9h)".
    if (CsdBlockLength(readBlLen))
        out +=
            v1 ? Fill("%1%2Bytes", {Label(t, t.readBlLen), Dec(1u << readBlLen)}) + CsdTail(readBlLen, 1)
               : Fill("%1%2Bytes (%3%4)\n", {Label(t, t.readBlLen), Dec(1u << readBlLen), Hex(readBlLen, 1), kH});
    else
        out += v1 ? Fill("%1Reserved ", {Label(t, t.readBlLen)}) + CsdTail(readBlLen, 1)
                  : Fill("%1reserved (%2%3)\n", {Label(t, t.readBlLen), Hex(readBlLen, 1), kH});

    out += LineV(Label(t, t.readBlPartial), Dec(f(79, 79)));
    out += LineV(Label(t, t.writeBlkMisalign), Dec(f(78, 78)));
    out += LineV(Label(t, t.readBlkMisalign), Dec(f(77, 77)));
    out += LineT(Label(t, t.dsrImp), BitText(f(76, 76), "no DSR implemented", "DSR implemented"), f(76, 76));
    // The field is 12 bits wide in 1.0 and 22 bits in 2.0, at different places. The stored number
    // is shown, not a capacity computed from it.
    out += LineV(Label(t, t.cSize), Dec(v1 ? f(73, 62) : f(69, 48)));
    // These fields and their labels exist only in the 1.0 set.
    if (v1) {
        out += LineT(Label(t, t.vddRCurrMin), Text(kCsdCurrentMin[f(61, 59)]), f(61, 59));
        out += LineT(Label(t, t.vddRCurrMax), Text(kCsdCurrentMax[f(58, 56)]), f(58, 56));
        out += LineT(Label(t, t.vddWCurrMin), Text(kCsdCurrentMin[f(55, 53)]), f(55, 53));
        out += LineT(Label(t, t.vddWCurrMax), Text(kCsdCurrentMax[f(52, 50)]), f(52, 50));
        // The factor is 2 to the power of code + 2: code 0 gives 4, code 7 gives 512.
        out += LineV(Label(t, t.cSizeMult), Dec(1u << (f(49, 47) + 2)));
    }
    out += LineV(Label(t, t.eraseBlkEn), Dec(f(46, 46)));
    const quint64 sectorSize = f(45, 39);
    const quint64 wpGrpSize = f(38, 32);
    // Both sizes are stored as one less than the count, so 127 is written as 128. The 2.0 lines
    // add the stored value: "128 (7Fh)".
    if (v1) {
        out += LineV(Label(t, t.sectorSize), Dec(sectorSize + 1));
        out += LineV(Label(t, t.wpGrpSize), Dec(wpGrpSize + 1));
    } else {
        out += LineG(Label(t, t.sectorSize), Dec(sectorSize + 1), sectorSize, 2);
        out += LineG(Label(t, t.wpGrpSize), Dec(wpGrpSize + 1), wpGrpSize, 2);
    }
    out += LineT(Label(t, t.wpGrpEnable), BitText(f(31, 31), "no group write protection possible", "enable"),
                 f(31, 31));

    const quint64 r2w = f(28, 26);
    // Codes up to 5 are powers of two, 1 to 32; code 2 gives 4. The 2.0 line adds the code in
    // parentheses.
    if (r2w > 5)
        out += Fill("%1reserved (%2)\n", {Label(t, t.r2wFactor), Dec(r2w)});
    else
        out += v1 ? LineV(Label(t, t.r2wFactor), Dec(1u << r2w)) : LineT(Label(t, t.r2wFactor), Dec(1u << r2w), r2w);

    // Only the 2.0 lines upper-case before the "h" here.
    const quint64 writeBlLen = f(25, 22);
    // Fill upper-cases at kH but takes a plain "h" as ordinary text: code 9 gives "512 bytes (9h)"
    // for 1.0 and "512 BYTES (9h)" for 2.0.
    const QString h = v1 ? QStringLiteral("h") : kH;
    out +=
        CsdBlockLength(writeBlLen)
            ? Fill("%1%2 bytes (%3%4)\n", {Label(t, t.writeBlLen), Dec(1u << writeBlLen), Hex(writeBlLen, 1), h})
            : Fill("%1reserved (%2%3)\n", {Label(t, t.writeBlLen), Hex(writeBlLen, 1), h});

    out += LineT(Label(t, t.writeBlPartial),
                 BitText(f(21, 21), "the unit of the block size is 512", "the min block size is one bytes"),
                 f(21, 21));
    // Kept in a variable because it decides below how FILE_FORMAT is read.
    const quint64 fileFormatGrp = f(15, 15);
    out += LineV(Label(t, t.fileFormatGrp), Dec(fileFormatGrp));
    out += LineT(Label(t, t.copy), BitText(f(14, 14), "the contents is original", "the contents has been copied"),
                 f(14, 14));
    out += LineT(Label(t, t.permWriteProtect), BitText(f(13, 13), "disable", "enable"), f(13, 13));
    out += LineT(Label(t, t.tmpWriteProtect), BitText(f(12, 12), "disable", "enable"), f(12, 12));
    const quint64 fileFormat = f(11, 10);
    out += fileFormatGrp ? Fill("%1reserved (%2)\n", {Label(t, t.fileFormat), Dec(fileFormat)})
                         : LineT(Label(t, t.fileFormat), Text(kCsdFileFormats[fileFormat]), fileFormat);
    // The seven bits are printed as received; nothing is computed or compared here.
    out += LineH(Label(t, t.crc), f(7, 1), 2);
    out += LineV(Label(t, t.end), BitText(f(0, 0), "0, error", "1"));
    return out;
}
