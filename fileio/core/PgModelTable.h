#pragma once

#include <QList>
#include <QtGlobal>

// The pattern-generator models a waveform can be exported for, and the
// working frequencies such a generator can be clocked at.
struct PgModel
{
    qint32 id; // the model list's item data
    const char *name;
    qint32 maxClockHz;  // highest operating clock; 0 ends the table
    qint32 memoryDepth; // vectors the generator holds
};

// The five models and an end row whose clock is 0.
const PgModel *PgModelTable();
// Models before the end row.
int PgModelCount();
// The model at index; the end row outside 0..PgModelCount() - 1.
const PgModel &PgModelAt(int index);

// The working frequencies in Hz, highest first, ending with 0.
const quint64 *PgWorkFrequencyTable();
// The table's frequencies not above maxClockHz (compared signed), in the
// table's order: the operating clocks a model offers.
QList<quint64> PgWorkFrequenciesUpTo(qint64 maxClockHz);
