#pragma once

#include <QtGlobal>

#include <cstring>

// The bits of one sample row, up to 128 channels: channel c is bit c mod 64 of
// word c div 64 (bit c mod 8 of byte c div 8 of the stored row). Masked rows
// are what a channel or bus row compares from sample to sample.
struct RowBits
{
    quint64 lo = 0; // channels 0..63
    quint64 hi = 0; // channels 64..127

    static constexpr int MaxChannels = 128;

    // bytes: 1..16 stored row bytes, least significant first.
    static RowBits FromBytes(const quint8 *row, int bytes)
    {
        quint8 buffer[16] = {};
        std::memcpy(buffer, row, size_t(qBound(0, bytes, 16)));
        RowBits r;
        for (int i = 7; i >= 0; --i) {
            r.lo = (r.lo << 8) | buffer[i];
            r.hi = (r.hi << 8) | buffer[i + 8];
        }
        return r;
    }

    bool Bit(int channel) const
    {
        if (channel < 0 || channel >= MaxChannels)
            return false;
        return channel < 64 ? (lo >> channel) & 1 : (hi >> (channel - 64)) & 1;
    }
    // Channels outside 0..127 are ignored.
    void SetBit(int channel)
    {
        if (channel < 0 || channel >= MaxChannels)
            return;
        if (channel < 64)
            lo |= quint64(1) << channel;
        else
            hi |= quint64(1) << (channel - 64);
    }
    bool IsZero() const { return lo == 0 && hi == 0; }

    RowBits operator&(const RowBits &o) const { return RowBits{lo & o.lo, hi & o.hi}; }
    RowBits operator|(const RowBits &o) const { return RowBits{lo | o.lo, hi | o.hi}; }
    bool operator==(const RowBits &o) const { return lo == o.lo && hi == o.hi; }
    bool operator!=(const RowBits &o) const { return !(*this == o); }
};
