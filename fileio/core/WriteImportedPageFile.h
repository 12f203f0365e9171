#pragma once

#include "waveform/core/CURSOR_INFO.h"
#include "waveform/core/LA_DSO_CHANNEL.h"
#include "waveform/core/WaveformSection.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class WaveformStore;

// What a page that did not come from a capture (an imported text file, an
// old waveform file) is made of when it becomes a logic-analyzer page file.
struct PageWriteContext
{
    // The page file to write. It is replaced only once every byte of the new
    // file reached the disk; until then the old file (if any) stays.
    QString outputPath;
    // Timestamps in picoseconds and the sample rows; never null.
    WaveformStore *store = nullptr;
    // The label table with each label's channel list. A label of kind
    // LABEL_DECODE carries its decoder settings (hasDecoder); other labels'
    // decoder blocks are not written.
    QVector<WaveformSection::Label> labels;
    // The 26 cursors, stored byte for byte.
    CURSOR_INFO cursors = CURSOR_INFO::Initial();
    // The view: its left edge and span in picoseconds, and the index of its
    // time division in the 1-2-5 series.
    qint64 displayStart = 0;
    qint64 displaySpan = 0;
    qint32 zoomIndex = 0;
    qint64 triggerTime = 0; // ps
    // The page's sample rate (Hz), stored with the capture settings.
    qint64 sampleRate = 0;
    // Oscilloscope traces, in pairs (an odd last record is not stored), each
    // with its samples (the record's SampleBytes bytes) at the same index.
    QVector<LA_DSO_CHANNEL> scopeChannels;
    QVector<QByteArray> scopeSamples;
};

// Writes the logic-analyzer page file of context (page-file header format 5,
// page body, waveform section version 106, capture settings, three cursor
// pairs and an empty measurement report). progress, when given, is raised
// by 3000 for the records and 2000 for the rest as the file is written; the
// callers start it at 0. False, with a message for the user in *error,
// when the file could not be written whole: nothing then replaced the
// output path and no partial file is left.
bool WriteImportedPageFile(const PageWriteContext &context, double *progress, QString *error);
