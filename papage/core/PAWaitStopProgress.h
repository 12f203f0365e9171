#pragma once

#include <QString>

class PAWaitStopSource;

// The progress of a capture's end as the wait-stop dialog shows it, one
// poll at a time. A stop the user broke first follows what the device still
// holds for the reader, then the work file; a plain stop follows the work
// file alone; both take half the bar when the decoders run after them. A
// monitor run shows its own progress and state text.
class PAWaitStopProgress
{
public:
    struct Poll
    {
        int readerRemaining = 0;
        int workFileRemaining = 0;
        bool monitor = false;
        int monitorProgress = 0;
        QString monitorText;
    };

    PAWaitStopProgress(bool userBroke, bool twoPhase) : m_userBroke(userBroke), m_twoPhase(twoPhase) {}

    // The bar's value for this poll.
    int Next(const Poll &poll);

    // The poll read from a capture.
    static Poll Read(const PAWaitStopSource &source, bool userBroke);

private:
    bool m_userBroke;
    bool m_twoPhase;
    bool m_readerDone = false;
};
