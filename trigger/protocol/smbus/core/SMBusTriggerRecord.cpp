/*
 * Reads and writes the SMBus and PMBus options on top of the I2C ones, and names the two bus
 * lines. Both variants share the check bits; only SMBus stores a main and sub protocol, and only
 * PMBus uses the group command bit.
 */
#include "trigger/protocol/smbus/core/SMBusTriggerRecord.h"

#include "trigger/core/ClauseArea.h"

namespace SMBusTriggerRecord {

namespace {
using I2CTriggerRecord::kConditions2;

void WriteCheckBits(TrigRecord &record, const Options &options, quint8 group)
{
    I2CTriggerRecord::WriteOptions(record, options.bus);
    // Done after the I2C options are written. Bits 0-4 of the byte are kept, bits 5-7 are cleared
    // before the PEC and group bits go in.
    quint8 &b = ClauseArea::Bytes(record)[kConditions2];
    b = quint8((b & 0x1F) | (options.checkPec ? kCheckPec : 0) | group);
}

Options ReadCheckBits(const TrigRecord &record)
{
    Options options;
    options.bus = I2CTriggerRecord::ReadOptions(record);
    const quint8 b = ClauseArea::Bytes(record)[kConditions2];
    options.checkPec = b & kCheckPec;
    options.groupCommand = b & kGroupCommand;
    return options;
}
} // namespace

void WriteOptions(TrigRecord &record, const Options &options)
{
    WriteCheckBits(record, options, 0);
    quint8 *b = ClauseArea::Bytes(record);
    b[kMainProtocol] = options.mainProtocol;
    b[kSubProtocol] = options.subProtocol;
}

Options ReadOptions(const TrigRecord &record)
{
    Options options = ReadCheckBits(record);
    // WriteOptions passes 0 for this bit, so one found set is not reported for SMBus.
    options.groupCommand = false;
    const quint8 *b = ClauseArea::Bytes(record);
    // An out-of-range main protocol reads as PlainSMBus, an out-of-range sub protocol as 0.
    options.mainProtocol = b[kMainProtocol] < kMainProtocols ? b[kMainProtocol] : quint8(PlainSMBus);
    options.subProtocol = b[kSubProtocol] < kSubProtocols ? b[kSubProtocol] : 0;
    return options;
}

void WritePMBusOptions(TrigRecord &record, const Options &options)
{
    WriteCheckBits(record, options, options.groupCommand ? kGroupCommand : 0);
}

Options ReadPMBusOptions(const TrigRecord &record)
{
    return ReadCheckBits(record);
}

QStringList ChannelLabels(Variant variant)
{
    return variant == PMBus ? I2CTriggerRecord::PortChannelLabels(QStringLiteral("PMBCLK"), QStringLiteral("PMBDAT"))
                            : I2CTriggerRecord::PortChannelLabels(QStringLiteral("SMBCLK"), QStringLiteral("SMBDAT"));
}

} // namespace SMBusTriggerRecord
