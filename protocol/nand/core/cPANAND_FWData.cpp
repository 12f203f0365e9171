/*
 * Turns the recorded NAND bus cycles into packet rows and command counts. ResetDecoder takes a
 * copy of the settings and builds the command tables from it; ConsumeChunk then unpacks each
 * record and ConsumeRecord collects cycles into a transaction. CloseTransaction asks Match whether
 * the command is complete: an incomplete one is held, a complete one goes to SingleRows or
 * HeldRows. Busy periods and supply readings wait in queues of their own and are slotted in
 * between the command rows by time. ClosePacket must come last, as it shows what is still held or
 * waiting.
 */
#include "protocol/nand/core/cPANAND_FWData.h"

#include "protocol/core/PacketDetailText.h"
#include "protocol/core/cProtocolFieldTable.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/nand/core/NANDLayout.h"
#include "protocol/nand/core/NANDModuleSlots.h"
#include "protocol/nand/core/cNANDParam.h"
#include "protocol/nand/core/cNANDStat.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
Q_LOGGING_CATEGORY(lcNandDecoder, "lumidex.protocol.nand.decoder")

constexpr quint32 kNandCommandCycle = 0x80000000u;
// A stored cycle keeps its bus value in the low 16 bits and its kind in these high bits, so one
// 32-bit word is enough for both.
constexpr quint32 kNandLatchCycle = 0x40000000u;
constexpr quint32 kNandDataCycle = 0x04000000u;
constexpr quint32 kNandWideData = 0x00400000u;
constexpr quint32 kNandCycleValue = 0xFFFF;
// Entry k keeps the low k bytes of a packed command code: entry 2 is 0xFFFF, which keeps the last
// two bytes read.
constexpr quint32 kNandPrefixMask[] = {0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFFu};
// Commands after which the part is busy, ascending.
constexpr quint8 kNandBusyCommands[] = {0x10, 0x11, 0x15, 0x30, 0x31, 0x35, 0x3A, 0x3C, 0x3F, 0xD0};
constexpr quint8 kNandStatusCommand = 0x70;
constexpr qint64 kNandPsPerUs = 1000000;
constexpr quint8 kNandCurrentLayout = 33;

enum NandCycleKind : quint32
{
    NandNoCycle = 0,
    NandData8 = 1,
    NandData16 = 2,
    NandLatch = 3,
};

enum NandColour : quint8
{
    NandUnknownColour = 1,
    NandCommandColour = 4,
    NandStatusColour = 3,
    NandViolationColour = 7,
    NandBusyColour = 13,
};

// The search stops at the first larger entry, so the table has to stay ascending. For 0x20 it
// passes 0x10, 0x11 and 0x15 and ends at 0x30.
bool NandIsBusyCommand(quint8 b)
{
    for (quint8 c : kNandBusyCommands) {
        if (c == b)
            return true;
        if (c > b)
            break;
    }
    return false;
}

quint8 NandByteOf(quint32 cycle)
{
    return quint8(cycle & 0xFF);
}

// The group colour of a command's byte at a position of its sequence.
quint8 NandGroupColour(quint8 firstByte, int position)
{
    const quint8 first = firstByte < 0x10 ? 9 : firstByte < 0x60 ? 4 : 8;
    if (position == 0)
        return first;
    return first == 8 ? 2 : first == 9 ? 3 : 4;
}

// The data value after address cycles: kind 3, the low four address
// bytes most significant first, then the byte-string value.
QByteArray NandAddressPrefixed(quint64 address, const QByteArray &data)
{
    return char(3) + MakeRawDataNumber(4, address & 0xFFFFFFFFu).mid(1) + MakeRawDataValue(data);
}

// For a command ERASE of the bytes 60 D0 the two texts are "ERASE #1(60)" and " ERASE #2(D0)"; the
// later one starts with a blank. A 1-byte command has no position number.
QString NandItemText(const char *name, int length, int position, quint8 byte)
{
    if (length == 1)
        return QString::asprintf("%s (%02X)", name, unsigned(byte));
    if (position == 0)
        return QString::asprintf("%s #1(%02X)", name, unsigned(byte));
    return QString::asprintf(" %s #%d(%02X)", name, position + 1, unsigned(byte));
}
} // namespace

cPANAND_FWData::cPANAND_FWData(cProtocolModule *owner, int fieldCount) : cPAFWData(owner, fieldCount)
{
    m_cycles.reserve(kMaxCycles);
}

cPANAND_FWData::~cPANAND_FWData() = default;

int cPANAND_FWData::LineBit() const
{
    return NANDLayout::kLineBit;
}

// Reading and replacing the list take the same lock, so a reader gets either the old list or the
// new one as a whole.
QStringList cPANAND_FWData::CodeTexts() const
{
    QMutexLocker lock(&m_textsLock);
    return m_codeTexts;
}

void cPANAND_FWData::SetCodeTexts(const QStringList &texts)
{
    QMutexLocker lock(&m_textsLock);
    m_codeTexts = texts.mid(0, kMaxItems);
}

// Collects what the decoder needs from the parameter block and the vendor's part list file. With
// an unreadable file the command list stays empty, so BuildTables makes no entries and Match finds
// each command byte unknown.
NandDecoderSettings cPANAND_FWData::SettingsOf(const cNANDParam &param)
{
    using namespace NANDLayout;
    NandDecoderSettings s;
    NandPartList list;
    const int vendor = param.VendorIndex();
    if (ParseNandPartFile(list, NandPartListPath(vendor))) {
        const int part = param.PartIndex();
        const int first = list.CommandOffset(part);
        // A part index outside the list gives a count of 0, so the loop below takes no command.
        // The loop also stops at the end of the command list, should the count reach past it.
        const int count =
            part >= 0 && part < int(list.partCommandCounts.size()) ? list.partCommandCounts[size_t(part)] : 0;
        for (int i = first; i < first + count && i < int(list.commands.size()); ++i)
            s.commands.push_back(list.commands[size_t(i)]);
    } else {
        qCWarning(lcNandDecoder) << "NAND part list of vendor" << vendor
                                 << "unreadable: every command is shown unrecognised";
    }
    // Reads a fixed-size text field up to its first zero byte, or to its full size when it has
    // none.
    const auto text = [&param](int at, int size) {
        QByteArray bytes;
        for (int i = 0; i < size; ++i) {
            const quint8 b = param.Byte(kChannelsOffset + at + i);
            if (!b)
                break;
            bytes.append(char(b));
        }
        return QString::fromLatin1(bytes);
    };
    for (int i = 0; i < kCbBusyCommands; ++i) {
        NandBusyOption o;
        o.commandByte = param.BusyCommandByte(i);
        o.name = text(kCbBusyNames + i * kCbBusyTextSize, kCbBusyTextSize);
        bool ok = false;
        o.limitUs = text(kCbBusyTimeTexts + i * kCbBusyTextSize, kCbBusyTextSize).trimmed().toDouble(&ok);
        // A limit that is missing, not a number or negative becomes 0, which BusyEnd treats as no
        // limit.
        if (!ok || !std::isfinite(o.limitUs) || o.limitUs < 0)
            o.limitUs = 0;
        // An entry with neither a command byte nor a name is an empty table place. One that has a
        // name is kept even with command byte 0, since 0 is a possible command.
        if (o.commandByte || !o.name.isEmpty())
            s.busyOptions.push_back(o);
    }
    s.removeReadStatus = param.RemoveReadStatus();
    s.ignoreRb = param.IgnoreRb();
    s.singleRb = param.SingleRb();
    s.ce2On = param.Ce2On();
    s.ce34On = param.Ce34On();
    s.triggerOn = param.TriggerOn();
    s.vccDetectA0 = param.VccDetectA0();
    s.vccDetectA1 = param.VccDetectA1();
    RowFieldsOf(param, s);
    return s;
}

void cPANAND_FWData::RowFieldsOf(const cNANDParam &param, NandDecoderSettings &s)
{
    using namespace NANDLayout;
    s.rowAddrDetails = param.RowAddrDetails();
    // A stored count of 0 is raised to 1, so at least the first eight address bits are looked at
    // in PacketDetail.
    s.rowCycles = qBound(1, param.RowCycles(), kMaxRowCycles);
    for (int i = 0; i < NandDecoderSettings::kRowMapEntries; ++i)
        s.rowBitMap[size_t(i)] = param.RowBitMap(i);
    s.rowFieldNames.clear();
    for (int i = 0; i < kRowFields; ++i)
        s.rowFieldNames << param.RowFieldName(i);
}

// A statistic set as override wins over the module's own. The result is null when the module's
// statistic is of another type, which CountCommand tests for.
cNANDStat *cPANAND_FWData::NandStat() const
{
    if (m_statOverride)
        return m_statOverride;
    return dynamic_cast<cNANDStat *>(Stat());
}

// Follows the order and limits of BuildTables: by length, at most 64 commands a length, one place
// kept for the unknown text. Change both together, or an item index in a row will name another
// command in this list.
QStringList cPANAND_FWData::ItemTexts(const std::vector<NandCommandRecord> &commands)
{
    QStringList texts;
    for (int length = 1; length <= 4; ++length) {
        int entries = 0;
        for (const NandCommandRecord &c : commands) {
            if (c.byteCount != length || entries >= 64)
                continue;
            if (texts.size() + length > kMaxItems - 1)
                break;
            ++entries;
            for (int k = 0; k < length; ++k)
                texts << NandItemText(NandFieldText(c.name).constData(), length, k, c.bytes[k]);
        }
    }
    texts << QStringLiteral("Unknown Cmd(%1)");
    return texts;
}

// Sorts the part's commands into one table per length and gives each command byte an item of its
// own. With a 1-byte command first and 60 D0 next, the items are 0 for the first and 1 and 2 for
// the second, whose code is 0x60D0 and whose lastItem is 2. Rows store these indexes, so the
// tables must not be rebuilt while a capture is decoded.
void cPANAND_FWData::BuildTables()
{
    for (auto &t : m_tables)
        t.clear();
    m_specialFirstBytes.clear();
    m_items.clear();
    for (int length = 1; length <= 4; ++length) {
        for (const NandCommandRecord &c : m_settings.commands) {
            if (c.byteCount != length || m_tables[length - 1].size() >= 64)
                continue;
            // The break leaves the commands of this length only; a later length is still tried.
            // The 1 taken off kMaxItems keeps room for the unknown item added below.
            if (int(m_items.size()) + length > kMaxItems - 1)
                break;
            Entry e;
            e.length = length;
            for (int k = 0; k < length; ++k)
                e.code = (e.code << 8) | c.bytes[k];
            e.flag2 = c.cmdFlag2 != 0;
            e.flag3 = c.cmdFlag3 != 0;
            const QByteArray name = NandFieldText(c.name);
            for (int k = 0; k < length; ++k) {
                Item item;
                item.length = length;
                item.text = NandItemText(name.constData(), length, k, c.bytes[k]);
                item.shortName = QString::fromLatin1(name);
                item.byte = c.bytes[k];
                item.code = e.code;
                m_items.push_back(item);
            }
            e.lastItem = int(m_items.size()) - 1;
            m_tables[length - 1].push_back(e);
            // Match uses these first bytes to tell a command that may come between the bytes of a
            // longer one.
            if (e.flag3 && m_specialFirstBytes.size() < 64)
                m_specialFirstBytes.push_back(c.bytes[0]);
        }
    }
    // Every index below this one belongs to a command of the part. The recognised tests here
    // compare with it, so nothing else may be inserted before it.
    m_firstUnknownItem = int(m_items.size());
    Item unknown;
    unknown.text = QStringLiteral("Unknown Cmd(00)");
    unknown.shortName = QStringLiteral("Unknown Cmd");
    m_items.push_back(unknown);
    QStringList texts;
    for (const Item &i : m_items)
        texts << i.text;
    // The published text keeps a placeholder, because one text stands for all the unknown bytes;
    // CommandValueOf puts the byte itself into the row's value.
    texts[m_firstUnknownItem] = QStringLiteral("Unknown Cmd(%1)");
    SetCodeTexts(texts);
}

// Gives each unknown byte an item of its own, made when it is first met, so the statistics count
// unknown commands by byte. The search begins after the general item, whose byte must not pass for
// a real 00. When the list is full, further bytes share the general item.
int cPANAND_FWData::UnknownItem(quint8 byte)
{
    for (size_t i = size_t(m_firstUnknownItem) + 1; i < m_items.size(); ++i) {
        if (m_items[i].byte == byte)
            return int(i);
    }
    if (int(m_items.size()) >= kMaxItems)
        return m_firstUnknownItem;
    Item item;
    item.text = QString::asprintf("Unknown Cmd(%02X)", unsigned(byte));
    item.shortName = QStringLiteral("Unknown Cmd");
    item.byte = byte;
    item.code = byte;
    m_items.push_back(item);
    return int(m_items.size()) - 1;
}

// The first match in the part's own order wins. The pointer goes into the table and is good until
// BuildTables runs again; Match keeps the table and the index instead.
const cPANAND_FWData::Entry *cPANAND_FWData::FindEntry(int table,
                                                       const std::function<bool(const Entry &)> &test) const
{
    for (const Entry &e : m_tables[table]) {
        if (test(e))
            return &e;
    }
    return nullptr;
}

// Forgets the command being matched but leaves the held transactions alone. HeldRows still reads
// the candidate and the re-read items, so this may run only after the rows are built.
void cPANAND_FWData::ClearSequence()
{
    m_seqBytes = 0;
    m_seqCode = 0;
    m_candTable = -1;
    m_candEntry = -1;
    m_pending = false;
    m_reReadItems.clear();
}

int cPANAND_FWData::SingleItemOf(quint8 b)
{
    const Entry *single = FindEntry(0, [b](const Entry &e) { return e.code == b; });
    return single ? single->lastItem : UnknownItem(b);
}

// Takes acc as k + 1 bytes, the first of them highest. With 00 known as a 1-byte command and 60
// following it, acc is 0x0060 and k is 1: the rest, 0x60, fits 60 D0 because 0x60D0 >> 8 is 0x60.
// The 00 then becomes a re-read item and 60 D0 the new candidate with one byte seen.
bool cPANAND_FWData::ReReadFirstByte(quint32 acc, int k)
{
    // When the first byte is a 1-byte command of the part, the bytes after
    // it may start a command of their own: the first is then read on its
    // own, and the rest continue the sequence.
    const quint8 first = quint8(acc >> (8 * k));
    const Entry *single = FindEntry(0, [first](const Entry &x) { return x.code == first; });
    if (!single)
        return false;
    const quint32 rest = acc & kNandPrefixMask[k];
    for (int table = 0; table < 3; ++table) {
        if (table + 1 < k)
            continue;
        const int shift = 8 * (table + 1 - k);
        const Entry *e = FindEntry(table, [rest, shift](const Entry &x) { return (x.code >> shift) == rest; });
        if (!e)
            continue;
        // HeldRows pairs these items with the held transactions from the front, so they have to be
        // added in the order of those transactions.
        m_reReadItems.push_back(single->lastItem);
        m_candTable = table;
        m_candEntry = int(e - m_tables[table].data());
        m_seqCode = rest;
        m_seqBytes = k;
        m_currentItem = FirstItemOf(*e) + k - 1;
        return true;
    }
    return false;
}

// Reads one command byte against the sequence so far. Matched means that rows can be made now,
// Held that the transaction has to wait for more bytes; m_currentItem is set in both cases. A
// pending sequence is continued first, in the order same candidate, other command of that length,
// longer command, first byte on its own, and only then does the byte start afresh.
cPANAND_FWData::MatchResult cPANAND_FWData::Match(quint8 b)
{
    const auto startsWith = [b](const Entry &e) { return quint8(e.code >> (8 * (e.length - 1))) == b; };
    const auto take = [this](int table, const Entry *e) {
        m_candTable = table;
        m_candEntry = int(e - m_tables[table].data());
    };
    if (m_mode85 && b == 0x10) {
        // The end of a copy-back or a program with random data input.
        m_currentItem = m_savedItem >= 0 ? m_savedItem : SingleItemOf(b);
        return Matched;
    }
    if (m_pending && m_candTable >= 0) {
        const int k = m_seqBytes;
        // This applies from the third byte on. Neither m_seqCode nor m_seqBytes changes, so the
        // next command byte is tested for the same place in the sequence.
        if (k + 1 >= 3 && std::find(m_specialFirstBytes.begin(), m_specialFirstBytes.end(), b) !=
                              m_specialFirstBytes.end()) {
            // A command interleaved with the sequence (a status read between
            // its bytes): the sequence stays held.
            m_currentItem = SingleItemOf(b);
            return Held;
        }
        const quint32 acc = (m_seqCode << 8) | b;
        const Entry &cand = m_tables[m_candTable][size_t(m_candEntry)];
        if (k + 1 <= cand.length) {
            // Cuts the candidate's code down to as many bytes as have been read. For a 4-byte code
            // 0x00320030 with one byte seen, k is 1, the shift is 16 and the prefix is 0x0032, to
            // be compared with the two bytes in acc.
            const quint32 prefix = (cand.code >> (8 * (cand.length - k - 1))) & kNandPrefixMask[k + 1];
            if ((acc & kNandPrefixMask[k + 1]) == prefix) {
                m_currentItem = FirstItemOf(cand) + k;
                m_seqCode = acc;
                m_seqBytes = k + 1;
                if (k + 1 == cand.length) {
                    m_pending = false;
                    return Matched;
                }
                return Held;
            }
        }
        if (k + 1 <= 4) {
            // Table k holds the commands of k + 1 bytes. If 00 30 was the candidate and 35 comes,
            // acc is 0x0035 and a command 00 35 takes over as complete.
            const Entry *other = FindEntry(k, [acc](const Entry &e) { return e.code == acc; });
            if (other) {
                take(k, other);
                m_currentItem = other->lastItem;
                m_seqCode = acc;
                m_seqBytes = k + 1;
                m_pending = false;
                return Matched;
            }
        }
        // A new sequence tries the 2-byte commands first, so a longer command with the same first
        // byte may have been passed over. It is looked for here by its first two bytes, with a
        // shift of 16 for 4-byte codes and 8 for 3-byte codes.
        if (cand.length == 2 && k + 1 == 2) {
            for (int table : {3, 2}) {
                const int shift = 8 * (table + 1 - 2);
                const Entry *longer =
                    FindEntry(table, [acc, shift](const Entry &e) { return (e.code >> shift) == acc; });
                if (longer) {
                    take(table, longer);
                    m_currentItem = FirstItemOf(*longer) + 1;
                    m_seqCode = acc;
                    m_seqBytes = 2;
                    return Held;
                }
            }
        }
        // The rest may be a complete command already: with 00 held and a 1-byte FF coming in, the
        // FF matches at once and the 00 is shown as a command of its own.
        if (k + 1 <= 4 && ReReadFirstByte(acc, k)) {
            const Entry &e = m_tables[m_candTable][size_t(m_candEntry)];
            if (m_seqBytes == e.length) {
                m_pending = false;
                return Matched;
            }
            return Held;
        }
        if (k + 1 == 2 && (acc == 0x8085 || acc == 0x8585)) {
            // A program's or copy-back's data input moved: what was held and
            // this transaction are shown now, and the 85 transactions that
            // follow are rows of their own until the 10.
            m_mode85 = true;
            m_mode85Switch = true;
            // Kept for the 10 that ends the mode. A 1-byte candidate has no second item, so -1
            // makes Match look the 10 up on its own.
            m_savedItem = cand.length >= 2 ? FirstItemOf(cand) + 1 : -1;
            m_currentItem = SingleItemOf(0x85);
            return Matched;
        }
        // Nothing continues it: the sequence is given up and this byte is
        // read on its own.
        ClearSequence();
        m_held.clear();
        m_heldCycles = 0;
    }
    ClearSequence();
    // Only bytes in these ranges can be held to wait for more. Any other, 0x10 to 0x5F, is taken
    // as complete in the loop further down, even if the entry found for it is longer.
    const bool sequenceStart = b < 0x10 || (b >= 0x60 && b <= 0x7F) || b >= 0x80;
    if (sequenceStart) {
        // Table numbers are one less than the command length, so 2-byte commands come first and
        // 1-byte ones last. A byte that is both a command and the start of a longer one is
        // therefore held, and ReReadFirstByte sorts it out when the next byte does not fit.
        int order[4] = {1, 2, 3, 0};
        if (b >= 0x80) {
            order[1] = 3;
            order[2] = 2;
        }
        if (m_mode85 && b == 0x85) {
            // Random data input inside the copy-back: the 1-byte command.
            order[0] = 0;
            order[3] = 1;
        }
        for (int table : order) {
            const Entry *e = table == 0 ? FindEntry(0, [b](const Entry &x) { return x.code == b; })
                                        : FindEntry(table, startsWith);
            if (!e)
                continue;
            take(table, e);
            if (table == 0) {
                m_currentItem = e->lastItem;
                return Matched;
            }
            m_pending = true;
            m_seqBytes = 1;
            m_seqCode = b;
            m_currentItem = FirstItemOf(*e);
            return Held;
        }
    } else {
        for (int table = 0; table < 4; ++table) {
            if (const Entry *e = FindEntry(table, startsWith)) {
                take(table, e);
                m_currentItem = FirstItemOf(*e);
                return Matched;
            }
        }
    }
    // No table knows the byte. It counts as matched all the same, so its transaction is shown at
    // once and not held.
    m_currentItem = UnknownItem(b);
    return Matched;
}

void cPANAND_FWData::ResetDecoder()
{
    SetTriggerMarkBit(true);
    // The settings as they stand now: a page writing them during the run
    // changes nothing of it.
    cNANDParam *param = dynamic_cast<cNANDParam *>(Param());
    // A settings source that was set comes before the module's parameters. With neither, the
    // default settings leave the decoder without commands.
    if (m_source)
        m_settings = m_source();
    else if (param)
        m_settings = SettingsOf(*param);
    else
        m_settings = NandDecoderSettings();
    // A capture's rows are of the current layout, whatever a loaded page had.
    if (param) {
        param->SetRowLayoutVersion(kNandCurrentLayout);
        if (cProtocolModule *module = Owner()) {
            if (cProtocolFieldTable *table = module->FieldTable())
                table->Assign(NandFieldLayout('C'));
        }
    }
    // Settings from m_source need not have passed RowFieldsOf, and PacketDetail indexes the bit
    // map by eight entries a row cycle, so the count is bounded again.
    m_settings.rowCycles = qBound(1, m_settings.rowCycles, 4);
    if (m_statOverride)
        m_statOverride->ResetRows();
    m_cycles.clear();
    m_latchCount = 0;
    m_nextLatchFirst = true;
    m_dataStored = false;
    m_ceSeen = 0;
    m_dataCycles = 0;
    m_frequencyMHz = -1;
    m_lastShownFrequency = -1;
    m_rowsSinceFrequency = 0;
    ClearSequence();
    m_currentItem = -1;
    m_held.clear();
    m_heldCycles = 0;
    m_heldDropped = false;
    m_eraseAddresses.clear();
    m_prevEraseAddress = -1;
    m_eraseRepeat = false;
    m_mode85 = m_mode85Switch = false;
    m_savedItem = -1;
    for (BusyState &b : m_busy)
        b = BusyState();
    m_busyRows.clear();
    m_busyCommandPending = false;
    m_statusBusyPending = false;
    m_busyPolls = 0;
    m_readyShown = m_failShown = m_feature = false;
    m_trigger = false;
    m_lastRowTime = 0;
    // No reading shown is below 0, so with -1 here a first reading of 0 still differs from the
    // last one and gets its row.
    m_lastVcc[0] = m_lastVcc[1] = -1;
    m_voltagePending = false;
    // Needs the settings taken above, and has to be done before the first record, because Match
    // reads the tables and m_firstUnknownItem.
    BuildTables();
}

void cPANAND_FWData::ConsumeChunk()
{
    WalkChunk(
        [this](quint64 data) {
            // The low half of the record is the bus value; above it follow two bits of cycle kind,
            // the start bit, the busy edge bit, two bits of chip number and two of supply event.
            // 0x070060 reads as bus value 0x60, kind 3 (a latch) and the start bit set, with chip
            // 0 and no busy edge.
            const quint32 d = quint32(data);
            m_io = d & 0xFFFF;
            m_cycleKind = (d >> 16) & 3;
            m_start = (d >> 18) & 1;
            m_busyEdge = (d >> 19) & 1;
            m_ce = (d >> 20) & 3;
            m_vccEvent = (d >> 22) & 3;
            ConsumeRecord();
        },
        [] {}, [this] { VoltageStep(); });
}

// The frequency is worked out before the transaction is closed, because SetFrequency reads it
// while the rows are made. Times are in ps: 100 data cycles over 500,000 ps give a period of 5,000
// and so 200 MHz. After 16 data cycles or fewer the earlier frequency stays.
void cPANAND_FWData::StartTransaction()
{
    m_nextLatchFirst = true;
    if (m_dataCycles > 16) {
        const qint64 period = (m_lastDataTime - m_firstDataTime) / m_dataCycles;
        // Cycles sharing one time give no frequency.
        if (period > 0)
            m_frequencyMHz = 1000000 / period;
    }
    m_dataCycles = 0;
    if (!m_cycles.empty()) {
        CloseTransaction();
    }
}

// Works through one record in a fixed order: the start bit closes the previous transaction before
// anything of this record is noted, so its chip, its trigger mark and its cycle all belong to the
// new one.
void cPANAND_FWData::ConsumeRecord()
{
    if (int(m_cycles.size()) >= kMaxCycles) {
        // The list is full: the transaction is closed at the limit.
        CloseTransaction();
    }
    const qint64 now = qint64(Time());
    if (m_start)
        StartTransaction();
    if (m_vccEvent == 2 || m_vccEvent == 3) {
        // Event 2 stands for channel 0 with the second reading, event 3 for channel 1 with the
        // first. VoltageStep pairs them the same way, and the two must agree.
        const int channel = m_vccEvent == 2 ? 0 : 1;
        const qint16 reading = channel == 0 ? SecondReading() : FirstReading();
        if ((channel == 0 ? SecondReadingValid() : FirstReadingValid()))
            PrepareVoltageRow(channel, reading, true);
    }
    // A lone R/B# edge of another chip is no cycle of this transaction.
    if (m_cycleKind != NandNoCycle)
        m_ceSeen |= 1u << m_ce;
    // The edge is handled before this record's own latch is stored, so a busy period is named
    // after the latches already collected. Only when there are none does BusyEdge use the byte on
    // the bus.
    if (m_busyEdge)
        BusyEdge(int(m_ce));
    if (m_settings.triggerOn && TriggerMarked())
        m_trigger = true;
    if (m_cycleKind == NandLatch) {
        // A latch after data ends the transaction even without a start bit. If a command byte was
        // already seen since the last start, this latch is stored as an address cycle, and the new
        // transaction has no command and goes to DataOnlyRow.
        if (m_dataStored)
            CloseTransaction();
        if (m_latchCount >= kMaxLatches)
            CloseTransaction();
        const quint8 byte = quint8(m_io & 0xFF);
        ++m_latchCount;
        if (m_nextLatchFirst) {
            m_nextLatchFirst = false;
            // A status read leaves the measured busy time running, as it is the means of polling
            // for its end; any other command stops it.
            if (byte != kNandStatusCommand) {
                m_busyCommandPending = false;
            }
            // The last command byte names a status-polled busy period (the
            // last byte of a command spread over transactions too).
            if ((byte & 0xF0) != 0x70)
                m_lastCommand = byte;
            m_transactionStart = now;
            m_cycles.push_back(byte | kNandCommandCycle);
            m_latchCount = 1;
        } else {
            m_cycles.push_back(byte | kNandLatchCycle);
        }
        // Latch times are stored from index 1, so the first latch is entry 1. The entry after the
        // last latch gets the time of the first data cycle.
        m_latchTimes[m_latchCount] = now;
        if (!m_busyCommandPending) {
            if (NandIsBusyCommand(byte)) {
                m_busyCommandPending = true;
                m_busyCommandTime = now;
            }
        } else if (byte == kNandStatusCommand) {
            // Each further poll overwrites this time, so when the ready status arrives it holds
            // the start of the poll that returned it.
            m_lastStatusCommandTime = now;
        }
        SetPacketOpen(true);
    } else if (m_cycleKind == NandData8 || m_cycleKind == NandData16) {
        const bool wide = m_cycleKind == NandData16;
        m_cycles.push_back(wide ? ((m_io & kNandCycleValue) | kNandDataCycle | kNandWideData)
                                : ((m_io & 0xFF) | kNandDataCycle));
        m_lastDataTime = now;
        if (!m_dataStored) {
            m_dataStored = true;
            // Bounded to the last entry of the array, since a transaction may already hold
            // kMaxLatches latches.
            m_latchTimes[qMin(m_latchCount + 1, kMaxLatches + 1)] = now;
            m_firstDataTime = now;
            if (m_latchCount == 0)
                m_transactionStart = now;
            const quint8 byte = quint8(m_io & 0xFF);
            // Both values have bit 0x40 set, which StatusText reads as ready, so the first such
            // status ends the busy time begun by a busy command.
            if (m_busyCommandPending && (byte == 0xC0 || byte == 0xE0)) {
                // Named after the command being accumulated, or the last one.
                const NandBusyOption *option =
                    BusyOption(m_seqBytes > 0 ? quint8(m_seqCode & 0xFF) : m_lastCommand);
                m_statusBusyRow = PAReportRecord();
                // Never earlier than the row added last, so the list stays in time order.
                m_statusBusyRow.time = qMax(m_transactionStart, m_lastRowTime);
                m_statusBusyRow.flags = NandStatusColour;
                m_statusBusyRow.values[InformationValue] =
                    QStringLiteral("%1 = %2").arg(QLatin1Char('*') + (option ? option->name : QString()),
                                                  DurationText(m_lastStatusCommandTime - m_busyCommandTime));
                // The row is shown only with the single R/B# setting, where EmitBusyRows discards
                // the rows made from the edges. SingleRows adds it after the status row it belongs
                // to.
                m_statusBusyPending = m_settings.singleRb;
                m_readyByte = byte;
                m_busyCommandPending = false;
            }
        }
        ++m_dataCycles;
        SetPacketOpen(true);
    }
}

// The order matters: the last transaction may complete a held command or join it, so it is closed
// first. The held rows come next, then the busy rows left over, and the supply reading goes behind
// them all.
void cPANAND_FWData::ClosePacket()
{
    CloseTransaction();
    if (!m_held.empty()) {
        // The run ended inside a command: what was held is shown, unrecognised.
        m_heldDropped = true;
        HeldRows();
        ClearSequence();
    }
    // The capture's end: busy rows still waiting are shown.
    EmitBusyRows(std::numeric_limits<qint64>::max(), true);
    FlushVoltageRow();
}

// With several chips selected at once each cycle is recorded once per chip, and one copy is kept
// here. For two chips 00 00 10 10 22 22 becomes 00 10 22. If the first n cycles do not carry the
// same byte, the transaction is left as it is.
void cPANAND_FWData::DeduplicateChipEnables()
{
    int n = 0;
    for (int c = 0; c < 4; ++c)
        n += (m_ceSeen >> c) & 1;
    if (n < 2 || int(m_cycles.size()) < n || !(m_cycles[0] & kNandCommandCycle))
        return;
    for (int i = 1; i < n; ++i) {
        if (NandByteOf(m_cycles[size_t(i)]) != NandByteOf(m_cycles[0]))
            return;
    }
    std::vector<quint32> kept;
    kept.push_back(m_cycles[0]);
    int latches = 1;
    qint64 times[kMaxLatches + 2] = {};
    times[1] = m_latchTimes[1];
    for (size_t i = size_t(n); i < m_cycles.size(); i += size_t(n)) {
        quint32 c = m_cycles[i];
        if (c & (kNandCommandCycle | kNandLatchCycle)) {
            ++latches;
            // The latch number in the original list: with n = 2 the second kept latch was the
            // third one recorded, as (2 - 1) * 2 + 1 is 3. Past the stored times the last known
            // latch time is used.
            const int old = (latches - 1) * n + 1;
            if (latches <= kMaxLatches)
                times[latches] = old <= kMaxLatches + 1 ? m_latchTimes[old] : m_latchTimes[m_latchCount];
            c = (c & ~kNandCommandCycle) | kNandLatchCycle;
        }
        kept.push_back(c);
    }
    times[qMin(latches + 1, kMaxLatches + 1)] = m_firstDataTime;
    m_cycles.swap(kept);
    m_latchCount = qMin(latches, kMaxLatches);
    std::copy(std::begin(times), std::end(times), std::begin(m_latchTimes));
}

// Chooses the kind of rows for the finished transaction. One without a command byte never reaches
// Match, so a pending sequence lives on through it. The fields of the transaction are cleared at
// the end, after the row methods have read them.
void cPANAND_FWData::CloseTransaction()
{
    SetPacketOpen(false);
    if (m_cycles.empty()) {
        m_latchCount = 0;
        m_dataStored = false;
        return;
    }
    if (m_settings.ce2On || m_settings.ce34On)
        DeduplicateChipEnables();
    if (!(m_cycles[0] & kNandCommandCycle)) {
        DataOnlyRow();
    } else if (Match(NandByteOf(m_cycles[0])) == Matched) {
        // The 85 transaction joins the held ones first, so HeldRows can show it as the last of
        // them.
        if (m_mode85Switch)
            HoldTransaction();
        if (!m_held.empty())
            HeldRows();
        else
            SingleRows();
        m_mode85Switch = false;
        ClearSequence();
    } else {
        HoldTransaction();
    }
    m_cycles.clear();
    m_latchCount = 0;
    m_dataStored = false;
    m_trigger = false;
    m_ceSeen = 0;
}

// Keeps a copy of the transaction until its command is complete. Both the number of transactions
// and their total cycles are bounded, so a long run of data cannot grow the list without end.
void cPANAND_FWData::HoldTransaction()
{
    if (m_held.size() >= size_t(kMaxHeldTransactions) ||
        m_heldCycles + m_cycles.size() > size_t(kMaxHeldCycles)) {
        // No room to hold it: the command's rows will be shown unrecognised.
        m_heldDropped = true;
        return;
    }
    Transaction t;
    t.cycles = m_cycles;
    // Copies the unused entry 0, the latch times and the entry behind them with the first data
    // time, which makes m_latchCount + 2.
    t.latchTimes.assign(m_latchTimes, m_latchTimes + m_latchCount + 2);
    t.start = m_transactionStart;
    t.firstData = m_firstDataTime;
    t.flags = m_trigger ? 0x80 : 0;
    t.ce = m_ceSeen & 0x0F;
    m_heldCycles += m_cycles.size();
    m_held.push_back(std::move(t));
}

// One bit for each chip seen in the transaction: chips 0 and 2 give 5 in the low four bits.
quint32 cPANAND_FWData::CeValueNow() const
{
    return NANDLayout::kCodeCeBit | (m_ceSeen & 0x0F);
}

// The frequency is written when it differs from the one last shown, and otherwise on every tenth
// row that carries more than 16 bytes of data.
void cPANAND_FWData::SetFrequency(PAReportRecord &row, int dataBytes)
{
    if (dataBytes <= 16 || m_frequencyMHz < 0)
        return;
    ++m_rowsSinceFrequency;
    if (m_frequencyMHz != m_lastShownFrequency || m_rowsSinceFrequency >= 10) {
        row.values[FrequencyValue] = QStringLiteral("%1 MHz").arg(m_frequencyMHz);
        m_lastShownFrequency = m_frequencyMHz;
        m_rowsSinceFrequency = 0;
    }
}

void cPANAND_FWData::CountCommand(int item, const qint64 *addresses, int count, bool repeat)
{
    cNANDStat *stat = NandStat();
    if (!stat || item < 0 || item >= int(m_items.size()))
        return;
    const Item &i = m_items[size_t(item)];
    stat->AddCommand(i.code, i.length, i.shortName, item, addresses, count, repeat);
}

// A known item is stored as its index. Items added by UnknownItem during the run have no text in
// the published list, so their rows refer to the general unknown text and carry the byte along.
QVariant cPANAND_FWData::CommandValueOf(int item, quint8 byte)
{
    if (item < 0 || item >= m_firstUnknownItem)
        return quint32(NANDLayout::kCodeUnknownBit | (quint32(byte) << 8) | quint32(m_firstUnknownItem));
    return quint32(item);
}

// Takes the busy rows earlier than the given time, or all of them, out of the queue and adds them
// in time order. The ones that stay are moved to the front and keep their order.
void cPANAND_FWData::EmitBusyRows(qint64 before, bool all)
{
    const bool shown = !m_settings.ignoreRb && !m_settings.singleRb;
    std::vector<BusyRow> due;
    auto keep = m_busyRows.begin();
    for (BusyRow &b : m_busyRows) {
        if (all || b.row.time < before)
            due.push_back(std::move(b));
        else
            *keep++ = std::move(b);
    }
    m_busyRows.erase(keep, m_busyRows.end());
    // Two chips busy at once: their rows by time, not by chip.
    std::stable_sort(due.begin(), due.end(),
                     [](const BusyRow &a, const BusyRow &b) { return a.row.time < b.row.time; });
    // Tested only after the rows have left the queue, so with R/B# ignored or shared they are
    // discarded and do not pile up.
    if (!shown)
        return;
    for (BusyRow &b : due) {
        AddRecord(b.row);
        m_lastRowTime = b.row.time;
    }
}

void cPANAND_FWData::QueueBusyRow(BusyRow row)
{
    if (m_busyRows.size() >= kMaxBusyRows) {
        // No command row for a long time: the oldest are shown now.
        const qint64 oldest = m_busyRows.front().row.time;
        // EmitBusyRows takes rows strictly before the time it gets, so 1 is added to make sure
        // that the front row itself leaves and there is room for the new one.
        EmitBusyRows(oldest + 1, false);
    }
    m_busyRows.push_back(std::move(row));
}

// The way command and data rows reach the list: waiting busy rows that are earlier go in first,
// then the row, and its time becomes the lower bound for rows placed after it. An unrecognised row
// throws away the waiting busy rows.
void cPANAND_FWData::Append(PAReportRecord &row, bool recognised)
{
    if (!recognised)
        m_busyRows.clear();
    EmitBusyRows(row.time, false);
    AddRecord(row);
    m_lastRowTime = row.time;
}

void cPANAND_FWData::DataOnlyRow()
{
    PAReportRecord row;
    row.time = m_firstDataTime;
    row.flags = NandUnknownColour | (m_trigger ? 0x80 : 0);
    QByteArray data;
    for (quint32 c : m_cycles) {
        if (c & kNandLatchCycle) {
            row.values[ColumnValue] = MakeRawDataNumber(1, NandByteOf(c));
        } else if (c & kNandDataCycle) {
            // A 16-bit cycle gives two bytes, the high one first: 0x1234 is stored as 12 34. The
            // other row methods do the same.
            if (c & kNandWideData)
                data.append(char((c >> 8) & 0xFF));
            data.append(char(c & 0xFF));
        }
    }
    if (!data.isEmpty())
        row.values[DataValue] = MakeRawDataValue(data);
    SetFrequency(row, data.size());
    row.values[CeValue] = CeValueNow();
    Append(row, true);
    FlushVoltageRow();
}

// A fail bit counts only together with its ready bit: 0xE1 gives "RDY;ARDY;Program/Erase Fail;".
// The text also depends on the polls before: after two of 0x80, a 0xE0 gives "RDY;ARDY;Busy I/O
// Count:2" and the count starts again at 0.
QString cPANAND_FWData::StatusText(quint8 s)
{
    QString text;
    if (!(s & 0x80))
        text += QLatin1String("WP;");
    if (s & 0x40)
        text += QLatin1String("RDY;");
    if (s & 0x20)
        text += QLatin1String("ARDY;");
    if ((s & 0x40) && (s & 0x02))
        text += QLatin1String("Program Fail;");
    if ((s & 0x20) && (s & 0x01))
        text += QLatin1String("Program/Erase Fail;");
    if (!(s & 0x40)) {
        ++m_busyPolls;
    } else if (m_busyPolls > 0) {
        text += QStringLiteral("Busy I/O Count:%1").arg(m_busyPolls);
        m_busyPolls = 0;
    }
    return text;
}

// Makes the rows of a command that is complete in one transaction. The command shares a row with
// its first address, each further address gets a row of its own, and the data goes on the last
// row.
void cPANAND_FWData::SingleRows()
{
    const bool recognised = m_currentItem >= 0 && m_currentItem < m_firstUnknownItem && !m_heldDropped;
    PAReportRecord row;
    row.time = m_transactionStart;
    row.flags = NandCommandColour | (m_trigger ? 0x80 : 0);
    QByteArray data;
    bool poll = false;
    bool afterStatus = false;
    bool afterFeature = false;
    bool firstData = true;
    int latchIndex = 0;
    int mode85Addresses = 0;
    quint64 mode85Column = 0, mode85Row = 0;
    for (size_t i = 0; i < m_cycles.size(); ++i) {
        const quint32 c = m_cycles[i];
        const quint8 e = NandByteOf(c);
        if (c & kNandCommandCycle) {
            ++latchIndex;
            if (e == kNandStatusCommand) {
                poll = true;
                afterStatus = true;
            } else {
                // Another command ends a series of status polls, so the next series shows its
                // first results again and counts its busy polls from 0.
                m_readyShown = m_failShown = false;
                m_busyPolls = 0;
                afterStatus = false;
            }
            if (e == 0xEE || e == 0xEF)
                m_feature = true;
            else
                m_feature = false;
            const int item = recognised ? m_currentItem : UnknownItem(e);
            row.values[CommandValue] = recognised ? QVariant(quint32(item)) : CommandValueOf(-1, e);
            if (m_mode85 && e == 0x10) {
                row.flags = 2 | (row.flags & 0x80);
                m_mode85 = false;
                m_savedItem = -1;
            } else if (m_mode85 && e == 0x85) {
                row.flags = 8 | (row.flags & 0x80);
            }
            if (!recognised)
                row.flags = NandUnknownColour | (row.flags & 0x80);
            CountCommand(item, nullptr, 0, false);
        } else if ((c & kNandLatchCycle) && m_mode85) {
            // Inside a copy-back the address cycles of an 85 stay one row:
            // the column (first cycle low), then the row address.
            ++latchIndex;
            ++mode85Addresses;
            if (mode85Addresses <= 2) {
                // The first address cycle is the low byte: cycles 34 12 give the column 0x1234.
                // The third to fifth build the row address the same way, and cycles after the
                // fifth are ignored.
                mode85Column |= quint64(e) << (8 * (mode85Addresses - 1));
                row.values[ColumnValue] = MakeRawDataNumber(mode85Addresses, mode85Column);
            } else if (mode85Addresses <= 5) {
                mode85Row |= quint64(e) << (8 * (mode85Addresses - 3));
                row.values[RowValue] = MakeRawDataNumber(mode85Addresses - 2, mode85Row);
            }
        } else if (c & kNandLatchCycle) {
            ++latchIndex;
            row.values[ColumnValue] = MakeRawDataNumber(1, e);
            // Taken before the address is tested, so the data after a feature command's first
            // address is read as a feature value whatever that address is.
            afterFeature = m_feature;
            if (!(e == 0x80 || e == 0x01 || e == 0x02))
                m_feature = false;
            if (i + 1 < m_cycles.size() && (m_cycles[i + 1] & kNandLatchCycle)) {
                row.values[CeValue] = CeValueNow();
                if (i > 1)
                    row.values[CommandValue] = QVariant();
                Append(row, recognised);
                // latchIndex already counts this address, so the next entry is the time of the
                // latch that starts the new row. The new row has no trigger flag: the mark stays
                // on the first row of the transaction.
                const qint64 next = m_latchTimes[qMin(latchIndex + 1, kMaxLatches + 1)];
                row = PAReportRecord();
                row.time = next;
                row.flags = NandCommandColour;
            }
        } else if (c & kNandDataCycle) {
            if (c & kNandWideData)
                data.append(char((c >> 8) & 0xFF));
            data.append(char(e));
            // Only the first data byte is interpreted. After a feature command its bits are tested
            // in this order and the first hit names the mode: 0x03 gives DDR2.0, 0x21 gives
            // NV-DDR2, and 0x01 gives no text.
            if (firstData) {
                firstData = false;
                if (afterFeature) {
                    QString mode;
                    if (!(e & 0x01))
                        mode = QStringLiteral("to Toggle DDR1.0");
                    else if (e & 0x02)
                        mode = QStringLiteral("to Toggle DDR2.0");
                    else if (e & 0x10)
                        mode = QStringLiteral("to NV-DDR");
                    else if (e & 0x20)
                        mode = QStringLiteral("to NV-DDR2");
                    if (!mode.isEmpty())
                        row.values[InformationValue] = mode;
                } else if (afterStatus && e != 0) {
                    row.values[InformationValue] = StatusText(e);
                }
            }
        }
    }
    if (!data.isEmpty())
        row.values[DataValue] = MakeRawDataValue(data);
    SetFrequency(row, data.size());
    row.values[CeValue] = CeValueNow();
    bool removable = false;
    // With status reads removed, a series of polls keeps its first status with bit 0x40 and its
    // first 0x80: 80 80 E0 E0 leaves one 80 and one E0. The dropped polls have been counted by
    // now, in the statistics and in the busy count of StatusText.
    if (poll && m_settings.removeReadStatus && !data.isEmpty()) {
        const quint8 status = quint8(data.at(0));
        removable = true;
        if ((status & 0x40) && !m_readyShown) {
            m_readyShown = true;
            removable = false;
        } else if (status == 0x80 && !m_failShown) {
            m_failShown = true;
            removable = false;
        }
    }
    if (!removable)
        Append(row, recognised);
    FlushVoltageRow();
    // The measured busy time is added behind the status row that ended it, with its time raised to
    // that of the row if need be.
    if (m_statusBusyPending && recognised && !data.isEmpty() &&
        quint8(data.at(data.size() - 1)) == m_readyByte) {
        m_statusBusyRow.time = qMax(m_statusBusyRow.time, m_lastRowTime);
        AddRecord(m_statusBusyRow);
        m_lastRowTime = m_statusBusyRow.time;
        m_statusBusyPending = false;
    }
}

// Shows a command spread over several transactions: one row for each held one, then the row of the
// transaction that completed it. Without a valid candidate, or when a transaction could not be
// held, entry is null and the command and address bytes become separate unrecognised rows.
void cPANAND_FWData::HeldRows()
{
    const bool recognised = !m_heldDropped && m_candTable >= 0 &&
                            (m_mode85Switch || (m_currentItem >= 0 && m_currentItem < m_firstUnknownItem));
    const Entry *entry = recognised ? &m_tables[m_candTable][size_t(m_candEntry)] : nullptr;
    // The first reRead held transactions are commands of their own, found by ReReadFirstByte. They
    // do not advance position, and the command's group colour comes from the first transaction
    // after them.
    const size_t reRead = std::min(m_reReadItems.size(), m_held.size());
    const quint8 firstByte = m_held.size() > reRead ? NandByteOf(m_held[reRead].cycles[0])
                             : m_cycles.empty()     ? 0
                                                    : NandByteOf(m_cycles[0]);
    // A command held over transactions is one of the other commands: the
    // status polls after it show their first ready and fail again.
    m_readyShown = m_failShown = false;
    m_busyPolls = 0;
    int position = 0;
    for (size_t j = 0; j < m_held.size(); ++j) {
        const Transaction &t = m_held[j];
        PAReportRecord row;
        row.time = t.latchTimes.size() > 1 ? t.latchTimes[1] : t.start;
        const bool single = j < reRead;
        const bool last85 = m_mode85Switch && j + 1 == m_held.size();
        quint8 colour = recognised ? NandGroupColour(firstByte, position) : quint8(NandUnknownColour);
        if (recognised && single)
            colour = NandGroupColour(NandByteOf(t.cycles[0]), 0);
        row.flags = colour | t.flags;
        int addresses = 0;
        bool shown = false;
        quint64 column = 0, rowAddress = 0;
        QByteArray data;
        for (quint32 c : t.cycles) {
            const quint8 e = NandByteOf(c);
            if (c & kNandCommandCycle) {
                if (!entry)
                    row.values[CommandValue] = CommandValueOf(-1, e);
                else if (single)
                    row.values[CommandValue] = CommandValueOf(m_reReadItems[j], e);
                else if (last85)
                    row.values[CommandValue] = CommandValueOf(m_currentItem, e);
                else
                    row.values[CommandValue] =
                        quint32(FirstItemOf(*entry) + qMin(position, entry->length - 1));
                if (!entry) {
                    // Unrecognised: the command and each address are rows of their own.
                    row.values[CeValue] = NANDLayout::kCodeCeBit | t.ce;
                    Append(row, false);
                    shown = true;
                }
            } else if (c & kNandLatchCycle) {
                if (!entry) {
                    PAReportRecord single;
                    single.time = row.time;
                    single.flags = NandUnknownColour;
                    single.values[ColumnValue] = MakeRawDataNumber(1, e);
                    single.values[CeValue] = NANDLayout::kCodeCeBit | t.ce;
                    Append(single, false);
                    continue;
                }
                ++addresses;
                if (addresses <= 2)
                    column |= quint64(e) << (8 * (addresses - 1));
                else if (addresses <= 5)
                    rowAddress |= quint64(e) << (8 * (addresses - 3));
            } else if (c & kNandDataCycle) {
                if (c & kNandWideData)
                    data.append(char((c >> 8) & 0xFF));
                data.append(char(e));
            }
        }
        const int read = qMin(addresses, 5);
        if (read >= 1)
            row.values[ColumnValue] = MakeRawDataNumber(2, column);
        if (data.isEmpty()) {
            if (read == 3 && entry) {
                // Three address cycles without data are a block address, first cycle lowest: 40 01
                // 00 leaves 0x0140 in column and 0 in rowAddress, so the block is 0x000140. It
                // moves to the row field and the column is emptied.
                const quint64 block = column | (rowAddress << 16);
                row.values[RowValue] = MakeRawDataNumber(3, block);
                row.values[ColumnValue] = QVariant();
                const qint64 address = qint64(block);
                m_eraseRepeat = address == m_prevEraseAddress;
                m_prevEraseAddress = address;
                // Each address is kept once per command. Any three-address transaction lands here;
                // the completing row below hands the list to the statistics only for a command
                // with ERASE in its text.
                if (m_eraseAddresses.size() < size_t(kMaxEraseAddresses) &&
                    std::find(m_eraseAddresses.begin(), m_eraseAddresses.end(), address) ==
                        m_eraseAddresses.end())
                    m_eraseAddresses.push_back(address);
            } else if (read >= 5) {
                row.values[RowValue] = MakeRawDataNumber(read - 2, rowAddress);
            }
        } else {
            if (read > 4)
                row.values[RowValue] = MakeRawDataNumber(read - 2, rowAddress);
            row.values[DataValue] = read > 2 ? NandAddressPrefixed(rowAddress, data) : MakeRawDataValue(data);
            SetFrequency(row, data.size());
        }
        row.values[CeValue] = NANDLayout::kCodeCeBit | t.ce;
        if (!shown)
            Append(row, recognised);
        if (!single)
            ++position;
    }
    if (m_mode85Switch) {
        // The 85 transaction was the last of them: no summary row.
        ReleaseHeld();
        return;
    }
    // The row of the completing transaction.
    PAReportRecord row;
    row.time = m_transactionStart;
    quint8 colour = recognised ? NandGroupColour(firstByte, position) : quint8(NandUnknownColour);
    // NandGroupColour gives 9 or 8 only at position 0, which is the case here when all the held
    // transactions were re-read as commands of their own. The completing row still gets the
    // group's second colour.
    if (colour == 9)
        colour = 3;
    else if (colour == 8)
        colour = 2;
    row.flags = colour | (m_trigger ? 0x80 : 0);
    int addresses = 0;
    quint64 accumulated = 0;
    bool rowBytes = false;
    QByteArray data;
    const int latches = m_latchCount;
    int latchIndex = 0;
    for (quint32 c : m_cycles) {
        const quint8 e = NandByteOf(c);
        if (c & kNandCommandCycle) {
            ++latchIndex;
            const int item = recognised ? m_currentItem : UnknownItem(e);
            row.values[CommandValue] = recognised ? QVariant(quint32(item)) : CommandValueOf(-1, e);
            const bool erase = recognised && m_items[size_t(item)].text.contains(QLatin1String("ERASE"));
            CountCommand(item, erase && !m_eraseAddresses.empty() ? m_eraseAddresses.data() : nullptr,
                         erase ? int(m_eraseAddresses.size()) : 0, erase && m_eraseRepeat);
        } else if (c & kNandLatchCycle) {
            ++latchIndex;
            if (!recognised) {
                PAReportRecord single;
                single.time = row.time;
                single.flags = NandUnknownColour;
                single.values[ColumnValue] = MakeRawDataNumber(1, e);
                single.values[CeValue] = CeValueNow();
                Append(single, false);
                continue;
            }
            ++addresses;
            accumulated = (accumulated << 8) | e;
            if (addresses == 2)
                row.values[ColumnValue] = MakeRawDataNumber(2, accumulated);
            if (addresses > 2) {
                rowBytes = true;
                if (latchIndex == latches)
                    row.values[RowValue] = MakeRawDataNumber(addresses - 2, accumulated);
            }
        } else if (c & kNandDataCycle) {
            if (c & kNandWideData)
                data.append(char((c >> 8) & 0xFF));
            data.append(char(e));
        }
    }
    if (!data.isEmpty()) {
        row.values[DataValue] = rowBytes ? NandAddressPrefixed(accumulated, data) : MakeRawDataValue(data);
        SetFrequency(row, data.size());
    }
    row.values[CeValue] = CeValueNow();
    // When ClosePacket shows an unfinished command there is no completing transaction: m_cycles is
    // empty, the row has no content and is left out.
    if (row.values[CommandValue].isValid() || addresses || !data.isEmpty())
        Append(row, recognised);
    ReleaseHeld();
}

// Ends the held command. A waiting supply reading is written behind its rows, and the dropped mark
// is cleared so that the next command can be recognised again.
void cPANAND_FWData::ReleaseHeld()
{
    FlushVoltageRow();
    m_held.clear();
    m_heldCycles = 0;
    m_heldDropped = false;
    m_eraseAddresses.clear();
}

const NandBusyOption *cPANAND_FWData::BusyOption(quint8 byte) const
{
    for (const NandBusyOption &o : m_settings.busyOptions) {
        if (o.commandByte == byte)
            return &o;
    }
    return nullptr;
}

// Cuts to hundredths of a microsecond and does not round: 12,345,678 ps gives 12 and 1234 % 100 =
// 34, so "12.34us". A negative time is shown as 0.00us.
QString cPANAND_FWData::DurationText(qint64 ps) const
{
    if (ps < 0)
        ps = 0;
    return QString::asprintf("%lld.%02lldus", static_cast<long long>(ps / kNandPsPerUs),
                             static_cast<long long>((ps / 10000) % 100));
}

// An edge carries no direction, so the state of the chip is toggled; ResetDecoder starts each chip
// as ready. Edges of one chip must therefore all arrive here, or busy and ready change places.
void cPANAND_FWData::BusyEdge(int ce)
{
    BusyState &b = m_busy[ce & 3];
    const qint64 now = qint64(Time());
    b.busy = !b.busy;
    if (b.busy) {
        b.begin = now;
        const quint8 first = m_cycles.empty() ? 0 : NandByteOf(m_cycles[0]);
        // After EE or EF the last latch is the feature address, so the period is named after the
        // command byte itself.
        b.command = (first == 0xEE || first == 0xEF) ? first : quint8(m_io & 0xFF);
        if (!m_cycles.empty() && !(first == 0xEE || first == 0xEF)) {
            // The period follows the transaction's last latch byte.
            for (auto it = m_cycles.rbegin(); it != m_cycles.rend(); ++it) {
                if (*it & (kNandCommandCycle | kNandLatchCycle)) {
                    b.command = NandByteOf(*it);
                    break;
                }
            }
        }
        BusyRow start;
        start.row.time = now;
        start.row.flags = NandBusyColour;
        start.row.values[CeValue] = NANDLayout::kCodeCeBit | (1u << (ce & 3));
        start.row.values[CommandValue] = NANDLayout::kCodeBusyStartBit;
        start.ce = ce & 3;
        start.start = true;
        QueueBusyRow(std::move(start));
    } else {
        BusyEnd(ce & 3, now);
    }
}

void cPANAND_FWData::BusyEnd(int ce, qint64 end)
{
    BusyState &b = m_busy[ce];
    const qint64 d = end - b.begin;
    // Below 500,000 ps, half a microsecond, no row is made. The search runs from the back, so it
    // is the chip's latest start row that is removed, if it is still in the queue.
    if (d < kNandPsPerUs / 2) {
        // Too short to show: its start row goes too.
        for (auto it = m_busyRows.rbegin(); it != m_busyRows.rend(); ++it) {
            if (it->ce == ce && it->start) {
                m_busyRows.erase(std::next(it).base());
                break;
            }
        }
        return;
    }
    // The limit is compared with whole microseconds, at least 1: with a limit of 700 a period of
    // 700.90 us passes and one of 701.00 us is a violation. A limit of 0 never gives one.
    qint64 whole = d / kNandPsPerUs;
    if (whole == 0)
        whole = 1;
    const NandBusyOption *option = BusyOption(b.command);
    const QString name = option ? option->name : QString();
    const double limit =
        option && std::isfinite(option->limitUs) && option->limitUs > 0 ? option->limitUs : 0;
    BusyRow endRow;
    PAReportRecord &row = endRow.row;
    row.time = end;
    row.flags = NandBusyColour;
    row.values[CeValue] = NANDLayout::kCodeCeBit | (1u << ce);
    row.values[CommandValue] = NANDLayout::kCodeBusyEndBit;
    if (limit == 0 || limit >= double(whole)) {
        row.values[InformationValue] = QStringLiteral("%1 = %2").arg(name, DurationText(d));
    } else {
        row.values[InformationValue] =
            QStringLiteral("%1 = %2 Violation(%3us)").arg(name, DurationText(d)).arg(limit);
        row.flags = NandViolationColour;
    }
    endRow.ce = ce;
    QueueBusyRow(std::move(endRow));
}

void cPANAND_FWData::PrepareVoltageRow(int channel, qint16 reading, bool dropEvent)
{
    const bool onlyA0 = m_settings.vccDetectA0 && !m_settings.vccDetectA1;
    const bool onlyA1 = m_settings.vccDetectA1 && !m_settings.vccDetectA0;
    // With detection on for one channel only, readings of the other are ignored. With both or
    // neither on, both channels pass.
    if ((channel == 1 && onlyA0) || (channel == 0 && onlyA1))
        return;
    // There is one waiting row, so a new reading replaces one that has not been written yet.
    m_voltageRow = PAReportRecord();
    m_voltageRow.time = m_lastRowTime;
    m_voltageRow.flags = NandStatusColour | (dropEvent ? 0x80 : 0);
    // Readings are in 0.01 V: 330 gives "3.30 V". A negative one is shown as 0.00 V.
    const int r = qMax<int>(0, reading);
    m_voltageRow.values[InformationValue] =
        QString::asprintf("VCC(A%d)=%d.%02d V", channel, r / 100, r % 100);
    m_voltagePending = true;
}

void cPANAND_FWData::FlushVoltageRow()
{
    if (!m_voltagePending)
        return;
    // The reading belongs after the row it follows.
    m_voltageRow.time = qMax(m_voltageRow.time, m_lastRowTime);
    AddRecord(m_voltageRow);
    m_voltagePending = false;
}

void cPANAND_FWData::VoltageStep()
{
    const bool valid[2] = {SecondReadingValid(), FirstReadingValid()};
    const qint16 reading[2] = {SecondReading(), FirstReading()};
    for (int channel = 0; channel < 2; ++channel) {
        // A row is made only when the reading of a channel differs from its last one, so a steady
        // supply adds nothing to the list.
        if (!valid[channel] || reading[channel] == m_lastVcc[channel])
            continue;
        m_lastVcc[channel] = reading[channel];
        PrepareVoltageRow(channel, reading[channel], false);
    }
}

// Builds the detail text of a row: the row address split into its named fields, if that is
// switched on, and then the data bytes of the chosen value. It works only from its arguments, so a
// row can be shown without a running decoder.
QString cPANAND_FWData::PacketDetail(const NandDecoderSettings &settings, const PAReportRecord &row,
                                     int value)
{
    QString text;
    if (settings.rowAddrDetails) {
        const QByteArray number = row.values[RowValue].toByteArray();
        quint64 address = 0;
        // Byte 0 of the stored number is skipped; the value bytes follow with the highest first.
        for (int i = 1; i < number.size() && i <= 8; ++i)
            address = (address << 8) | quint8(number.at(i));
        text += QString::asprintf("%02X %02X %02X", unsigned((address >> 16) & 0xFF),
                                  unsigned((address >> 8) & 0xFF), unsigned(address & 0xFF));
        text += QLatin1String("\nRow Address");
        const int entries = qBound(1, settings.rowCycles, 4) * 8;
        int i = 0;
        while (i < entries) {
            const qint32 m = settings.rowBitMap[size_t(i)];
            if (m < 0) {
                ++i;
                continue;
            }
            // A map entry holds the field number in its upper 16 bits, and a negative entry is a
            // bit without a field. Neighbouring bits of the same field are joined into one range.
            const int field = m >> 16;
            const int first = i;
            while (i + 1 < entries && settings.rowBitMap[size_t(i + 1)] >= 0 &&
                   (settings.rowBitMap[size_t(i + 1)] >> 16) == field)
                ++i;
            const int last = i;
            const int length = last - first + 1;
            // With bits 0 to 5 in one field and address 0x000145, length is 6, the mask 0x3F and
            // the value 5, printed with (6 + 3) / 4 = 2 digits as "[5:0]", the name and "= 05h".
            const quint64 fieldValue = (address >> first) & ((length >= 64 ? ~0ull : (1ull << length) - 1));
            const QString name = field >= 0 && field < settings.rowFieldNames.size()
                                     ? settings.rowFieldNames.at(field)
                                     : QString();
            text += QStringLiteral("\n[%1:%2]%3 =").arg(last).arg(first).arg(name);
            text += QLatin1Char(' ') +
                    QStringLiteral("%1").arg(fieldValue, (length + 3) / 4, 16, QLatin1Char('0')).toUpper() +
                    QLatin1Char('h');
            ++i;
        }
        text += QLatin1String("\n\n");
    }
    if (value >= 0 && value < PAReportRecord::kFieldCount) {
        const QByteArray v = row.values[value].toByteArray();
        // Only values made by NandAddressPrefixed start with 3. At least 7 bytes are needed for
        // one data byte at index 6; the address in front of it is not printed here.
        if (v.size() >= 7 && quint8(v.at(0)) == 3) {
            for (int i = 6; i < v.size(); ++i) {
                const int n = i - 6;
                text += QString::asprintf("%02X ", unsigned(quint8(v.at(i))));
                // 32 bytes make a line, with a wider gap after every eighth byte within it.
                if ((n + 1) % 32 == 0)
                    text += QLatin1Char('\n');
                else if ((n + 1) % 8 == 0)
                    text += QLatin1String("   ");
            }
        }
    }
    return text;
}
