#pragma once

// A page double for the waveform area: a window that hosts the area and
// answers what an area asks its page (the sample rate, the unfiltered rows,
// the store mode), without the page libraries.

#include "waveform/core/WaveformAreaHost.h"

#include <QList>
#include <QMainWindow>

class FakeAreaPage : public QMainWindow, public WaveformAreaHost
{
public:
    explicit FakeAreaPage(QWidget *parent = nullptr) : QMainWindow(parent) {}

    qint64 GetSampleRate() const override { return sampleRate; }
    QString UnfilteredRowsPath() const override { return unfilteredRows; }
    void UpdateStoreMode(int records) override { storeModes << records; }

    qint64 sampleRate = 0; // Hz
    QString unfilteredRows;
    QList<int> storeModes; // the record counts of the loads, in order
};
