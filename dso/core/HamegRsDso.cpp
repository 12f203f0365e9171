/*
 * Drives two related oscilloscope families with text commands over VISA; IsHameg picks the command
 * forms and the sample conversion. Open finds the scope and its model, Arm sends a fixed trigger
 * setup, and the status registers tell when the scope waits or is done. ReadWaveforms then
 * describes each channel, reserves one stride for all, reads the data blocks and computes the
 * extremes. Both families' samples end up as offset bytes with 128 as zero level, whatever format
 * the scope sends.
 */
#include "dso/core/HamegRsDso.h"

#include "dso/core/ByteSampleExtremes.h"
#include "dso/core/HamegRsModels.h"
#include "visa/core/VisaLibraryNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hamegrs {

// The identity answers are read into this many bytes, the status answers
// into 32, every other answer into 64.
constexpr int kIdentityBytes = 4096;
constexpr int kStatusBytes = 32;
// Pieces of a data block read at a time.
constexpr int kDataPiece = 50000;
// The buffer's spare bytes beyond the channels' strides.
constexpr qint64 kSpareBytes = 16;
constexpr int kArmCommandCount = 7;

// Both tables must have kArmCommandCount entries in this order: the trigger is set up first, and
// the single acquisition starts last.
const char *const kHamegArm[kArmCommandCount] = {":TRIGger:A:TYPE EDGE\n",
                                                 ":TRIGger:A:SOURce EXTernanalog\n",
                                                 ":TRIGger:EXTern:COUPling DC\n",
                                                 ":TRIGger:A:EDGE:SLOPe POSitive\n",
                                                 ":TRIGger:A:LEVel 5, 1.4\n",
                                                 ":TRIGger:A:MODE NORMal\n",
                                                 ":SINGle\n"};
const char *const kRsArm[kArmCommandCount] = {":TRIGger1:TYPE EDGE\n",
                                              ":TRIGger1:SOURce EXTernanalog\n",
                                              ":TRIGger1:ANEDge:COUPling DCLimit\n",
                                              ":TRIGger1:EDGE:SLOPe POSitive\n",
                                              ":TRIG:LEV5 1.4\n",
                                              ":TRIGger1:MODE NORMal\n",
                                              ":SINGle\n"};

QByteArray channelCommand(const char *form, int channel)
{
    // Channels count from 0 here and from 1 on the scope, so channel 0 becomes CHANnel1.
    return QByteArray(form).replace("%d", QByteArray::number(channel + 1));
}

// A whole number from a status answer; false for anything else.
bool statusValue(double value, int *out)
{
    // Refuses 8.5 and -1 as well as values an int cannot hold, whose cast would be undefined.
    if (!std::isfinite(value) || value < 0 || value > 2147483647.0 || value != std::floor(value))
        return false;
    *out = int(value);
    return true;
}

// The n-th comma-separated field of a header answer as a number; -1 when
// the field is missing or no number.
double headerField(const QByteArray &header, int index)
{
    const QList<QByteArray> fields = header.split(',');
    double value = -1;
    if (index >= fields.size() || !VisaDsoBase::ParseNumber(fields[index], &value))
        return -1;
    return value;
}

// Adds value to every byte, modulo 256, eight bytes at a time: the low
// seven bits of each byte add without carrying into the next, the top bit
// is their sum's top bit crossed with the two top bits.
void addToBytes(quint8 *bytes, qint64 count, quint8 value)
{
    constexpr quint64 low = 0x7F7F7F7F7F7F7F7FULL;
    constexpr quint64 high = 0x8080808080808080ULL;
    const quint64 add = 0x0101010101010101ULL * value;
    qint64 i = 0;
    for (; i + 8 <= count; i += 8) {
        // Copying with memcpy sets no alignment demand on the buffer. As no carry leaves a byte,
        // the result does not depend on the machine's byte order.
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        // For byte 0x90 plus 0x80, the low bits give 0x10 and the two top bits cancel out, leaving
        // 0x10, which is 0x110 modulo 256.
        word = ((word & low) + (add & low)) ^ ((word ^ add) & high);
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < count; ++i)
        bytes[i] = quint8(bytes[i] + value);
}

} // namespace hamegrs

HamegRsDso::HamegRsDso(Kind kind) : VisaByteDso(1000000000, 0.0), m_kind(kind) {}

HamegRsDso::~HamegRsDso()
{
    CloseSessions();
}

const DsoModelRecord *HamegRsDso::Table() const
{
    return IsHameg() ? HamegModelTable : RsModelTable;
}

int HamegRsDso::MatchIdentity(const QByteArray &reply) const
{
    if (IsHameg())
        return MatchModel(reply, HamegModelTable);
    // The first row whose text occurs in the reply wins, so a row whose text contains another
    // row's text must stand before it. A negative ModelIndex ends the table.
    for (const RsIdentityRow *row = RsIdentityTable; row->ModelIndex >= 0; ++row) {
        if (reply.contains(row->Match))
            return row->ModelIndex;
    }
    return -1;
}

VisaDsoBase::OpenPlan HamegRsDso::Plan() const
{
    OpenPlan plan;
    plan.networkForm = QStringLiteral("TCPIP::%1::INSTR");
    plan.serialScan = IsHameg();
    plan.serialFirst = IsHameg();
    plan.identityQuery = QByteArrayLiteral("*idn?\n");
    plan.timeoutMs = 45000;
    // The matcher captures this driver, so the plan must not outlive it.
    plan.match = [this](const QByteArray &reply) { return MatchIdentity(reply); };
    return plan;
}

bool HamegRsDso::Open(const QString &address, int connectionType)
{
    // Preset, so that the early return below leaves an error code of this call, not one from an
    // earlier attempt.
    SetLastErrorCode(NoScope);
    if (!LoadVisa({visa::GenericLibraryName()}))
        return false;
    // Hameg scopes are found on a serial port, on USB or on the network,
    // Rohde & Schwarz scopes on the network only.
    const bool supported = connectionType == ByNetwork || (IsHameg() && connectionType == ByUsb);
    // Refusing a connection type also drops the current session and model, so nothing of an
    // earlier scope remains in use.
    if (!supported) {
        CloseSessions();
        SetModel(Table(), -1);
        SetLastErrorCode(NoScope);
        return false;
    }
    const bool opened = OpenByType(address, connectionType, Table(), Plan(), [this](ViStatus status) {
        Report(QStringLiteral("ErrorCode: 0x%1").arg(QString::number(quint32(status), 16).toUpper()));
    });
    if (!AddressError().isEmpty())
        Report(AddressError());
    // Done whether or not opening succeeded, since samples held so far came from the previous
    // session.
    ForgetSamples();
    if (!opened)
        return false;
    // All channels count as present until ReadWaveforms finds out which are displayed.
    m_channelMask = AllModelChannels();
    return true;
}

bool HamegRsDso::IsConnected()
{
    return Identify(Table(), QByteArrayLiteral("*idn?\n"),
                    [this](const QByteArray &r) { return MatchIdentity(r); });
}

bool HamegRsDso::StatusCondition(int *condition)
{
    double value = 0;
    return QueryNumber(QByteArrayLiteral(":STATus:OPERation:CONDition?\n"), hamegrs::kStatusBytes, &value) &&
           hamegrs::statusValue(value, condition);
}

bool HamegRsDso::IsDataReady()
{
    int condition = 0;
    // A failed or unusable answer counts as not ready. A condition of 8 or 12 has bit 3 set and
    // gives false; 4 gives true.
    return StatusCondition(&condition) && !(condition & 8);
}

int HamegRsDso::RunState()
{
    // The value is not used: reading an SCPI event register clears it. If the query fails, the
    // state is reported as not armed.
    if (!Query(QByteArrayLiteral(":STATus:OPERation:EVENt?\n"), hamegrs::kStatusBytes))
        return 0;
    int condition = 0;
    if (!StatusCondition(&condition))
        return 0;
    if (!IsHameg())
        return (condition & 8) ? RunStateArmed : 0;
    // The HMO1002 reports 0 once it waits for its trigger; the others set
    // bit 3 while they wait.
    const bool small = Model() && Model()->Family == HamegFamilyHmo1002;
    if (small)
        return condition == 0 ? RunStateArmed : 0;
    // For these models 8 and 0 both count as armed, while 4 does not.
    return ((condition & 8) || condition == 0) ? RunStateArmed : 0;
}

qint64 HamegRsDso::SampleRate()
{
    // Rounded: the reciprocal of a stored 1 / rate is a hair below the rate.
    return m_samplePeriod > 0 ? qint64(std::llround(1.0 / m_samplePeriod)) : 0;
}

bool HamegRsDso::SetCoupling(int channel, int ac)
{
    if (!ValidChannel(channel))
        return false;
    // Stored before the write, so the field holds the requested setting even if the write fails.
    m_coupling[channel] = ac;
    const char *form = ac ? (IsHameg() ? ":CHANnel%d:COUPling ACLimit\n" : ":CHANnel%d:COUPling AC\n")
                          : ":CHANnel%d:COUPling DCLimit\n";
    return Write(hamegrs::channelCommand(form, channel));
}

bool HamegRsDso::SetBandwidthLimit(int channel, int limited)
{
    if (!ValidChannel(channel))
        return false;
    m_bandwidth[channel] = limited;
    return Write(hamegrs::channelCommand(
        limited ? ":CHANnel%d:BANDwidth B20\n" : ":CHANnel%d:BANDwidth FULL\n", channel));
}

bool HamegRsDso::SetTriggerPosition(double *position)
{
    if (!position || !std::isfinite(*position))
        return false;
    // Four significant digits are sent, so 1.23456 goes out as 1.235. The field below keeps the
    // full value and changes only after a successful write.
    if (!Write(":TIMebase:HORizontal:POSition " + QByteArray::number(*position, 'g', 4) + '\n'))
        return false;
    m_triggerOffset = *position;
    return true;
}

// Stops at the first write that fails; the commands already sent stay in effect on the scope.
bool HamegRsDso::Arm(DsoArmOptions *)
{
    const char *const *commands = IsHameg() ? hamegrs::kHamegArm : hamegrs::kRsArm;
    for (int i = 0; i < hamegrs::kArmCommandCount; ++i) {
        if (!Write(commands[i]))
            return false;
    }
    return true;
}

// False means that a query failed or gave an unusable value, and ReadWaveforms then stops
// describing channels. True with length 0 means a hidden channel, or a displayed one without a
// usable header.
bool HamegRsDso::DescribeChannel(int channel, qint64 *length, bool *displayed)
{
    *length = 0;
    *displayed = false;
    if (!Ask(hamegrs::channelCommand(":CHANnel%d:STATe?", channel)))
        return false;
    if (Reply().startsWith('0'))
        return true;
    *displayed = true;
    // Marked before the remaining queries, so a displayed channel is in the mask even if its
    // description fails.
    m_channelMask |= 1u << channel;

    double header = -1;
    double perSample = -1;
    auto readHeader = [&] {
        if (!Ask(hamegrs::channelCommand(":CHANnel%d:DATA:HEADer?", channel)))
            return false;
        header = hamegrs::headerField(Reply(), 2);
        perSample = hamegrs::headerField(Reply(), 3);
        return true;
    };
    double value = 0;
    // The largest record is selected before the header is read, so that the header's length refers
    // to that choice.
    if (IsHameg()) {
        if (!Command(hamegrs::channelCommand(":CHANnel%d:DATA:POINts MAXimum", channel)))
            return false;
        if (!AskNumber(hamegrs::channelCommand(":CHANnel%d:DATA:XINCrement?", channel), &value) ||
            !(value > 0))
            return false;
        m_samplePeriod = value;
        if (!Ask(hamegrs::channelCommand(":CHANnel%d:DATA:XORigin?", channel)))
            return false;
        if (!AskNumber(hamegrs::channelCommand(":CHANnel%d:DATA:YINCrement?", channel), &value) ||
            !CheckScale(value))
            return false;
        // Volts per level become microvolts per level: 0.03125 V is stored as 31250.
        m_levelScale[channel] = value * 1000000.0;
        if (!AskNumber(hamegrs::channelCommand(":CHANnel%d:DATA:YORigin?", channel), &value))
            return false;
        // The origin expressed in levels: -4 V at 0.03125 V per level gives -128. ReadChannelData
        // adds this to the samples.
        m_levelOffset[channel] = value * 1000000.0 / m_levelScale[channel];
        if (!Ask(hamegrs::channelCommand(":CHANnel%d:DATA:YRESolution?", channel)) || !readHeader())
            return false;
    } else {
        if (!readHeader())
            return false;
        if (!AskNumber(QByteArrayLiteral(":ACQuire:RESolution?"), &value) || !(value > 0))
            return false;
        m_samplePeriod = value;
        if (!AskNumber(hamegrs::channelCommand(":CHANnel%d:SCALe?", channel), &value) || !CheckScale(value))
            return false;
        // The scale is in volts per division, and 40000 is a million divided by 25 levels: 0.1 V
        // per division gives 4000 microvolts per level.
        m_levelScale[channel] = value * 40000.0;
        m_levelOffset[channel] = 0;
    }
    // A header without its length, a length of 0 or less, one beyond what the
    // model holds, or no usable values per sample: the channel has no samples.
    qint64 samples = 0;
    if (!CheckCount(header, ModelChannels(), 1, &samples))
        return true;
    if (!(perSample >= 1 && perSample <= 8 && perSample == std::floor(perSample)))
        return true;
    // Also marks the channel for reading; ReadWaveforms skips channels whose entry is still 0.
    m_headerLength[channel] = samples;
    *length = samples;
    return true;
}

// Reads and converts one channel's block. False can still leave samples behind when the block
// merely ended early or was short, so the caller looks at ChannelLength to tell this from a read
// that gave nothing.
bool HamegRsDso::ReadChannelData(int channel)
{
    double scale = 0;
    double position = 0;
    double offset = 0;
    if (IsHameg()) {
        if (!Command(":FORMat UINTeger, 8") || !Command(hamegrs::channelCommand(":CHANnel%d:DATA?", channel)))
            return false;
    } else {
        if (!Command(":FORMat INT, 8"))
            return false;
        // These queries come before the data command, because its answer must be the next thing
        // read from the session.
        if (!AskNumber(hamegrs::channelCommand(":CHANnel%d:SCALe?", channel), &scale) || !CheckScale(scale))
            return false;
        if (!AskNumber(hamegrs::channelCommand(":CHANnel%d:POSition?", channel), &position) ||
            !AskNumber(hamegrs::channelCommand(":CHANnel%d:OFFSet?", channel), &offset))
            return false;
        if (!Command(hamegrs::channelCommand(":CHANnel%d:DATA?", channel)))
            return false;
    }
    qint64 blockLength = 0;
    if (!ReadBlockHeader(&blockLength) || blockLength <= 0)
        return false;
    if (blockLength > Stride()) {
        // A longer block (zoom, or a scope that holds more than its header
        // said) widens the stride of every channel of this capture.
        const qint64 before = Stride();
        if (!WidenCapture(blockLength))
            return false;
        // The zoomed block covers the same time with more samples: 4000 where 1000 were announced
        // divides the period by 4.
        if (IsHameg() && m_zoom)
            m_samplePeriod /= double(blockLength) / double(before);
    }
    // Fetched only now, as widening can move the samples to another block of memory.
    quint8 *area = ChannelBytes(channel);
    qint64 stored = 0;
    // A data message that ends before its length ends the channel there.
    const bool whole =
        ReadBlockData(reinterpret_cast<char *>(area), blockLength, Stride(), hamegrs::kDataPiece, &stored);
    if (IsHameg()) {
        // Adds the origin and the 128 bias in one step, modulo 256. With an origin of -128 the sum
        // is -256, so bytes stay as they are; with 0, a byte of 3 becomes 131. The offset is then
        // part of the samples and is reset so that it is not applied twice.
        hamegrs::addToBytes(area, stored, quint8(qint64(m_levelOffset[channel]) - 128));
        m_levelOffset[channel] = 0;
    } else {
        // Signed bytes become offset bytes: -1, stored as 255, turns into 127, and 0 into 128.
        hamegrs::addToBytes(area, stored, quint8(128)); // - 128 modulo 256
        m_levelOffset[channel] = 24.0 * m_levelScale[channel] * (offset / scale - position);
    }
    // Partial data is kept too, with the count actually stored as the channel's length.
    TakeChannel(channel, stored);
    // A block shorter than the headers said is an incomplete read too.
    return whole && blockLength >= m_headerStride;
}

// Returns true only for a complete capture. After false, the channels read so far may still hold
// usable samples, with their extremes computed.
bool HamegRsDso::ReadWaveforms()
{
    m_readState = 1;
    ForgetSamples();
    // DescribeChannel writes an entry only for a usable channel, so leftovers from the last
    // capture would get hidden channels read.
    std::fill(std::begin(m_headerLength), std::end(m_headerLength), 0);
    const int channels = std::min(ModelChannels(), int(DsoMaxChannels));
    if (channels <= 0 || !IsOpen())
        return false;

    double position = 0;
    if (IsHameg()) {
        if (!AskNumber(QByteArrayLiteral(":TIMebase:POSition?"), &position))
            return false;
        if (!Ask(QByteArrayLiteral(":TIMebase:ZOOM:STATe?")))
            return false;
        m_zoom = Reply().startsWith('1');
    } else {
        if (!AskNumber(QByteArrayLiteral(":TIMebase:HORizontal:POSition?"), &position))
            return false;
        m_zoom = false;
    }
    // Only the success of this query counts; its answer is not used.
    if (!Ask(QByteArrayLiteral(":TIMebase:RANGe?")))
        return false;
    m_triggerOffset = -position;

    // Rebuilt by DescribeChannel from the displayed channels. The returns above leave the previous
    // mask in place.
    m_channelMask = 0;
    bool complete = true;
    qint64 stride = 0;
    for (int c = 0; c < channels; ++c) {
        qint64 length = 0;
        bool displayed = false;
        // Ends only the describing; channels described before the failure are still read below.
        if (!DescribeChannel(c, &length, &displayed)) {
            complete = false;
            break;
        }
        if (displayed && length <= 0)
            complete = false;
        if (length > 0)
            stride = length; // the last displayed channel's header sets the record length
    }
    // Kept apart from Stride(), which a long block can widen, so that each block is compared with
    // the length the headers announced.
    m_headerStride = stride;
    if (stride > 0) {
        if (!BeginCapture(stride))
            return false;
        for (int c = 0; c < channels; ++c) {
            if (m_headerLength[c] <= 0)
                continue;
            if (!ReadChannelData(c)) {
                complete = false;
                // A channel that failed without any samples ends the reading, while one that was
                // merely cut short lets the next channel go on.
                if (ChannelLength(c) == 0)
                    break;
            }
        }
    }
    ComputeChannelExtremes();
    // VISA errors are negative and warnings positive, so a warning does not make the capture
    // incomplete.
    return complete && LastStatus() >= VI_SUCCESS;
}

bool HamegRsDso::RunStop()
{
    // Sends nothing to the scope and reports success.
    return true;
}

bool HamegRsDso::SetSampleMode(int mode)
{
    return mode == 1;
}

int HamegRsDso::BytesPerSample()
{
    return 1;
}

void HamegRsDso::ComputeChannelExtremes()
{
    const int channels = std::min(ModelChannels(), int(DsoMaxChannels));
    for (int c = 0; c < channels; ++c) {
        // An offset of 8000 microvolts at 4000 per level gives -2 levels. For Hameg channels just
        // read the offset is already 0. A scale of 0, as for a channel never described, must not
        // be divided by.
        const double scale = m_levelScale[c];
        // The Rohde & Schwarz offset is in microvolts, added after scaling:
        // as levels it is offset / scale below the sample.
        const double levels = (scale != 0) ? -m_levelOffset[c] / scale : 0;
        SampleExtremes(ChannelSamples(c), ChannelLength(c), DsoSampleKind::Offset8, levels, scale, &ChannelMax[c],
                       &ChannelMin[c]);
    }
}

