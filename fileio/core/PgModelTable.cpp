/*
 * Keeps two constant tables, each closed by a zero entry, and answers lookups by scanning to that
 * entry, so no separate length is stored.
 */
#include "fileio/core/PgModelTable.h"

namespace {

const PgModel kPgModels[] = {
    {0, "Quorvan", 100000000, 64000},        {1, "Quorvex", 100000000, 512000},
    {2, "Quorvex+", 200000000, 512000},      {3, "Selbra (64k)", 100000000, 64000},
    {4, "Selbra (512k)", 100000000, 512000}, {-1, "", 0, 0},
};

const quint64 kPgWorkFrequencies[] = {
    4000000000ULL, 2400000000ULL, 2000000000ULL, 1000000000ULL, 500000000ULL, 250000000ULL, 200000000ULL,
    100000000ULL,  50000000ULL,   20000000ULL,   10000000ULL,   5000000ULL,   2000000ULL,   1000000ULL,
    500000ULL,     200000ULL,     100000ULL,     50000ULL,      20000ULL,     10000ULL,     0ULL,
};

} // namespace

const PgModel *PgModelTable()
{
    return kPgModels;
}

int PgModelCount()
{
    int n = 0;
    // The scan stops at the first zero clock, so a real model needs a nonzero maxClockHz.
    while (kPgModels[n].maxClockHz != 0)
        ++n;
    return n;
}

const PgModel &PgModelAt(int index)
{
    const int count = PgModelCount();
    // An index out of range, negative ones included, becomes count, which is the end row.
    return kPgModels[index >= 0 && index < count ? index : count];
}

const quint64 *PgWorkFrequencyTable()
{
    return kPgWorkFrequencies;
}

QList<quint64> PgWorkFrequenciesUpTo(qint64 maxClockHz)
{
    QList<quint64> list;
    for (const quint64 *f = kPgWorkFrequencies; *f != 0; ++f) {
        // With maxClockHz 200000000 the first six entries are skipped and the list starts at 200
        // MHz.
        if (qint64(*f) <= maxClockHz)
            list << *f;
    }
    return list;
}
