/*
 * Turns captured bus records into one PMBus row per packet. Records arrive singly or as a chunk,
 * and both ways feed the same transaction collector, which reports back through the sink
 * overrides: address and data bytes go on to the statistics, a gathered packet goes to the row
 * writer. The collector carries a partly gathered packet from one record to the next, so a reset
 * has to clear it and the end of a run has to flush it.
 */
#include "protocol/pmbus/core/cPAPMBus_FWData.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/pmbus/core/PMBusCommandTable.h"
#include "protocol/pmbus/core/cPMBusStat.h"
#include "protocol/smbus/core/SMBusLayout.h"
#include "protocol/smbus/core/cPMBusParam.h"

using namespace SMBusLayout;

namespace {
// The Command cells of the 256 codes ("%s (%02X)"), built once.
const QString &PMBusCommandText(quint8 code)
{
    // A function-local static is initialised once even when threads race for it, and the array is
    // never freed, so the returned references stay valid. Code 10 is padded and upper-cased to
    // "0A"; a quint8 index cannot leave the 256 entries.
    static const auto *const texts = [] {
        auto *t = new QString[PMBusCommandTable::kCommandCount];
        for (int c = 0; c < PMBusCommandTable::kCommandCount; ++c)
            t[c] = QStringLiteral("%1 (%2)")
                       .arg(QLatin1String(PMBusCommandTable::CommandName(quint8(c))))
                       .arg(QString::number(c, 16).rightJustified(2, QLatin1Char('0')).toUpper());
        return t;
    }();
    return texts[code];
}

} // namespace

cPAPMBus_FWData::cPAPMBus_FWData(cProtocolModule *owner, int fieldCount)
    : cPAFWData(owner, fieldCount), m_transaction(*this)
{
    // The step reads its fields from the record's data.
}

int cPAPMBus_FWData::LineBit() const
{
    return kLineBit;
}

cPMBusParam *cPAPMBus_FWData::PMBusParam() const
{
    return static_cast<cPMBusParam *>(Param());
}

cPMBusStat *cPAPMBus_FWData::PMBusStat() const
{
    return static_cast<cPMBusStat *>(Stat());
}

void cPAPMBus_FWData::ResetDecoder()
{
    m_transaction.Reset();
}

void cPAPMBus_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { ConsumeData(data); });
}

void cPAPMBus_FWData::ConsumeRecord()
{
    ConsumeData(Data());
}

inline void cPAPMBus_FWData::ConsumeData(quint64 data)
{
    // Count() is read after Consume(), because this record may have opened or finished a packet.
    m_transaction.Consume(data, Time());
    // The run's end emits what is still gathered.
    SetPacketOpen(m_transaction.Count() > 0);
}

void cPAPMBus_FWData::ClosePacket()
{
    m_transaction.Flush();
}

void cPAPMBus_FWData::CountAddress(quint8 byte, bool nack)
{
    if (cPMBusStat *stat = PMBusStat())
        stat->CountAddress(byte, nack);
}

void cPAPMBus_FWData::CountDataByte(quint8 byte, bool nack)
{
    if (cPMBusStat *stat = PMBusStat())
        stat->CountDataByte(byte, nack);
}

void cPAPMBus_FWData::EndTransaction(int)
{
    if (cPMBusStat *stat = PMBusStat())
        stat->EndPacket();
}

void cPAPMBus_FWData::ClosePacket(const SMBusTransaction &packet)
{
    const int n = packet.Count();
    if (n == 0)
        return;
    // The settings are looked up for each packet; without a parameter block the address loses its
    // R/W bit and PEC counts as off.
    const cPMBusParam *param = PMBusParam();
    const bool withRw = param && param->AddrMode() == SevenBitWithRw;
    // An outgrown packet was cut before its code: all its bytes are data.
    const bool lengthCut = packet.LengthCut();
    // The PEC byte is kept out of the data. A write of five bytes (address, code, two data bytes,
    // PEC) has header 2, which leaves 5 - 1 - 2 = 2 data bytes.
    const int pec = param && param->PecEnabled() && !lengthCut ? 1 : 0;
    const quint8 b0 = packet.Byte(0);
    const bool read = packet.IsRead();
    quint8 flags = quint8(read ? kRowFlagRead : kRowFlagWrite);

    PAReportRecordBuilder &row = PacketRecord();
    row.Begin(qint64(packet.PacketTime()), PAReportRecord::DefaultColour);
    row.Set(StatusField, packet.OpenedByRepeatedStart() ? int(RepeatStartCode) : int(StartCode));
    // Address byte B5 shows as B5 in the mode with R/W and as 5A in the others.
    row.Set(AddressField, uint((withRw ? b0 : quint8(b0 >> 1)) | (packet.Nack(0) ? kAddressNackBit : 0)));
    row.Set(RwField, read ? int(ReadCode) : int(WriteCode));
    if (n > 1) {
        int header = 1;
        bool extended = false;
        // A read carries no command code, so its data starts right behind the address.
        if (!read) {
            const quint8 code = packet.Byte(1);
            header = 2;
            if (n >= 3 && PMBusCommandTable::IsExtendedPrefix(code)) {
                header = 3;
                extended = true;
                row.Set(kPMBusExtendedCommandField, uint(packet.Byte(2)));
            }
            row.SetValue(kPMBusCommandField, PMBusCommandText(code));
        }
        if (n > header)
            row.SetValue(DataField, packet.Bytes().RawDataPair(header, n - pec - header));
        if (n > 2)
            row.SetValue(AsciiField, packet.AsciiText(0, pec));
        // A repeated start stands in for the stop here, except for an extended command, which
        // needs the stop itself.
        if (pec && n > 2 && (packet.StopSeen() || (packet.OpenedByRepeatedStart() && !extended))) {
            row.SetValue(PecField, SMBusTransaction::PecText(packet.Byte(n - 1), packet.Nack(n - 1),
                                                             packet.PecVerdict()));
            const QString error = packet.ErrorText();
            if (!error.isEmpty()) {
                row.SetValue(ErrorField, error);
                flags = quint8(kRowFlagError);
            }
        }
    }
    // A cut packet has pec 0, so the PEC branch has not written this column.
    if (lengthCut) {
        row.SetValue(ErrorField, packet.ErrorText());
        flags = quint8(kRowFlagError);
    }
    row.SetFlags(flags);
    if (AddPacketRecord() >= 0)
        CountResult();
}
