#pragma once

#include "fileio/core/BlockLineReader.h"
#include "fileio/core/ImportSourceRecord.h"

#include <QCoreApplication>
#include <QString>

class ImportPageBuilder;

// Turns up to twelve oscilloscope sources (voltage samples, one text file
// per channel) into one LA page. Source i becomes channel i: its level
// follows its samples through a threshold with hysteresis (the source's own
// for a single-ended input, the middle of the difference for the two legs
// of a differential pair). The page's sample period a is the smallest
// interval of the sources; page sample j of a source takes its sample
// j x a / interval, counted so that every source's trigger sample falls on
// page sample T, the largest trigger offset of the sources (page trigger
// time T x a). Each source also becomes an oscilloscope trace at its own
// interval, its trigger sample being its trigger position less its data
// start row.
//
// The samples never stay in memory whole: each source is parsed into a
// temporary file of doubles, which the thresholding reads back in blocks;
// the page rows are made in passes of at most DsoConversionLimits::passRows rows, each
// pass going on where the last one stopped in every file. The temporary
// files are gone when the conversion returns.
// The sizes of a conversion's passes and blocks; smaller ones let tests
// reach their edges with small sources.
struct DsoConversionLimits
{
    qint64 passRows = 16000000; // page rows held at once
    int blockSamples = 1000000; // samples read or written at once
    int lineBlockBytes = BlockLineReader::BlockBytes;
};

class DsoSourceConversion
{
    Q_DECLARE_TR_FUNCTIONS(DsoSourceConversion)
public:
    static constexpr int MaxSources = 12;

    // Volts per division of a trace whose largest absolute sample is peak
    // (in the file's unit, unitFactor microvolts each): the smallest step of
    // the 1-2-5 series from 2 mV to 10 V (microvolts) over which four
    // divisions exceed the peak; 10 V when none does.
    static qint64 VoltsPerDivision(double peak, double unitFactor);
    // Microvolts per unit of a source's numbers (V, mV, uV).
    static double UnitFactor(qint32 voltageUnit);
    // Millivolts per sample unit of a trace stored in the source's unit.
    static double MilliVoltsPerLevel(qint32 voltageUnit);

    // Converts the records that have a source path and writes the page file
    // at output. False with a reason in *error (no page file written, the
    // builder's ReadOk 0) for more than twelve records, no source, a source
    // that does not open or holds no sample, a sample field without a number,
    // an interval not above 0, a differential pair whose legs do not match,
    // a page longer than 64-bit time, a temporary file that cannot be
    // written or read, or a page file that cannot be written.
    static bool ConvertDsoSources(ImportPageBuilder &builder, const QString &output,
                                  const ImportSourceRecord *records, int count, QString *error,
                                  const DsoConversionLimits &limits = DsoConversionLimits());
};
