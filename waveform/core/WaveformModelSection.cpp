/*
 * Converts between a live waveform model and the self-contained section that is stored in a file.
 * Saving copies the model into a section and hands it to the writer together with the record
 * store. Loading runs in two stages: the section and its records are first read into a staging
 * object, and only a complete one is then moved into the model. The staging object's ready flag
 * links the stages, and the model's busy gate is released at the end of the second stage whether
 * or not the read succeeded.
 */
#include "waveform/core/WaveformModelSection.h"

#include "waveform/core/DecodeRowSource.h"
#include "waveform/core/DecoderCatalog.h"
#include "waveform/core/DecoderSettingsSource.h"
#include "waveform/core/WaveformAreaModel.h"

#include <algorithm>

namespace {

// Progress stops at 10000: a step of 500 from 9800 gives 10000. A null pointer means nobody is
// counting.
void AddProgress(int *progress, int step)
{
    if (progress)
        *progress = std::min(10000, *progress + step);
}

// Gives null both for a label without a decoder and for a decoder that does not offer the settings
// interface, so callers need one check only.
const DecoderSettingsSource *SettingsOf(const DecodeRowSource *decoder)
{
    return dynamic_cast<const DecoderSettingsSource *>(decoder);
}

} // namespace

// Builds the section by value, with channel lists and comment payloads held in containers of its
// own rather than through the model's raw pointers. It can therefore outlive later changes to the
// labels.
WaveformSection WaveformModelSection::Make(const WaveformAreaModel &model,
                                           const WaveformSectionLayout &layout, bool settingsOnly)
{
    WaveformSection section;
    const WaveformTimeAxis &axis = model.axis;
    section.settingsOnly = settingsOnly;
    section.displayStart = qint64(axis.displayStart);
    section.waveformEnd = qint64(axis.waveformEnd);
    section.displayWidth = qint64(axis.displayWidth);
    section.timeDivIndex = axis.timeDivIndex;
    section.displayValue = axis.storedDisplayValue;
    section.labelColumnRect = layout.labelColumnRect;
    section.dividerRect = layout.dividerRect;
    section.triggerTime = qint64(axis.triggerTime);
    section.triggerValid = axis.triggerValid;
    section.dsoDelay = model.dsoDelay;
    section.labelScrollOffset = layout.labelScrollOffset;
    section.reportLabel = model.labels.ReportLabel();
    for (int i = 0; i < model.labels.Count(); ++i) {
        WaveformSection::Label label;
        const CHINFO &info = model.labels.Label(i);
        label.info = info;
        // The copied record still points at the model's channel list; the pointer is cleared and
        // the channels are copied one by one instead. A null list gives no channels, whatever
        // iChCount says.
        label.info.piChList = nullptr;
        for (int c = 0; c < info.iChCount && info.piChList; ++c)
            label.channels << info.piChList[c];
        if (const DecoderSettingsSource *decoder = SettingsOf(model.labels.Decoder(i))) {
            label.hasDecoder = true;
            label.decoder = decoder->SettingsBlock();
        }
        section.labels << label;
    }
    section.cursors = model.cursors.info;
    for (const WaveformAreaModel::Comment &c : model.comments) {
        WaveformSection::Comment comment;
        comment.record = c.record;
        comment.record.pPayload = nullptr;
        comment.payload = c.payload;
        section.comments << comment;
    }
    return section;
}

void WaveformModelSection::Take(const WaveformSection &section, WaveformAreaModel &model, const Hooks &hooks)
{
    WaveformTimeAxis &axis = model.axis;
    axis.displayStart = quint64(section.displayStart);
    axis.waveformEnd = quint64(section.waveformEnd);
    // The limit is applied while the value is still signed: a stored 0 or -5 becomes 1, whereas a
    // negative number cast first would turn into a huge width.
    axis.displayWidth = quint64(std::max<qint64>(section.displayWidth, 1));
    axis.timeDivIndex = section.timeDivIndex;
    // The file's width was the saving view's; this view shows the stored
    // time per division over its own pixels.
    axis.FitWidthToTimeDiv();
    axis.storedDisplayValue = section.displayValue;
    axis.triggerTime = quint64(section.triggerTime);
    axis.triggerValid = section.triggerValid;
    model.dsoDelay = section.dsoDelay;
    if (hooks.scrollLabels)
        hooks.scrollLabels(std::max(0, section.labelScrollOffset));

    WaveformLabels &labels = model.labels;
    if (hooks.removeLabels) {
        hooks.removeLabels();
    } else {
        // Decoders belong to the model's holder, which removes its labels
        // itself; a model on its own has none.
        for (int i = labels.Count() - 1; i >= 0; --i)
            labels.DelLabel(i);
    }
    const DecoderCatalog *catalog = labels.Catalog();
    for (const WaveformSection::Label &label : section.labels) {
        CHINFO info = label.info;
        // This local copy backs info.piChList during the add call below, so an addLabel hook must
        // copy the channels if it keeps the record. The count is taken from the same list, so the
        // two cannot disagree.
        QVector<qint32> channels = label.channels;
        info.iChCount = channels.size();
        info.piChList = channels.isEmpty() ? nullptr : channels.data();
        // The stored plug-in index is the saving program's; the name counts.
        if (info.iLabelType == LABEL_DECODE)
            info.iDecodeIdx = catalog ? catalog->FindPluginIndex(WaveformLabels::DecodeNameOf(info)) : -1;
        // A label that is not accepted is skipped together with its decoder settings; the ones
        // after it are still tried.
        if (!(hooks.addLabel ? hooks.addLabel(info) : labels.AddLabel(info)))
            continue;
        // The label just added is taken to be the last row, so an addLabel hook must append to
        // this same table before it returns true. A null decoder from the hook drops the stored
        // settings.
        if (label.hasDecoder && hooks.decoder) {
            if (DecoderSettingsSource *decoder = hooks.decoder(labels.Count() - 1))
                decoder->ApplySettingsBlock(label.decoder, section.version);
        }
    }
    labels.SetReportLabel(section.reportLabel);
    model.cursors.info = section.cursors;
    model.comments.clear();
    for (const WaveformSection::Comment &c : section.comments) {
        WaveformAreaModel::Comment comment;
        comment.record = c.record;
        comment.record.pPayload = nullptr;
        comment.payload = c.payload;
        model.comments << comment;
    }
}

// The same settingsOnly option goes into the section and to the writer, so both agree on whether
// records belong to it. The error text is set on failure only.
bool WaveformModelSection::Write(vXDataStream &out, WaveformAreaModel &model,
                                 const WaveformSectionLayout &layout,
                                 const WaveformSectionWriter::Options &options, QString *error)
{
    WaveformSectionWriter writer;
    if (writer.Write(out, Make(model, layout, options.settingsOnly), model.store, options))
        return true;
    if (error)
        *error = writer.ErrorString();
    return false;
}

bool WaveformModelSection::Read(vXDataStream &in, WaveformAreaModel &model,
                                const WaveformSectionReader::Options &options, const Hooks &hooks,
                                QString *error)
{
    WaveformStagedSection staged;
    const bool ok = ReadStaged(in, staged, options, error);
    // Called after a failed read as well: the section is then not ready, so the model keeps its
    // contents and only its busy mark is cleared.
    TakeStaged(staged, model, hooks, options.progress);
    return ok;
}

bool WaveformModelSection::ReadStaged(vXDataStream &in, WaveformStagedSection &staged,
                                      const WaveformSectionReader::Options &options, QString *error)
{
    AddProgress(options.progress, 500);
    // Cleared before reading, so that a staging object used before cannot pass off an earlier
    // result as this one if the read fails.
    staged.ready = false;
    WaveformSectionReader reader;
    if (!reader.Read(in, staged.section, staged.store, options)) {
        if (error)
            *error = reader.ErrorString();
        return false;
    }
    staged.ready = true;
    return true;
}

void WaveformModelSection::TakeStaged(WaveformStagedSection &staged, WaveformAreaModel &model,
                                      const Hooks &hooks, int *progress)
{
    if (!staged.ready) {
        model.gate.SetBusy(false);
        return;
    }
    // A section can be taken once; a second call finds it not ready and just clears the busy mark.
    staged.ready = false;
    // A section with settings only carries no records, so the model keeps the store it has.
    if (!staged.section.settingsOnly) {
        model.store.Swap(staged.store);
        // The model's list kind follows the store it now holds (decoders are
        // told it), whatever the host decided while the section was read.
        model.fileBackedStore = model.store.Kind() == WaveformStore::FileBackedKind();
    }
    // The summary follows from the capture controller's finishing step.
    Take(staged.section, model, hooks);
    // The gate opens only after store, labels and view have been replaced, and before the next
    // step, which is passed the busy state.
    model.gate.SetBusy(false);
    WaveformTimeAxis &axis = model.axis;
    axis.highestTimeDivIndex = axis.ComputeHighestTimeDivIndex(model.store, model.gate.IsBusy());
    // With an empty store or a highest index of 0 there is no limit to apply, and the loaded index
    // and start stay as they are.
    if (!model.store.IsEmpty() && axis.highestTimeDivIndex > 0) {
        axis.timeDivIndex = std::min(axis.timeDivIndex, axis.highestTimeDivIndex);
        // A start beyond the end is moved back so that the view ends with the waveform: end 1000
        // and width 300 give 700. With width 1200 the start is 0, since the unsigned subtraction
        // would wrap.
        if (axis.displayStart > axis.waveformEnd)
            axis.displayStart =
                axis.displayWidth > axis.waveformEnd ? 0 : axis.waveformEnd - axis.displayWidth;
    }
    axis.rangeChanged = true;
    AddProgress(progress, 500);
}
