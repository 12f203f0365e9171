/*
 * Counts the decoder's telegrams in a tree of rows, with a kind row per start delimiter and the
 * field rows as its children. FirstByte opens a pending telegram and NextByte counts its bytes in
 * plain members without a lock. TelegramDone, the next FirstByte or EndCapture then has Flush add
 * the sums to the rows under RowsLock. Field rows change only when Flush comes from TelegramDone
 * and, except for SC, the byte count fits the telegram's form.
 */
#include "protocol/profibus/core/cProfiBusStat.h"

#include "protocol/profibus/core/ProfiBusLayout.h"
#include "protocol/profibus/core/ProfiBusTexts.h"

using namespace ProfiBusLayout;

namespace {
constexpr qint16 kBusKind = 1;
constexpr qint16 kDelimiterKind = 2;
// An SD2 telegram repeats its delimiter at this place; the first byte
// already counted it.
constexpr int kRepeatedDelimiterPlace = 3;

PTC_STAT Row(qint16 id, const QString &name, qint32 count)
{
    PTC_STAT row;
    row.id = id;
    row.secondId = 0;
    row.SetName(name);
    row.transactions = count;
    row.bytes = count;
    return row;
}
} // namespace

cProfiBusStat::cProfiBusStat(cProtocolModule *owner) : cProtocolStat(owner)
{
    // Every change of the rows goes through RowsLock: the decoder may hold
    // them for a whole chunk.
    UpdateThroughRowsLock();
    ResetRows();
}

StatRowList cProfiBusStat::FieldRows()
{
    // Flush finds these rows by position, so their order must follow the FieldRow enum. The ids
    // would not do, as Frame and LE both have 3.
    return {Row(3, QStringLiteral("Frame"), 0), Row(3, QStringLiteral("LE"), 0),  Row(4, QStringLiteral("LEr"), 0),
            Row(5, QStringLiteral("DA"), 0),    Row(6, QStringLiteral("SA"), 0),  Row(7, QStringLiteral("FC"), 0),
            Row(10, QStringLiteral("DU"), 0),   Row(11, QStringLiteral("FCS"), 0), Row(12, QStringLiteral("ED"), 0)};
}

void cProfiBusStat::ResetRows()
{
    RowsLock lock(*this);
    StatRowList &rows = WorkingRows();
    rows.clear();
    rows.push_back(Row(kBusKind, QStringLiteral("ProfiBus"), -1));
    // The index holds row positions, which mean nothing once the rows are cleared.
    m_index.Clear();
    m_kindRows = 0;
    m_pending = false;
    m_pendingDelimiter = 0;
    m_pendingTelegrams = m_pendingBytes = m_byteCounter = 0;
}

void cProfiBusStat::FirstByte(quint8 byte)
{
    if (m_pending) {
        // A telegram the decoder closed without its end: no field counts.
        RowsLock lock(*this);
        Flush(false);
    }
    m_pending = true;
    m_pendingDelimiter = byte;
    // An SD2 telegram starts with 2 in both counters. For the bytes this covers the repeated
    // delimiter, which NextByte then skips: SD2 LE LEr SD2 DA SA FC FCS ED gives 2 + 7 = 9.
    m_pendingTelegrams = byte == kSd2 ? 2 : 1;
    m_pendingBytes = m_pendingTelegrams;
    m_byteCounter = 0;
}

void cProfiBusStat::NextByte(quint8 startDelimiter, quint8 byte)
{
    Q_UNUSED(byte)
    ++m_byteCounter;
    if (!m_pending)
        return;
    if (startDelimiter == kSd2 && m_byteCounter == kRepeatedDelimiterPlace)
        return;
    ++m_pendingBytes;
}

void cProfiBusStat::TelegramDone(quint8 startDelimiter)
{
    // On a delimiter that does not match, the telegram stays pending, and the next FirstByte or
    // EndCapture enters it without field counts.
    if (!m_pending || startDelimiter != m_pendingDelimiter)
        return;
    RowsLock lock(*this);
    Flush(true);
}

void cProfiBusStat::EndCapture()
{
    if (!m_pending)
        return;
    RowsLock lock(*this);
    Flush(false);
}

PTC_STAT &cProfiBusStat::KindRow(StatRowList &rows, quint8 startDelimiter)
{
    int at = m_index.Find(startDelimiter);
    // An index entry is only a hint and is checked against the row it points to. Position 0 is the
    // bus row and never fits.
    const auto fits = [&](int position) {
        return position > 0 && position < int(rows.size()) && rows[size_t(position)].id == kDelimiterKind &&
               rows[size_t(position)].value == startDelimiter;
    };
    if (!fits(at)) {
        // Rows put in by a restore are not in the index: look them up.
        at = -1;
        for (size_t i = 1; i < rows.size(); ++i) {
            if (rows[i].id == kDelimiterKind && rows[i].value == startDelimiter) {
                at = int(i);
                break;
            }
        }
    }
    if (at < 0) {
        at = int(rows.size());
        PTC_STAT row = Row(kDelimiterKind, ProfiBusTexts::KindName(startDelimiter), 0);
        row.value = startDelimiter;
        row.children = FieldRows();
        rows.push_back(row);
        ++m_kindRows;
        rows[0].secondId = qint16(m_kindRows);
    }
    m_index.Add(startDelimiter, at);
    return rows[size_t(at)];
}

void cProfiBusStat::Flush(bool fields)
{
    m_pending = false;
    StatRowList &rows = WorkingRows();
    // KindRow writes the number of kinds into rows[0], so the bus row has to be there first.
    if (rows.empty())
        rows.push_back(Row(kBusKind, QStringLiteral("ProfiBus"), -1));
    PTC_STAT &row = KindRow(rows, m_pendingDelimiter);
    // A negative count is taken as 0, so -1 and one new telegram give 1.
    row.transactions = qMax(0, row.transactions) + m_pendingTelegrams;
    row.bytes = qMax(0, row.bytes) + m_pendingBytes;
    // Restored rows of another form are counted, their children left alone.
    if (!fields || row.children.size() != FieldRowCount)
        return;
    StatRowList &f = row.children;
    const int b = m_byteCounter;
    const auto both = [&](int child, int n = 1) {
        f[size_t(child)].transactions += n;
        f[size_t(child)].bytes += n;
    };
    const auto frame = [&](int telegrams) {
        f[FrameRow].transactions += telegrams;
        // The Frame row copies the kind row's byte total, already raised above, so it includes
        // telegrams that were cut short. After an SD1 telegram cut off at 4 bytes and a whole one
        // of 6, it shows 10 bytes but 1 telegram.
        f[FrameRow].bytes = row.bytes;
    };
    switch (m_pendingDelimiter) {
    case kSd1:
        if (b == kSd1Length - 1) {
            frame(1);
            for (int child : {DaRow, SaRow, FcRow, FcsRow, EdRow})
                both(child);
        }
        break;
    case kSd2:
        // Five bytes after the first are the least counted here: LE, LEr, the repeated delimiter,
        // FCS and ED. From six on there is a DA, from seven an SA and from eight an FC.
        if (b >= 5) {
            frame(2);
            for (int child : {LeRow, LerRow, FcsRow, EdRow})
                both(child);
            if (b >= 6)
                both(DaRow);
            if (b >= 7)
                both(SaRow);
            if (b >= 8)
                both(FcRow);
            if (b >= 11)
                both(DuRow, b - 10);
        }
        break;
    case kSd3:
        if (b == kSd3Length - 1) {
            frame(1);
            for (int child : {DaRow, SaRow, FcRow, FcsRow, EdRow})
                f[size_t(child)].bytes += 1;
            f[DuRow].bytes += 8;
        }
        break;
    case kSd4:
        if (b == kSd4Length - 1) {
            frame(1);
            for (int child : {DaRow, SaRow, EdRow})
                both(child);
        }
        break;
    case kSc:
        both(FrameRow);
        break;
    default:
        break;
    }
}
