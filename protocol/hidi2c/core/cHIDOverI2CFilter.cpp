/*
 * Decides row by row whether a decoded HID over I2C record is shown. The panel changes options in
 * m_block, while RecordPasses reads the prepared copy, so a change shows in the row test only
 * after the next prepare. The tests rely on what the decoder writes: the RW column or row flag for
 * direction, and the Information and Field texts for descriptor rows. Changing those texts in the
 * decoder therefore changes what is hidden here.
 */
#include "protocol/hidi2c/core/cHIDOverI2CFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"

using namespace HIDOverI2CLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The Field texts of the HID descriptor read's rows.
const char *const kDescriptorNames[] = {
    "HID Descriptor Address",
    "wHIDDescLength",
    "bcdVersion",
    "wReportDescLength",
    "wReportDescRegister",
    "wInputRegister",
    "wMaxInputLength",
    "wOutputRegister",
    "wMaxOutputLength",
    "wCommandRegister",
    "wDataRegister",
    "wVendorID",
    "wProductID",
    "wVersionID",
    "RESERVED",
};

// Whether the text contains one of the names: every name begins with one
// of four letters, so only the places holding one of them are compared.
bool IsHidDescriptorRow(const QString &field)
{
    // A name may start anywhere in the text, since rows append the value: "wVendorID(1234)"
    // matches at position 0. A new name with another first letter needs that letter in the test
    // below too, or it is never compared.
    const QChar *text = field.constData();
    const int n = field.size();
    for (int at = 0; at < n; ++at) {
        const ushort c = text[at].unicode();
        if (c != 'H' && c != 'w' && c != 'b' && c != 'R')
            continue;
        const QStringRef rest = field.midRef(at);
        for (const char *name : kDescriptorNames) {
            if (ushort(name[0]) == c && rest.startsWith(QLatin1String(name)))
                return true;
        }
    }
    return false;
}

// The row's direction code: its RW value, else its colour (the rows after a
// transaction's first); 0 for a row of neither (a capture note).
int HidRowDirection(const PAReportRecord &record)
{
    // The decoder can set a not-acknowledged flag in the same value, so the code is compared after
    // masking.
    const int code = record.values[RwField].toInt() & I2CLayout::kCodeMask;
    if (code == I2CLayout::ReadCode || code == I2CLayout::WriteCode)
        return code;
    const int colour = record.flags & 0x0F;
    return colour == kRowFlagRead || colour == kRowFlagWrite ? colour : 0;
}
} // namespace

cHIDOverI2CFilter::cHIDOverI2CFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cHIDOverI2CFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

bool cHIDOverI2CFilter::RecordPasses(const PAReportRecord &record) const
{
    // b points into the prepared block, so keep `prepared` in scope for as long as b is used.
    const auto prepared = PreparedBlock();
    const quint8 *b = prepared->data();
    if (b[kEnabledOffset] == 0)
        return true;
    const auto on = [b](int offset) { return Block::Read<qint32>(b, offset); };
    const int direction = HidRowDirection(record);
    // An unset option word is 0, and so is the direction of a capture note. Without the first
    // test, notes would be hidden whenever either option is off.
    if (direction != 0 && (direction == on(kHideWriteOffset) || direction == on(kHideReadOffset)))
        return false;
    const bool reportDescriptor =
        record.values[InformationField].toString() == QLatin1String(kReportDescriptorText);
    if (on(kHideReportDescOffset) == 1 && reportDescriptor)
        return false;
    if (on(kHideNotReportDescOffset) == 1 && !reportDescriptor)
        return false;
    const bool hideDescriptor = on(kHideDescriptorOffset) == 1;
    const bool hideOthers = on(kHideNotDescriptorOffset) == 1;
    // The text search runs last and only when one of the two options needs it. With both set, no
    // row passes.
    if (hideDescriptor || hideOthers) {
        const bool found = IsHidDescriptorRow(record.values[FieldField].toString());
        if ((hideDescriptor && found) || (hideOthers && !found))
            return false;
    }
    return true;
}

void cHIDOverI2CFilter::SetEnabled(bool on)
{
    m_block[kEnabledOffset] = on ? 1 : 0;
}

bool cHIDOverI2CFilter::Enabled() const
{
    return m_block[kEnabledOffset] != 0;
}

void cHIDOverI2CFilter::SetOption(int offset, bool on)
{
    // Accepts just the six int32 words at 40, 44, 48, 52, 56 and 60; another offset is ignored, so
    // the rest of the block can't be overwritten.
    if (offset < kHideDescriptorOffset || offset > kHideReadOffset || offset % 4 != 0)
        return;
    int value = on ? 1 : 0;
    // The two direction words hold the direction code to hide instead of 1, because RecordPasses
    // compares them directly with the row's direction.
    if (offset == kHideWriteOffset)
        value = on ? int(I2CLayout::WriteCode) : 0;
    else if (offset == kHideReadOffset)
        value = on ? int(I2CLayout::ReadCode) : 0;
    Block::Write<qint32>(m_block, offset, value);
}

bool cHIDOverI2CFilter::Option(int offset) const
{
    if (offset < kHideDescriptorOffset || offset > kHideReadOffset || offset % 4 != 0)
        return false;
    return Block::Read<qint32>(m_block, offset) != 0;
}
