/*
 * Reads a 78-byte trigger block into settings, then follows three lines sample by sample until the
 * armed condition is met. Feed turns level changes into calls on falls, SD changes and rises. Rise
 * gathers bits into a left-aligned word, and the fall after the last bit hands that word to
 * WordEnded for the compare or step test. Timing limits are judged on the edges themselves, from
 * the samples of the latest rise, fall and SD change. All paths report through Found, which keeps
 * the first hit, and Load must have set the channels before Feed shifts by them.
 */
#include "instrument/PaI2STriggerMatcher.h"

namespace {
constexpr size_t kI2sChannels = 8;
constexpr size_t kI2sSettings = 48;
constexpr uint8_t kI2sData = 0x80;
constexpr uint8_t kI2sTiming = 0x20;
constexpr uint8_t kI2sTickOff = 255;
constexpr uint64_t kNsPerSecond = 1000000000ull;
const char *const kI2sSignals[3] = {"SCK", "WS", "SD"};

uint32_t I2sWord(const std::vector<uint8_t> &block, size_t at)
{
    // Little-endian. Each byte is widened before its shift, so a top byte of 0x80 or more does not
    // run into the sign of an int.
    return uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 | uint32_t(block[at + 2]) << 16 |
           uint32_t(block[at + 3]) << 24;
}
} // namespace

bool PaI2STriggerMatcher::Load(const std::vector<uint8_t> &block)
{
    if (!StartLoad(block))
        return false;
    const uint8_t *s = block.data() + kI2sSettings;
    data = (s[0] & kI2sData) != 0;
    timing = (s[0] & kI2sTiming) != 0;
    atOnce = !data && !timing;
    // Five bits plus one give 1 to 32, so the shifts by bit position in Rise stay inside 32 bits.
    size = (s[3] & 0x1F) + 1;
    for (int i = 0; i < kLimits; ++i)
        ticks[i] = s[4 + i];
    step = s[10] & 3;
    select = (s[10] >> 4) & 3;
    // 1 to 65536, never 0: a count of zero held frames can not satisfy the test in WordEnded.
    frames = uint32_t(s[11] | s[12] << 8) + 1;
    code = s[13] & 7;
    levelA = I2sWord(block, kI2sSettings + 14);
    maskA = I2sWord(block, kI2sSettings + 18);
    levelB = I2sWord(block, kI2sSettings + 22);
    maskB = I2sWord(block, kI2sSettings + 26);
    for (int k = 0; k < 3; ++k) {
        // I2S blocks always number the channels the low way.
        channels[k] = BlockChannel(block[kI2sChannels + size_t(k)], false);
        // With nothing armed Feed triggers before it looks at any line, so a missing or too high
        // channel does not matter.
        if (atOnce)
            continue;
        if (channels[k] < 0)
            return Refuse(std::string("names no ") + kI2sSignals[k] + " channel");
        // Feed shifts a 64-bit level word by the channel, and a shift of 64 or more is undefined.
        if (channels[k] > 63) {
            misfit = std::string("the I2S trigger block's ") + kI2sSignals[k] + " channel " +
                     std::to_string(channels[k]) + " is beyond 63";
            return false;
        }
    }
    return true;
}

bool PaI2STriggerMatcher::Below(uint64_t from, uint64_t to, Limit limit) const
{
    if (ticks[limit] == kI2sTickOff || !context.sampleRate)
        return false;
    // Both sides are multiplied out, so no division rounds. At 200 MHz with tick 3 (20 ns), 3
    // samples give 3e9 < 4e9, below the limit; 4 samples give 4e9 < 4e9, not below. A time equal
    // to the limit passes here and in Above.
    return (to - from) * kNsPerSecond < uint64_t(ticks[limit] + 1) * 5 * context.sampleRate;
}

bool PaI2STriggerMatcher::Above(uint64_t from, uint64_t to, Limit limit) const
{
    if (ticks[limit] == kI2sTickOff || !context.sampleRate)
        return false;
    return (to - from) * kNsPerSecond > uint64_t(ticks[limit] + 1) * 5 * context.sampleRate;
}

void PaI2STriggerMatcher::Found(uint64_t sample, const std::string &why)
{
    // Several limits can break at one sample; the first one reported keeps its cause.
    if (found)
        return;
    found = true;
    foundAt = sample;
    simpleCause = why;
}

uint32_t PaI2STriggerMatcher::Feed(uint64_t sample, uint64_t levels, bool *simpleTrigger)
{
    *simpleTrigger = false;
    // Once found, later samples leave simpleTrigger false, so the trigger is reported at one
    // sample only.
    if (found)
        return 0;
    if (atOnce) {
        Found(sample, "nothing armed");
        *simpleTrigger = true;
        return 0;
    }
    const bool sck = (levels >> channels[0]) & 1u;
    const bool ws = (levels >> channels[1]) & 1u;
    const bool sd = (levels >> channels[2]) & 1u;
    // The first sample only supplies the levels to compare with; without it a line that starts
    // high would count as an edge.
    if (!primed) {
        primed = true;
        lastSck = sck;
        lastWs = ws;
        lastSd = sd;
        return 0;
    }
    // One sample may carry several edges: SCK falling first (a bit ends),
    // then WS and SD (which change with it), then SCK rising.
    if (!sck && lastSck)
        Fall(sample);
    // Only noted here; the change takes effect at the next rises. If WS moves twice between rises,
    // its last level names the channel.
    if (ws != lastWs) {
        wsChanged = true;
        nextLeft = !ws;
    }
    if (sd != lastSd)
        SdChange(sample);
    if (sck && !lastSck)
        Rise(sample, sd);
    lastSck = sck;
    lastWs = ws;
    lastSd = sd;
    *simpleTrigger = found;
    return 0;
}

void PaI2STriggerMatcher::Rise(uint64_t sample, bool sd)
{
    bool bit = false;
    bool sameWord = false;
    // The rise after a WS change still belongs to the old word, and closes it even when it is
    // short. With size 8 and only the bits 1, 0, 1 taken, the shifter stays 0xA0000000.
    if (wsChanged) {
        wsChanged = false;
        newWordNext = true;
        if (inWord && !ended) {
            bit = true;
            sameWord = lastBitOfWord;
            ended = true;
        }
    } else if (newWordNext) {
        // sameWord stays false for a first bit, so the gap since the previous word is not judged
        // as a period.
        newWordNext = false;
        inWord = true;
        ended = false;
        wordLeft = nextLeft;
        taken = 0;
        shifter = 0;
        // Clocks beyond the word size fall through all three branches: with size 16 in a 32-clock
        // slot the last 16 take no bit.
        bit = true;
    } else if (inWord && !ended) {
        bit = true;
        sameWord = lastBitOfWord;
    }
    if (bit) {
        if (taken < size) {
            if (sd)
                shifter |= 1u << (31 - taken);
            ++taken;
        }
        if (taken >= size)
            ended = true;
        if (timing) {
            // The known flags keep the initial zero of lastFall and lastSdAt from being taken for
            // a real edge.
            if (fallKnown && Below(lastFall, sample, LowDuty))
                Found(sample, "SCK low time at");
            if (sdKnown && Below(lastSdAt, sample, Setup))
                Found(sample, "setup time at");
            if (sameWord && Below(lastRise, sample, PeriodMin))
                Found(sample, "SCK period below its minimum at");
            if (sameWord && Above(lastRise, sample, PeriodMax))
                Found(sample, "SCK period above its maximum at");
        }
    }
    // Updated after the checks, which still need the previous rise. The next Fall, SdChange and
    // Rise read these to judge high time, hold and period.
    lastBitOfWord = bit;
    holdOpen = bit;
    lastRise = sample;
}

void PaI2STriggerMatcher::Fall(uint64_t sample)
{
    // Judged before the word is closed, so a broken high time wins over a data condition met at
    // the same fall.
    if (timing && lastBitOfWord && Below(lastRise, sample, HighDuty))
        Found(sample, "SCK high time at");
    lastFall = sample;
    fallKnown = true;
    if (inWord && ended)
        WordEnded(sample);
}

void PaI2STriggerMatcher::SdChange(uint64_t sample)
{
    if (timing && holdOpen && Below(lastRise, sample, Hold))
        Found(sample, "hold time at");
    // Only the first SD change after a rise can break the hold limit; later ones before the next
    // rise are not measured against it.
    holdOpen = false;
    lastSdAt = sample;
    sdKnown = true;
}

bool PaI2STriggerMatcher::Compare(uint32_t word) const
{
    // This local is a mask and hides the member flag of the same name. Size 16 gives 0xFFFF0000;
    // size 32 is split off because a shift by 32 is undefined.
    const uint32_t inWord = size >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> size);
    const auto careOf = [inWord](uint32_t mask) { return (mask & inWord) ? (mask & inWord) : inWord; };
    const uint32_t careA = careOf(maskA);
    const uint32_t careB = careOf(maskB);
    // Left alignment puts the word's top bit in the sign bit, so any size compares as signed: the
    // 16-bit word FFFE becomes 0xFFFE0000, which is below 0.
    const int32_t a = int32_t(levelA & careA);
    const int32_t b = int32_t(levelB & careB);
    const int32_t va = int32_t(word & careA);
    const int32_t vb = int32_t(word & careB);
    switch (code) {
    case 0:
        return va == a;
    case 1:
        return va != a;
    case 2:
        return va <= a;
    case 3:
        return va >= a;
    case 4:
        return va >= a && vb <= b;
    case 5:
        return va < a || vb > b;
    default:
        return false;
    }
}

void PaI2STriggerMatcher::WordEnded(uint64_t sample)
{
    // Cleared even when only timing is armed, so the remaining clocks are ignored until WS changes
    // again.
    inWord = false;
    ended = false;
    if (!data)
        return;
    const int channel = wordLeft ? 0 : 1;
    const bool chosen = select == 0 ? wordLeft : select == 3 ? !wordLeft : true;
    if (step == 0) {
        const bool holds = Compare(shifter);
        bool frameDone = false;
        bool frameHolds = false;
        // A word of the other channel leaves frameDone false and so does not break the run of held
        // frames.
        if (select == 0 || select == 3) {
            frameDone = chosen;
            frameHolds = holds;
        } else if (wordLeft) {
            leftSeen = true;
            leftHeld = holds;
        } else if (leftSeen) {
            // A right word counts only after a left one, so decoding that starts on a right word
            // does not pair it wrongly.
            leftSeen = false;
            frameDone = true;
            frameHolds = leftHeld && holds;
        }
        if (frameDone) {
            // One failing frame restarts the count: with 3 frames wanted, hold, hold, fail, hold
            // leaves it at 1.
            held = frameHolds ? held + 1 : 0;
            if (held >= frames)
                Found(sample, "data condition at");
        }
        return;
    }
    if (!chosen)
        return;
    // 64 bits, since the difference of two 32-bit words can overflow. Words and threshold are both
    // left-aligned: for 16-bit words a step of 10 is 10 × 65536. The masks play no part here.
    const int64_t word = int32_t(shifter);
    const int64_t threshold = int32_t(levelA);
    const int64_t last = before[channel];
    if (step == 1 && haveBefore[channel] && word - last >= threshold)
        Found(sample, "rising step at");
    if (step == 2 && haveBefore[channel] && last - word >= threshold)
        Found(sample, "falling step at");
    // With a threshold of 40 the words 0, 50, 0 are a glitch (50 up, 50 down), while 0, 50, 50 are
    // not.
    if (step == 3 && haveTwoBefore[channel]) {
        const int64_t first = twoBefore[channel];
        if ((last - first >= threshold && last - word >= threshold) ||
            (first - last >= threshold && word - last >= threshold))
            Found(sample, "glitch at");
    }
    // The older slot must be filled before the newer one is overwritten. The history is kept per
    // channel, so a left word is never measured against a right one.
    twoBefore[channel] = before[channel];
    haveTwoBefore[channel] = haveBefore[channel];
    before[channel] = int32_t(shifter);
    haveBefore[channel] = true;
}
