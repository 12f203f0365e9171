/*
 * Decides whether a packet row is shown by comparing its name and error text with five lists read
 * from the filter's settings block. ReadLists turns the block into lists, PrepareFilter takes them
 * before a pass, and RecordPasses hands each record's two texts to Passes. The entries name what
 * to hide, so one match is enough to drop a row.
 */
#include "protocol/sd30/core/cSD30Filter.h"

#include "protocol/core/PAReportRecord.h"
#include "protocol/storage/core/StorageFilterLists.h"


using namespace SD30Layout;
namespace Keys = StorageFilterLists;

namespace {
const Keys::List kCommandList{kCommandListOffset, kCommandListSlots, kCommandCountOffset};
const Keys::List kResponseList{kResponseListOffset, kResponseListSlots, kResponseCountOffset};
const Keys::List kDataList{kDataListOffset, kDataListSlots, kDataCountOffset};
const Keys::List kErrorList{kErrorListOffset, kErrorListSlots, kErrorCountOffset};
const Keys::List kOthersList{kOthersListOffset, kOthersListSlots, kOthersCountOffset};

// An empty entry would match any text, because QString::contains accepts the empty string.
bool HoldsAny(const QString &text, const QVector<QString> &entries)
{
    for (const QString &e : entries) {
        if (text.contains(e))
            return true;
    }
    return false;
}
} // namespace

cSD30Filter::cSD30Filter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, kFilterSize) {}

cSD30Filter::Lists cSD30Filter::ReadLists(const quint8 *block, int size)
{
    Lists lists;
    // A missing or short block gives disabled lists, and with those every row passes.
    if (!block || size < kFilterSize)
        return lists;
    lists.enabled = block[kActiveOffset] != 0;
    QVector<QString> keys;
    for (const QString &e : Keys::Entries(block, size, kCommandList))
        keys.append(Keys::CommandKey(e));
    lists.commands = Keys::CommandKeys(keys);
    lists.responses = Keys::Entries(block, size, kResponseList);
    lists.data = Keys::Entries(block, size, kDataList);
    lists.errors = Keys::Entries(block, size, kErrorList);
    lists.others = Keys::Entries(block, size, kOthersList);
    return lists;
}

bool cSD30Filter::Passes(const Lists &lists, const QString &rowName, const QString &error)
{
    if (!lists.enabled)
        return true;
    // Data rows are indented by four blanks; without them "    Read, 512 bytes" is compared as
    // "Read, 512 bytes".
    const QString name = Keys::WithoutBlankPairs(rowName);
    if (lists.commands.HeldBy(name))
        return false;
    // Equality is needed here: a containment test would also hide longer names that include the
    // entry.
    for (const QString &e : lists.responses) {
        if (name == e)
            return false;
    }
    return !HoldsAny(name, lists.data) && !HoldsAny(error, lists.errors) && !HoldsAny(name, lists.others);
}

bool cSD30Filter::PrepareFilter()
{
    cProtocolFilter::PrepareFilter();
    m_lists.Take(*this);
    return true;
}

bool cSD30Filter::RecordPasses(const PAReportRecord &record) const
{
    // The shared pointer keeps these lists alive until the call returns.
    const std::shared_ptr<const Lists> lists = m_lists.Get(*this);
    if (!lists->enabled)
        return true;
    return Passes(*lists, record.values[EventField].toString(), record.values[ErrorField].toString());
}
