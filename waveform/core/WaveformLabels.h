#pragma once

#include "waveform/core/CHINFO.h"
#include "waveform/core/ChInfoCopy.h"
#include "waveform/core/DecodeDataSetting.h"
#include "waveform/core/RowBits.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <vector>

class DecodeRowSource;
class DecoderCatalog;

// The labels (rows) of a waveform area without their widgets: up to 250
// CHINFO records in row order, each with the channel list it owns, the three
// backups of each slot (last settings as channel, bus and decode label), the
// selection, the current label, the decoder of each decode label, the
// named-port and pod B mappings. The area mirrors the table into its row
// widgets; a page load fills it off the GUI thread while the area draws
// nothing.
//
// Record pointers handed out stay valid until the table changes.
class WaveformLabels : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxLabels = 250;
    static constexpr int BackupKinds = 3;
    static constexpr int DsoHeight = 75;
    static constexpr quint32 FlagPortOrGray = 0x01;
    static constexpr quint32 FlagExpanded = 0x02;
    static constexpr quint32 FlagChannelsFromDecoder = 0x80;

    // The palette colour of a single channel: index (channel + 8) mod 12.
    static int DefaultChannelColor(int channel);
    // The 21 oscilloscope scales in uV per division.
    static const std::array<quint64, 21> &DsoScaleSteps();

    WaveformLabels(bool paPage, int deviceChannels, int podCount, QObject *parent = nullptr);
    ~WaveformLabels() override;

    // --- the table ---
    int Count() const { return m_count; }
    CHINFO &Label(int index) { return m_slots[size_t(index)].info; }
    const CHINFO &Label(int index) const { return m_slots[size_t(index)].info; }
    const CHINFO &Backup(int slot, int kind) const { return m_backups[size_t(slot)][size_t(kind)].info; }
    // The channels a label's rows show: a decode label with a decoder shows
    // the decoder's channels.
    QVector<qint32> DrawnChannels(int index) const;
    // The lines a protocol capture's setting names for decode label
    // `index` (settings and labels in the capture's order); drawn while no
    // decoder is bound to the label (no plug-in of its name).
    QVector<qint32> SettingChannels(int index) const;
    RowBits ChannelMaskOf(int index) const;

    bool IsSelected(int index) const { return m_selected[size_t(index)]; }
    void SetSelected(int index, bool selected) { m_selected[size_t(index)] = selected; }
    void SelectOnly(int index);
    void DeselectAll();
    int SelectedCount() const;
    // The selected labels' indexes in row order (the area's list ends in -1).
    QVector<int> GetSelectedLabelIndexes() const;
    int CurrentLabel() const { return m_current; }
    void SetCurrentLabel(int index) { m_current = index; }

    DecodeRowSource *Decoder(int index) const { return m_decoders[size_t(index)]; }
    void SetDecoder(int index, DecodeRowSource *decoder) { m_decoders[size_t(index)] = decoder; }
    int ReportLabel() const { return m_reportLabel; }
    void SetReportLabel(int index) { m_reportLabel = index; }

    // --- settings ---
    bool IsPAPage() const { return m_paPage; }
    int DeviceChannelCount() const { return m_deviceChannels; }
    int PodCount() const { return m_podCount; }
    void SetDeviceGeometry(int channels, int pods);
    // The default row height; the environment setting unless a test sets a
    // source.
    int DefaultLabelHeight() const;
    void SetDefaultHeightSource(std::function<int()> source) { m_defaultHeight = std::move(source); }
    void SetCatalog(const DecoderCatalog *catalog) { m_catalog = catalog; }
    const DecoderCatalog *Catalog() const { return m_catalog; }
    // While set, removals do not update the channel mask.
    bool batch = false;

    // --- label operations ---
    // Appends a copy of the record (with its own channel list), names it
    // uniquely unless it is the next table slot itself, sets the port bit,
    // resets the slot's backups. False when the table is full.
    bool AddLabel(const CHINFO &record);
    CHINFO MakeChannelRecord(int channel, const QString &name) const;
    bool AddDefaultLabel(bool focus);
    bool AddDefaultParallelBus(bool focus);
    bool AddSpecifiedLabel(int channel, const QString &name);
    // The decode label of a protocol decoder (a channel row turned into a
    // decode row); false for an unknown decoder or a full table.
    bool AddDefaultProtocol(const QString &decodeName);

    enum class UpdateResult
    {
        Ignored,   // no current label
        Unchanged, // the record equals the current label: nothing happened
        Applied,   // rows changed (heights, or the current label)
    };
    UpdateResult LabelUpdate(const CHINFO &record);

    // Removes a label; returns its decoder (null for none), which the caller
    // releases. Out-of-range indexes change nothing.
    DecodeRowSource *DelLabel(int index);
    void MoveSelectedLabels(int targetRow);

    // --- merge and decompose (WaveformLabels_Merge.cpp) ---
    enum class MergeResult
    {
        Nothing, // the target alone, or a target outside the table
        Refused, // a selected (or target) label is no channel or bus label
        Merged,
    };
    static constexpr quint32 FlagMerged = 0x80;
    // Merges the selected channel and bus labels into target: the target
    // becomes a bus of its own channels followed by theirs (in row order),
    // flag bit 7 set, the only selected label. removed: the other labels of
    // the merge in row order, for the caller to delete from the last.
    MergeResult MergeLabels(int target, QVector<int> &removed);

    enum class DecomposeResult
    {
        NotBus,
        TooManyLabels, // channels + labels would reach the table size
        Done,
    };
    // The channel labels a bus splits into: "name-NN" per channel c (name cut
    // to 28 characters), colour of c, the default height, the port bit.
    // records point into channels, which the caller keeps.
    DecomposeResult DecomposeRecords(int row, QVector<CHINFO> &records, QVector<qint32> &channels) const;
    void MakeLabelNameUnique(int index, int depth = 0);
    static bool IsSameLabel(const CHINFO &a, const CHINFO &b);
    void SaveLabelBackup(int slot, const CHINFO &record);
    void ResetLabelCount();
    void UpdateChannelMask();
    quint64 ChannelMaskLow() const { return m_maskLow; }
    quint64 ChannelMaskHigh() const { return m_maskHigh; }

    // --- mappings ---
    void UpdateMappingPort(bool mapping, const QStringList &names, int firstChannel);
    const QStringList &PortNames() const { return m_portNames; }
    int FirstMappedChannel() const { return m_firstMapped; }
    bool PodBMapping() const { return m_podB; }
    bool WaveformPodBMapping() const { return m_waveformPodB; }
    void SetWaveformPodBMapping(bool on) { m_waveformPodB = on; }
    // True when the hint about the hidden waveform must be shown.
    bool UpdatePodBMapping(bool podB, bool loadFile);

    // --- oscilloscope labels ---
    // The labels "DSO CH1".. for up to kMaxDsoLabels channels, the six
    // colours in turn (after the old ones were removed by the caller); a
    // larger count adds none.
    static constexpr int kMaxDsoLabels = 12;
    void AddDsoLabels(int channels);
    bool StepDsoScale(int index, int steps);
    // Trace offset from a mouse y; rowBottom and y in label-column
    // coordinates.
    bool DragDsoOffset(int index, int rowBottom, int y);

    // --- labels of a protocol-analyzer capture (the caller removed the old
    // labels first) ---
    bool AddLabelsFromCapture(const quint8 *blob);
    bool AddLabelsFromCaptureEx(const quint8 *blob, int decodeCount, const DecodeDataSetting *settings,
                                const char *const *decodeNames, const char *const *displayNames);
    // The lines of each bus those labels take from the settings, as they
    // hold them (the blob's port flag moves lines from 32 on down a pod).
    static QVector<QVector<qint32>> CaptureBusLines(const quint8 *blob, int decodeCount,
                                                    const DecodeDataSetting *settings);
    bool HasConvertedSetting() const { return m_convertedSettingValid; }
    const DecodeDataSetting &ConvertedSetting() const { return m_convertedSetting; }
    const QVector<DecodeDataSetting> &ConvertedSettings() const { return m_convertedSettings; }
    bool quickSetup = false;

    // The bus value of a sample row as a text of the display type format:
    // bit k of the value is the label's k-th channel.
    static QString BusValueText(const RowBits &row, const CHINFO &label, int format);

    // "6:3" for a run of channels, else the numbers from the last to the
    // first joined by ","; an empty text for a label without channels.
    QString ChannelColumnText(int index) const;

    // The report title of a decode label: "name(decoder)".
    QString ReportTitle(int index) const;
    static QString NameOf(const CHINFO &record);
    static QString DecodeNameOf(const CHINFO &record);
    static void SetName(char *field, int size, const QString &text);

signals:
    // The channels used by the labels changed (also: the table changed).
    void channelMaskChanged(quint64 low, quint64 high);
    void labelsChanged();
    void dataChanged();
    void decodeLabelUpdate();
    // A decode label's report went away (title "name(decoder)").
    void decodeReportRemoved(const QString &title);
    // A decoder must be bound (again) to label index.
    void attachDecoderRequested(int index);

private:
    using Slot = ChInfoCopy;

    bool InPortRange(int channel) const;
    int LastChannelForDefault() const;
    // The channel after the nearest channel or bus label from the end.
    int NextDefaultChannel() const;
    // Adds a default label or bus and makes it the current (and, with
    // focus, the only selected) row.
    bool AddDefaultRecord(const CHINFO &record, bool focus);
    void ShiftChannels(Slot &slot, int delta);

    bool m_paPage;
    int m_deviceChannels;
    int m_podCount;
    int m_count = 0;
    int m_current = -1;
    int m_reportLabel = -1;
    std::vector<Slot> m_slots;
    std::vector<std::array<Slot, BackupKinds>> m_backups;
    std::vector<bool> m_selected;
    std::vector<DecodeRowSource *> m_decoders;
    QStringList m_portNames;
    int m_firstMapped = -1;
    bool m_podB = false;
    bool m_waveformPodB = false;
    quint64 m_maskLow = 0;
    quint64 m_maskHigh = 0;
    std::function<int()> m_defaultHeight;
    const DecoderCatalog *m_catalog = nullptr;
    bool m_convertedSettingValid = false;
    DecodeDataSetting m_convertedSetting{};
    QVector<DecodeDataSetting> m_convertedSettings;
};
