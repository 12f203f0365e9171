/*
 * Builds a fixed table of environments and looks rows up in it. Find gives the environment for an
 * id, and ProbeOf then picks one of its probe rows; both return pointers into existing storage,
 * not copies.
 */
#include "lapage/core/QuickEnvironmentTable.h"

namespace QuickEnvironmentTable {

namespace {

// Both ends are included: range(0, 3) gives 0, 1, 2, 3, and a last below first gives an empty
// list.
QVector<int> range(int first, int last)
{
    QVector<int> v;
    for (int c = first; c <= last; ++c)
        v << c;
    return v;
}

QVector<Environment> buildTable()
{
    const qint64 k24 = 2400000000LL;
    const qint64 k10 = 1000000000LL;
    QVector<Environment> table;
    table << Environment{0, 0, 1, QString(), 1600, {Probe{200000000, 0, range(0, 3), {}}}};
    table << Environment{
        22,  1,
        16,  QStringLiteral("MMC"),
        850, {Probe{k24, 1, {7, 23, 16, 21, 22, 6, 17, 18, 19, 20, 4}, {}}, Probe{k24, 0, range(0, 10), {}}}};
    // In each probe row here the label range has as many entries as the channel list, 15, but in
    // ascending order.
    table << Environment{
        23,
        2,
        17,
        QStringLiteral("NAND Flash"),
        800,
        {Probe{k24, 1, {12, 13, 14, 15, 16, 17, 18, 4, 5, 6, 7, 8, 9, 10, 11}, range(4, 18)},
         Probe{k10, 0, {44, 45, 46, 47, 48, 49, 50, 36, 37, 38, 39, 40, 41, 42, 43}, range(36, 50)},
         Probe{k10, 0, {8, 9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 5, 6, 7, 36}, range(0, 14)}}};
    table << Environment{24,
                         3,
                         16,
                         QStringLiteral("SDIO"),
                         850,
                         {Probe{k24, 1, {18, 19, 16, 17, 21, 20}, {}},
                          Probe{k24, 1, {4, 21, 5, 6, 19, 20}, {}}, Probe{k24, 0, range(0, 5), {}}}};
    return table;
}

} // namespace

const Environment *Find(int id)
{
    // Built on the first call and never changed afterwards, so returned pointers stay valid while
    // the program runs.
    static const QVector<Environment> table = buildTable();
    for (const Environment &e : table) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

const Probe *ProbeOf(const Environment &environment, int probe)
{
    // Environment 0 ignores the probe number: its single row answers for any value, even a
    // negative one.
    if (environment.id == 0)
        return &environment.probes.first();
    if (probe < 0 || probe >= environment.probes.size())
        return nullptr;
    return &environment.probes[probe];
}

} // namespace QuickEnvironmentTable
