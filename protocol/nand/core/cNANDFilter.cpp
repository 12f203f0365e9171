/*
 * Decides which report rows are kept by applying rules decoded from a stored block of fixed
 * layout. PrepareFilter decodes the block once and resets the status memory; RecordPasses then
 * reduces each record to a RowView and hands it to Passes, where the first failing test drops the
 * row. The test for unchanged status compares a row with earlier ones, so rows must arrive in
 * report order, and a new run over them needs PrepareFilter first.
 */
#include "protocol/nand/core/cNANDFilter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/nand/core/NANDModuleSlots.h"

#include <cmath>
#include <cstring>

using namespace NANDLayout;

namespace {
// The values of a row: the current layout's, and the chip enables of the
// older one (four values, 'A' for a chip enable seen).
constexpr int NandCeValue = CeField;
constexpr int NandCommandValue = CommandField;
constexpr int NandRowValue = RowField;
constexpr int NandDataValue = DataField;
constexpr int NandInfoValue = InformationField;
constexpr int NandOldCeValue = CeFieldB;
constexpr int kNandAddressPrefixed = 3;
constexpr int kNandStatusBytesMax = 8;

template <typename T> T NandRead(const quint8 *b, int at)
{
    // Copying avoids reading through a misaligned pointer, as the offsets need not suit the type.
    // The caller must make sure that sizeof(T) bytes exist at the offset.
    T v;
    std::memcpy(&v, b + at, sizeof(T));
    return v;
}

// A stored bound that is not a number bounds nothing.
double NandBound(const quint8 *b, int at, bool &on)
{
    const double v = NandRead<double>(b, at);
    // Comparisons with a NaN are false, so a bound left on would make every time look outside the
    // range.
    if (std::isnan(v))
        on = false;
    return v;
}

// The address bytes of a number value (kind byte, bytes most significant
// first) read big-endian; -1 when the row has no address.
qint64 NandRowAddress(const QByteArray &value)
{
    if (value.size() < 2)
        return -1;
    quint64 address = 0;
    // Index 0 is the kind byte and is skipped: the bytes 01 02 03 behind it give 0x010203.
    for (int i = 1; i < value.size() && i <= 8; ++i)
        address = (address << 8) | quint8(value.at(i));
    // Clearing the top bit keeps an address of eight bytes from turning negative and being taken
    // for a row without one.
    return qint64(address & 0x7FFFFFFFFFFFFFFFull);
}

// Both bounds belong to the range. With 10 to 20, inside keeps 10 and 20, and the inverted rule
// keeps 9 and 21. A range with neither bound on keeps every address.
bool NandRowKept(const cNANDFilter::Rules::RowRange &r, qint64 address)
{
    if (r.fromOn && r.toOn) {
        const bool inside = address >= r.from && address <= r.to;
        return r.inside ? inside : !inside;
    }
    if (r.fromOn)
        return r.inside ? address >= r.from : address < r.from;
    if (r.toOn)
        return r.inside ? address <= r.to : address > r.to;
    return true;
}

// The result has the opposite sense of NandRowKept: true means the row goes. With only a lower
// bound of 5, inside drops 4.9, and the inverted rule drops 5 and above.
bool NandBusyDropped(const cNANDFilter::Rules::BusyRange &r, double us)
{
    if (r.fromOn && r.toOn) {
        const bool inside = us >= r.from && us <= r.to;
        return r.inside ? !inside : inside;
    }
    if (r.fromOn)
        return r.inside ? us < r.from : us >= r.from;
    if (r.toOn)
        return r.inside ? us > r.to : us <= r.to;
    return false;
}

// The command byte of a command text: the two hex digits before its last
// character, -1 when there are none.
int NandCommandByte(const QString &text)
{
    if (text.size() <= 2)
        return -1;
    bool ok = false;
    // For "READ(70)" the three last characters are "70)", and the first two of them read as 0x70.
    const int byte = text.mid(text.size() - 3, 2).toInt(&ok, 16);
    return ok ? byte : -1;
}
} // namespace

cNANDFilter::cNANDFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cNANDFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    // A block of another size is refused before the base class sees it.
    if (byteCount != kFilterSize)
        return false;
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

cNANDFilter::Rules cNANDFilter::ReadRules(const quint8 *b, int size)
{
    Rules r;
    // A null or short block is turned away before an offset is read, and the rules stay as
    // constructed.
    if (!b || size < kFilterSize)
        return r;
    r.active = b[kFilterActiveOffset] != 0;
    r.cmdOn = b[kCmdOnOffset] != 0;
    r.cmdKeepListed = NandRead<quint32>(b, kCmdNotOffset) == 1;
    // The limit is applied while the count is still unsigned, so a huge stored number can neither
    // turn negative nor run past the code list.
    r.cmdCount = int(qMin<quint32>(NandRead<quint32>(b, kCmdCountOffset), kMaxFilterCmds));
    for (int i = 0; i < r.cmdCount; ++i)
        r.cmdCodes[i] = quint8(NandRead<quint32>(b, kCmdCodesOffset + 4 * i));
    const int rowAt[2][5] = {
        {kRowFrom1Offset, kRowTo1Offset, kRowNot1Offset, kRowFrom1OnOffset, kRowTo1OnOffset},
        {kRowFrom2Offset, kRowTo2Offset, kRowNot2Offset, kRowFrom2OnOffset, kRowTo2OnOffset}};
    for (int k = 0; k < 2; ++k) {
        r.rows[k].from = NandRead<qint64>(b, rowAt[k][0]);
        r.rows[k].to = NandRead<qint64>(b, rowAt[k][1]);
        r.rows[k].inside = NandRead<quint64>(b, rowAt[k][2]) != 0;
        r.rows[k].fromOn = b[rowAt[k][3]] != 0;
        r.rows[k].toOn = b[rowAt[k][4]] != 0;
    }
    r.dropData = b[kDataCycleOnOffset] != 0;
    r.unchangedStatus = b[kUnchangedReadStatusOffset] != 0;
    // The columns are ordered differently from the row table above, and the indexes in the loop
    // below depend on that order.
    const int busyAt[2][5] = {
        {kBusyFrom1Offset, kBusyFrom1OnOffset, kBusyTo1Offset, kBusyTo1OnOffset, kBusyNot1Offset},
        {kBusyFrom2Offset, kBusyFrom2OnOffset, kBusyTo2Offset, kBusyTo2OnOffset, kBusyNot2Offset}};
    for (int k = 0; k < 2; ++k) {
        Rules::BusyRange &busy = r.busy[k];
        // The switches are read before the bounds because NandBound may turn them off again.
        busy.fromOn = b[busyAt[k][1]] != 0;
        busy.toOn = b[busyAt[k][3]] != 0;
        busy.from = NandBound(b, busyAt[k][0], busy.fromOn);
        busy.to = NandBound(b, busyAt[k][2], busy.toOn);
        busy.inside = NandRead<quint32>(b, busyAt[k][4]) != 0;
    }
    // The search runs downwards and stops at the first hit, so when several chip enables are
    // switched on, the highest one is tested.
    for (int c = kCeCount - 1; c >= 0; --c) {
        if (b[kCeOnOffset + c]) {
            r.ceTest = c;
            break;
        }
    }
    return r;
}

double cNANDFilter::BusyMicroseconds(const QString &text)
{
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return -1;
    // The search starts behind the equals sign, so a "u" in the name is not taken for the unit.
    // "tR=25.3us" gives 25.3.
    const int u = text.indexOf(QLatin1Char('u'), eq + 1);
    if (u < 0)
        return -1;
    bool ok = false;
    const double us = text.mid(eq + 1, u - eq - 1).trimmed().toDouble(&ok);
    return ok && std::isfinite(us) ? us : -1;
}

bool cNANDFilter::Passes(const Rules &r, const RowView &row, StatusState &state)
{
    if (!r.active)
        return true;
    if (r.unchangedStatus) {
        // The flag lasts for one row: a "DUR" row directly after a dropped status row goes with
        // it, and a different row just clears the flag.
        if (state.droppedLast) {
            state.droppedLast = false;
            if (row.information.startsWith(QLatin1String("DUR")))
                return false;
        }
        if (row.command.endsWith(QLatin1String("(70)"))) {
            if (row.data.size() < kNandStatusBytesMax) {
                const QByteArray status = row.data.mid(1);
                // The first status of a run is kept as the reference. For E0, E0, 40 the second
                // row is dropped, and the third is kept and becomes the new reference.
                if (!state.seen) {
                    state.seen = true;
                    state.status = status;
                } else if (status == state.status) {
                    state.droppedLast = true;
                    return false;
                } else {
                    state.status = status;
                }
            }
        } else if (!row.command.isEmpty()) {
            // Another command ends the run, so the next status row is kept even if its value is
            // the same. Rows without a command leave the run intact.
            state = StatusState();
        }
    }
    if (r.cmdOn) {
        const int byte = NandCommandByte(row.command);
        if (byte >= 0) {
            bool listed = false;
            for (int i = 0; i < r.cmdCount && !listed; ++i)
                listed = r.cmdCodes[i] == byte;
            // When listed commands are kept, an unlisted one is dropped; otherwise a listed one
            // is.
            if (listed != r.cmdKeepListed)
                return false;
        } else if (r.cmdKeepListed && row.command.size() > 2) {
            // A command text without a readable byte cannot be on the list, so it goes when only
            // listed commands are kept. Texts of up to two characters, including the empty one,
            // pass.
            return false;
        }
    }
    const qint64 address = NandRowAddress(row.row);
    if (address >= 0) {
        // The row must satisfy both ranges; rows without an address skip this test.
        for (const Rules::RowRange &range : r.rows) {
            if (!NandRowKept(range, address))
                return false;
        }
    }
    // Rows with data behind the first byte are dropped, except those starting with 3 and at most 6
    // bytes long.
    if (r.dropData && row.data.size() > 1 &&
        (quint8(row.data.at(0)) != kNandAddressPrefixed || row.data.size() > 6))
        return false;
    if (r.ceTest >= 0 && (row.ceMask & (1u << r.ceTest)))
        return false;
    if (row.information.contains(QLatin1Char('*'))) {
        const double us = BusyMicroseconds(row.information);
        // Zero is a valid time; a negative result means the text held none, and the row is not
        // tested.
        if (us >= 0) {
            for (const Rules::BusyRange &range : r.busy) {
                if (NandBusyDropped(range, us))
                    return false;
            }
        }
    }
    return true;
}

bool cNANDFilter::PrepareFilter()
{
    cProtocolFilter::PrepareFilter();
    const auto block = PreparedBlock();
    m_rules = ReadRules(block->data(), int(block->size()));
    m_rulesTaken = true;
    // Without this reset, the first status row of a new run would be compared with the last one of
    // the run before.
    m_status = StatusState();
    return true;
}

cNANDFilter::RowView cNANDFilter::ViewOf(const PAReportRecord &record) const
{
    RowView view;
    const QVariant &command = record.values[NandCommandValue];
    // A record without a command leaves the text empty, which Passes treats as a row that belongs
    // to the command before it.
    if (command.isValid())
        view.command = m_namer ? m_namer(command.toUInt()) : NandCodeName(Owner(), command.toUInt());
    // A value of another type becomes an empty array, which the later tests read as no address or
    // no data.
    const auto bytes = [&record](int i) {
        const QVariant &v = record.values[i];
        return v.type() == QVariant::ByteArray ? v.toByteArray() : QByteArray();
    };
    view.row = bytes(NandRowValue);
    view.data = bytes(NandDataValue);
    const QVariant &info = record.values[NandInfoValue];
    view.information = info.type() == QVariant::String ? info.toString() : QString();
    const QVariant &ce = record.values[NandCeValue];
    const quint32 ceValue = ce.toUInt();
    // The marker bit tells the layouts apart; only without it are the separate values per chip
    // enable read.
    if (ceValue & kCodeCeBit) {
        view.ceMask = ceValue & 0x0F;
    } else {
        // The older layout: one value per chip enable, 'A' when seen.
        for (int c = 0; c < kCeCount; ++c) {
            if (record.values[NandOldCeValue + c].toInt() == 'A')
                view.ceMask |= 1u << c;
        }
    }
    return view;
}

bool cNANDFilter::RecordPasses(const PAReportRecord &record) const
{
    const RowView view = ViewOf(record);
    if (m_rulesTaken)
        return Passes(m_rules, view, m_status);
    // Before PrepareFilter has run, the rules are decoded again for each row, while the status
    // memory still carries over from row to row.
    const auto block = PreparedBlock();
    return Passes(ReadRules(block->data(), int(block->size())), view, m_status);
}
