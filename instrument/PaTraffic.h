#pragma once

// The protocol-analyzer part of a traffic description: what the firmware
// records of the stand-in's PA runs carry (read queue and monitor memory).
// Its lines sit in the same text as the channel sources (TrafficDescription),
// whose levels the data records carry above the protocol's line bit. A bus
// the description names no source of runs its own short exchange instead
// (PaFrameRenderer::DefaultTraffic), so a device without a settings file,
// or a demo model, still shows packets.
//
//   pa-<bus> NAME rate=<bit/s> frames="<frame>; <frame>" [gap=min-max]
//            [repeat=n] [start=t] [device=n] [<bus key>=v ...]
//       One source of bus traffic. <bus> names a frame renderer
//       (PaFrameRenderer; "testbus" for TestBus, "i2c", "spi", "uart",
//       "modbus", "pwm", "sd", "emmc", "uhs2", "nand"). A bus described by keys alone (PWM) may leave
//       out frames and rate (PaFrameRenderer::DefaultFrames, DefaultBitRate). The frames follow each other in order, `gap` idle bit
//       times apart (seeded, default 0); `repeat` runs the list n times
//       (default 1, 0: without end); the first frame starts `start` bit
//       times into the run; `device` keeps the source to the n-th
//       simulated device (default: every device); a bus may take keys of
//       its own (PaFrameRenderer::BusKey).
//       A frame is tokens separated by blanks:
//         HH        a byte, two hex digits; "HH:eN" sets its record's error
//                   code N (the renderer puts it into its record; a bus
//                   whose records carry none refuses the line)
//         letters   a marker of the bus (the renderer says which)
//         bus forms of a byte, where the bus knows them:
//                   "HH!" a flagged byte (I2C: not acknowledged),
//                   "HH/HH" a second byte beside it (SPI: SDI/SDO),
//                   "...xN" the byte (or pair) sent N times
//       e.g. pa-i2c BUS rate=100000 frames="S A0 10 55 P; S A1! P; S F6 34 Sr F7 DA DB P"
//            (S start, Sr repeated start, P stop) and
//            pa-spi S rate=10000000 frames="F 41/00 42/FF; F 43/10" (F frame start)
//         raw=0x…   one firmware word exactly as given
//         junk=n    n seeded random words
//         status[=v]  analog1=v  analog2=v  twobyte=v
//                   a special record of kind 1, 2, 3 or 4, 12-bit value
//         special=k:v   a special record of any kind k (0 to 15)
//         empty     an empty data record (data word 0)
//         lost      the next record carries the overflow bit
//         idle=n    n bit times without records
//         trigger   the monitor's trigger condition holds on the next record
//         cut       the stream ends here
//   pa-records n       the stream ends after n records (time words aside)
//   pa-blocks min-max  queue blocks of seeded lengths, min to max bytes in
//                      whole words (default: the queue's block size)
//   pa-pace n          the device produces n bytes per second and the queue
//                      holds what it has produced (default 0: full speed)
//   pa-monitor step=n  bytes of stream the monitor's device memory takes per
//                      firmware-information read (default memory / 8)
//   pa-fault <kind> [block=n] [count=n] [bytes=n] [at=n] [chunk=n]
//       A fault of the read queue or the monitor transfer (PaFault).
//   pa-status W:R[:full] W:R[:full] ...
//       The status block (information item 12) of a read-queue run, poll by
//       poll: the n-th item-12 read while the device runs reports the n-th
//       entry's write and read positions (0 to 65535, in 1/65,536 of the
//       device buffer) and, with ":full", the full bit (byte 48 bit 0);
//       past the last entry the last one stays. Once the device has stopped
//       the queue's own figures come back (so a drain ends). Without the
//       line item 12 shows the queue's buffer as it is.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PaToken
{
    enum class Kind
    {
        Byte,
        Marker,
        Raw,
        Junk,
        Special,
        Empty,
        Lost,
        Idle,
        Trigger,
        Cut,
    };

    // Whether the bus renderer draws this token (bytes and markers); the
    // stream writes every other kind itself.
    bool IsBusToken() const { return kind == Kind::Byte || kind == Kind::Marker; }

    Kind kind = Kind::Byte;
    uint32_t value = 0; // byte, raw word, junk count, special value or idle bit times
    int errorCode = 0;  // ":eN" of a byte
    // A bus's own byte forms (PaFrameRenderer::ParseBusToken): a second
    // byte sent beside the first (SPI's SDO), a flag of the byte (I2C's
    // NACK) and the number of times the byte is sent.
    uint32_t second = 0;
    bool flagged = false;
    uint32_t repeat = 1;
    int specialKind = 0;
    std::string marker;
};

struct PaFrame
{
    std::vector<PaToken> tokens;
};

struct PaSource
{
    std::string bus;
    std::string name;
    uint64_t bitRate = 0;
    std::vector<PaFrame> frames;
    uint64_t gapMin = 0;
    uint64_t gapMax = 0;
    uint64_t repeat = 1; // 0: without end
    uint64_t start = 0;  // bit times
    int device = -1;     // -1: every device
    // Keys of the bus's own (PaFrameRenderer::BusKey), in line order.
    std::vector<std::pair<std::string, std::string>> busKeys;
};

struct PaFault
{
    enum class Kind
    {
        OddLength,      // block n: 1 to 3 bytes beyond its whole words (no stream bytes)
        LongBlock,      // block n: 64 bytes beyond the block size (only the block size is there)
        NegativeLength, // block n: length -4, nothing taken
        NullBlock,      // block n: null address with a block's length, nothing taken
        Drop,           // blocks n to n + count - 1 of the stream never arrive
        FullBuffer,     // from block n: the device buffer is full and the device stopped
        LoseDevice,     // the device vanishes at block n, or after `at` bytes of laRead
        LaReadOverrun,  // laRead chunk n reports 4,096 bytes more than asked
        LaReadNegative, // laRead chunk n returns -1
        LaReadNoSignature, // the first laRead chunk's firmware block lacks its signature
    };

    Kind kind = Kind::OddLength;
    uint64_t block = 1; // 1-based count of queue reads that deliver
    uint64_t count = 1;
    uint64_t bytes = 1;
    uint64_t at = 0;    // LoseDevice: laRead bytes; 0: use `block`
    uint64_t chunk = 1; // 1-based laRead call
};

// One scripted answer of information item 12 ("pa-status").
struct PaStatusPoll
{
    uint16_t write = 0;
    uint16_t read = 0;
    bool full = false;
};

class PaFrameRenderer;

// The frames of a quoted frames= value in a bus's token form (the channel
// traffic's serial lines take them too); throws TrafficLineError.
std::vector<PaFrame> PaFramesOf(const std::string &quoted, const PaFrameRenderer &renderer);

struct PaTraffic
{
    std::vector<PaSource> sources;
    uint64_t recordLimit = 0; // 0: none
    uint64_t blockMin = 0;    // 0: the queue's block size
    uint64_t blockMax = 0;
    uint64_t pace = 0; // bytes per second; 0: full speed
    uint64_t monitorStep = 0;
    std::vector<PaFault> faults;
    std::vector<PaStatusPoll> statusPolls;

    bool Empty() const { return sources.empty(); }
    // The first fault of a kind, or null.
    const PaFault *Fault(PaFault::Kind kind) const;

    // Whether the line's first token belongs here.
    static bool IsPaLine(const std::string &first) { return first.compare(0, 3, "pa-") == 0; }
    // Takes one tokenized "pa-" line; false with the reason when it is
    // malformed (the traffic is then left as it was).
    bool ParseLine(const std::vector<std::string> &tokens, std::string *error);
};
