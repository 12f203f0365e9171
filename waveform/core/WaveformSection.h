#pragma once

#include "waveform/core/CHINFO.h"
#include "waveform/core/COMMENT_INFO.h"
#include "waveform/core/CURSOR_INFO.h"
#include "waveform/core/DecoderSettingsBlock.h"

#include <QByteArray>
#include <QRect>
#include <QVector>

// What the waveform section of a page file holds besides the records of the
// store: the view state, the labels with their channel lists and decoder
// settings, the cursors and the user notes. The waveform area fills it
// before a save and takes it over after a load.
struct WaveformSection
{
    static constexpr qint32 Magic = 0x62179694;
    static constexpr qint32 CurrentVersion = 107;
    static constexpr qint32 OldestVersion = 100;
    static constexpr int MaxLabels = 250;
    static constexpr int MaxComments = 10;
    // Bounds a reader applies to counts the writer never exceeds.
    static constexpr int MaxChannelsPerLabel = 4096;
    static constexpr qint32 MaxCommentPayload = 16 * 1024 * 1024;

    struct Label
    {
        CHINFO info{};            // piChList stays null; the list is channels
        QVector<qint32> channels; // written as info.iChCount entries
        bool hasDecoder = false;
        DecoderSettingsBlock decoder;
    };

    struct Comment
    {
        COMMENT_INFO record{}; // pPayload stays null; the payload is below
        QByteArray payload;
    };

    qint32 version = CurrentVersion; // of a loaded section; a writer always writes CurrentVersion
    bool settingsOnly = false;
    qint64 displayStart = 0; // ps at the left edge of the view
    qint64 waveformEnd = 0;  // ps of the last record
    qint64 displayWidth = 0; // ps spanned by the view
    qint32 timeDivIndex = 25;
    qint32 displayValue = 0;
    QRect labelColumnRect;
    QRect dividerRect;
    qint64 triggerTime = 0;
    qint64 dsoDelay = 0;
    bool triggerValid = false;
    qint32 labelScrollOffset = 0;
    qint32 reportLabel = -1; // label whose decode report is selected
    QVector<Label> labels;
    CURSOR_INFO cursors = CURSOR_INFO::Initial();
    QVector<Comment> comments;
};
