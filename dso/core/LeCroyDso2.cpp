/*
 * Drives a LeCroy scope with text commands and turns its replies into settings, scaling and sample
 * bytes. A read first asks each channel for its points per screen, which fixes the record length,
 * and then transfers the channels one by one, descriptor before data. m_descriptor holds only the
 * descriptor asked for last, so its fields must be taken before the next channel is inspected.
 * m_channelMask is rebuilt from the trace queries, which only add bits; RunState and ReadWaveforms
 * therefore clear it first.
 */
#include "dso/core/LeCroyDso2.h"

#include "dso/core/LeCroyModelTable.h"
#include "visa/core/VisaLibraryNames.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace lecroydso {

template <typename... Values> QByteArray LeCroyText(const char *format, Values... values)
{
    // Longer text is cut at 95 characters plus the terminating zero; the commands built here stay
    // well below that.
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return QByteArray(text);
}

QByteArray InspectQuery(int channel)
{
    // Channels count from 0 in the driver and from 1 on the scope: channel 0 is C1.
    return LeCroyText("C%d:INSPECT? \"WAVEDESC\"", channel + 1);
}

// The descriptor comes as one reply of at most this many bytes.
constexpr int kDescriptorBytes = 8192;
// Each sample read takes at most this many bytes.
constexpr int kSampleReadBytes = 1000;
// The bytes at the start of a channel's data that carry the reply's prefix.
constexpr int kPrefixBytes = 16;
// The run state's pause never exceeds this (a peer's points per screen are
// bounded, so only an odd model row could reach it).
constexpr qint64 kMaxRunStatePauseSeconds = 10;

// The reply's first bytes as the scope sends them: "#", a digit count of
// 1 to 9, that many digits.
bool StartsAsBlock(const quint8 *data, qint64 size)
{
    // The digits start at data[2], so "#9" followed by nine digits makes a prefix of 11 bytes,
    // which fits in kPrefixBytes.
    if (size < 2 || data[0] != '#' || data[1] < '1' || data[1] > '9')
        return false;
    const int digits = data[1] - '0';
    if (size < 2 + digits)
        return false;
    for (int i = 0; i < digits; ++i)
        if (data[2 + i] < '0' || data[2 + i] > '9')
            return false;
    return true;
}

} // namespace lecroydso

using namespace lecroydso;

LeCroyDso2::LeCroyDso2() : VisaByteDso(1000000000, 0.0)
{
    m_triggerOffset = -0.0;
}

LeCroyDso2::~LeCroyDso2()
{
    CloseSessions();
}

bool LeCroyDso2::Open(const QString &address, int connectionType)
{
    // Set before the first attempt, so that an early return does not leave the error of a previous
    // call standing.
    SetLastErrorCode(NoScope);
    if (!LoadVisa(QStringList{visa::GenericLibraryName()}))
        return false;
    // Only the two explicit connection types are accepted; DsoConnectionFirstFound is refused. An
    // empty address is allowed for USB but not for the network.
    if (connectionType != ByUsb && connectionType != ByNetwork)
        return false;
    if (connectionType == ByNetwork && address.isEmpty())
        return false;
    OpenPlan plan;
    plan.networkForm = QStringLiteral("VICP::%1::INSTR");
    plan.identityQuery = QByteArrayLiteral("*IDN?");
    plan.timeoutMs = 10000;
    if (!OpenByType(address, connectionType, LeCroyModelTable, plan))
        return false;
    // Needs the identified model, so it comes after OpenByType.
    m_channelMask = AllModelChannels();
    SetLastErrorCode(NoError);
    return true;
}

bool LeCroyDso2::IsConnected()
{
    // Asks for the identity again on each call, so this is an exchange with the scope and not a
    // look at stored state.
    return Identify(LeCroyModelTable, QByteArrayLiteral("*IDN?")) && ModelIndex() >= 0;
}

bool LeCroyDso2::TraceQuery(int channel)
{
    if (!Query(LeCroyText("C%d:TRACE?", channel + 1), 32))
        return false;
    // The reply's last character is its terminator and must go before the exact comparison. A
    // trace that is off still returns true: false means that the exchange failed.
    QByteArray state = RawReply();
    state.chop(1);
    if (state == "ON")
        m_channelMask |= 1u << channel;
    return true;
}

bool LeCroyDso2::InspectDescriptor(int channel)
{
    if (!Query(InspectQuery(channel), kDescriptorBytes))
        return false;
    m_descriptor = RawReply();
    return true;
}

bool LeCroyDso2::DescriptorValue(const QByteArray &descriptor, const char *field, double *value)
{
    const int at = descriptor.indexOf(field);
    if (at < 0)
        return false;
    // The search for the colon starts behind the field name, so padding between the two does not
    // matter.
    const int colon = descriptor.indexOf(':', at + static_cast<int>(std::strlen(field)));
    if (colon < 0)
        return false;
    // Blanks are skipped first, then the characters a number can hold: from "VERTICAL_GAIN :
    // 2.5e-03 V" the part " 2.5e-03" is parsed, and the blank before the unit ends it.
    int end = colon + 1;
    while (end < descriptor.size() && (descriptor[end] == ' ' || descriptor[end] == '\t'))
        ++end;
    while (end < descriptor.size() && std::strchr("0123456789+-.eE", descriptor[end]))
        ++end;
    return ParseNumber(descriptor.mid(colon + 1, end - colon - 1), value);
}

bool LeCroyDso2::PointsPerScreen(int channel, qint64 *points)
{
    double reported = 0.0;
    // The order matters: InspectDescriptor fills the m_descriptor that DescriptorValue then reads.
    return TraceQuery(channel) && InspectDescriptor(channel) &&
           DescriptorValue(m_descriptor, "PNTS_PER_SCREEN", &reported) &&
           CheckCount(reported, ModelChannels(), 1, points);
}

bool LeCroyDso2::FirstReplyNumber(qint64 *value) const
{
    const QByteArray reply = Reply();
    // Skips a leading header, so "INR 8193" and "8193" both give 8193, the value with bits 13 and
    // 0 set.
    int at = 0;
    while (at < reply.size() && (reply[at] < '0' || reply[at] > '9'))
        ++at;
    if (at == reply.size())
        return false;
    qint64 number = 0;
    for (; at < reply.size() && reply[at] >= '0' && reply[at] <= '9'; ++at) {
        // Checked before the multiplication: a number of at most 2^40 times ten still fits in 64
        // bits, so a long run of digits cannot overflow.
        if (number > (Q_INT64_C(1) << 40))
            return false;
        number = number * 10 + (reply[at] - '0');
    }
    *value = number;
    return true;
}

bool LeCroyDso2::IsDataReady()
{
    qint64 status = 0;
    return Query(QByteArrayLiteral("INR?"), 512) && FirstReplyNumber(&status) && (status & 1);
}

int LeCroyDso2::RunState()
{
    if (!Model() || !Query(QByteArrayLiteral("INR?"), 512))
        return 0;
    // The status is taken from the reply now, because the channel queries below replace that
    // reply.
    qint64 status = 0;
    const bool hasStatus = FirstReplyNumber(&status);
    m_channelMask = 0;
    const int channels = ModelChannels();
    qint64 points = 0;
    for (int ch = 0; ch < channels; ++ch)
        if (!PointsPerScreen(ch, &points))
            return 0;
    // The scope needs the time of a screen per channel before its status
    // means what it says; at least 2 s, cut short by a stop.
    const qint64 maxRate = static_cast<qint64>(qMin<quint64>(Model()->MaxSampleRate, Q_UINT64_C(1) << 62));
    // Whole seconds, using the points of the last channel: 4 channels of 10000000 points at
    // 10000000 samples per second give 4 s, while at 10000000000 the quotient is 0 and becomes 2
    // s.
    qint64 seconds = maxRate > 0 ? channels * points / maxRate : 0;
    if (seconds == 0)
        seconds = 2;
    if (!StackDso::Pause(static_cast<int>(qMin(seconds, kMaxRunStatePauseSeconds) * 1000)))
        return 0;
    return hasStatus && (status & (1 << 13)) ? RunStateArmed : 0;
}

bool LeCroyDso2::SetCoupling(int channel, int ac)
{
    if (!ValidChannel(channel))
        return false;
    m_coupling[channel] = ac;
    return Write(LeCroyText(ac ? "C%d:COUPLING A1M" : "C%d:COUPLING D1M", channel + 1));
}

bool LeCroyDso2::SetBandwidthLimit(int channel, int limited)
{
    if (!ValidChannel(channel))
        return false;
    m_bandwidth[channel] = limited;
    return Write(LeCroyText(limited ? "BANDWIDTH_LIMIT C%d,ON" : "BANDWIDTH_LIMIT C%d,OFF", channel + 1));
}

bool LeCroyDso2::SetTriggerPosition(double *position)
{
    // A value that is not finite would be printed into the command as text such as "nan".
    if (!position || !std::isfinite(*position))
        return false;
    if (!Write(LeCroyText("TRIG_DELAY %.4gPCT", m_triggerDelayConstant + *position)))
        return false;
    // Stored only once the command is written. With 1000000 samples of 1 ns, 25 percent becomes an
    // offset of 0.00025 s.
    m_triggerPercent = *position;
    m_triggerOffset = *position / 100.0 * m_recordLength * m_samplePeriod;
    return true;
}

bool LeCroyDso2::Arm(DsoArmOptions *)
{
    // Sent in this order: the scope is stopped, the edge trigger on EX10 is set up, and only the
    // last command starts the single acquisition. The options are not consulted.
    static const char *const kArmCommands[] = {"CHDR OFF",
                                               "STOP",
                                               "TRIG_SELECT EDGE,SR,EX10,HT,OFF",
                                               "EX10:TRIG_SLOPE POS",
                                               "EX10:TRIG_COUPLING DC",
                                               "EX10:TRIG_LEVEL 1.4V",
                                               "TRIG_MODE NORM",
                                               "TRIG_MODE SINGLE"};
    for (const char *command : kArmCommands)
        if (!Write(QByteArray(command)))
            return false;
    return true;
}

bool LeCroyDso2::TransferChannel(int channel)
{
    double volts = 0.0;
    double offset = 0.0;
    if (!TraceQuery(channel) || !QueryNumber(LeCroyText("C%d:Volt_DIV?", channel + 1), 32, &volts) ||
        !QueryNumber(LeCroyText("C%d:OFST?", channel + 1), 32, &offset) ||
        !Query(LeCroyText("C%d:ATTeNuation?", channel + 1), 32) || !InspectDescriptor(channel))
        return false;
    m_channelOffset[channel] = offset;
    double verticalOffset = 0.0;
    double gain = 0.0;
    double interval = 0.0;
    double horizontalOffset = 0.0;
    if (!DescriptorValue(m_descriptor, "VERTICAL_OFFSET", &verticalOffset) ||
        !DescriptorValue(m_descriptor, "VERTICAL_GAIN", &gain) ||
        !DescriptorValue(m_descriptor, "HORIZ_INTERVAL", &interval) ||
        !DescriptorValue(m_descriptor, "HORIZ_OFFSET", &horizontalOffset))
        return false;
    // Zero volts per division, gain or interval would make the scaling
    // meaningless (and divide by zero): the channel is not read.
    if (!CheckScale(volts) || !CheckScale(gain) || !TakePeriod(interval))
        return false;
    m_voltsPerDiv[channel] = volts;
    m_horizontalInterval[channel] = interval;
    m_horizontalOffset[channel] = horizontalOffset;
    // The checks above must come first, since both volts and gain are divisors here. For the
    // offset, 0.25 V at 0.5 volts per division gives 32 x 0.25 / 0.5 = 16 levels.
    m_levelScale[channel] = 1000.0 * volts * (volts / gain);
    m_levelOffset[channel] = 32.0 * verticalOffset / volts;

    if (!Write(QByteArrayLiteral("COMM_FORMAT OFF,BYTE,BIN")) ||
        !Write(LeCroyText("C%d:WF? DAT1", channel + 1)))
        return false;
    quint8 *dest = ChannelBytes(channel);
    qint64 stored = 0;
    ReadBlockData(reinterpret_cast<char *>(dest), m_recordLength, m_recordLength, kSampleReadBytes, &stored);
    // A reply longer than the record leaves its rest unread; the next
    // command drops it. One that ends before the record, or that does not
    // start as a definite-length block, is no waveform of this channel.
    if (LastStatus() < 0 || stored < m_recordLength || !StartsAsBlock(dest, m_recordLength))
        return false;
    // The prefix lies where the first samples belong, so it is overwritten with the first byte
    // behind it. This must follow StartsAsBlock, which needs the prefix intact.
    if (m_recordLength > kPrefixBytes)
        std::memset(dest, dest[kPrefixBytes], kPrefixBytes);
    // Flipping the top bit turns signed bytes into unsigned ones centred on 128: -128 becomes 0, 0
    // becomes 128 and 127 becomes 255.
    for (int i = 0; i < m_recordLength; ++i)
        dest[i] ^= 0x80;
    TakeChannel(channel, m_recordLength);
    return true;
}

bool LeCroyDso2::ReadWaveforms()
{
    // Done before anything can fail, so a failed read does not offer the previous capture's
    // samples.
    ForgetSamples();
    if (!Model())
        return false;
    m_channelMask = 0;
    m_samplePeriod = 1e-9;
    m_sampleRate = 10000000000LL;
    // Without headers a trace reply is just "ON" or "OFF", which is what TraceQuery compares with.
    if (!Write(QByteArrayLiteral("CHDR OFF")))
        return false;
    const int channels = ModelChannels();
    qint64 points = 0;
    for (int ch = 0; ch < channels; ++ch) {
        if (!PointsPerScreen(ch, &points)) {
            m_recordLength = 0;
            return false;
        }
    }
    if (!BeginCapture(points))
        return false;

    double delay = 0.0;
    if (!QueryNumber(QByteArrayLiteral("TRIG_DELAY?"), 32, &delay) || !std::isfinite(delay))
        return false;
    m_channelMask = 0;
    m_triggerOffset = -delay - m_triggerDelayConstant;

    // Each channel of the model is transferred, whether its trace is on or off; the mask records
    // which are on. The first failure ends the whole read.
    for (int ch = 0; ch < channels; ++ch)
        if (!TransferChannel(ch))
            return false;
    // Worked out after the transfers, because the sample period is taken from the descriptors
    // there. An offset of -0.00025 s in a 0.001 s record gives -25 percent.
    const double span = static_cast<double>(m_recordLength) * m_samplePeriod;
    m_triggerPercent = span > 0.0 ? 100.0 * m_triggerOffset / span : 0.0;

    m_readState = 1;
    IsConnected();
    ComputeChannelExtremes();
    return true;
}

bool LeCroyDso2::RunStop()
{
    return Write(QByteArrayLiteral("STOP"));
}

double LeCroyDso2::ChannelVoltsPerDiv(int channel) const
{
    return channel >= 0 && channel < MaxChannels ? m_voltsPerDiv[channel] : 0.0;
}
