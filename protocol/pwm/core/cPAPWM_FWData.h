#pragma once

#include "protocol/core/cPAFWData.h"
#include "protocol/pwm/core/PWMLayout.h"
#include "trend/core/TrendPoint.h"

#include <array>

class cPWMParam;

// The PWM measurement decoder. The instrument records free-running levels
// of channels 0 to 15 (a record per change); for every enabled channel the
// decoder finds the edges of its pulse input, and each period of three
// edges t0, t1, t2 gives one point on the channel's trend series: the duty
// cycle in percent or the frequency in kHz at the period's middle, or, in
// pulse-rate mode, the number of periods of a window of about a second at
// the edge that closes it. A direction input may negate the value. No rows
// are made.
//
// A record whose channels are all low has the data word 0, which the
// framework calls an empty record; here it is a record like any other, or
// the falling edges into it would be lost.
//
// The settings are taken from the parameter block when a capture starts, so
// a page editing the block meanwhile does not change a run half-way.
class cPAPWM_FWData : public cPAFWData
{
public:
    cPAPWM_FWData(cProtocolModule *owner, int value);

    // The series number of a channel in the order channels completed their
    // first period; -1 when six other channels hold the table.
    int SeriesSlot(int channel);
    // The series a channel's points go to.
    int SeriesIndex(int channel);

    // Points made (given to the trend links) since the capture began.
    quint64 PointCount() const { return m_points; }
    // Periods of no length (several edges at one time), which give no point.
    quint64 EmptyPeriodCount() const { return m_emptyPeriods; }
    int ConstructionValue() const { return m_value; }

protected:
    int LineBit() const override { return PWMLayout::kLineBit; }
    void ResetDecoder() override;
    void ConsumeRecord() override;
    // No rows: the points still held go to their series.
    void ClosePacket() override;
    void ConsumeChunk() override;

private:
    // Points go to a series in batches, at the latest when a chunk ends.
    static constexpr int kPendingPoints = 256;
    // A channel's edges wait here until a batch is full or the chunk ends;
    // its periods are then measured in one pass. Which channel an edge
    // belongs to follows the traffic, so closing a period at the edge that
    // ends it is a branch no predictor learns.
    static constexpr int kEdgeBatch = 256;
    static constexpr int kNoSeries = -2;

    // What a record touches of a channel, kept small: the six channels share
    // a few cache lines (the edges and the points waiting lie apart).
    struct Channel
    {
        int pendingCount = 0;
        int series = kNoSeries;
        bool enabled = false;
        int pulseBit = -1; // -1: reads low
        bool direction = false;
        int directionBit = -1;
        int polarity = 0;
        // The pulse level after each edge that closes a period: the levels
        // alternate from the first record's, and periods close on every
        // second edge from the first.
        bool closingHigh = false;
        quint64 windowLength = 0;
        int windowCount = 0;
    };
    // A channel's waiting edges: the time of each and the level word of the
    // record it came with (only with a direction input), next to the count,
    // so that an edge is stored from one address.
    struct EdgeBatch
    {
        int count = 0;
        // The count at which the waiting edges are measured: 3 (at once)
        // until the channel has its series, and for good when channels may
        // share a series, whose points must come in the order they were made.
        int limit = 3;
        quint64 times[kEdgeBatch];
        quint32 levels[kEdgeBatch];
    };
    struct Slot
    {
        int channel = -1;
        int series = -1;
    };

    void TakeSettings();
    void ResetMeasurement();
    // One record, its level word and extra ticks read from its data; the
    // level word is kept with each edge when a direction input reads it.
    template <bool kKeepLevels> void ProcessRecord(quint64 data);
    // Measures the periods of a channel's waiting edges (edge 2i to 2i+2)
    // and keeps the edges of its open period.
    void CloseEdges(int k);
    void CloseEdges();
    template <int kGraph, bool kDirection> void ClosePeriods(int k, int periods);
    // The value with the sign of the channel's direction input in the
    // levels of the record that closed the period.
    double ApplyDirection(const Channel &c, quint32 levels, double value) const;
    void FlushPoints(int k);
    void FlushPoints();

    int m_value;
    cPWMParam *m_param = nullptr;
    bool m_started = false;
    std::array<Channel, PWMLayout::kChannels> m_channels;
    std::array<std::array<TrendPoint, kPendingPoints>, PWMLayout::kChannels> m_pending;
    std::array<EdgeBatch, PWMLayout::kChannels> m_edges;
    // No two channels can share a series: a channel's edges may wait for a
    // batch once its series is known.
    bool m_batchEdges = false;
    bool m_anyDirection = false;
    // The enabled channels, in channel order.
    int m_active[PWMLayout::kChannels] = {};
    int m_activeCount = 0;
    // The level word of the previous record (of the current one once its
    // edges are being found), the pulse bits of the enabled
    // channels and, per bit, the channels (bit k) it is the pulse input of.
    quint32 m_previousWord = 0;
    quint32 m_pulseMask = 0;
    quint32 m_bitChannels[PWMLayout::kLevelChannels] = {};
    std::array<Slot, PWMLayout::kChannels> m_slots;
    int m_lastSlot = -1;
    int m_graph = 0;
    int m_enabledCount = 0;
    bool m_feedWaveform = false;
    quint64 m_points = 0;
    quint64 m_emptyPeriods = 0;
};
