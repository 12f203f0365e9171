/*
 * Turns the data-trigger detail settings into bytes of the trigger record and back. Save stores
 * the pattern and has BuildTrigger make the objects and the one-state program from the same
 * settings, while addresses, flags and the type index go to a separate value block. Load needs
 * both parts, because the flags in the value block tell it which object entry holds the chosen
 * command. An image pointer stands for record byte 240, so record offsets go through At before
 * use.
 */
#include "trigger/storage/sd/core/SDDataTrigDetailRecord.h"

#include "trigger/core/BitPattern.h"

#include <QtEndian>

#include <cstring>

namespace SDDataTrigDetailRecord {

namespace {
// Record offsets, and their place in the image of record bytes 240-855.
constexpr int kImageFirst = 240;
constexpr int At(int recordOffset)
{
    return recordOffset - kImageFirst;
}
constexpr int kClauseArea = At(240);
constexpr int kClauseSize = 88;
constexpr int kEmmcByte = At(500);
constexpr quint8 kEmmcBit = 1u << 5;
constexpr int kWriteList = At(502);
constexpr int kReadList = At(506);
constexpr int kPatternHead = At(519);
constexpr int kPatternValues = At(520);
constexpr int kPatternMasks = At(536);
constexpr int kEntries = At(568);
// The entries start at image offset 328 and end at 328 + 8 * 36 = 616, the size of the image, so a
// ninth would not fit. BuildTrigger fills at most six: five command objects and the data object.
constexpr int kEntryCount = 8;
constexpr quint8 kNotMatch = 0x80;
constexpr quint8 kHeadKept = 0x60;
constexpr quint8 kSizeBits = 0x1F;

// Entry bytes: 1 care-byte count and DATA0 bits, 2 the frame's first byte
// (start, direction, command index), 3-6 the argument, 19 and 20-23 their
// masks.
constexpr int kEntryCare = 1;
constexpr int kEntryCommand = 2;
constexpr int kEntryArgument = 3;
constexpr int kEntryCommandMask = 19;
constexpr int kEntryArgumentMask = 20;
constexpr quint8 kHostCommand = 0x40;

quint8 *Entry(quint8 *image, int i)
{
    return image + kEntries + kEntrySize * i;
}

// A command object of the host's command `index`, its argument compared
// with the address bits that are cared for.
void CommandObject(quint8 *entry, int index, quint32 address, quint32 mask)
{
    // With a mask, the first frame byte and the four argument bytes are compared, five in all;
    // with mask 0 only the first byte is. BuildTrigger has zeroed the entry, so this byte ends as
    // exactly 5 or 1.
    entry[kEntryCare] = quint8((entry[kEntryCare] & 0xE1) | (mask != 0 ? 5 : 1));
    // CMD17 gives 0x40 | 17 = 0x51, and the full mask below compares the direction as well as the
    // index.
    entry[kEntryCommand] = quint8(kHostCommand | index);
    entry[kEntryCommandMask] = 0xFF;
    qToLittleEndian<quint32>(address, entry + kEntryArgument);
    qToLittleEndian<quint32>(mask, entry + kEntryArgumentMask);
}
} // namespace

Values Values::Read(const quint8 *bytes)
{
    Values v;
    v.writeValue = qFromLittleEndian<quint32>(bytes + 0);
    v.writeMask = qFromLittleEndian<quint32>(bytes + 4);
    v.readValue = qFromLittleEndian<quint32>(bytes + 8);
    v.readMask = qFromLittleEndian<quint32>(bytes + 12);
    v.flags = bytes[16];
    v.typeIndex = bytes[17];
    return v;
}

void Values::Write(quint8 *bytes) const
{
    qToLittleEndian<quint32>(writeValue, bytes + 0);
    qToLittleEndian<quint32>(writeMask, bytes + 4);
    qToLittleEndian<quint32>(readValue, bytes + 8);
    qToLittleEndian<quint32>(readMask, bytes + 12);
    bytes[16] = flags;
    bytes[17] = typeIndex;
}

std::array<quint8, kEntrySize> Detail::AnyCommandEntry()
{
    std::array<quint8, kEntrySize> entry{};
    entry[kEntryCommandMask] = kHostCommand;
    return entry;
}

bool Detail::IsPatternSize(int size)
{
    return size == 1 || size == 2 || size == 4 || size == 8 || size == 16;
}

Detail DefaultDetail()
{
    return Detail();
}

bool ImageIsEmmc(const quint8 *image)
{
    return image[kEmmcByte] & kEmmcBit;
}

// Entries are made in the fixed order READ, WRITE, chosen command, data, because Load finds the
// chosen one by counting the objects before it. Clearing first removes the objects of an earlier,
// longer program. The detail holds its own copy of the chosen entry, so the clearing cannot lose
// it.
void BuildTrigger(const Detail &detail, quint8 *image)
{
    std::memset(image + kEntries, 0, kEntrySize * kEntryCount);
    std::memset(image + kClauseArea, 0, kClauseSize);
    int n = 0;
    if (detail.afterRead) {
        CommandObject(Entry(image, n++), 17, detail.readValue, detail.readMask);
        CommandObject(Entry(image, n++), 18, detail.readValue, detail.readMask);
    }
    if (detail.afterWrite) {
        CommandObject(Entry(image, n++), 24, detail.writeValue, detail.writeMask);
        CommandObject(Entry(image, n++), 25, detail.writeValue, detail.writeMask);
    }
    if (detail.afterCustom) {
        quint8 *entry = Entry(image, n++);
        if (detail.commandType >= 0) {
            std::memcpy(entry, detail.command.data(), kEntrySize);
        } else {
            // Without a chosen type the command mask is 0, so no bit of the first byte is
            // compared.
            entry[kEntryCare] = quint8((entry[kEntryCare] & 0xE1) | 1);
            entry[kEntryCommand] = kHostCommand;
            entry[kEntryCommandMask] = 0;
        }
    }
    // The data object: the bytes of a listed command's data block.
    quint8 *data = Entry(image, n);
    data[kEntryCare] = quint8((data[kEntryCare] & 0xE6) | 6);
    data[kEntryCommand] = kHostCommand;
    data[kEntryCommandMask] = 0xC0;

    // One state: any command object, then the data object triggers.
    quint8 *area = image + kClauseArea;
    area[3] = quint8((area[3] & 0xF1) | 1);
    // The command objects take the n lowest bits and the data object the next one up: with READ
    // and WRITE, n is 4 and bytes 4 and 7 become 0x0F and 0x10.
    area[4] = quint8(area[4] | ((1u << n) - 1));
    qToLittleEndian<quint16>(quint16((qFromLittleEndian<quint16>(area + 5) & 0xFC1F) | 0x3010), area + 5);
    area[7] = quint8(1u << n);
    qToLittleEndian<quint16>(quint16((qFromLittleEndian<quint16>(area + 8) & 0xCD1F) | 0x10), area + 8);
    area[10] = quint8((area[10] & 0xF1) | 1);

    const quint8 writes[4] = {24, 25, 24, 25};
    const quint8 reads[4] = {17, 18, 17, 18};
    std::memcpy(image + kWriteList, writes, 4);
    std::memcpy(image + kReadList, reads, 4);
    // The chosen command was the last object made before the data object, so it is entry n - 1. It
    // takes the third place of one list; the other list stays as copied.
    if (detail.afterCustom) {
        const quint8 first = n > 0 ? Entry(image, n - 1)[kEntryCommand] : kHostCommand;
        image[detail.customIsWrite ? kWriteList + 2 : kReadList + 2] = first;
    }
}

void Save(const Detail &detail, quint8 *image, Values *values)
{
    // Load falls back to 8 in the same way, and the loop below stays inside the 16-byte arrays.
    const int size = Detail::IsPatternSize(detail.patternSize) ? detail.patternSize : 8;
    image[kPatternHead] =
        quint8((image[kPatternHead] & kHeadKept) | (detail.notMatch ? kNotMatch : 0) | quint8(size));
    // Values and masks lie next to each other, so one call clears both and nothing of a longer
    // pattern is left behind.
    std::memset(image + kPatternValues, 0, 2 * kPatternMax);
    for (int i = 0; i < size; ++i) {
        // Stored back to front: with 8 bytes, form byte 0 goes to record byte 527 and byte 7 to
        // 520. Don't-care bits are stored as 0.
        image[kPatternValues + size - 1 - i] = detail.value[size_t(i)] & detail.care[size_t(i)];
        image[kPatternMasks + size - 1 - i] = detail.care[size_t(i)];
    }
    BuildTrigger(detail, image);
    if (values) {
        values->writeValue = detail.writeValue;
        values->writeMask = detail.writeMask;
        values->readValue = detail.readValue;
        values->readMask = detail.readMask;
        values->flags = quint8((detail.afterRead ? Values::kRead : 0) | (detail.afterWrite ? Values::kWrite : 0) |
                               (detail.afterCustom ? Values::kCustom : 0) |
                               (detail.customIsWrite ? Values::kCustomWrite : 0));
        // A type of -1 becomes 0xFF, which Load turns back into -1.
        values->typeIndex = quint8(detail.commandType);
    }
}

Detail Load(const quint8 *image, const Values &values)
{
    Detail detail;
    detail.notMatch = image[kPatternHead] & kNotMatch;
    const int stored = image[kPatternHead] & kSizeBits;
    // Five size bits can hold up to 31, more than the arrays' 16, so the size is checked before
    // the loop uses it.
    detail.patternSize = Detail::IsPatternSize(stored) ? stored : 8;
    const int size = detail.patternSize;
    for (int i = 0; i < size; ++i) {
        detail.care[size_t(i)] = image[kPatternMasks + size - 1 - i];
        detail.value[size_t(i)] = image[kPatternValues + size - 1 - i] & detail.care[size_t(i)];
    }
    detail.afterRead = values.flags & Values::kRead;
    detail.afterWrite = values.flags & Values::kWrite;
    detail.afterCustom = values.flags & Values::kCustom;
    detail.customIsWrite = values.flags & Values::kCustomWrite;
    detail.readValue = values.readValue;
    detail.readMask = values.readMask;
    detail.writeValue = values.writeValue;
    detail.writeMask = values.writeMask;
    // Without the custom flag the defaults stay, any host command and type -1, whatever type index
    // is stored.
    if (detail.afterCustom) {
        // The chosen command stands behind the READ and WRITE objects.
        const int at = (detail.afterRead ? 2 : 0) + (detail.afterWrite ? 2 : 0);
        std::memcpy(detail.command.data(), image + kEntries + kEntrySize * at, kEntrySize);
        detail.commandType = values.typeIndex == 0xFF ? -1 : values.typeIndex;
    }
    return detail;
}

QString PatternByteText(quint8 value, quint8 care)
{
    BitPattern pattern = BitPattern::Make(8);
    for (int i = 0; i < 8; ++i) {
        const quint8 bit = quint8(0x80u >> i);
        // Pattern place 0 is the highest bit: value 0x10 with care 0xF0 gives 0001XXXX.
        pattern.bits[i] = !(care & bit) ? 'X' : (value & bit) ? '1' : '0';
    }
    return QString::fromLatin1(FormatBitPattern(pattern, 16));
}

bool PatternByteFromText(const QString &text, quint8 *value, quint8 *care)
{
    BitPattern pattern = BitPattern::Make(8);
    const QByteArray latin = text.toLatin1();
    if (!ParseBitPattern(pattern, latin.constData()))
        return false;
    quint64 v = 0, m = 0;
    pattern.ToValueMask(&v, &m);
    *value = quint8(v);
    *care = quint8(m);
    return true;
}

} // namespace SDDataTrigDetailRecord
