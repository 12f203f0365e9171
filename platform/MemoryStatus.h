#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Memory figures of the machine and of this process, in bytes. The address
// space is the one this process may still map: for a 32-bit process the 4 GiB
// (3 GiB on a 32-bit kernel) or RLIMIT_AS limit minus what is mapped already,
// for a 64-bit process the user address-space size (or RLIMIT_AS) minus that.
// valid is false when /proc could not be read or made no sense; the figures
// are then 0.
struct MemoryStatus
{
    quint64 totalPhysical;
    quint64 availablePhysical;
    quint64 totalAddressSpace;
    quint64 availableAddressSpace;
    bool valid;
};

// This process's own figures from /proc/self/status, in bytes: resident set
// (VmRSS), its anonymous part (RssAnon, 0 on kernels that do not report it)
// and the mapped address space (VmSize).
struct ProcessMemory
{
    quint64 residentBytes;
    quint64 anonResidentBytes;
    quint64 virtualBytes;
    bool valid;
};

// Physical memory from /proc/meminfo, in bytes.
struct PhysicalMemory
{
    quint64 totalBytes;
    quint64 availableBytes;
    bool valid;
};

MemoryStatus queryMemoryStatus();
ProcessMemory queryProcessMemory();
quint64 processResidentBytes();
quint64 processAnonResidentBytes();

// Hands freed heap memory back to the system (malloc_trim); the next
// allocations may fault pages in again, so callers trim before large
// allocations only, not in loops.
void trimProcessMemory();

// Tests: the figures to report instead of the real ones; the struct is copied.
// nullptr restores the real source.
void setMemoryStatusOverride(const MemoryStatus *fake);
void setProcessMemoryOverride(const ProcessMemory *fake);

// The parsers behind the queries, pure functions of the file text. A missing
// key, a number that does not parse or overflows, or a unit other than "kB"
// gives valid = false and zero figures.
PhysicalMemory parseMemInfo(const QByteArray &text);
ProcessMemory parseProcessStatus(const QByteArray &text);

// The highest address-space size a process may use: the architecture's user
// space (4 GiB for a 32-bit process on a 64-bit kernel, 3 GiB on a 32-bit
// kernel, 128 TiB for a 64-bit process), lowered to rlimitAs when that is
// smaller; rlimitAs = 0 means no limit.
quint64 addressSpaceLimit(bool process64, bool kernel64, quint64 rlimitAs);

// Puts the figures together; valid only when both inputs are.
MemoryStatus combineMemoryStatus(const PhysicalMemory &physical, const ProcessMemory &process,
                                 quint64 addressLimit);

} // namespace platform
