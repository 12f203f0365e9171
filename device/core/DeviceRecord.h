#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// The description of one listed device, copied by value. DeviceLib fills it;
// the texts always hold their terminator within the field.
struct DeviceRecord
{
    char ModelName[16];    // model information item 3, or the demo model's name
    char SerialNumber[32]; // model information item 4; empty for a demo model
    int32_t DeviceId;      // paDevQueryID(index); minus the demo model number for a demo model
    uint32_t ModelNumber;  // model information item 18; the demo model number for a demo model
    int32_t Status;        // set by the device selection dialog: 1 in use or just connected, else 0
    int32_t ModelInfo5;    // model information item 5 (USB type); 0 for a demo model
    int32_t ModelInfo13;   // model information item 13; left as it was for a demo model

    bool IsDemo() const { return DeviceId < 0; }
    QString ModelNameText() const;
    QString SerialText() const;
};

static_assert(sizeof(DeviceRecord) == 68, "DeviceRecord size");
static_assert(offsetof(DeviceRecord, SerialNumber) == 16, "SerialNumber offset");
static_assert(offsetof(DeviceRecord, DeviceId) == 48, "DeviceId offset");
static_assert(offsetof(DeviceRecord, ModelNumber) == 52, "ModelNumber offset");
static_assert(offsetof(DeviceRecord, Status) == 56, "Status offset");
static_assert(offsetof(DeviceRecord, ModelInfo5) == 60, "ModelInfo5 offset");
static_assert(offsetof(DeviceRecord, ModelInfo13) == 64, "ModelInfo13 offset");
