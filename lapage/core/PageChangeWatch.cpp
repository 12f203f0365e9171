/*
 * Counts a changed settings form once, by keeping it when reported.
 */
#include "lapage/core/PageChangeWatch.h"

bool PageChangeWatch::SettingsEdited(const QByteArray &stored)
{
    if (!CountsAsEdit() || stored == m_kept)
        return false;
    m_kept = stored;
    return true;
}
