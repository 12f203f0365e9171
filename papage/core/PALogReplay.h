#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

class PADataModel;
class PALoggerState;
class WaveformStore;
class cProtocolModule;
class vXDataStream;

// The replay of a logger file (".LOG") into a page: after the settings the
// page read, the 160-byte logger header (only the logger's own is taken),
// then the raw firmware data, decoded block by block into the page's
// records and waveform as a capture would have. A replay whose records pass
// the part size saves a part (the page's automatic save, after which the
// page starts its records over) and goes on; it ends at the end of the data,
// when the user breaks it off or when the working drive runs low.
class PALogReplay
{
    Q_DECLARE_TR_FUNCTIONS(PALogReplay)
public:
    static constexpr int kHeaderSize = 160;
    // Records a part holds before it is saved: a little below the record
    // store's own capacity, so that the block that passes it is still kept.
    static constexpr qint64 kPartRecords = 69836800;

    enum class End
    {
        Stopped,  // the data ended
        Broken,   // "Break by User"
        DiskLow,  // "Disk space less then 100MB"
    };

    struct Options
    {
        qint64 partRecords = kPartRecords;
        int *progress = nullptr; // 0 to 9,500 over the blocks
        const std::atomic<bool> *abort = nullptr;
        // Whether the working drive keeps more than 100 MiB free.
        std::function<bool()> diskEnough;
        // The page's automatic save of a part; unless final the page then
        // empties its records and goes on. False: the save failed and the
        // replay ends (nothing further would be kept).
        std::function<bool(bool final)> savePart;
        // Every tenth block and after a part: the records so far.
        std::function<void(qint64 records)> showProgress;
    };
    struct Result
    {
        End end = End::Stopped;
        int partsSaved = 0;
        qint64 recordsInParts = 0; // records of the parts saved before the current one
    };

    // False with error, the model untouched, when the header is cut short
    // or is not the logger's; otherwise the replay runs and the model holds
    // the notes "*** Capture Started" and the end's note around the records.
    static bool Run(vXDataStream &in, cProtocolModule *module, PADataModel *model, WaveformStore *waveform,
                    PALoggerState *logger, const Options &options, Result *result, QString *error);

    // The end note's text.
    static QString EndNote(End end);
};
