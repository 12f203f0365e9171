#pragma once

#include "device/core/DeviceRecord.h"

#include <QObject>
#include <QString>

// The list of connected instruments that the start-up sequence shows and the
// main window hands to new pages. Positions keep the library's list indices:
// when the record at index 1 of 3 cannot be read, the count is 2 and
// positions 0 and 2 hold records.
class cDeviceManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxDevices = 10;

    explicit cDeviceManager(QObject *parent = nullptr);

    // Lists the real devices (none in demo mode), at most ten; returns the
    // number of records read, or the library's count when it is 0 or less.
    int queryDevices();
    bool GetSerial(int i, QString &out) const;
    // Serial of record 0 when the count is not negative; always returns 0.
    int GetFirstSerial(QString &out) const;

    int Count() const { return count; }
    // The highest index whose record was read, 0 when none.
    int SelectedIndex() const { return selectedIndex; }
    // The first position whose record was read and whose device neither a
    // page nor another program holds (the library's in-use answer, asked
    // now); -1 when every listed device is taken.
    int FirstFreeIndex() const;
    // Record at list position i (0 to 9); zeroed where nothing was read.
    const DeviceRecord &Record(int i) const;

private:
    int count = 0;
    int selectedIndex = 0;
    DeviceRecord records[kMaxDevices] = {};
    bool read[kMaxDevices] = {};
};
