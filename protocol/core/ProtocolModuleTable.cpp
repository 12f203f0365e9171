#include "protocol/core/ProtocolModuleTable.h"

#include <QDebug>

#include <atomic>
#include <vector>

namespace {

constexpr int kFirstBaseId = 1;
constexpr int kLastBaseId = ProtocolModuleTable::kReportedIdOffset - 1;

std::vector<ProtocolModuleEntry> &Rows()
{
    static std::vector<ProtocolModuleEntry> rows;
    return rows;
}

std::atomic<bool> g_reportedIds{false};
std::atomic<int> g_currentDevice{0};

} // namespace

bool ProtocolModuleEntry::HasRequiredSlots() const
{
    return create && release && decode && buildConfigBlock && createSettingPage && createFilterPanel &&
           getParamBlock && loadParamBlock && paramData && paramOption && statRows && setOutputs &&
           getFilterBlock && loadFilterBlock && prepareFilter && recordPasses && codeName && writeBusDescriptor &&
           decoder && resetRun;
}

namespace ProtocolModuleTable {

bool Register(const ProtocolModuleEntry &entry)
{
    if (entry.protocolId < kFirstBaseId || entry.protocolId > kLastBaseId) {
        qWarning("Protocol module %d not registered: base ids run from %d to %d", entry.protocolId, kFirstBaseId,
                 kLastBaseId);
        return false;
    }
    if (!entry.HasRequiredSlots()) {
        qWarning("Protocol module %d not registered: a required entry point is missing", entry.protocolId);
        return false;
    }
    for (const ProtocolModuleEntry &row : Rows()) {
        if (row.protocolId == entry.protocolId) {
            qWarning("Protocol module %d not registered: the id is taken", entry.protocolId);
            return false;
        }
    }
    Rows().push_back(entry);
    return true;
}

int RowCount()
{
    return int(Rows().size());
}

const ProtocolModuleEntry *RowAt(int row)
{
    return row >= 0 && row < RowCount() ? &Rows()[size_t(row)] : nullptr;
}

int ActiveIdAt(int row)
{
    const ProtocolModuleEntry *entry = RowAt(row);
    if (!entry)
        return 0;
    return entry->protocolId + (UsesReportedIds() ? kReportedIdOffset : 0);
}

int FindActive(int id)
{
    for (int row = 0; row < RowCount(); ++row) {
        if (ActiveIdAt(row) == id)
            return row;
    }
    return -1;
}

QVector<int> ActiveIds()
{
    QVector<int> ids;
    for (int row = 0; row < RowCount(); ++row)
        ids.append(ActiveIdAt(row));
    return ids;
}

void UseReportedIds()
{
    g_reportedIds = true;
}

bool UsesReportedIds()
{
    return g_reportedIds;
}

int TableMode()
{
    return UsesReportedIds() ? kSelectedMode : kStartUpMode;
}

void SetCurrentDevice(int slot)
{
    g_currentDevice = slot;
}

int CurrentDevice()
{
    return g_currentDevice;
}

void RestoreStartUpState()
{
    Rows().clear();
    g_reportedIds = false;
    g_currentDevice = 0;
}

} // namespace ProtocolModuleTable
