/*
 * Reads the library's device list into fixed slots and answers questions about serials and free
 * devices from that stored copy; only the in-use check in FirstFreeIndex() asks the library again.
 * queryDevices() has to run first, as it fills what the other methods read.
 */
#include "device/core/cDeviceManager.h"

#include "device/core/DeviceLib.h"

#include <QtGlobal>

cDeviceManager::cDeviceManager(QObject *parent) : QObject(parent) {}

int cDeviceManager::queryDevices()
{
    selectedIndex = 0;
    const int listed = DeviceLib::QueryDeviceCount();
    if (listed <= 0) {
        count = listed;
        return listed;
    }
    // Starts from the listed number, cut to 10, and loses one for each failed read: 12 listed with
    // one unreadable gives 9.
    count = qMin(listed, kMaxDevices);
    for (int i = 0; i < kMaxDevices; ++i)
        read[i] = false;
    for (int i = 0; i < listed && i < kMaxDevices; ++i) {
        records[i] = DeviceRecord{};
        read[i] = DeviceLib::GetDeviceRecord(i, &records[i], DeviceLib::ProductLine());
        if (read[i])
            selectedIndex = i;
        else
            --count;
    }
    return count;
}

int cDeviceManager::FirstFreeIndex() const
{
    for (int i = 0; i < kMaxDevices; ++i) {
        if (read[i] && !DeviceLib::paIsDevUsed(records[i].DeviceId))
            return i;
    }
    return -1;
}

bool cDeviceManager::GetSerial(int i, QString &out) const
{
    if (i < 0 || i >= kMaxDevices || i > count)
        return false;
    out = records[i].SerialText();
    return true;
}

int cDeviceManager::GetFirstSerial(QString &out) const
{
    if (count >= 0)
        out = records[0].SerialText();
    return 0;
}

const DeviceRecord &cDeviceManager::Record(int i) const
{
    static const DeviceRecord empty{};
    if (i < 0 || i >= kMaxDevices)
        return empty;
    return records[i];
}
