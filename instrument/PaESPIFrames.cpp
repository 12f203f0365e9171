/*
 * Turns parsed eSPI tokens into bus records, and checks the keys and the configuration block that
 * go with them. Rendering is one pass over the tokens that carries a chip-select assertion still
 * to be written, a running CRC and the bytes sent in each direction. When a transaction closes,
 * those bytes are compared with the configured trigger entry, and a match marks the record that
 * opened it. The record's index is therefore kept from the "S" on.
 */
#include "instrument/PaESPIFrames.h"

#include "instrument/ClauseProgram.h"
#include "instrument/PaBusTokenForms.h"
#include "instrument/PaESPIFramesMatcher.h"
#include "instrument/PaSMBusFrames.h"

#include <algorithm>

namespace {
constexpr const char *kIoKey = "io";
constexpr uint32_t kMaxChannel = 127;
constexpr size_t kEspiConfigMode = 138;
constexpr uint8_t kEspiPacketTrigger = 1u << 0;
constexpr size_t kEspiConfigObject = 144;

// The packet trigger of the run's kept configuration block, when it is on
// and the block's program triggers on its object (a monitor waiting for a
// stop sends none).
bool EspiPacketTrigger(const PaRenderContext &context, PaESPIEntry *entry)
{
    const std::vector<uint8_t> *config = context.config;
    // The size test has to come first, since the mode byte, the clause program and the trigger
    // object are all read at fixed offsets. The entry is filled in just when the result is true.
    if (!config || config->size() != PaESPIFrames::kConfigSize || !((*config)[kEspiConfigMode] & kEspiPacketTrigger))
        return false;
    if (!ClauseProgram::Unpack(config->data() + ClauseProgram::kOffset).TriggersAtOnceOn(0))
        return false;
    entry->Read(config->data() + kEspiConfigObject);
    return true;
}

uint64_t IoLines(const PaRenderContext &context)
{
    // Any value but "4" or "2" counts as one line, so the result divides 8 evenly: a byte takes 8,
    // 4 or 2 clocks.
    uint64_t lines = 1;
    if (context.busKeys) {
        for (const auto &key : *context.busKeys) {
            if (key.first == kIoKey)
                lines = key.second == "4" ? 4 : key.second == "2" ? 2 : 1;
        }
    }
    return lines;
}
} // namespace

bool PaESPIFrames::IsMarker(const std::string &token) const
{
    return token == "S" || token == "P" || token == "SP" || token == "C" || token == "C!" || token == "|" ||
           token == "A" || token == "R";
}

bool PaESPIFrames::ParseBusToken(const std::string &text, PaToken *token) const
{
    return PaBusTokenForms::ParseByteToken(text, false, false, token);
}

bool PaESPIFrames::BusKey(const std::string &key, const std::string &value, std::string *why) const
{
    if (key == kIoKey) {
        if (value == "1" || value == "2" || value == "4")
            return true;
        if (why)
            *why = "espi io=" + value + ": I/O lines 1, 2 or 4";
        return false;
    }
    if (why)
        *why = "unknown key \"" + key + "\" for espi";
    return false;
}

void PaESPIFrames::Render(const std::vector<PaToken> &busTokens, const PaRenderContext &context,
                          std::vector<PaBusRecord> &out) const
{
    PaBusTokenForms::Choices choices(context.seed);
    const uint64_t byteBits = 8 / IoLines(context);
    // CS# has been asserted but no record shows it yet. The next record written settles it, and
    // every path that adds one must do so first, or the start would land after its own bytes.
    bool pendingStart = false;
    uint8_t crc = 0;
    // The packet trigger marks the first record of each transaction its
    // entry matches: the command (its bytes before "|", cut where its
    // opcode says) and the response after "|".
    PaESPIEntry entry;
    const bool judged = EspiPacketTrigger(context, &entry);
    size_t first = 0;
    bool inTransaction = false;
    bool responding = false;
    std::vector<uint8_t> sent[2];
    const auto judge = [&]() {
        if (!judged || !inTransaction || first >= out.size())
            return;
        PaESPITransaction t;
        const int length = PaESPITransactions::CommandLength(sent[0]);
        // A positive length cuts off what follows the command proper: with length 2 and three
        // bytes sent, the third is left out of the match. The minimum covers a command that was
        // broken off early, and without a positive length all bytes count.
        const size_t cut = length > 0 ? std::min(size_t(length), sent[0].size()) : sent[0].size();
        t.command.assign(sent[0].begin(), sent[0].begin() + long(cut));
        t.response = sent[1];
        if (entry.Matches(t)) {
            // The monitor's trigger, and the firmware's mark on the record.
            out[first].trigger = true;
            out[first].deviceFlag = true;
        }
    };
    const auto byte = [&](uint8_t value, uint32_t flags) {
        if (inTransaction)
            sent[responding ? 1 : 0].push_back(value);
        uint32_t data = kValid | value | flags;
        if (pendingStart) {
            // The coin is drawn just for a byte that follows a pending start. An extra or missing
            // draw would shift the later choices and change what a given seed renders.
            if (choices.Coin())
                data |= kStart;
            else
                out.push_back({kStart, 1});
            pendingStart = false;
        }
        out.push_back({data, byteBits});
        // CRC bytes pass through here too, so a second "C" in the same span also covers the first
        // one.
        crc = PaSMBusFrames::Crc8(&value, 1, crc);
    };
    const auto alone = [&](uint32_t data) {
        if (pendingStart) {
            out.push_back({kStart, 1});
            pendingStart = false;
        }
        out.push_back({data, 1});
    };
    for (const PaToken &token : busTokens) {
        if (token.kind == PaToken::Kind::Byte) {
            const uint32_t error = uint32_t(token.errorCode & 7) << kErrorShift;
            for (uint32_t i = 0; i < token.repeat; ++i)
                byte(uint8_t(token.value), error);
            continue;
        }
        const std::string &m = token.marker;
        if (m == "S") {
            // A start still pending belongs to the window before this one, so it is written out
            // before that window is judged and before its state is cleared. A transaction without
            // a "P" is thus judged here, at the next "S".
            if (pendingStart)
                out.push_back({kStart, 1});
            judge();
            pendingStart = true;
            crc = 0;
            // Index of a record not written yet: the start on its own, or the first byte when the
            // coin puts the start bit on it.
            first = out.size();
            inTransaction = true;
            responding = false;
            sent[0].clear();
            sent[1].clear();
        } else if (m == "P") {
            // The end record goes out before judging, so even a window without bytes has a record
            // to mark. Clearing inTransaction then keeps the final judge() from taking the same
            // window again.
            alone(kEnd);
            judge();
            inTransaction = false;
        } else if (m == "SP") {
            alone(kStart | kEnd);
        } else if (m == "|") {
            crc = 0;
            responding = true;
        } else if (m == "C") {
            byte(crc, 0);
        } else if (m == "C!") {
            // XOR with a nonzero constant differs from the right CRC for every value: 0x12 becomes
            // 0x48.
            byte(uint8_t(crc ^ 0x5A), 0);
        } else if (m == "A") {
            alone(kAlert);
        } else if (m == "R") {
            alone(kReset);
        }
    }
    // Tokens may end inside a window; its start is still written and its bytes are still judged.
    if (pendingStart)
        out.push_back({kStart, 1});
    judge();
}

bool PaESPIFrames::JudgeConfigBlock(const std::vector<uint8_t> &block, std::string *why) const
{
    const auto refuse = [&](const std::string &reason) {
        if (why)
            *why = "eSPI configuration block: " + reason;
        return false;
    };
    if (block.size() != kConfigSize)
        return refuse(std::to_string(block.size()) + " bytes, not " + std::to_string(kConfigSize));
    for (size_t i = 0; i < kChannelCount; ++i) {
        const uint8_t channel = block[kChannelOffset + i];
        // 0 to 127 and 0xFF pass; 128 to 254 are refused.
        if (channel > kMaxChannel && channel != 0xFF)
            return refuse("channel byte " + std::to_string(i) + " is " + std::to_string(channel));
    }
    return true;
}

const char *PaESPIFrames::DefaultTraffic() const
{
    // A status read, a port-80h write, a virtual wire and a capability
    // register read; an Alert and a command whose CRC is wrong.
    return "seed 1770\n"
           "pa-espi EC rate=33000000 frames=\"S 25 C FF | 08 0F 03 C P; S 44 00 80 5A C FF | 08 00 00 C P; "
           "S 04 00 02 41 C FF | 08 0F 03 C P; S 21 00 08 C FF | 08 01 00 00 00 0F 03 C P; A; "
           "S 25 C! FF | 08 0F 03 C P\" gap=20-200 repeat=25\n";
}
