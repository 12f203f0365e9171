#pragma once

#include <QMetaType>
#include <QVariant>
#include <QtGlobal>

// One decoded packet row of a protocol-analyzer page: a value type, copied
// field by field. Field i belongs to column i + 1 of the packet table
// (column 0 is the time); an invalid variant is an empty field.
struct PAReportRecord
{
    static constexpr int kFieldCount = 12;

    // Flag byte: row colour and row icons.
    enum Flag : quint8
    {
        ColourMask = 0x0F,       // 0 to 14: row colour table entry
        ErrorColour = 0x00,      // 0: the error colour
        DefaultColour = 0x0F,    // 15: the alternating default colours
        PartialColour = 0x10,    // only cells with a value show the colour
        MarkIcon = 0x20,
        FindIcon = 0x40,
        TriggerIcon = 0x80,
    };

    qint64 time = 0; // ps from the capture start; -1 for rows without time
    QVariant values[kFieldCount];
    quint8 flags = 0;

    bool operator==(const PAReportRecord &other) const
    {
        if (time != other.time || flags != other.flags)
            return false;
        for (int i = 0; i < kFieldCount; ++i) {
            if (values[i] != other.values[i])
                return false;
        }
        return true;
    }
    bool operator!=(const PAReportRecord &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(PAReportRecord)
