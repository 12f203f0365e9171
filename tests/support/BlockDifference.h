#pragma once

#include <QByteArray>
#include <QString>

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
