#pragma once

#include "waveform/core/ChInfoCopy.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The last settings a label had as a signal, a group and a decode label
// (index = kind 0, 1, 2), which the popup offers when the kind changes.
using LabelKindMemory = std::array<ChInfoCopy, 3>;

// The channel and label settings popup without its widgets: a working copy
// of one label (with its own channel list) and the rules of every edit. Each
// edit that answers true changed the copy, which the popup then reports.
class ChannelSettingEdit
{
public:
    static constexpr int kDsoFirst = 4096; // oscilloscope channel 1
    static constexpr int kDsoChannels = 4;
    static constexpr int kDsoBit = 0x1000;
    static constexpr int kVoltSteps = 21;

    struct ValueType
    {
        const char *text;
        int code;
    };
    // "Hex" 0 ... "Value(2' Comp.)" 8 in menu order; there is no code 5.
    static const std::array<ValueType, 8> &ValueTypes();
    // The text of a code; an unknown code reads "Hex".
    static QString ValueTypeText(int code);
    // The 16 label colours (red, green, blue).
    static const std::array<quint32, 16> &Colours();
    // Microvolts per division of the dial positions 0 to 20.
    static const std::array<quint64, kVoltSteps> &VoltSteps();
    // "5 mV/Div": the scale in the largest of uV, mV, V, kV that keeps it
    // at least 1 (a whole number).
    static QString VoltDivText(quint64 microvolts);
    // "Offset -1.5 Div": tenths of a division with at most two significant
    // digits.
    static QString OffsetText(int tenths);

    // One submenu of the channel menu.
    struct ChannelGroup
    {
        QString title;           // "POD A" .. or "DSO"
        QStringList texts;       // "CH 0" .. / "DSO CH 1" ..
        QVector<int> channels;   // the channel number of each entry
    };

    ChannelSettingEdit(const CHINFO &record, const LabelKindMemory *memory, int totalChannels, int podCount,
                       bool podB, const QStringList &decoders);

    const CHINFO &Copy() const { return m_copy.info; }
    CHINFO *CopyRecord() { return &m_copy.info; }
    ChInfoCopy &CopyHolder() { return m_copy; }
    const QStringList &Decoders() const { return m_decoders; }
    bool HasDecoders() const { return !m_decoders.isEmpty(); }
    // A decode label opened without decoders shows as a group: the label
    // itself becomes a group (the copy stays as it was).
    bool LabelBecomesGroup() const { return m_labelBecomesGroup; }

    // Per pod (lettered from B with the pod-B mapping, one pod fewer), then
    // "DSO"; only channels the device has.
    QVector<ChannelGroup> ChannelMenu() const;

    // --- what the controls show ---
    int Kind() const { return m_copy.info.iLabelType; }
    QString Name() const;
    QString ChannelButtonText() const;
    bool SignalChannelEnabled() const;
    bool BusSettingEnabled() const;
    bool DecoderComboEnabled() const;
    bool ProtocolSettingEnabled() const;
    // The combo item of the decoder: its name's position + 1, 0 for "---".
    int DecoderComboIndex() const;
    bool DsoControlsShown() const { return Kind() == LABEL_DSO; }
    // The dial position of the scale; -1 when it is none of the steps.
    int VoltDivPosition() const;

    // --- edits ---
    bool ToSignal();
    bool ToGroup();
    bool ToDecode(int comboIndex);
    // An empty name keeps the old one (false).
    bool SetName(const QString &name);
    bool SetColour(int index);
    bool SetValueType(int code);
    bool ChooseChannel(int channel);
    // Item i of the combo: decoder i - 1; reported only for a decode label.
    bool ChooseDecoder(int comboIndex);
    bool SetVoltDiv(int position);
    bool SetOffset(int tenths);

    // The first channel a list gives, -1 for none.
    static int FirstChannel(const CHINFO &record);

private:
    const ChInfoCopy *Memory(int kind, int wantedKind) const;
    void SetChannels(std::vector<qint32> list) { m_copy.SetChannels(std::move(list)); }
    void ClearDecoderName();

    ChInfoCopy m_copy;
    bool m_hasMemory = false;
    LabelKindMemory m_memory;
    int m_totalChannels;
    int m_podCount;
    bool m_podB;
    QStringList m_decoders;
    bool m_labelBecomesGroup = false;
};
