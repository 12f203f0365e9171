#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The rules of the "Memory Usage" dialog without its widgets: the base of
// the memory percentage, the memory a percentage gives, the channel counts
// the channel slider steps through, and the texts the dialog shows.
//
// The percentage base is the device memory (KiB) or, without one, the
// page's memory budget (KiB). Without either (base 0) no percentage means
// anything: the memory is the 2 MiB minimum and its texts read "---".
class LaMemoryConfig
{
public:
    static constexpr qint64 MinimumBytes = 2097152;
    static constexpr int MinimumTrigPosition = 10;

    // memoryMiB: the capture memory set now. channels: the count set now;
    // minChannels below 1 count as 1 (a count of 0 would never double up).
    LaMemoryConfig(quint64 memoryMiB, int trigPosition, int channels, int maxChannels, int minChannels,
                   qint64 deviceMemory, quint64 sampleRate, qint64 budgetKiB);

    qint64 BaseKiB() const { return m_baseKiB; }
    // The slider's starting percentage: the memory set now over the base,
    // rounded, 0 to 100; 100 without a base.
    int InitialPercent() const;
    // A device memory of 2 MiB or less (also none) fixes the slider at 100 %.
    bool MemorySliderFixed() const { return m_deviceMemory <= MinimumBytes; }
    // The memory of a percentage (0 counts as 1 %), at least 2 MiB.
    qint64 SelectedBytes(int percent) const;

    // The trigger positions offered and the one shown first (at least 10).
    static QList<int> TriggerPositions();
    int InitialTrigPosition() const;

    // Channel counts without transitional storage: minimum x 2^k while not
    // above the maximum; at least the minimum itself.
    int ChannelStepCount() const { return m_steps; }
    int MinChannels() const { return m_minChannels; }
    int MaxChannels() const { return m_maxChannels; }
    bool ChannelChoice() const { return m_minChannels != m_maxChannels; }
    // The first step whose count reaches the count set now; -1 when none does.
    int InitialChannelStep() const { return m_initialStep; }
    int ChannelsAtStep(int step) const;

    // Transitional storage: the counts offered and the step of the first one
    // that reaches the count handed in (the last step when none does).
    void SetTransitionalChannels(const QList<int> &counts);
    const QList<int> &TransitionalChannels() const { return m_trChannels; }
    int InitialTransitionalStep() const;
    int TransitionalChannelsAtStep(int step) const;

    // "1.5 Mb": the selected memory in megabits; "---" without a base.
    QString MemoryText(int percent) const;
    // The memory set now in megabits, as the dialog first shows it.
    QString InitialMemoryText() const;
    QString MemoryPerChannelText(int percent, int channels) const;
    // The time the memory records at the sample rate; "---" with
    // transitional storage, without a rate or without a base.
    QString RecordableTime(int percent, int channels, bool transitional) const;

    // Two decimals without trailing zeros or point: 1.50 gives "1.5", 2.00 "2".
    static QString TrimmedNumber(double value);

private:
    quint64 m_memoryMiB;
    int m_trigPosition;
    int m_channels;
    int m_maxChannels;
    int m_minChannels;
    qint64 m_deviceMemory;
    quint64 m_sampleRate;
    qint64 m_baseKiB;
    int m_steps = 1;
    int m_initialStep = -1;
    QList<int> m_trChannels;
};
