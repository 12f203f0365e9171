/*
 * Decides for each row of the packet list whether it stays visible, using a byte block of three
 * value conditions and four operation flags. The panel changes m_block through the setters, while
 * RecordPasses reads the prepared copy, so an edit affects the rows only once the block has been
 * prepared again. The tests are independent, and the first one that hides a row settles it.
 */
#include "protocol/mdio/core/cMDIOFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/mdio/core/MDIOTexts.h"

using namespace MDIOLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Byte offsets of one condition in the block. The value and the Not flag are 32-bit numbers, but
// the on flag is read and written as a single byte.
struct MdioConditionPlace
{
    int value;
    int notFlag;
    int on;
    quint32 mask;
};
// Indexed by cMDIOFilter::Condition, so the rows must keep that enum's order.
const MdioConditionPlace kMdioConditions[3] = {
    {kPhyValueOffset, kPhyNotOffset, kPhyOnOffset, 0x1F},
    {kRegValueOffset, kRegNotOffset, kRegOnOffset, 0x1F},
    {kDataValueOffset, kDataNotOffset, kDataOnOffset, 0xFFFF},
};
const int kMdioHideOffsets[4] = {kHideWriteOffset, kHideReadOffset, kHideAddressOffset, kHideReadIncOffset};
// In the order of cMDIOFilter::Operation, like the offsets above. The spelling must match
// MDIOTexts::OpText exactly, because RecordPasses compares the texts.
const char *const kMdioHideTexts[4] = {"Write", "Read", "Address", "Read Inc."};

// Whether a condition hides a row whose column holds `value` (-1: none).
bool MdioConditionHides(const quint8 *b, int c, qint64 value)
{
    const MdioConditionPlace &place = kMdioConditions[c];
    if (b[place.on] == 0 || value < 0)
        return false;
    // Both sides are masked to the field's width, so a stored PHY value of 0x21 matches address 1.
    const bool equal = (quint32(value) & place.mask) == (Block::Read<quint32>(b, place.value) & place.mask);
    // With value 5, a plain condition hides the rows holding 5; with Not set, those rows stay and
    // a row holding 7 is hidden.
    return Block::Read<qint32>(b, place.notFlag) != 0 ? !equal : equal;
}

qint64 MdioNumber(const QVariant &v)
{
    // A null variant of a numeric type would convert to 0 and match a condition on 0, so it is
    // turned into -1, the mark for no value.
    if (!v.isValid() || v.isNull())
        return -1;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : -1;
}
} // namespace

// The base receives the address of m_block before that member is initialized; the member's own
// initializer zeroes the block after the base constructor has run.
cMDIOFilter::cMDIOFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cMDIOFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

bool cMDIOFilter::RecordPasses(const PAReportRecord &record) const
{
    // The local must outlive b, which points into the copy it holds.
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    if (MdioConditionHides(b, PhyCondition, MdioNumber(record.values[PhyField])))
        return false;
    // This column holds text, so it is turned back into a number first; testing the flag here
    // spares that work when the condition is off. A condition on 3 matches both "3" and "DEVTYPE:
    // PCS".
    if (b[kRegOnOffset] != 0) {
        const QString reg = record.values[RegField].toString();
        if (MdioConditionHides(b, RegCondition, reg.isEmpty() ? -1 : MDIOTexts::RegFromText(reg)))
            return false;
    }
    if (MdioConditionHides(b, DataCondition, MdioNumber(record.values[DataField])))
        return false;
    const QString op = record.values[OpField].toString();
    if (!op.isEmpty()) {
        for (int i = 0; i < 4; ++i) {
            if (Block::Read<qint32>(b, kMdioHideOffsets[i]) != 0 && op == QLatin1String(kMdioHideTexts[i]))
                return false;
        }
    }
    return true;
}

bool cMDIOFilter::Enabled() const
{
    return m_block[kEnabledOffset] != 0;
}

void cMDIOFilter::SetEnabled(bool on)
{
    m_block[kEnabledOffset] = on ? 1 : 0;
}

void cMDIOFilter::SetCondition(Condition c, bool on, quint32 value, bool notFlag)
{
    const MdioConditionPlace &place = kMdioConditions[c];
    m_block[place.on] = on ? 1 : 0;
    // Stored unmasked, so ConditionValue returns it as it was set; the mask applies only when rows
    // are compared.
    Block::Write<quint32>(m_block, place.value, value);
    Block::Write<qint32>(m_block, place.notFlag, notFlag ? 1 : 0);
}

bool cMDIOFilter::ConditionOn(Condition c) const
{
    return m_block[kMdioConditions[c].on] != 0;
}

quint32 cMDIOFilter::ConditionValue(Condition c) const
{
    return Block::Read<quint32>(m_block, kMdioConditions[c].value);
}

bool cMDIOFilter::ConditionNot(Condition c) const
{
    return Block::Read<qint32>(m_block, kMdioConditions[c].notFlag) != 0;
}

void cMDIOFilter::SetHide(Operation op, bool hide)
{
    Block::Write<qint32>(m_block, kMdioHideOffsets[op], hide ? 1 : 0);
}

bool cMDIOFilter::Hides(Operation op) const
{
    return Block::Read<qint32>(m_block, kMdioHideOffsets[op]) != 0;
}
