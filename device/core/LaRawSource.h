#pragma once

#include <QtGlobal>

// Where a conversion takes the raw capture memory from: the acquisition
// controller (through the device) or, in tests and benchmarks, a buffer.
class LaRawSource
{
public:
    virtual ~LaRawSource() = default;
    // Fetches the next chunk into buffer: length holds the capacity on entry
    // and the bytes delivered on return. True when more data follows.
    virtual bool ReadDeviceData(quint8 *buffer, quint64 &length) = 0;
};
