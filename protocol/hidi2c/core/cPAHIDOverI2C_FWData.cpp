/*
 * Decodes I2C bus events into HID over I2C rows. Chunks and single records both feed Consume,
 * which gathers the bytes of one transaction from start to stop and counts each in the statistics
 * as it arrives. At the stop, EndTransaction has ClassifyPacket name the transfer and give each
 * byte a role in m_roles, and WriteRows then walks the roles to build the rows. Drop clears the
 * state of one transaction, but m_kind survives it because classifying a read depends on the
 * transfer before it.
 */
#include "protocol/hidi2c/core/cPAHIDOverI2C_FWData.h"

#include "protocol/core/cProtocolModule.h"
#include "protocol/hidi2c/core/HIDOverI2CLayout.h"
#include "protocol/hidi2c/core/HIDReportItems.h"
#include "protocol/hidi2c/core/cHIDOverI2CParam.h"
#include "protocol/hidi2c/core/cHIDOverI2CStat.h"
#include "protocol/i2c/core/I2CAddressTable.h"

#include <algorithm>
#include <iterator>

using namespace HIDOverI2CLayout;
using I2CAddressTable::ClassifyI2CAddress;
using I2CAddressTable::IsTenBitPrefix;

namespace {
// The class that ClassifyI2CAddress returns for a high-speed master code, which Consume removes
// from the transaction.
constexpr int kHsModeCodeRow = 5;

// `size` is the number of bytes WriteRows gathers before it writes the field's row. Both texts go
// through HidFill with the same value; a text without a format mark is shown as it stands.
struct DescriptorField
{
    const char *field;
    int size;
    const char *information;
};
// The HID descriptor in its order; %1 is the field's value.
const DescriptorField kDescriptorFields[] = {
    {"wHIDDescLength(%04X)", 2, "%d bytes HID Descriptor"},
    {"bcdVersion(%04X)", 2, "Compliant with Version 1.00"},
    {"wReportDescLength(%04X)", 2, "%d bytes Report Descriptor"},
    {"wReportDescRegister(%04X)", 2, "Identifier to read Report Descriptor"},
    {"wInputRegister(%04X)", 2, "Identifier to read Input Report"},
    {"wMaxInputLength(%04X)", 2, "%d bytes length field of Input Report"},
    {"wOutputRegister(%04X)", 2, "Identifier to read Output Report"},
    {"wMaxOutputLength(%04X)", 2, "%d bytes length field of Output Report"},
    {"wCommandRegister(%04X)", 2, "Identifier for Command Register"},
    {"wDataRegister(%04X)", 2, "Identifier for Data Register"},
    {"wVendorID(%04X)", 2, "Vendor ID 0x%04X"},
    {"wProductID(%04X)", 2, "Device ID %04X"},
    {"wVersionID(%04X)", 2, "Version 1.%02X"},
    {"RESERVED(%08X)", 4, "RESERVED"},
};
// Index of wVersionID in the table above; it must move with that row, since WriteRows treats its
// value differently.
constexpr int kVersionIdField = 12;

const char *const kReportTypes[4] = {"RESERVED", "INPUT", "OUTPUT", "FEATURE"};
const char *const kOpCodes[16] = {
    "RESERVED",     "RESET",        "GET_REPORT",      "SET_REPORT", "GET_IDLE", "SET_IDLE",
    "GET_PROTOCOL", "SET_PROTOCOL", "SET_POWER",       "RESERVED",   "RESERVED", "RESERVED",
    "RESERVED",     "RESERVED",     "VENDOR RESERVED", "RESERVED",
};

// Pads with zeros up to `digits` but never cuts: 0x5 with 2 digits gives "05", 0x1234 with 2
// digits gives "1234".
QString HidHex(quint32 value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// A printf-like format with one %d, %02X, %04X or %08X, filled with `value`.
QString HidFill(const char *format, quint32 value)
{
    QString text = QString::fromLatin1(format);
    static const struct
    {
        const char *spec;
        int digits; // 0: decimal
    } kSpecs[] = {{"%d", 0}, {"%02X", 2}, {"%04X", 4}, {"%08X", 8}};
    // Only the first mark found is replaced, so a format can carry one value.
    for (const auto &s : kSpecs) {
        const int at = text.indexOf(QLatin1String(s.spec));
        if (at >= 0)
            return text.replace(at, int(qstrlen(s.spec)),
                                s.digits ? HidHex(value, s.digits) : QString::number(value));
    }
    return text;
}
} // namespace

cPAHIDOverI2C_FWData::cPAHIDOverI2C_FWData(cProtocolModule *owner, int fieldCount)
    : cPAFWData(owner, fieldCount)
{
    // The step reads its fields from the record's data.
}

int cPAHIDOverI2C_FWData::LineBit() const
{
    return I2CLayout::kLineBit;
}

// An unchecked downcast: the owner must supply a cHIDOverI2CStat. It can be null, which the
// callers test for.
cHIDOverI2CStat *cPAHIDOverI2C_FWData::HIDStat() const
{
    return static_cast<cHIDOverI2CStat *>(Stat());
}

int cPAHIDOverI2C_FWData::AddrMode() const
{
    const auto *param = static_cast<const cI2CParam *>(Param());
    return param ? param->AddrMode() : I2CLayout::SevenBit;
}

// Besides the open transaction, this forgets what is carried from one transaction to the next: the
// last transfer kind, the last 10-bit address and the previous byte.
void cPAHIDOverI2C_FWData::ResetDecoder()
{
    Drop();
    m_kind = -1;
    m_tenBitStatAddress = 0;
    m_previous = 0;
    m_tenBitSeen.store(false, std::memory_order_release);
}

// Leaves m_kind and m_tenBitStatAddress alone, because the next transaction may need both. With
// m_open false, bytes are ignored until a start or repeated start.
void cPAHIDOverI2C_FWData::Drop()
{
    m_bytes.Clear();
    m_open = m_repeatedStartSeen = m_stopSeen = m_addressPending = false;
    m_afterHsCode = false;
    m_tenBitCounted = false;
    m_countAtRepeatedStart = 0;
    m_writeLength = 0;
}

// Both entry points pass their data words to the same Consume, so a transaction may begin in one
// chunk and end in another.
void cPAHIDOverI2C_FWData::ConsumeChunk()
{
    WalkChunk([this](quint64 data) { Consume(data); });
}

void cPAHIDOverI2C_FWData::ConsumeRecord()
{
    Consume(Data());
}

void cPAHIDOverI2C_FWData::ClosePacket()
{
    // A transaction is classified at its stop: one the run ends inside
    // writes no row.
    Drop();
    SetPacketOpen(false);
}

int cPAHIDOverI2C_FWData::AddressBytes() const
{
    // In 10-bit form the address takes the prefix and the byte after it.
    return AddrMode() == I2CLayout::TenBit && m_bytes.Count() >= 2 && IsTenBitPrefix(m_bytes.Byte(0)) ? 2 : 1;
}

// Handles one bus event. The order matters: start conditions set up the state for a byte in the
// same word, and the stop is acted on only after that byte is stored.
void cPAHIDOverI2C_FWData::Consume(quint64 data)
{
    using namespace I2CLayout;
    const bool start = (data & kStartBit) != 0;
    const bool repeatedStart = (data & kRepeatedStartBit) != 0;
    if (start) {
        // Bytes still held (before the first start, after a dropped
        // transaction or one never stopped) belong to no transaction.
        Drop();
        m_open = true;
    } else if (repeatedStart) {
        m_open = true;
        m_repeatedStartSeen = true;
        if (!m_bytes.IsEmpty()) {
            if (ClassifyI2CAddress(m_bytes.Byte(0)) == kHsModeCodeRow) {
                // A master code and the repeated start after it open the
                // transaction proper.
                m_bytes.Clear();
                m_writeLength = 0;
                m_countAtRepeatedStart = 0;
                m_repeatedStartSeen = false;
                m_afterHsCode = true;
                // The next byte is the transaction's first, not a second address.
                m_addressPending = false;
            } else {
                // Only the first repeated start sets the split between the written and the read
                // part. The count held then is also the index the second address byte will get.
                // For a 7-bit address and two register bytes the count is 3 and the write length
                // 2.
                if (m_countAtRepeatedStart == 0) {
                    m_countAtRepeatedStart = m_bytes.Count();
                    m_writeLength = m_bytes.Count() - AddressBytes();
                }
                m_addressPending = true;
            }
        }
    }
    if (data & kStopBit) {
        m_stopSeen = true;
        m_addressPending = false;
    }
    // A transaction that fills the buffer is given up as a whole and writes no rows, since its end
    // can't be held.
    if (m_bytes.IsFull()) {
        Drop();
        return;
    }
    if ((data & kValidBit) && m_open) {
        const quint8 byte = quint8((data >> kDataShift) & 0xFF);
        const bool nack = (data & kNackBit) != 0;
        // Counting comes before the push: CountByte tells address from data by how many bytes are
        // already held.
        CountByte(byte, nack);
        m_bytes.Push(byte, nack ? 1 : 0, Time());
        m_previous = byte;
    }
    // EndTransaction drops the bytes and clears m_open, so the packet is reported closed right
    // after.
    if (m_stopSeen && m_open)
        EndTransaction();
    SetPacketOpen(m_open);
}

// Sorts a byte into address or data for the statistics. It sees m_bytes without this byte and
// m_previous as the byte before it.
void cPAHIDOverI2C_FWData::CountByte(quint8 byte, bool nack)
{
    cHIDOverI2CStat *stat = HIDStat();
    if (!stat)
        return;
    const bool tenBitMode = AddrMode() == I2CLayout::TenBit;
    if (m_bytes.IsEmpty()) {
        if (tenBitMode && IsTenBitPrefix(byte)) {
            // Counted with its second byte; a read that sends the prefix
            // alone after a master code counts under the last 10-bit address.
            if (m_afterHsCode && (byte & 1)) {
                stat->CountTenBitRead(m_tenBitStatAddress, byte, nack);
                m_tenBitCounted = true;
            }
            return;
        }
        stat->CountAddress(byte, nack, false);
        return;
    }
    // The second byte completes a 10-bit address. Bits 1-2 of the prefix become bits 8-9, and the
    // result is doubled to leave room for the read/write bit: 0xF2 and 0x34 give 0x134, counted as
    // 0x268.
    if (tenBitMode && !m_tenBitCounted && m_bytes.Count() == 1 && IsTenBitPrefix(m_previous)) {
        m_tenBitStatAddress = ((quint32(m_previous & 6) << 7) | byte) * 2;
        stat->CountAddress(m_tenBitStatAddress, nack, true);
        stat->AddPieceByte();
        m_tenBitCounted = true;
        return;
    }
    // The first byte after a repeated start is an address again. A 10-bit read repeats just the
    // prefix, so it is counted under the address stored earlier.
    if (m_addressPending) {
        m_addressPending = false;
        if (tenBitMode && IsTenBitPrefix(byte))
            stat->CountTenBitRead(m_tenBitStatAddress, byte, nack);
        else
            stat->CountAddress(byte, nack, false);
        return;
    }
    stat->AddPieceByte();
    stat->CountData(nack);
}

void cPAHIDOverI2C_FWData::EndTransaction()
{
    // m_kind is replaced only after classifying, which reads the previous value, and before
    // WriteRows, which picks its texts by the new one. A transaction without rows leaves it
    // unchanged but still ends in the statistics.
    const int kind = ClassifyPacket();
    if (kind != NoRows) {
        m_kind = kind;
        WriteRows();
    }
    if (cHIDOverI2CStat *stat = HIDStat())
        stat->EndTransaction();
    Drop();
}

// Names the transfer from its direction, its split and its length fields, and fills m_roles for
// the bytes that will be shown. The indexes below are those of a 7-bit address; d moves them by
// one for a 10-bit address.
int cPAHIDOverI2C_FWData::ClassifyPacket()
{
    const int n = m_bytes.Count();
    // Clears the roles of the transaction before. Address bytes keep NoRole, so WriteRows never
    // shows them as data.
    std::fill(m_roles, m_roles + n, quint8(NoRole));
    if (n < 2)
        return NoRows;
    const int o = AddressBytes(); // the first byte after the address
    const int d = o - 1;          // how much later than a 7-bit address
    const int w = m_writeLength;
    const int sr = m_countAtRepeatedStart;
    // Leaves out the second address byte, which lies at index sr.
    const int readLength = sr > 0 ? n - sr - 1 : 0;
    const auto fill = [&](int from, int to, Role role) {
        for (int i = from; i < to && i < n; ++i)
            m_roles[i] = role;
    };
    const auto b = [&](int i) { return m_bytes.Byte(i); };
    // Writing a two-byte register and then reading is a descriptor read. At least three bytes must
    // have been read: with a 7-bit address, bytes 0 to 3 are address, register and second address,
    // so n is 7 or more.
    if (sr > 0 && w == 2 && readLength != 0) {
        if (n - d < 7)
            return NoRows;
        // The HID descriptor is told from a report descriptor by its first two fields, low byte
        // first: length 0x001E, which is 30 bytes, and version 0x0100.
        const bool descriptor =
            n - d >= 8 && b(4 + d) == 0x1E && b(5 + d) == 0x00 && b(6 + d) == 0x00 && b(7 + d) == 0x01;
        fill(o, o + 2, descriptor ? DescriptorRegister : ReportDescRegister);
        fill(sr + 1, n, descriptor ? DescriptorByte : ReportDescByte);
        return descriptor ? HidDescriptorRead : ReportDescriptorRead;
    }
    // Any other transaction with a repeated start is taken as a command, such as a GET_REPORT.
    if (sr > 0) {
        AssignCommandRoles(o);
        return Command;
    }
    if ((b(0) & 1) == 0) {
        if (n - d < 4)
            return NoRows;
        // The length field counts itself and the data. With a 7-bit address, a register, the
        // length bytes 04 00 and two data bytes, n is 7 and 7 - 3 is 4, so it is an output report.
        // A write whose length doesn't fit is taken as a command.
        if (n - d >= 5 && (b(3 + d) | (b(4 + d) << 8)) == n - 3 - d) {
            fill(o, o + 2, OutputRegister);
            fill(o + 2, o + 4, ReportLength);
            fill(o + 4, n, ReportData);
            return OutputReport;
        }
        AssignCommandRoles(o);
        return Command;
    }
    // A zero length means that the device has no report to give. m_kind is still the previous
    // transfer here, and right after a HID descriptor read the same bytes count as an ordinary
    // input report.
    if (n - d >= 3 && (b(1 + d) | (b(2 + d) << 8)) == 0 && m_kind != HidDescriptorRead) {
        fill(o, o + 2, ReportLength);
        fill(o + 2, n, ReportData);
        return EmptyInputReport;
    }
    // An ordinary input report has no row for its length; the length bytes appear as the first
    // pair of the data.
    fill(o, n, ReportData);
    return InputReport;
}

// Lays out a command from o, the first byte after the address. A SET_REPORT with a 7-bit address
// and a small report ID has the command register at 1-2, the command at 3-4, the data register at
// 5-6, the length at 7-8 and the data from 9.
void cPAHIDOverI2C_FWData::AssignCommandRoles(int o)
{
    const int n = m_bytes.Count();
    const int sr = m_countAtRepeatedStart;
    const int writeEnd = sr > 0 ? sr : n;
    const auto fill = [&](int from, int to, Role role) {
        // Stops at the end of the written part, so a short command can't give a role to the second
        // address or to bytes read.
        for (int i = from; i < to && i < writeEnd; ++i)
            m_roles[i] = role;
    };
    fill(o, o + 2, CommandRegister);
    fill(o + 2, o + 4, CommandBytes);
    int p = o + 4;
    // A report ID of 15 or more follows in a byte of its own.
    if (p < writeEnd && (m_bytes.Byte(o + 2) & 0x0F) == 0x0F) {
        m_roles[p] = ReportIdByte;
        ++p;
    }
    // A command without more bytes ends here and gets no data register row.
    if (p < writeEnd) {
        fill(p, p + 2, DataRegister);
        p += 2;
    }
    // GET_REPORT reads the length and the report after the repeated start;
    // SET_REPORT writes them after the data register.
    const int lengthAt = sr > 0 ? sr + 1 : p;
    if (sr > 0)
        fill(p, writeEnd, ReportData);
    for (int i = lengthAt; i < n; ++i)
        m_roles[i] = i < lengthAt + 2 ? CommandLength : ReportData;
}

// Walks the roles from the first byte after the address. Fields get a row each as they complete,
// while report data is gathered in m_pairs and written as one last row. The status, address and RW
// columns are set only on the first row after a start or repeated start; later rows carry the
// direction in their flag alone, which the display filter falls back to.
void cPAHIDOverI2C_FWData::WriteRows()
{
    using I2CLayout::kAddressNackFlag;
    using I2CLayout::ReadCode;
    using I2CLayout::RepeatStartCode;
    using I2CLayout::SevenBitWithRw;
    using I2CLayout::StartCode;
    using I2CLayout::TenBit;
    using I2CLayout::WriteCode;
    const int n = m_bytes.Count();
    const int mode = AddrMode();
    const int o = AddressBytes();
    const quint8 b0 = m_bytes.Byte(0);
    const bool tenBit = o == 2;

    QString address;
    if (tenBit) {
        address = HidHex(((quint32(b0 & 6) << 7) | m_bytes.Byte(1)) & 0x3FF, 3);
        m_tenBitSeen.store(true, std::memory_order_release);
    } else {
        // The address byte 0x58 shows as "58" in the mode that includes the read/write bit and as
        // "2C" in plain 7-bit mode. 10-bit mode pads to three digits, to match its full addresses.
        address = HidHex(mode == SevenBitWithRw ? b0 : quint32(b0 >> 1), mode == TenBit ? 3 : 2);
    }
    // The acknowledge of the last address byte counts, which is the second byte of a 10-bit
    // address.
    const bool addressNack = m_bytes.Attribute(o - 1) != 0;

    // The columns the next row carries: the first row's, then the repeated
    // start's.
    bool headPending = true;
    int status = StartCode;
    QString headAddress = address;
    bool read = (b0 & 1) != 0;
    bool headNack = addressNack;

    PAReportRecordBuilder &row = PacketRecord();
    // Writes one row with the current direction. The result count goes up only when the record was
    // really added.
    const auto addRow = [&](quint64 time, const QString &field, const QString &information) {
        row.Begin(qint64(time), read ? kRowFlagRead : kRowFlagWrite);
        if (headPending) {
            row.Set(StatusField, status);
            row.SetValue(AddressField, headAddress);
            row.Set(RwField, (read ? int(ReadCode) : int(WriteCode)) | (headNack ? kAddressNackFlag : 0));
            headPending = false;
        }
        row.SetValue(FieldField, field);
        row.SetValue(InformationField, information);
        if (AddPacketRecord() >= 0)
            CountResult();
    };
    // Joins two bytes, low byte first. The caller must have checked that byte i + 1 is held.
    const auto word = [&](int i) { return quint32(m_bytes.Byte(i)) | quint32(m_bytes.Byte(i + 1)) << 8; };

    // The first bytes of the report data's pairs, written as one text at the end.
    int pairCount = 0;
    int descriptorField = 0;
    int descriptorAt = -1; // first byte of the field being gathered
    const int sr = m_countAtRepeatedStart;
    int i = o;
    while (i < n) {
        if (sr > 0 && i == sr) {
            // The repeated start: its own direction; a 10-bit read names
            // the transaction's own address.
            const quint8 a = m_bytes.Byte(sr);
            status = RepeatStartCode;
            read = (a & 1) != 0;
            headNack = m_bytes.Attribute(sr) != 0;
            headAddress = tenBit && IsTenBitPrefix(a)
                              ? address
                              : HidHex(mode == SevenBitWithRw ? a : quint32(a >> 1), mode == TenBit ? 3 : 2);
            headPending = true;
            ++i;
            continue;
        }
        const Role role = Role(m_roles[i]);
        const quint64 time = m_bytes.Time(i);
        // The two-byte fields: complete when their second byte is held.
        const bool pair = i + 1 < n && m_roles[i + 1] == role && !(sr > 0 && i + 1 == sr);
        switch (role) {
        case DescriptorRegister:
        case ReportDescRegister:
        case OutputRegister:
        case ReportLength:
        case CommandRegister:
        case CommandBytes:
        case DataRegister:
        case CommandLength: {
            // Half of a two-byte field at the end of a cut transfer is passed over without a row.
            if (!pair) {
                ++i;
                break;
            }
            const quint32 v = word(i);
            switch (role) {
            case DescriptorRegister:
                addRow(time, HidFill("HID Descriptor Address (%04X)", v), QStringLiteral("HID Descriptor"));
                break;
            case ReportDescRegister:
                addRow(time, HidFill("Report Descriptor Address (%04X)", v),
                       QLatin1String(kReportDescriptorText));
                break;
            case OutputRegister:
                addRow(time, HidFill("Output Register(%04X)", v), QStringLiteral("Output Report"));
                break;
            case ReportLength:
                addRow(time, HidFill("Length Field(%04X)", v),
                       m_kind == OutputReport ? QStringLiteral("Output Report")
                                              : QStringLiteral("Input Report"));
                break;
            case CommandRegister:
                addRow(time, HidFill("Command Register(%04X)", v), QStringLiteral("Request"));
                break;
            case CommandBytes: {
                // The low byte holds the report ID in bits 0-3 and the type in bits 4-5, and the
                // high byte holds the op code in its low nibble. The bytes 31 02 read as
                // GET_REPORT, FEATURE, ID 1. An ID nibble of F means that the real ID is in the
                // next row.
                const quint8 first = m_bytes.Byte(i);
                const quint8 second = m_bytes.Byte(i + 1);
                addRow(time, HidFill("Command(%04X)", v),
                       QStringLiteral("Op Code(%1);Report Type(%2);Report ID(%3h)")
                           .arg(QLatin1String(kOpCodes[second & 0x0F]),
                                QLatin1String(kReportTypes[(first >> 4) & 3]),
                                QString::number(first & 0x0F, 16).toUpper()));
                break;
            }
            case DataRegister:
                addRow(time, HidFill("Data Register(%04X)", v), QStringLiteral("Request"));
                break;
            default:
                addRow(time, HidFill("Length Field(%04X)", v), QStringLiteral("Request"));
                break;
            }
            i += 2;
            break;
        }
        case ReportIdByte:
            addRow(time, HidFill("Report ID(%02X)", m_bytes.Byte(i)), QStringLiteral("Request"));
            ++i;
            break;
        case ReportData:
            if (pair) {
                // Only the index of the pair's first byte is kept; the text is built after the
                // walk, when its length is known.
                m_pairs[pairCount++] = i;
                i += 2;
            } else {
                ++i; // a last single byte is not shown
            }
            break;
        case DescriptorByte: {
            // The table covers 13 fields of two bytes and one of four, the 30 bytes of the
            // descriptor. Whatever was read beyond them ends the walk.
            if (descriptorField >= int(std::size(kDescriptorFields))) {
                i = n;
                break;
            }
            const DescriptorField &f = kDescriptorFields[descriptorField];
            if (descriptorAt < 0)
                descriptorAt = i;
            // Waits until all bytes of the field are held; a field cut off by the stop leaves no
            // row.
            if (i - descriptorAt + 1 < f.size) {
                ++i;
                break;
            }
            quint32 v = 0;
            for (int k = f.size - 1; k >= 0; --k)
                v = (v << 8) | m_bytes.Byte(descriptorAt + k);
            // The row takes the time of the field's first byte. For the version ID only the low
            // byte goes into the information, so 0x0103 reads "Version 1.03".
            addRow(m_bytes.Time(descriptorAt), HidFill(f.field, v),
                   HidFill(f.information, descriptorField == kVersionIdField ? (v & 0xFF) : v));
            ++descriptorField;
            descriptorAt = -1;
            ++i;
            break;
        }
        case ReportDescByte: {
            const quint8 prefix = m_bytes.Byte(i);
            if (prefix == HIDReportItems::kLongItemPrefix) {
                // A long item: its size byte, its tag, then its data.
                i += 3 + (i + 1 < n ? m_bytes.Byte(i + 1) : 0);
                break;
            }
            const HIDReportItems::Item *item = HIDReportItems::ItemInfo(prefix);
            const QString name = QLatin1String(item ? item->name : HIDReportItems::kUnknownItemName);
            // An unlisted prefix still has its size in bits 0-1: 0x0A gives 3 bytes. Stepping over
            // the right number of bytes keeps the next prefix aligned.
            const int length = item ? item->length : HIDReportItems::ShortItemLength(prefix);
            if (length == 1) {
                addRow(time, QStringLiteral("(%1)  %2").arg(HidHex(prefix, 2), name),
                       QLatin1String(kReportDescriptorText));
                ++i;
                break;
            }
            if (i + length > n) {
                i = n; // the item's data were cut off
                break;
            }
            quint32 v = 0;
            // Goes from the last data byte down to the first, as the value is little-endian: 26 FF
            // 00 gives 0x00FF.
            for (int k = length - 1; k >= 1; --k)
                v = (v << 8) | m_bytes.Byte(i + k);
            QString text = item ? HIDReportItems::ItemValueText(v, item->explanation) : QString();
            // Items without an explanation, and values without a name, show their hex value. 26 FF
            // 00 becomes "(26 FF)  LOGICAL_MAXIMUM(FF)", while 05 0D becomes "(05 0D)
            // USAGE_PAGE(Digitizers)".
            if (text.isEmpty())
                text = HidHex(v, 2);
            addRow(time, QStringLiteral("(%1 %2)  %3(%4)").arg(HidHex(prefix, 2), HidHex(v, 2), name, text),
                   QLatin1String(kReportDescriptorText));
            i += length;
            break;
        }
        case NoRole:
        default:
            ++i;
            break;
        }
    }
    if (pairCount == 0)
        return;
    // The row of the report data: "%04X " a pair, the time of the last
    // pair's first byte.
    row.Begin(qint64(m_bytes.Time(m_pairs[pairCount - 1])), read ? kRowFlagRead : kRowFlagWrite);
    // Still pending when no field row came before, as in a plain input report, where this is the
    // only row.
    if (headPending) {
        row.Set(StatusField, status);
        row.SetValue(AddressField, headAddress);
        row.Set(RwField, (read ? int(ReadCode) : int(WriteCode)) | (headNack ? kAddressNackFlag : 0));
    }
    static const char kDigits[] = "0123456789ABCDEF";
    // Four digits and a space for each pair, written in place. The second byte of a pair comes
    // first, so the bytes 34 12 appear as "1234 ", and the last pair keeps its space.
    QChar *out = row.SetText(FieldField, 5 * pairCount);
    for (int k = 0; k < pairCount; ++k) {
        const quint8 low = m_bytes.Byte(m_pairs[k]);
        const quint8 high = m_bytes.Byte(m_pairs[k] + 1);
        out[0] = QLatin1Char(kDigits[high >> 4]);
        out[1] = QLatin1Char(kDigits[high & 15]);
        out[2] = QLatin1Char(kDigits[low >> 4]);
        out[3] = QLatin1Char(kDigits[low & 15]);
        out[4] = QLatin1Char(' ');
        out += 5;
    }
    static const QString kOutputReport = QStringLiteral("Output Report");
    static const QString kInputReport = QStringLiteral("Input Report");
    row.SetValue(InformationField, m_kind == OutputReport ? kOutputReport : kInputReport);
    if (AddPacketRecord() >= 0)
        CountResult();
}
