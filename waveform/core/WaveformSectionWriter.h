#pragma once

#include "waveform/core/WaveformSection.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>
#include <QString>

// Writes the waveform section (current version) of a page file: the view
// state, labels, cursors, the records of a range of the store, the decoder
// settings and the notes. The same writer serves a full save, a save of the
// records between two times, a settings-only save and the conversion of a
// protocol-analyzer capture (a full save of the whole store).
class WaveformSectionWriter
{
    Q_DECLARE_TR_FUNCTIONS(WaveformSectionWriter)
public:
    struct Options
    {
        bool settingsOnly = false;
        // Range of the records (see WaveformStore::RangeOf); all-ones: no limit.
        quint64 start = ~quint64(0);
        quint64 end = ~quint64(0);
        // While the software glitch filter is active: the file of the
        // unfiltered rows, which are saved instead of the store's rows.
        QString unfilteredRowsPath;
        // The page's progress (0..10,000), to which the writer adds.
        int *progress = nullptr;
    };

    // False, with ErrorString(), when the section cannot be represented (too
    // many labels, notes or records), the unfiltered rows cannot be read, or
    // the stream failed. The stream then holds a partial section: the caller
    // writes to a temporary file and drops it.
    bool Write(vXDataStream &out, const WaveformSection &section, WaveformStore &store,
               const Options &options);
    bool Write(vXDataStream &out, const WaveformSection &section, WaveformStore &store)
    {
        return Write(out, section, store, Options());
    }

    QString ErrorString() const { return m_error; }

private:
    bool Fail(const QString &message);
    QString m_error;
};
