/*
 * Keeps the label rows of a waveform area in arrays of fixed size, where the first m_count entries
 * of slots, decoders and selection flags are the rows in use. New rows go through AddLabel,
 * whether they are defaults, oscilloscope channels or labels read from a capture blob, and
 * LabelUpdate rewrites the current row, also into another kind. Adding, deleting or renumbering
 * ends in UpdateChannelMask, which joins the DrawnChannels of the rows into a 128-bit mask and
 * signals it. Decoders are held as plain pointers and asked for by signal. Slot, decoder and
 * selection belong together by row index, so code that shifts rows must move all three.
 */
#include "waveform/core/WaveformLabels.h"

#include "app/core/EnvSettings.h"
#include "app/core/FormatHelpers.h"
#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/DecoderCatalog.h"
#include "waveform/core/LabelPalette.h"
#include "waveform/core/WaveformTextExporter.h"

#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

// The label blob's flag byte (a capture's labels): bit 1, the bus lines
// on the instrument's second port.
constexpr quint8 kBlobPortFlag = 0x02;

// A capture's bus setting as its label keeps it: with the port flag, lines
// from 32 on move down a pod.
DecodeDataSetting TakenSetting(const DecodeDataSetting &setting, bool podB)
{
    DecodeDataSetting s = setting;
    if (podB) {
        for (qint16 &c : s.i16Channel) {
            if (c >= 32)
                c = qint16(c - 32);
        }
    }
    return s;
}

constexpr int DsoColors[6] = {4, 13, 5, 7, 6, 2};
constexpr int FirstDsoChannel = 4096;

} // namespace

// The palette repeats every 12 channels, starting at entry 8: channel 0 takes entry 8 and channel
// 4 entry 0. The second modulo keeps the index in range for negative numbers, since % keeps the
// sign in C++: channel -9 gives -1, then 11.
int WaveformLabels::DefaultChannelColor(int channel)
{
    return ChannelColorIndex[size_t(((channel + 8) % 12 + 12) % 12)];
}

const std::array<quint64, 21> &WaveformLabels::DsoScaleSteps()
{
    // Built once on first use as a 1-2-5 series over seven decades, from 1000 to 5000000000. The
    // last entries don't fit 32 bits, hence quint64. StepDsoScale relies on the ascending order.
    static const std::array<quint64, 21> steps = [] {
        std::array<quint64, 21> s{};
        quint64 decade = 1000;
        for (int i = 0; i < 21; i += 3, decade *= 10) {
            s[size_t(i)] = decade;
            s[size_t(i + 1)] = 2 * decade;
            s[size_t(i + 2)] = 5 * decade;
        }
        return s;
    }();
    return steps;
}

// The arrays get their full MaxLabels size here, so methods can address a slot beyond m_count
// without growing anything. AddLabel uses this when it fills the slot at m_count before counting
// it.
WaveformLabels::WaveformLabels(bool paPage, int deviceChannels, int podCount, QObject *parent)
    : QObject(parent), m_paPage(paPage), m_deviceChannels(deviceChannels), m_podCount(podCount),
      m_slots(MaxLabels), m_backups(MaxLabels), m_selected(MaxLabels, false), m_decoders(MaxLabels, nullptr)
{
}

WaveformLabels::~WaveformLabels() = default;

QString WaveformLabels::NameOf(const CHINFO &record)
{
    // The length is bounded by the field, so a name that fills it without a terminating zero is
    // still read correctly.
    return QString::fromLocal8Bit(record.szLabelName,
                                  int(qstrnlen(record.szLabelName, sizeof record.szLabelName)));
}

QString WaveformLabels::DecodeNameOf(const CHINFO &record)
{
    return QString::fromLatin1(record.szDecodeName,
                               int(qstrnlen(record.szDecodeName, sizeof record.szDecodeName)));
}

// Fills a fixed char field and leaves at least one zero at its end, so at most size - 1 bytes of
// text are kept. The field must hold size bytes.
void WaveformLabels::SetName(char *field, int size, const QString &text)
{
    QByteArray bytes = text.toLocal8Bit();
    if (bytes.size() > size - 1) {
        // bytes[n] is the first byte to be dropped. If it has the form 10xxxxxx it continues a
        // UTF-8 character, so n steps back to that character's lead byte and the whole character
        // goes.
        int n = size - 1;
        // Never cut inside a multi-byte character.
        while (n > 0 && (quint8(bytes[n]) & 0xC0) == 0x80)
            --n;
        bytes.truncate(n);
    }
    // Clearing the whole field first supplies the terminator and removes the rest of a longer
    // earlier name.
    std::memset(field, 0, size_t(size));
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

QString WaveformLabels::ReportTitle(int index) const
{
    const CHINFO &l = Label(index);
    return NameOf(l) + QLatin1Char('(') + DecodeNameOf(l) + QLatin1Char(')');
}

// Finds the channels of a row in order of preference: for a decode label the bound decoder's map,
// then the lines of its capture setting, then the slot's own list. An empty answer falls through
// to the next source. The mask, the channel column and the change from decode to bus all build on
// this result.
QVector<qint32> WaveformLabels::DrawnChannels(int index) const
{
    const CHINFO &l = Label(index);
    if (l.iLabelType == LABEL_DECODE && m_decoders[size_t(index)]) {
        int n = 0;
        const qint32 *map = m_decoders[size_t(index)]->GetChannelMap(&n);
        QVector<qint32> list;
        for (int i = 0; map && i < n; ++i)
            list.append(map[i]);
        if (!list.isEmpty())
            return list;
    }
    // A bus label whose decoder names no lines (none bound: no plug-in of
    // its name) has the lines of its setting, else its own.
    if (l.iLabelType == LABEL_DECODE) {
        const QVector<qint32> lines = SettingChannels(index);
        if (!lines.isEmpty())
            return lines;
    }
    return QVector<qint32>(m_slots[size_t(index)].channels.begin(), m_slots[size_t(index)].channels.end());
}

QVector<qint32> WaveformLabels::SettingChannels(int index) const
{
    // Settings are looked up by row number, so a row past the stored settings, or one that is no
    // decode label, has none.
    if (index < 0 || index >= m_convertedSettings.size() || Label(index).iLabelType != LABEL_DECODE)
        return QVector<qint32>();
    return m_convertedSettings[index].Lines();
}

RowBits WaveformLabels::ChannelMaskOf(int index) const
{
    RowBits mask;
    for (qint32 c : DrawnChannels(index))
        mask.SetBit(c);
    return mask;
}

void WaveformLabels::SelectOnly(int index)
{
    std::fill(m_selected.begin(), m_selected.end(), false);
    if (index >= 0 && index < MaxLabels)
        m_selected[size_t(index)] = true;
}

void WaveformLabels::DeselectAll()
{
    std::fill(m_selected.begin(), m_selected.end(), false);
}

int WaveformLabels::SelectedCount() const
{
    // Counts the rows in use only, because flags beyond m_count may be left over after
    // ResetLabelCount.
    return int(std::count(m_selected.begin(), m_selected.begin() + m_count, true));
}

QVector<int> WaveformLabels::GetSelectedLabelIndexes() const
{
    QVector<int> list;
    for (int i = 0; i < m_count; ++i) {
        if (m_selected[size_t(i)])
            list.append(i);
    }
    return list;
}

void WaveformLabels::SetDeviceGeometry(int channels, int pods)
{
    m_deviceChannels = channels;
    m_podCount = pods;
}

// The height comes from the m_defaultHeight callback when one is set, else from the environment
// setting. A setting of zero, or one that is no number, falls back to the table's default.
int WaveformLabels::DefaultLabelHeight() const
{
    if (m_defaultHeight)
        return m_defaultHeight();
    const int h = GetEnvSetting(EnvDefaultLabelHeight).toInt();
    return h > 0 ? h : EnvSettingTable()[EnvDefaultLabelHeight].defaultValue;
}

bool WaveformLabels::InPortRange(int channel) const
{
    // A first channel of -1 means that no port is mapped. Otherwise the number of names sets the
    // range: four names from channel 32 cover 32 to 35.
    return m_firstMapped >= 0 && channel >= m_firstMapped && channel < m_firstMapped + m_portNames.size();
}

// Appends a row at index m_count; false when all slots are taken. The slot is filled and its name
// settled before the count goes up, and the mask is updated after that, so that it includes the
// new row.
bool WaveformLabels::AddLabel(const CHINFO &record)
{
    if (m_count >= MaxLabels)
        return false;
    Slot &slot = m_slots[size_t(m_count)];
    // The record may be the very slot about to be filled, one that still holds an earlier label.
    // Such a label is taken back under the name it has, without the search for a unique one.
    const bool inPlace = &record == &slot.info;
    slot.Assign(record);
    if (!inPlace)
        MakeLabelNameUnique(m_count, 0);
    if (slot.info.iLabelType == LABEL_CHANNEL && !slot.channels.empty() && InPortRange(slot.channels[0]))
        slot.info.u32Flags |= FlagPortOrGray;
    // Backups of an earlier label in this slot are dropped, then the new label is stored under its
    // own kind, with its final name and flags.
    for (Slot &b : m_backups[size_t(m_count)])
        b.Clear();
    if (slot.info.iLabelType >= 0 && slot.info.iLabelType < BackupKinds)
        m_backups[size_t(m_count)][size_t(slot.info.iLabelType)] = slot;
    // The slot may have been used before, so a leftover selection or decoder pointer must not pass
    // to the new row.
    m_selected[size_t(m_count)] = false;
    m_decoders[size_t(m_count)] = nullptr;
    ++m_count;
    UpdateChannelMask();
    return true;
}

CHINFO WaveformLabels::MakeChannelRecord(int channel, const QString &name) const
{
    // Value initialization zeroes the record, so the channel list is null and the count 0 until
    // the caller fills them in.
    CHINFO r{};
    SetName(r.szLabelName, sizeof r.szLabelName, name);
    r.iLabelType = LABEL_CHANNEL;
    r.iColorIdx = DefaultChannelColor(channel);
    r.iHeight = DefaultLabelHeight();
    r.iDecodeIdx = -1;
    if (InPortRange(channel))
        r.u32Flags |= FlagPortOrGray;
    return r;
}

// Searches from the last row upwards for a channel or bus label that has channels; other kinds are
// passed over. A bus answers with its highest channel, whatever the order of its list.
int WaveformLabels::LastChannelForDefault() const
{
    for (int i = m_count - 1; i >= 0; --i) {
        const Slot &s = m_slots[size_t(i)];
        if (s.channels.empty())
            continue;
        if (s.info.iLabelType == LABEL_CHANNEL)
            return s.channels[0];
        if (s.info.iLabelType == LABEL_BUS)
            return *std::max_element(s.channels.begin(), s.channels.end());
    }
    return -1;
}

int WaveformLabels::NextDefaultChannel() const
{
    const int found = LastChannelForDefault();
    if (found < 0)
        return 0;
    // Continues after the channel found and wraps at the device's end: with 16 channels, 7 leads
    // to 8 and 15 to 0.
    return found >= m_deviceChannels - 1 ? 0 : found + 1;
}

bool WaveformLabels::AddDefaultRecord(const CHINFO &record, bool focus)
{
    if (!AddLabel(record))
        return false;
    // The new row becomes the current one either way. Only with focus is it also the single
    // selected row, which LabelUpdate needs to replace the whole record.
    if (focus)
        SelectOnly(m_count - 1);
    else
        DeselectAll();
    UpdateChannelMask();
    m_current = m_count - 1;
    return true;
}

bool WaveformLabels::AddDefaultLabel(bool focus)
{
    if (m_count < 0 || m_count > MaxLabels - 1)
        return false;
    const int channel = NextDefaultChannel();
    CHINFO r = MakeChannelRecord(channel, QString::asprintf("CH-%02d", channel));
    qint32 list[1] = {channel};
    r.iChCount = 1;
    r.piChList = list;
    return AddDefaultRecord(r, focus);
}

bool WaveformLabels::AddDefaultParallelBus(bool focus)
{
    if (m_count < 0 || m_count > MaxLabels - 1)
        return false;
    const int start = NextDefaultChannel();
    qint32 list[8];
    // Eight channels in a row, wrapping past the device's last one: a start of 12 with 16 channels
    // gives 12 to 15, then 0 to 3.
    for (int k = 0; k < 8; ++k) {
        int c = start + k;
        if (m_deviceChannels > 0 && c >= m_deviceChannels)
            c -= m_deviceChannels;
        list[k] = c;
    }
    CHINFO r{};
    // The name puts the last channel before the first, the same order as ChannelColumnText uses
    // for a run.
    SetName(r.szLabelName, sizeof r.szLabelName,
            QStringLiteral("Bus_[%1:%2]").arg(ChannelNumberText(list[7]), ChannelNumberText(list[0])));
    r.iLabelType = LABEL_BUS;
    r.iChCount = 8;
    r.piChList = list;
    r.iColorIdx = DefaultChannelColor(start);
    r.iHeight = DefaultLabelHeight();
    r.iDecodeIdx = -1;
    return AddDefaultRecord(r, focus);
}

bool WaveformLabels::AddSpecifiedLabel(int channel, const QString &name)
{
    if (m_count < 0 || m_count > MaxLabels - 1)
        return false;
    CHINFO r = MakeChannelRecord(channel, name);
    qint32 list[1] = {channel};
    r.iChCount = 1;
    r.piChList = list;
    const bool added = AddLabel(r);
    UpdateChannelMask();
    return added;
}

bool WaveformLabels::AddDefaultProtocol(const QString &decodeName)
{
    if (m_count < 0 || m_count > MaxLabels - 1)
        return false;
    // Emitted before the plug-in is looked up, so listeners hear it even when the name is unknown
    // and no label is added.
    emit decodeLabelUpdate();
    const int index = m_catalog ? m_catalog->FindPluginIndex(decodeName) : -1;
    if (index < 0)
        return false;
    const int n = m_catalog->PluginChannelCount(index);
    // One band per decoder channel and one more, each at least 40 high, and half of that from six
    // channels on. With a default height of 30, three channels give 40 * 4 = 160 and six give 280
    // / 2 = 140.
    int height = std::max(DefaultLabelHeight(), 40) * (n + 1);
    if (n >= 6)
        height /= 2;
    CHINFO r{};
    SetName(r.szLabelName, sizeof r.szLabelName,
            QStringLiteral("BUS_") + decodeName.section(QLatin1Char('('), 0, 0));
    r.iLabelType = LABEL_DECODE;
    // Channel 0 only fills the list. DrawnChannels prefers the decoder's own lines once one is
    // bound.
    qint32 list[1] = {0};
    r.iChCount = 1;
    r.piChList = list;
    r.iColorIdx = 10;
    r.iHeight = height;
    r.iDecodeIdx = index;
    SetName(r.szDecodeName, sizeof r.szDecodeName, decodeName.left(15));
    r.u32Flags = FlagExpanded;
    // A plain channel label is added first, selected and made current, and LabelUpdate then turns
    // it into the decode label. That way leads to attachDecoderRequested, which AddLabel alone
    // does not emit.
    const bool added = AddDefaultLabel(true);
    if (added)
        LabelUpdate(r);
    UpdateChannelMask();
    return added;
}

// Compares the fields and then the channel numbers themselves, not the list pointers. The counts
// are equal once the loop is reached. A missing list with a count above 0 makes the labels differ,
// while two empty lists match.
bool WaveformLabels::IsSameLabel(const CHINFO &a, const CHINFO &b)
{
    if (qstrncmp(a.szLabelName, b.szLabelName, sizeof a.szLabelName) != 0 || a.iLabelType != b.iLabelType ||
        a.iChCount != b.iChCount || a.iColorIdx != b.iColorIdx || a.iHeight != b.iHeight ||
        a.iDecodeIdx != b.iDecodeIdx ||
        qstrncmp(a.szDecodeName, b.szDecodeName, sizeof a.szDecodeName) != 0 ||
        a.iValueType != b.iValueType || a.u32Flags != b.u32Flags || a.u64VoltPerDiv != b.u64VoltPerDiv ||
        a.iDsoOffset != b.iDsoOffset)
        return false;
    for (int i = 0; i < a.iChCount; ++i) {
        if (!a.piChList || !b.piChList || a.piChList[i] != b.piChList[i])
            return false;
    }
    return true;
}

// Applies an edited record. The height goes to all selected rows; the rest is taken over into the
// current row, and only when exactly one row is selected. Ignored means there is no valid current
// row.
WaveformLabels::UpdateResult WaveformLabels::LabelUpdate(const CHINFO &record)
{
    if (m_current < 0 || m_current >= m_count)
        return UpdateResult::Ignored;
    for (int i = 0; i < m_count; ++i) {
        if (m_selected[size_t(i)])
            m_slots[size_t(i)].info.iHeight = record.iHeight;
    }
    if (SelectedCount() == 1) {
        Slot &slot = m_slots[size_t(m_current)];
        if (IsSameLabel(slot.info, record))
            return UpdateResult::Unchanged;
        Slot incoming;
        incoming.Assign(record);
        DecodeRowSource *decoder = m_decoders[size_t(m_current)];
        // A decode label turned into a bus takes over the lines its decoder works on, in place of
        // the record's list. This must be read while the slot still holds the decode label,
        // because DrawnChannels asks the decoder only for that kind.
        if (slot.info.iLabelType == LABEL_DECODE && decoder && record.iLabelType == LABEL_BUS) {
            const QVector<qint32> list = DrawnChannels(m_current);
            incoming.channels.assign(list.begin(), list.end());
            incoming.info.iChCount = list.size();
            incoming.info.u32Flags |= FlagChannelsFromDecoder;
            incoming.Repoint();
        }
        // The title and the old values are saved before the slot is overwritten. The signals below
        // need them to name the report that goes and to tell whether a new decoder is due.
        const QString oldTitle = ReportTitle(m_current);
        const int oldDecodeIdx = slot.info.iDecodeIdx;
        const int oldKind = slot.info.iLabelType;
        const int oldValueType = slot.info.iValueType;
        slot = incoming;
        // The row itself is left out of the comparison, so a name that was not changed stays as it
        // is.
        MakeLabelNameUnique(m_current, 0);
        if (slot.info.iLabelType != LABEL_DECODE)
            std::memset(slot.info.szDecodeName, 0, sizeof slot.info.szDecodeName);

        // A label that is no decode label now, or any label on a PA page, gets no decoder here; at
        // most its old report is withdrawn. Otherwise a decoder is requested when the plug-in, the
        // kind or the value type changed, or when none was bound.
        if (slot.info.iLabelType != LABEL_DECODE || m_paPage) {
            if (oldKind == LABEL_DECODE)
                emit decodeReportRemoved(oldTitle);
        } else if (slot.info.iDecodeIdx != oldDecodeIdx || oldKind != LABEL_DECODE ||
                   slot.info.iValueType != oldValueType || !decoder) {
            emit decodeLabelUpdate();
            emit decodeReportRemoved(oldTitle);
            emit attachDecoderRequested(m_current);
        }
        // The new record may name another channel, so the port flag is worked out again in both
        // directions.
        if (slot.info.iLabelType == LABEL_CHANNEL) {
            if (!slot.channels.empty() && InPortRange(slot.channels[0]))
                slot.info.u32Flags |= FlagPortOrGray;
            else
                slot.info.u32Flags &= ~FlagPortOrGray;
        }
        UpdateChannelMask();
        // Comes last so that the backup for this kind holds the unique name and the final flags.
        SaveLabelBackup(m_current, slot.info);
    }
    emit dataChanged();
    return UpdateResult::Applied;
}

// Removes a row and hands back its decoder pointer. The object is not deleted here, so its fate is
// up to the caller. Null means either an index out of range or a row without a decoder.
DecodeRowSource *WaveformLabels::DelLabel(int index)
{
    if (index < 0 || index >= MaxLabels || index >= m_count)
        return nullptr;
    DecodeRowSource *removed = m_decoders[size_t(index)];
    // Rows below move up by one. Going upwards through the indexes, each source is read before it
    // is overwritten.
    for (int i = index; i < m_count - 1; ++i) {
        m_slots[size_t(i)] = m_slots[size_t(i) + 1];
        m_decoders[size_t(i)] = m_decoders[size_t(i) + 1];
        m_selected[size_t(i)] = m_selected[size_t(i) + 1];
    }
    const int last = m_count - 1;
    // The vacated slot keeps its record (its stripe height stays); only its
    // channel list goes.
    m_slots[size_t(last)].channels.clear();
    m_slots[size_t(last)].info.iChCount = 0;
    m_slots[size_t(last)].Repoint();
    m_decoders[size_t(last)] = nullptr;
    m_selected[size_t(last)] = false;
    // The report row is followed by index: -1 if its label was deleted, one less if it stood
    // further down.
    if (m_reportLabel == index)
        m_reportLabel = -1;
    else if (m_reportLabel > index)
        --m_reportLabel;
    --m_count;
    UpdateChannelMask();
    return removed;
}

// Moves the selected rows as one block, in their present order, to stand before targetRow as
// numbered before the move. Nothing is emitted.
void WaveformLabels::MoveSelectedLabels(int targetRow)
{
    if (targetRow < 0 || targetRow >= MaxLabels)
        return;
    QVector<int> selected, unselected;
    int selectedAbove = 0;
    for (int i = 0; i < m_count; ++i) {
        if (m_selected[size_t(i)]) {
            selected.append(i);
            if (i < targetRow)
                ++selectedAbove;
        } else {
            unselected.append(i);
        }
    }
    if (selected.isEmpty())
        return;
    // The target is turned into a position among the unselected rows. With rows 0 to 4, rows 1 and
    // 2 selected and target 4, two selected rows lie above it, so k is 2 and the order becomes 0,
    // 3, 1, 2, 4.
    const int k = std::min(std::max(targetRow - selectedAbove, 0), unselected.size());
    QVector<int> order = unselected.mid(0, k) + selected + unselected.mid(k);
    const size_t n = size_t(m_count);
    // The new order is gathered in copies first, since writing straight into the slots would
    // overwrite rows that are still to be read.
    std::vector<Slot> movedSlots(n);
    std::vector<DecodeRowSource *> movedDecoders(n);
    std::vector<bool> movedSelection(n);
    int report = -1;
    int current = -1;
    for (int row = 0; row < m_count; ++row) {
        const int from = order[row];
        movedSlots[size_t(row)] = m_slots[size_t(from)];
        movedDecoders[size_t(row)] = m_decoders[size_t(from)];
        movedSelection[size_t(row)] = m_selected[size_t(from)];
        if (from == m_reportLabel)
            report = row;
        if (from == m_current)
            current = row;
    }
    for (int row = 0; row < m_count; ++row) {
        m_slots[size_t(row)] = movedSlots[size_t(row)];
        m_decoders[size_t(row)] = movedDecoders[size_t(row)];
        m_selected[size_t(row)] = movedSelection[size_t(row)];
    }
    m_reportLabel = report;
    m_current = current;
}

// Tries the plain name at depth 0, then adds (1), (2) and so on until no other row has it: a
// second CH-00 becomes CH-00(1). The search ends because every depth gives a different name and
// each other row can block only one.
void WaveformLabels::MakeLabelNameUnique(int index, int depth)
{
    const QByteArray name(m_slots[size_t(index)].info.szLabelName,
                          int(qstrnlen(m_slots[size_t(index)].info.szLabelName, 32)));
    // AddLabel calls this with the index equal to m_count, before the row is counted, so the range
    // is stretched to include it.
    const int others = std::max(m_count, index + 1);
    for (;; ++depth) {
        QByteArray candidate = name;
        if (depth > 0) {
            const QByteArray suffix = "(" + QByteArray::number(depth) + ")";
            candidate = name + suffix;
            // The field holds 31 bytes and a zero. A name of 30 bytes with (1) would need 33, so
            // it is cut to 25, which leaves room for a suffix of up to 6 bytes.
            if (candidate.size() > 31)
                candidate = name.left(25) + suffix;
        }
        bool clash = false;
        for (int i = 0; i < others && !clash; ++i)
            clash = i != index &&
                    qstrncmp(m_slots[size_t(i)].info.szLabelName, candidate.constData(), 32) == 0 &&
                    qstrnlen(m_slots[size_t(i)].info.szLabelName, 32) == uint(candidate.size());
        if (!clash) {
            char *field = m_slots[size_t(index)].info.szLabelName;
            std::memset(field, 0, 32);
            std::memcpy(field, candidate.constData(), size_t(std::min(candidate.size(), 31)));
            return;
        }
    }
}

// Each slot keeps one backup per label kind, so saving a bus does not overwrite the channel label
// stored for the same slot. Kinds without a backup place are ignored.
void WaveformLabels::SaveLabelBackup(int slot, const CHINFO &record)
{
    if (slot < 0 || slot >= MaxLabels || record.iLabelType < 0 || record.iLabelType >= BackupKinds)
        return;
    m_backups[size_t(slot)][size_t(record.iLabelType)].Assign(record);
}

void WaveformLabels::ResetLabelCount()
{
    // Only the count is reset. The slots keep their contents until AddLabel fills them again, and
    // the mask stays as it was until the next UpdateChannelMask.
    m_count = 0;
}

void WaveformLabels::UpdateChannelMask()
{
    // While batch is set, neither the masks nor the signals follow the changes, so a group of
    // changes needs one call after it is cleared.
    if (batch)
        return;
    quint64 low = 0, high = 0;
    for (int i = 0; i < m_count; ++i) {
        for (qint32 c : DrawnChannels(i)) {
            // Oscilloscope channels (4096 on) are no analyzer channels.
            if (c < 0 || c > 127)
                continue;
            // Two words cover channels 0 to 127; channel 70, for example, is bit 6 of the high
            // one. Shifting a 64-bit value by 64 or more is undefined, hence the split.
            if (c < 64)
                low |= quint64(1) << c;
            else
                high |= quint64(1) << (c - 64);
        }
    }
    m_maskLow = low;
    m_maskHigh = high;
    emit channelMaskChanged(low, high);
    emit labelsChanged();
}

void WaveformLabels::UpdateMappingPort(bool mapping, const QStringList &names, int firstChannel)
{
    if (mapping) {
        // The names and the first channel must be stored before the loop, because InPortRange
        // reads them.
        m_portNames = names;
        m_firstMapped = firstChannel;
        for (int i = 0; i < m_count; ++i) {
            Slot &s = m_slots[size_t(i)];
            if (s.info.iLabelType == LABEL_CHANNEL && !s.channels.empty() && InPortRange(s.channels[0]))
                s.info.u32Flags |= FlagPortOrGray;
        }
    } else {
        m_portNames.clear();
        m_firstMapped = -1;
        for (int i = 0; i < m_count; ++i) {
            Slot &s = m_slots[size_t(i)];
            if (s.info.iLabelType == LABEL_CHANNEL)
                s.info.u32Flags &= ~FlagPortOrGray;
        }
    }
}

void WaveformLabels::ShiftChannels(Slot &slot, int delta)
{
    for (qint32 &c : slot.channels) {
        // Oscilloscope channels keep their numbers.
        if (c < FirstDsoChannel)
            c += delta;
    }
}

// Switches the channel numbering between the pods. The result is true when the new mapping differs
// from the one the loaded waveform has. Loading a file only records its mapping and leaves the
// channel numbers alone.
bool WaveformLabels::UpdatePodBMapping(bool podB, bool loadFile)
{
    if (podB == m_podB && !loadFile)
        return false;
    bool hint = false;
    if (loadFile) {
        m_waveformPodB = podB;
    } else {
        // Entering pod B subtracts 32 and leaving it adds 32, so 40 becomes 8 and later 40 again.
        // Channel 5 becomes -27, which the mask leaves out, and it returns to 5 because nothing is
        // clamped.
        const int delta = m_podB ? 32 : -32;
        for (int i = 0; i < MaxLabels; ++i) {
            if (i < m_count)
                ShiftChannels(m_slots[size_t(i)], delta);
            // Backups are shifted in all slots, also those beyond the rows in use, so they keep
            // the same numbering as the live labels.
            for (Slot &b : m_backups[size_t(i)])
                ShiftChannels(b, delta);
        }
        hint = podB != m_waveformPodB;
    }
    m_podB = podB;
    UpdateChannelMask();
    return hint;
}

void WaveformLabels::AddDsoLabels(int channels)
{
    // No driver stacks more than 12 channels; past the six colours they
    // come round again.
    if (channels > kMaxDsoLabels)
        return;
    for (int n = 1; n <= channels; ++n) {
        CHINFO r{};
        SetName(r.szLabelName, sizeof r.szLabelName, QString::asprintf("DSO CH%d", n));
        r.iLabelType = LABEL_DSO;
        // Channel n gets number 4095 + n, so the first one is FirstDsoChannel, clear of the
        // analyzer channels that are masked and shifted.
        qint32 list[1] = {4095 + n};
        r.iChCount = 1;
        r.piChList = list;
        r.iColorIdx = DsoColors[(n - 1) % 6];
        r.iHeight = DsoHeight;
        r.iDecodeIdx = -1;
        r.u64VoltPerDiv = 1000000;
        r.iDsoOffset = -20;
        AddLabel(r);
    }
}

// Positive steps go to a smaller scale: from 1000000 one step leads to 500000 and minus one to
// 2000000. At either end of the table, or with a value that is not in it, nothing changes and the
// result is false.
bool WaveformLabels::StepDsoScale(int index, int steps)
{
    if (index < 0 || index >= m_count)
        return false;
    CHINFO &l = m_slots[size_t(index)].info;
    if (l.iLabelType != LABEL_DSO)
        return false;
    if (l.u64VoltPerDiv == 0)
        l.u64VoltPerDiv = 1000000;
    const auto &table = DsoScaleSteps();
    const auto it = std::find(table.begin(), table.end(), l.u64VoltPerDiv);
    if (it == table.end())
        return false;
    const int next = int(it - table.begin()) - steps;
    if (next < 0 || next >= int(table.size()))
        return false;
    l.u64VoltPerDiv = table[size_t(next)];
    return true;
}

bool WaveformLabels::DragDsoOffset(int index, int rowBottom, int y)
{
    if (index < 0 || index >= m_count)
        return false;
    CHINFO &l = m_slots[size_t(index)].info;
    if (l.iLabelType != LABEL_DSO)
        return false;
    // A row lower than 8 pixels has divisions of less than a pixel: count
    // them as one pixel instead of dividing by zero.
    const int division = std::max(1, l.iHeight / 8);
    // The offset moves in tens and is limited to -100 to 100. With a height of 80 a division is 10
    // pixels; rowBottom 100 and y 41 give 60 / 10 - 4 = 2, stored as 20.
    l.iDsoOffset = qBound(-10, (rowBottom + 1 - y) / division - 4, 10) * 10;
    return true;
}

QString WaveformLabels::BusValueText(const RowBits &row, const CHINFO &label, int format)
{
    // The first channel of the list becomes the lowest bit. With 10 channels, the last one (k = 9)
    // lands in bit 1 of the second byte and two bytes are passed on. An empty list still passes
    // one zero byte.
    quint8 bytes[16] = {};
    const int n = std::min(label.iChCount, RowBits::MaxChannels);
    for (int k = 0; k < n; ++k) {
        if (row.Bit(label.piChList[k]))
            bytes[k / 8] |= quint8(1u << (k % 8));
    }
    return WaveformTextExporter::BusValueText(bytes, std::max(1, (n + 7) / 8), n, format);
}

QString WaveformLabels::ChannelColumnText(int index) const
{
    const CHINFO &l = Label(index);
    const QVector<qint32> list = DrawnChannels(index);
    if (list.isEmpty())
        return QString();
    if ((l.iLabelType == LABEL_BUS || l.iLabelType == LABEL_DECODE) && list.size() > 1) {
        // A list that rises or falls by one throughout is shortened to its ends, last one first: 0
        // to 7 reads as 7 and 0 with a colon. Any other list is written out from its last channel
        // to its first.
        const int step = list[1] - list[0];
        bool run = step == 1 || step == -1;
        for (int i = 1; run && i < list.size(); ++i)
            run = list[i] - list[i - 1] == step;
        if (run)
            return QStringLiteral("%1:%2").arg(ChannelNumberText(list.last()),
                                               ChannelNumberText(list.first()));
    }
    QStringList parts;
    for (int i = list.size() - 1; i >= 0; --i)
        parts << ChannelNumberText(list[i]);
    return parts.join(QLatin1Char(','));
}

// Reads the blob strictly in sequence: port flag, channel count, channel bytes, decode name with
// its length, one name with its length per channel, then a flag and the setting. Each step moves p
// on, so leaving one out would misread all that follows.
bool WaveformLabels::AddLabelsFromCapture(const quint8 *blob)
{
    if (!blob)
        return false;
    const quint8 *p = blob;
    const bool portFlag = *p++ != 0;
    const int n = *p++;
    const quint8 *channels = p;
    p += n;
    const int nameLength = *p++;
    const QString decodeName = QString::fromLatin1(reinterpret_cast<const char *>(p), nameLength);
    p += nameLength;
    const int decodeIndex = m_catalog ? m_catalog->FindPluginIndex(decodeName) : -1;
    const int height = DefaultLabelHeight();

    CHINFO d{};
    SetName(d.szLabelName, sizeof d.szLabelName, QStringLiteral("Decode"));
    d.iLabelType = LABEL_DECODE;
    std::vector<qint32> list(channels, channels + n);
    d.iChCount = n;
    d.piChList = list.empty() ? nullptr : list.data();
    d.iHeight = height;
    d.iDecodeIdx = decodeIndex;
    SetName(d.szDecodeName, sizeof d.szDecodeName, decodeName);
    d.u32Flags = portFlag ? FlagPortOrGray : 0;
    AddLabel(d);

    for (int i = 0; i < n; ++i) {
        const int length = *p++;
        const QString name = QString::fromLatin1(reinterpret_cast<const char *>(p), length);
        p += length;
        CHINFO c{};
        SetName(c.szLabelName, sizeof c.szLabelName, name);
        qint32 one[1] = {channels[i]};
        c.iLabelType = LABEL_CHANNEL;
        c.iChCount = 1;
        c.piChList = one;
        c.iHeight = height;
        c.iDecodeIdx = -1;
        SetName(c.szDecodeName, sizeof c.szDecodeName, decodeName);
        c.u32Flags = portFlag ? FlagPortOrGray : 0;
        AddLabel(c);
    }
    m_convertedSettingValid = *p++ != 0;
    // Copied bytewise because names of varying length come before it, so the setting may lie at an
    // address not aligned for its type.
    if (m_convertedSettingValid)
        std::memcpy(&m_convertedSetting, p, sizeof m_convertedSetting);
    return true;
}

// Gives the lines of each bus setting as AddLabelsFromCaptureEx would store them, but adds no
// labels. Without settings the result is empty; without a blob the line numbers are taken
// unshifted.
QVector<QVector<qint32>> WaveformLabels::CaptureBusLines(const quint8 *blob, int decodeCount,
                                                         const DecodeDataSetting *settings)
{
    const bool podB = blob && (blob[0] & kBlobPortFlag);
    QVector<QVector<qint32>> lines;
    for (int i = 0; settings && i < decodeCount; ++i)
        lines << TakenSetting(settings[i], podB).Lines();
    return lines;
}

bool WaveformLabels::AddLabelsFromCaptureEx(const quint8 *blob, int decodeCount,
                                            const DecodeDataSetting *settings, const char *const *decodeNames,
                                            const char *const *displayNames)
{
    if (!blob)
        return false;
    const quint8 *p = blob;
    const quint8 flags = *p++;
    const quint32 labelFlags = (flags & 0x01) ? FlagPortOrGray : 0;
    // Set before the channels and settings are read, as both are renumbered by it.
    m_podB = (flags & kBlobPortFlag) != 0;
    const int n = *p++;
    const quint8 *channels = p;
    p += n;
    const int height = DefaultLabelHeight();

    decodeCount = std::max(decodeCount, 0);
    for (int i = 0; i < decodeCount; ++i) {
        const QString decodeName =
            decodeNames && decodeNames[i] ? QString::fromLatin1(decodeNames[i]) : QString();
        // The display name is read in the local 8-bit encoding, matching what SetName writes and
        // NameOf reads, whereas the decode name is Latin-1.
        const QString displayName =
            displayNames && displayNames[i] ? QString::fromLocal8Bit(displayNames[i]) : QString();
        CHINFO d{};
        SetName(d.szLabelName, sizeof d.szLabelName, displayName);
        d.iLabelType = LABEL_DECODE;
        qint32 one[1] = {0};
        d.iChCount = 1;
        d.piChList = one;
        // The row grows with the channels its setting uses: four of them at a default height of 30
        // give 120. Without a setting, or with a count of 0, it has the height of one row.
        const int used = settings ? settings[i].i16ChannelCount : 0;
        d.iHeight = used > 0 ? height * used : height;
        d.iDecodeIdx = m_catalog ? m_catalog->FindPluginIndex(decodeName) : -1;
        SetName(d.szDecodeName, sizeof d.szDecodeName, decodeName);
        d.u32Flags = FlagExpanded | labelFlags;
        AddLabel(d);
    }
    for (int i = 0; i < n; ++i) {
        // Analyzer channels are 0..127; other bytes mark unused lines and
        // carry no name.
        if (channels[i] >= 128)
            continue;
        // Names follow only for channels below 128, so p may move on only after the check above.
        const int length = *p++;
        const QString name = QString::fromLatin1(reinterpret_cast<const char *>(p), length);
        p += length;
        int channel = channels[i];
        if (m_podB && channel >= 32)
            channel -= 32;
        CHINFO c{};
        SetName(c.szLabelName, sizeof c.szLabelName, name);
        qint32 one[1] = {channel};
        c.iLabelType = LABEL_CHANNEL;
        c.iChCount = 1;
        c.piChList = one;
        c.iHeight = height;
        c.iDecodeIdx = -1;
        c.u32Flags = labelFlags;
        AddLabel(c);
    }
    // SettingChannels finds these by row, so setting i belongs to the decode label in row i. That
    // is why the decode labels are added before the channels, and it holds when the list was empty
    // at the start.
    m_convertedSettings.clear();
    for (int i = 0; settings && i < decodeCount; ++i)
        m_convertedSettings.append(TakenSetting(settings[i], m_podB));
    m_convertedSettingValid = false;
    // The labels now match the mapping of the capture, and UpdatePodBMapping compares later
    // switches with it.
    m_waveformPodB = m_podB;
    return true;
}
