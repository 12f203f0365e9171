#pragma once

#include "dso/core/StackDso.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The stacking settings: the dialog edits a copy, the page's link keeps the
// accepted one.
struct DsoStackSettings
{
    static constexpr quint8 kConnectionNotChosen = 255;

    qint32 Brand = DsoBrandEmulation;
    quint8 ConnectionType = kConnectionNotChosen; // DsoConnection, 255 not chosen yet
    QString ModelName;
    std::array<qint32, 4> IpOctets{{192, 168, 1, 3}}; // first octet first
    quint8 Valid = 0;     // accepted with a connected scope
    quint8 Connected = 0; // a connection test succeeded
    qint32 ChannelCount = 0;

    // Brand 0, not chosen, no model, the default address; Valid and the
    // rest are left alone.
    void ResetToDefaults();
    // The octets packed for StackDso::Connect: the first in the lowest byte.
    quint32 PackedAddress() const;
};

inline void DsoStackSettings::ResetToDefaults()
{
    Brand = DsoBrandEmulation;
    ConnectionType = kConnectionNotChosen;
    ModelName.clear();
    IpOctets = {{192, 168, 1, 3}};
}

inline quint32 DsoStackSettings::PackedAddress() const
{
    quint32 packed = 0;
    for (int i = 3; i >= 0; --i)
        packed = (packed << 8) | (quint32(IpOctets[size_t(i)]) & 0xFFu);
    return packed;
}
