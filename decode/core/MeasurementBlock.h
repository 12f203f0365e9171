#pragma once

#include "decode/core/MeasRow.h"

#include <QString>

class vXDataStream;

// The rows of the measurement report in their stored form, the measurement
// block that ends the LA page body: the int32 magic 1442841, the int32 row
// count, then that many 88-byte MeasRow records as raw bytes.
struct MeasurementBlock
{
    static constexpr qint32 kMagic = 1442841;
    static constexpr int kMaxRows = 32;

    enum ReadResult
    {
        Loaded,  // count and rows replaced
        NoBlock, // another magic: the rows stay as they were
        Damaged, // error set; the rows stay as they were
    };

    MeasRow rows[kMaxRows];
    int rowCount = kMaxRows;

    // A table of 32 zeroed rows.
    MeasurementBlock();

    // Writes the first rowCount rows; false when the stream failed.
    bool Write(vXDataStream &out) const;
    // Reads a block into this table. Whatever the result, the calculated flag
    // of all 32 rows is cleared afterwards. A row count above 32 or below 0,
    // and a block that ends early, are Damaged; error (may be null) then
    // tells why.
    ReadResult Read(vXDataStream &in, QString *error);

    void ClearCalculatedFlags();
};
