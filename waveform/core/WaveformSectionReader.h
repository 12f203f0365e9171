#pragma once

#include "waveform/core/WaveformSection.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/core/vXDataStream.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <functional>

// Reads the waveform section of a page file, versions 100 to 107.
//
// The section is parsed into a new section and a new store and committed
// only when all of it was read and checked: a damaged, truncated or foreign
// section, or a stopped load, leaves the caller's section and store exactly
// as they were. A settings-only section leaves the store untouched. The
// reader shows nothing; it returns false with ErrorString().
class WaveformSectionReader
{
    Q_DECLARE_TR_FUNCTIONS(WaveformSectionReader)
public:
    struct Options
    {
        int *progress = nullptr;                  // page progress, 0..10,000, added to
        const std::atomic<bool> *abort = nullptr; // the page's stop flag
        // Told the record count before the records arrive, so the page can
        // switch the new store to file-backed lists (its store mode).
        std::function<void(WaveformStore &fresh, qint64 recordCount)> updateStoreMode;
    };

    bool Read(vXDataStream &in, WaveformSection &section, WaveformStore &store, const Options &options);
    bool Read(vXDataStream &in, WaveformSection &section, WaveformStore &store)
    {
        return Read(in, section, store, Options());
    }

    QString ErrorString() const { return m_error; }
    // True when the last Read stopped because the abort flag was set.
    bool WasAborted() const { return m_aborted; }

private:
    bool Fail(const QString &message);
    bool StreamFailed(vXDataStream &in);

    QString m_error;
    bool m_aborted = false;
};
