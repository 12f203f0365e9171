#pragma once

#include <QString>
#include <QtGlobal>

class WaveformStore;

// What the waveform display hands the vector writer, from the export
// wizard's choices.
struct PgvExportParams
{
    quint64 rangeStart = 0;         // ps; vectors from the first row at or after it
    quint64 rangeEnd = ~quint64(0); // ps; all ones: to the last row
    quint64 workFrequency = 0;      // the generator's vector clock, Hz
    double convertRatio = 1.0;      // vector periods per sample period (slower-speed method)
    qint32 dataBits = 16;           // width of the pattern data
    qint32 memoryLimit = 0;         // vectors the generator holds; 0: no limit
    qint32 idleThreshold = -1;      // us from which a span becomes a loop; -1: never
    bool repeat = false;            // append the repeat tail
};

// Writes the pattern-generator vector file (".pgv", 8-bit text, one vector
// per line) of the store's rows within the range. True when the file was
// written whole.
//
// False with *error empty when there is nothing to write (an empty store,
// no row at or after the range start): no file is made or touched. False
// with a message for the user in *error when the settings cannot make
// vectors or the file could not be written whole: the file at fileName is
// then as it was, and no partial file is left.
bool WritePgvFile(const QString &fileName, const WaveformStore &store, const PgvExportParams &params,
                  QString *error = nullptr);
