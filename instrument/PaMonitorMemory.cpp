/*
 * Models a capture as a stretch [from, to) of a stream that is skipped through, not stored. Arm
 * sets the sizes and opens the capture stream; Poll lets Take move the stretch on by one step;
 * Finish or Stop ends the watch. Read makes a second stream, skips it to `from` and copies the
 * bytes out, so the factory must yield the same data each time it is called. Positions are byte
 * offsets from the stream's start.
 */
#include "instrument/PaMonitorMemory.h"

#include "device/core/FirmwareInfoBlock.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint64_t kMinimumStep = 4096;
constexpr uint64_t kPiece = 65536; // the watch looks for the trigger piece by piece
constexpr uint64_t kPointerSteps = 65536;
constexpr int32_t kOverrunExtra = 4096;
constexpr uint32_t kHeaderOffset512 = 512;
} // namespace

void PaMonitorMemory::Arm(StreamFactory make, const Setting &value, const PaTraffic &description)
{
    factory = std::move(make);
    setting = value;
    // Rounded down to whole 32-bit words and at least one word, which also keeps the division in
    // FillStatus from having a zero divisor.
    setting.memoryBytes = std::max<uint64_t>(setting.memoryBytes & ~uint64_t(3), 4);
    traffic = description;
    capture = factory ? factory() : nullptr;
    transfer.reset();
    // Example: 1 MiB of memory gives steps of 131,072 bytes; 16 KiB would give 2,048 and is raised
    // to 4,096.
    step = description.monitorStep ? description.monitorStep : std::max(kMinimumStep, setting.memoryBytes / 8);
    step &= ~uint64_t(3);
    const int percent = std::max(0, std::min(setting.triggerPercent, 100));
    preBytes = (setting.memoryBytes * uint64_t(percent) / 100) & ~uint64_t(3);
    from = to = 0;
    armed = true;
    triggered = false;
    stopped = false;
    finishing = false;
    halted = false;
    chunks = sent = 0;
    headerSent = false;
}

// Waiting and filling share one budget: when the trigger turns up in a piece, the loop goes on to
// fill with what is left. A Skip that brings nothing ends the call, or the loop would spin.
void PaMonitorMemory::Take(uint64_t budget)
{
    while (budget > 0 && !stopped && capture) {
        if (setting.triggerArmed && !triggered) {
            const uint64_t n = capture->Skip(size_t(std::min(budget, kPiece)));
            if (n == 0)
                break;
            uint64_t at = 0;
            // The piece just skipped is searched before `to` moves past it. With preBytes 4,000
            // and a trigger at 10,000, `from` becomes 6,000; a trigger earlier than preBytes
            // leaves it at 0.
            if (capture->FirstTrigger(to, to + n, &at)) {
                triggered = true;
                from = std::max(from, at > preBytes ? at - preBytes : 0);
            }
            to += n;
            // Until the trigger comes, the start follows the end, so no more than preBytes are
            // held.
            if (!triggered && to - from > preBytes)
                from = to - preBytes;
            budget -= n;
        } else {
            // The inner min keeps the unsigned subtraction from wrapping.
            const uint64_t room = setting.memoryBytes - std::min(setting.memoryBytes, to - from);
            const uint64_t n = room ? capture->Skip(size_t(std::min(budget, room))) : 0;
            to += n;
            budget -= std::min(budget, n);
            if (n == 0)
                break;
        }
        if (to - from >= setting.memoryBytes) {
            // The post-trigger part of the last piece may overfill: the
            // memory ends where it is full.
            to = from + setting.memoryBytes;
            stopped = true;
        }
    }
    // After Finish the filling may still run; the stream's end then completes the run though the
    // memory is not full.
    if (finishing && capture && capture->Ended())
        stopped = true;
}

void PaMonitorMemory::Poll()
{
    if (armed && !stopped)
        Take(step);
}

void PaMonitorMemory::Finish()
{
    finishing = true;
    // The held stretch stays, and later polls fill the rest as after a real trigger.
    if (setting.triggerArmed && !triggered)
        triggered = true;
    // Without a trigger condition the device ends with what it holds; a
    // stream that has ended brings nothing more either.
    if (!setting.triggerArmed || (capture && capture->Ended()))
        stopped = true;
}

void PaMonitorMemory::FillStatus(FirmwareInfoBlock &status) const
{
    const uint64_t captured = to - from;
    status.FillUnits = uint32_t(captured / 16);
    const uint64_t device = std::max<uint64_t>(setting.deviceMemoryBytes, setting.memoryBytes);
    // Half the device memory gives 32,768. A full one would give 65,536, which wraps to 0 in 16
    // bits, hence the clamp to 65,535.
    status.WritePointer = uint16_t(std::min<uint64_t>(kPointerSteps - 1, captured * kPointerSteps / device));
    status.ReadPointer = 0;
    status.Flags = stopped ? FirmwareInfoBlock::kCaptureComplete : 0;
    status.CaptureState = triggered ? FirmwareInfoBlock::kTriggered : 0;
}

int32_t PaMonitorMemory::Read(uint8_t *buffer, uint32_t length, bool *loseDevice)
{
    if (!buffer || length == 0 || !armed)
        return 0;
    // Counted from 1 and before the faults are tested. A negative read returns before header or
    // data move on, so the next call resumes at the same place.
    ++chunks;
    for (const PaFault &fault : traffic.faults) {
        if (fault.kind == PaFault::Kind::LaReadNegative && fault.chunk == chunks)
            return -1;
    }
    uint32_t written = 0;
    if (!headerSent) {
        // The first chunk: the firmware block, then the data.
        const uint32_t offset = setting.headerAt512 ? kHeaderOffset512 : 0;
        const uint32_t header = offset + uint32_t(FirmwareInfoBlock::kSize);
        FirmwareInfoBlock block{};
        if (!traffic.Fault(PaFault::Kind::LaReadNoSignature)) {
            for (uint32_t &word : block.Signature)
                word = FirmwareInfoBlock::kSignature;
        }
        FillStatus(block);
        std::memset(buffer, 0, std::min(length, header));
        if (length > offset)
            std::memcpy(buffer + offset, &block, std::min<size_t>(length - offset, sizeof(block)));
        written = std::min(length, header);
        headerSent = true;
        transfer = factory ? factory() : nullptr;
        if (transfer)
            transfer->Skip(size_t(from));
    }
    // Zero once the captured bytes are handed out, which makes the call return 0.
    uint64_t want = std::min<uint64_t>(length - written, (to - from) - sent);
    for (const PaFault &fault : traffic.faults) {
        if (fault.kind == PaFault::Kind::LoseDevice && fault.at > 0 && sent + want >= fault.at) {
            // Cuts the data exactly at the fault: with 4,096 sent, 4,096 wanted and a loss at
            // 6,000, 1,904 bytes go out. Later calls get none.
            want = fault.at > sent ? fault.at - sent : 0;
            if (loseDevice)
                *loseDevice = true;
        }
    }
    const size_t n = transfer && want ? transfer->Read(buffer + written, size_t(want)) : 0;
    // Data bytes alone, without the header, so `sent` matches the transfer stream's distance from
    // `from`.
    sent += n;
    written += uint32_t(n);
    for (const PaFault &fault : traffic.faults) {
        // Inflates the returned count alone; nothing is written to the buffer beyond `written`.
        if (fault.kind == PaFault::Kind::LaReadOverrun && fault.chunk == chunks)
            return int32_t(written) + kOverrunExtra;
    }
    return int32_t(written);
}
