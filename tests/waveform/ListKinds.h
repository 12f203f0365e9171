#pragma once

#include "app/core/WorkingFolders.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXListFile.h"
#include "waveform/core/vXListMapFile.h"
#include "waveform/core/vXListRAM.h"

#include <QtTest>

#include <memory>

// The list kinds every list and store suite runs over; the paged list gets
// small pages so that page turns happen in small fixtures.
namespace ListKinds {

constexpr int SmallPage = 64;

inline void addRows()
{
    QTest::newRow("heap") << int(WaveformStore::ListKind::Ram);
    QTest::newRow("mapped file") << int(WaveformStore::ListKind::MapFile);
    QTest::newRow("paged file") << int(WaveformStore::ListKind::PagedFile);
}

template <typename T> std::unique_ptr<vXListBase<T>> make(int kind)
{
    switch (WaveformStore::ListKind(kind)) {
    case WaveformStore::ListKind::Ram:
        return std::make_unique<vXListRAM<T>>();
    case WaveformStore::ListKind::MapFile:
        return std::make_unique<vXListMapFile<T>>();
    case WaveformStore::ListKind::PagedFile:
        return std::make_unique<vXListFile<T>>(MakeTempFilePath(), SmallPage, 3);
    }
    return nullptr;
}

} // namespace ListKinds
