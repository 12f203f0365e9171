#pragma once

#include "StandInControl.h"

#include "device/core/DeviceLib.h"

#include <QObject>

// The base of a suite whose tests run pages on the instrument stand-in: the
// stand-in is checked before the first test and the device binding is put
// back after the last, so the next suite starts on a fresh one.
class StandInSuite : public QObject
{
    Q_OBJECT

protected:
    StandInControl standIn;
    // The device slot of the last capture.
    int slot = DeviceLib::kNoSlot;

private slots:
    void initTestCase();
    void cleanupTestCase();
};
