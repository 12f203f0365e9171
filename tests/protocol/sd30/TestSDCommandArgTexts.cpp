// The detail lines of SD command arguments: each decoder over arguments
// whose lines are known, the capitals of the lines that write a hexadecimal
// value, the choice of decoder by packet name over every name, and short,
// long and random tokens.

#include "TestSuites.h"

#include "protocol/sd30/core/SDCommandArgTexts.h"
#include "protocol/sd30/core/SDIOArgTexts.h"
#include "protocol/sd30/core/SDTexts.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

namespace {

using Decoder = QString (*)(const QByteArray &raw);

// Pairs a decoder with the key that test rows carry in its place, so that a failing row names its
// decoder.
struct NamedDecoder
{
    const char *name;
    Decoder decoder;
};

// The loops of decodersTellApart, fourBytes and badInput run over this table, so a decoder added
// here gets those checks at once. The keys must be unique, as DecoderNamed returns the first
// match, and must equal the strings ExpectedDecoder returns.
const NamedDecoder kDecoders[] = {
    {"rca", SD30RcaArgText},
    {"dsr", SD30DsrArgText},
    {"switch", SD30SwitchFuncArgText},
    {"ifCond", SD30IfCondArgText},
    {"blockLength", SD30BlockLengthArgText},
    {"dataAddress", SD30DataAddressArgText},
    {"speedClass", SD30SpeedClassArgText},
    {"blockCount", SD30BlockCountArgText},
    {"wpAddress", SD30WriteProtectAddressArgText},
    {"genCmd", SD30GenCmdArgText},
    {"busWidth", SD30BusWidthArgText},
    {"eraseCount", SD30EraseCountArgText},
    {"opCond", SD30OpCondArgText},
    {"cardDetect", SD30CardDetectArgText},
    {"cmd53", SD30Cmd53ArgText},
    {"cmd52", SD30Cmd52ArgText},
    {"ioOpCond", SD30IoOpCondArgText},
    {"queue", SD30QueueManagementArgText},
    {"taskInfo", SD30TaskInfoArgText},
    {"taskStart", SD30TaskStartAddressArgText},
    {"taskId", SD30TaskIdArgText},
    {"extRead", SD30ExtRegReadArgText},
    {"extWrite", SD30ExtRegWriteArgText},
    {"extMulti", SD30ExtRegMultiArgText},
};

// Returns nullptr for an unknown key, the empty one included; dispatch relies on that to expect no
// lines for names without a decoder.
Decoder DecoderNamed(const QString &name)
{
    for (const NamedDecoder &d : kDecoders) {
        if (name == QLatin1String(d.name))
            return d.decoder;
    }
    return nullptr;
}

// A host command token: start byte, the argument most significant byte
// first, CRC7 and end bit.
QByteArray Token(quint32 arg, quint8 index = 0)
{
    QByteArray raw(6, '\0');
    // The fixed 01 in the top two bits marks a token sent by the host, and the mask keeps the
    // index within the low six: index 17 gives 51h.
    raw[0] = char(0x40 | (index & 63));
    raw[1] = char(arg >> 24);
    raw[2] = char(arg >> 16);
    raw[3] = char(arg >> 8);
    raw[4] = char(arg);
    // The end bit is 1 and the CRC7 bits stay 0. The checksum is not computed, which is enough
    // here because the decoders do not read this byte.
    raw[5] = char(0x01);
    return raw;
}

// Sets the two columns that Row fills, in this order, and CheckLines fetches by name; it has to
// run before the first Row.
void LineColumns()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("expected");
}

void Row(const char *name, const QByteArray &raw, const char *expected)
{
    QTest::newRow(name) << raw << QString::fromLatin1(expected);
}

void CheckLines(Decoder decoder)
{
    QFETCH(QByteArray, raw);
    QFETCH(QString, expected);
    QCOMPARE(decoder(raw), expected);
}

// The voltage windows of an operating-condition argument, "(1)" for a set
// bit: the decoders write them in one order, so the lines are built here
// from the labels as they stand.
QString Windows(const QStringList &labels, quint32 setMask, int topBit)
{
    QString out;
    for (int i = 0; i < labels.size(); ++i) {
        // Label i belongs to bit topBit - i: with topBit 23 the first label reads bit 23 and the
        // ninth bit 15. Bits without a label, such as bit 30 of 40FF8000h, have no effect.
        const bool set = (setMask >> (topBit - i)) & 1;
        out += labels[i] + (set ? QStringLiteral("support (1)\n") : QStringLiteral("not support (0)\n"));
    }
    return out;
}

// The decoder that serves a token code's name: the commands that share an
// argument form with their application command, and those whose
// application command means something else.
QString ExpectedDecoder(int code)
{
    // Codes 64 to 127 are the commands and 192 to 255 the application commands; the other two
    // ranges have no argument decoder. Code 70 is command 6 and code 198 application command 6.
    if (code < 64 || (code >= 128 && code < 192))
        return QString();
    const bool app = code >= 192;
    const int n = code & 63;
    // The numbers whose meaning depends on the preceding CMD55 are settled first. The others go on
    // to the shared switch below, so code 205, application command 13, gets the RCA decoder as
    // CMD13 does.
    if (app) {
        switch (n) {
        case 6: return QStringLiteral("busWidth");
        case 23: return QStringLiteral("eraseCount");
        case 41: return QStringLiteral("opCond");
        case 42: return QStringLiteral("cardDetect");
        default: break;
        }
    } else {
        // 41 and 42 are absent here, so as plain commands they reach the final default and have no
        // lines.
        switch (n) {
        case 6: return QStringLiteral("switch");
        case 23: return QStringLiteral("blockCount");
        default: break;
        }
    }
    // Reached by commands and application commands alike, so a case added here serves both; one
    // that differs between them belongs in the switches above.
    switch (n) {
    case 7: case 9: case 10: case 13: case 15: case 55: return QStringLiteral("rca");
    case 17: case 18: case 24: case 25: case 28: case 29: case 32: case 33: return QStringLiteral("dataAddress");
    case 43: return QStringLiteral("queue");
    case 45: return QStringLiteral("taskStart");
    case 46: case 47: return QStringLiteral("taskId");
    case 58: case 59: return QStringLiteral("extMulti");
    case 4: return QStringLiteral("dsr");
    case 5: return QStringLiteral("ioOpCond");
    case 8: return QStringLiteral("ifCond");
    case 16: return QStringLiteral("blockLength");
    case 20: return QStringLiteral("speedClass");
    case 30: return QStringLiteral("wpAddress");
    case 44: return QStringLiteral("taskInfo");
    case 48: return QStringLiteral("extRead");
    case 49: return QStringLiteral("extWrite");
    case 52: return QStringLiteral("cmd52");
    case 53: return QStringLiteral("cmd53");
    case 56: return QStringLiteral("genCmd");
    default: return QString();
    }
}

// An argument on which every decoder writes lines of its own.
const quint32 kTellApart = 0x8D2F5A93u;

} // namespace

// Each decoder has a data slot with tokens and their full text and a one-line slot that hands the
// decoder to CheckLines. The slots after them work across decoders: capitals, the choice by name,
// and tokens of odd lengths.
class TestSDCommandArgTexts : public QObject
{
    Q_OBJECT
private slots:
    // The RCA comes from bytes 1 and 2, which makes this the one decoder of the table that accepts
    // fewer than five bytes.
    void rca_data()
    {
        LineColumns();
        Row("CMD7 1234h", Token(0x12340000u, 7), " [31:16] RCA= 1234h\n");
        Row("bits 15-0 not shown", Token(0xABCDFFFFu, 13), " [31:16] RCA= ABCDh\n");
        // Byte 1 is the high half, and the missing byte 2 counts as zero: 5Ah gives 5A00h.
        Row("exactly 2 bytes", QByteArray::fromHex("475A"), " [31:16] RCA= 5A00h\n");
        Row("3 bytes", QByteArray::fromHex("475A3C"), " [31:16] RCA= 5A3Ch\n");
        Row("4 bytes", QByteArray::fromHex("47123400"), " [31:16] RCA= 1234h\n");
        Row("1 byte", QByteArray::fromHex("47"), "");
    }
    void rca() { CheckLines(SD30RcaArgText); }

    void dsr_data()
    {
        LineColumns();
        Row("0404h", Token(0x0404FFFFu, 4), " [31:16] DSR= 1028\n");
        Row("all set", Token(0xFFFF0000u, 4), " [31:16] DSR= 65535\n");
    }
    void dsr() { CheckLines(SD30DsrArgText); }

    void switchFunc_data()
    {
        LineColumns();
        // Each group has a nibble, group 1 in bits 3-0 up to group 6 in bits 23-20. Fh leaves a
        // group as it is and gets no line, so 80FFFFF1h shows the mode and group 1 alone.
        Row("switch group 1 to SDR25", Token(0x80FFFFF1u, 6),
            " [31] Mode= Switch function (1)\n"
            " [3:0] GROUP 1 ACCESS MODE= SDR25 (1h)\n");
        Row("group 2 reserved shown, group 1 no influence", Token(0x80FFFF2Fu, 6),
            " [31] Mode= Switch function (1)\n"
            " [7:4] GROUP 2 COMMAND SYSTEM= RESERVED (2h)\n");
        // Function 0 does get a line, unlike Fh, so an all-zero argument lists the six groups,
        // highest first.
        Row("every group at function 0", Token(0x00000000u, 6),
            " [31] Mode= Check function (0)\n"
            " [23:20] GROUP 6= DEFAULT (0h)\n"
            " [19:16] GROUP 5= DEFAULT (0h)\n"
            " [15:12] GROUP 4 CURRENT LIMIT= 200MA (0h)\n"
            " [11:8] GROUP 3 DRIVER STRENGTH= TYPE_B (0h)\n"
            " [7:4] GROUP 2 COMMAND SYSTEM= DEFAULT (0h)\n"
            " [3:0] GROUP 1 ACCESS MODE= SDR12 (0h)\n");
        // Read by nibbles after the mode byte: F and F leave groups 6 and 5 out, then 3, 3, C and
        // 4 select the functions of groups 4 down to 1.
        Row("the last known functions", Token(0x00FF33C4u, 6),
            " [31] Mode= Check function (0)\n"
            " [15:12] GROUP 4 CURRENT LIMIT= 800MA (3h)\n"
            " [11:8] GROUP 3 DRIVER STRENGTH= TYPE_D (3h)\n"
            " [7:4] GROUP 2 COMMAND SYSTEM= (ESD) (Ch)\n"
            " [3:0] GROUP 1 ACCESS MODE= DDR50 (4h)\n");
        Row("group 2 reserved Dh shown", Token(0x00FFFFDFu, 6),
            " [31] Mode= Check function (0)\n"
            " [7:4] GROUP 2 COMMAND SYSTEM= RESERVED (Dh)\n");
        // Group 2 treats Eh apart from the reserved values 2h and Dh above: those get a line, Eh
        // gets none.
        Row("group 2 vendor specific left out", Token(0x80FFFFEFu, 6), " [31] Mode= Switch function (1)\n");
        // The nibbles are 1, 5, 4, 5, F and 5 from group 6 down. Outside group 2 a reserved
        // function is dropped without a line, so the mode line stands alone.
        Row("reserved functions of the other groups left out", Token(0x001545F5u, 6),
            " [31] Mode= Check function (0)\n");
        Row("group 5 default, group 6 reserved", Token(0x0010FFFFu, 6),
            " [31] Mode= Check function (0)\n"
            " [19:16] GROUP 5= DEFAULT (0h)\n");
        // Bit 31 is the one clear bit: the mode reads as check although its seven neighbours are
        // set.
        Row("bits 30-24 not read", Token(0x7FFFFFFFu, 6), " [31] Mode= Check function (0)\n");
    }
    void switchFunc() { CheckLines(SD30SwitchFuncArgText); }

    void ifCond_data()
    {
        LineColumns();
        // 1AAh splits into 1h in bits 11-8 and AAh in bits 7-0; both are written in decimal, AAh
        // as 170.
        Row("1AAh", Token(0x000001AAu, 8),
            " [11:8] supply voltage(VHS)= 1\n"
            " [7:0] check pattern= 170\n");
        Row("bits 31-12 not read", Token(0xFFFFF2FFu, 8),
            " [11:8] supply voltage(VHS)= 2\n"
            " [7:0] check pattern= 255\n");
    }
    void ifCond() { CheckLines(SD30IfCondArgText); }

    void blockLength_data()
    {
        LineColumns();
        Row("512", Token(0x200u, 16), " [31:0] Block length= 512\n");
        // 2147483648 is 2 to the power of 31; a signed conversion would print it with a minus
        // sign.
        Row("bit 31 alone is no negative number", Token(0x80000000u, 16), " [31:0] Block length= 2147483648\n");
        Row("all set", Token(0xFFFFFFFFu, 16), " [31:0] Block length= 4294967295\n");
    }
    void blockLength() { CheckLines(SD30BlockLengthArgText); }

    void dataAddress_data()
    {
        LineColumns();
        Row("all set", Token(0xFFFFFFFFu, 17), " [31:0] DATA ADDRESS= FFFFFFFFh\n");
        Row("zero-filled to eight digits", Token(0x00000A00u, 24), " [31:0] DATA ADDRESS= 00000A00h\n");
    }
    void dataAddress() { CheckLines(SD30DataAddressArgText); }

    void speedClass_data()
    {
        LineColumns();
        Row("start", Token(0x0FFFFFFFu, 20), " [31:28] SCC= START RECORDING (0h)\n");
        Row("create dir", Token(0x10000000u, 20), " [31:28] SCC= CREATE DIR (1h)\n");
        Row("end without move", Token(0x20000000u, 20), " [31:28] SCC= END RECORDING WITHOUT MOVE (2h)\n");
        Row("end with move", Token(0x30000000u, 20), " [31:28] SCC= END RECORDING WITH MOVE (3h)\n");
        Row("4 reserved", Token(0x40000000u, 20), " [31:28] SCC= RESERVED (4h)\n");
        Row("F reserved", Token(0xF0000000u, 20), " [31:28] SCC= RESERVED (Fh)\n");
    }
    void speedClass() { CheckLines(SD30SpeedClassArgText); }

    void blockCount_data()
    {
        LineColumns();
        Row("8", Token(8u, 23), " [31:0] Block count= 8\n");
        Row("bit 31", Token(0x80000000u, 23), " [31:0] Block count= 2147483648\n");
    }
    void blockCount() { CheckLines(SD30BlockCountArgText); }

    void wpAddress_data()
    {
        LineColumns();
        Row("12ABh", Token(0x000012ABu, 30), " [31:0] WRITE PROTECT DATA ADDRESS= 000012ABh\n");
    }
    void wpAddress() { CheckLines(SD30WriteProtectAddressArgText); }

    void genCmd_data()
    {
        LineColumns();
        Row("read", Token(1u, 56), " [0] RD/WR= reading data (1)\n");
        // Bit 0 is the one clear bit, so a decoder that tested the whole argument for zero would
        // report a read here.
        Row("write, bits 31-1 not read", Token(0xFFFFFFFEu, 56), " [0] RD/WR= writing data (0)\n");
    }
    void genCmd() { CheckLines(SD30GenCmdArgText); }

    void busWidth_data()
    {
        LineColumns();
        Row("0", Token(0xFFFFFFFCu, 6), " [1:0] bus width= 1bit (0)\n");
        Row("1", Token(1u, 6), " [1:0] bus width= Reserved (1)\n");
        Row("2", Token(2u, 6), " [1:0] bus width= 4bits (2)\n");
        Row("3", Token(3u, 6), " [1:0] bus width= Reserved (3)\n");
    }
    void busWidth() { CheckLines(SD30BusWidthArgText); }

    void eraseCount_data()
    {
        LineColumns();
        // The count has 23 bits, so its largest value is 2 to the power of 23 minus 1, or 8388607.
        Row("bits 22-0 all set", Token(0xFFFFFFFFu, 23), " [22:0] Number of block= 8388607\n");
        Row("bit 23 is no part", Token(0x00800001u, 23), " [22:0] Number of block= 1\n");
    }
    void eraseCount() { CheckLines(SD30EraseCountArgText); }

    void opCond_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
        // Top bit first, bit 23 down to bit 15, as Windows expects; a label out of place would
        // take the state of a neighbouring bit.
        const QStringList windows = {
            QStringLiteral(" [23] 3.5-3.6= "), QStringLiteral(" [22] 3.4-3.5= "), QStringLiteral(" [21] 3.3-3.4= "),
            QStringLiteral(" [20] 3.2-3.3= "), QStringLiteral(" [19] 3.1-3.2= "), QStringLiteral(" [18] 3.0-3.1= "),
            QStringLiteral(" [17] 2.9-3.0= "), QStringLiteral(" [16] 2.8-2.9= "), QStringLiteral(" [15] 2.7-2.8= "),
        };
        QTest::newRow("high capacity, every window")
            << Token(0x40FF8000u, 41)
            << QStringLiteral(" [30] HCS= high capacity (1)\n [28] XPC= 100mA (0)\n [24] S18R= 0\n")
                   + Windows(windows, 0x40FF8000u, 23);
        QTest::newRow("nothing set")
            << Token(0u, 41)
            << QStringLiteral(" [30] HCS= standard  capacity (0)\n [28] XPC= 100mA (0)\n [24] S18R= 0\n")
                   + Windows(windows, 0, 23);
        // Written out in full instead of through Windows, which checks the order the helper
        // builds. In 91307FFFh the byte 91h sets bits 31, 28 and 24, and 30h sets bits 21 and 20.
        QTest::newRow("XPC, S18R and two windows; bits 31 and 14-0 not read")
            << Token(0x91307FFFu, 41)
            << QStringLiteral(" [30] HCS= standard  capacity (0)\n [28] XPC= 150mA (1)\n [24] S18R= 1\n"
                              " [23] 3.5-3.6= not support (0)\n [22] 3.4-3.5= not support (0)\n"
                              " [21] 3.3-3.4= support (1)\n [20] 3.2-3.3= support (1)\n"
                              " [19] 3.1-3.2= not support (0)\n [18] 3.0-3.1= not support (0)\n"
                              " [17] 2.9-3.0= not support (0)\n [16] 2.8-2.9= not support (0)\n"
                              " [15] 2.7-2.8= not support (0)\n");
    }
    void opCond() { CheckLines(SD30OpCondArgText); }

    void cardDetect_data()
    {
        LineColumns();
        Row("connect", Token(1u, 42), " [0] Set_cd= Connect the resistor (1)\n");
        Row("disconnect", Token(0xFFFFFFFEu, 42), " [0] Set_cd= Disconnect the resistor (0)\n");
    }
    void cardDetect() { CheckLines(SD30CardDetectArgText); }

    void cmd53_data()
    {
        LineColumns();
        // A count of 0 has two meanings. With bit 27 set it stands for a transfer without end,
        // while in byte mode, in the next row, it stands for 512 bytes.
        Row("block mode, count 0", Token(0x08000000u, 53),
            " [31] R/W flag= Read data (0)\n"
            " [30:28] Function Number= 0\n"
            " [27] Block Mode= Block basis (1)\n"
            " [26] OP Code= Multi byte R/W to fixed address (0)\n"
            " [25:9] REGISTER ADDRESS= 00000h\n"
            " [8:0] BYTE/BLOCK COUNT= INFINITE BLOCKS (000h)\n");
        Row("byte mode, count 0", Token(0x00000000u, 53),
            " [31] R/W flag= Read data (0)\n"
            " [30:28] Function Number= 0\n"
            " [27] Block Mode= Byte basis (0)\n"
            " [26] OP Code= Multi byte R/W to fixed address (0)\n"
            " [25:9] REGISTER ADDRESS= 00000h\n"
            " [8:0] BYTE/BLOCK COUNT= 512 BYTES (000h)\n");
        // The block form writes the number and the unit without a space, the byte form of the next
        // row with one; the comparison is exact, so both have to stay.
        Row("16 blocks", Token(0x08000010u, 53),
            " [31] R/W flag= Read data (0)\n"
            " [30:28] Function Number= 0\n"
            " [27] Block Mode= Block basis (1)\n"
            " [26] OP Code= Multi byte R/W to fixed address (0)\n"
            " [25:9] REGISTER ADDRESS= 00000h\n"
            " [8:0] BYTE/BLOCK COUNT= 16BLOCKS (010h)\n");
        Row("511 bytes", Token(0x000001FFu, 53),
            " [31] R/W flag= Read data (0)\n"
            " [30:28] Function Number= 0\n"
            " [27] Block Mode= Byte basis (0)\n"
            " [26] OP Code= Multi byte R/W to fixed address (0)\n"
            " [25:9] REGISTER ADDRESS= 00000h\n"
            " [8:0] BYTE/BLOCK COUNT= 511 BYTES (1FFh)\n");
        // Bits 31 to 9 are set and bits 8 to 0 clear. The address fills its 17 bits as 1FFFFh, and
        // nothing of it spills into the count, which is still 0.
        Row("every bit but the count: the count from bits 8-0 alone", Token(0xFFFFFE00u, 53),
            " [31] R/W flag= Write data (1)\n"
            " [30:28] Function Number= 7\n"
            " [27] Block Mode= Block basis (1)\n"
            " [26] OP Code= Multi byte R/W to incrementing address (1)\n"
            " [25:9] REGISTER ADDRESS= 1FFFFh\n"
            " [8:0] BYTE/BLOCK COUNT= INFINITE BLOCKS (000h)\n");
        // In 30200001h the 3 is the function in bits 30-28, and 200000h shifted right by 9 gives
        // address 1000h. The unit stays BYTES for a single byte.
        Row("function 3, one byte at 01000h", Token(0x30200001u, 53),
            " [31] R/W flag= Read data (0)\n"
            " [30:28] Function Number= 3\n"
            " [27] Block Mode= Byte basis (0)\n"
            " [26] OP Code= Multi byte R/W to fixed address (0)\n"
            " [25:9] REGISTER ADDRESS= 01000h\n"
            " [8:0] BYTE/BLOCK COUNT= 1 BYTES (001h)\n");
    }
    void cmd53() { CheckLines(SD30Cmd53ArgText); }

    void cmd52_data()
    {
        LineColumns();
        // 1200h shifted right by 9 is 9, the register address. A read has no data line.
        Row("read", Token(0x10001200u, 52),
            " [31] R/W flag= Read data (0)\n"
            " [30:28] Function Number= 1\n"
            " [27] RAW= 0\n"
            " [25:9] REGISTER ADDRESS= 00009h\n");
        Row("read: bits 7-0 are stuff", Token(0x100012A5u, 52),
            " [31] R/W flag= Read data (0)\n"
            " [30:28] Function Number= 1\n"
            " [27] RAW= 0\n"
            " [25:9] REGISTER ADDRESS= 00009h\n");
        Row("write", Token(0x900012A5u, 52),
            " [31] R/W flag= Write data (1)\n"
            " [30:28] Function Number= 1\n"
            " [27] RAW= 0\n"
            " [25:9] REGISTER ADDRESS= 00009h\n"
            " [7:0] WRITE DATA= A5h\n");
        // 8BFFFE0Fh has function 0, bit 27 set and the 17 address bits all set. The data byte 0Fh
        // keeps its leading zero.
        Row("read after write at the top address", Token(0x8BFFFE0Fu, 52),
            " [31] R/W flag= Write data (1)\n"
            " [30:28] Function Number= 0\n"
            " [27] RAW= 1\n"
            " [25:9] REGISTER ADDRESS= 1FFFFh\n"
            " [7:0] WRITE DATA= 0Fh\n");
    }
    void cmd52() { CheckLines(SD30Cmd52ArgText); }

    void ioOpCond_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
        // Sixteen labels for bits 23 down to 8. They are matched character by character, down to
        // the spacing after a bracket.
        const QStringList windows = {
            QStringLiteral(" [23] I/O OCR 3.5-3.6= "), QStringLiteral(" [22] I/O OCR 3.4-3.5= "),
            QStringLiteral(" [21] I/O OCR 3.3-3.4= "), QStringLiteral(" [20]I/O OCR 3.2-3.3= "),
            QStringLiteral(" [19] I/O OCR 3.1-3.2= "), QStringLiteral(" [18] I/O OCR 3.0-3.1= "),
            QStringLiteral(" [17] I/O OCR 2.9-3.0= "), QStringLiteral(" [16] I/O OCR 2.8-2.9= "),
            QStringLiteral(" [15] I/O OCR 2.7-2.8= "), QStringLiteral(" [14] I/O OCR 2.6-2.7= "),
            QStringLiteral(" [13] I/O OCR 2.5-2.6= "), QStringLiteral(" [12] I/O OCR 2.4-2.5= "),
            QStringLiteral(" [11] I/O OCR 2.3-2.4= "), QStringLiteral(" [10] I/O OCR 2.2-2.3= "),
            QStringLiteral(" [9] I/O OCR 2.1-2.2= "),  QStringLiteral(" [8] I/O OCR 2.0-2.1= "),
        };
        QTest::newRow("bits 23-15") << Token(0x00FF8000u, 5) << Windows(windows, 0x00FF8000u, 23);
        // The token sets bit 24 and bits 7-0 too, but the expected mask lists bits 14-8 alone, so
        // a decoder that took notice of the others would fail.
        QTest::newRow("bits 14-8; S18R and bits 7-0 not read")
            << Token(0x01007FFFu, 5) << Windows(windows, 0x00007F00u, 23);
        QTest::newRow("one line")
            << Token(0x00100000u, 5)
            << QStringLiteral(" [23] I/O OCR 3.5-3.6= not support (0)\n"
                              " [22] I/O OCR 3.4-3.5= not support (0)\n"
                              " [21] I/O OCR 3.3-3.4= not support (0)\n"
                              " [20]I/O OCR 3.2-3.3= support (1)\n"
                              " [19] I/O OCR 3.1-3.2= not support (0)\n"
                              " [18] I/O OCR 3.0-3.1= not support (0)\n"
                              " [17] I/O OCR 2.9-3.0= not support (0)\n"
                              " [16] I/O OCR 2.8-2.9= not support (0)\n"
                              " [15] I/O OCR 2.7-2.8= not support (0)\n"
                              " [14] I/O OCR 2.6-2.7= not support (0)\n"
                              " [13] I/O OCR 2.5-2.6= not support (0)\n"
                              " [12] I/O OCR 2.4-2.5= not support (0)\n"
                              " [11] I/O OCR 2.3-2.4= not support (0)\n"
                              " [10] I/O OCR 2.2-2.3= not support (0)\n"
                              " [9] I/O OCR 2.1-2.2= not support (0)\n"
                              " [8] I/O OCR 2.0-2.1= not support (0)\n");
    }
    void ioOpCond() { CheckLines(SD30IoOpCondArgText); }

    void queueManagement_data()
    {
        LineColumns();
        Row("abort task 5", Token(0x00050002u, 43),
            " [20:16] Task ID= 5\n"
            " [3:0] Operation Code= Abort Task ID(2)\n");
        Row("abort the queue", Token(0x001F0001u, 43),
            " [20:16] Task ID= 31\n"
            " [3:0] Operation Code= Abort Entire Queue(1)\n");
        Row("code 0 reserved", Token(0u, 43),
            " [20:16] Task ID= 0\n"
            " [3:0] Operation Code= Reserved(0)\n");
        // FFE0FFFFh clears bits 20-16 alone, so a task ID other than 0 would mean that a
        // neighbouring bit was read.
        Row("code 15 reserved, other bits not read", Token(0xFFE0FFFFu, 43),
            " [20:16] Task ID= 0\n"
            " [3:0] Operation Code= Reserved(15)\n");
    }
    void queueManagement() { CheckLines(SD30QueueManagementArgText); }

    void taskInfo_data()
    {
        LineColumns();
        Row("258 blocks", Token(0x00000102u, 44),
            " [30] Direction= Write(0)\n"
            " [23] Priority= No priority(0)\n"
            " [20:16] Task ID= 0\n"
            " [15:0] Number of Blocks= 258\n");
        // 40830010h sets bit 30 for a read; 83h is bit 23 for the priority plus task 3 in bits
        // 20-16; 10h is 16 blocks.
        Row("a read with priority", Token(0x40830010u, 44),
            " [30] Direction= Read(1)\n"
            " [23] Priority= Priority request(1)\n"
            " [20:16] Task ID= 3\n"
            " [15:0] Number of Blocks= 16\n");
    }
    void taskInfo() { CheckLines(SD30TaskInfoArgText); }

    // CMD45 carries the address the queued task starts at, not a task ID
    // and an operation code.
    void taskStartAddress_data()
    {
        LineColumns();
        Row("every bit is the address", Token(0x12345678u, 45), " [31:0] START BLOCK ADDRESS= 12345678h\n");
        Row("zero-filled", Token(0x00000A0Fu, 45), " [31:0] START BLOCK ADDRESS= 00000A0Fh\n");
    }
    void taskStartAddress() { CheckLines(SD30TaskStartAddressArgText); }

    void taskId_data()
    {
        LineColumns();
        Row("task 10", Token(0x000A0000u, 46), " [20:16] Task ID= 10\n");
        Row("only bits 20-16", Token(0xFFE0FFFFu, 47), " [20:16] Task ID= 0\n");
    }
    void taskId() { CheckLines(SD30TaskIdArgText); }

    void extRead_data()
    {
        LineColumns();
        // ACh is 1010 1100 in binary: bit 31 is set, bits 30-27 are 0101 or 5, and bit 26 is set.
        // A read has no line for bit 26, while the write decoder prints the same token's bit as
        // MW.
        Row("I/O function 5", Token(0xAC0201FFu, 48),
            " [31] MIO= I/O(1)\n"
            " [30:27] FNO= 5\n"
            " [25:9] ADDR= 256\n"
            " [8:0] LEN= 511\n");
        // The length is the raw field: 0 is shown as 0 and not turned into a byte count, unlike
        // the count of CMD53.
        Row("memory", Token(0u, 48),
            " [31] MIO= Memory(0)\n"
            " [30:27] FNO= 0\n"
            " [25:9] ADDR= 0\n"
            " [8:0] LEN= 0\n");
    }
    void extRead() { CheckLines(SD30ExtRegReadArgText); }

    void extWrite_data()
    {
        LineColumns();
        Row("masked write", Token(0xAC0201FFu, 49),
            " [31] MIO= I/O(1)\n"
            " [30:27] FNO= 5\n"
            " [26] MW=1\n"
            " [25:9] ADDR= 256\n"
            " [8:0] LEN= 511\n");
        // 7BFFFE00h puts the function number and the address at their largest values, 15 in four
        // bits and 131071 in seventeen, with bit 26 clear between them.
        Row("plain write", Token(0x7BFFFE00u, 49),
            " [31] MIO= Memory(0)\n"
            " [30:27] FNO= 15\n"
            " [26] MW=0\n"
            " [25:9] ADDR= 131071\n"
            " [8:0] LEN= 0\n");
    }
    void extWrite() { CheckLines(SD30ExtRegWriteArgText); }

    void extMulti_data()
    {
        LineColumns();
        // Bit 26 selects the unit, and the length stays the bare field: 3 is shown as 3, not as
        // 96KB. The address bits are all set up to bit 25, next to the unit bit.
        Row("32KB units", Token(0x07FFFE03u, 58),
            " [31] MIO= Memory(0)\n"
            " [30:27] FNO= 0\n"
            " [26] BUS= 32KB(1)\n"
            " [25:9] ADDR= 131071\n"
            " [8:0] LEN= 3\n");
        Row("512B units", Token(0x88000201u, 59),
            " [31] MIO= I/O(1)\n"
            " [30:27] FNO= 1\n"
            " [26] BUS= 512B(0)\n"
            " [25:9] ADDR= 1\n"
            " [8:0] LEN= 1\n");
    }
    void extMulti() { CheckLines(SD30ExtRegMultiArgText); }

    // A line that writes a hexadecimal value comes out in capitals up to its
    // "h"; the others keep their stored case.
    void capitals_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("line");
        const auto row = [](const char *name, const char *decoder, quint32 arg, const char *line) {
            QTest::newRow(name) << QString::fromLatin1(decoder) << Token(arg) << QString::fromLatin1(line);
        };
        row("data address label", "dataAddress", 0xDEADBEEFu, " [31:0] DATA ADDRESS= DEADBEEFh");
        row("write-protect address label", "wpAddress", 0xDEADBEEFu, " [31:0] WRITE PROTECT DATA ADDRESS= DEADBEEFh");
        row("CMD6 label and function", "switch", 0x80FFFFF3u, " [3:0] GROUP 1 ACCESS MODE= SDR104 (3h)");
        row("CMD6 unit", "switch", 0x80FF1FFFu, " [15:12] GROUP 4 CURRENT LIMIT= 400MA (1h)");
        row("CMD6 mode keeps its case", "switch", 0x80FFFFF3u, " [31] Mode= Switch function (1)");
        row("CMD20 lead", "speedClass", 0x30000000u, " [31:28] SCC= END RECORDING WITH MOVE (3h)");
        // BE00h shifted right by 9 is 5Fh, an address with a letter digit to show the capital.
        row("CMD53 register address", "cmd53", 0x0000BE00u, " [25:9] REGISTER ADDRESS= 0005Fh");
        row("CMD53 blocks", "cmd53", 0x08000003u, " [8:0] BYTE/BLOCK COUNT= 3BLOCKS (003h)");
        row("CMD53 bytes", "cmd53", 0x00000040u, " [8:0] BYTE/BLOCK COUNT= 64 BYTES (040h)");
        row("CMD53 infinite", "cmd53", 0x08000000u, " [8:0] BYTE/BLOCK COUNT= INFINITE BLOCKS (000h)");
        row("CMD53 flags keep their case", "cmd53", 0x8C000000u, " [27] Block Mode= Block basis (1)");
        row("CMD52 register address", "cmd52", 0x0000BE00u, " [25:9] REGISTER ADDRESS= 0005Fh");
        row("CMD52 write data", "cmd52", 0x800000ABu, " [7:0] WRITE DATA= ABh");
        row("CMD52 RAW keeps its case", "cmd52", 0x88000000u, " [27] RAW= 1");
        row("CMD45 start block address", "taskStart", 0xFFFFFFFFu, " [31:0] START BLOCK ADDRESS= FFFFFFFFh");
        row("RCA", "rca", 0xBEEF0000u, " [31:16] RCA= BEEFh");
        // DEADBEEFh in decimal; as no hexadecimal value is written, the label keeps its small
        // letters.
        row("CMD16 keeps its case", "blockLength", 0xDEADBEEFu, " [31:0] Block length= 3735928559");
        row("CMD56 keeps its case", "genCmd", 1u, " [0] RD/WR= reading data (1)");
        row("ACMD6 keeps its case", "busWidth", 2u, " [1:0] bus width= 4bits (2)");
        row("CMD58 unit keeps its case", "extMulti", 0x04000000u, " [26] BUS= 32KB(1)");
    }
    void capitals()
    {
        QFETCH(QString, decoder);
        QFETCH(QByteArray, raw);
        QFETCH(QString, line);
        const Decoder d = DecoderNamed(decoder);
        // Stops on a mistyped key before the null pointer is called.
        QVERIFY(d);
        // Splitting first makes contains compare entire lines, so a right line with a wrong start
        // or end does not pass.
        const QStringList lines = d(raw).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(line), qPrintable(d(raw)));
    }

    // The comparison below only tells decoders apart if their lines differ.
    void decodersTellApart()
    {
        const QByteArray raw = Token(kTellApart);
        QSet<QString> seen;
        // One pass is enough to compare each pair: a text equal to an earlier one is found in the
        // set. A decoder that writes nothing is refused too, because in dispatch it would look
        // like no decoder at all.
        for (const NamedDecoder &d : kDecoders) {
            const QString text = d.decoder(raw);
            QVERIFY2(!text.isEmpty(), d.name);
            QVERIFY2(!seen.contains(text), d.name);
            seen.insert(text);
        }
    }

    void dispatch_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("decoder");
        // Goes through the 256 codes, so the names without a decoder are tested as well as those
        // with one.
        for (int code = 0; code < 256; ++code) {
            const QString name = SDTexts::FrameText(code);
            // The code in front keeps the row tags apart where two codes share a name.
            QTest::addRow("%03d %s", code, qPrintable(name)) << name << ExpectedDecoder(code);
        }
    }
    void dispatch()
    {
        QFETCH(QString, name);
        QFETCH(QString, decoder);
        const QByteArray raw = Token(kTellApart);
        const Decoder d = DecoderNamed(decoder);
        // A key missing from kDecoders must fail here; otherwise the null decoder would turn into
        // an expectation of no lines.
        QVERIFY(decoder.isEmpty() || d);
        QCOMPARE(SD30CommandArgText(name, raw), d ? d(raw) : QString());
    }

    void dispatchExamples()
    {
        // The name selects the data address decoder, but four bytes are one short of a first byte
        // and a whole argument.
        QCOMPARE(SD30CommandArgText(QStringLiteral("CMD17 READ_SINGLE_BLOCK"), QByteArray::fromHex("51FFFFFF")),
                 QString());
        QCOMPARE(SD30CommandArgText(QStringLiteral("CMD07 SELECT/DESELECT_CARD"), QByteArray::fromHex("47FFFF")),
                 QStringLiteral(" [31:16] RCA= FFFFh\n"));
        // CMD45 gets the start address although its name speaks of task information, so the words
        // of the name are no guide to the decoder.
        QCOMPARE(SD30CommandArgText(QStringLiteral("CMD45 Q_TASK_INFO_B"), Token(0x00050002u, 45)),
                 QStringLiteral(" [31:0] START BLOCK ADDRESS= 00050002h\n"));
        QCOMPARE(SD30CommandArgText(QStringLiteral("Resp without CMD"), Token(kTellApart)), QString());
    }

    void fourBytes_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("expected");
        for (const NamedDecoder &d : kDecoders) {
            // Four bytes lack the argument's last byte, so the RCA decoder alone has a line to
            // write; it reads 12h and 34h after the first byte.
            QTest::newRow(d.name) << QString::fromLatin1(d.name)
                                  << (d.decoder == SD30RcaArgText ? QStringLiteral(" [31:16] RCA= 1234h\n") : QString());
        }
    }
    void fourBytes()
    {
        QFETCH(QString, decoder);
        QFETCH(QString, expected);
        QCOMPARE(DecoderNamed(decoder)(QByteArray::fromHex("4D123456")), expected);
    }

    // Short, long and random tokens: empty below the bytes a decoder needs,
    // whole lines otherwise, and nothing read but the argument's bytes.
    void badInput_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QByteArray>("raw");
        QRandomGenerator random(4217);
        const auto bytes = [&random](int size) {
            QByteArray raw(size, '\0');
            for (char &c : raw)
                c = char(random.bounded(256));
            return raw;
        };
        for (const NamedDecoder &d : kDecoders) {
            // Covers the lengths around both limits, 2 and 5 bytes, the 6 bytes of a command token
            // and the 17 of an R2 token.
            for (int size = 0; size <= 17; ++size)
                QTest::addRow("%s %d bytes", d.name, size) << QString::fromLatin1(d.name) << bytes(size);
            QTest::addRow("%s random 8", d.name) << QString::fromLatin1(d.name) << bytes(8);
            QTest::addRow("%s random 64", d.name) << QString::fromLatin1(d.name) << bytes(64);
        }
    }
    void badInput()
    {
        QFETCH(QString, decoder);
        QFETCH(QByteArray, raw);
        const Decoder d = DecoderNamed(decoder);
        const bool rca = d == SD30RcaArgText;
        // The RCA decoder reads bytes 1 and 2 but accepts a token of two bytes, taking the missing
        // low half as zero; the others need the first byte and four argument bytes.
        const int needs = rca ? 2 : 5;
        const QString text = d(raw);
        if (raw.size() < needs) {
            QCOMPARE(text, QString());
            return;
        }
        QVERIFY(!text.isEmpty());
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        QVERIFY(!text.contains(QLatin1String("\n\n")));
        // Byte 0 and the bytes after the argument are not read.
        QByteArray argument = raw.left(rca ? 3 : 5);
        // Inverting byte 0 changes each of its bits, 4Dh into B2h, while the cut drops what
        // follows the argument; an equal text then shows that neither was used. The index exists,
        // as tokens shorter than two bytes have returned above.
        argument[0] = char(~quint8(argument[0]));
        QCOMPARE(text, d(argument));
    }
};

// The class with Q_OBJECT lives in this source file, so the moc output has to be included below
// it.
LUMIDEX_TEST_MAIN(TestSDCommandArgTexts)
#include "TestSDCommandArgTexts.moc"
