/*
 * Turns polls of an ending capture into a bar value. Read fills in the fields that Next will use,
 * and Next keeps one piece of state between polls: whether the reader has run empty. One object
 * therefore serves one wait, with its polls given in order.
 */
#include "papage/core/PAWaitStopProgress.h"

#include "papage/core/PAWaitStopSource.h"

#include <QtGlobal>

int PAWaitStopProgress::Next(const Poll &poll)
{
    if (poll.monitor)
        return qBound(0, poll.monitorProgress, 100);
    const int d = m_twoPhase ? 4 : 2;
    // In two phases, a reader with 40 percent left gives 60 / 4 = 15; later a work file with 40
    // percent left gives 15 + 25 = 40. Once set, m_readerDone stays set, so the bar does not
    // return to the reader.
    if (m_userBroke) {
        if (!m_readerDone) {
            const int r = qBound(0, poll.readerRemaining, 100);
            // Once the reader has nothing left the work file is followed,
            // from the next poll on.
            m_readerDone = r == 0;
            return (100 - r) / d;
        }
        return (100 - qBound(0, poll.workFileRemaining, 100)) / d + 25;
    }
    const int v = 100 - qBound(0, poll.workFileRemaining, 100);
    return m_twoPhase ? v / 2 : v;
}

PAWaitStopProgress::Poll PAWaitStopProgress::Read(const PAWaitStopSource &source, bool userBroke)
{
    Poll poll;
    poll.monitor = source.MonitorActive();
    // A monitor run skips the other queries; their fields stay 0 and Next does not look at them.
    if (poll.monitor) {
        poll.monitorProgress = source.MonitorProgress();
        poll.monitorText = source.MonitorStateText();
        return poll;
    }
    if (userBroke)
        poll.readerRemaining = source.ReaderRemainingPercent();
    poll.workFileRemaining = source.WorkFileRemainingPercent(true);
    return poll;
}
