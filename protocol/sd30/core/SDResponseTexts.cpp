/*
 * Turns the raw bytes of a command response into labelled text lines, with one public function for
 * each response kind. Each function first tests the length and returns an empty text for a short
 * token, then appends its lines from the high bits down. ResponseBits reads the 32 content bits of
 * the short responses and CidBits the 128 bits of the CID, so the code can use the bit numbers of
 * the labels. The card status runs through a table, and the two OCR functions through label lists
 * made on first use. Beyond these constant tables and lists nothing is kept between calls.
 */
#include "protocol/sd30/core/SDResponseTexts.h"

#include "protocol/sd30/core/SDRegisterLines.h"

#include <QTextCodec>
#include <QVector>

using namespace SDRegisterLines;

namespace {

// Bits high..low of a 48-bit response's content (bytes 1-4).
quint64 ResponseBits(const QByteArray &raw, int high, int low)
{
    // Bit 31 is the top bit of byte 1 and bit 0 the last of byte 4. Content 0x00000900 therefore
    // gives 4 for bits 12..9 and 1 for bit 8.
    return Bits(raw, 1, 32, high, low);
}

// Bits high..low of an R2 register (bytes 1-16).
quint64 CidBits(const QByteArray &raw, int high, int low)
{
    // Bits 119..104 are bytes 2 and 3 in this count; the text fields of the CID are read by such
    // byte positions instead.
    return Bits(raw, 1, 128, high, low);
}

// "label text (bit)": a one-bit field of the content and its value text.
QString ResponseBitLine(const QString &label, const QByteArray &raw, int bit, const char *zero,
                        const char *one)
{
    const quint64 value = ResponseBits(raw, bit, bit);
    return LineT(label, BitText(value, zero, one), value);
}

// An error flag, shown only when set.
QString ResponseErrorLine(const char *label, const QByteArray &raw, int bit)
{
    // A clear flag adds an empty text, so no blank line appears. The 1 is the flag's value, known
    // at this point.
    return ResponseBits(raw, bit, bit) ? LineT(Text(label), QStringLiteral("error"), 1) : QString();
}

// The card status fields, in the order shown. A field is shown when its
// value lies in [lowest, highest]; format 10 writes the value text and the
// value in decimal in parentheses, 0 the bare decimal value, 2 binary and
// 16 hexadecimal digits in parentheses; any other only the line end.
struct CardStatusRow
{
    // A `lowest` of 1 hides a flag while it is clear, 0 shows it in either state. A negative
    // `high` marks the end of the table.
    int high, low, lowest, highest, format;
    const char *label;
    const char *const *texts;
    // Values from this count on get an empty text instead of an index past `texts`.
    int textCount;
};

// The rows that use this list start at value 1, so only "error" reaches the output; the first
// entry keeps the index equal to the bit.
const char *const kStatusNoError[] = {"no error", "error"};
const char *const kStatusProtected[] = {"not protected", "protected"};
const char *const kStatusLocked[] = {"card unlocked", "card locked"};
const char *const kStatusEccFailed[] = {"success", "failure"};
const char *const kStatusEccDisabled[] = {"enabled", "disabled"};
const char *const kStatusEraseReset[] = {"cleared", "set"};
// One entry for each value of the four-bit state. SD30RcaResponseText reads the first nine as
// well, so their order matters there too.
const char *const kStatusCardStates[] = {
    "idle", "ready",    "ident",    "stby",     "tran",     "data",     "rcv",      "prg",
    "dis",  "reserved", "reserved", "reserved", "reserved", "reserved", "reserved", "reserved for I/O mode"};
const char *const kStatusReady[] = {"not ready", "ready"};
const char *const kStatusFxEvent[] = {"No event", "Event invoked"};
const char *const kStatusAppCmd[] = {"Disabled", "Enabled"};

// Gives a list and its entry count as two initialisers. It needs the array itself: on a pointer
// the sizeof division would give a wrong count.
#define SD_TEXTS(list) list, int(sizeof(list) / sizeof(list[0]))
// The order of the rows is the order of the lines. Bits 18, 17, 7, 4 and 2..0 have no row and so
// are not shown.
const CardStatusRow kCardStatus[] = {
    {31, 31, 1, 1, 10, " [31] OUT_OF_RANGE= ", SD_TEXTS(kStatusNoError)},
    {30, 30, 1, 1, 10, " [30] ADDRESS_ERROR= ", SD_TEXTS(kStatusNoError)},
    {29, 29, 1, 1, 10, " [29] BLOCK_LEN_ERROR= ", SD_TEXTS(kStatusNoError)},
    {28, 28, 1, 1, 10, " [28] ERASE_SEQ_ERROR= ", SD_TEXTS(kStatusNoError)},
    {27, 27, 1, 1, 10, " [27] ERASE_PARAM= ", SD_TEXTS(kStatusNoError)},
    {26, 26, 0, 1, 10, " [26] WP_VIOLATION= ", SD_TEXTS(kStatusProtected)},
    {25, 25, 0, 1, 10, " [25] CARD_IS_LOCKED= ", SD_TEXTS(kStatusLocked)},
    {24, 24, 1, 1, 10, " [24] LOCK_UNLOCK_FAILED= ", SD_TEXTS(kStatusNoError)},
    {23, 23, 1, 1, 10, " [23] COM_CRC_ERROR= ", SD_TEXTS(kStatusNoError)},
    {22, 22, 1, 1, 10, " [22] ILLEGAL_COMMAND= ", SD_TEXTS(kStatusNoError)},
    {21, 21, 0, 1, 10, " [21] CARD_ECC_FAILED= ", SD_TEXTS(kStatusEccFailed)},
    {20, 20, 1, 1, 10, " [20] CC_ERROR= ", SD_TEXTS(kStatusNoError)},
    {19, 19, 1, 1, 10, " [19] ERROR= ", SD_TEXTS(kStatusNoError)},
    {16, 16, 1, 1, 10, " [16] CSD_OVERWRITE= ", SD_TEXTS(kStatusNoError)},
    {15, 15, 0, 1, 10, " [15] WP_ERASE_SKIP= ", SD_TEXTS(kStatusProtected)},
    {14, 14, 0, 1, 10, " [14] CARD_ECC_DISABLED= ", SD_TEXTS(kStatusEccDisabled)},
    {13, 13, 0, 1, 10, " [13] ERASE_RESET= ", SD_TEXTS(kStatusEraseReset)},
    {12, 9, 0, 15, 10, " [12:9] CURRENT_STATE= ", SD_TEXTS(kStatusCardStates)},
    {8, 8, 0, 1, 10, " [8] READY_FOR_DATA= ", SD_TEXTS(kStatusReady)},
    {6, 6, 0, 1, 10, " [6] FX_EVENT= ", SD_TEXTS(kStatusFxEvent)},
    {5, 5, 0, 1, 10, " [5] APP_CMD= ", SD_TEXTS(kStatusAppCmd)},
    {3, 3, 1, 1, 10, " [3] AKE_SEQ_ERROR= ", SD_TEXTS(kStatusNoError)},
    {-1, 0, 0, 0, 0, nullptr, nullptr, 0},
};
#undef SD_TEXTS
// An upper limit for the loop over the table. The row with high -1 stops the loop before this
// number is reached, so it has to stay last.
constexpr int kMaxCardStatusRows = 33;

// Expects a value that already passed the row's range test; `value` is the field shifted down to
// bit 0.
QString CardStatusLine(const CardStatusRow &row, quint64 value)
{
    const int width = row.high - row.low + 1;
    const QString label = Text(row.label);
    const QString text = Text(value < quint64(row.textCount) ? row.texts[value] : "");
    switch (row.format) {
    // This form has no space before the parenthesis: state 4 gives "tran(4)".
    case 10:
        return LineTn(label, text, value);
    case 0:
        return Fill("%1%2%3\n", {label, text, Dec(value)});
    case 2:
        return Fill("%1%2(%3b)\n", {label, text, Bin(value, width)});
    // Zero-filled to the field's width, so a four-bit 4 would read "0100b".
    case 16:
        // The "h" is part of the format here, not kH, so the label and text keep their letters.
        return Fill("%1%2(%3h)\n", {label, text, Hex(value, HexDigits(width))});
    default:
        return QStringLiteral("\n");
    }
}

// The labels of the voltage windows of the OCRs, bit 23 down to `lowest`:
// bit b covers (b + 12) / 10 to (b + 13) / 10 volts (bit 15 2.7-2.8, bit 8
// 2.0-2.1). `format` takes the bit and the window.
QVector<QString> OcrVoltageLabels(const char *format, int lowest)
{
    // Entry i belongs to bit 23 - i, which OcrWindowLines relies on. A `lowest` of 15 makes 9
    // labels, 8 makes 16.
    QVector<QString> labels;
    for (int bit = 23; bit >= lowest; --bit) {
        // The lower limit in tenths of a volt. Working in whole tenths carries over correctly: bit
        // 17 gives 29, written "2.9-3.0".
        const int from = bit + 12;
        const QString window =
            Fill("%1.%2-%3.%4", {Dec(from / 10), Dec(from % 10), Dec((from + 1) / 10), Dec((from + 1) % 10)});
        labels.append(Fill(format, {Dec(quint64(bit)), window}));
    }
    return labels;
}

// The window lines of an OCR, bit 23 down, one a label.
QString OcrWindowLines(const QByteArray &raw, const QVector<QString> &labels)
{
    QString out;
    // The bit is worked out from the position alone, so a list in another order would put labels
    // on the wrong bits.
    for (int i = 0; i < labels.size(); ++i)
        out += ResponseBitLine(labels[i], raw, 23 - i, "not support", "support");
    return out;
}

// The card's text in bytes [from, from + count): up to the first zero byte,
// as UTF-8, or byte for byte as Latin-1 when it is no valid UTF-8 (a header
// mark among the card's bytes is shown, not dropped).
QString CidCardText(const QByteArray &raw, int from, int count)
{
    // A copy of the field, so cutting it at the zero byte leaves the token unchanged.
    QByteArray bytes = raw.mid(from, count);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Without this flag the codec would take a leading byte order mark as a header and drop it.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars catches a character cut off by the end of the field, such as a last byte
    // 0xC3. In both cases the whole field is read again as Latin-1, not just the bad byte.
    if (state.invalidChars || state.remainingChars)
        return QString::fromLatin1(bytes);
    return text;
}

QString CidByteHex(const QByteArray &raw, int at)
{
    // The cast keeps bytes from 0x80 up positive; where char is signed, 0xE9 would otherwise widen
    // to a 64-bit number ending in E9. `at` must lie inside the token, which the caller's length
    // test ensures.
    return Hex(quint8(raw[at]), 2);
}

} // namespace

QString SD30CardStatusText(const QByteArray &raw, quint32 /*word*/)
{
    // The command index and four content bytes are enough; the CRC byte is not read.
    if (raw.size() < 5)
        return QString();
    QString out;
    for (int i = 0; i < kMaxCardStatusRows && kCardStatus[i].high >= 0; ++i) {
        const CardStatusRow &row = kCardStatus[i];
        const int high = qMax(row.high, row.low);
        const int low = qMin(row.high, row.low);
        const quint64 value = ResponseBits(raw, high, low);
        // Rows that start at 0 pass for both states, so a response without any error bit still
        // gives ten lines.
        if (value >= quint64(row.lowest) && value <= quint64(row.highest))
            out += CardStatusLine(row, value);
    }
    return out;
}

QString SD30CidText(const QByteArray &raw, quint32 /*word*/)
{
    if (raw.size() < 17)
        return QString();
    // Sixteen entries cover the four month bits; 0 and 13 to 15 are no months and give a blank.
    static const char *const kMonths[16] = {
        " ",      "January",   "February", "March",    "April",    "May", "June", "July",
        "August", "September", "October",  "November", "December", " ",   " ",    " "};
    QString out = Fill("%1%2b\n", {QStringLiteral(" [127:120] MID= "), Bin(CidBits(raw, 127, 120), 8)});
    // The upper-casing at kH reaches the card's text as well, so the bytes in parentheses are what
    // tells "sd" from "SD".
    out += Fill("%1%2 (%3%4%5)\n", {QStringLiteral(" [119:104] OID= "), CidCardText(raw, 2, 2),
                                    CidByteHex(raw, 2), CidByteHex(raw, 3), kH});
    // The five name bytes, 4 to 8, are register bits 103..64; the text may end earlier at a zero
    // byte, while the hexadecimal part shows all five.
    out += Fill("%1%2 (%3%4%5%6%7%8)\n",
                {QStringLiteral(" [103:64] PNM= "), CidCardText(raw, 4, 5), CidByteHex(raw, 4),
                 CidByteHex(raw, 5), CidByteHex(raw, 6), CidByteHex(raw, 7), CidByteHex(raw, 8), kH});
    // The revision is two four-bit digits: 0x80 is written "8.0 (80h)".
    const QString major = Hex(CidBits(raw, 63, 60), 1);
    const QString minor = Hex(CidBits(raw, 59, 56), 1);
    out += Fill("%1%2.%3 (%4%5%6)\n", {QStringLiteral(" [63:56] PRV= "), major, minor, major, minor, kH});
    out += Fill("%1%2b\n", {QStringLiteral(" [55:24] PSN= "), Bin(CidBits(raw, 55, 24), 32)});
    // The upper eight bits count years from 2000 and the lower four give the month: 0x147 is 20
    // and 7, July 2020.
    const quint64 mdt = CidBits(raw, 19, 8);
    out += Fill("%1%2 %3 (%4%5)\n", {QStringLiteral(" [19:8] MDT= "), Dec(2000 + (mdt >> 4)),
                                     Text(kMonths[mdt & 0xF]), Hex(mdt, 3), kH});
    out += LineH(QStringLiteral(" [7:1] CRC= "), CidBits(raw, 7, 1), 2);
    out += LineV(QStringLiteral(" [0] END= "), BitText(CidBits(raw, 0, 0), "0, error", "1"));
    return out;
}

QString SD30OcrText(const QByteArray &raw, quint32 /*word*/)
{
    if (raw.size() < 5)
        return QString();
    // Made on the first call and reused. This OCR lists nine windows, from bit 23 (3.5-3.6) down
    // to bit 15 (2.7-2.8).
    static const QVector<QString> kWindows = OcrVoltageLabels(" [%1] Voltage Range %2= ", 15);
    QString out = ResponseBitLine(QStringLiteral(" [31] Card power up= "), raw, 31, "busy", "OK");
    out += ResponseBitLine(QStringLiteral(" [30] Card capacity= "), raw, 30, "standard  capacity",
                           "high capacity");
    out += LineV(QStringLiteral(" [24] Switch to 1.8V (S18A)= "), Dec(ResponseBits(raw, 24, 24)));
    return out + OcrWindowLines(raw, kWindows);
}

QString SD30IoOcrText(const QByteArray &raw, quint32 /*word*/)
{
    if (raw.size() < 5)
        return QString();
    // This list goes down to bit 8, so it has 16 windows and the short label without "Voltage
    // Range". It is separate from the list of the same name in SD30OcrText.
    static const QVector<QString> kWindows = OcrVoltageLabels(" [%1] %2= ", 8);
    QString out = ResponseBitLine(QStringLiteral(" [31] C= "), raw, 31, "Not ready to operate after init.",
                                  "ready to operate after init.");
    // Three bits, so the count ranges from 0 to 7.
    out += LineV(QStringLiteral(" [30:28] Number of I/O functions= "), Dec(ResponseBits(raw, 30, 28)));
    out += ResponseBitLine(QStringLiteral(" [27] Memory Present= "), raw, 27, "I/O only",
                           "also contains SD memory");
    out += ResponseBitLine(QStringLiteral(" [24] S18A= "), raw, 24, "not support", "support");
    return out + OcrWindowLines(raw, kWindows);
}

QString SD30IoRwResponseText(const QByteArray &raw, quint32 /*word*/)
{
    if (raw.size() < 5)
        return QString();
    // Four entries for the two state bits, so the index needs no test.
    static const char *const kStates[4] = {"DIS", "CMD", "TRN", "RFU"};
    QString out = ResponseErrorLine(" [15] COM_CRC_ERROR= ", raw, 15);
    // The flags add a line only when set, while the state, bit 10 and the data byte are written
    // each time. A response without errors thus has three lines.
    out += ResponseErrorLine(" [14] ILLEGAL_COMMAND= ", raw, 14);
    const quint64 state = ResponseBits(raw, 13, 12);
    out += LineT(QStringLiteral(" [13:12] IO_CURRENT_STATE= "), Text(kStates[state]), state);
    out += ResponseErrorLine(" [11] ERROR= ", raw, 11);
    out += LineV(QStringLiteral(" [10] RFU= "), Dec(ResponseBits(raw, 10, 10)));
    out += ResponseErrorLine(" [9] FUNCTION_NUMBER= ", raw, 9);
    out += ResponseErrorLine(" [8] OUT_OF_RANGE= ", raw, 8);
    out += LineH(QStringLiteral(" [7:0] Read or Write Data= "), ResponseBits(raw, 7, 0), 2);
    return out;
}

// Reads the lower 16 content bits only; the RCA in bits 31..16 is not written. Three error flags
// sit lower here than in the full card status: bits 15, 14 and 13 instead of 23, 22 and 19.
QString SD30RcaResponseText(const QByteArray &raw, quint32 /*word*/)
{
    if (raw.size() < 5)
        return QString();
    QString out = ResponseErrorLine(" [15] COM_CRC_ERROR= ", raw, 15);
    out += ResponseErrorLine(" [14] ILLEGAL_COMMAND= ", raw, 14);
    out += ResponseErrorLine(" [13] ERROR= ", raw, 13);
    const QString stateLabel = QStringLiteral(" [12:9] CURRENT_STATE= ");
    // States 0-8 as in the card status; the reserved ones in one word.
    const quint64 state = ResponseBits(raw, 12, 9);
    // Both forms go through the upper-casing, so state 4 reads "TRAN (4h)" here but "tran(4)" in
    // the card status.
    out += state < 9 ? LineG(stateLabel, Text(kStatusCardStates[state]), state, 1)
                     : Fill("%1reserved (%2%3)\n", {stateLabel, Hex(state, 1), kH});
    out += ResponseBitLine(QStringLiteral(" [8] READ_FOR_DATA= "), raw, 8, "not ready", "ready");
    out += ResponseBitLine(QStringLiteral(" [5] APP_CMD= "), raw, 5, "Disabled", "Enabled");
    out += ResponseErrorLine(" [3] AKE_SEQ_ERROR= ", raw, 3);
    return out;
}

QString SD30IfCondText(const QByteArray &raw, quint32 /*word*/)
{
    if (raw.size() < 5)
        return QString();
    // An entry for each of the 16 values of the field; value 1 gives "2.7-3.6V (1h)".
    static const char *const kVoltages[16] = {"Not Defined", "2.7-3.6V",    "Reserved for low volt.",
                                              "Not Defined", "Reserved",    "Not Defined",
                                              "Not Defined", "Not Defined", "Reserved",
                                              "Not Defined", "Not Defined", "Not Defined",
                                              "Not Defined", "Not Defined", "Not Defined",
                                              "Not Defined"};
    const quint64 voltage = ResponseBits(raw, 11, 8);
    QString out = LineG(QStringLiteral(" [11:8] Volt. accepted= "), Text(kVoltages[voltage]), voltage, 1);
    // Two hexadecimal digits without an "h", such as "AA". The pattern is shown as received and
    // not compared with the one sent.
    out += LineV(QStringLiteral(" [7:0] Echo-back of chk= "), Hex(ResponseBits(raw, 7, 0), 2));
    return out;
}
