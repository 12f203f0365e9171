#include "protocol/core/ProtocolPageHelpers.h"

#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "protocol/core/ProtocolModuleTable.h"

#include <utility>

int DeviceChannelCount()
{
    const int slot = ProtocolModuleTable::CurrentDevice();
    int32_t pods = 0;
    int32_t perPod = 0;
    if (!DeviceLib::GetInfoWord(slot, int(DeviceInfoItem::PodCount), &pods) ||
        !DeviceLib::GetInfoWord(slot, int(DeviceInfoItem::ChannelsPerPod), &perPod) || pods <= 0 || perPod <= 0)
        return 0;
    return pods * perPod;
}

void OrderRange(int &a, int &b)
{
    if (a > b)
        std::swap(a, b);
}
