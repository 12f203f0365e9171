/*
 * Writes a page body straight into the stream in a fixed order: tag and zoom window, waveform
 * section, capture settings, cursors. The section is made from the model, and its decode labels
 * get their bus lines before it is written. The first part that fails ends the writing with its
 * error text, and what went out before stays in the stream.
 */
#include "lapage/core/LaConvertedBody.h"

#include "device/core/CaptureSettingsWriter.h"
#include "lapage/core/LaPageBodyFormat.h"
#include "trigger/core/ProtocolTriggerRecord.h"
#include "waveform/core/WaveformAreaModel.h"
#include "waveform/core/WaveformModelSection.h"
#include "waveform/core/vXDataStream.h"

namespace {
// The zoom window of a converted page starts hidden.
constexpr qint64 kHiddenZoomWindow = -1;
} // namespace

bool LaConvertedBody::Write(vXDataStream &out, const Inputs &inputs, QString *error)
{
    if (error)
        error->clear();
    if (!inputs.model) {
        if (error)
            *error = tr("The page has no waveform to convert.");
        return false;
    }
    out << LaPageBodyFormat::kCurrentTag << kHiddenZoomWindow;
    // The whole store, no progress; the bus labels with their lines.
    WaveformSection section = WaveformModelSection::Make(*inputs.model, inputs.layout, false);
    int bus = 0;
    for (WaveformSection::Label &label : section.labels) {
        if (label.info.iLabelType != LABEL_DECODE)
            continue;
        // A bus without lines keeps the channels the label already has. The counter still moves
        // on, so later lines stay matched to their decode labels.
        if (bus < inputs.busLines.size() && !inputs.busLines[bus].isEmpty())
            label.channels = inputs.busLines[bus];
        ++bus;
    }
    WaveformSectionWriter writer;
    if (!writer.Write(out, section, inputs.model->store)) {
        if (error)
            *error = writer.ErrorString();
        return false;
    }
    TrigRecord record;
    ProtocolTriggerRecord::Build(
        &record, inputs.protocolId,
        ProtocolTriggerRecord::Setup::FromBlock(inputs.protocolSettings, inputs.protocolChannels));
    CaptureSettingsWriter settings;
    if (!settings.WriteConverted(out, quint32(inputs.protocolId), inputs.sampleRate, inputs.thresholdMv, record,
                                 inputs.podBMapping)) {
        if (error)
            *error = settings.ErrorString();
        return false;
    }
    // The stream's own error state is asked as well, so a failure that Write does not report still
    // fails the page.
    if (!inputs.cursors.Write(out) || out.hasError()) {
        if (error)
            *error = tr("Writing the page failed: %1").arg(out.errorString());
        return false;
    }
    return true;
}
