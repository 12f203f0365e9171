/*
 * Rebuilds a consistent list of boxes from the layout words of a clause record, tracking used
 * states and objects in two bit sets and stopping at the first word that doesn't fit.
 */
#include "trigger/core/ClauseBoxLayout.h"

#include "trigger/core/ClauseArea.h"
#include "trigger/core/cClauseTrig_Virtual.h"

QVector<ClauseBox> ClauseBoxLayout::Read(const cClauseTrig_Virtual &clause, int maxEvents)
{
    QVector<ClauseBox> boxes;
    quint32 usedObjects = 0;
    quint32 usedStates = 0;
    for (int i = 0; i < ClauseArea::kLayoutWordsRead; ++i) {
        int state = -1;
        int mask = 0;
        // Every failure ends the loop instead of skipping the word, so box i always comes from
        // word i.
        if (!clause.GetLayoutWord(i, &state, &mask))
            break;
        int first = -1;
        for (int o = 0; o < 10 && first < 0; ++o) {
            if (mask & (1 << o))
                first = o;
        }
        if (first < 0)
            break;
        ClauseBox box;
        box.kind = first < 8 ? kStateBox : kCounterBox;
        const bool stateFits = box.kind == kStateBox ? state >= 0 && state < 8 : state == 8 || state == 9;
        // stateFits has to come first: it keeps state within 0 to 9 before it is used as a shift
        // count.
        if (!stateFits || (box.kind == kStateBox && first >= maxEvents) || (usedStates & (1u << state)) || (usedObjects & (1u << first)))
            break;
        box.state = state;
        box.objects.append(first);
        usedStates |= 1u << state;
        usedObjects |= 1u << first;
        if (box.kind == kStateBox) {
            for (int o = first + 1; o < 8 && box.objects.size() < kMaxObjectsPerBox; ++o) {
                // Unfit further events are left out without ending the read. With maxEvents 2,
                // mask 0x0B gives objects 0 and 1 and drops 3.
                if ((mask & (1 << o)) && o < maxEvents && !(usedObjects & (1u << o))) {
                    box.objects.append(o);
                    usedObjects |= 1u << o;
                }
            }
        }
        boxes.append(box);
    }
    return boxes;
}
