#pragma once

// The 1024-byte information block the instrument returns through
// laReadFWInfo. The device may deliver the valid copy in the second half
// (bytes 512 to 1023). The status block of paGetInfo item 12 begins with the
// same fields.

#include <cstddef>
#include <cstdint>

struct FirmwareInfoBlock
{
    static constexpr uint32_t kSignature = 0x96946217u;
    static constexpr int kSignatureWords = 8;
    static constexpr int kSize = 1024;
    static constexpr int kHalf = 512;

    // CaptureState bits.
    static constexpr uint32_t kWaitingForTrigger = 1u << 16;
    static constexpr uint32_t kTriggered = 1u << 18;
    // Flags bits.
    static constexpr uint32_t kCaptureComplete = 1u << 0;
    // HardwareStatus bits.
    static constexpr uint8_t kDdrTestPassed = 0x20;
    static constexpr uint8_t kReferenceClock = 0x40; // clear: the internal clock

    uint32_t Signature[kSignatureWords]; // each kSignature when valid
    uint8_t Reserved0[8];
    uint32_t FillUnits;    // captured data so far, in 16-byte units
    uint16_t WritePointer; // device memory write pointer, 1/65536 of the memory
    uint16_t ReadPointer;  // device memory read pointer, same unit
    uint32_t Flags;        // bit 0: capture complete, the device has stopped
    uint8_t Reserved1[4];
    // bits 0-7: trigger fine offset B; bits 8-15: fine offset A (in rate-factor
    // steps); bit 16 waiting for the trigger; bit 18 triggered (post-trigger).
    uint32_t CaptureState;
    uint8_t Reserved2[28];
    uint8_t HardwareStatus; // byte 88
    uint8_t Rest[kSize - 89];

    bool HasSignature() const
    {
        for (uint32_t word : Signature) {
            if (word != kSignature)
                return false;
        }
        return true;
    }
};

static_assert(sizeof(FirmwareInfoBlock) == FirmwareInfoBlock::kSize, "firmware block size");
static_assert(offsetof(FirmwareInfoBlock, FillUnits) == 40, "fill offset");
static_assert(offsetof(FirmwareInfoBlock, WritePointer) == 44, "write pointer offset");
static_assert(offsetof(FirmwareInfoBlock, ReadPointer) == 46, "read pointer offset");
static_assert(offsetof(FirmwareInfoBlock, Flags) == 48, "flags offset");
static_assert(offsetof(FirmwareInfoBlock, CaptureState) == 56, "capture state offset");
static_assert(offsetof(FirmwareInfoBlock, HardwareStatus) == 88, "hardware status offset");
