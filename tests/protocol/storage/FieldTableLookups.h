#pragma once

#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "protocol/storage/fieldtables/StorageFieldWalk.h"

#include <QByteArray>

#include <cstdint>

// Finding what a test of the field tables looks at: a list entry by name, a
// field of a walk by label, and pattern bytes as a text to compare.

inline const SDFrameTableRef *FindEntry(const SDFrameTableRef *list, const QByteArray &name)
{
    for (int i = 0; list[i].name; ++i) {
        if (name == list[i].name)
            return &list[i];
    }
    return nullptr;
}

// The nth leaf whose label is `label`, or -1.
inline int LeafIndex(const StorageFieldWalk &walk, const QByteArray &label, int nth = 0)
{
    for (int i = 0; i < walk.leaves.size(); ++i) {
        if (label == walk.leaves[i].row->label && nth-- == 0)
            return i;
    }
    return -1;
}

// "40 FF 0A": the bytes in upper-case hexadecimal, a blank between.
inline QByteArray HexBytes(const uint8_t *bytes, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += (i ? " " : "") + QByteArray::number(bytes[i], 16).rightJustified(2, '0').toUpper();
    return out;
}
