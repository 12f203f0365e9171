// The monitor run: the device fills its own memory until it is full, has
// seen its trigger or is told to stop; then the memory goes into the work
// file and the reader decodes it.

#include "device/pa/PACapture.h"

#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"
#include "device/pa/PACaptureUI.h"
#include "device/pa/PAMonitorState.h"
#include "device/pa/paFileShareCommon.h"

#include <QtDebug>

#include <cstring>
#include <new>
#include <vector>

namespace {
constexpr int kPollMs = 10;       // polls that have no pause of their own
constexpr int kTriggerPollMs = 500;
constexpr int kSettleMs = 100;
constexpr int kFinishMs = 1000;
constexpr quint64 kMiB = 1048576;
constexpr int kHeaderAt0 = 1024;
constexpr int kHeaderAt512 = 1536;
constexpr int kMaxFailedReads = 8;
// Polls of 10 ms: a second of firmware information without signature.
constexpr int kMaxUnsignedInfo = 100;

quint32 WordAt(const std::vector<quint8> &buffer, size_t offset)
{
    quint32 word = 0;
    std::memcpy(&word, buffer.data() + offset, sizeof(word));
    return word;
}
} // namespace

void PACapture::RunMonitorLoop()
{
    const int slot = m_slot;
    PAMonitorState *monitor = m_monitor;
    const qint32 memoryMiB = monitor->MemoryMiB();
    const bool noTrigger = monitor->NoTrigger();
    const auto cancelled = [this]() {
        bool cancel = false;
        WithReader([&](PACaptureUI *reader) { cancel = reader->CancelRequested(); });
        return cancel;
    };

    // 1, 2: the watch.
    m_notTransferring = true;
    m_monitorState = Watching;
    m_monitorProgress = 0;
    QElapsedTimer deviceCheck;
    FirmwareInfoBlock info{};
    while (m_monitoringActive && !cancelled()) {
        DeviceLib::CheckFirmwareInfo(slot, &info);
        monitor->SetWritePointer(info.WritePointer);
        const bool stopped = (info.Flags & FirmwareInfoBlock::kCaptureComplete) != 0;
        if (monitor->WaitMode() == 0) {
            monitor->SetState(info.WritePointer != 0 ? PAMonitorState::Capturing : PAMonitorState::Waiting);
            monitor->SetMemoryFill(stopped ? 100 : PAMonitorState::MemoryFill(info.FillUnits, memoryMiB));
            QThread::msleep(kPollMs);
        } else {
            qint64 p = 0;
            bool full = false;
            if (noTrigger) {
                const quint64 memoryBytes = quint64(qMax(0, memoryMiB)) * kMiB;
                const qint64 q = memoryBytes ? qint64(quint64(monitor->DeviceMemoryBytes()) / memoryBytes) : 0;
                // The share of the run's memory: the pointers' share of the
                // device memory times q, multiplied before the division, so
                // that a run's small share of a large memory is not cut to 0.
                p = (qint64(info.WritePointer) - qint64(info.ReadPointer)) * 100 * q / 65536;
                full = p >= 99;
                QThread::msleep(kPollMs);
            } else {
                QThread::msleep(kTriggerPollMs);
                p = PAMonitorState::MemoryFill(info.FillUnits, memoryMiB);
            }
            if (stopped || full) {
                monitor->SetState(PAMonitorState::MemoryFull);
                emit monitor->sig_MonitorStop();
                m_monitoringActive = false;
                break;
            }
            monitor->SetState(noTrigger ? PAMonitorState::Capturing
                                        : ((info.CaptureState & FirmwareInfoBlock::kTriggered)
                                               ? PAMonitorState::PostTrigger
                                               : PAMonitorState::PreTrigger));
            monitor->SetMemoryFill(qint32(qBound<qint64>(0, p, 100)));
        }
        if (!DeviceStillThere(deviceCheck))
            break;
    }
    // 3.
    if (cancelled() || m_deviceLost) {
        RunMonitorLoopEndProc();
        return;
    }

    // 4, 5: the device finishes its memory.
    SetCapturePriority(m_busyPriority);
    const quint64 end = quint64(info.FillUnits) * 16;
    m_monitorState = WaitingForDevice;
    DeviceLib::laSetTrigState(slot, 1);
    DeviceLib::laRun(slot);
    const bool waitForStop = monitor->WaitsForDeviceStop();
    if (waitForStop) {
        int unsignedReads = 0;
        for (;;) {
            // A block without its signature reads as zeros: it never shows
            // the stop, so a device that keeps giving such blocks is not
            // waited for without end.
            unsignedReads = DeviceLib::CheckFirmwareInfo(slot, &info) ? 0 : unsignedReads + 1;
            m_monitorProgress = PAMonitorState::MemoryFill(info.FillUnits, memoryMiB);
            if (info.Flags & FirmwareInfoBlock::kCaptureComplete)
                break;
            if (unsignedReads >= kMaxUnsignedInfo) {
                qWarning("PA monitor: the device's firmware information has had no signature for %d reads; "
                         "its stop is not waited for",
                         unsignedReads);
                break;
            }
            if (cancelled() || !DeviceStillThere(deviceCheck)) {
                RunMonitorLoopEndProc();
                return;
            }
            QThread::msleep(kPollMs);
        }
        QThread::msleep(kSettleMs);
    }

    // 6 to 8: the transfer.
    std::vector<quint8> buffer;
    try {
        buffer.resize(size_t(kReadSize));
    } catch (const std::bad_alloc &) {
        Fail(tr("No memory for the transfer of the device memory."));
        RunMonitorLoopEndProc();
        return;
    }
    quint64 limit = quint64(qMax(0, memoryMiB)) * kMiB;
    if (!waitForStop) {
        DeviceLib::CheckFirmwareInfo(slot, &info);
        limit = quint64(info.FillUnits) * 16;
    }
    m_monitorState = Transferring;
    m_notTransferring = false;
    quint64 total = 0;
    bool headerSeen = false;
    int failedReads = 0;
    for (;;) {
        qint32 n = DeviceLib::laRead(slot, buffer.data(), quint32(kReadSize));
        if (n > kReadSize) {
            qWarning("PA monitor: laRead reported %d bytes for %d asked; only those are taken", int(n), kReadSize);
            n = kReadSize;
        }
        if (n < 0) {
            // A failed read adds nothing; a device that keeps failing ends it.
            qWarning("PA monitor: laRead failed (%d)", int(n));
            if (++failedReads >= kMaxFailedReads || cancelled())
                break;
            continue;
        }
        failedReads = 0;
        if (n > 0) {
            qint32 offset = -1;
            if (headerSeen)
                offset = 0;
            else if (size_t(n) >= 4 && WordAt(buffer, 0) == FirmwareInfoBlock::kSignature)
                offset = kHeaderAt0;
            else if (size_t(n) >= 516 && WordAt(buffer, 512) == FirmwareInfoBlock::kSignature)
                offset = kHeaderAt512;
            if (offset >= 0) {
                headerSeen = true;
                // No more than the run's memory, or what the watch saw
                // captured: the last chunk is cut there.
                const quint64 room = qMin(limit, end) - qMin(total, qMin(limit, end));
                const qint32 take = qint32(qMin<quint64>(quint64(qMax(0, n - offset)), room));
                if (take > 0) {
                    QMutexLocker lock(&m_mutex);
                    const qint32 put = m_file ? m_file->Write(buffer.data() + offset, take) : 0;
                    if (put > 0) {
                        total += quint64(put);
                        m_written += put;
                    }
                }
            }
            monitor->SetTransferred(qint64(total));
        }
        if (total >= limit || total >= end)
            break;
        m_monitorProgress = memoryMiB > 0 ? qint32((total >> 20) * 100 / quint64(memoryMiB)) : 0;
        if (n == 0 || cancelled())
            break;
    }
    if (DeviceLib::paIsConnectDev(slot) < 0 && !m_deviceLost.exchange(true)) {
        qWarning("PA run: the device of slot %d is gone", slot);
        emit sigDeviceLost();
    }
    RunMonitorLoopEndProc();
}

void PACapture::RunMonitorLoopEndProc()
{
    m_monitorState = Finishing;
    DeviceLib::laStop(m_slot);
    QThread::msleep(kFinishMs);
    m_monitorState = Done;
    m_notTransferring = false;
    SetCapturePriority(QThread::LowPriority);
    SetReaderPriority(m_busyPriority);
    // The reader, paused since the start, decodes the work file.
    ResumeReader();
}
