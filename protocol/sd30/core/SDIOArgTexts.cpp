#include "protocol/sd30/core/SDIOArgTexts.h"

#include "protocol/sd30/core/SDCommandArgTexts.h"
#include "protocol/sd30/core/SDRegisterLines.h"

using namespace SDRegisterLines;

namespace SDIOArgLines {
namespace {

const QString &RwFlagText(quint32 bit)
{
    static const QString texts[2] = {QStringLiteral("Read data"), QStringLiteral("Write data")};
    return texts[bit & 1];
}

const QString &SpaceText(quint32 bit)
{
    static const QString texts[2] = {QStringLiteral("Memory"), QStringLiteral("I/O")};
    return texts[bit & 1];
}

// The lines CMD52 and CMD53 open with: the direction and the function.
QString IoRwHead(quint32 a)
{
    const quint32 write = SD30ArgBits(a, 31, 31);
    return LineT(QStringLiteral(" [31] R/W flag= "), RwFlagText(write), write)
           + LineV(QStringLiteral(" [30:28] Function Number= "), Dec(SD30ArgBits(a, 30, 28)));
}

QString IoRegisterAddress(quint32 a)
{
    return LineH(QStringLiteral(" [25:9] Register Address= "), SD30ArgBits(a, 25, 9), 5);
}

QString TaskId(quint32 a)
{
    return LineV(QStringLiteral(" [20:16] Task ID= "), Dec(SD30ArgBits(a, 20, 16)));
}

QString ExtRegSpace(quint32 a)
{
    const quint32 io = SD30ArgBits(a, 31, 31);
    return LineTn(QStringLiteral(" [31] MIO= "), SpaceText(io), io)
           + LineV(QStringLiteral(" [30:27] FNO= "), Dec(SD30ArgBits(a, 30, 27)));
}

QString ExtRegRange(quint32 a)
{
    return LineV(QStringLiteral(" [25:9] ADDR= "), Dec(SD30ArgBits(a, 25, 9)))
           + LineV(QStringLiteral(" [8:0] LEN= "), Dec(SD30ArgBits(a, 8, 0)));
}

} // namespace
} // namespace SDIOArgLines

using namespace SDIOArgLines;

QString SD30Cmd53ArgText(const QByteArray &raw)
{
    static const QString modes[2] = {QStringLiteral("Byte basis"), QStringLiteral("Block basis")};
    static const QString opCodes[2] = {QStringLiteral("Multi byte R/W to fixed address"),
                                       QStringLiteral("Multi byte R/W to incrementing address")};
    static const QString countLabel = QStringLiteral(" [8:0] Byte/Block Count= ");
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    const quint32 block = SD30ArgBits(a, 27, 27);
    const quint32 opCode = SD30ArgBits(a, 26, 26);
    const quint32 count = SD30ArgBits(a, 8, 0);
    QString out = IoRwHead(a) + LineT(QStringLiteral(" [27] Block Mode= "), modes[block], block)
                  + LineT(QStringLiteral(" [26] OP Code= "), opCodes[opCode], opCode) + IoRegisterAddress(a);
    // A count of 0 is an open-ended transfer in block mode and 512 bytes in
    // byte mode.
    if (count == 0)
        out += Fill(block ? "%1Infinite blocks (%2%3)\n" : "%1512 Bytes (%2%3)\n", {countLabel, Hex(0, 3), kH});
    else
        out += Fill(block ? "%1%2blocks (%3%4)\n" : "%1%2 Bytes (%3%4)\n", {countLabel, Dec(count), Hex(count, 3), kH});
    return out;
}

QString SD30Cmd52ArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    QString out = IoRwHead(a) + LineV(QStringLiteral(" [27] RAW= "), Dec(SD30ArgBits(a, 27, 27)))
                  + IoRegisterAddress(a);
    // Bits 7-0 of a read are stuff bits.
    if (SD30ArgBits(a, 31, 31))
        out += LineH(QStringLiteral(" [7:0] Write Data= "), SD30ArgBits(a, 7, 0), 2);
    return out;
}

QString SD30IoOpCondArgText(const QByteArray &raw)
{
    static const QString labels[16] = {
        QStringLiteral(" [23] I/O OCR 3.5-3.6= "), QStringLiteral(" [22] I/O OCR 3.4-3.5= "),
        QStringLiteral(" [21] I/O OCR 3.3-3.4= "), QStringLiteral(" [20]I/O OCR 3.2-3.3= "),
        QStringLiteral(" [19] I/O OCR 3.1-3.2= "), QStringLiteral(" [18] I/O OCR 3.0-3.1= "),
        QStringLiteral(" [17] I/O OCR 2.9-3.0= "), QStringLiteral(" [16] I/O OCR 2.8-2.9= "),
        QStringLiteral(" [15] I/O OCR 2.7-2.8= "), QStringLiteral(" [14] I/O OCR 2.6-2.7= "),
        QStringLiteral(" [13] I/O OCR 2.5-2.6= "), QStringLiteral(" [12] I/O OCR 2.4-2.5= "),
        QStringLiteral(" [11] I/O OCR 2.3-2.4= "), QStringLiteral(" [10] I/O OCR 2.2-2.3= "),
        QStringLiteral(" [9] I/O OCR 2.1-2.2= "),  QStringLiteral(" [8] I/O OCR 2.0-2.1= "),
    };
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    QString out;
    for (int i = 0; i < 16; ++i) {
        const quint32 bit = SD30ArgBits(a, 23 - i, 23 - i);
        out += LineT(labels[i], SD30SupportText(bit), bit);
    }
    return out;
}

QString SD30QueueManagementArgText(const QByteArray &raw)
{
    static const QString reserved = QStringLiteral("Reserved");
    static const QString abortQueue = QStringLiteral("Abort Entire Queue");
    static const QString abortTask = QStringLiteral("Abort Task ID");
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    const quint32 op = SD30ArgBits(a, 3, 0);
    const QString &text = op == 1 ? abortQueue : op == 2 ? abortTask : reserved;
    return TaskId(a) + LineTn(QStringLiteral(" [3:0] Operation Code= "), text, op);
}

QString SD30TaskInfoArgText(const QByteArray &raw)
{
    static const QString directions[2] = {QStringLiteral("Write"), QStringLiteral("Read")};
    static const QString priorities[2] = {QStringLiteral("No priority"), QStringLiteral("Priority request")};
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    const quint32 read = SD30ArgBits(a, 30, 30);
    const quint32 priority = SD30ArgBits(a, 23, 23);
    return LineTn(QStringLiteral(" [30] Direction= "), directions[read], read)
           + LineTn(QStringLiteral(" [23] Priority= "), priorities[priority], priority) + TaskId(a)
           + LineV(QStringLiteral(" [15:0] Number of Blocks= "), Dec(SD30ArgBits(a, 15, 0)));
}

QString SD30TaskStartAddressArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return LineH(QStringLiteral(" [31:0] Start block address= "), a, 8);
}

QString SD30TaskIdArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return TaskId(a);
}

QString SD30ExtRegReadArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return ExtRegSpace(a) + ExtRegRange(a);
}

QString SD30ExtRegWriteArgText(const QByteArray &raw)
{
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    return ExtRegSpace(a) + LineV(QStringLiteral(" [26] MW="), Dec(SD30ArgBits(a, 26, 26))) + ExtRegRange(a);
}

QString SD30ExtRegMultiArgText(const QByteArray &raw)
{
    static const QString units[2] = {QStringLiteral("512B"), QStringLiteral("32KB")};
    quint32 a;
    if (!SD30CommandArgument(raw, a))
        return QString();
    const quint32 unit = SD30ArgBits(a, 26, 26);
    return ExtRegSpace(a) + LineTn(QStringLiteral(" [26] BUS= "), units[unit], unit) + ExtRegRange(a);
}
