/*
 * Holds the PWM settings in one byte block, read and written by offset, and derives from them the
 * device configuration, the decode labels and the trend graph. Construction writes the defaults,
 * and LoadBlock repairs stored choices, channel numbers and flags that are out of range.
 * AttachGraph makes one series per enabled channel and passes them to the links the decoder
 * appends to. A watcher on the graph empties those links when the graph discards its series.
 */
#include "protocol/pwm/core/cPWMParam.h"

#include "app/core/ColorTables.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "trend/core/TrendGraphTarget.h"
#include "trigger/core/LaTrigSetting.h"

#include <QColor>
#include <QObject>

#include <algorithm>
#include <cstring>

using namespace PWMLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// Bytes that only ever hold 0 or 1, and what a stored value past that
// becomes.
struct FlagByte
{
    int offset;
    quint8 fallback;
};

const char *const kWatchName = "PWMGraphWatch";

// Lives on the trend graph and detaches the parameters' links when the
// graph discards its series. It holds a weak handle: parameters deleted
// before the graph are not reached.
class PWMGraphWatch : public QObject
{
public:
    // The graph is the watcher's QObject parent and deletes it, so the graph pointer kept here
    // does not outlive its target.
    PWMGraphWatch(QObject *graph, TrendGraphTarget *target) : QObject(graph), m_graph(graph)
    {
        setObjectName(QLatin1String(kWatchName));
        target->OnSeriesDiscarded(this, [this] {
            if (const std::shared_ptr<PWMTrendLinks *> links = m_links.lock())
                (*links)->DetachFrom(m_graph);
        });
    }
    void Watch(std::weak_ptr<PWMTrendLinks *> links) { m_links = std::move(links); }

private:
    QObject *m_graph;
    std::weak_ptr<PWMTrendLinks *> m_links;
};

// Cuts the text to fit and always ends it with a zero: a cell of four bytes takes "PWM" whole, a
// longer text loses its tail.
void CopyBounded(char *to, int bytes, const QByteArray &text)
{
    if (!to || bytes <= 0)
        return;
    const int n = std::min(int(text.size()), bytes - 1);
    std::memcpy(to, text.constData(), size_t(n));
    to[n] = 0;
}
} // namespace

cPWMParam::cPWMParam() : cProtocolParam(m_block, kParamSize)
{
    SetDefaults();
}

void cPWMParam::SetDefaults()
{
    ResetHeader(true);
    m_block[Block::PortFlagOffset] = 0;
    // The rate and the choice index are stored apart and must agree: choice 3 is 1 MHz in the
    // table.
    SetSampleRate(kSampleRates[kDefaultRateChoice].rate);
    Block::Write<qint16>(m_block, Block::Threshold1Offset, kDefaultThreshold);
    SetField(kRateChoiceOffset, kDefaultRateChoice);
    m_block[Block::IncludeWaveformOffset] = 1;
    m_block[kHeaderOptionOffset] = 1;
    // Pulse and direction numbers alternate, so channel k starts with pulse input 2k and direction
    // input 2k + 1; k = 2 gets 4 and 5.
    for (int slot = 0; slot < 2 * kChannels; ++slot)
        SetField(kChannelNumberOffset + 4 * slot, slot);
    m_block[kDutyGraphOffset] = 1;
    m_block[kEnabledOffset] = 1;
}

qint32 cPWMParam::BuildConfigBlock(quint32, QByteArray *block) const
{
    if (!block)
        return 0;
    // Filling with a size also resizes the array, so the pointer taken next has all 1,180 bytes
    // behind it.
    block->fill('\0', kConfigSize);
    ResetTrigSettingBlock(reinterpret_cast<LaTrigSetting *>(block->data()));
    return kConfigSize;
}

bool cPWMParam::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!cProtocolParam::LoadBlock(stored, byteCount))
        return false;
    // A choice outside the table would index past it; a rate of 0 stops the
    // time and one above 200 MHz is none the instrument runs PWM at.
    int choice = Field(kRateChoiceOffset);
    if (choice < 0 || choice >= kSampleRateCount) {
        choice = kDefaultRateChoice;
        SetField(kRateChoiceOffset, choice);
    }
    KeepPlainSampleRate(kSampleRates[choice].rate);
    // A number outside 0 to 63 returns to its slot's default: 64 in slot 5, the direction input of
    // k = 2, becomes 5.
    for (int slot = 0; slot < 2 * kChannels; ++slot) {
        const int offset = kChannelNumberOffset + 4 * slot;
        const int channel = Field(offset);
        if (channel < 0 || channel >= 64)
            SetField(offset, slot);
    }
    const FlagByte flags[] = {
        {kRs485TxOffset, 0}, {kRs485RxOffset, 0}, {Block::PortFlagOffset, 0}, {Block::IncludeWaveformOffset, 1},
    };
    for (const FlagByte &f : flags) {
        if (m_block[f.offset] > 1)
            m_block[f.offset] = f.fallback;
    }
    for (int k = 0; k < kChannels; ++k) {
        // A bad enable byte takes its default: the first channel on, the others off.
        if (m_block[kEnabledOffset + k] > 1)
            m_block[kEnabledOffset + k] = k == 0 ? 1 : 0;
        if (m_block[kDirectionOffset + k] > 1)
            m_block[kDirectionOffset + k] = 0;
        for (int line = 0; line < 2; ++line) {
            quint8 &inUse = m_block[kInUseOffset + 2 * k + line];
            if (inUse > 1)
                inUse = 0;
        }
        const int polarity = Field(kPolarityOffset + 4 * k);
        if (polarity != 0 && polarity != 1)
            SetField(kPolarityOffset + 4 * k, 0);
    }
    // Exactly one graph: none, several or other values give the duty cycle.
    const int duty = m_block[kDutyGraphOffset], freq = m_block[kFreqGraphOffset], rate = m_block[kRateGraphOffset];
    if (duty > 1 || freq > 1 || rate > 1 || duty + freq + rate != 1) {
        m_block[kDutyGraphOffset] = 1;
        m_block[kFreqGraphOffset] = 0;
        m_block[kRateGraphOffset] = 0;
    }
    // The enabled count is a stored field, not a sum of the enable bytes; only its range is tested
    // here.
    if (EnabledCount() < 0 || EnabledCount() > kChannels)
        SetField(kEnabledCountOffset, 0);
    const int inputs = Field(kInputCountOffset);
    if (inputs < 0 || inputs > 2 * kChannels)
        SetField(kInputCountOffset, 0);
    return true;
}

int cPWMParam::WriteBusDescriptor(cProtocolModule *, void *destination, int length, char *name, int)
{
    // The framework's caller gives one bus-name cell of four bytes.
    char *const tags[] = {name};
    return WriteDecodeLabels(destination, length, name ? tags : nullptr, nullptr, name ? 1 : 0, 4);
}

int cPWMParam::WriteDecodeLabels(void *destination, int length, char *const *tags, char *const *names, int count,
                                 int bytes) const
{
    // The records are built here first, so the destination gets all eight, unused ones zero, or is
    // left untouched.
    quint8 records[kDescriptorBytes] = {};
    const auto fill = [&](int record, int pulse, int direction) {
        quint8 *r = records + record * kBusDescriptorSize;
        r[0] = 1;
        Block::Write<quint32>(r, 1, kLabelWord1);
        Block::Write<quint32>(r, 5, kLabelWord2);
        Block::Write<quint32>(r, 9, kLabelWord3);
        r[13] = 1;
        Block::Write<quint16>(r, 14, 1);
        Block::Write<quint16>(r, 16, quint16(pulse));
        Block::Write<quint16>(r, 18, quint16(direction));
        Block::Write<quint16>(r, 272, 1);
    };
    // Either RS-485 line replaces the channel inputs in the records. Otherwise the records follow
    // the pulse in-use flags, packed from 0, while the labels further down follow the enable
    // flags.
    if (!Rs485Tx() && !Rs485Rx()) {
        int next = 0;
        for (int k = 0; k < kChannels; ++k) {
            if (!m_block[kInUseOffset + 2 * k])
                continue;
            fill(next++, PulseChannel(k), DirectionEnabled(k) ? DirectionChannel(k) : 0);
        }
    } else {
        // Each line has its own record, transmit 0 and receive 1; with receive alone, record 0
        // stays zero.
        if (Rs485Tx())
            fill(0, kRs485TxChannel, 0);
        if (Rs485Rx())
            fill(1, kRs485RxChannel, 0);
    }
    int label = 0;
    for (int k = 0; k < kChannels; ++k) {
        if (!ChannelEnabled(k))
            continue;
        // Enabled channels beyond the caller's count are passed over, so nothing is written past
        // the end of its arrays.
        if (label < count) {
            if (tags)
                CopyBounded(tags[label], bytes, QByteArrayLiteral("PWM"));
            if (names)
                CopyBounded(names[label], bytes, QStringLiteral("Decode-PWM #%1").arg(k + 1).toLatin1());
        }
        ++label;
    }
    // The labels are already written at this point, so a caller can have them without giving room
    // for the records, though the result is then 0.
    if (!destination || length < kDescriptorBytes)
        return 0;
    std::memcpy(destination, records, sizeof(records));
    return EnabledCount();
}

QStringList cPWMParam::LabelNames() const
{
    QStringList names;
    for (int k = 0; k < kChannels; ++k) {
        if (ChannelEnabled(k))
            names << QStringLiteral("Decode-PWM #%1").arg(k + 1);
    }
    return names;
}

// A number outside 0 to 5 reads as disabled instead of reaching other bytes of the block.
bool cPWMParam::ChannelEnabled(int k) const
{
    return k >= 0 && k < kChannels && m_block[kEnabledOffset + k] != 0;
}

bool cPWMParam::DirectionEnabled(int k) const
{
    return k >= 0 && k < kChannels && m_block[kDirectionOffset + k] != 0;
}

bool cPWMParam::AnyDirection() const
{
    for (int k = 0; k < kChannels; ++k) {
        if (DirectionEnabled(k))
            return true;
    }
    return false;
}

// k is not tested here or in the accessors for direction, effective inputs and polarity: callers
// keep it within 0 to 5. For k = 2 this reads offset 416.
int cPWMParam::PulseChannel(int k) const
{
    return Field(PulseChannelOffset(k));
}

int cPWMParam::DirectionChannel(int k) const
{
    return Field(DirectionChannelOffset(k));
}

// LoadBlock does not limit this byte. The decoder takes values from 16 up as no input, which reads
// low.
quint8 cPWMParam::EffectivePulse(int k) const
{
    return m_block[kEffectiveOffset + 2 * k];
}

quint8 cPWMParam::EffectiveDirection(int k) const
{
    return m_block[kEffectiveOffset + 2 * k + 1];
}

int cPWMParam::Polarity(int k) const
{
    return Field(kPolarityOffset + 4 * k);
}

cPWMParam::Graph cPWMParam::GraphKind() const
{
    if (m_block[kRateGraphOffset])
        return RateGraph;
    if (m_block[kFreqGraphOffset])
        return FrequencyGraph;
    return DutyGraph;
}

int cPWMParam::EnabledCount() const
{
    return Field(kEnabledCountOffset);
}

int cPWMParam::RateChoice() const
{
    return Field(kRateChoiceOffset);
}

bool cPWMParam::Rs485Tx() const
{
    return m_block[kRs485TxOffset] != 0;
}

bool cPWMParam::Rs485Rx() const
{
    return m_block[kRs485RxOffset] != 0;
}

// The units must match the decoder's values: it divides 1e9 by a period in picoseconds, so
// 1,000,000 ps gives 1000 kHz.
QString cPWMParam::ValueUnit() const
{
    switch (GraphKind()) {
    case RateGraph:
        return QString();
    case FrequencyGraph:
        return QStringLiteral("KHz");
    default:
        return QStringLiteral("%");
    }
}

QString cPWMParam::TimeUnit() const
{
    return GraphKind() == RateGraph ? QStringLiteral("s") : QStringLiteral("ps");
}

double cPWMParam::RangeTop() const
{
    switch (GraphKind()) {
    case RateGraph:
        return 1000;
    case FrequencyGraph:
        return 16;
    default:
        return 100;
    }
}

// False means only that the container is null or no trend graph. On success the old series are
// gone and the links hold the new ones.
bool cPWMParam::AttachGraph(QObject *container)
{
    auto *graph = dynamic_cast<TrendGraphTarget *>(container);
    if (!graph)
        return false;
    // The reader may be appending: it loses the old series first.
    m_links.Detach();
    // The watcher class has no Q_OBJECT, so by type alone the search would match any QObject
    // child; the name singles it out. Reusing it keeps repeated attaches from piling up watchers.
    auto *watch = container->findChild<PWMGraphWatch *>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new PWMGraphWatch(container, graph);
    // Set on every attach, so a reused watcher serves the parameters that attached last.
    watch->Watch(m_links.Handle());
    if (graph->TrendViewCount() > 0)
        graph->ClearTrendGraph();
    const int view = graph->AddTrendView(ValueUnit(), TimeUnit());
    // Without a view the links stay detached and the decoder's points are dropped.
    if (view < 0)
        return true;
    const double top = RangeTop();
    // A direction input can negate values, so the range then runs below zero too: -100 to 100 for
    // the duty cycle.
    graph->SetTrendViewRange(view, AnyDirection() ? -top : 0, top);
    graph->ShowTrendViewLastPoints(view, 500);
    std::vector<TrendSeries *> series;
    for (int k = 0; k < kChannels; ++k) {
        if (!ChannelEnabled(k))
            continue;
        TrendSeries *s = graph->AddTrendSeries(view, QStringLiteral("PWM #%1").arg(k + 1));
        // The new series is the view's last, hence the count less one. The colour follows the
        // channel and not the position: k = 2 takes palette entry 4 even as the only series.
        if (s)
            graph->SetTrendSeriesStyle(view, graph->TrendSeriesCount(view) - 1,
                                       QColor::fromRgb(ColorTable16[size_t(kPalette[k])]), 1, 1);
        // A refused series keeps its place, so the later ones keep theirs.
        series.push_back(s);
    }
    // Linked last, so the reader meets only finished series. Their index counts enabled channels:
    // with k = 0 and 2 enabled, k = 2 has index 1.
    m_links.Attach(container, series);
    return true;
}
