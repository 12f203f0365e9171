#pragma once

// A page double for the device dialog, the page base and the waveform area:
// the base's fields and status labels, a sample rate, and a count of what was
// asked of it.

#include "lapage/ui/VirtualSubWindow.h"

#include <QLabel>

class FakePage : public VirtualSubWindow
{
public:
    explicit FakePage(int kind = LogicAnalyzerPage, bool withLabels = true)
    {
        iPageKind = kind;
        if (withLabels) {
            pConnectionLabel = new QLabel(this);
            pDeviceLabel = new QLabel(this);
        }
    }
    bool OnDeviceSelected() override
    {
        ++devicesSelected;
        return true;
    }
    void on_ChechVMConnect() override { ++connectionChecks; }
    qint64 GetSampleRate() const override { return sampleRate; }

    QLabel *ConnectionLabel() const { return pConnectionLabel; }
    QLabel *DeviceLabel() const { return pDeviceLabel; }

    int devicesSelected = 0;
    int connectionChecks = 0;
    qint64 sampleRate = 0; // Hz
};
