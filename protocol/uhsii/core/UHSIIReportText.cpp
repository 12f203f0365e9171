#include "protocol/uhsii/core/UHSIIReportText.h"

#include "protocol/core/PacketDetailText.h"
#include "protocol/core/RegisterValueText.h"
#include "protocol/uhsii/core/UHSIITexts.h"

#include <QByteArray>
#include <QColor>
#include <QVector>

namespace UHSIIReport {

using namespace UHSIITexts;

// A packet's bytes with the guard every field read goes through: a byte
// beyond the packet reads as zero, so short and cut packets never read
// past their end.
struct PacketView
{
    const quint8 *bytes;
    int count;

    quint8 At(int i) const { return bytes && i >= 0 && i < count ? bytes[i] : 0; }
    bool Has(int n) const { return bytes && count >= n; }
    quint16 Word16(int i) const { return quint16(At(i) << 8 | At(i + 1)); }
    quint32 Word32(int i) const { return quint32(Word16(i)) << 16 | Word16(i + 2); }
    quint64 Word64(int i) const { return quint64(Word32(i)) << 32 | Word32(i + 4); }
    QByteArray Bytes(int first, int n) const
    {
        if (!bytes || first < 0 || n <= 0 || first >= count)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char *>(bytes) + first, qMin(n, count - first));
    }
};

namespace {

const QColor kHeaderColour(224, 255, 255);
const QColor kCommandColour(200, 255, 255);
const QColor kCrcColour(224, 255, 224);
constexpr int kDumpPerRow = 8;

enum PacketType
{
    TypeCcmd = 0,
    TypeDcmd = 1,
    TypeRes = 2,
    TypeData = 3,
    TypeMsg = 7,
};

// The header and argument fields of a packet, decoded for one call.
struct PacketFields
{
    quint16 header = 0;
    quint16 argument = 0;
    int typeCode = 0; // NP and TYP, byte 0 bits 7-4
    int np = 0;
    int typ = 0;
    int did = 0;
    int sid = 0;
    int tid = 0;
    int rw = 0;
    int plen = 0;
    int ioadr = 0;
    int dcmdMode = 0; // byte 2 bits 6-3
    int duplex = 0;
    int lengthSpecified = 0;
    int byteMode = 0;
    int addressMode = 0;
    int nack = 0;
    int ecode = 0;
    int commandIndex = 0; // SD-TRAN: byte 3 bits 6-0
};

PacketFields DecodeFields(const PacketView &p)
{
    PacketFields f;
    f.header = p.Word16(0);
    f.argument = p.Word16(2);
    f.typeCode = p.At(0) >> 4;
    f.np = p.At(0) >> 7;
    f.typ = (p.At(0) >> 4) & 7;
    f.did = p.At(0) & 0xF;
    f.sid = p.At(1) >> 4;
    f.tid = p.At(1) & 7;
    const quint8 b2 = p.At(2);
    f.rw = b2 >> 7;
    f.plen = (b2 >> 4) & 3;
    f.ioadr = (b2 & 0xF) << 8 | p.At(3);
    f.dcmdMode = (b2 >> 3) & 0xF;
    f.duplex = (b2 >> 6) & 1;
    f.lengthSpecified = (b2 >> 5) & 1;
    f.byteMode = (b2 >> 4) & 1;
    f.addressMode = (b2 >> 3) & 1;
    f.nack = b2 >> 7;
    f.ecode = (b2 >> 4) & 7;
    f.commandIndex = p.At(3) & 0x7F;
    return f;
}

QString Latin1(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

QString Hex(quint64 value, int digits)
{
    return RegisterText::HexText(value, digits);
}

QString CommandName(int index)
{
    return Latin1(SdCommandTable[index & 0x7F].name);
}

int ResponseTypeOf(int index)
{
    const int type = SdCommandTable[index & 0x7F].responseType;
    return type < kResponseTypes ? type : 0;
}

// "%1 %2B IOADR=" of a native CCMD, without the address.
QString CcmdPrefix(const PacketFields &f)
{
    return QStringLiteral("%1 %2B IOADR=").arg(Latin1(ReadWriteNames[f.rw])).arg(f.plen * 4);
}

// The register of an IOADR: its name and its field table (null for none).
struct RegisterInfo
{
    QString name;
    const RegisterFieldText *table = nullptr;
    bool configuration = false;
};

RegisterInfo RegisterAt(int ioadr)
{
    RegisterInfo info;
    if (ioadr >= 3840) {
        info.name = QStringLiteral("VU_REG");
    } else if (ioadr >= 768) {
        info.name = QStringLiteral("Reserved");
    } else if (ioadr >= 512) {
        const int i = LastAddressIndex(CommandRegisterLastAddresses, 6, ioadr);
        info.name = Latin1(CommandRegisterNames[i]);
        info.table = CommandRegisterFields[i];
    } else if (ioadr >= 384) {
        info.name =
            Latin1(TransAbortRegisterNames[LastAddressIndex(TransAbortRegisterLastAddresses, 2, ioadr)]);
    } else if (ioadr >= 256) {
        info.name = Latin1(IntRegisterNames[LastAddressIndex(IntRegisterLastAddresses, 3, ioadr)]);
    } else {
        const int i = LastAddressIndex(ConfigRegisterLastAddresses, 10, ioadr);
        info.name = Latin1(ConfigRegisterNames[i]);
        info.table = ConfigRegisterFields[i];
        info.configuration = true;
    }
    return info;
}

QString RegisterNameLine(int ioadr)
{
    return QLatin1Char('\n') + RegisterAt(ioadr).name;
}

// The field breakdown of the register a native CCMD or RES accesses.
QString RegisterValueText(const PacketView &p, int ioadr)
{
    const RegisterInfo info = RegisterAt(ioadr);
    if (!info.table)
        return QString();
    if (info.configuration) {
        if (p.count == 10)
            return FieldTableText(p.Word32(4), info.table, Register32, QString(), 0, QColor());
        if (p.count == 14)
            return FieldTableText(quint64(p.Word32(8)) << 32 | p.Word32(4), info.table, Register64, QString(),
                                  0, QColor());
        return QString();
    }
    if (p.count >= 7 && p.Has(8))
        return FieldTableText(p.Word32(4), info.table, Register32, QString(), 0, QColor());
    return QString();
}

// Constant table texts hold no markup: a heading span the formatter wrote
// stays markup, the rest is escaped.
RichText Plain(const QString &text)
{
    return RichText(text.toHtmlEscaped());
}

RichText Marked(const QString &text, const QColor &colour)
{
    return HtmlBackgroundText(text, colour);
}

RichText HeaderLine(const PacketFields &f)
{
    return Marked(QStringLiteral("\nHeader=[%1] DID=%2 SID=%3 TID=%4")
                      .arg(Hex(f.header, 4))
                      .arg(f.did)
                      .arg(f.sid)
                      .arg(f.tid),
                  kHeaderColour);
}

RichText TypeName(const PacketFields &f)
{
    return Plain(Latin1(UHSIIPacketTypeNames[f.typeCode]));
}

RichText DcmdModeLines(const PacketFields &f)
{
    return Plain(QStringLiteral("\n  %1\n  %2\n  %3\n  %4")
                     .arg(Latin1(DcmdDuplexNames[f.duplex]), Latin1(DcmdLengthNames[f.lengthSpecified]),
                          Latin1(DcmdUnitNames[f.byteMode]), Latin1(DcmdAddressNames[f.addressMode])));
}

RichText TlenLine(const PacketView &p)
{
    const quint32 tlen = p.Word32(8);
    return Plain(QStringLiteral("\nTLEN=[%1] Transfer Length=%1").arg(tlen));
}

// The CRC line and the "[Raw Data]" dump of a packet other than SD-TRAN DATA.
RichText CrcAndDump(const PacketView &p)
{
    const int n = p.count;
    const RichText crc =
        Marked(QStringLiteral("\nCRC=[%1]\n").arg(Hex(n >= 2 ? p.Word16(n - 2) : 0, 4)), kCrcColour);
    return crc + HexAsciiDump(p.Bytes(0, n), kDumpPerRow, 0, QStringLiteral("[Raw Data]"), true,
                              RawDataHighlights(n));
}

RichText NativeReport(const PacketFields &f, const PacketView &p)
{
    RichText text = TypeName(f) + HeaderLine(f);
    switch (f.typ) {
    case TypeCcmd:
        text += Marked(
            QStringLiteral("\nArgument=[%1] %2%3").arg(Hex(f.argument, 4), CcmdPrefix(f), Hex(f.ioadr, 3)),
            kCommandColour);
        text += Plain(RegisterNameLine(f.ioadr) + RegisterValueText(p, f.ioadr));
        break;
    case TypeDcmd:
        text +=
            Marked(QStringLiteral("\nArgument=[%1] %2").arg(Hex(f.argument, 4), Latin1(ReadWriteNames[f.rw])),
                   kCommandColour);
        text += DcmdModeLines(f);
        text += Plain(QStringLiteral("\nDADR=[%1] Address=%1").arg(Hex(p.Word32(4), 8)));
        if (f.lengthSpecified)
            text += TlenLine(p);
        break;
    case TypeRes:
        text += Marked(QStringLiteral("\nArgument=[%1] %2B IOADR=%3")
                           .arg(Hex(f.argument, 4))
                           .arg(f.plen * 4)
                           .arg(Hex(f.ioadr, 3)),
                       kCommandColour);
        if (f.nack)
            text += Plain(QStringLiteral("\nECODE=%1").arg(Latin1(ResErrorCodeNames[f.ecode])));
        else
            text += Plain(RegisterNameLine(f.ioadr) + RegisterValueText(p, f.ioadr));
        break;
    case TypeMsg:
        text += RichText(FieldTableText(f.argument, MsgArgumentFields, Register16, QStringLiteral("Argument"),
                                        0, kCommandColour));
        break;
    default:
        break;
    }
    return text + CrcAndDump(p);
}

RichText CommandLine(const PacketFields &f)
{
    return Marked(QStringLiteral("\nCMD=[%1] %2").arg(Hex(f.argument, 4), CommandName(f.commandIndex)),
                  kCommandColour);
}

RichText ArgumentFieldText(const PacketFields &f, quint32 argument)
{
    return Plain(FieldTableText(argument, SdArgumentFields[f.commandIndex], RegisterNoHeading, QString(), 0,
                                QColor()));
}

// An R2 response's 128 bits as two 64-bit chunks: W1:W0 the upper (bits
// 64-127), W3:W2 the lower.
RichText R2Text(const PacketFields &f, const PacketView &p)
{
    const quint64 upper = quint64(p.Word32(8)) << 32 | p.Word32(4);
    const quint64 lower = quint64(p.Word32(16)) << 32 | p.Word32(12);
    const RegisterFieldText *upperTable = CidUpperFields;
    const RegisterFieldText *lowerTable = CidLowerFields;
    int name = 3;
    if ((f.argument & 0x7F) == 9) {
        const bool csd10 = (p.At(4) >> 6) == 0;
        upperTable = csd10 ? Csd10UpperFields : Csd20UpperFields;
        lowerTable = csd10 ? Csd10LowerFields : Csd20LowerFields;
        name = 8;
    }
    QString text = QLatin1Char('\n') + Latin1(ResponseTypeNames[name]);
    // A response cut before its last word keeps its name and no breakdown.
    if (!p.Has(20))
        return Plain(text);
    return Plain(text + FieldTableText(upper, upperTable, Register64, QString(), 1, QColor()) +
                 FieldTableText(lower, lowerTable, Register64, QString(), 0, QColor()));
}

QString ExtensionText(const PacketView &data);

// The data block of an SD-TRAN DATA packet by the command it belongs to.
RichText DataBlockText(int commandIndex, const PacketView &p, bool twoLane)
{
    const int t = twoLane ? 1 : 0;
    const int start = 2 + 2 * t;
    const int dataLength = qMax(0, p.count - 4 - 4 * t);
    const PacketView data{p.bytes ? p.bytes + qMin(start, p.count) : nullptr,
                          qMin(dataLength, qMax(0, p.count - start))};

    QString registers;
    const SdCommandRecord &command = SdCommandTable[commandIndex & 0x7F];
    if (command.dataKind == ExtensionRegisterData) {
        registers = ExtensionText(data);
    } else if (command.dataKind == FieldListData && command.dataTables) {
        const int chunks = command.dataBits / 64;
        for (int i = 0; i < chunks && command.dataTables[i]; ++i) {
            // A block shorter than its field list stops at its last whole chunk.
            if (!data.Has(8 * i + 8))
                break;
            registers += FieldTableText(data.Word64(8 * i), command.dataTables[i], Register64, QString(),
                                        chunks - 1 - i, QColor());
        }
        registers += QLatin1Char('\n');
    }

    RichText block = Plain(registers);
    const int n = p.count;
    if (twoLane)
        block +=
            Marked(QStringLiteral("\nCRC=[%1][%2]\n").arg(Hex(p.Word16(n - 4), 4), Hex(p.Word16(n - 2), 4)),
                   kCrcColour);
    else
        block += Marked(QStringLiteral("\nCRC=[%1]\n").arg(Hex(p.Word16(n - 2), 4)), kCrcColour);
    block +=
        HexAsciiDumpPlain(data.Bytes(0, data.count), kDumpPerRow, 0, QStringLiteral("[Data Block]"), true);
    return HtmlCourierBlock(block);
}

RichText SdTranReport(quint32 key, const PacketFields &f, const PacketView &p)
{
    RichText text;
    const quint32 sdArgument = p.Word32(4);
    switch (f.typ) {
    case TypeCcmd:
        text += TypeName(f) + HeaderLine(f) + CommandLine(f);
        text += Plain(QStringLiteral("\nARG=[%1]").arg(Hex(sdArgument, 8)));
        text += ArgumentFieldText(f, sdArgument);
        break;
    case TypeDcmd:
        text += TypeName(f) + HeaderLine(f) + CommandLine(f) + DcmdModeLines(f);
        text += Plain(QStringLiteral("\nARG=[%1]").arg(Hex(sdArgument, 8)));
        if (f.lengthSpecified)
            text += TlenLine(p);
        text += ArgumentFieldText(f, sdArgument);
        break;
    case TypeRes:
        text += TypeName(f) + HeaderLine(f);
        if (f.nack) {
            text += Marked(QStringLiteral("\nRES=[%1] NACK=1").arg(Hex(f.argument, 4)), kCommandColour);
            text += Plain(QStringLiteral("\nECODE=%1").arg(Latin1(ResErrorCodeNames[f.ecode])));
        } else {
            text +=
                Marked(QStringLiteral("\nRES=[%1] CMD_ECHO_BACK=%1").arg(Hex(f.argument, 4)), kCommandColour);
            const int type = ResponseTypeOf(f.commandIndex);
            if (type == ResponseR2) {
                text += R2Text(f, p);
            } else {
                text += Plain(
                    QLatin1Char('\n') + Latin1(ResponseTypeNames[type]) +
                    FieldTableText(sdArgument, ResponseFields[type], Register32, QString(), 0, QColor()));
            }
        }
        break;
    case TypeData: {
        const bool twoLane = (key & 0xFFFF) != 0;
        text += TypeName(f);
        if (twoLane)
            text += Marked(QStringLiteral("\nHeader=[%1][%2] DID=%3 SID=%4 TID=%5")
                               .arg(Hex(f.header, 4), Hex(p.Word16(2), 4))
                               .arg(f.did)
                               .arg(f.sid)
                               .arg(f.tid),
                           kHeaderColour);
        else
            text += HeaderLine(f);
        const int commandIndex = int(key >> 16) & 0x7F;
        text += Marked(QStringLiteral("\nCMD=%1").arg(CommandName(commandIndex)), kCommandColour);
        text += DataBlockText(commandIndex, p, twoLane);
        return text;
    }
    default:
        break;
    }
    return text + CrcAndDump(p);
}

// The power-management register set that follows an extension descriptor.
constexpr int kExtensionDescriptorBytes = 44;
constexpr int kExtensionListStart = 16;

// The fields of an extension descriptor that are shown with its number:
// little-endian 16-bit codes in decimal, or names of up to nameBytes.
struct ExtensionField
{
    int position;
    const char *label;
    int nameBytes;
};
const ExtensionField kExtensionFields[] = {
    {0, "Standard Function Code(SFC)", 0},     {2, "Function Capability Code(FCC)", 0},
    {4, "Function Manufacturer Code(FMC)", 0}, {6, "Function Manufacturer Name(FMN)", 16},
    {22, "Particular Function Code(PFC)", 0},  {24, "Function Name(FN)", 16},
};

QString ExtensionNameText(const PacketView &data, int first, int n)
{
    QString text;
    for (int i = 0; i < n && first + i < data.count; ++i) {
        const quint8 c = data.At(first + i);
        if (c == 0)
            break;
        text += QChar(QLatin1Char(char(c)));
    }
    return text;
}

quint16 Little16(const PacketView &data, int i)
{
    return quint16(data.At(i) | data.At(i + 1) << 8);
}

QString ExtensionText(const PacketView &data)
{
    if (!data.Has(kExtensionListStart))
        return QString();
    QString text = QStringLiteral("\n[000h] Structure Revision = %1\n").arg(Hex(Little16(data, 0), 4));
    text += QStringLiteral("[002h] General Information Length = %1\n").arg(Hex(Little16(data, 2), 4));
    const int extensions = data.At(4);
    text += QStringLiteral("[004h] Number of Extensions = %1\n").arg(Hex(extensions, 2));
    int offset = kExtensionListStart;
    for (int n = 1; n <= extensions; ++n) {
        // A descriptor (and the register set after it) must lie within the
        // block; a pointer back to or before itself would loop.
        if (!data.Has(offset + kExtensionDescriptorBytes))
            break;
        for (const ExtensionField &field : kExtensionFields) {
            const int at = offset + field.position;
            const QString value = field.nameBytes ? ExtensionNameText(data, at, field.nameBytes)
                                                  : QString::number(Little16(data, at));
            text += QStringLiteral("[%1h] Ext%2 %3 = %4\n")
                        .arg(Hex(at, 3))
                        .arg(n)
                        .arg(Latin1(field.label), value);
        }
        const auto at = [&](int position) { return Hex(offset + position, 3); };
        const int next = Little16(data, offset + 40);
        text += QStringLiteral("[%1h] Pointer to Next Extenstion = %2\n").arg(at(40)).arg(next);
        text += QStringLiteral("[%1h] Number of Register Sets = %2\n").arg(at(42)).arg(data.At(offset + 42));
        const int set = offset + kExtensionDescriptorBytes;
        if (data.Has(set + 3)) {
            const quint32 value =
                quint32(data.At(set)) << 16 | quint32(data.At(set + 1)) << 8 | data.At(set + 2);
            text += FieldTableText(value, PowerManagementFields, Register24,
                                   QStringLiteral("Power Management Register"), 0, QColor());
        }
        if (next == 0 || next <= offset)
            break;
        offset = next;
    }
    return text;
}

} // namespace
} // namespace UHSIIReport

// Each member opens the helpers above itself: a file-wide using-directive
// would meet the file-local helpers of the files a unity build joins to this.

UHSIIReportBuilder::UHSIIReportBuilder() = default;

void UHSIIReportBuilder::ResetContext()
{
    m_context = TransferContext();
}

int UHSIIReportBuilder::ColumnText(int kind, const quint8 *bytes, int count, QString &text)
{
    using namespace UHSIIReport;
    if (kind != SummaryColumn && kind != FieldColumn) {
        text.clear();
        return 0;
    }
    // The byte at `count` has just arrived and is stored: it is read too.
    const int readable = bytes ? qMax(0, count) + 1 : 0;
    const PacketView p{bytes, readable};
    const int np = p.At(0) >> 7;
    const int typ = (p.At(0) >> 4) & 7;
    text = np ? NativeColumnText(kind, p) : SdTranColumnText(kind, p);
    m_context.previousType = typ;
    return text.size();
}

QString UHSIIReportBuilder::DataColumnText(int kind, bool showAddress)
{
    using namespace UHSIIReport;
    TransferContext &c = m_context;
    if (kind == SummaryColumn)
        return c.valid ? QStringLiteral("%1 data").arg(Latin1(ReadWriteNames[c.direction & 1])) : QString();
    QString text;
    if (showAddress)
        text = QStringLiteral("Address=") + Hex(c.address, 8);
    // In 2L-HD each block arrives as two lane packets: the address moves
    // once per pair.
    ++c.dataCount;
    if ((c.dcmdDuplex == 0 || c.dataCount % 2 == 0) && !c.fixedAddress)
        ++c.address;
    return text;
}

QString UHSIIReportBuilder::NativeColumnText(int kind, const UHSIIReport::PacketView &p)
{
    using namespace UHSIIReport;
    const PacketFields f = DecodeFields(p);
    TransferContext &c = m_context;
    const bool fromHost = f.sid == 0 && f.did == 0;
    switch (f.typ) {
    case TypeCcmd:
        c.valid = false;
        c.lastCommandRw = f.rw;
        if (fromHost) {
            c.direction = f.rw;
            c.valid = true;
        }
        return kind == SummaryColumn ? CcmdPrefix(f) + Hex(f.ioadr, 3) : RegisterNameLine(f.ioadr);
    case TypeDcmd: {
        c.valid = false;
        c.addressValid = false;
        c.dataCount = 0;
        c.lastCommandRw = f.rw;
        c.dcmdDuplex = f.duplex;
        c.dcmdAddress = p.Word32(4);
        c.dcmdFixedAddress = f.addressMode != 0;
        if (fromHost) {
            c.valid = true;
            c.addressValid = true;
            c.direction = f.rw;
            c.address = c.dcmdAddress;
            c.fixedAddress = c.dcmdFixedAddress;
        }
        if (kind == SummaryColumn)
            return Latin1(ReadWriteNames[f.rw]) + Latin1(DcmdModeTexts[f.dcmdMode].text);
        const QString address = Latin1(DcmdAddressNames[f.addressMode]);
        if (f.lengthSpecified)
            return QStringLiteral("DADR=%1 TLEN=%2 %3")
                .arg(Hex(c.dcmdAddress, 8))
                .arg(p.Word32(8))
                .arg(address);
        return QStringLiteral("DADR=%1 %2").arg(Hex(c.dcmdAddress, 8), address);
    }
    case TypeRes:
        if (f.nack) {
            c.valid = false;
            c.addressValid = false;
        } else {
            c.valid = true;
            c.direction = c.lastCommandRw;
            if (c.previousType == TypeDcmd) {
                c.addressValid = true;
                c.address = c.dcmdAddress;
                c.fixedAddress = c.dcmdFixedAddress;
            }
        }
        if (kind == SummaryColumn)
            return QStringLiteral("RES");
        return f.nack ? Latin1(ResErrorCodeNames[f.ecode]) : QString();
    case TypeData:
        return DataColumnText(kind, c.addressValid);
    case TypeMsg: {
        const int ctg = p.At(2) >> 5;
        const int idx = p.At(2) & 0xF;
        const int code = p.At(3);
        if (kind == SummaryColumn)
            return Latin1(ctg ? MsgCategoryNames[ctg] : MsgIndexNames[idx]);
        if (ctg)
            return QStringLiteral("IDX=%1 CODE=%2").arg(idx).arg(Hex(code, 2));
        return QStringLiteral("CODE=%1").arg(Hex(code, 2));
    }
    default:
        return QString();
    }
}

QString UHSIIReportBuilder::SdTranColumnText(int kind, const UHSIIReport::PacketView &p)
{
    using namespace UHSIIReport;
    const PacketFields f = DecodeFields(p);
    TransferContext &c = m_context;
    const quint32 argument = p.Word32(4);
    switch (f.typ) {
    case TypeCcmd:
        if (kind == SummaryColumn)
            return CommandName(f.commandIndex);
        return QStringLiteral("ARG=%1").arg(Hex(argument, 8));
    case TypeDcmd: {
        c.valid = false;
        c.addressValid = false;
        c.dataCount = 0;
        c.dcmdDuplex = f.duplex;
        c.dcmdAddress = argument;
        c.dcmdFixedAddress = f.addressMode != 0;
        if (f.commandIndex == 17 || f.commandIndex == 18)
            c.lastCommandRw = 0;
        else if (f.commandIndex == 24 || f.commandIndex == 25)
            c.lastCommandRw = 1;
        if (kind == SummaryColumn)
            return CommandName(f.commandIndex);
        const bool tlenShown = f.lengthSpecified && (f.commandIndex == 18 || f.commandIndex == 25);
        const QString address = Latin1(DcmdAddressNames[f.addressMode]);
        if (tlenShown)
            return QStringLiteral("ARG=%1 TLEN=%2 %3").arg(Hex(argument, 8)).arg(p.Word32(8)).arg(address);
        return QStringLiteral("ARG=%1 %2").arg(Hex(argument, 8), address);
    }
    case TypeRes: {
        const int type = ResponseTypeOf(f.commandIndex);
        if (!f.nack && c.previousType == TypeDcmd) {
            const int index = f.commandIndex;
            if (index == 17 || index == 18 || index == 24 || index == 25) {
                c.direction = index >= 24 ? 1 : 0;
                c.address = c.dcmdAddress;
                c.fixedAddress = c.dcmdFixedAddress;
                c.addressValid = true;
                c.valid = true;
            }
        }
        if (kind == SummaryColumn)
            return Latin1(ResponseTypeNames[type]);
        if (f.nack)
            return Latin1(ResErrorCodeNames[f.ecode]);
        if (type == ResponseR2)
            return QString();
        return QStringLiteral("RES=") + Hex(argument, 8);
    }
    case TypeData:
        return DataColumnText(kind, c.valid);
    default:
        return QString();
    }
}

int UHSIIReportBuilder::DetailText(quint32 key, const quint8 *bytes, int length, QString &text) const
{
    using namespace UHSIIReport;
    text.clear();
    if (!bytes || length <= 0 || length >= kDetailLimit)
        return 0;
    const PacketView p{bytes, length};
    const PacketFields f = DecodeFields(p);
    const RichText report = f.np ? NativeReport(f, p) : SdTranReport(key, f, p);
    text = HtmlCourierBlock(report).html;
    return text.size();
}
