/*
 * Writes and reads a page body as one sequence: tag, zoom mode, waveform, capture settings,
 * cursors, measurements. The blocks follow each other in the stream, so both directions must keep
 * the same order. On reading, the tag decides how the zoom field is stored and whether a
 * measurement block is expected. Both stop at the first block that fails, and by then the earlier
 * blocks have already been written or read into the parts.
 */
#include "lapage/core/LaPageBody.h"

#include "decode/core/LaMeasReport.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/core/LaPageBodyFormat.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/vXDataStream.h"

namespace {

// The latest tag a body may carry: a date, so later ones are not bodies.
constexpr qint64 kLastPossibleTag = 99991231;
// Zoom-window modes the toolbar offers; any other hides the window.
constexpr qint64 kFirstZoomMode = -1;
constexpr qint64 kLastZoomMode = 64;

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool LaPageBody::Write(vXDataStream &out, Parts &parts, const SaveOptions &options, QString *error)
{
    if (error)
        error->clear();
    out << LaPageBodyFormat::kCurrentTag << parts.zoomMode;
    WaveformSectionWriter::Options section;
    section.settingsOnly = options.settingsOnly;
    section.start = options.start;
    section.end = options.end;
    section.unfilteredRowsPath = options.unfilteredRowsPath;
    section.progress = options.progress;
    bool ok = WaveformModelSection::Write(out, *parts.model, parts.layout, section, error);
    // Called even when the section failed, so the caller hears in either case that this stage is
    // over.
    if (options.waveformWritten)
        options.waveformWritten();
    if (ok && !parts.capture->WriteCaptureSettings(out, options.progress, options.settingsOnly)) {
        ok = false;
        if (error)
            *error = parts.capture->ErrorString();
    }
    // The chain fixes the order of the last two blocks and writes neither after an earlier
    // failure.
    return ok && parts.cursors.Write(out) && parts.measurements->Save(out) && !out.hasError();
}

bool LaPageBody::Read(vXDataStream &in, Parts &parts, const LoadOptions &options, qint64 *tag, QString *error)
{
    if (error)
        error->clear();
    qint64 date = 0;
    in >> date;
    // Handed out before the checks, so the caller learns the tag of a refused body too.
    if (tag)
        *tag = date;
    if (in.hasError() || LaPageBodyFormat::IsRefused(date) || date > kLastPossibleTag)
        return Fail(error, tr("The page body is not a logic analyzer page."));
    // The field must be read in exactly the width its tag implies, or every later block would
    // start at the wrong place. Where it is absent, the mode already in parts stays.
    switch (LaPageBodyFormat::ZoomFieldOf(date)) {
    case LaPageBodyFormat::ZoomField::Absent:
        break;
    case LaPageBodyFormat::ZoomField::Int32: {
        qint32 mode = -1;
        in >> mode;
        parts.zoomMode = mode;
        break;
    }
    case LaPageBodyFormat::ZoomField::Int64:
        in >> parts.zoomMode;
        break;
    }
    // A mode outside -1 to 64 does not fail the load; 65, for example, becomes -1.
    if (parts.zoomMode < kFirstZoomMode || parts.zoomMode > kLastZoomMode)
        parts.zoomMode = -1;
    if (options.setProgress)
        options.setProgress(1000);

    if (options.markBusy)
        options.markBusy();
    WaveformSectionReader::Options section;
    section.progress = options.progress;
    section.abort = options.abort;
    section.updateStoreMode = options.storeMode;
    QString why;
    if (!WaveformModelSection::Read(in, *parts.model, section, options.hooks, &why)) {
        // A load stopped by the abort flag also returns false, but with an empty error text, which
        // lets the caller tell it from a damaged page.
        const bool stopped = options.abort && options.abort->load();
        return Fail(error, stopped ? QString() : tr("The waveform of the page is damaged: %1").arg(why));
    }
    if (options.waveformRead)
        options.waveformRead();
    if (!parts.capture->ReadCaptureSettings(in, options.progress))
        return Fail(error,
                    tr("The capture settings of the page are damaged: %1").arg(parts.capture->ErrorString()));
    if (!CursorMeasBlock::Read(in, &parts.cursors, &why))
        return Fail(error, tr("The cursor block of the page is damaged: %1").arg(why));
    // A body made from a protocol-analyzer capture ends after its cursor
    // block: it has no measurement block to read.
    if (LaPageBodyFormat::HasMeasurementBlock(date) && !(options.converted && in.atEnd()) &&
        parts.measurements->Load(in, &why) == MeasurementBlock::Damaged)
        return Fail(error, tr("The measurement block of the page is damaged: %1").arg(why));
    return true;
}
