/*
 * Edits the six trigger conditions of a UHS-II settings block and turns them into fixed-size
 * pattern entries of value and mask bytes. The condition objects work directly on the block's
 * bytes, so a setter changes the block at once, and Repair brings stored fields back into range.
 * An entry is built by BeginPattern, then AppendPatternByte in packet order, then FinishPattern,
 * with m_slots and m_lengths tracking the open entries between these calls. UHSIITrigConditions
 * runs the six together, and PackEnabled collects the entries of the enabled ones.
 */
#include "protocol/uhsii/core/UHSIITrigCond.h"

#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "protocol/uhsii/core/UHSIILayout.h"

#include <algorithm>
#include <cstring>

namespace UHSIITrigCondParts {

// Offsets from the start of a stored pattern: the characters come first, a zero byte sits at 64,
// and the bit count follows at 68 as a four-byte integer, so one pattern spans 72 bytes.
constexpr int kPatternCountOffset = 68;
constexpr int kPatternZeroOffset = 64;

quint8 ReadBit(const quint8 *bits, int i)
{
    // Bit 0 is the lowest bit of the first byte; bit 10 is bit 2 of byte 1.
    return (bits[i / 8] >> (i % 8)) & 1;
}

void WriteBit(quint8 *bits, int i, quint8 on)
{
    const quint8 m = quint8(1u << (i % 8));
    bits[i / 8] = on ? quint8(bits[i / 8] | m) : quint8(bits[i / 8] & ~m);
}

// The list ends at the first entry with a null name, which is not counted.
int ListLength(const SDFrameTableRef *list)
{
    int n = 0;
    while (list[n].name)
        ++n;
    return n;
}

// An out-of-range value becomes 0 rather than the nearest bound: 5 with last 2 gives 0.
int InRange(int value, int last)
{
    return value >= 0 && value <= last ? value : 0;
}

} // namespace UHSIITrigCondParts

QString LegacySdTrigSetting::EntryName(const quint8 *setting)
{
    const SDFrameTableRef *list = setting[kListKind] == 0 ? UhsSdCommandTables : UhsSdResponseTables;
    // An index at or past the list's end shows entry 0 instead of reading beyond the list.
    const int index = setting[kListIndex] < UHSIITrigCondParts::ListLength(list) ? setting[kListIndex] : 0;
    return QString::fromLatin1(list[index].name);
}

// ---- cUHSII_TrigBuilder

cUHSII_TrigBuilder::cUHSII_TrigBuilder(quint8 *bytes, int size) : m_bytes(bytes), m_size(size)
{
    // The bytes are borrowed, so they must outlive this object, and binding to them changes none
    // of them.
    ClearPatterns();
}

// A copy owns its bytes in m_own, so editing it leaves the source's block alone. Open patterns are
// not carried over, since they belong to the entries the source was building.
cUHSII_TrigBuilder::cUHSII_TrigBuilder(const cUHSII_TrigBuilder &other)
    : m_own(other.m_bytes, other.m_bytes + other.m_size)
{
    m_bytes = m_own.data();
    m_size = other.m_size;
    ClearPatterns();
}

// Copies contents only: m_bytes keeps its target, so assigning to a condition bound to a block
// writes into that block. The shorter size limits the copy, and memmove allows both sides to
// overlap.
cUHSII_TrigBuilder &cUHSII_TrigBuilder::operator=(const cUHSII_TrigBuilder &other)
{
    if (this != &other)
        std::memmove(m_bytes, other.m_bytes, size_t(std::min(m_size, other.m_size)));
    return *this;
}

void cUHSII_TrigBuilder::Repair()
{
    ZeroHead();
}

void cUHSII_TrigBuilder::ClearPatterns()
{
    std::fill(std::begin(m_slots), std::end(m_slots), nullptr);
    std::fill(std::begin(m_lengths), std::end(m_lengths), 0);
}

// Free slots hold null, so a search for nullptr finds the first free one.
int cUHSII_TrigBuilder::FindSlot(const quint8 *entry) const
{
    for (int i = 0; i < kMaxSlots; ++i) {
        if (m_slots[i] == entry)
            return i;
    }
    return -1;
}

void cUHSII_TrigBuilder::BeginPattern(quint8 *entry, int lane)
{
    using namespace UHSIITrigPattern;
    // Taken before anything is written: without a free slot the entry stays untouched, and later
    // appends to it are ignored.
    const int slot = FindSlot(nullptr);
    if (slot < 0)
        return; // a record takes two slots at most
    std::memset(entry, 0, kSize);
    const quint16 word = lane ? kCardLane : 0;
    entry[kLaneWord] = quint8(word);
    entry[kLaneWord + 1] = quint8(word >> 8);
    // The start marker takes position 0 and is compared in full, which is why the length starts at
    // 1.
    entry[kValues] = kStartMarker;
    entry[kMasks] = 0xFF;
    // Bit 0 of each bitmap flags the marker's position; FinishPattern moves it along with the
    // marker.
    for (int b = 0; b < kMarkerBitmapCount; ++b)
        entry[kMarkerBitmaps + b * kMarkerBitmapSize] = 1;
    m_slots[slot] = entry;
    m_lengths[slot] = 1;
}

void cUHSII_TrigBuilder::AppendPatternByte(quint8 *entry, quint8 value, quint8 mask)
{
    using namespace UHSIITrigPattern;
    const int slot = FindSlot(entry);
    // Bytes beyond kMaxBytes are dropped without notice, so the entry keeps the first ones.
    if (slot < 0 || m_lengths[slot] >= kMaxBytes)
        return;
    entry[kValues + m_lengths[slot]] = value;
    entry[kMasks + m_lengths[slot]] = mask;
    ++m_lengths[slot];
}

// Turns the entry around so that the last packet byte comes first. With the marker and four packet
// bytes, n is 5 and the marker moves from index 0 to 4, as does its bit in each bitmap. A second
// call would undo this. The slot stays taken until ClearPatterns, which is why every build starts
// with that call.
void cUHSII_TrigBuilder::FinishPattern(quint8 *entry)
{
    using namespace UHSIITrigPattern;
    const int slot = FindSlot(entry);
    if (slot < 0)
        return;
    const int n = m_lengths[slot];
    std::reverse(entry + kValues, entry + kValues + n);
    std::reverse(entry + kMasks, entry + kMasks + n);
    for (int b = 0; b < kMarkerBitmapCount; ++b)
        ReverseBitOrder(entry + kMarkerBitmaps + b * kMarkerBitmapSize, n);
}

void cUHSII_TrigBuilder::ReverseBitOrder(quint8 *bits, int n)
{
    // With an odd n the middle bit stays where it is.
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        const quint8 a = UHSIITrigCondParts::ReadBit(bits, i);
        UHSIITrigCondParts::WriteBit(bits, i, UHSIITrigCondParts::ReadBit(bits, j));
        UHSIITrigCondParts::WriteBit(bits, j, a);
    }
}

qint32 cUHSII_TrigBuilder::Int(int offset) const
{
    // Assembled lowest byte first, so the result depends neither on the host's byte order nor on
    // alignment. The unsigned casts keep the shift by 24 out of the sign bit.
    return qint32(quint32(m_bytes[offset]) | quint32(m_bytes[offset + 1]) << 8 |
                  quint32(m_bytes[offset + 2]) << 16 | quint32(m_bytes[offset + 3]) << 24);
}

void cUHSII_TrigBuilder::SetInt(int offset, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = quint8(quint32(value) >> (8 * i));
}

BitPattern cUHSII_TrigBuilder::Pattern(int offset) const
{
    BitPattern p = BitPattern::Make(Int(offset + UHSIITrigCondParts::kPatternCountOffset));
    std::memcpy(p.bits, m_bytes + offset, sizeof p.bits);
    return p;
}

void cUHSII_TrigBuilder::SetPattern(int offset, const BitPattern &pattern)
{
    std::memcpy(m_bytes + offset, pattern.bits, sizeof pattern.bits);
    m_bytes[offset + UHSIITrigCondParts::kPatternZeroOffset] = 0;
    SetInt(offset + UHSIITrigCondParts::kPatternCountOffset, pattern.Count());
}

// Reads the characters as binary digits, highest first, into a value and a mask of compared bits.
// "1X0" gives value 100 (4) and care 101 (5). Any character other than '1' and 'X' counts as a
// compared 0.
void cUHSII_TrigBuilder::PatternBits(int offset, quint32 *value, quint32 *care) const
{
    // The count comes straight from the block and may not have been repaired yet; the clamp keeps
    // the loop within the pattern.
    const int n =
        std::clamp(Int(offset + UHSIITrigCondParts::kPatternCountOffset), 0, int(ValuePattern::kMaxBits));
    quint32 v = 0;
    quint32 c = 0;
    for (int i = 0; i < n; ++i) {
        const char ch = char(m_bytes[offset + i]);
        v = v * 2 + (ch == '1');
        c = c * 2 + (ch != 'X');
    }
    *value = v;
    *care = c;
}

void cUHSII_TrigBuilder::AppendPattern32(quint8 *entry, int offset)
{
    quint32 value, care;
    PatternBits(offset, &value, &care);
    // Highest byte first: 0x12345678 is appended as 0x12, 0x34, 0x56, 0x78, each with its own part
    // of the mask.
    for (int shift = 24; shift >= 0; shift -= 8)
        AppendPatternByte(entry, quint8(value >> shift), quint8(care >> shift));
}

QString cUHSII_TrigBuilder::PatternText(int offset) const
{
    return QString::fromLatin1(FormatBitPattern(Pattern(offset), 16));
}

void cUHSII_TrigBuilder::DefaultPattern(int offset, int width)
{
    SetPattern(offset, BitPattern::Make(width));
}

// Keeps a pattern of 1 to width characters made of '0', '1' and 'X'; anything else is replaced by
// the default as a whole.
void cUHSII_TrigBuilder::RepairPattern(int offset, int width)
{
    BitPattern p = Pattern(offset);
    const int n = p.Count();
    bool valid = n >= 1 && n <= width;
    for (int i = 0; valid && i < n; ++i)
        valid = p.bits[i] == '0' || p.bits[i] == '1' || p.bits[i] == 'X';
    if (!valid) {
        DefaultPattern(offset, width);
        return;
    }
    // A short pattern is filled up behind its characters, which thus become the highest bits:
    // "101" at width 12 turns into "101XXXXXXXXX". The check above ensures that width - n is not
    // negative.
    std::memset(p.bits + n, 'X', size_t(width - n));
    p.width = width;
    SetPattern(offset, p);
}

void cUHSII_TrigBuilder::RepairChoice(int offset, int last)
{
    SetInt(offset, UHSIITrigCondParts::InRange(Int(offset), last));
}

// Repair runs this before it reads the fields, so whatever has to survive a repair must lie at or
// past kHeadSize.
void cUHSII_TrigBuilder::ZeroHead()
{
    std::memset(m_bytes, 0, kHeadSize);
}

// ---- CCMD and DCMD

QString cUHSII_CM_RwTrigData::GetTrigText() const
{
    static const QString modes[] = {QStringLiteral("R"), QStringLiteral("W"), QStringLiteral("R/W")};
    // The range check guards the array index, as the text may be asked for before a repair; an
    // invalid mode shows as "R".
    return QStringLiteral("%1 %2").arg(modes[UHSIITrigCondParts::InRange(RwMode(), 2)],
                                       PatternText(m_shownPattern));
}

void cUHSII_CM_RwTrigData::SetDefault()
{
    ZeroHead();
    SetRwMode(0);
    SetByte(kSwitchOffset, 0);
    DefaultPattern(kFirstPatternOffset, m_firstBits);
    DefaultPattern(kSecondPatternOffset, m_secondBits);
}

void cUHSII_CM_RwTrigData::Repair()
{
    cUHSII_TrigBuilder::Repair();
    RepairChoice(kRwModeOffset, 2);
    // Any non-zero switch byte becomes 1.
    SetByte(kSwitchOffset, Byte(kSwitchOffset) != 0);
    RepairPattern(kFirstPatternOffset, m_firstBits);
    RepairPattern(kSecondPatternOffset, m_secondBits);
}

quint8 cUHSII_CM_RwTrigData::WriteBit() const
{
    return RwMode() == 1 ? 0x80 : 0x00;
}

// Together with WriteBit this covers bit 7 of packet byte 2: mode 0 requires 0, mode 1 requires 1,
// and any other mode leaves the bit uncompared, so reads and writes both match.
quint8 cUHSII_CM_RwTrigData::WriteCare() const
{
    return RwMode() == 0 || RwMode() == 1 ? 0x80 : 0x00;
}

int cUHSII_CM_CCMDTrigData::BuildTrigPattern(quint8 *entries, int freeEntries)
{
    ClearPatterns();
    if (freeEntries < 1)
        return 0;
    quint32 address, addressCare;
    PatternBits(kIoAddressOffset, &address, &addressCare);
    BeginPattern(entries, 0);
    // The upper nibble 8 selects native CCMD packets; the lower nibble is ignored, and the zero
    // mask of the next byte accepts any value.
    AppendPatternByte(entries, 0x80, 0xF0);
    AppendPatternByte(entries, 0x00, 0x00);
    // The address is split: bits 8-11 share this byte with the write bit, bits 0-7 fill the next.
    // A write to 0x123 with all bits compared gives 0x81 with mask 0x8F, then 0x23 with mask 0xFF.
    AppendPatternByte(entries, quint8(WriteBit() | ((address >> 8) & 0x0F)),
                      quint8(WriteCare() | ((addressCare >> 8) & 0x0F)));
    AppendPatternByte(entries, quint8(address), quint8(addressCare));
    if (UsePayload())
        AppendPattern32(entries, kPayloadOffset);
    FinishPattern(entries);
    return 1;
}

int cUHSII_CM_DCMDTrigData::BuildTrigPattern(quint8 *entries, int freeEntries)
{
    ClearPatterns();
    if (freeEntries < 1)
        return 0;
    quint32 tmode, tmodeCare;
    PatternBits(kTModeOffset, &tmode, &tmodeCare);
    BeginPattern(entries, 0);
    AppendPatternByte(entries, 0x90, 0xF0);
    AppendPatternByte(entries, 0x00, 0x00);
    // The four mode bits go to bits 6-3. Mode 0110 on a write gives 0x80 | 0x30 = 0xB0, with mask
    // 0xF8 when all four are compared.
    AppendPatternByte(entries, quint8(WriteBit() | ((tmode & 0x0F) << 3)),
                      quint8(WriteCare() | ((tmodeCare & 0x0F) << 3)));
    if (UseDataAddress())
        AppendPattern32(entries, kDataAddressOffset);
    FinishPattern(entries);
    return 1;
}

// ---- RES

QString cUHSII_CM_RESTrigData::GetTrigText() const
{
    static const QString nack[] = {QStringLiteral("NACK=0"), QStringLiteral("NACK=1")};
    return QStringLiteral("%1 %2").arg(nack[Nack() ? 1 : 0], PatternText(kIoAddressOffset));
}

int cUHSII_CM_RESTrigData::BuildTrigPattern(quint8 *entries, int freeEntries)
{
    ClearPatterns();
    if (freeEntries < 1)
        return 0;
    // Responses are looked for on the card's lane, unlike the CCMD and DCMD patterns, which use
    // lane 0.
    BeginPattern(entries, 1);
    AppendPatternByte(entries, 0xA0, 0xF0);
    AppendPatternByte(entries, 0x00, 0x00);
    // With NACK set only bit 7 is compared, and address and payload play no part. Otherwise the
    // 0x80 in the mask demands that the bit be clear, and the address follows split as in a CCMD.
    if (Nack()) {
        AppendPatternByte(entries, 0x80, 0x80);
    } else {
        quint32 address, addressCare;
        PatternBits(kIoAddressOffset, &address, &addressCare);
        AppendPatternByte(entries, quint8((address >> 8) & 0x0F), quint8(0x80 | ((addressCare >> 8) & 0x0F)));
        AppendPatternByte(entries, quint8(address), quint8(addressCare));
        if (UsePayload())
            AppendPattern32(entries, kPayloadOffset);
    }
    FinishPattern(entries);
    return 1;
}

void cUHSII_CM_RESTrigData::SetDefault()
{
    ZeroHead();
    SetUsePayload(false);
    // Together with the first byte's type check, this makes a default condition match any native
    // RES packet whose NACK bit is set.
    SetNack(true);
    DefaultPattern(kIoAddressOffset, kIoAddressBits);
    DefaultPattern(kPayloadOffset, kPayloadBits);
}

void cUHSII_CM_RESTrigData::Repair()
{
    cUHSII_TrigBuilder::Repair();
    SetUsePayload(UsePayload());
    SetNack(Nack());
    RepairPattern(kIoAddressOffset, kIoAddressBits);
    RepairPattern(kPayloadOffset, kPayloadBits);
}

// ---- MSG

const cUHSII_MSGTrigData::Kind &cUHSII_MSGTrigData::KindAt(int index)
{
    // The numbers are value and mask of packet byte 2, then of byte 3. In byte 2 the top three
    // bits are the category and the low four the index: 0x80 is category 4, AMSG, and 0x02 is
    // category 0 with index 2, STAT. Mask 0xEF skips bit 4, so 0x02 also matches 0x12. The zero
    // masks of the first row accept every MSG packet.
    static const Kind kinds[kKindCount] = {
        {"All Error", "All", 0x00, 0x00, 0x00, 0x00},
        {"FCREQ Unrecoverable", "FCREQ", 0x00, 0xEF, 0x80, 0x80},
        {"FCRDY Unrecoverable", "FCRDY", 0x01, 0xEF, 0x80, 0x80},
        {"AMSG Memory", "AMSG", 0x80, 0xEF, 0x80, 0x80},
        {"Any STAT", "Any", 0x02, 0xEF, 0x81, 0x81},
        {"STAT Unrecoverable Only", "STAT", 0x02, 0xEF, 0x80, 0x80},
        {"STAT Recoverable Only", "STAT", 0x02, 0xEF, 0x01, 0x01},
    };
    return kinds[UHSIITrigCondParts::InRange(index, kKindCount - 1)];
}

QString cUHSII_MSGTrigData::GetTrigText() const
{
    return QString::fromLatin1(KindAt(ErrorKind()).text);
}

int cUHSII_MSGTrigData::BuildTrigPattern(quint8 *entries, int freeEntries)
{
    ClearPatterns();
    const Kind &kind = KindAt(ErrorKind());
    const int direction = Direction();
    // Either direction: one entry per lane.
    int lanes[2] = {direction == 1 ? 0 : 1, -1};
    // Direction 0 needs both lanes, 1 means lane 0 alone, and any other value lane 1 alone.
    if (direction == 0) {
        lanes[0] = 0;
        lanes[1] = 1;
    }
    int written = 0;
    for (int lane : lanes) {
        // With a single free entry, a condition for both directions still gets its lane 0 pattern,
        // and the returned count tells the caller so.
        if (lane < 0 || written >= freeEntries)
            break;
        quint8 *entry = entries + written * UHSIITrigPattern::kSize;
        BeginPattern(entry, lane);
        AppendPatternByte(entry, 0xF0, 0xF0);
        AppendPatternByte(entry, 0x00, 0x00);
        AppendPatternByte(entry, kind.value4, kind.mask4);
        AppendPatternByte(entry, kind.value5, kind.mask5);
        FinishPattern(entry);
        ++written;
    }
    return written;
}

void cUHSII_MSGTrigData::SetDefault()
{
    ZeroHead();
    SetErrorKind(0);
    SetDirection(0);
}

void cUHSII_MSGTrigData::Repair()
{
    cUHSII_TrigBuilder::Repair();
    RepairChoice(kErrorKindOffset, kKindCount - 1);
    RepairChoice(kDirectionOffset, 2);
}

// ---- SD-TRAN

void cUHSII_SDLegacyTrigData::GetTrigSetting(quint8 *out) const
{
    // The buffer at out must hold LegacySdTrigSetting::kSize bytes.
    std::memcpy(out, Bytes() + kSettingOffset, LegacySdTrigSetting::kSize);
}

void cUHSII_SDLegacyTrigData::SetDefault()
{
    using namespace LegacySdTrigSetting;
    ZeroHead();
    for (int i = 0; i < kTokenBytes; ++i) {
        SetByte(kSettingOffset + kTokenValue + i, 0);
        // Zero masks leave every token byte uncompared until a setting is chosen.
        SetByte(kSettingOffset + kTokenMask + i, 0);
    }
    SetByte(kSettingOffset + kListIndex, kNoListEntry);
    SetByte(kSettingOffset + kListKind, m_listKind);
}

void cUHSII_SDLegacyTrigData::Repair()
{
    cUHSII_TrigBuilder::Repair();
    // The record's own list: the editor would otherwise offer the other one.
    SetByte(kSettingOffset + LegacySdTrigSetting::kListKind, m_listKind);
}

// Gives the whole name when the stop character does not occur in it.
QString cUHSII_SDLegacyTrigData::NameUpTo(QChar stop) const
{
    const QString name = LegacySdTrigSetting::EntryName(Bytes() + kSettingOffset);
    const int at = name.indexOf(stop);
    return at < 0 ? name : name.left(at);
}

void cUHSII_SDLegacyTrigData::AppendToken(quint8 *entry)
{
    for (int i = 0; i < LegacySdTrigSetting::kTokenBytes; ++i)
        AppendPatternByte(entry, TokenValue(i), TokenMask(i));
}

QString cUHSII_SD_CMDTrigData::GetTrigText() const
{
    return NameUpTo(QLatin1Char('-'));
}

int cUHSII_SD_CMDTrigData::BuildTrigPattern(quint8 *entries, int freeEntries)
{
    ClearPatterns();
    if (freeEntries < 1)
        return 0;
    BeginPattern(entries, 0);
    // Mask 0xE0 ignores bit 4, so type nibbles 0 and 1 both match: SD-TRAN CCMD and DCMD. The next
    // two bytes are accepted as they come, and the token is compared from packet byte 3 on.
    AppendPatternByte(entries, 0x00, 0xE0);
    AppendPatternByte(entries, 0x00, 0x00);
    AppendPatternByte(entries, 0x00, 0x00);
    AppendToken(entries);
    FinishPattern(entries);
    return 1;
}

void cUHSII_SD_CMDTrigData::SetTrigSetting(const quint8 *setting)
{
    for (int i = 0; i < LegacySdTrigSetting::kSize; ++i)
        SetByte(kSettingOffset + i, setting[i]);
}

QString cUHSII_SD_RESTrigData::GetTrigText() const
{
    return NameUpTo(QLatin1Char('('));
}

int cUHSII_SD_RESTrigData::BuildTrigPattern(quint8 *entries, int freeEntries)
{
    ClearPatterns();
    const int choice = ResponseChoice();
    // Choice 0 yields no entry, even when the condition is enabled.
    if (freeEntries < 1 || (choice != 1 && choice != 2))
        return 0;
    BeginPattern(entries, 1);
    if (choice == 1) {
        AppendPatternByte(entries, 0x20, 0xF0);
        AppendPatternByte(entries, 0x00, 0x00);
        AppendPatternByte(entries, 0x00, 0x00);
        AppendToken(entries);
    } else {
        // Mask 0x70 leaves out bit 7, so both SD-TRAN (0x2_) and native (0xA_) responses match.
        // Bit 7 of byte 2 is the NACK bit that the RES condition tests too; the token is not used
        // here.
        AppendPatternByte(entries, 0x20, 0x70);
        AppendPatternByte(entries, 0x00, 0x00);
        AppendPatternByte(entries, 0x80, 0x80);
    }
    FinishPattern(entries);
    return 1;
}

void cUHSII_SD_RESTrigData::Repair()
{
    cUHSII_SDLegacyTrigData::Repair();
    RepairChoice(kResponseChoiceOffset, 2);
}

void cUHSII_SD_RESTrigData::SetTrigSetting(const quint8 *setting)
{
    // Stops before kListKind, so the record keeps its own list whatever kind the incoming setting
    // names.
    for (int i = 0; i < LegacySdTrigSetting::kListKind; ++i)
        SetByte(kSettingOffset + i, setting[i]);
}

// ---- the six of a block

UHSIITrigConditions::UHSIITrigConditions(quint8 *block)
    : m_block(block), m_ccmd(block + UHSIILayout::kCcmdConditionOffset),
      m_dcmd(block + UHSIILayout::kDcmdConditionOffset), m_res(block + UHSIILayout::kResConditionOffset),
      m_msg(block + UHSIILayout::kMsgConditionOffset),
      m_sdCommand(block + UHSIILayout::kSdCommandConditionOffset),
      m_sdResponse(block + UHSIILayout::kSdResponseConditionOffset)
{
}

// The loops below use the result without a null test, so every number under kConditionCount needs
// a case here. The objects stay owned by this class.
cUHSII_TrigBuilder *UHSIITrigConditions::At(int condition)
{
    switch (condition) {
    case UHSIILayout::DcmdCondition:
        return &m_dcmd;
    case UHSIILayout::CcmdCondition:
        return &m_ccmd;
    case UHSIILayout::MsgCondition:
        return &m_msg;
    case UHSIILayout::ResCondition:
        return &m_res;
    case UHSIILayout::SdCommandCondition:
        return &m_sdCommand;
    case UHSIILayout::SdResponseCondition:
        return &m_sdResponse;
    default:
        return nullptr;
    }
}

void UHSIITrigConditions::SetDefaults()
{
    for (int i = 0; i < UHSIILayout::kConditionCount; ++i)
        At(i)->SetDefault();
    // The default shared by the SD-TRAN conditions sets token, list index and list kind but not
    // this choice.
    m_sdResponse.SetResponseChoice(0);
}

void UHSIITrigConditions::Repair()
{
    for (int i = 0; i < UHSIILayout::kConditionCount; ++i)
        At(i)->Repair();
}

// Writes the entries without gaps and returns their number; the buffer must have room for
// freeEntries times kSize bytes.
int UHSIITrigConditions::PackEnabled(quint8 *entries, int freeEntries)
{
    int count = 0;
    for (int i = 0; i < UHSIILayout::kConditionCount; ++i) {
        if (!m_block[UHSIILayout::kCondEnableOffset + i])
            continue;
        // Each builder gets the first unused entry and what is left of the room. If 3 are free and
        // a message condition writes 2, the next one starts at entry 2 with 1 left. At 0 left, the
        // remaining conditions write nothing.
        count += At(i)->BuildTrigPattern(entries + count * UHSIITrigPattern::kSize, freeEntries - count);
    }
    return count;
}
