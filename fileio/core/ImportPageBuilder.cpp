/*
 * Gathers one import's rows, labels and warnings, then hands rows and labels to
 * WriteImportedPageFile together with the view, cursors and traces. Reset has to come before the
 * first row of a new import, because AppendRow builds each time on the one before it. Rows go
 * straight into the store, while trace samples stay in their files until WritePage loads them. A
 * failed AppendRow or WritePage leaves its reason in m_error.
 */
#include "fileio/core/ImportPageBuilder.h"

#include "app/core/EnvSettings.h"
#include "fileio/core/WriteImportedPageFile.h"
#include "waveform/core/LA_DSO_CHANNEL.h"
#include "waveform/core/TimeDivTable.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace import_page_builder {

constexpr qint32 kImportLabelColours[12] = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};
constexpr int kSampleFormatDouble = 8;

} // namespace import_page_builder

using namespace import_page_builder;

ImportPageBuilder::ImportPageBuilder()
{
    Reset();
}

// The sample rate and the ReadOk flag are not touched here; they change only through their
// setters.
void ImportPageBuilder::Reset()
{
    m_labels.clear();
    m_warnings.clear();
    m_error.clear();
    m_lastTime = 0;
    m_triggerSample = 0;
    m_store.ResetToRam();
    m_store.SetGeometry(RowBits);
}

bool ImportPageBuilder::AppendRow(qint64 intervalPs, quint64 row)
{
    qint64 next = intervalPs;
    // The first row takes the interval itself as its time; later ones add to the last time, so two
    // rows of 10 ps stand at 10 and 20. On overflow nothing is stored.
    if (!m_store.IsEmpty() && __builtin_add_overflow(m_lastTime, intervalPs, &next)) {
        m_error = tr("The source spans more time than a page holds.");
        return false;
    }
    // Fixes the byte order, so that the first byte holds channels 0 to 7 on any host.
    const quint64 le = qToLittleEndian(row);
    if (!m_store.AppendRecord(quint64(next), reinterpret_cast<const quint8 *>(&le))) {
        m_error = m_store.ErrorString();
        return false;
    }
    // Moved on only after the store has taken the row, so a refused row does not shift the running
    // time.
    m_lastTime = next;
    return true;
}

bool ImportPageBuilder::DeclareLabel(const QString &name, int n, int first, qint32 kind,
                                     qint64 voltsPerDivision)
{
    if (m_labels.size() >= MaxLabels || n < 1 || first < 0)
        return false;
    WaveformSection::Label label;
    const QByteArray latin = name.toLatin1().left(MaxLabelNameBytes);
    // Copies at most 31 bytes and no terminator; the bytes behind the name stay as the label's own
    // initialisation left them.
    std::memcpy(label.info.szLabelName, latin.constData(), size_t(latin.size()));
    label.info.iLabelType = kind;
    label.info.iChCount = n;
    // The colours repeat after twelve channels: first = 13 uses entry 1, colour 2.
    label.info.iColorIdx = kImportLabelColours[first % 12];
    label.info.iHeight = GetEnvSetting(EnvDefaultLabelHeight).toInt();
    label.info.u64VoltPerDiv = quint64(voltsPerDivision);
    // Entry k of a label's channel list is bit k of its value.
    label.channels.reserve(n);
    for (int c = first; c < first + n; ++c)
        label.channels.append(c);
    m_labels.append(label);
    return true;
}

bool ImportPageBuilder::AddLabel(const QString &name, int n, int first)
{
    // The trace test comes first, so several channels from 4096 on make an oscilloscope label and
    // not a bus.
    const qint32 kind = first >= FirstTraceChannel ? LABEL_DSO : n > 1 ? LABEL_BUS : LABEL_CHANNEL;
    return DeclareLabel(name, n, first, kind, 0);
}

bool ImportPageBuilder::AddDsoLabel(const QString &name, int n, int first, qint64 voltsPerDivision)
{
    return DeclareLabel(name, n, first, LABEL_DSO, voltsPerDivision);
}

void ImportPageBuilder::AddWarning(const QString &text)
{
    if (!m_warnings.contains(text))
        m_warnings.append(text);
}

qint32 ImportPageBuilder::ZoomStepFor(qint64 totalTimePs)
{
    for (int i = 0; i < TimeDivTable::Count; ++i) {
        // A negative span counts as 0; cast to unsigned as it is, it would become a huge value and
        // pass over the small steps.
        if (TimeDivTable::Entry(i) >= quint64(qMax<qint64>(totalTimePs, 0)))
            return i + 1;
    }
    return TimeDivTable::Count;
}

CURSOR_INFO ImportPageBuilder::ImportCursors()
{
    CURSOR_INFO c = CURSOR_INFO::Initial();
    for (int k = 0; k < 4; ++k)
        c.i64CursorPos[k] = qint64(k + 1) * 5000;
    return c;
}

bool ImportPageBuilder::WritePage(const QString &path, qint64 intervalPs, qint64 totalTimePs,
                                  const QVector<ScopeTrace> &traces, qint64 triggerTimePs)
{
    Q_UNUSED(intervalPs)
    m_error.clear();
    PageWriteContext context;
    context.outputPath = path;
    // Only a pointer: the rows stay in the builder's store, which has to live until the write is
    // done.
    context.store = &m_store;
    context.labels = m_labels;
    context.cursors = ImportCursors();
    context.displayStart = 0;
    context.displaySpan = totalTimePs;
    context.zoomIndex = ZoomStepFor(totalTimePs);
    context.triggerTime = triggerTimePs;
    // Adding 0.5 rounds to the nearest Hz. A rate that is not positive, or too large for 64 bits,
    // is written as 0.
    context.sampleRate = qint64(m_sampleRate > 0 && m_sampleRate < 9.2e18 ? m_sampleRate + 0.5 : 0);

    // Rounds up to an even number: three traces take four channels, none take none.
    const int stored = (traces.size() + 1) / 2 * 2;
    context.scopeChannels.resize(stored);
    context.scopeSamples.resize(stored);
    for (int i = 0; i < stored; ++i)
        std::memset(&context.scopeChannels[i], 0, sizeof(LA_DSO_CHANNEL));
    for (int i = 0; i < traces.size(); ++i) {
        const ScopeTrace &trace = traces[i];
        LA_DSO_CHANNEL &record = context.scopeChannels[i];
        record.MilliVoltsPerLevel = trace.milliVoltsPerLevel;
        record.ProbeFactor = 1;
        record.TriggerSample = trace.triggerSample;
        record.SamplePeriodPs = trace.samplePeriodPs;
        record.SampleFormat = kSampleFormatDouble;
        const qint64 bytes = trace.sampleCount * qint64(sizeof(double));
        // The samples go into one QByteArray with an int size, which limits a trace to 268,435,455
        // doubles. The refusal comes before the page writer is called.
        if (trace.sampleCount < 0 || bytes > std::numeric_limits<int>::max()) {
            m_error = tr("The trace %1 holds more samples than a page takes.").arg(i + 1);
            return false;
        }
        QByteArray &samples = context.scopeSamples[i];
        // Zero-filled at full size first, so a file that does not open or ends early leaves zeros,
        // and SampleBytes still matches the declared sample count.
        samples = QByteArray(int(bytes), '\0');
        QFile file(trace.samplePath);
        if (file.open(QIODevice::ReadOnly))
            file.read(samples.data(), bytes);
        record.SampleBytes = int(bytes);
    }
    double progress = 0;
    return WriteImportedPageFile(context, &progress, &m_error);
}
