#pragma once

#include <QVector>

class cClauseTrig_Virtual;

// The boxes a clause dialog rebuilds from the state layout words of its
// record. A word is taken only when its box fits: the lowest object of its
// mask (0-9) makes the box, a state box (events 0-7) standing for a state
// 0-7, a counter box (counters 8, 9) for state 8 or 9, neither already
// taken; the further event objects below maxEvents join a state box (at
// most 10 objects). Reading stops at the first word that is not used or
// does not fit, and after 10 words, so a damaged record gives a smaller
// but consistent program.
struct ClauseBox
{
    int kind = 0; // 0 state box, 2 counter box
    int state = -1;
    QVector<int> objects;
};

namespace ClauseBoxLayout {
constexpr int kStateBox = 0;
constexpr int kCounterBox = 2;
constexpr int kMaxObjectsPerBox = 10;

QVector<ClauseBox> Read(const cClauseTrig_Virtual &clause, int maxEvents);
} // namespace ClauseBoxLayout
