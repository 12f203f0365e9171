/*
 * Turns the text of /proc/meminfo and /proc/self/status into byte figures and joins them with an
 * address-space limit into one status. The queries read the files afresh on each call and hand the
 * text to the parsers, which keep no state of their own. Two optional overrides, guarded by one
 * mutex, replace a query's whole result while they are set.
 */
#include "platform/MemoryStatus.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

#include <sys/resource.h>
#include <sys/utsname.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

QMutex overrideMutex;
std::optional<MemoryStatus> memoryOverride;
std::optional<ProcessMemory> processOverride;

// The value of "key:" in a /proc file given in kB, as bytes; nullopt when the
// key is missing or its value is damaged.
std::optional<quint64> kilobyteField(const QByteArray &text, const QByteArray &key)
{
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        // The key must match exactly, and the first line that has it decides: if its value is
        // damaged, later lines are not tried.
        if (colon <= 0 || line.left(colon).trimmed() != key)
            continue;
        // simplified() folds tabs and runs of spaces, so "MemTotal:   16384 kB" gives the two
        // parts "16384" and "kB".
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        if (parts.size() != 2 || parts.at(1) != "kB")
            return std::nullopt;
        const QByteArray &digits = parts.at(0);
        // Only plain digits pass, so a signed number is refused here and not left to toULongLong()
        // to interpret.
        for (char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
        }
        bool ok = false;
        const quint64 kib = digits.toULongLong(&ok);
        // The shift multiplies by 1024, so anything above 2^54 - 1 would lose its top bits. 16384
        // kB becomes 16777216 bytes.
        if (!ok || kib > (~quint64(0) >> 10))
            return std::nullopt;
        return kib << 10;
    }
    return std::nullopt;
}

QByteArray readProcFile(const char *path)
{
    // /proc files report size 0, so read to the end instead of by size.
    QFile file(QString::fromLatin1(path));
    // An unreadable file gives empty text, in which the parsers find no key and so answer valid =
    // false.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool kernelIs64Bit()
{
    struct utsname names;
    if (uname(&names) != 0)
        return false;
    return QByteArray(names.machine).contains("64");
}

quint64 currentAddressSpaceRlimit()
{
    struct rlimit limit;
    // The soft limit is the one in force. A failed call is reported like no limit, as 0.
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return quint64(limit.rlim_cur);
}

} // namespace

PhysicalMemory parseMemInfo(const QByteArray &text)
{
    const std::optional<quint64> total = kilobyteField(text, "MemTotal");
    const std::optional<quint64> available = kilobyteField(text, "MemAvailable");
    // More available than total memory cannot be true, so such text is refused as a whole.
    if (!total || !available || *total == 0 || *available > *total)
        return PhysicalMemory{0, 0, false};
    return PhysicalMemory{*total, *available, true};
}

ProcessMemory parseProcessStatus(const QByteArray &text)
{
    const std::optional<quint64> resident = kilobyteField(text, "VmRSS");
    const std::optional<quint64> size = kilobyteField(text, "VmSize");
    if (!resident || !size)
        return ProcessMemory{0, 0, 0, false};
    // Kernels before 4.5 have no RssAnon; the other figures still hold.
    const std::optional<quint64> anon = kilobyteField(text, "RssAnon");
    return ProcessMemory{*resident, anon.value_or(0), *size, true};
}

quint64 addressSpaceLimit(bool process64, bool kernel64, quint64 rlimitAs)
{
    quint64 limit;
    if (process64)
        limit = quint64(1) << 47;
    else if (kernel64)
        limit = quint64(4) << 30;
    else
        limit = quint64(3) << 30;
    // The limit can only shrink: for a 32-bit process on a 64-bit kernel an rlimit of 2 GiB gives
    // 2 GiB, while one of 8 GiB leaves 4 GiB.
    if (rlimitAs != 0 && rlimitAs < limit)
        limit = rlimitAs;
    return limit;
}

MemoryStatus combineMemoryStatus(const PhysicalMemory &physical, const ProcessMemory &process,
                                 quint64 addressLimit)
{
    if (!physical.valid || !process.valid)
        return MemoryStatus{0, 0, 0, 0, false};
    // The figures are unsigned, so a process that has mapped more than the limit must give 0 and
    // not wrap round to a huge number.
    const quint64 freeSpace = process.virtualBytes < addressLimit ? addressLimit - process.virtualBytes : 0;
    return MemoryStatus{physical.totalBytes, physical.availableBytes, addressLimit, freeSpace, true};
}

MemoryStatus queryMemoryStatus()
{
    {
        // The lock covers only the copy of the override and is released before the files are read.
        // A process override has no effect on this query.
        QMutexLocker lock(&overrideMutex);
        if (memoryOverride)
            return *memoryOverride;
    }
    const PhysicalMemory physical = parseMemInfo(readProcFile("/proc/meminfo"));
    const ProcessMemory process = parseProcessStatus(readProcFile("/proc/self/status"));
    const quint64 limit =
        addressSpaceLimit(sizeof(void *) == 8, kernelIs64Bit(), currentAddressSpaceRlimit());
    return combineMemoryStatus(physical, process, limit);
}

ProcessMemory queryProcessMemory()
{
    {
        QMutexLocker lock(&overrideMutex);
        if (processOverride)
            return *processOverride;
    }
    return parseProcessStatus(readProcFile("/proc/self/status"));
}

quint64 processResidentBytes()
{
    // Also 0 when the figures are not valid; callers that must tell the two apart need
    // queryProcessMemory().
    return queryProcessMemory().residentBytes;
}

quint64 processAnonResidentBytes()
{
    return queryProcessMemory().anonResidentBytes;
}

void trimProcessMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The slot comes in by reference and is touched only under the lock, so a query on another thread
// sees the old figures or the new ones, never a mix.
template <typename Figures> static void setOverride(std::optional<Figures> &slot, const Figures *fake)
{
    QMutexLocker lock(&overrideMutex);
    if (fake)
        slot = *fake;
    else
        slot.reset();
}

void setMemoryStatusOverride(const MemoryStatus *fake)
{
    setOverride(memoryOverride, fake);
}

void setProcessMemoryOverride(const ProcessMemory *fake)
{
    setOverride(processOverride, fake);
}

} // namespace platform
