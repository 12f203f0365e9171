/*
 * Polls in steps of at least 1 ms, having raised busy first so that later passes leave the data
 * alone.
 */
#include "waveform/core/WaveformDataGate.h"

#include <QThread>

void WaveformDataGate::SetBusyAndWait(int stepMs)
{
    m_busy.store(true, std::memory_order_seq_cst);
    while (m_drawing.load(std::memory_order_seq_cst))
        QThread::msleep(unsigned(stepMs > 0 ? stepMs : 1));
}
