#pragma once

// Item numbers and buffer layouts of the device runtime library's two
// information queries, shared by the binding, the pages and the instrument
// stand-in. All words are little-endian.

#include <cstdint>

// A device's connection, model information item 5 (the page keeps it with
// its file).
enum UsbType : int32_t
{
    UsbUnknown = 0, // also every demo model
    Usb11 = 1,
    Usb20 = 2,
    Usb30 = 3,
};

// paDevGetModelInfo(index, item, buffer, productLine): one listed device.
enum class ModelInfoItem : int32_t
{
    ModelName = 3,    // text, 16 bytes
    SerialNumber = 4, // text, 32 bytes
    UsbType = 5,      // int32: 0 unknown, 1 USB 1.1, 2 USB 2.0, 3 USB 3.0
    Info13 = 13,      // int32
    ModelNumber = 18, // uint32
};

// paGetInfo(slot, item, buffer): the device bound to a slot. Where an item
// takes an input, it is the buffer's first int32.
enum class DeviceInfoItem : int32_t
{
    ProtocolCount = 1,        // int32
    ProtocolEntry = 2,        // in: index; out: name and id (DeviceInfoLayout)
    ModelName = 3,            // text, 16 bytes
    PodCount = 6,             // int32
    ChannelsPerPod = 7,       // int32
    MemoryMiB = 8,            // int32
    MaxRate100MHz = 9,        // int32, highest sample rate in units of 100 MHz
    ChannelLimitForRate = 10, // in: rate in MHz; out: int32, negative = same limit for both
    StatusBlock = 12,         // up to 992 bytes, starts like FirmwareInfoBlock
    Info13 = 13,              // int32
    ProbeTypes = 14,          // 160 bytes; uint16 probe type of pods 0 to 3 (0 = none)
    ProbeGroups = 15,         // in: probe type; out: four groups (DeviceInfoLayout)
    SecondProtocolCount = 16,
    SecondProtocolEntry = 17,
    Info19 = 19, // int32
    ExtraProtocolCount = 20,
    ExtraProtocolEntry = 21,
    MemoryText = 22, // text, 64 bytes
};

namespace DeviceInfoLayout {
// Every paGetInfo buffer is at least this large; no item writes more.
constexpr int kBufferSize = 1024;
constexpr int kStatusBlockSize = 992;
constexpr int kProbeTypesSize = 160;

constexpr int kModelNameSize = 16;
constexpr int kSerialNumberSize = 32;
constexpr int kMemoryTextSize = 64;

// Protocol list entry (items 2, 17, 21).
constexpr int kProtocolNameOffset = 4;
constexpr int kProtocolNameSize = 16;
constexpr int kProtocolIdOffset = 20;
constexpr int kProtocolEntrySize = 24;

// Channel groups of a probe type (item 15): four groups of 28 bytes, each with
// an unaligned uint32 channel count at byte 5 and the first channel at byte 9.
constexpr int kProbeGroupCount = 4;
constexpr int kProbeGroupSize = 28;
constexpr int kProbeGroupChannelCountOffset = 5;
constexpr int kProbeGroupFirstChannelOffset = 9;
} // namespace DeviceInfoLayout
