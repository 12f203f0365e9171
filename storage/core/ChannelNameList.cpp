/*
 * Collects channel and name entries in a fixed-size record, packs them into the byte list the LA
 * page reads, and fills decoder settings from the same channel maps. Each name builder resets its
 * list through StartList, adds entries with AddChannelName and returns what
 * SerializeChannelNameList reports, so the record holds the new list even when the buffer was too
 * small. The decoder builders read maps and flags but no names, so they don't need a name builder
 * to run first. Text enters a record through StoreText and is read back through ChannelListText,
 * which keep it inside its field.
 */
#include "storage/core/ChannelNameList.h"

#include "storage/core/cCustNANDData.h"
#include "waveform/core/DecodeDataSetting.h"

#include <cstring>

namespace ChannelNameListParts {

// One byte of the field is kept back for the terminating zero.
constexpr int kTextMax = ChannelRecordHead::kNameSize - 1;
constexpr int kDecoderNameMax = 15;
constexpr int kDisplayNameMax = 31;
constexpr int kHighestChannel = 63;
constexpr quint32 kStorageDecoderWord2 = 0x9DB91538;

// Zeroes the rest of the field, so a terminator is present and nothing of a longer earlier name
// stays behind: "CLK" stored over "CE2#" leaves three letters and thirteen zeros.
void StoreText(char (&field)[ChannelRecordHead::kNameSize], const QByteArray &text)
{
    const int n = qMin(int(text.size()), kTextMax);
    std::memcpy(field, text.constData(), size_t(n));
    std::memset(field + n, 0, size_t(ChannelRecordHead::kNameSize - n));
}

// The buffer needs max + 1 bytes, because n can equal max and the zero goes to out[n]. Bytes after
// the zero stay as they were, and name must not be null since strlen reads it.
void CopyName(char *out, const char *name, int max)
{
    if (!out)
        return;
    const int n = qMin(int(std::strlen(name)), max);
    std::memcpy(out, name, size_t(n));
    out[n] = '\0';
}

// Empties the list and starts it with the prefix (copied first: it may be
// the list itself) or with the title.
void StartList(ChannelRecordHead &list, const ChannelRecordHead *prefix, const char *title)
{
    // The append brings the prefix's title along, so title matters only without a prefix. Both
    // branches set the count to 0 first, because AddChannelName refuses a negative or full count.
    if (prefix) {
        const ChannelRecordHead copy = *prefix;
        list.iNameCount = 0;
        AppendChannelNameList(list, &copy);
    } else {
        list.iNameCount = 0;
        // A null title leaves the stored one in place.
        if (title)
            SetChannelListTitle(list, title);
    }
}

// Entries come out in line order, not channel order, and a connected line the table doesn't name
// is left out. AddChannelName's result is ignored: once the list is full, further lines are
// dropped and serialising alone decides the return value.
bool BuildProbeNames(ProbeChannelRecord &record, quint8 *buffer, int length, const ChannelRecordHead *prefix,
                     const char *title, QString (*lineName)(int))
{
    StartList(record.head, prefix, title);
    for (int line = 0; line < ProbeLines::kMapEntries; ++line) {
        const quint16 channel = record.u16Map[line];
        if (channel == ProbeLines::kNone)
            continue;
        const QString name = lineName(line);
        if (!name.isEmpty())
            AddChannelName(record.head, channel, name.toLatin1());
    }
    return SerializeChannelNameList(record.head, buffer, length);
}

QString LineNameOf(const ProbeLineRow *table, int line)
{
    // The table carries no length; a row with an empty name ends it, so a new table needs that
    // last row.
    for (const ProbeLineRow *row = table; row->name[0] != '\0'; ++row) {
        if (row->line == line)
            return QString::fromLatin1(row->name);
    }
    return QString();
}

// Stores the words together with the flags that mark them valid. They keep their bits as qint32,
// so 0x9DB91538 reads back as a negative number.
void WriteWords(DecodeDataSetting &s, quint32 w1, quint32 w2, quint32 w3, quint16 mode)
{
    s.fOptionValid = 1;
    s.iOptionValue[0] = qint32(w1);
    s.iOptionValue[1] = qint32(w2);
    s.iOptionValue[2] = qint32(w3);
    s.fValueValid = 1;
    s.i16Value = qint16(mode);
}

// 11 for two data lines, 7 for none, else 3.
quint16 DataModeWord(int dataLines)
{
    return dataLines == 2 ? 11 : dataLines == 0 ? 7 : 3;
}

// The counts differ by the lines that carry no data: with Clk, Cmd and Dat0 to Dat3 connected,
// connected is 6 and data is 4.
struct ProbeDataLines
{
    int connected = 0; // map entries that are not 255
    int data = 0;      // DAT entries among them
};

// dataLines is the bus width to look at, 4 for SD and 8 for eMMC; a connected entry outside that
// range still adds to connected.
ProbeDataLines CountLines(const ProbeChannelRecord &record, int dataLines)
{
    ProbeDataLines c;
    for (int line = 0; line < ProbeLines::kMapEntries; ++line) {
        if (record.u16Map[line] == ProbeLines::kNone)
            continue;
        ++c.connected;
        if (line >= ProbeLines::Dat0 && line < ProbeLines::Dat0 + dataLines)
            ++c.data;
    }
    return c;
}

// The line number is the position in the settings. Unconnected lines are copied as 255 rather than
// skipped, so the others keep their places.
void CopyMap(const ProbeChannelRecord &record, DecodeDataSetting &s)
{
    for (int line = 0; line < ProbeLines::kMapEntries; ++line)
        s.i16Channel[line] = qint16(record.u16Map[line]);
}

} // namespace ChannelNameListParts

// Loops over a stored list take their limit from here, so a bad count can't lead them past the
// arrays. 256 is valid and means full; 257 and -1 give 0.
int ChannelNameCount(const ChannelRecordHead &list)
{
    return list.iNameCount >= 0 && list.iNameCount <= ChannelRecordHead::kNames ? list.iNameCount : 0;
}

QByteArray ChannelListText(const char (&field)[ChannelRecordHead::kNameSize])
{
    int n = 0;
    while (n < ChannelNameListParts::kTextMax && field[n] != '\0')
        ++n;
    // The text is copied out of the field, so it stays intact if the field is then overwritten.
    return QByteArray(field, n);
}

bool AddChannelName(ChannelRecordHead &list, int channel, const QByteArray &name)
{
    // A negative count would index before the arrays, so it is refused like a full list.
    if (list.iNameCount < 0 || list.iNameCount >= ChannelRecordHead::kNames)
        return false;
    const int i = list.iNameCount;
    list.i16NameChannel[i] = qint16(channel);
    ChannelNameListParts::StoreText(list.szName[i], name);
    ++list.iNameCount;
    // The entry that fills the list is stored and still returns false: at count 255 it goes to
    // index 255 and the count becomes 256. False alone doesn't mean the name was lost.
    return list.iNameCount < ChannelRecordHead::kNames;
}

void SetChannelListTitle(ChannelRecordHead &list, const QByteArray &title)
{
    ChannelNameListParts::StoreText(list.szTitle, title);
}

bool AppendChannelNameList(ChannelRecordHead &list, const ChannelRecordHead *other)
{
    if (!other)
        return false;
    // An empty title in other also replaces the list's own.
    SetChannelListTitle(list, ChannelListText(other->szTitle));
    // Read once before the loop, so appending a list to itself stops after its original entries.
    const int count = ChannelNameCount(*other);
    for (int i = 0; i < count && list.iNameCount >= 0 && list.iNameCount < ChannelRecordHead::kNames; ++i)
        AddChannelName(list, other->i16NameChannel[i], ChannelListText(other->szName[i]));
    return true;
}

// Needs 2 bytes, one per entry, and one plus the name's length per entry. Channel 5 "CLK" and
// channel 6 "CMD" give 0, 2, 5, 6, 3, C, L, K, 3, C, M, D: 12 bytes.
bool SerializeChannelNameList(const ChannelRecordHead &list, quint8 *buffer, int length)
{
    const int count = ChannelNameCount(list);
    if (count == 0 || !buffer || length < 2)
        return false;
    int at = 0;
    buffer[at++] = 0;
    buffer[at++] = quint8(count);
    for (int i = 0; i < count; ++i) {
        if (at >= length)
            return false;
        buffer[at++] = quint8(list.i16NameChannel[i]);
    }
    auto put = [&](const QByteArray &text) {
        // Length byte and text are checked as one, so a name is written whole or not at all.
        if (at + 1 + text.size() > length)
            return false;
        buffer[at++] = quint8(text.size());
        std::memcpy(buffer + at, text.constData(), size_t(text.size()));
        at += text.size();
        return true;
    };
    for (int i = 0; i < count; ++i) {
        if (!put(ChannelListText(list.szName[i])))
            return false;
    }
    return true;
}

bool BuildLaChannelNames(LaChannelRecord &record, quint8 *buffer, int length, const ChannelRecordHead *prefix)
{
    ChannelNameListParts::StartList(record.head, prefix, nullptr);
    for (const quint16 channel : record.u16Map) {
        // Unconnected entries hold 255 and drop out here too.
        if (channel > ChannelNameListParts::kHighestChannel)
            continue;
        // Channel 40 lies on slot B, and 40 & 31 is 8, which makes "LA I/O B8".
        const QString name =
            QStringLiteral("LA I/O%1")
                .arg(QStringLiteral(" %1%2").arg(QLatin1Char(channel < 32 ? 'A' : 'B')).arg(channel & 31));
        AddChannelName(record.head, channel, name.toLatin1());
    }
    return SerializeChannelNameList(record.head, buffer, length);
}

// Unlike the probe builders, this adds lines without testing whether they are connected: 13
// control lines plus 8 or 16 I/O lines make 21 or 29 entries after the prefix, as far as there is
// room.
bool BuildNandChannelNames(cCustNANDData &block, quint8 *buffer, int length, const ChannelRecordHead *prefix)
{
    // The block starts with the channel record frame; it is worked on as a
    // copy (the block's bytes are not aligned for it).
    ChannelRecordHead head;
    std::memcpy(&head, block.constData(), sizeof head);
    ChannelNameListParts::StartList(head, prefix, "Nand Flash");
    const bool ddr = block.Flag(cCustNANDData::StartupDdr);
    using F = cCustNANDData;
    const struct
    {
        F::IntField field;
        const char *name;
        const char *ddrName;
    } lines[] = {
        {F::Cle, "CLE", "CLE"},   {F::Ale, "ALE", "ALE"},   {F::Re, "RE#", "W/R#"},
        {F::We, "WE#", "CLK"},    {F::Ce1, "CE#", "CE#"},   {F::Rb1, "RB#", "RB#"},
        {F::Dqs, "DQS", "DQS"},   {F::Ce2, "CE2#", "CE2#"}, {F::Rb2, "RB2#", "RB2#"},
        {F::Ce3, "CE3#", "CE3#"}, {F::Rb3, "RB3#", "RB3#"}, {F::Ce4, "CE4#", "CE4#"},
        {F::Rb4, "RB4#", "RB4#"},
    };
    for (const auto &line : lines)
        AddChannelName(head, block.Int(line.field), ddr ? line.ddrName : line.name);
    const int io = block.Int(F::X8) == 1 ? 8 : F::kIoLines;
    for (int n = 0; n < io; ++n)
        AddChannelName(head, block.IoChannel(n),
                       (ddr ? QByteArray("DQ") : QByteArray("I/O")) + QByteArray::number(n));
    // Written back before serialising, so the block keeps the new list even when the buffer is
    // null or too short.
    std::memcpy(block.data(), &head, sizeof head);
    return SerializeChannelNameList(head, buffer, length);
}

// Fixes the table to the SD probe's, which gives the one-argument form BuildProbeNames takes as
// lineName.
QString SdLineName(int line)
{
    return ChannelNameListParts::LineNameOf(SdProbeLines, line);
}

QString EmmcLineName(int line)
{
    return ChannelNameListParts::LineNameOf(EmmcProbeLines, line);
}

bool BuildSdChannelNames(ProbeChannelRecord &record, quint8 *buffer, int length,
                         const ChannelRecordHead *prefix)
{
    return ChannelNameListParts::BuildProbeNames(record, buffer, length, prefix, "SDIO", &SdLineName);
}

bool BuildEmmcChannelNames(ProbeChannelRecord &record, quint8 *buffer, int length,
                           const ChannelRecordHead *prefix)
{
    return ChannelNameListParts::BuildProbeNames(record, buffer, length, prefix, "MMC", &EmmcLineName);
}

void BuildNandDecodeConfig(const cCustNANDData &block, DecodeDataSetting &setting, char *decoderName,
                           char *displayName)
{
    using F = cCustNANDData;
    const bool x8 = block.Int(F::X8) != 0;
    const bool x16 = block.Int(F::X16) != 0;
    const bool quick = block.Int(F::QuickSetup) != 0;
    const int base = block.Int(F::QuickSetupBase);
    // Quick setup numbers the I/O lines consecutively from the base instead of reading each one:
    // base 16 puts I/O 5 on channel 21.
    auto io = [&](int n) { return quick ? base + n : block.IoChannel(n); };
    // I/O 0-7 at positions 0-7; a 16-bit part's I/O 8-15 at 14-21, of which
    // the control lines below take 14-20.
    if (x8 || x16) {
        for (int n = 0; n < 8; ++n)
            setting.i16Channel[n] = qint16(io(n));
    }
    if (x16) {
        for (int n = 8; n < 16; ++n)
            setting.i16Channel[6 + n] = qint16(io(n));
    }
    const F::IntField control[] = {F::Cle, F::Ale, F::Re,  F::We,  F::Ce1, F::Rb1, F::Dqs,
                                   F::Ce2, F::Rb2, F::Ce3, F::Rb3, F::Ce4, F::Rb4};
    // The order of the list sets the position: Cle goes to 8, Dqs to 14, Rb4 to 20. Reordering it
    // would move lines to other decoder inputs.
    for (int i = 0; i < int(sizeof control / sizeof control[0]); ++i)
        setting.i16Channel[8 + i] = qint16(block.Int(control[i]));

    const bool ddr = block.Flag(F::StartupDdr);
    const bool sync = block.Flag(F::SyncInterface);
    // 14 covers I/O 0-7 and the six control lines up to Rb1; DDR or the synchronous interface adds
    // Dqs. With DDR and both flags below, 15 + 2 + 4 gives 21, which is positions 0-20.
    int lines = ddr || sync ? 15 : 14;
    if (block.Flag(F::Ce2On))
        lines += 2;
    if (block.Flag(F::Ce4On))
        lines += 4;
    setting.i16ChannelCount = qint16(lines);

    // Both codes are stored plus one, from bit 8 and bit 16: codes 2 and 1 give 0x04020300.
    const quint32 w1 = ((quint32(block.Int(F::TreaCode)) + 1) << 8) |
                       ((quint32(block.Int(F::TdqsqCode)) + 1) << 16) | 0x04000000u;
    // Placed by shifting: an index beyond its field runs into the next one.
    quint32 w3 = quint32(block.Int(F::VendorIndex)) | (quint32(block.Int(F::PartIndex)) << 4);
    // Vendor 2, part 3, x8 set and the other flags clear give 0x03801432.
    w3 |= (x8 ? 1u : 0u) << 10 | (x16 ? 1u : 0u) << 11 | 1u << 12 | (ddr ? 1u : 0u) << 15 |
          (sync ? 1u : 0u) << 22 | 7u << 23;
    ChannelNameListParts::WriteWords(setting, w1, 0x00443216u, w3, 7);
    ChannelNameListParts::CopyName(decoderName, "Nand Flash", ChannelNameListParts::kDecoderNameMax);
    ChannelNameListParts::CopyName(displayName, "NAND Flash", ChannelNameListParts::kDisplayNameMax);
}

void BuildSdDecodeConfig(const ProbeChannelRecord &record, DecodeDataSetting &setting, char *decoderName,
                         char *displayName, bool command)
{
    // The SD settings carry the line count twice, at this position and in i16ChannelCount.
    constexpr int kCountPosition = 23;
    ChannelNameListParts::CopyName(decoderName, "SDIO", ChannelNameListParts::kDecoderNameMax);
    if (command) {
        setting.i16Channel[0] = qint16(record.u16Map[ProbeLines::Clk]);
        setting.i16Channel[1] = qint16(record.u16Map[ProbeLines::Cmd]);
        setting.i16Channel[kCountPosition] = 2;
        setting.i16ChannelCount = 2;
        ChannelNameListParts::WriteWords(setting, 0, ChannelNameListParts::kStorageDecoderWord2, 0x00001062u,
                                         1);
        ChannelNameListParts::CopyName(displayName, "SD CMD", ChannelNameListParts::kDisplayNameMax);
        return;
    }
    ChannelNameListParts::CopyMap(record, setting);
    // With all four DAT lines connected the mode is 3; with only Clk and Cmd it is 7.
    const ChannelNameListParts::ProbeDataLines c = ChannelNameListParts::CountLines(record, 4);
    setting.i16Channel[kCountPosition] = qint16(c.connected);
    setting.i16ChannelCount = qint16(c.connected);
    ChannelNameListParts::WriteWords(setting, 0x00020000u, ChannelNameListParts::kStorageDecoderWord2,
                                     0x00000062u, ChannelNameListParts::DataModeWord(c.data));
    ChannelNameListParts::CopyName(displayName, "SD DAT", ChannelNameListParts::kDisplayNameMax);
}

void BuildEmmcDecodeConfig(const ProbeChannelRecord &record, DecodeDataSetting &setting, char *decoderName,
                           char *displayName, bool command)
{
    ChannelNameListParts::CopyName(decoderName, "MMC", ChannelNameListParts::kDecoderNameMax);
    if (command) {
        setting.i16Channel[0] = qint16(record.u16Map[ProbeLines::Clk]);
        setting.i16Channel[1] = qint16(record.u16Map[ProbeLines::Cmd]);
        setting.i16ChannelCount = 2;
        // The top byte holds the line count, here 2, in the place where the data branch shifts
        // c.connected.
        ChannelNameListParts::WriteWords(setting, 0x02000000u, ChannelNameListParts::kStorageDecoderWord2,
                                         0x00001062u, 1);
        ChannelNameListParts::CopyName(displayName, "eMMC CMD", ChannelNameListParts::kDisplayNameMax);
        return;
    }
    ChannelNameListParts::CopyMap(record, setting);
    const ChannelNameListParts::ProbeDataLines c = ChannelNameListParts::CountLines(record, 8);
    // Counts DAT lines only. The count of all connected lines goes into the first word instead: 11
    // lines give 0x0B020000.
    setting.i16ChannelCount = qint16(c.data);
    const bool ds = record.u16Map[ProbeLines::Ds] != ProbeLines::kNone;
    // A connected Ds line adds bit 8 (0x100) to the third word.
    ChannelNameListParts::WriteWords(
        setting, quint32(c.connected) << 24 | 0x00020000u, ChannelNameListParts::kStorageDecoderWord2,
        ds ? 0x00000162u : 0x00000062u, ChannelNameListParts::DataModeWord(c.data));
    ChannelNameListParts::CopyName(displayName, "eMMC Data", ChannelNameListParts::kDisplayNameMax);
}
