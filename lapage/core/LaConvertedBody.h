#pragma once

#include "page/core/CursorMeasBlock.h"
#include "waveform/core/WaveformModelSection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

class WaveformAreaModel;
class vXDataStream;

// The body of a logic-analyzer page made from a protocol-analyzer capture:
// the date tag, a hidden zoom window, the waveform section of the capture's
// whole waveform store, the capture settings of the converted form (the
// protocol as LA mode, its rate, threshold and port mapping, a trigger
// record built for the protocol) and the cursor block. It has no
// measurement block; the LA page's reader finds none at the body's end.
class LaConvertedBody
{
    Q_DECLARE_TR_FUNCTIONS(LaConvertedBody)
public:
    struct Inputs
    {
        WaveformAreaModel *model = nullptr; // the protocol-analyzer page's waveform
        WaveformSectionLayout layout;
        CursorMeasBlock cursors;
        qint32 protocolId = 0;
        quint64 sampleRate = 0;
        qint32 thresholdMv = 0;
        bool podBMapping = false;
        // The protocol's parameter block and its bus channels, from which a
        // registered trigger family fills the trigger record.
        QByteArray protocolSettings;
        QVector<int> protocolChannels;
        // The lines of each bus the protocol names, in the order of the
        // waveform's decode labels: the LA page's bus labels hold them as
        // their channels, so that its captures record them.
        QVector<QVector<qint32>> busLines;
    };

    // False without a model; false with error when a part could not be
    // written (the stream then holds a partial body the caller drops).
    static bool Write(vXDataStream &out, const Inputs &inputs, QString *error);
};
