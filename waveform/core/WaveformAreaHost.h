#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// What a waveform area asks of the page that shows it. The page hands itself
// in (WaveformArea::SetHost); an area without a host (a bare widget, the raw
// capture viewer) does not zoom in by a sample rate, binds no decoders,
// saves the rows it holds and keeps its store's list kind.
class WaveformAreaHost
{
public:
    virtual ~WaveformAreaHost() = default;

    // The capture's sample rate in Hz; 0 when unknown.
    virtual qint64 GetSampleRate() const = 0;
    // The file of the unfiltered rows while the software glitch filter has
    // changed the store (a save writes those instead); empty otherwise.
    // Asked on the file-job thread.
    virtual QString UnfilteredRowsPath() const = 0;
    // Before rows are read from a page or swap file: the page chooses
    // between memory and file-backed lists for that many records. Called on
    // the file-job thread.
    virtual void UpdateStoreMode(int records) = 0;
    // The widget the area's note windows float in (the page); their
    // positions are in its coordinates. Null: the area itself.
    virtual QWidget *CommentParent() { return nullptr; }
};
