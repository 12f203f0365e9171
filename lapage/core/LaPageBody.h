#pragma once

#include "page/core/CursorMeasBlock.h"
#include "waveform/core/WaveformModelSection.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <functional>

class KDN_LaCapture;
class LaMeasReport;
class WaveformAreaModel;
class WaveformStore;
class vXDataStream;

// The body of a logic-analyzer page in a page file, and the settings-only
// body the environment keeps of a page, made of plain objects: the date tag,
// the zoom-window mode, the waveform section (from the waveform area's
// model, with the area's layout handed in), the capture settings, the cursor
// block and the measurement block (LaPageBodyFormat has the version rules).
// The page writes and reads its body through it; so can a test, without a
// widget.
class LaPageBody
{
    Q_DECLARE_TR_FUNCTIONS(LaPageBody)
public:
    // What a body is made of; written from, and read into.
    struct Parts
    {
        qint64 zoomMode = 1;
        WaveformAreaModel *model = nullptr;
        WaveformSectionLayout layout; // written; a read takes it through the hooks
        KDN_LaCapture *capture = nullptr;
        CursorMeasBlock cursors;
        LaMeasReport *measurements = nullptr;
    };

    struct SaveOptions
    {
        // The environment's body: no records.
        bool settingsOnly = false;
        // Range of the records (see WaveformStore::RangeOf); all-ones: no limit.
        quint64 start = ~quint64(0);
        quint64 end = ~quint64(0);
        // While the software glitch filter is active: the unfiltered rows,
        // saved instead of the store's.
        QString unfilteredRowsPath;
        int *progress = nullptr; // 0..10,000, added to
        // After the waveform section (the page shows its progress).
        std::function<void()> waveformWritten;
    };
    // False with error when a part could not be written (error may stay
    // empty when only the stream failed); the stream then holds a partial
    // body, which the caller must not keep.
    static bool Write(vXDataStream &out, Parts &parts, const SaveOptions &options, QString *error);

    struct LoadOptions
    {
        int *progress = nullptr;
        const std::atomic<bool> *abort = nullptr;
        // The page's progress marks: 1000 once the head is read.
        std::function<void(int value)> setProgress;
        // Before the waveform section: the model's data is marked busy (the
        // area waits for its drawing pass).
        std::function<void()> markBusy;
        // After the waveform section (the page shows its progress).
        std::function<void()> waveformRead;
        // Told the record count before the records arrive (the page's store
        // mode); and how the area takes the section.
        std::function<void(WaveformStore &fresh, qint64 records)> storeMode;
        // The body was made from a protocol-analyzer capture: it ends after
        // its cursor block. Any other body that ends there is cut short.
        bool converted = false;
        WaveformModelSection::Hooks hooks;
    };
    // Reads a body into the parts. False with error for a body of another
    // kind or a damaged part (error stays empty for a stopped load). tag gets
    // the body's date tag.
    static bool Read(vXDataStream &in, Parts &parts, const LoadOptions &options, qint64 *tag, QString *error);
};
