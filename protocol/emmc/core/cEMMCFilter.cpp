/*
 * Decides for each packet row whether the display filter hides it. ReadLists turns the stored
 * block into entry lists, PrepareFilter has them taken before a pass, and RecordPasses hands three
 * of the row's texts to Passes, which works on its arguments alone. Entries name what to hide, so
 * a row passes when nothing matches; the single-block entries work the other way round.
 */
#include "protocol/emmc/core/cEMMCFilter.h"

#include "protocol/core/PAReportRecord.h"


using namespace EMMCLayout;
namespace Keys = StorageFilterLists;

namespace {
const Keys::List kEMMCCommandList{kCommandListOffset, kCommandListSlots, kCommandCountOffset};
const Keys::List kEMMCResponseList{kResponseListOffset, kResponseListSlots, kResponseCountOffset};
const Keys::List kEMMCDataList{kDataListOffset, kDataListSlots, kDataCountOffset};
const Keys::List kEMMCErrorList{kErrorListOffset, kErrorListSlots, kErrorCountOffset};
const Keys::List kEMMCOthersList{kOthersListOffset, kOthersListSlots, kOthersCountOffset};

bool HeldInAny(const QString &text, const QVector<QString> &entries)
{
    for (const QString &e : entries) {
        if (text.contains(e))
            return true;
    }
    return false;
}

QString Text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}
} // namespace

// The base class is constructed before m_block, whose initializer then zeroes it, so the base may
// keep the pointer but nothing written through it during its construction would last.
cEMMCFilter::cEMMCFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

bool cEMMCFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}

cEMMCFilter::Lists cEMMCFilter::ReadLists(const quint8 *block, int size)
{
    Lists lists;
    // A missing or short block gives default lists with enabled false, which lets every row pass.
    if (!block || size < kFilterSize)
        return lists;
    lists.enabled = block[kFilterEnabledOffset] != 0;
    lists.commands = Keys::CommandKeys(Keys::Entries(block, size, kEMMCCommandList));
    for (const QString &e : Keys::Entries(block, size, kEMMCResponseList)) {
        lists.responses.append(e);
        // The box stores "R1b"; the response rows read "R1B".
        if (e == QLatin1String("R1b"))
            lists.responses.append(QStringLiteral("R1B"));
    }
    for (const QString &e : Keys::Entries(block, size, kEMMCDataList)) {
        if (e.contains(QLatin1String("SC=1")))
            lists.singleBlock.append(e);
        else
            lists.data.append(e);
    }
    lists.errors = Keys::Entries(block, size, kEMMCErrorList);
    lists.others = Keys::Entries(block, size, kEMMCOthersList);
    return lists;
}

bool cEMMCFilter::Passes(const Lists &lists, const QString &rowEvent, const QString &information,
                         const QString &error)
{
    if (!lists.enabled)
        return true;
    const QString event = Keys::WithoutBlankPairs(rowEvent);
    if (lists.commands.HeldBy(event) || HeldInAny(event, lists.responses))
        return false;
    // The match is case-sensitive, so a command such as READ_SINGLE_BLOCK is not taken for a data
    // row; a "Read" row whose Information lacks the entry is hidden.
    if (!lists.singleBlock.isEmpty() &&
        (event.contains(QLatin1String("Read")) || event.contains(QLatin1String("Write")))) {
        for (const QString &e : lists.singleBlock) {
            if (!information.contains(e))
                return false;
        }
    }
    return !HeldInAny(event, lists.data) && !HeldInAny(error, lists.errors) &&
           !HeldInAny(event, lists.others);
}

bool cEMMCFilter::PrepareFilter()
{
    cProtocolFilter::PrepareFilter();
    m_lists.Take(*this);
    return true;
}

bool cEMMCFilter::RecordPasses(const PAReportRecord &record) const
{
    // The shared pointer keeps this set of lists alive until the row is judged, even if another
    // set is taken meanwhile.
    const std::shared_ptr<const Lists> lists = m_lists.Get(*this);
    if (!lists->enabled)
        return true;
    return Passes(*lists, Text(record.values[EventField]), Text(record.values[InformationField]),
                  Text(record.values[ErrorField]));
}
