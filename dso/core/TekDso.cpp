/*
 * Drives a scope over VISA with text commands whose spelling depends on the model's series, the
 * number Series() takes from the matched model row. Open identifies the instrument, Arm sets the
 * trigger and starts one acquisition, IsDataReady and RunState poll it, and ReadWaveforms fetches
 * record length, offsets, time base and selection, then the bytes of the shown channels. These
 * steps share the record length, sample period, trigger offset and level arrays inherited from
 * VisaByteDso. Replies are judged by their first characters, so Arm and ReadWaveforms send HEADER
 * OFF before they ask anything.
 */
#include "dso/core/TekDso.h"

#include "dso/core/TekModelTable.h"
#include "visa/core/VisaLibraryNames.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace tekdso {

// A command with one formatted number, as the scope's manual writes it.
template <typename... Values> QByteArray Formatted(const char *format, Values... values)
{
    // Room for 95 characters and the terminator; snprintf cuts a longer command short instead of
    // overrunning the array. The caller must match format and values: %d needs an int, %f and %e a
    // double.
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return QByteArray(text);
}

bool InSeries(int series, std::initializer_list<int> list)
{
    for (int s : list)
        if (s == series)
            return true;
    return false;
}

// Series whose time base and selection come from the delay and selection
// queries of ReadWaveforms step 4 ("SELECT:CH%d?" before the transfer).
bool SelectsBeforeTransfer(int series)
{
    // Series 0, 3, 5 and 11 are asked channel by channel during the transfer instead. Series 9
    // belongs to neither group and ends at ReadTimeBase.
    return InSeries(series, {1, 2, 4, 6, 7, 8, 10, 12, 13});
}

// Series 3, 5 and 11 spell their transfer queries their own way.
bool AuxiliarySeries(int series)
{
    return InSeries(series, {3, 5, 11});
}

} // namespace tekdso

using namespace tekdso;

// The 100 MHz rate and the level scale of 1000000 stand until the scope reports its own. With no
// trigger position read yet, the offset is the input latency alone, with the same sign
// ReadTimeBase gives it.
TekDso::TekDso() : VisaByteDso(100000000, 1000000.0)
{
    m_triggerOffset = -TriggerLatency;
    for (double &gain : m_probeGain)
        gain = 1.0;
}

// *CLS clears the scope's status registers and error queue. It has to go out before CloseSessions,
// while there is still a session to carry it.
TekDso::~TekDso()
{
    if (IsOpen())
        Write(QByteArrayLiteral("*CLS"));
    CloseSessions();
}

// The -1 for "no model" is in none of the InSeries lists and falls to the default case in Arm.
int TekDso::Series() const
{
    return Model() ? Model()->Family : -1;
}

bool TekDso::Open(const QString &address, int connectionType)
{
    // Set up front so that an early return needs no error code of its own; NoError replaces it
    // once a model has been matched.
    SetLastErrorCode(NoScope);
    if (!LoadVisa(QStringList{visa::TektronixLibraryName(), visa::GenericLibraryName()}))
        return false;
    OpenPlan plan;
    plan.serialScan = true;
    plan.identityQuery = QByteArrayLiteral("*idn?");
    plan.timeoutMs = 10000;
    // The unsigned cast keeps a negative status at its eight hex digits, such as 0xBFFF0011,
    // instead of a minus sign and a magnitude.
    const auto openFailed = [this](ViStatus status) {
        Report(QStringLiteral("ErrorCode: 0x") + QString::number(static_cast<quint32>(status), 16).toUpper());
    };
    if (!OpenByType(address, connectionType, TekModelTable, plan, openFailed))
        return false;
    m_channelMask = AllModelChannels();
    SetLastErrorCode(NoError);
    return true;
}

// Asks the instrument again rather than relying on the match made by Open, so it costs a round
// trip and needs the session free.
bool TekDso::IsConnected()
{
    return Identify(TekModelTable, QByteArrayLiteral("*idn?")) && ModelIndex() >= 0;
}

bool TekDso::QueryValue(const QByteArray &text, int maxBytes, double *value)
{
    return QueryNumber(text, maxBytes, value);
}

// Looks at the reply of the query just made, so no other query may come between. A reply shorter
// than the prefix does not match; with anyCase both sides are lowered, so "READY" matches "rea".
bool TekDso::ReplyStartsWith(const char *prefix, bool anyCase) const
{
    const QByteArray reply = Reply();
    const int n = static_cast<int>(std::strlen(prefix));
    if (reply.size() < n)
        return false;
    return anyCase ? reply.left(n).toLower() == QByteArray(prefix).toLower() : reply.startsWith(prefix);
}

// Arm requests a single sequence, after which the scope stops by itself and the state reads 0. A
// failed query gives false, the same answer as "still acquiring".
bool TekDso::IsDataReady()
{
    return Query(QByteArrayLiteral("ACQUIRE:STATE?"), 32) && ReplyStartsWith("0", false);
}

// When BUSY? answers 0 no acquisition is under way and the trigger state is not asked. READY means
// the scope is waiting for its trigger and gives RunStateArmed; ARMED, while the pre-trigger part
// is still filling, gives 0, as does a failed query.
int TekDso::RunState()
{
    if (!Query(QByteArrayLiteral("BUSY?"), 32) || ReplyStartsWith("0", false))
        return 0;
    if (!Query(QByteArrayLiteral("TRIGGER:STATE?"), 32))
        return 0;
    return ReplyStartsWith("rea", true) ? RunStateArmed : 0;
}

// A MaxSampleRate of 0 sets no limit. Only the stored rate and period change; nothing is sent to
// the scope.
void TekDso::LimitRateToModel()
{
    if (Model() && Model()->MaxSampleRate > 0 && static_cast<quint64>(m_sampleRate) > Model()->MaxSampleRate)
        SetSampleRate(static_cast<qint64>(Model()->MaxSampleRate));
}

// Channels count from 0 here and from 1 in the commands, so channel 0 goes out as CH1. Coupling()
// later answers from the stored value without asking the scope.
bool TekDso::SetCoupling(int channel, int ac)
{
    if (!ValidChannel(channel))
        return false;
    m_coupling[channel] = ac;
    return Write(Formatted(ac ? "CH%d:COUP AC" : "CH%d:COUP DC", channel + 1));
}

bool TekDso::SetBandwidthLimit(int channel, int limited)
{
    if (!ValidChannel(channel))
        return false;
    m_bandwidth[channel] = limited;
    return Write(Formatted(limited ? "CH%d:BAN TWE" : "CH%d:BAN FUL", channel + 1));
}

// The position is a percentage of the record: 0 is its start, 50 its middle. Each dialect either
// takes that percentage or needs it turned into seconds.
bool TekDso::SetTriggerPosition(double *position)
{
    if (!position || !Model())
        return false;
    const double p = *position;
    const int series = Series();
    if (series == 0) {
        if (OnSerialLink())
            return true;
        double scale = 0.0;
        if (!QueryValue(QByteArrayLiteral("HORIZONTAL:MAIN:SCALE?"), 64, &scale))
            return false;
        // This command takes seconds from the middle of a screen ten divisions wide. For p = 10 at
        // 1 ms per division it sends 0.001 * (50 - 10) / 10 = 0.004 s, which ReadTimeBase reads
        // back and negates.
        return Write(Formatted("HORizontal:POSition %e", scale * (50.0 - p) / 10.0));
    }
    if (series == 9)
        return true;
    // Delay goes off first: while it is on, ReadTimeBase derives the trigger offset from the delay
    // time and not from this percentage. The cast drops the fraction, so 12.9 is sent as 12.
    if (InSeries(series, {1, 3})) {
        return Write(QByteArrayLiteral("HORIZONTAL:DELAY:STATE OFF")) &&
               Write(Formatted("HORIZONTAL:TRIGGER:POSITION %d", static_cast<int>(p)));
    }
    if (!Write(QByteArrayLiteral("HORizontal:DELay:MODe OFF")))
        return false;
    if (InSeries(series, {5, 6, 7, 11}))
        return Write(Formatted("HORIZONTAL:TRIGGER:POSITION %d", static_cast<int>(p)));
    return Write(Formatted("HORizontal:POSition %f", p));
}

// Sets trigger source, level and mode before starting the run, so that the new sequence waits on
// the right input, then polls until the scope reports itself armed. In the && chains the first
// failed command stops the rest.
bool TekDso::Arm(DsoArmOptions *options)
{
    if (options)
        options->Words[DsoArmOptions::Status] = 1;
    if (!Model() || !Write(QByteArrayLiteral("HEADER OFF")))
        return false;
    const int series = Series();
    // A part after a semicolon stays under the same command path, so MODE here means
    // TRIGGER:A:MODE. Normal mode waits for a real trigger, where auto mode would fire by itself
    // after a while.
    static const QByteArray kLevelTtl = QByteArrayLiteral("TRIGGER:A:LEVEL TTL;MODE NORMAL");
    // STOP before RUN makes the scope begin a fresh single sequence even if it was already
    // running.
    static const QByteArray kSingleRun = QByteArrayLiteral("ACQUIRE:STOPAFTER SEQUENCE;STATE STOP;STATE RUN");
    bool ok = true;
    switch (series) {
    case 0: {
        Write(QByteArrayLiteral("HORIZONTAL:VIEW MAIN"));
        LimitRateToModel();
        double period = 0.0;
        // XINCR is the sample period of the selected data source, so the source is set before the
        // query. The answer replaces the rate that LimitRateToModel has just capped.
        ok = Write(QByteArrayLiteral("DATA:SOURCE CH1")) &&
             QueryValue(QByteArrayLiteral("WFMPRE:XINCR?"), 64, &period) && TakePeriod(period);
        ok = ok && Write(QByteArrayLiteral("TRIGGER:MAIN:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC")) &&
             Write(QByteArrayLiteral("TRIGGER:MAIN:LEVEL 1.4;MODE NORMAL")) && Write(kSingleRun);
        break;
    }
    case 1:
        LimitRateToModel();
        ok = Write(QByteArrayLiteral("TRIGGER:A:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC")) &&
             Write(kLevelTtl) && Write(kSingleRun);
        break;
    case 2:
    case 4:
    case 8:
    case 10:
    case 12:
    case 13: {
        // Series 10 and 12 take the trigger on CH4 and series 13 on CH2. ModelName shows the user
        // the same channels, so the two places must change together.
        const char *source = (series == 10 || series == 12)
                                 ? "TRIGGER:A:EDGE:SOURCE CH4;SLOPE RISE;COUPLING DC"
                             : series == 13 ? "TRIGGER:A:EDGE:SOURCE CH2;SLOPE RISE;COUPLING DC"
                                            : "TRIGGER:A:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC";
        ok = Write(QByteArray(source)) && Write(kLevelTtl) && Write(kSingleRun);
        break;
    }
    case 3:
    case 5:
    case 11:
        ok = Write(QByteArrayLiteral("TRIGGER:A:EDGE:SOURCE AUXiliary;SLOPE RISE;COUPLING DC")) &&
             Write(kLevelTtl) && (series == 11 || Write(QByteArrayLiteral("AUXIN:PROBE:GAIN 1"))) &&
             Write(QByteArrayLiteral("HORizontal:ROLL OFF")) && Write(kSingleRun);
        break;
    case 6:
    case 7:
        LimitRateToModel();
        ok = Query(QByteArrayLiteral("HORIZONTAL:RECORDLENGTH?"), 64) &&
             Write(QByteArrayLiteral("TRIGGER:A:EDGE:SOURCE AUX;SLOPE RISE;COUPLING DC")) &&
             Write(kLevelTtl) && Write(QByteArrayLiteral("AUXIN:PROBE:GAIN 1")) &&
             Write(QByteArrayLiteral("ACQUIRE:STOPAFTER SEQUENCE;STATE OFF;STATE RUN"));
        break;
    // Nothing beyond HEADER OFF is sent, and the wait for "armed" is skipped.
    case 9:
        return true;
    default:
        return false;
    }
    if (!ok)
        return false;
    // The scope takes a moment to arm; after about 2 s without "armed" it is
    // taken as armed anyway (the run state decides later).
    for (int attempt = 0; attempt < 20; ++attempt) {
        // A failed query, or a Pause that returns false, ends arming with false; merely running
        // out of attempts does not.
        if (!Query(QByteArrayLiteral("TRIGGER:STATE?"), 64))
            return false;
        if (ReplyStartsWith("armed", true))
            return true;
        if (!StackDso::Pause(100))
            return false;
    }
    return true;
}

// The return value says whether the query worked, *selected what the scope answered; on failure
// *selected is left alone. With twice set the question goes out two times and the second reply
// counts.
bool TekDso::ChannelSelected(int channel, const char *form, bool twice, bool *selected)
{
    const QByteArray query = Formatted(form, channel + 1);
    if (!Query(query, 16) || (twice && !Query(query, 16)))
        return false;
    *selected = ReplyStartsWith("1", false);
    return true;
}

// Sets the sample period and the trigger offset, in seconds from the middle of the record and
// negative for a trigger before it. Series 0, 1, 6 and 7 get a provisional 1 ns period here, which
// the first TransferChannel replaces with the scope's own, so this has to run before the
// transfers.
bool TekDso::ReadTimeBase(int series)
{
    double rate = 0.0;
    double value = 0.0;
    const auto positionOffset = [this](const QByteArray &positionQuery, const QByteArray &scaleQuery) {
        double position = 0.0;
        double scale = 0.0;
        if (!QueryValue(positionQuery, 64, &position) || !QueryValue(scaleQuery, 64, &scale))
            return false;
        // The screen is ten divisions wide. Position 10 at 1 ms per division gives (10 - 50) *
        // 0.01 / 100 = -0.004 s, less the 74 ns latency.
        m_triggerOffset = (position - 50.0) * (scale * 10.0) / 100.0 - TriggerLatency;
        return true;
    };
    const auto delayOffset = [this](const QByteArray &delayQuery) {
        double delay = 0.0;
        if (!QueryValue(delayQuery, 64, &delay))
            return false;
        // A delay of 2 us gives -2.074e-6 s.
        m_triggerOffset = -delay - TriggerLatency;
        return true;
    };
    if (series == 0) {
        m_sampleRate = 1000000000;
        m_samplePeriod = 1e-9;
        if (!QueryValue(QByteArrayLiteral("HORIZONTAL:POSITION?"), 64, &value))
            return false;
        m_triggerOffset = -value - TriggerLatency;
        return true;
    }
    if (AuxiliarySeries(series)) {
        if (!QueryValue(QByteArrayLiteral("HORIZONTAL:MAIN:SAMPLERATE?"), 64, &rate) || !TakeRate(rate))
            return false;
        if (!Query(QByteArrayLiteral("HORIZONTAL:DELAY:MODE?"), 64))
            return false;
        if (ReplyStartsWith("0", false))
            return positionOffset(QByteArrayLiteral("HORIZONTAL:POSITION?"),
                                  QByteArrayLiteral("HORIZONTAL:SCAlE?"));
        return delayOffset(QByteArrayLiteral("HORIZONTAL:DELAY:TIME?"));
    }
    if (!SelectsBeforeTransfer(series))
        return false; // series 9 reads nothing
    if (InSeries(series, {1, 6, 7})) {
        m_sampleRate = 1000000000;
        m_samplePeriod = 1e-9;
    } else {
        const QByteArray rateQuery = InSeries(series, {2, 4, 8})
                                         ? QByteArrayLiteral("HORIZONTAL:MAIN:SAMPLERATE?")
                                         : QByteArrayLiteral("HORIZONTAL:SAMPLERATE?");
        if (!QueryValue(rateQuery, 64, &rate) || !TakeRate(rate))
            return false;
    }
    const bool byMode = InSeries(series, {6, 7, 10, 12, 13});
    if (!Query(byMode ? QByteArrayLiteral("HORIZONTAL:DELAY:MODE?")
                      : QByteArrayLiteral("HORIZONTAL:DELAY:STATE?"),
               64))
        return false;
    // Both 0 and OFF count as delay off, and then the percentage position applies; with any other
    // reply the delay time does.
    if (!ReplyStartsWith("0", false) && !ReplyStartsWith("off", true))
        return delayOffset(QByteArrayLiteral("HOR:DEL:TIM?"));
    const bool byPosition = InSeries(series, {10, 12, 13});
    return positionOffset(byPosition ? QByteArrayLiteral("HORIZONTAL:POSITION?")
                                     : QByteArrayLiteral("HOR:TRIG:POS?"),
                          QByteArrayLiteral("HOR:SCA?"));
}

// The source is selected first because the preamble queries and CURVE? refer to it. Level offset,
// level scale and channel length are stored only after a full block has arrived and the scaling
// has passed its checks, so a failed transfer leaves those three as they were.
bool TekDso::TransferChannel(int channel, int series, bool firstTransfer)
{
    const bool aux = AuxiliarySeries(series);
    if (!Write(Formatted(aux ? "DATA:SOUrCe CH%d" : "DATA:SOURCE CH%d", channel + 1)))
        return false;
    // One period serves the whole capture, so it is asked for with the first transferred channel
    // only.
    if (firstTransfer && InSeries(series, {0, 1, 6, 7})) {
        double period = 0.0;
        if (!QueryValue(QByteArrayLiteral("WFMPRE:XINCR?"), 64, &period) || !TakePeriod(period))
            return false;
    }
    double yoff = 0.0;
    double ymult = 0.0;
    if (!QueryValue(aux ? QByteArrayLiteral("WFMOUTPRE:YOFF?") : QByteArrayLiteral("WFMPRE:YOFF?"), 64,
                    &yoff) ||
        !QueryValue(aux ? QByteArrayLiteral("WFMOutpre:YMULT?") : QByteArrayLiteral("WFMPRE:YMULT?"), 64,
                    &ymult))
        return false;
    // Asks for signed one-byte samples from point 1 to the record length, both included. Flipping
    // the top bit after the read maps -128 to 0, 0 to 128 and 127 to 255.
    if (!Write(QByteArrayLiteral("DATA:ENCDG RIBINARY;WIDTH 1;CURVE BLOCK")) ||
        !Write(QByteArrayLiteral("DATA:START 1")) || !Write(Formatted("DATA:STOP %d", m_recordLength)) ||
        !Write(QByteArrayLiteral("CURVE?\n")))
        return false;
    qint64 length = 0;
    if (!ReadBlockHeader(&length))
        return false;
    // Goes with the one that ReadWaveforms adds on a serial link, so block length and
    // m_recordLength grow alike.
    if (OnSerialLink())
        ++length;
    quint8 *dest = ChannelBytes(channel);
    qint64 stored = 0;
    // Series 0 takes the block length itself as the piece size, held between 1 and 2^30 so that it
    // fits an int; the others use 1000 bytes.
    const int piece = series == 0 ? static_cast<int>(qMin<qint64>(qMax<qint64>(length, 1), 1 << 30)) : 1000;
    if (!ReadBlockData(reinterpret_cast<char *>(dest), length, m_recordLength, piece, &stored))
        return false;
    // A block shorter than the record would leave part of the channel
    // unread: the channel is not taken.
    if (stored < m_recordLength)
        return false;
    // The scope's signed bytes in offset form.
    for (qint64 i = 0; i < stored; ++i)
        dest[i] ^= 0x80;
    if (!std::isfinite(yoff) || !CheckScale(ymult))
        return false;
    // YMULT is in volts per step and the factor stores microvolts: 0.04 becomes 40000.
    m_levelOffset[channel] = yoff;
    m_levelScale[channel] = ymult * 1000000.0;
    TakeChannel(channel, m_recordLength);
    return true;
}

// The buffer is begun before a channel's bytes are touched, and the time base is read before the
// transfers that may refine it. Extremes come last because they need the final offsets and scales.
bool TekDso::ReadWaveforms()
{
    ForgetSamples();
    if (!Model())
        return false;
    m_readState = 1;
    const int channels = ModelChannels();
    const int series = Series();
    double reported = 0.0;
    qint64 length = 0;
    if (!Write(QByteArrayLiteral("HEADER OFF")) ||
        !QueryValue(QByteArrayLiteral("HORIZONTAL:RECORDLENGTH?"), 64, &reported) ||
        !CheckCount(reported, channels, 1, &length)) {
        // With a record length of 0, TriggerPosition answers 0 instead of computing from the
        // previous capture.
        m_recordLength = 0;
        return false;
    }
    if (OnSerialLink())
        ++length;
    if (!BeginCapture(length))
        return false;

    // Offsets are not essential: a failed query ends this loop, and the capture goes on with the
    // offsets already stored.
    if (!OnSerialLink()) {
        for (int ch = 0; ch < channels; ++ch) {
            bool shown = false;
            if (!ChannelSelected(ch, "SELect:CH%d?", false, &shown))
                break;
            double offset = 0.0;
            if (shown && !QueryValue(Formatted("CH%d:OFFSet?", ch + 1), 16, &offset))
                break;
            if (shown)
                m_channelOffset[ch] = offset;
        }
    }

    if (!ReadTimeBase(series))
        return false;

    // Rebuilds the mask from the scope's selection; for other series it stays as Open or
    // SetChannelMask left it. Hidden channels get zeros and the default scaling, so no bytes of an
    // earlier capture remain in their areas.
    if (SelectsBeforeTransfer(series)) {
        m_channelMask = 0;
        for (int ch = 0; ch < channels; ++ch) {
            bool shown = false;
            if (!ChannelSelected(ch, "SELECT:CH%d?", series == 1, &shown))
                return false;
            if (shown) {
                m_channelMask |= 1u << ch;
            } else {
                std::memset(ChannelBytes(ch), 0, static_cast<size_t>(length));
                m_levelOffset[ch] = 0.0;
                m_levelScale[ch] = 1000000.0;
            }
        }
    }

    bool allRead = true;
    bool first = true;
    for (int ch = 0; ch < channels; ++ch) {
        bool shown = false;
        if (SelectsBeforeTransfer(series)) {
            shown = (m_channelMask >> ch) & 1u;
        } else if (!ChannelSelected(ch, AuxiliarySeries(series) ? "SELect:CH%d?" : "SELECT:CH%d?", false,
                                    &shown)) {
            allRead = false;
            break;
        }
        if (!shown)
            continue;
        const bool read = TransferChannel(ch, series, first);
        first = false;
        if (!read) {
            allRead = false;
            break;
        }
    }

    // Runs after a failed transfer too, so channels already taken still get their extremes. It
    // also queries the probe gains, so the status tested next comes after those; VISA errors are
    // negative.
    ComputeChannelExtremes();
    return allRead && LastStatus() >= 0;
}

bool TekDso::ModelName(QString &name)
{
    if (!Model())
        return false;
    name = QString::fromLatin1(Model()->Name);
    if (Series() == 10 || Series() == 12)
        name += QStringLiteral(",TrigIn @ CH4");
    else if (Series() == 13)
        name += QStringLiteral(",TrigIn @ CH2");
    return true;
}

bool TekDso::SetSampleMode(int mode)
{
    if (mode != 0 && mode != 1)
        return false;
    m_sampleMode = mode;
    return true;
}

int TekDso::BytesPerSample()
{
    switch (m_sampleMode) {
    case 0:
        return 8;
    case 2:
        return 2;
    case 3:
        return 4;
    default:
        return 1;
    }
}

void TekDso::ComputeChannelExtremes()
{
    VisaByteDso::ComputeChannelExtremes();
    for (int ch = 0; ch < ModelChannels(); ++ch)
        QueryProbeGain(ch);
}

// The result is the attenuation factor. Series 0 and 1 report it directly, the others report its
// reciprocal: a gain of 0.1 returns 10. An unusable answer returns 1.0 and leaves the stored value
// alone.
double TekDso::QueryProbeGain(int channel)
{
    if (!ValidChannel(channel))
        return 1.0;
    double value = 0.0;
    if (Series() == 0 || Series() == 1) {
        if (!QueryValue(Formatted("CH%d:PRObe?", channel + 1), 64, &value) || !std::isfinite(value))
            return 1.0;
    } else {
        if (!QueryValue(Formatted("CH%d:PROBE:GAIN?", channel + 1), 64, &value) || !CheckScale(value))
            return 1.0;
        value = 1.0 / value;
    }
    m_probeGain[channel] = value;
    return value;
}

// Mirrors QueryProbeGain: a factor of 10 is sent as 10 to series 0 and 1 and as 0.100000 to the
// others. The integer cast drops fractions for the first two.
bool TekDso::SetProbeGain(int channel, double gain)
{
    if (!ValidChannel(channel))
        return true;
    if (Series() == 0 || Series() == 1)
        Write(Formatted("CH%d:PRObe %d", channel + 1, static_cast<int>(gain)));
    else if (CheckScale(gain))
        Write(Formatted("CH%d:PRObe:GAIN %f", channel + 1, 1.0 / gain));
    return true;
}

// Sends the query and leaves the label in the reply. Series 0 and 1 return true without asking, so
// no new reply arrives.
bool TekDso::QueryChannelLabel(int channel)
{
    if (!ValidChannel(channel))
        return false;
    const int series = Series();
    if (series == 0 || series == 1)
        return true;
    const char *form = InSeries(series, {3, 5, 9, 11}) ? "CH%d:LABel:NAMe?" : "CH%d:LABel?";
    return Query(Formatted(form, channel + 1), 64);
}
