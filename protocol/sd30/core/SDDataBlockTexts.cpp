#include "protocol/sd30/core/SDDataBlockTexts.h"

#include "protocol/sd30/core/SDCommandArgTexts.h"
#include "protocol/sd30/core/SDRegisterLines.h"
#include "protocol/sd30/core/SDTexts.h"

#include <algorithm>

namespace SDDataBlock {
namespace {

using namespace SDRegisterLines;

// Group 1 to 6, function 0 to 15 (masked): the CMD6 argument's texts.
const QString &SwitchFunctionName(int group, quint64 function)
{
    return SD30SwitchFunctionText((group - 1) % 6 + 1, int(function & 15));
}

// The functions of a support or busy word: each set bit's name and a blank,
// the reserved ones left out.
QString FunctionList(int group, quint64 mask)
{
    QString list;
    for (int i = 0; i < 16; ++i) {
        const QString &name = SwitchFunctionName(group, i);
        if ((mask >> i & 1) != 0 && name != QLatin1String("Reserved"))
            list += name + QLatin1Char(' ');
    }
    return list.isEmpty() ? QStringLiteral("Not support.") : list;
}

const QString &WidthText(quint64 value)
{
    static const QString texts[5] = {QStringLiteral("1bit width"), QStringLiteral("reserved"),
                                     QStringLiteral("4bits width"), QStringLiteral("reserved"),
                                     QStringLiteral("no support")};
    return texts[std::min<quint64>(value, 4)];
}

// Label and value, with the value as upper-case hexadecimal digits and an
// "h" that leaves the line as it is (no capitals).
QString LineMixedHex(const QString &label, const QString &text, quint64 raw, int digits)
{
    return Fill("%1%2 (%3h)\n", {label, text, Hex(raw, digits)});
}

QString SwitchStatus(const QByteArray &raw, quint32 word)
{
    if (raw.size() < 64)
        return QString();
    const auto bits = [&raw](int high, int low) { return Bits(raw, 0, 512, high, low); };
    static const QString support[6] = {QStringLiteral(" [495:480] Group6 support function= "),
                                       QStringLiteral(" [479:464] Group5 support function= "),
                                       QStringLiteral(" [463:448] Group4 support function= "),
                                       QStringLiteral(" [447:432] Group3 support function= "),
                                       QStringLiteral(" [431:416] Group2 support function= "),
                                       QStringLiteral(" [415:400] Group1 support function= ")};
    static const QString selection[6] = {
        QStringLiteral(" [399:396] Group6= "), QStringLiteral(" [395:392] Group5= "),
        QStringLiteral(" [391:388] Group4= "), QStringLiteral(" [387:384] Group3= "),
        QStringLiteral(" [383:380] Group2= "), QStringLiteral(" [379:376] Group1= ")};
    static const QString busy[6] = {QStringLiteral(" [367:352] Group6 BUSY function= "),
                                    QStringLiteral(" [351:336] Group5 BUSY function= "),
                                    QStringLiteral(" [335:320] Group4 BUSY function= "),
                                    QStringLiteral(" [319:304] Group3 BUSY function= "),
                                    QStringLiteral(" [303:288] Group2 BUSY function= "),
                                    QStringLiteral(" [287:272] Group1 BUSY function= ")};
    static const QString versions[3] = {QStringLiteral("00h - bits 511:376 are defined"),
                                        QStringLiteral("01h - bits 511:272 are defined"),
                                        QStringLiteral("reserved")};

    QString out;
    const QString currentLabel = QStringLiteral(" [511:496] MAX. current consumption= ");
    const quint64 current = bits(511, 496);
    if (current != 0)
        out += Fill("%1%2mA (%3%4)\n", {currentLabel, Dec(current), Hex(current, 4), kH});
    else
        out += Fill("%1%2 Error (%3%4)\n", {currentLabel, Dec(0), Hex(0, 4), kH});

    // Groups 6 down to 1: index 0 is group 6.
    for (int i = 0; i < 6; ++i) {
        const quint64 mask = bits(495 - 16 * i, 480 - 16 * i);
        out += LineMixedHex(support[i], FunctionList(6 - i, mask), mask, 4);
    }
    const bool switched = word & 0x8000;
    for (int i = 0; i < 6; ++i) {
        const quint64 function = bits(399 - 4 * i, 396 - 4 * i);
        const QString status = function == 15 ? QStringLiteral("[0xF],function set error with the argument")
                               : switched ? QStringLiteral("function which is result of the switch command")
                                          : QStringLiteral("function can be switched");
        // The function number keeps its lower-case digit.
        out += Fill("%1%2,%3 (%4h)\n", {selection[i], SwitchFunctionName(6 - i, function), status,
                                        QString::number(function, 16)});
    }
    const quint64 version = bits(375, 368);
    out += LineG(QStringLiteral(" [375:368] Data Structure Version= "),
                 versions[std::min<quint64>(version, 2)], version, 2);
    for (int i = 0; i < 6; ++i) {
        const quint64 mask = bits(367 - 16 * i, 352 - 16 * i);
        out += LineMixedHex(busy[i], FunctionList(6 - i, mask), mask, 4);
    }
    return out;
}

QString SdStatus(const QByteArray &raw)
{
    if (raw.size() < 64)
        return QString();
    const auto bits = [&raw](int high, int low) { return Bits(raw, 0, 512, high, low); };
    static const QString cardTypes[3] = {QStringLiteral("Regular SD RD/WR Card "),
                                         QStringLiteral("SD ROM Card "), QStringLiteral("OTP ")};
    static const QString speedClasses[6] = {QStringLiteral("Class 0"),  QStringLiteral("Class 2"),
                                            QStringLiteral("Class 4"),  QStringLiteral("Class 6"),
                                            QStringLiteral("Class 10"), QStringLiteral("Reserved")};
    static const QString auSizes[16] = {
        QStringLiteral("Not Defined"), QStringLiteral("16KB"),  QStringLiteral("32KB"),
        QStringLiteral("64KB"),        QStringLiteral("128KB"), QStringLiteral("256KB"),
        QStringLiteral("512KB"),       QStringLiteral("1MB"),   QStringLiteral("2MB"),
        QStringLiteral("4MB"),         QStringLiteral("8MB"),   QStringLiteral("12MB"),
        QStringLiteral("16MB"),        QStringLiteral("24MB"),  QStringLiteral("32MB"),
        QStringLiteral("64MB")};
    const QString noEraseTimeout = QStringLiteral("Erase Time-out Calculation is not supported.");

    QString out;
    const quint64 width = bits(511, 510);
    out += LineT(QStringLiteral(" [511:510] DAT_BUS_WIDTH= "), WidthText(width), width);
    const quint64 secured = bits(509, 509);
    out += LineT(QStringLiteral(" [509] SECURED_MODE= "),
                 secured ? QStringLiteral("In secured Mode") : QStringLiteral("Not in the mode"), secured);
    const quint64 type = bits(495, 480);
    out += LineMixedHex(QStringLiteral(" [495:480] SD_CARD_TYPE= "),
                        type < 3 ? cardTypes[type] : QStringLiteral("Not defined"), type, 4);
    out += LineV(QStringLiteral(" [479:448] SIZE_OF_PROTECTED_AERA= "), Dec(bits(479, 448)));
    const quint64 speed = bits(447, 440);
    out += LineG(QStringLiteral(" [447:440] SPEED_CLASS= "), speedClasses[std::min<quint64>(speed, 5)], speed,
                 2);

    const QString moveLabel = QStringLiteral(" [439:432] PERFORMANCE_MOVE= ");
    const quint64 move = bits(439, 432);
    if (move == 0)
        out += LineG(moveLabel, QStringLiteral("Sequential Write"), move, 2);
    else if (move == 255)
        out += LineG(moveLabel, QStringLiteral("Infinity"), move, 2);
    else
        out += Fill("%1%2%3 (%4%5)\n", {moveLabel, Dec(move), QStringLiteral("[MB/sec]"), Hex(move, 2), kH});

    out += LineV(QStringLiteral(" [431:428] AU_SIZE= "), auSizes[bits(431, 428)]);

    const QString eraseLabel = QStringLiteral(" [423:408] ERASE_SIZE= ");
    const quint64 erase = bits(423, 408);
    if (erase != 0)
        out += Fill("%1%2%3 (%4%5)\n", {eraseLabel, Dec(erase), QStringLiteral("AU"), Hex(erase, 4), kH});
    else
        out += LineG(eraseLabel, noEraseTimeout, erase, 4);

    const QString timeoutLabel = QStringLiteral(" [407:402] ERASE_TIMEOUT= ");
    const quint64 timeout = bits(407, 402);
    if (timeout != 0)
        out += Fill("%1%2%3 (%4%5)\n",
                    {timeoutLabel, Dec(timeout), QStringLiteral("[sec]"), Hex(timeout, 2), kH});
    else
        out += LineG(timeoutLabel, noEraseTimeout, timeout, 2);

    const quint64 offset = bits(401, 400);
    out += Fill("%1%2[sec] (%3)\n", {QStringLiteral(" [401:400] ERASE_OFFSET= "), Dec(offset), Dec(offset)});
    return out;
}

QString Scr(const QByteArray &raw)
{
    if (raw.size() < 8)
        return QString();
    const auto bits = [&raw](int high, int low) { return Bits(raw, 0, 64, high, low); };
    static const QString specs[4] = {QStringLiteral("Version 1.0 and 1.01"), QStringLiteral("Version 1.10"),
                                     QStringLiteral("Version 2.00 or Version 3.00 (Refer to SD_SPEC3)"),
                                     QStringLiteral("reserved")};
    static const QString securities[8] = {QStringLiteral("no security"),  QStringLiteral("Not used"),
                                          QStringLiteral("Version 1.01"), QStringLiteral("Version 2.00"),
                                          QStringLiteral("Version 3.00"), QStringLiteral("reserved"),
                                          QStringLiteral("reserved"),     QStringLiteral("reserved")};

    QString out;
    const quint64 structure = bits(63, 60);
    out +=
        LineG(QStringLiteral(" [63:60] SCR_STRUCTURE= "),
              structure == 0 ? QStringLiteral("SCR version 1.0") : QStringLiteral("reserved"), structure, 1);
    const quint64 spec = bits(59, 56);
    out += LineG(QStringLiteral(" [59:56] SD_SPEC= "), specs[std::min<quint64>(spec, 3)], spec, 1);
    out += LineV(QStringLiteral(" [55] DATA_STAT_AFTER_ERASE= "), Dec(bits(55, 55)));
    const quint64 security = bits(54, 52);
    out += LineT(QStringLiteral(" [54:52] SD_SECURITY= "), securities[security & 7], security);

    const quint64 widths = bits(51, 48);
    QString widthList;
    for (int i = 0; i < 4; ++i) {
        if ((widths >> i & 1) != 0 && WidthText(i) != QLatin1String("reserved"))
            widthList += WidthText(i) + QLatin1Char(' ');
    }
    if (widthList.isEmpty())
        widthList = WidthText(4);
    // The width bits keep their lower-case digit.
    out += Fill("%1%2 (%3h)\n",
                {QStringLiteral(" [51:48] SD_BUS_WIDTHS= "), widthList, QString::number(widths, 16)});

    const quint64 spec3 = bits(47, 47);
    const QString spec3Text = spec != 2    ? QStringLiteral("Not defined")
                              : spec3 != 0 ? QStringLiteral("Version 3.00")
                                           : QStringLiteral("Version 2.00");
    out += LineT(QStringLiteral(" [47] SD_SPEC3= "), spec3Text, spec3);

    const quint64 commands = bits(33, 32);
    QString commandList;
    if (commands & 1)
        commandList += SDTexts::CommandNameText(20) + QLatin1Char(' ');
    if (commands & 2)
        commandList += SDTexts::CommandNameText(23) + QLatin1Char(' ');
    if (commandList.isEmpty())
        commandList = QStringLiteral("no support extra CMD");
    out += LineT(QStringLiteral(" [33:32] CMD_SUPPORT= "), commandList, commands);
    return out;
}

QString LockData(const QByteArray &raw)
{
    if (raw.size() < 2)
        return QString();
    const quint8 flags = quint8(raw[0]);
    const int erase = flags >> 3 & 1;
    QString out = LineT(
        QStringLiteral("BYE0,[3] ERASE= "),
        erase ? QStringLiteral("Forced Erase Operation.") : QStringLiteral("no Erase Operation"), erase);
    if (erase)
        return out;
    const int lock = flags >> 2 & 1;
    const int clear = flags >> 1 & 1;
    const int set = flags & 1;
    out += LineT(QStringLiteral("BYE0,[2] LOCK_UNLOCK= "),
                 lock ? QStringLiteral("Locks the card.") : QStringLiteral("Unlocks the card."), lock);
    out += LineT(QStringLiteral("BYE0,[1] CLR_PWD= "),
                 clear ? QStringLiteral("Clears PWD.") : QStringLiteral("No clear PWD"), clear);
    out += LineT(
        QStringLiteral("BYE0,[0] SET_PWD= "),
        set ? QStringLiteral("Set new password to PWD.") : QStringLiteral("No set new password to PWD"), set);
    const int length = quint8(raw[1]);
    out += LineV(QStringLiteral("BYE1,[8:0] PWDS_LEN= "), Dec(length));

    // The password as the bus carried it, up to its first zero byte; a
    // PWDS_LEN past the block only widens the field to what the block holds.
    const int available = raw.size() - 2;
    const char *password = raw.constData() + 2;
    const int size = int(std::find(password, password + available, '\0') - password);
    const int width = std::min(length, available);
    out += LineV(QStringLiteral("Password data= "), QString::fromUtf8(password, size).rightJustified(width));
    return out;
}

} // namespace
} // namespace SDDataBlock

QString SD30SwitchStatusText(const QByteArray &raw, quint32 word)
{
    return SDDataBlock::SwitchStatus(raw, word);
}

QString SD30SdStatusText(const QByteArray &raw, quint32)
{
    return SDDataBlock::SdStatus(raw);
}

QString SD30ScrText(const QByteArray &raw, quint32)
{
    return SDDataBlock::Scr(raw);
}

QString SD30LockDataText(const QByteArray &raw, quint32)
{
    return SDDataBlock::LockData(raw);
}
