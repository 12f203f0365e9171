#include "device/pa/PACaptureUI.h"

#include "device/core/DeviceInfoItems.h"
#include "device/core/DeviceLib.h"
#include "device/core/FirmwareInfoBlock.h"
#include "device/pa/PARunDataModel.h"
#include "device/pa/paFileShareCommon.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "protocol/core/cPAFWData.h"
#include "protocol/core/cProtocolModule.h"
#include "waveform/core/ActivitySummaryStore.h"
#include "waveform/core/WaveformStore.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>
#include <QtEndian>

#include <cstring>
#include <new>
#include <vector>

namespace {
constexpr qint64 kPointerSteps = 65536;
} // namespace

PACaptureUI::PACaptureUI(int slot, cProtocolModule *module, qint32 readSize, paFileShareCommon *file, int mode)
    : m_slot(slot), m_module(module), m_readSize(readSize > 0 ? readSize : 4 * 1024 * 1024), m_mode(mode),
      m_file(file)
{
}

void PACaptureUI::RequestStop()
{
    m_sleepMs = kStoppingSleepMs;
    m_stop = true;
}

void PACaptureUI::RequestFinish()
{
    m_finish = true;
    RequestStop();
}

void PACaptureUI::SetOutputs(PARunDataModel *model, WaveformStore *waveform, ActivitySummaryStore *summary)
{
    m_model = model;
    m_waveform = waveform;
    m_summary = summary;
}

bool PACaptureUI::QueryDeviceBuffer()
{
    static_assert(sizeof(FirmwareInfoBlock) == DeviceInfoLayout::kBufferSize, "the status block is the firmware block");
    FirmwareInfoBlock status{};
    DeviceLib::paGetInfo(m_slot, int(DeviceInfoItem::StatusBlock), &status);
    // A block whose signature is broken anywhere is not believed: its
    // pointers could claim data for ever and a drain would never end.
    if (!status.HasSignature()) {
        m_bufferFill = 0;
        return true;
    }
    const qint64 w = status.WritePointer;
    const qint64 r = status.ReadPointer;
    const qint64 used = w - r + (w < r ? kPointerSteps : 0);
    m_deviceStopped = (status.Flags & FirmwareInfoBlock::kCaptureComplete) != 0;
    m_bufferFill = qint32(used * 100 / kPointerSteps);
    m_lastStatus = (quint64(1) << 33) | (quint64(m_deviceStopped ? 1 : 0) << 32) |
                   (quint64(status.ReadPointer) << 16) | quint64(status.WritePointer);
    return m_bufferFill == 0;
}

bool PACaptureUI::LastStatus(quint16 *write, quint16 *read, bool *full) const
{
    const quint64 status = m_lastStatus;
    if (!(status & (quint64(1) << 33)))
        return false;
    *write = quint16(status & 0xFFFF);
    *read = quint16((status >> 16) & 0xFFFF);
    *full = (status & (quint64(1) << 32)) != 0;
    return true;
}

void PACaptureUI::OnPauseState()
{
    m_pause.Toggle();
}

void PACaptureUI::processReadAndUI()
{
    m_running = true;
    m_pause.Enter();
    {
        // The decoder the run feeds is not deleted under it.
        ProtocolRunHold hold(m_module);
        // Chunks are decoded in place where the capture file gives views of
        // itself; the read buffer is made only for a file that does not.
        std::vector<quint8> buffer;
        const auto readBuffer = [&]() -> quint8 * {
            if (buffer.empty()) {
                try {
                    buffer.resize(size_t(m_readSize));
                } catch (const std::bad_alloc &) {
                    qWarning("PA reader: no memory for its %d-byte read buffer; the run is not decoded further",
                             m_readSize);
                    m_cancel = true;
                    return nullptr;
                }
            }
            return buffer.data();
        };
        m_noRows = false;
        if (m_waveform)
            m_waveform->Clear();
        // Always set: a store of an earlier run must not stay the decoder's.
        ProtocolModule_SetOutputs(m_module, nullptr, m_waveform, 0);
        if (m_model && m_model->RecordStore()) {
            if (cPAFWData *decoder = ProtocolModule_Decoder(m_module))
                decoder->SetOutput(m_model->RecordMutex(), m_model->RecordStore());
        }
        if (m_model)
            m_model->SetLiveRows(m_mode == 0);

        int d = 3;
        bool readAllowed = !m_cancel;
        const auto seeStop = [&]() {
            if (!m_stop)
                return;
            if (m_model)
                m_model->SetLiveRows(false);
            // A stop before the first pass ends the run unread, unless the
            // run ended by itself: what was written is decoded then.
            if (m_cancel || (d == 3 && !m_finish))
                d = 0;
            else if (d == 2)
                d = 1;
        };
        for (;;) {
            seeStop();
            // The first pass comes before any pause, so that a stop after
            // the pause decodes what was written meanwhile.
            if (d != 3 && m_pause.Point()) {
                readAllowed = !m_cancel;
                // A stop that came during the pause holds for what is read
                // right after it.
                seeStop();
            }
            paFileShareCommon *file = m_file;
            if (!file)
                break;
            // A first pass under a pause request (logger and monitor runs,
            // whose reader may start after the capture has begun) reads
            // nothing: the log part's or the transfer's data are read once
            // the pause is lifted.
            const bool holdFirstPass = d == 3 && m_pause.Requested();
            qint32 n = 0;
            const quint8 *chunk = nullptr;
            if (readAllowed && d != 0 && !holdFirstPass && !file->ReadView(m_readSize, &chunk, &n)) {
                quint8 *into = readBuffer();
                readAllowed = into != nullptr;
                n = into ? qMax(0, file->Read(into, m_readSize)) : 0;
                chunk = into;
            }
            if (n == 0) {
                if (d == 1)
                    d = 0;
                else
                    QCoreApplication::processEvents();
            }
            ProtocolModule_Decode(m_module, n > 0 ? chunk : nullptr, n, d);
            file->ReleaseView();
            if (m_model)
                QThread::msleep(ulong(m_sleepMs.load()));
            else if (n == 0 && d != 0)
                QThread::msleep(1); // nothing to read yet: no busy wait
            if (d == 3)
                d = 2;
            else if (d == 0)
                break;
        }
    }
    if (m_summary) {
        if (m_waveform)
            m_summary->Build(*m_waveform);
        else
            m_summary->Clear();
    }
    if (m_model)
        m_model->SetLiveRows(true);
    m_noRows = !m_waveform || m_waveform->IsEmpty();
    if (m_model)
        m_model->ReleaseReadCache();
    m_pause.Leave();
    m_running = false;
    emit finished();
}
