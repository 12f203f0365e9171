#pragma once

#include <QtGlobal>

// One row of a register's value-text table (static tables in the storage
// modules): a bit field, how its value is shown and the texts of its values.
// A table ends with a row whose low bit is -1.
struct RegisterFieldText
{
    enum Kind : quint8
    {
        BitList = 0,
        Enumerated = 1,
        Numeric = 2, // hexadecimal
        EnumeratedIf = 3,
        BitListIf = 4,
        NumericIf = 5,
        // 6 to 20 are ignored; 21 and up: numeric with display mode kind - 20
        // (1 decimal, 2 ASCII characters, any other hexadecimal).
        NumericModeBase = 20,
    };
    static constexpr int kValueTexts = 31;
    static constexpr quint16 kNoCount = 0xFFFF;

    qint32 lowBit;
    qint32 highBit;
    quint8 kind;
    // Number of value texts (kinds 0, 1, 3, 4) or value offset (kinds 2, 5
    // and 21 and up; 0xFFFF counts as 0).
    quint16 count;
    // The conditional kinds apply when the last enumerated row produced this.
    qint32 match;
    const char *name;
    const char *valueTexts[kValueTexts];
};
