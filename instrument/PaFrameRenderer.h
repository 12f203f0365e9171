#pragma once

// How the firmware of one bus turns bus content into data records: the
// hook every bus form of the stand-in's PA traffic implements once
// (TestBus here; each protocol module's issue adds its bus). A renderer sees
// runs of bus tokens (bytes and markers, in frame order, between the common
// tokens that the stream writes itself) and makes their data records; the
// record writer adds ticks, levels and word layout.
//
// Adding a bus: a class beside PaTestBusFrames, one row in
// PaFrameRenderers.cpp ("pa-<bus>" lines then reach it), the reported
// protocol ids it draws (a [device] protocol line may also name the bus)
// and the exchange its runs carry by default (DefaultTraffic).

#include "instrument/PaTraffic.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The tick at which a bit time falls, for a bus of `bitRate` bit times per
// second whose records have `tickRate` ticks per second; exact in 64 bits
// (the remainder is below the bit rate).
inline uint64_t PaBitTick(uint64_t bit, uint64_t bitRate, uint64_t tickRate)
{
    return bit / bitRate * tickRate + (bit % bitRate) * tickRate / bitRate;
}

// One data record of a frame: its protocol bits (below the line bit) and
// the bus time it takes, in bit times; the record is stamped at its end.
// `deviceFlag` sets the word's bit 30, the firmware's own mark on the
// record (eMMC: its trigger condition held); the decoders that do not read
// it as theirs count it as data lost before the record.
struct PaBusRecord
{
    uint32_t data = 0;
    uint64_t bits = 0;
    bool deviceFlag = false;
    // The monitor's trigger condition holds on this record (a bus whose
    // firmware matches the kept block's conditions itself, as "trigger"
    // marks a record of any bus).
    bool trigger = false;
};

// What a run of bus tokens is rendered with: a seed of its own (for the
// equivalent encodings a bus may choose between) and the configuration
// block of the run (empty when none was judged).
struct PaRenderContext
{
    uint64_t seed = 0;
    const std::vector<uint8_t> *config = nullptr;
    // The source's own keys (PaFrameRenderer::BusKey), in line order.
    const std::vector<std::pair<std::string, std::string>> *busKeys = nullptr;
    // Where the run starts, in bit times since the stream's start (a bus
    // whose records follow a clock of their own, as PWM's levels do).
    uint64_t bit = 0;
    // The source's bit rate and the records' tick rate (0: not known, as
    // when a test renders without a stream).
    uint64_t bitRate = 0;
    uint64_t tickRate = 0;
    // What the bus keeps from one run of its source to the next (a bus
    // whose tokens refer to earlier ones); empty at the source's start,
    // null when the caller keeps nothing.
    std::vector<uint64_t> *carry = nullptr;

    // The tick of a bit time of the stream; without rates the bit itself.
    uint64_t Tick(uint64_t streamBit) const
    {
        return bitRate && tickRate ? PaBitTick(streamBit, bitRate, tickRate) : streamBit;
    }
};

class PaFrameRenderer
{
public:
    virtual ~PaFrameRenderer() = default;

    // The <bus> of "pa-<bus>" lines.
    virtual const char *Bus() const = 0;
    // The reported protocol ids whose runs this bus form draws.
    virtual bool DrawsProtocol(uint32_t reportedId) const = 0;
    virtual bool IsMarker(const std::string &token) const = 0;
    // A bus token of the bus's own form (beyond "HH", "HH:eN" and the
    // markers): true with the token filled; false when the text is not one.
    virtual bool ParseBusToken(const std::string &text, PaToken *token) const
    {
        (void)text;
        (void)token;
        return false;
    }
    // Why a frame token the bus does not read is refused (a text of the
    // bus's own form that is malformed); empty: the common grammar reads it.
    virtual std::string RefusedToken(const std::string &text) const
    {
        (void)text;
        return {};
    }
    // Whether the bus's records carry a byte's error code ("HH:eN"); a
    // description that gives one to a bus whose records have no room for it
    // is refused, since the code would show nowhere.
    virtual bool TakesErrorCodes() const { return false; }
    // Whether the common "trigger" token also sets the word's bit 30 on the
    // record it marks (a firmware that flags its trigger in the record).
    virtual bool TriggerMarksRecord() const { return false; }
    // A key of the bus's own on a "pa-<bus>" line (beyond rate, frames,
    // gap, repeat, start and device): true when the bus knows it with this
    // value, false with the reason.
    virtual bool BusKey(const std::string &key, const std::string &value, std::string *why) const
    {
        (void)value;
        if (why)
            *why = "unknown key \"" + key + "\"";
        return false;
    }
    // A bus described by its keys alone: the frames and the bit rate its
    // lines take when they name none (nothing and 0: both must be given).
    virtual const char *DefaultFrames() const { return nullptr; }
    virtual uint64_t DefaultBitRate() const { return 0; }
    // What the bus's runs carry when the instrument's description names no
    // source of the bus (no settings file, a demo model): a traffic
    // description of a short seeded exchange of the bus (reads, writes, a
    // refusal and an error frame, as far as the bus knows them), rendered
    // as any other. Null: the bus has none and its runs stay empty.
    virtual const char *DefaultTraffic() const { return nullptr; }
    // Appends the records of one run of bus tokens.
    virtual void Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                        std::vector<PaBusRecord> &out) const = 0;
    // A special record (status=, analog1=, analog2=, ...) that the stream
    // writes between the source's runs, seen by a bus whose firmware judges
    // readings itself (the context's seed, bit and rates are not set).
    virtual void NoteSpecial(int kind, uint32_t value, const PaRenderContext &context) const
    {
        (void)kind;
        (void)value;
        (void)context;
    }
    // The bus's own reading of a kept configuration block whose size the
    // protocol entry accepted; false with the reason when the firmware
    // would refuse it.
    virtual bool JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
    {
        (void)block;
        (void)why;
        return true;
    }
};

// How a bus that reads its frame tokens by a grammar of its own takes a text.
enum class PaTokenForm
{
    NotOurs,
    Read,
    Malformed,
};

// A bus whose frame tokens follow a grammar of its own (the storage buses):
// a token the grammar reads reaches Render as a marker, a malformed one is
// refused with the grammar's reason.
class PaOwnGrammarFrames : public PaFrameRenderer
{
public:
    bool IsMarker(const std::string &token) const override
    {
        (void)token;
        return false;
    }
    bool ParseBusToken(const std::string &text, PaToken *token) const override
    {
        if (ReadToken(text, nullptr) != PaTokenForm::Read)
            return false;
        token->kind = PaToken::Kind::Marker;
        token->marker = text;
        return true;
    }
    std::string RefusedToken(const std::string &text) const override
    {
        std::string why;
        if (ReadToken(text, &why) == PaTokenForm::Malformed)
            return why;
        return Hint(text);
    }

protected:
    // The text by the bus's grammar; `why` (when given) the reason a
    // malformed one is refused.
    virtual PaTokenForm ReadToken(const std::string &text, std::string *why) const = 0;
    // Why a text that is not malformed is refused all the same (a byte of
    // the common grammar the bus does not take); empty: it is not.
    virtual std::string Hint(const std::string &text) const
    {
        (void)text;
        return {};
    }
};

namespace PaFrameRenderers {
// The renderer of "pa-<bus>", or null.
const PaFrameRenderer *Find(const std::string &bus);
// The renderer of a reported protocol id, or null.
const PaFrameRenderer *ForProtocol(uint32_t reportedId);
} // namespace PaFrameRenderers
