#pragma once

// What the page's progress bar shows of the progress reports of a capture,
// a decode or a report job: each report names its stage (the bar's caption)
// and a fraction. Within one stage the figure only grows, so that a late
// or repeated report cannot make it run backwards; a new stage starts from
// its own figure under its own caption.
class StageProgress
{
public:
    // The fraction to show for a report, 0 to 1.
    double Shown(double fraction, int stage);
    void Reset();

private:
    int m_stage = -1;
    double m_shown = 0;
};
