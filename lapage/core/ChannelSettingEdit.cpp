/*
 * Edits a working copy of one label record and derives from it what the popup's controls show. A
 * kind change prefers the channels remembered for the new kind, except that an oscilloscope
 * channel stays where it is; without a usable memory it derives them from the present list. It
 * then sets the label type and brings the decoder name in line. The getters read the copy afresh
 * on each call, so they follow an edit without any refresh step.
 */
#include "lapage/core/ChannelSettingEdit.h"

#include "app/core/FormatHelpers.h"
#include "waveform/core/WaveformLabels.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int kChannelsPerPod = 32;
constexpr int kGroupWidth = 8;

// A Latin-1 text into a fixed field, cut to size - 1 bytes and terminated.
void SetLatin1(char *field, int size, const QString &text)
{
    const QByteArray bytes = text.toLatin1().left(size - 1);
    // The whole field is cleared first, so nothing of a longer earlier text stays behind the new
    // one, and the last byte remains the terminator.
    std::memset(field, 0, size_t(size));
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

} // namespace

const std::array<ChannelSettingEdit::ValueType, 8> &ChannelSettingEdit::ValueTypes()
{
    static const std::array<ValueType, 8> types = {{
        {"Hex", 0},
        {"Dec", 1},
        {"Oct", 2},
        {"Bin", 3},
        {"ASCII", 4},
        {"Analog", 6},
        {"Analog(2' Comp.)", 7},
        {"Value(2' Comp.)", 8},
    }};
    return types;
}

QString ChannelSettingEdit::ValueTypeText(int code)
{
    // The codes skip 5, so a code cannot serve as an index: "Analog" has code 6 but stands at
    // index 5.
    for (const ValueType &t : ValueTypes()) {
        if (t.code == code)
            return QLatin1String(t.text);
    }
    return QStringLiteral("Hex");
}

const std::array<quint32, 16> &ChannelSettingEdit::Colours()
{
    static const std::array<quint32, 16> colours = {
        0xFFFFFF, 0x9B9B9B, 0xED1C24, 0xFF7F27, 0xFFF200, 0x18EA02, 0x00A2E8, 0xFF3C97,
        0xA349A4, 0xFFAEC9, 0xFFC90E, 0xEFE4B0, 0xB5E61D, 0x99D9EA, 0x7092BE, 0xC8BFE7,
    };
    return colours;
}

const std::array<quint64, ChannelSettingEdit::kVoltSteps> &ChannelSettingEdit::VoltSteps()
{
    return WaveformLabels::DsoScaleSteps();
}

QString ChannelSettingEdit::VoltDivText(quint64 microvolts)
{
    // Clamped first, because a value above the signed range would turn negative in the cast.
    qint64 value = qint64(std::min<quint64>(microvolts, quint64(std::numeric_limits<qint64>::max())));
    const QString unit = FormatVoltageText(value);
    return QStringLiteral("%1 %2/Div").arg(value).arg(unit);
}

QString ChannelSettingEdit::OffsetText(int tenths)
{
    // The 'g' format drops trailing zeros and keeps two significant digits: -15 gives "-1.5", 20
    // gives "2" and 123 gives "12".
    return QStringLiteral("Offset %1 Div").arg(QString::number(tenths / 10.0, 'g', 2));
}

ChannelSettingEdit::ChannelSettingEdit(const CHINFO &record, const LabelKindMemory *memory, int totalChannels,
                                       int podCount, bool podB, const QStringList &decoders)
    : m_copy(record), m_totalChannels(std::max(0, totalChannels)), m_podCount(podCount), m_podB(podB),
      m_decoders(decoders)
{
    // The memory is taken over by value, so the caller's pointer is not used after the
    // constructor.
    if (memory) {
        m_memory = *memory;
        m_hasMemory = true;
    }
    m_labelBecomesGroup = record.iLabelType == LABEL_DECODE && decoders.isEmpty();
}

QVector<ChannelSettingEdit::ChannelGroup> ChannelSettingEdit::ChannelMenu() const
{
    QVector<ChannelGroup> menu;
    const int firstPod = m_podB ? 1 : 0;
    // Rounds up to whole pods: 40 channels give 2, the second with 8 entries. With the pod-B
    // mapping the first pod is left out; a device without channels then gives -1 and the loop does
    // not run.
    const int pods = (m_totalChannels + kChannelsPerPod - 1) / kChannelsPerPod - firstPod;
    for (int j = 0; j < pods; ++j) {
        ChannelGroup pod;
        pod.title = QStringLiteral("POD ") + QChar('A' + j + firstPod);
        // A pod is numbered from 0 on its own page position; its last
        // entries stop at the channels the device has.
        const int entries = std::min(kChannelsPerPod, m_totalChannels - kChannelsPerPod * (j + firstPod));
        for (int i = 0; i < entries; ++i) {
            pod.texts << QStringLiteral("CH %1").arg(i);
            // Counted from the first pod listed, not from pod A: with the pod-B mapping and 64
            // channels, the single "POD B" offers channels 0 to 31.
            pod.channels << kChannelsPerPod * j + i;
        }
        menu.append(pod);
    }
    ChannelGroup dso;
    dso.title = QStringLiteral("DSO");
    for (int i = 0; i < kDsoChannels; ++i) {
        dso.texts << QStringLiteral("DSO CH %1").arg(i + 1);
        dso.channels << kDsoFirst + i;
    }
    menu.append(dso);
    return menu;
}

int ChannelSettingEdit::FirstChannel(const CHINFO &record)
{
    return record.piChList && record.iChCount > 0 ? record.piChList[0] : -1;
}

QString ChannelSettingEdit::Name() const
{
    return WaveformLabels::NameOf(m_copy.info);
}

// A signal or oscilloscope label shows its own first channel. A bus or decode label shows the
// channel of the remembered signal instead, or nothing when there is none.
QString ChannelSettingEdit::ChannelButtonText() const
{
    const int kind = Kind();
    if (kind == LABEL_CHANNEL || kind == LABEL_DSO) {
        const int first = FirstChannel(m_copy.info);
        return first < 0 ? QString() : ChannelNumberText(first);
    }
    if (!m_hasMemory)
        return QString();
    const CHINFO &signal = m_memory[LABEL_CHANNEL].info;
    const int first = FirstChannel(signal);
    if (signal.iLabelType != LABEL_CHANNEL || first < 0)
        return QString();
    // Numbered within its pod, as in the channel menu: channel 37 reads "CH 5".
    return QStringLiteral("CH %1").arg(first % kChannelsPerPod);
}

bool ChannelSettingEdit::SignalChannelEnabled() const
{
    return Kind() == LABEL_CHANNEL || Kind() == LABEL_DSO;
}

bool ChannelSettingEdit::BusSettingEnabled() const
{
    return Kind() == LABEL_BUS;
}

bool ChannelSettingEdit::DecoderComboEnabled() const
{
    return Kind() == LABEL_DECODE && HasDecoders();
}

bool ChannelSettingEdit::ProtocolSettingEnabled() const
{
    // Index -1 is what combo item 0 stores, so there is no protocol to set up until a decoder is
    // chosen.
    return Kind() == LABEL_DECODE && HasDecoders() && m_copy.info.iDecodeIdx != -1;
}

int ChannelSettingEdit::DecoderComboIndex() const
{
    if (Kind() != LABEL_DECODE)
        return 0;
    // Looked up by name, not by the stored index. A name that is not in the list gives -1 and so
    // lands on item 0.
    return m_decoders.indexOf(WaveformLabels::DecodeNameOf(m_copy.info)) + 1;
}

int ChannelSettingEdit::VoltDivPosition() const
{
    const auto &steps = VoltSteps();
    const auto found = std::find(steps.begin(), steps.end(), m_copy.info.u64VoltPerDiv);
    // Only an exact match counts; a scale between two steps has no position.
    return found == steps.end() ? -1 : int(found - steps.begin());
}

// Hands out a remembered record only when its slot really holds the wanted kind and has channels.
// On nullptr the kind changes fall back on the label's present channels.
const ChInfoCopy *ChannelSettingEdit::Memory(int kind, int wantedKind) const
{
    if (!m_hasMemory)
        return nullptr;
    const ChInfoCopy &record = m_memory[size_t(kind)];
    if (record.info.iLabelType != wantedKind || record.channels.empty())
        return nullptr;
    return &record;
}

void ChannelSettingEdit::ClearDecoderName()
{
    std::memset(m_copy.info.szDecodeName, 0, sizeof m_copy.info.szDecodeName);
}

// The first channel decides between the two signal kinds. An oscilloscope channel makes the label
// LABEL_DSO without asking the memory. Any other takes the remembered signal's channels, else its
// own first channel, else channel 7. False means the label already had that kind and was left
// alone.
bool ChannelSettingEdit::ToSignal()
{
    CHINFO &c = m_copy.info;
    const int first = FirstChannel(c);
    // The channels 4096 to 4099 all carry this bit, so one test covers the four of them.
    if (first >= 0 && (first & kDsoBit)) {
        if (c.iLabelType == LABEL_DSO)
            return false;
        SetChannels({first});
        c.iLabelType = LABEL_DSO;
        ClearDecoderName();
        return true;
    }
    if (c.iLabelType == LABEL_CHANNEL)
        return false;
    if (const ChInfoCopy *signal = Memory(LABEL_CHANNEL, LABEL_CHANNEL))
        SetChannels(signal->channels);
    else if (first < 0)
        SetChannels({kGroupWidth - 1});
    else
        SetChannels({first});
    c.iLabelType = LABEL_CHANNEL;
    ClearDecoderName();
    return true;
}

bool ChannelSettingEdit::ToGroup()
{
    CHINFO &c = m_copy.info;
    if (c.iLabelType == LABEL_BUS)
        return false;
    if (const ChInfoCopy *group = Memory(LABEL_BUS, LABEL_BUS)) {
        SetChannels(group->channels);
    } else {
        // Eight consecutive channels from the last of the list, wrapping at
        // the page's channel count.
        const int last = m_copy.channels.empty() ? kGroupWidth - 1 : m_copy.channels.back();
        // At least 1, since it is the divisor below. With 16 channels and 14 as the last, the
        // group becomes 14, 15, 0, 1, 2, 3, 4, 5.
        const int total = std::max(1, m_totalChannels);
        std::vector<qint32> list;
        for (int i = 0; i < kGroupWidth; ++i)
            list.push_back(qint32((qint64(last) + i) % total));
        SetChannels(list);
    }
    c.iLabelType = LABEL_BUS;
    ClearDecoderName();
    return true;
}

bool ChannelSettingEdit::ToDecode(int comboIndex)
{
    CHINFO &c = m_copy.info;
    // Stored before the kind is checked, so a label that already decodes takes the new index too,
    // although the answer is false.
    c.iDecodeIdx = comboIndex - 1;
    if (c.iLabelType == LABEL_DECODE)
        return false;
    // Without a memory a bus is cut down to its first channel, while a signal or oscilloscope
    // label keeps its list.
    if (const ChInfoCopy *decode = Memory(LABEL_DECODE, LABEL_DECODE))
        SetChannels(decode->channels);
    else if (c.iLabelType == LABEL_BUS && !m_copy.channels.empty())
        SetChannels({m_copy.channels.front()});
    c.iLabelType = LABEL_DECODE;
    // For item 0 the position is -1, where value() gives an empty string, so the name field is
    // cleared.
    SetLatin1(c.szDecodeName, sizeof c.szDecodeName, m_decoders.value(comboIndex - 1));
    return true;
}

bool ChannelSettingEdit::SetName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Cut by bytes at a character boundary to the 31 bytes of the field.
    WaveformLabels::SetName(m_copy.info.szLabelName, sizeof m_copy.info.szLabelName, name);
    return true;
}

bool ChannelSettingEdit::SetColour(int index)
{
    // An index outside the 16 colours is stored as -1, so the record never holds another invalid
    // index.
    m_copy.info.iColorIdx = index >= 0 && index < int(Colours().size()) ? index : -1;
    return true;
}

bool ChannelSettingEdit::SetValueType(int code)
{
    m_copy.info.iValueType = code;
    return true;
}

// Replaces the first channel and keeps the rest of the list; an empty list becomes this one
// channel. The label kind follows from the channel: 4098 makes an oscilloscope label, 5 a signal.
bool ChannelSettingEdit::ChooseChannel(int channel)
{
    if (m_copy.channels.empty())
        SetChannels({channel});
    else
        m_copy.channels.front() = channel;
    m_copy.Repoint();
    m_copy.info.iLabelType = (channel & kDsoBit) ? LABEL_DSO : LABEL_CHANNEL;
    return true;
}

// The index is stored for a label of any kind, but the name only for a decode label; ToDecode
// fills the name in when the kind changes.
bool ChannelSettingEdit::ChooseDecoder(int comboIndex)
{
    CHINFO &c = m_copy.info;
    c.iDecodeIdx = comboIndex - 1;
    if (c.iLabelType != LABEL_DECODE)
        return false;
    SetLatin1(c.szDecodeName, sizeof c.szDecodeName, m_decoders.value(comboIndex - 1));
    return true;
}

bool ChannelSettingEdit::SetVoltDiv(int position)
{
    if (position < 0 || position >= kVoltSteps)
        return false;
    m_copy.info.u64VoltPerDiv = VoltSteps()[size_t(position)];
    return true;
}

bool ChannelSettingEdit::SetOffset(int tenths)
{
    m_copy.info.iDsoOffset = tenths;
    return true;
}
