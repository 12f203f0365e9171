/*
 * Turns the record's fixed-size text fields into QStrings, each read bounded by its array's size.
 */
#include "device/core/DeviceRecord.h"

#include "device/core/BoundedText.h"

QString DeviceRecord::ModelNameText() const
{
    return BoundedText(ModelName, sizeof(ModelName));
}

QString DeviceRecord::SerialText() const
{
    return BoundedText(SerialNumber, sizeof(SerialNumber));
}
