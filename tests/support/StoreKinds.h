#pragma once

// The kinds of list a waveform store can live in, by name, for tables of
// test cases that run a fast path over each of them.

#include "waveform/core/WaveformStore.h"

#include <vector>

namespace StoreKinds {

struct Kind
{
    const char *name;
    WaveformStore::ListKind kind;
};

// Heap, mapped file and paged file.
inline const std::vector<Kind> &All()
{
    static const std::vector<Kind> kinds = {{"heap", WaveformStore::ListKind::Ram},
                                            {"mapped", WaveformStore::ListKind::MapFile},
                                            {"paged", WaveformStore::ListKind::PagedFile}};
    return kinds;
}

// The two a capture too large for the heap goes to.
inline const std::vector<Kind> &FileBacked()
{
    static const std::vector<Kind> kinds = {{"mapped", WaveformStore::ListKind::MapFile},
                                            {"paged", WaveformStore::ListKind::PagedFile}};
    return kinds;
}

} // namespace StoreKinds
