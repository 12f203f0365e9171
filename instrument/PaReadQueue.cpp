#include "instrument/PaReadQueue.h"

#include "device/core/FirmwareInfoBlock.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kKiB = 1024;
constexpr int kBlocksAhead = 2;
constexpr uint64_t kLongBlockExtra = 64;
constexpr uint8_t kTailByte = 0xEE;
constexpr uint64_t kPointerSteps = 65536;

uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
} // namespace

size_t PaReadQueue::BlockBytes(int32_t size)
{
    if (size <= 0)
        return 0;
    return size < int32_t(kKiB) ? size_t(size) * kKiB : size_t(size);
}

void PaReadQueue::Open(std::unique_ptr<PaStream> newStream, const PaTraffic &description, uint64_t seed,
                       int32_t blockCount, int32_t blockSize)
{
    stream = std::move(newStream);
    traffic = description;
    rng = Mix(seed ^ 0x5155455545ull);
    blockBytes = std::max<size_t>(4, BlockBytes(blockSize) & ~size_t(3));
    capacity = std::max<uint64_t>(blockBytes, uint64_t(std::max(1, blockCount)) * blockBytes);
    consumed = delivered = reads = statusPolls = 0;
    stopped = fullBuffer = lostPending = false;
    drainLeft = 0;
    opened = Clock::now();
}

uint64_t PaReadQueue::Produced()
{
    if (traffic.pace == 0)
        return consumed + (stopped || fullBuffer ? drainLeft : uint64_t(kBlocksAhead) * blockBytes);
    const Clock::time_point now = stopped ? stoppedAt : Clock::now();
    const double seconds = std::chrono::duration<double>(now - opened).count();
    return uint64_t(seconds * double(traffic.pace)) & ~uint64_t(3);
}

uint64_t PaReadQueue::Held()
{
    if (!stream)
        return 0;
    const uint64_t produced = Produced();
    if (traffic.pace != 0 && produced > consumed + capacity) {
        // The buffer ran over: the oldest data are gone.
        const uint64_t lost = produced - consumed - capacity;
        consumed += stream->Skip(size_t(lost));
        if (lost > 0)
            lostPending = true;
    }
    return produced > consumed ? produced - consumed : 0;
}

uint64_t PaReadQueue::NextLength()
{
    if (traffic.blockMin == 0)
        return blockBytes;
    const uint64_t high = std::max(traffic.blockMin, traffic.blockMax);
    rng = Mix(rng);
    const uint64_t length = traffic.blockMin + rng % (high - traffic.blockMin + 1);
    return std::max<uint64_t>(4, std::min<uint64_t>(length, blockBytes)) & ~uint64_t(3);
}

void PaReadQueue::MarkLost(std::vector<uint8_t> &bytes)
{
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        if (bytes[i + 3] & 0x80)
            continue; // a time word
        bytes[i + 3] |= 0x40;
        return;
    }
}

PaReadQueue::Delivery PaReadQueue::Next(std::vector<uint8_t> &storage)
{
    Delivery delivery;
    if (!stream || stream->Ended())
        return delivery;
    const uint64_t held = Held();
    if (held == 0)
        return delivery;
    ++reads;
    const auto faultHere = [&](PaFault::Kind kind) {
        for (const PaFault &fault : traffic.faults) {
            // A device lost by bytes belongs to the monitor's transfer.
            if (fault.kind == kind && fault.block == reads && fault.at == 0)
                return &fault;
        }
        return static_cast<const PaFault *>(nullptr);
    };
    if (faultHere(PaFault::Kind::LoseDevice)) {
        delivery.loseDevice = true;
        return delivery;
    }
    if (faultHere(PaFault::Kind::FullBuffer) && !fullBuffer) {
        fullBuffer = true;
        drainLeft = uint64_t(kBlocksAhead) * blockBytes;
    }
    if (faultHere(PaFault::Kind::NegativeLength)) {
        storage.assign(4, kTailByte);
        delivery.block = storage.data();
        delivery.length = -4;
        return delivery;
    }
    if (faultHere(PaFault::Kind::NullBlock)) {
        delivery.length = int32_t(blockBytes);
        return delivery;
    }
    if (const PaFault *drop = faultHere(PaFault::Kind::Drop)) {
        for (uint64_t i = 0; i < drop->count; ++i)
            consumed += stream->Skip(blockBytes);
        lostPending = true;
    }
    const PaFault *longBlock = faultHere(PaFault::Kind::LongBlock);
    uint64_t length = longBlock ? blockBytes : NextLength();
    length = std::min<uint64_t>(length, std::max<uint64_t>(4, Held()));
    if (fullBuffer || stopped)
        length = std::min(length, drainLeft);
    storage.resize(size_t(length));
    const size_t n = stream->Read(storage.data(), size_t(length));
    storage.resize(n);
    consumed += n;
    delivered += n;
    if (fullBuffer || stopped)
        drainLeft -= std::min<uint64_t>(drainLeft, n);
    if (n == 0)
        return Delivery();
    if (lostPending) {
        MarkLost(storage);
        lostPending = false;
    }
    delivery.length = int32_t(n);
    if (longBlock)
        delivery.length = int32_t(n + kLongBlockExtra);
    if (const PaFault *odd = faultHere(PaFault::Kind::OddLength)) {
        // Bytes beyond the whole words that are no part of the stream.
        storage.insert(storage.end(), size_t(odd->bytes), kTailByte);
        delivery.length = int32_t(n + odd->bytes);
    }
    delivery.block = storage.data();
    return delivery;
}

void PaReadQueue::Stop()
{
    if (stopped)
        return;
    if (traffic.pace == 0)
        drainLeft = fullBuffer ? drainLeft : uint64_t(kBlocksAhead) * blockBytes;
    stoppedAt = Clock::now();
    stopped = true;
    if (traffic.pace != 0)
        drainLeft = Held();
}

void PaReadQueue::FillStatus(FirmwareInfoBlock &status, bool statusPoll)
{
    if (statusPoll && !stopped && !fullBuffer && !traffic.statusPolls.empty()) {
        const size_t last = traffic.statusPolls.size() - 1;
        const PaStatusPoll &poll = traffic.statusPolls[size_t(std::min<uint64_t>(statusPolls++, last))];
        status.WritePointer = poll.write;
        status.ReadPointer = poll.read;
        status.Flags = poll.full ? FirmwareInfoBlock::kCaptureComplete : 0;
        status.FillUnits = uint32_t(std::min<uint64_t>(Held(), capacity - 4) / 16);
        return;
    }
    const uint64_t held = fullBuffer ? capacity - 4 : std::min(Held(), capacity - 4);
    const uint64_t read = consumed % capacity;
    const uint64_t write = (consumed + held) % capacity;
    status.ReadPointer = uint16_t(read * kPointerSteps / capacity);
    status.WritePointer = uint16_t(write * kPointerSteps / capacity);
    status.Flags = (stopped || fullBuffer) ? FirmwareInfoBlock::kCaptureComplete : 0;
    status.FillUnits = uint32_t(held / 16);
}
