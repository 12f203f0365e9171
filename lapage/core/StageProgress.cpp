#include "lapage/core/StageProgress.h"

#include <algorithm>
#include <cmath>

double StageProgress::Shown(double fraction, int stage)
{
    // A figure that is no number reads as none at all.
    const double f = std::isfinite(fraction) ? std::min(std::max(fraction, 0.0), 1.0) : 0.0;
    if (stage != m_stage) {
        m_stage = stage;
        m_shown = f;
    } else {
        m_shown = std::max(m_shown, f);
    }
    return m_shown;
}

void StageProgress::Reset()
{
    m_stage = -1;
    m_shown = 0;
}
