#pragma once

#include "waveform/core/CHINFO.h"

#include <vector>

// A label record with a channel list of its own: copying it copies the list,
// and info.piChList always points into `channels` (null when empty). The
// label table keeps its labels and backups so; dialogs keep their working
// copy so.
class ChInfoCopy
{
public:
    // No label has more channels than this; longer lists are cut.
    static constexpr int MaxChannels = 4096;

    ChInfoCopy() = default;
    explicit ChInfoCopy(const CHINFO &record) { Assign(record); }
    ChInfoCopy(const ChInfoCopy &other) { *this = other; }
    ChInfoCopy &operator=(const ChInfoCopy &other);

    // The record with a copy of its list (record may be this copy's own).
    void Assign(const CHINFO &record);
    // Replaces the list; iChCount follows.
    void SetChannels(std::vector<qint32> list);
    void Clear();
    void Repoint() { info.piChList = channels.empty() ? nullptr : channels.data(); }

    CHINFO info{};
    std::vector<qint32> channels;
};
