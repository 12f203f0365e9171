/*
 * Keeps info.piChList aimed at the object's own vector: each method here calls Repoint after its
 * changes, since a copied record still carries the source's pointer.
 */
#include "waveform/core/ChInfoCopy.h"

#include <QtGlobal>

ChInfoCopy &ChInfoCopy::operator=(const ChInfoCopy &other)
{
    info = other.info;
    channels = other.channels;
    Repoint();
    return *this;
}

void ChInfoCopy::Assign(const CHINFO &record)
{
    // The record may be this copy itself.
    std::vector<qint32> list;
    const int n = record.piChList ? qBound(0, record.iChCount, MaxChannels) : 0;
    // Copied before info and channels change, because record.piChList may point into channels.
    list.assign(record.piChList, record.piChList + n);
    info = record;
    info.iChCount = n;
    channels = std::move(list);
    Repoint();
}

void ChInfoCopy::SetChannels(std::vector<qint32> list)
{
    if (list.size() > size_t(MaxChannels))
        list.resize(size_t(MaxChannels));
    channels = std::move(list);
    info.iChCount = int(channels.size());
    Repoint();
}

void ChInfoCopy::Clear()
{
    info = CHINFO{};
    channels.clear();
    Repoint();
}
