/*
 * Counts the processors in the calling thread's affinity mask on Linux, and falls back to Qt's
 * ideal thread count elsewhere or on failure.
 */
#include "platform/Processors.h"

#include <QThread>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace platform {

int usableProcessorCount()
{
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, QThread::idealThreadCount());
}

} // namespace platform
