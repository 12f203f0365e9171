/*
 * Decides which rows stay visible by testing each record against a block of conditions. The
 * setters write the live block, PrepareFilter takes the addressing mode and has the base class
 * prepare the block, and RecordPasses then works from those copies, so PrepareFilter has to run
 * before a pass. The conditions form a chain of early rejections: the first one that asks for
 * hiding settles the row, and a disabled block lets every row through.
 */
#include "protocol/smbus/core/cSMBusFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/core/cProtocolParam.h"

#include <QMutexLocker>

using namespace SMBusLayout;
namespace Block = ProtocolConfigBlock;

namespace {
qint32 SMBusFilterWord(const quint8 *b, int offset)
{
    return Block::Read<qint32>(b, offset);
}

// The result says whether to hide. With the value 16, a row of 16 is hidden; with Not set that row
// stays and a row of 17 is hidden.
bool SMBusFilterHides(bool matches, bool notFlag)
{
    return notFlag ? !matches : matches;
}

// The command of a Command cell: a short text is the code itself, a named
// one ("Voltage (09)") carries it in the parentheses among its last four
// characters. Rows without a command read 0.
quint32 SMBusCommandCode(const QString &text)
{
    QString digits = text;
    // "09" is parsed as it stands and gives 9. "Voltage (09)" is cut to "(09)", and the two
    // characters after the parenthesis give 9 as well. A long text without a parenthesis there
    // leaves no digits, fails to parse and reads 0, so a condition on command 0 matches it too.
    if (text.size() >= 3) {
        const QString tail = text.right(4);
        const int open = tail.indexOf(QLatin1Char('('));
        digits = open < 0 ? QString() : tail.mid(open + 1, 2);
    }
    bool ok = false;
    const quint32 code = digits.toUInt(&ok, 16);
    return ok ? code : 0;
}

bool SMBusIsCaptureNote(const QString &text)
{
    return text == QLatin1String(kCaptureStartedText);
}
} // namespace

cSMBusFilter::cSMBusFilter(cProtocolModule *owner) : cSMBusFilter(owner, kSMBusFilter) {}

// The layout is kept by reference and must outlive the filter.
cSMBusFilter::cSMBusFilter(cProtocolModule *owner, const FilterLayout &layout)
    : cProtocolFilter(owner, m_block, kFilterSize), m_layout(layout)
{
}

bool cSMBusFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

bool cSMBusFilter::PrepareFilter()
{
    // The SPD condition reads the address by the module's addressing, which
    // the settings page may change while a hide pass runs.
    const cProtocolModule *module = Owner();
    const cProtocolParam *param = module ? module->Param() : nullptr;
    // Without a module or its parameters, plain 7-bit addressing is assumed and the address is
    // used unshifted.
    m_addrMode.store(param ? param->Field(kAddrModeOffset) : SevenBit);
    return cProtocolFilter::PrepareFilter();
}

bool cSMBusFilter::RecordPasses(const PAReportRecord &record) const
{
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const quint32 address = quint32(record.values[AddressField].toULongLong());
    if (b[kAddressOnOffset] != 0 &&
        SMBusFilterHides((address & kAddressMask) == quint32(SMBusFilterWord(b, kAddressValueOffset)),
                         SMBusFilterWord(b, kAddressNotOffset) != 0))
        return false;
    if (b[kCommandOnOffset] != 0 &&
        SMBusFilterHides(SMBusCommandCode(record.values[m_layout.commandField].toString()) ==
                             quint32(SMBusFilterWord(b, kCommandValueOffset)),
                         SMBusFilterWord(b, kCommandNotOffset) != 0))
        return false;
    if (m_layout.hideNotSpdOffset >= 0 && b[m_layout.hideNotSpdOffset] != 0) {
        // The address cell's low byte only: bit 24 is the address byte's NACK.
        const int shift = m_addrMode.load() == SevenBitWithRw ? 1 : 0;
        // With the R/W bit in the cell, hexadecimal A0 and A1 both shift down to 50; without it,
        // 50 is tested as it is.
        const int seven = int((address & kAddressMask) >> shift);
        if (seven < kSpdFirst || seven > kSpdLast)
            return false;
    }
    const QString pec = record.values[PecField].toString();
    const bool failed = pec.contains(QLatin1String(kPecErrorMark));
    // A PEC counts as valid when its cell has text that is neither the capture note nor marked as
    // an error. An empty cell is neither valid nor invalid, so it passes both PEC conditions.
    if (b[m_layout.hideValidPecOffset] != 0 && !pec.isEmpty() && !SMBusIsCaptureNote(pec) && !failed)
        return false;
    if (b[m_layout.hideInvalidPecOffset] != 0 && failed && !SMBusIsCaptureNote(pec))
        return false;
    // ACKed means just that the NACK bit is clear, so an address cell that reads 0 counts as
    // ACKed.
    const bool nacked = (address & kAddressNackBit) != 0;
    if (b[m_layout.hideAckedOffset] != 0 && !nacked)
        return false;
    if (b[m_layout.hideNackedOffset] != 0 && nacked)
        return false;
    // The pieces of a split value row carry no RW; their flag byte (the row
    // colour of a read or a write) gives the direction.
    int rw = record.values[RwField].toInt();
    if (rw == 0) {
        const int colour = record.flags & PAReportRecord::ColourMask;
        // The colour is used directly as the direction, so the read and write row flags must have
        // the same numbers as the RW codes.
        rw = colour == kRowFlagRead || colour == kRowFlagWrite ? colour : 0;
    }
    // An unchecked direction is stored as 0. Without the test for a nonzero rw, a row with no
    // direction would equal that 0 and be hidden.
    if (rw != 0 && (rw == SMBusFilterWord(b, kHideWriteOffset) || rw == SMBusFilterWord(b, kHideReadOffset)))
        return false;
    return true;
}

void cSMBusFilter::SetByte(int offset, bool on)
{
    // A negative offset stands for a condition the layout does not have, and the write is dropped.
    if (offset >= 0 && offset < kFilterSize)
        m_block[offset] = on ? 1 : 0;
}

void cSMBusFilter::SetEnabled(bool on)
{
    SetByte(kEnabledOffset, on);
}

bool cSMBusFilter::Enabled() const
{
    return m_block[kEnabledOffset] != 0;
}

void cSMBusFilter::SetAddressCondition(bool on, quint32 value, bool notFlag)
{
    SetByte(kAddressOnOffset, on);
    Block::Write<qint32>(m_block, kAddressValueOffset, qint32(value));
    Block::Write<qint32>(m_block, kAddressNotOffset, notFlag ? 1 : 0);
}

void cSMBusFilter::SetCommandCondition(bool on, quint32 value, bool notFlag)
{
    SetByte(kCommandOnOffset, on);
    Block::Write<qint32>(m_block, kCommandValueOffset, qint32(value));
    Block::Write<qint32>(m_block, kCommandNotOffset, notFlag ? 1 : 0);
}

void cSMBusFilter::SetHideWrite(bool hide)
{
    // The word holds the direction code and not 1, because RecordPasses compares it with the row's
    // direction.
    Block::Write<qint32>(m_block, kHideWriteOffset, hide ? WriteCode : 0);
}

void cSMBusFilter::SetHideRead(bool hide)
{
    Block::Write<qint32>(m_block, kHideReadOffset, hide ? ReadCode : 0);
}

bool cSMBusFilter::SetHideNotSpd(bool hide)
{
    if (m_layout.hideNotSpdOffset < 0)
        return false;
    SetByte(m_layout.hideNotSpdOffset, hide);
    return true;
}

void cSMBusFilter::SetHideValidPec(bool hide)
{
    SetByte(m_layout.hideValidPecOffset, hide);
}

void cSMBusFilter::SetHideInvalidPec(bool hide)
{
    SetByte(m_layout.hideInvalidPecOffset, hide);
}

void cSMBusFilter::SetHideAcked(bool hide)
{
    SetByte(m_layout.hideAckedOffset, hide);
}

void cSMBusFilter::SetHideNacked(bool hide)
{
    SetByte(m_layout.hideNackedOffset, hide);
}
