#pragma once

#include "waveform/core/WaveformSection.h"
#include "waveform/core/WaveformSectionReader.h"
#include "waveform/core/WaveformSectionWriter.h"
#include "waveform/core/WaveformStagedSection.h"

#include <QRect>
#include <QString>

#include <functional>

class DecoderSettingsSource;
class WaveformAreaModel;
class vXDataStream;

// What the waveform section keeps of a waveform area's layout: where the
// label column and its divider lie and how far the labels are scrolled.
struct WaveformSectionLayout
{
    QRect labelColumnRect;
    QRect dividerRect;
    int labelScrollOffset = 0;
};

// The waveform section of a page file made from a waveform area's model and
// taken back into one, without widgets: the area saves and loads through it,
// and so does the page body, which has the model and the layout handed in.
class WaveformModelSection
{
public:
    // How the holder of the model (the waveform area) takes a loaded section:
    // it removes its labels, adds each loaded one (false: the label is left
    // out), gives a decode label with stored settings its decoder, and takes
    // the scroll offset. Each left empty works on the model alone: labels go
    // straight into it, stored decoder settings are dropped.
    struct Hooks
    {
        std::function<void()> removeLabels;
        std::function<bool(CHINFO &label)> addLabel;
        std::function<DecoderSettingsSource *(int index)> decoder;
        std::function<void(int labelScrollOffset)> scrollLabels;
    };

    static WaveformSection Make(const WaveformAreaModel &model, const WaveformSectionLayout &layout,
                                bool settingsOnly);
    static void Take(const WaveformSection &section, WaveformAreaModel &model, const Hooks &hooks);

    // The section and the records of the model's store; false with error.
    static bool Write(vXDataStream &out, WaveformAreaModel &model, const WaveformSectionLayout &layout,
                      const WaveformSectionWriter::Options &options, QString *error);
    // Reads a section into the model: the store and the view are replaced
    // only by a section read whole; false with error (also when the load was
    // stopped). The model's data is marked free afterwards
    // (the caller marked it busy before). Adds 500 to the progress before the
    // section and 500 after it.
    static bool Read(vXDataStream &in, WaveformAreaModel &model,
                     const WaveformSectionReader::Options &options, const Hooks &hooks, QString *error);

    // Read in two steps: the section and its records into staged, the model
    // untouched (adds 500 to the progress before the section); then, once
    // the caller knows that everything around the section is sound, taken
    // into the model as Read does (adds 500 after). TakeStaged of a staged
    // section that is not ready only marks the model's data free.
    static bool ReadStaged(vXDataStream &in, WaveformStagedSection &staged,
                           const WaveformSectionReader::Options &options, QString *error);
    static void TakeStaged(WaveformStagedSection &staged, WaveformAreaModel &model, const Hooks &hooks,
                           int *progress);
};
