#include "papage/core/PALogReplay.h"

#include "device/pa/PACapture.h"
#include "device/pa/PALoggerState.h"
#include "papage/core/PACaptureSession.h"
#include "papage/core/PADataModel.h"
#include "papage/core/PARecordStore.h"
#include "protocol/core/ProtocolModuleDispatch.h"
#include "waveform/core/vXDataStream.h"

#include <QIODevice>
#include <QMutexLocker>
#include <QtDebug>
#include <QtEndian>

#include <algorithm>

namespace {
constexpr int kByteCountOffset = 88;
constexpr int kProgressEnd = 9500;
constexpr int kMessageEvery = 10;
} // namespace

QString PALogReplay::EndNote(End end)
{
    switch (end) {
    case End::Broken:
        return QStringLiteral("Break by User");
    case End::DiskLow:
        return QStringLiteral("Disk space less then 100MB");
    case End::Stopped:
        break;
    }
    return QStringLiteral("Capture Stopped");
}

bool PALogReplay::Run(vXDataStream &in, cProtocolModule *module, PADataModel *model, WaveformStore *waveform,
                      PALoggerState *logger, const Options &options, Result *resultOut, QString *error)
{
    Result local;
    Result &result = resultOut ? *resultOut : local;
    result = Result();
    char header[kHeaderSize];
    if (in.readRawData(header, kHeaderSize) != kHeaderSize) {
        if (error)
            *error = tr("The logger file ends inside its logger header.");
        return false;
    }
    if (!logger || !logger->CheckHeader(header)) {
        if (error)
            *error = tr("The logger header of the file is not one this program writes.");
        return false;
    }
    // The part's length as the logger closed it; a file cut short since
    // holds less, and the progress goes by what is there.
    quint64 bytes = qFromLittleEndian<quint64>(header + kByteCountOffset);
    if (QIODevice *device = in.device()) {
        if (!device->isSequential() && device->size() >= 0)
            bytes = std::min<quint64>(bytes, quint64(device->size()));
    }
    const qint32 blocks = PACapture::BlockCount(bytes);

    {
        QMutexLocker lock(model->Mutex());
        model->ClearLocked();
    }
    // A part is saved before the store's own capacity refuses anything.
    model->Store().SetLimit(PARecordStore::kMaxRecords);
    PACaptureSession::AppendNote(model, QStringLiteral("Capture Started"));
    PACapture worker(module, model, waveform);
    worker.BeginReplay();
    int progress = 0;
    bool more = true;
    for (int n = 0; more; ++n) {
        if (options.abort && options.abort->load()) {
            result.end = End::Broken;
            // The decoder's run ends with what it holds.
            ProtocolModule_Decode(module, nullptr, 0, 0);
            break;
        }
        more = worker.FeedBlockFromStream(in);
        progress = std::min(kProgressEnd, progress + kProgressEnd / std::max(1, blocks));
        if (options.progress)
            *options.progress = progress;
        if (n % kMessageEvery == kMessageEvery - 1) {
            if (options.showProgress)
                options.showProgress(result.recordsInParts + model->RecordCount());
            if (options.diskEnough && !options.diskEnough()) {
                result.end = End::DiskLow;
                if (more)
                    ProtocolModule_Decode(module, nullptr, 0, 0);
                break;
            }
        }
        // Tested after every block: the part is saved before the store's
        // capacity is reached.
        if (more && model->RecordCount() > options.partRecords && options.savePart) {
            const qint64 saved = model->RecordCount();
            if (!options.savePart(false)) {
                ProtocolModule_Decode(module, nullptr, 0, 0);
                break;
            }
            ++result.partsSaved;
            result.recordsInParts += saved;
            if (options.showProgress)
                options.showProgress(result.recordsInParts + model->RecordCount());
        }
    }
    if (const qint64 refused = model->Store().RefusedCount())
        qWarning().noquote() << "Logger replay:" << refused << "records past the store's capacity were lost";
    if (result.partsSaved > 0 && options.savePart)
        options.savePart(true);
    PACaptureSession::AppendNote(model, EndNote(result.end));
    if (options.progress)
        *options.progress = kProgressEnd;
    return true;
}
