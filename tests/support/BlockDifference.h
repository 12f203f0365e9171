#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

// Where two byte blocks first differ, as a failure message: the sizes when
// they differ, else the offset and both bytes; empty when they are equal.
inline QString BlockDifference(const QByteArray &got, const QByteArray &want)
{
    if (got.size() != want.size())
        return QStringLiteral("size %1, want %2").arg(got.size()).arg(want.size());
    for (int i = 0; i < got.size(); ++i) {
        if (got[i] != want[i])
            return QStringLiteral("@%1: %2, want %3").arg(i).arg(quint8(got[i])).arg(quint8(want[i]));
    }
    return QString();
}

// Offset and byte pairs a block is to hold.
using BlockCells = QVector<QPair<int, int>>;

// The first cell the block does not hold, as a failure message; empty when
// it holds them all.
inline QString BlockCellMismatch(const QByteArray &block, const BlockCells &cells)
{
    for (const auto &cell : cells) {
        if (cell.first >= block.size())
            return QStringLiteral("@%1 outside %2 bytes").arg(cell.first).arg(block.size());
        if (quint8(block[cell.first]) != quint8(cell.second))
            return QStringLiteral("@%1: %2h, want %3h")
                .arg(cell.first)
                .arg(quint8(block[cell.first]), 2, 16, QLatin1Char('0'))
                .arg(quint8(cell.second), 2, 16, QLatin1Char('0'));
    }
    return QString();
}

// The whole block a parameters or filter object keeps.
template <typename Owner> QByteArray BlockBytes(const Owner &owner)
{
    return QByteArray(reinterpret_cast<const char *>(owner.Block()), owner.BlockSize());
}
