#pragma once

#include "dso/core/DsoModelRecord.h"

#include <QtGlobal>

// The tables of the maker's oscilloscope driver (VxDso): its model rows, the
// identity texts that select them, the sample rates and volts per division
// it offers, and the horizontal tables of its deep-memory models.

// Rows in the DsoModelRecord form: Family holds the record divisor of
// TimeToSample; the trailing words are the trigger range in hundredths of a
// percent, the memory size, the XOFS of the last read, 0 and 1. The driver
// works on a copy of a row (the open renames it and sets its channels).
extern const DsoModelRecord VxDsoModelTable[];
enum : int
{
    VxDsoModelRows = 9
};
enum : int
{
    VxWordTriggerRange = 0,
    VxWordMemory = 1,
    VxWordXofs = 2
};
// Rows 7 and 8 (the RQ-510A and RQ-520A) have their own rate list and the
// horizontal record-length table.
inline bool VxDsoIsFastRow(int row)
{
    return row == 7 || row == 8;
}

struct VxDsoIdentityRow
{
    const char *Match; // looked for in the identity text; none ends the table
    int ModelRow;
    quint16 ProductCode;
};
extern const VxDsoIdentityRow VxDsoIdentityTable[];

// Descending, ending with 0.
extern const qint64 VxDsoRates[];
extern const qint64 VxDsoFastRates[];
// Microvolts per division, descending, ending with 0.
extern const qint64 VxDsoVoltsPerDiv[];
// Record lengths of the deep-memory rows by horizontal table index.
extern const int VxDsoHorizontalLengths[];
enum : int
{
    VxDsoHorizontalLengthCount = 9
};

// Sample rate -> the value "Horizontal:Scale" takes, by descending rate,
// ending with a rate of 0.
struct VxDsoScaleRow
{
    qint64 Rate;
    qint64 Scale;
};
extern const VxDsoScaleRow VxDsoScales[];
extern const VxDsoScaleRow VxDsoFastScales[];
