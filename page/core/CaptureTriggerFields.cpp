/*
 * Copies three little-endian fields out of a raw record at fixed byte offsets, so a non-null
 * record must span at least 40 bytes (32 + 8).
 */
#include "page/core/CaptureTriggerFields.h"

#include <QtEndian>

CaptureTriggerFields CaptureTriggerFields::Read(const void *record)
{
    CaptureTriggerFields fields;
    if (!record)
        return fields;
    const uchar *bytes = static_cast<const uchar *>(record);
    fields.flags = qFromLittleEndian<quint32>(bytes + kFlagsOffset);
    fields.triggerType = qFromLittleEndian<qint32>(bytes + kTriggerTypeOffset);
    fields.sampleRate = qFromLittleEndian<quint64>(bytes + kSampleRateOffset);
    return fields;
}
