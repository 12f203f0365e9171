/*
 * A missing stored block counts as a reset that succeeds; other blocks go to the base class.
 */
#include "protocol/pwm/core/cPWMFilter.h"

cPWMFilter::cPWMFilter(cProtocolModule *owner) : cProtocolFilter(owner, m_block, PWMLayout::kFilterSize) {}

bool cPWMFilter::LoadBlock(const void *stored, qint32 byteCount)
{
    if (!stored) {
        ResetBlock();
        return true;
    }
    return cProtocolFilter::LoadBlock(stored, byteCount);
}
