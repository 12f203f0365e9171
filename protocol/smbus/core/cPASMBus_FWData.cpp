/*
 * Decodes SMBus traffic into report rows and statistics. Captured records go through Consume into
 * the gatherer, and ClosePacket(const SMBusTransaction &) turns a gathered packet into one or more
 * rows. It works out from the byte counts which bytes are command, byte count, data and PEC, as
 * the packet itself does not say. The last Smart Battery command and SPD offset are members, so a
 * later read packet is explained by the command written before it.
 */
#include "protocol/smbus/core/cPASMBus_FWData.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"
#include "protocol/i2c/core/I2CAddressTable.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/SmartBatteryTable.h"
#include "protocol/smbus/core/cSMBusStat.h"

using namespace SMBusLayout;

namespace {

// The reserved addresses an SMBus row names in its Information column.
const I2CAddressTable::ReservedAddress kSMBusAddresses[] = {
    {0x00, 0x7F, 0, "General Call Address"},
    {0x00, 0x7F, 1, "START byte"},
    {0x01, 0x7F, -1, "CBUS address"},
    {0x02, 0x7F, -1, "Address reserved for different bus format"},
    {0x03, 0x7F, -1, "Reserved for future use"},
    {0x04, 0x7C, -1, "Reserved for future use"},
    {0x28, 0x7F, -1, "Reserved for ACCESS.bus host"},
    {0x37, 0x7F, -1, "Reserved for ACCESS.bus default address"},
    {0x78, 0x7C, -1, "10-bit slave addressing"},
    {0x7C, 0x7C, -1, "Reserved for future use"},
    {0x08, 0x7F, -1, "SMBus Host"},
    {0x0C, 0x7F, -1, "SMBus Alert Response Address"},
    {0x61, 0x7F, -1, "SMBus Device Default Address"},
};
// Also the limit that tells a match from no match: a classification below it is a row of the
// array.
constexpr int kSMBusAddressCount = int(sizeof(kSMBusAddresses) / sizeof(kSMBusAddresses[0]));

// The texts a row shares with every other, built once: the reserved
// address names by address byte, and the Command cell by command byte (the
// byte alone, the Smart Battery name or the SPD offset's name before it).
struct SMBusCellTexts
{
    // First index of `command`; the values must stay 0 to 2 to fit its size.
    enum Kind
    {
        Plain,
        Battery,
        Spd,
    };
    QString address[256];
    QString command[3][256];

    // Fills all 256 entries of each table, so any byte can index them unchecked. Command bytes
    // above 0x3F still get a battery text, such as "Unknown Command (40)", so the returned bool is
    // not needed. Hex is padded to two digits: 10 becomes "0A".
    SMBusCellTexts()
    {
        for (int b = 0; b < 256; ++b) {
            const int row = I2CAddressTable::ClassifyI2CAddress(quint8(b), kSMBusAddresses, kSMBusAddressCount);
            address[b] = row < kSMBusAddressCount ? QString::fromLatin1(kSMBusAddresses[row].text)
                                                  : QStringLiteral(" ");
            const QString hex = QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            QString battery;
            SmartBatteryTable::SbsCommandName(b, &battery);
            command[Plain][b] = hex;
            command[Battery][b] = QStringLiteral("%1 (%2)").arg(battery, hex);
            command[Spd][b] = QStringLiteral("%1 (%2)").arg(SpdDecode::FieldName(b), hex);
        }
    }
};

// The local static is built on the first call, and C++ guarantees that this happens once even if
// threads race for it.
const SMBusCellTexts &CellTexts()
{
    static const SMBusCellTexts texts;
    return texts;
}

// Compared after the read/write bit is masked off, so both 0x16 and 0x17 match.
constexpr quint8 kSmartBatteryAddress = 0x16;
// Compared under the mask 0xE0, which accepts 0xA0 to 0xBF.
constexpr quint8 kSpdAddressBits = 0xA0;
// The values of this command and the next are lists of words, which ClosePacket spreads over
// several rows.
constexpr int kBatteryModeCommand = 0x03;
constexpr int kBatteryStatusCommand = 0x16;

} // namespace

cPASMBus_FWData::cPASMBus_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount) {}

int cPASMBus_FWData::LineBit() const
{
    return kLineBit;
}

// The cast is unchecked: it relies on Stat() giving a cSMBusStat or null. The counting methods
// below test for null.
cSMBusStat *cPASMBus_FWData::SMBusStat() const
{
    return static_cast<cSMBusStat *>(Stat());
}

// Forgets the pending bytes and the last commands. m_spd is left alone, because what it learnt is
// shared by the captures of one page.
void cPASMBus_FWData::ResetDecoder()
{
    m_gatherer.Reset();
    m_sbsCommand = 0;
    m_spdOffset = 0;
    m_spdState = 0;
}

void cPASMBus_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPASMBus_FWData::ConsumeRecord()
{
    Consume(Data());
}

inline void cPASMBus_FWData::Consume(quint64 data)
{
    m_gatherer.Consume(data, Time());
    // The run's end closes what is still gathered.
    SetPacketOpen(m_gatherer.Count() > 0);
}

void cPASMBus_FWData::ClosePacket()
{
    m_gatherer.Flush();
}

void cPASMBus_FWData::CountAddress(quint8 byte, bool nack)
{
    if (cSMBusStat *stat = SMBusStat())
        stat->CountAddress(byte, nack);
}

void cPASMBus_FWData::CountDataByte(quint8 byte, bool nack)
{
    if (cSMBusStat *stat = SMBusStat())
        stat->CountDataByte(byte, nack);
}

void cPASMBus_FWData::EndTransaction(int)
{
    if (cSMBusStat *stat = SMBusStat())
        stat->EndPacket();
}

// Fills the Data cell with bytes `first` to `end` - 1 and puts their meaning, if any, in
// `valueText`. Index 0 is the address byte, so a `first` below 1 or an empty range clears the
// cell. The text is emptied at the start, so a second call for the same packet fully replaces the
// first. The command or offset used is the stored one, which must be updated before the call.
void cPASMBus_FWData::SetData(const SMBusTransaction &packet, int first, int end, bool sbs, bool spd,
                              QString *valueText)
{
    PAReportRecordBuilder &row = PacketRecord();
    valueText->clear();
    end = qMin(end, packet.Count());
    const int count = end - first;
    if (first < 1 || count <= 0) {
        row.Clear(DataField);
        return;
    }
    const PacketByteCollector &bytes = packet.Bytes();
    row.SetValue(DataField, bytes.RawDataPair(first, count));
    if (sbs)
        SmartBatteryTable::SbsFormatValue(m_sbsCommand, bytes.Data(), count, first, valueText);
    else if (spd)
        m_spd.FormatValue(m_spdState, m_spdOffset, bytes.Data(), count, first, valueText);
}

// Builds the rows for one packet: address cells first, then command and data by form, then PEC and
// errors, and the Information cell last because it depends on the value text. p is 1 when the
// configuration has PEC on and is subtracted from lengths so the code is not taken for data.
void cPASMBus_FWData::ClosePacket(const SMBusTransaction &packet)
{
    const int n = packet.Count();
    const cProtocolParam *param = Param();
    const int p = param && ProtocolConfigBlock::Read<qint32>(param->Block(), kPecOffset) == 1 ? 1 : 0;
    const int w = packet.WriteCount();
    const int r = packet.ReadCount();
    const bool stop = packet.StopSeen();
    const quint8 b0 = packet.Byte(0);
    const bool read = (b0 & 1) != 0;
    const bool sbs = (b0 & 0xFE) == kSmartBatteryAddress;
    const bool spd = (b0 & 0xE0) == kSpdAddressBits;
    const quint8 rowFlag = quint8(read ? kRowFlagRead : kRowFlagWrite);

    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(packet.PacketTime()), rowFlag);
    row.Set(StatusField, packet.OpenedByRepeatedStart() ? int(RepeatStartCode) : int(StartCode));
    const bool withRw =
        param && ProtocolConfigBlock::Read<qint32>(param->Block(), kAddrModeOffset) == SevenBitWithRw;
    // Without the read/write bit, 0x16 is shown as 0x0B. The NACK mark is carried in the same
    // value as an extra bit.
    row.Set(AddressField, uint(withRw ? b0 : quint8(b0 >> 1)) | (packet.Nack(0) ? kAddressNackBit : 0u));
    row.Set(RwField, read ? int(ReadCode) : int(WriteCode));

    // Returning here also leaves the stored command as it was, so a cut packet cannot change how
    // later reads are explained.
    if (packet.LengthCut()) {
        // An outgrown packet: its bytes as they came, nothing read into them.
        if (n > 1)
            row.SetValue(DataField, packet.Bytes().RawDataPair(1));
        row.SetValue(ErrorField, packet.ErrorText());
        row.SetFlags(quint8(kRowFlagError));
        if (AddPacketRecord() >= 0)
            CountResult();
        return;
    }
    if (n <= 1) {
        if (AddPacketRecord() >= 0)
            CountResult();
        return;
    }

    // Separates a command from a lone data byte. With PEC off, w = n = 3 passes as a command with
    // data; w = 2 passes only when no stop was seen, as a read may follow. With PEC on, w = 3 and
    // a stop gives 3 - 1 = 2, so byte 1 is shown as data.
    const bool commandShown = !read && ((n - p >= 2 && w - p > 2) || (w == 2 && r == 0 && !stop));
    // A block needs at least two bytes after its byte count. With p = 0 and r = 0, w = 5 gives 2
    // and is a block, while w = 4 gives 1 and is read as a command with two data bytes.
    const bool blockForm =
        (w - p - 3 > 1 && r == 0) || (w == 2 && r - p - 2 > 1) || (w - 3 > 1 && r - p - 2 > 1);
    // A block write that has not reached a stop: its last byte is data, not PEC, so nothing is
    // taken off the end.
    const bool blockWritePart = w - 3 > 1 && r == 0 && !stop;

    QString valueText;
    if (commandShown) {
        const quint8 command = packet.Byte(1);
        SMBusCellTexts::Kind kind = SMBusCellTexts::Plain;
        if (sbs) {
            // Kept for the read that follows, which shows no command of its own: after command
            // 0x03 is written to 0x16, data read at 0x17 is formatted as command 0x03.
            m_sbsCommand = command;
            kind = SMBusCellTexts::Battery;
        } else if (spd) {
            m_spdOffset = command;
            kind = SMBusCellTexts::Spd;
        }
        row.SetValue(CommandField, CellTexts().command[kind][command]);
        // Byte 1 is the command and byte 2 the count, so data starts at 3. In each branch here
        // AsciiText gets a start one below the one SetData gets; change the two together.
        if (blockForm) {
            if (n > 2)
                row.Set(ByteCountField, int(packet.Byte(2)));
            const int end = blockWritePart ? n : n - p;
            SetData(packet, 3, end, sbs, spd, &valueText);
            const QString ascii = packet.AsciiText(2, blockWritePart ? 0 : p);
            if (!ascii.isEmpty())
                row.SetValue(AsciiField, ascii);
        } else if (n > 2) {
            SetData(packet, 2, n - p, sbs, spd, &valueText);
            const QString ascii = packet.AsciiText(1, p && stop ? 1 : 0);
            if (!ascii.isEmpty())
                row.SetValue(AsciiField, ascii);
        }
    } else if (blockForm) {
        row.Set(ByteCountField, int(packet.Byte(1)));
        if (n > 2) {
            SetData(packet, 2, n - p, sbs, spd, &valueText);
            const QString ascii = packet.AsciiText(1, p);
            if (!ascii.isEmpty())
                row.SetValue(AsciiField, ascii);
        }
    } else {
        SetData(packet, 1, n - p, sbs, spd, &valueText);
        const QString ascii = packet.AsciiText(0, p && stop ? 1 : 0);
        if (!ascii.isEmpty())
            row.SetValue(AsciiField, ascii);
    }

    // Only a packet that ended with a stop has its last byte shown as PEC.
    if (p && n > 2) {
        if (stop) {
            const quint8 last = packet.Byte(n - 1);
            row.SetValue(PecField, SMBusTransaction::PecText(last, packet.Nack(n - 1), packet.PecVerdict()));
            const QString error = packet.ErrorText();
            if (!error.isEmpty()) {
                row.SetValue(ErrorField, error);
                row.SetFlags(quint8(kRowFlagError));
            }
        } else if (packet.EndedAtRepeatedStart() && !blockWritePart) {
            // The code belongs to a later packet: every byte is data.
            SetData(packet, 2, n, sbs, spd, &valueText);
        }
    }

    // Read after the error flag may have been set and before the next Begin starts another record,
    // so the extra rows below carry the same flags as the first.
    const quint8 shownFlag = row.Record().flags;
    if (sbs && !valueText.isEmpty()) {
        if (m_sbsCommand == kBatteryModeCommand || m_sbsCommand == kBatteryStatusCommand) {
            // Three words make three rows: the first goes into the packet's own row, the others
            // into rows holding just time, direction and Information. value(0) yields an empty
            // string if the split leaves nothing.
            const QStringList pieces = valueText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            row.SetValue(InformationField, pieces.value(0));
            if (AddPacketRecord() >= 0)
                CountResult();
            for (int i = 1; i < pieces.size(); ++i) {
                row.Begin(qint64(packet.PacketTime()), shownFlag);
                row.Set(RwField, read ? int(ReadCode) : int(WriteCode));
                row.SetValue(InformationField, pieces.at(i));
                if (AddPacketRecord() >= 0)
                    CountResult();
            }
            return;
        }
        row.SetValue(InformationField, valueText);
    } else if (spd && !valueText.isEmpty()) {
        row.SetValue(InformationField, valueText);
    } else {
        // Indexed by the whole address byte, since the direction bit matters: 0x00 is the general
        // call and 0x01 the START byte.
        row.SetValue(InformationField, CellTexts().address[b0]);
    }
    if (AddPacketRecord() >= 0)
        CountResult();
}
