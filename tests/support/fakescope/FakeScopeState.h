#pragma once

// What a fake scope knows while it runs, shared by the framework and the
// family's handlers (handlers run on the server's thread, one at a time; the
// test reads through FakeScopeServer, which locks).

#include "FakeScopeFamily.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

#include <cstdint>

class FakeScopeState
{
public:
    // The identity text ("*IDN?" answers it); the family picks its model from it.
    QByteArray identity;
    // The seed of the sample data: the same seed gives the same bytes.
    quint32 seed = 1;
    // Samples per channel the scope holds, and its channel count.
    qint64 recordLength = 1000;
    int channels = 4;

    // Arming and completion: Arm() by the family's arm command; the
    // acquisition completes after completeAfter status queries that a
    // family counts with StatusQuery().
    int completeAfter = 1;
    void Arm();
    bool IsArmed() const { return armed; }
    // Counts one status query; true once the armed acquisition is complete.
    bool StatusQuery();
    bool IsComplete() const { return complete; }

    // The family faults (see FakeScopeFault); the framework's are played for it.
    bool HasFault(FakeScopeFault fault) const { return faults.contains(static_cast<int>(fault)); }

    // Deterministic sample bytes of a channel: n bytes from the seed and the
    // channel (a slow wave with noise, around 128). The last ones made are
    // kept, so that a deep record is not made again for every transfer.
    // More than 2^28 bytes are never made (an empty array instead).
    QByteArray SampleBytes(int channel, qint64 n) const;

    // The family's own settings, by any key it likes.
    QHash<QByteArray, QVariant> values;

private:
    friend class FakeScopeServer;
    struct MadeSamples
    {
        quint32 seed;
        int channel;
        qint64 n;
        QByteArray bytes;
    };
    mutable QList<MadeSamples> made;
    bool armed = false;
    bool complete = false;
    int statusQueries = 0;
    QHash<int, QByteArray> faults; // fault → command pattern it is limited to (empty: all)
};
