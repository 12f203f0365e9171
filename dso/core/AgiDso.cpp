#include "dso/core/AgiDso.h"

#include "dso/core/AgiDsoModels.h"
#include "dso/core/ByteSampleExtremes.h"
#include "visa/core/VisaLibraryNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Reply buffers of the status, rate and settings queries.
constexpr int agiStatusReply = 32;
constexpr int agiValueReply = 64;
constexpr qint64 agiBlockPiece = 1 << 20;

// A rate or count the scope answered, truncated; 0 for what is no usable
// non-negative number.
qint64 agiTruncated(double value)
{
    if (!std::isfinite(value) || value < 0 || value >= 9.0e18)
        return 0;
    return qint64(value);
}

// b - 128 (modulo 256) of every byte, eight at a time: the same as
// flipping the top bit.
void agiFlipSignBits(quint8 *data, qint64 count)
{
    constexpr quint64 signBits = 0x8080808080808080ull;
    qint64 i = 0;
    for (; i + 8 <= count; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        word ^= signBits;
        std::memcpy(data + i, &word, sizeof word);
    }
    for (; i < count; ++i)
        data[i] ^= 0x80;
}

} // namespace

AgiDso::AgiDso() : VisaByteDso(1000000000, 0.0) {}

AgiDso::~AgiDso()
{
    CloseSessions();
}

int AgiDso::Family() const
{
    return Model() ? Model()->Family : -1;
}

bool AgiDso::InFamilies(std::initializer_list<int> families) const
{
    const int family = Family();
    return std::find(families.begin(), families.end(), family) != families.end();
}

QByteArray AgiDso::FormatSignificant(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.4g", value);
    return QByteArray(text);
}

int AgiDso::FillPatternTail(const quint8 *data, int length)
{
    if (!data || length <= 0)
        return 0;
    quint8 expected = data[length - 1];
    if (expected != 0x00 && expected != 0xFF)
        return 0;
    int count = 0;
    for (int i = length - 1; i >= 0 && data[i] == expected; --i) {
        ++count;
        expected = quint8(~expected);
    }
    return count;
}

// --- opening -----------------------------------------------------------

bool AgiDso::Open(const QString &address, int connectionType)
{
    SetLastErrorCode(NoScope);
    if (!LoadVisa({visa::AgilentLibraryName()}, NeedsCore))
        return false;
    OpenPlan plan;
    plan.timeoutMs = 10000;
    if (!OpenByType(address, connectionType, AgiDsoModelTable(), plan)) {
        if (!AddressError().isEmpty())
            Report(AddressError());
        return false;
    }
    // The base matched the identity; the rest of the identification, and
    // the clear that all but the newer families need, follow here.
    bool ok = IdentifyWithChecks();
    if (ok && !InFamilies({DsoX3000, DsoX2000, DsoX4000}))
        ok = ClearInstrument();
    if (!ok) {
        const int error = LastErrorCode() == Refused ? Refused : NoScope;
        CloseSessions();
        SetModel(AgiDsoModelTable(), -1);
        SetLastErrorCode(error);
        return false;
    }
    m_channelMask = (1 << ChannelCount()) - 1;
    SetLastErrorCode(NoError);
    return true;
}

bool AgiDso::CheckRate()
{
    const QByteArray query = InFamilies({Dso9000, Mso9000, Infiniium90000})
                                 ? QByteArrayLiteral(":Acquire:SRATe:ANALog?")
                                 : QByteArrayLiteral(":Acquire:SRATe?");
    // A failed query or an answer that is no number counts as 0 and passes.
    double answer = 0;
    if (!Query(query, agiValueReply) || !ReplyNumber(&answer))
        answer = 0;
    const qint64 rate = agiTruncated(answer);
    if (rate % 1000 != 0) {
        SetLastErrorCode(Refused);
        return false;
    }
    return true;
}

bool AgiDso::IdentifyWithChecks()
{
    if (!Model())
        return false;
    if (!CheckRate())
        return false;
    if (Family() == Dso1000 && !Write(":KEY:LOCK DISable"))
        return false;
    return true;
}

bool AgiDso::IsConnected()
{
    if (!IsOpen())
        return false;
    if (!Identify(AgiDsoModelTable()))
        return false;
    return IdentifyWithChecks();
}

// --- status ------------------------------------------------------------

bool AgiDso::IsDataReady()
{
    double answer = 0;
    if (Family() == Dso1000) {
        if (!QueryNumber("*OPC?", agiStatusReply, &answer))
            return false;
        if (!Pause(100))
            return false;
        return (agiTruncated(answer) & 1) != 0;
    }
    if (!QueryNumber(":OPER:COND?", agiStatusReply, &answer))
        return false;
    return (agiTruncated(answer) & 8) == 0;
}

int AgiDso::RunState()
{
    double answer = 0;
    if (Family() == Dso1000) {
        if (!QueryNumber("*OPC?", agiStatusReply, &answer) || !Pause(100))
            return 0;
        return (agiTruncated(answer) & 1) ? RunStateArmed : 0;
    }
    if (!Query(":OPER:EVENT?", agiStatusReply) || !Query(":OPER:COND?", agiStatusReply) ||
        !QueryNumber(":AER?", agiStatusReply, &answer))
        return 0;
    // The scope's settling time: memory depth x channels / rate seconds, 2 s
    // when that is 0 (and when the rate is unknown), never above the bound.
    const qint64 rate = SampleRate();
    const qint64 points = Model() ? qint64(Model()->MemoryDepth) * Model()->Channels : 0;
    qint64 seconds = rate > 0 ? points / rate : 0;
    if (seconds == 0)
        seconds = 2;
    const int waitMs = int(std::min<qint64>(seconds * 1000, MaxArmSettleMs));
    if (!Pause(waitMs))
        return 0;
    return answer == 1 ? RunStateArmed : 0;
}

// --- rate and time base ------------------------------------------------

qint64 AgiDso::SetSampleRate(qint64 samplesPerSecond)
{
    m_sampleRate = samplesPerSecond;
    if (samplesPerSecond > 0)
        m_samplePeriod = 1.0 / double(samplesPerSecond);
    return m_sampleRate;
}

qint64 AgiDso::SampleRate()
{
    double answer = 0;
    if (InFamilies({Dso9000, Mso9000})) {
        // These take a failed query as an empty answer: rate 0.
        if (!QueryNumber(":Acquire:SRATe:ANALog?", agiValueReply, &answer))
            answer = 0;
        m_sampleRate = agiTruncated(answer);
        return m_sampleRate;
    }
    if (!QueryNumber(":ACQuire:SRATe?", agiValueReply, &answer))
        return 0;
    m_sampleRate = agiTruncated(answer);
    return m_sampleRate;
}

// --- channel settings --------------------------------------------------

bool AgiDso::SetCoupling(int channel, int ac)
{
    if (!ValidChannel(channel))
        return false;
    const QByteArray head = InFamilies({Dso9000, Mso9000, Infiniium90000})
                                ? QByteArrayLiteral(":PROBe:COUPling ")
                                : QByteArrayLiteral(":COUPling ");
    const bool ok = Write(":CHANnel" + QByteArray::number(channel + 1) + head + (ac ? "AC" : "DC"));
    m_coupling[channel] = ac;
    return ok;
}

bool AgiDso::SetBandwidthLimit(int channel, int limited)
{
    if (!ValidChannel(channel))
        return false;
    const bool ok =
        Write(":CHANnel" + QByteArray::number(channel + 1) + ":BWLimit " + (limited ? "ON" : "OFF"));
    m_bandwidth[channel] = limited;
    return ok;
}

bool AgiDso::SetTriggerPosition(double *position)
{
    if (!position)
        return false;
    QByteArray command;
    if (Family() == Dso1000)
        command = ":TIMebase:OFFSet ";
    else if (InFamilies({Dso9000, Mso9000, Infiniium90000}))
        command = ":TIMebase:WINDow:DELay ";
    else
        command = ":TIMebase:DELay ";
    if (!Write(command + FormatSignificant(*position)))
        return false;
    m_triggerOffset = *position;
    return true;
}

// --- arming ------------------------------------------------------------

bool AgiDso::Arm(DsoArmOptions *)
{
    const bool infiniium = InFamilies({Dso9000, Mso9000, Infiniium90000});
    QList<QByteArray> commands;
    commands << ":TRIGger:MODE EDGE";
    commands << (infiniium ? ":TRIGger:EDGE:SOURce AUX" : ":TRIGger:EDGE:SOURce EXT");
    commands << "TRIGger:EDGE:SLOPe POSITIVE";
    if (!InFamilies({Dso7000, Mso7000}))
        commands << ":TRIGger:EDGE:COUPling DC";
    if (infiniium) {
        commands << ":TRIGger:LEVel AUX,0.6"
                 << ":TRIGger:SWEep SINGle";
    } else {
        commands << ":TRIGger:EDGE:LEVel 1.4, EXT";
        commands << (Family() == Dso1000 ? ":TRIGger:EDGE:SWEep NORMAL" : ":TRIGger:SWEep NORMAL");
    }
    if (InFamilies({Dso5000, Dso1000}))
        commands << ":WAVeform:POINts:MODE MAXimum";
    else if (!InFamilies({Dso9000, Mso9000}))
        commands << ":ACQuire:POINts 8000000";
    commands << (infiniium ? ":TIMebase:VIEW MAIN" : ":TIMebase:MODE MAIN");
    commands << ":SINGle";
    for (const QByteArray &command : commands) {
        if (!Write(command))
            return false;
    }
    return true;
}

// --- reading -----------------------------------------------------------

bool AgiDso::ReadWaveforms()
{
    m_readState = 1;
    // Nothing of an earlier capture stays readable when this one fails.
    ForgetSamples();
    m_recordLength = 0;
    const bool infiniium = InFamilies({Dso9000, Mso9000, Infiniium90000});
    const bool dso1000 = Family() == Dso1000;
    const int channels = std::min(ChannelCount(), int(DsoMaxChannels));
    if (!Model() || channels <= 0)
        return false;

    // 1. The rate; 0 would give no period.
    double answer = 0;
    if (InFamilies({Dso9000, Mso9000})) {
        if (!QueryNumber(":Acquire:SRATe:ANALog?", agiValueReply, &answer))
            answer = 0;
    } else if (!QueryNumber(":ACQuire:SRATe?", agiValueReply, &answer)) {
        return false;
    }
    const qint64 rate = agiTruncated(answer);
    if (!CheckScale(double(rate)))
        return false;
    m_sampleRate = rate;
    m_samplePeriod = 1.0 / double(rate);

    // 2. The delay: the trigger offset is its negation.
    QByteArray delayQuery = dso1000     ? ":TIMebase:OFFSet?"
                            : infiniium ? ":TIMebase:WINDow:DELay?"
                                        : ":TIMebase:DELay?";
    if (!QueryNumber(delayQuery, agiValueReply, &answer))
        return false;
    m_triggerOffset = -answer;

    // 3. The time base, put back at the end.
    const QByteArray timeBaseHead =
        dso1000 ? QByteArrayLiteral(":TIMebase:SCALe") : QByteArrayLiteral(":TIMebase:RANGe");
    if (!Query(timeBaseHead + '?', agiValueReply))
        return false;
    m_timeBase = Reply();
    for (int i = 0; i < m_timeBase.size(); ++i) {
        if (quint8(m_timeBase[i]) < 14) {
            m_timeBase.truncate(i);
            break;
        }
    }

    // 4. The record length, a number of the scope's: bounded before it sizes
    // anything.
    qint64 length = 0;
    switch (Family()) {
    case Dso5000: {
        int mask = 0;
        for (int c = 0; c < channels; ++c) {
            if (!Query(":CHANnel" + QByteArray::number(c + 1) + ":DISPlay?", agiValueReply))
                break;
            if (Reply().startsWith('1'))
                mask |= 1 << c;
        }
        m_channelMask = mask;
        if (!QueryNumber(":WAVeform:POINts?", agiValueReply, &answer) ||
            !CheckCount(answer, channels, 1, &length))
            return false;
        length = std::min<qint64>(length, Model()->MemoryDepth);
        break;
    }
    case Dso7000:
    case Mso7000: {
        bool shown[4] = {};
        for (int c = 0; c < channels && c < 4; ++c) {
            if (Query(":CHANnel" + QByteArray::number(c + 1) + ":DISPlay?", agiValueReply))
                shown[c] = Reply().startsWith('1');
        }
        length = ((shown[0] && shown[1]) || (shown[2] && shown[3])) ? 4000000 : 8000000;
        break;
    }
    default: {
        const QByteArray query = InFamilies({Dso9000, Mso9000}) ? ":ACQuire:POINts:ANALog?"
                                 : dso1000                      ? ":WAVeform:POINts?"
                                                                : ":ACQuire:POINts?";
        if (!QueryNumber(query, agiValueReply, &answer))
            return false;
        if (dso1000)
            answer = std::floor(answer);
        if (!CheckCount(answer, channels, 1, &length))
            return false;
        break;
    }
    }
    m_recordLength = int(length);

    // 5. The time base that holds the record. One stride for the whole
    // capture: a DSO1000 block longer than the record (its zoom doubles the
    // depth) widens it, keeping the channels read before at their place.
    if (!Write(timeBaseHead + ' ' + FormatSignificant(double(m_recordLength) * m_samplePeriod)))
        return false;
    if (!BeginCapture(m_recordLength))
        return false;
    m_channelMask = 0;

    // 6. The channels.
    bool allRead = true;
    for (int c = 0; c < channels; ++c) {
        bool endLoop = false;
        if (!ReadChannel(c, &endLoop))
            allRead = false;
        if (endLoop) {
            allRead = false;
            break;
        }
    }

    // Every channel read holds at least the shortest length.
    m_recordLength = int(m_buffer.ShortestLength());

    // 7. The time base back, the keys unlocked.
    if (!Write(timeBaseHead + ' ' + m_timeBase))
        return false;
    if (dso1000 && !Write(":KEY:LOCK DISable"))
        return false;

    ComputeChannelExtremes();
    return allRead;
}

// Reads one channel into its place. False when a displayed channel could not
// be read; *endLoop when the exchange is no longer in step (the rest of the
// loop would read wrong replies).
bool AgiDso::ReadChannel(int c, bool *endLoop)
{
    const QByteArray number = QByteArray::number(c + 1);
    const bool infiniium = InFamilies({Dso9000, Mso9000, Infiniium90000});
    const bool dso1000 = Family() == Dso1000;
    *endLoop = true;
    if (!Query(":CHANnel" + number + ":DISPlay?", agiValueReply))
        return false;
    if (!Reply().startsWith('1')) {
        *endLoop = false;
        return true;
    }
    m_channelMask |= 1 << c;
    Write(":WAVeform:SOURce CHAN" + number);
    if (!Write(":WAVeform:FORMat BYTE"))
        return false;

    double yIncrement = 0;
    double yOrigin = 0;
    double scale = 0;
    if (!Query(":WAVeform:XINCrement?", agiValueReply) || !Query(":WAVeform:XORigin?", agiValueReply) ||
        !Query(":WAVeform:XREFerence?", agiValueReply) ||
        !QueryNumber(":WAVeform:YINCrement?", agiValueReply, &yIncrement) ||
        !QueryNumber(":WAVeform:YORigin?", agiValueReply, &yOrigin) ||
        !QueryNumber(":CHANnel" + number + ":SCALe?", agiValueReply, &scale) ||
        !Query(":WAVeform:YREFerence?", agiValueReply))
        return false;
    // A channel without a level size or a volts-per-division has nothing to
    // scale its samples by: refused, the others are still read.
    if (!CheckScale(yIncrement) || !CheckScale(scale)) {
        *endLoop = false;
        return false;
    }
    m_levelScale[c] = yIncrement * 1000000.0;
    m_levelOffset[c] = yOrigin * (-24.0 / scale);

    if (infiniium) {
        if (!Write(":WAVeform:POINts:ANALog AUTO"))
            return false;
    } else if (!Write(dso1000 ? ":WAVeform:POINts:MODE Maximum" : ":WAVeform:POINts Maximum")) {
        return false;
    }
    if (!Write(":WAVeform:DATA?"))
        return false;

    qint64 blockLength = 0;
    qint64 checked = 0;
    if (!ReadBlockHeader(&blockLength) || !CheckCount(double(blockLength), ChannelCount(), 1, &checked)) {
        // Whatever the scope still sends is not ours to read as replies.
        ClearInstrument();
        return false;
    }
    // A DSO1000 takes a longer block whole (a wider stride for the capture);
    // the others read the record's bytes of it.
    if (blockLength > Stride() && dso1000 && !WidenCapture(blockLength)) {
        ClearInstrument();
        return false;
    }
    const int length = int(std::min<qint64>(dso1000 ? blockLength : m_recordLength, Stride()));

    quint8 *area = ChannelBytes(c);
    // In pieces of a megabyte: what came before a failing piece is kept.
    qint64 stored = 0;
    const bool complete = ReadBlockData(reinterpret_cast<char *>(area), blockLength, length,
                                        int(std::min<qint64>(blockLength, agiBlockPiece)), &stored);
    // Only the bytes that came count, less a fill pattern at their end; the
    // rest of the stride becomes the zero level (never an earlier capture's
    // bytes).
    int valid = int(std::min<qint64>(stored, length));
    valid -= FillPatternTail(area, valid);
    if (dso1000) {
        for (int i = 0; i < valid; ++i)
            area[i] = quint8(228 - area[i]);
    } else if (infiniium) {
        agiFlipSignBits(area, valid);
    }
    TakeChannel(c, std::max(valid, 0));
    if (!complete) {
        ClearInstrument();
        return false;
    }
    *endLoop = false;
    return valid > 0;
}

bool AgiDso::RunStop()
{
    Write(":Stop");
    return true;
}

bool AgiDso::SetChannelOffset(int channel, double value)
{
    if (ValidChannel(channel))
        m_channelOffset[channel] = value;
    return true;
}

void AgiDso::ComputeChannelExtremes()
{
    VisaByteDso::ComputeChannelExtremes();
    const int channels = std::min(ChannelCount(), int(DsoMaxChannels));
    for (int c = 0; c < channels; ++c)
        QueryProbeGain(c);
}

// --- probes ------------------------------------------------------------

double AgiDso::QueryProbeGain(int channel)
{
    if (!ValidChannel(channel))
        return 1.0;
    const QByteArray head = ":CHANnel" + QByteArray::number(channel + 1);
    const bool infiniium = InFamilies({Dso9000, Mso9000, Infiniium90000});
    if (!Query(head + (infiniium ? ":PROBe:ATTenuation?" : ":PROBe?"), agiValueReply))
        return 1.0;
    QByteArray text = Reply();
    if (Family() == Dso1000) {
        const int x = text.indexOf('X');
        if (x >= 0)
            text.truncate(x);
    } else if (infiniium) {
        const int cut = text.indexOf('\x10');
        if (cut >= 0)
            text.truncate(cut);
        text = text.mid(3);
    }
    double gain = 0;
    // A gain that is no number or 0 would scale every sample to nothing.
    if (!ParseNumber(text, &gain) || !CheckScale(gain))
        return 1.0;
    m_probeGain[channel] = gain;
    return gain;
}

bool AgiDso::SetProbeGain(int channel, double gain)
{
    if (!ValidChannel(channel))
        return true;
    const QByteArray head = ":CHANnel" + QByteArray::number(channel + 1);
    if (Family() == Dso1000) {
        Write(head + ":PROBe " + QByteArray::number(gain, 'f', 6) + 'X');
    } else if (InFamilies({Dso9000, Mso9000, Infiniium90000})) {
        Write(head + (gain == 10.0 ? ":PROBe:ATTenuation DIV10" : ":PROBe:ATTenuation DIV1"));
    } else {
        Write(head + ":PROBe " + QByteArray::number(gain, 'f', 6));
    }
    return true;
}

bool AgiDso::QueryChannelLabel(int channel)
{
    if (!ValidChannel(channel) || Family() == Dso1000)
        return false;
    return Query(":CHANnel" + QByteArray::number(channel + 1) + ":LABel?", agiValueReply);
}
