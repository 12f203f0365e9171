// The software glitch filter slots of KDN_LaCapture.

#include "device/core/KDN_LaCapture.h"

#include "app/core/WorkingFolders.h"
#include "device/core/LaCapturePage.h"
#include "device/core/SWFilterThread.h"
#include "waveform/core/WaveformStore.h"

#include <cstring>

// Runs the software glitch filter over the captured rows in a worker thread. A dialog or a refresh
// passes through onSWFilterUpdate, which stores the setting and decides whether StartSWFilterRun
// is needed; the worker then reports progress through signals until onSWFilterFinishProcessing
// collects the result. A backup file keeps the unfiltered rows, and generation numbers tie it to
// the data it was taken from. Requests made while the object is busy are folded into one further
// run.
bool KDN_LaCapture::onCheckSWFilterSetting(bool *enables)
{
    if (!enables)
        return false;
    for (int n = 0; n < SwFilterSetting::kChannels; ++n) {
        if (enables[n])
            return true;
    }
    return false;
}

QString KDN_LaCapture::onCalSWGlitchFilterDisplay()
{
    return m_settings.swFilter.DisplayText();
}

void KDN_LaCapture::onSWGlitchFilterChanged(QWidget *parent)
{
    SwFilterSetting edited = m_settings.swFilter;
    if (!m_page->RunSWGlitchFilterDialog(parent, edited, m_page->GetPodCount() * m_page->GetChannelsPerPod()))
        return;
    // Must be set before onSWFilterUpdate, which reads it. Without it, turning all channels off
    // would start no run, since an inactive filter runs only for a changed setting.
    m_settingsChanged = true;
    m_settings.swFilter.Apply = 1;
    bool enables[SwFilterSetting::kChannels];
    for (int n = 0; n < SwFilterSetting::kChannels; ++n)
        enables[n] = edited.Enables[n] != 0;
    onSWFilterUpdate(enables, edited.WidthUnit, edited.Width);
    m_filterActive = edited.AnyEnabled();
}

// Applies the stored setting again without marking it as changed, so unless a change is still
// pending, a run starts only for new data with an active filter.
void KDN_LaCapture::on_UpdateSWFilter()
{
    bool enables[SwFilterSetting::kChannels];
    for (int n = 0; n < SwFilterSetting::kChannels; ++n)
        enables[n] = m_settings.swFilter.Enables[n] != 0;
    onSWFilterUpdate(enables, m_settings.swFilter.WidthUnit, m_settings.swFilter.Width);
}

void KDN_LaCapture::onSWFilterUpdate(bool *enables, int unit, double width)
{
    SwFilterSetting &filter = m_settings.swFilter;
    filter.Width = width;
    filter.WidthUnit = unit;
    // A null array turns every channel off.
    for (int n = 0; n < SwFilterSetting::kChannels; ++n)
        filter.Enables[n] = enables && enables[n] ? 1 : 0;
    m_filterActive = filter.IsActive();
    emit sig_SWFilterDisplayUpdate(m_filterActive ? onCalSWGlitchFilterDisplay() : QStringLiteral("0"));
    // A changed setting needs a run even when the filter is now off, while new data needs one only
    // when it is on. Without data nothing starts, and the change mark stays set for a later call.
    if ((m_settingsChanged || (m_newData && m_filterActive)) && m_dataPresent) {
        if (IsBusy()) {
            // One run at a time; the latest setting runs when this one ends.
            m_filterRerun = true;
        } else {
            StartSWFilterRun();
        }
    }
    filter.Apply = 1;
}

void KDN_LaCapture::StartSWFilterRun()
{
    if (!m_store)
        return;
    emit sig_UpdateWFTConvertProgress(0.0, LaStateSWFilterStart);
    // The path is made once and used again by later runs.
    if (m_backupPath.isEmpty())
        m_backupPath = MakeTempFilePath();
    SWFilterThread::Job job;
    job.store = m_store;
    job.widthPs = m_settings.swFilter.WidthPs(m_sampleRate);
    // The backup must hold the rows of the data now in the store: data that
    // never had a run is saved first, whatever the filter state.
    job.saveBackup = !m_backupValid || m_backupGeneration != m_dataGeneration;
    job.rowCount = m_store->RecordCount();
    job.channelCount = m_store->ChannelCapacity();
    job.bytesPerRow = m_store->BytesPerRow();
    for (int n = 0; n < SwFilterSetting::kChannels; ++n)
        job.enables[size_t(n)] = m_settings.swFilter.Enables[n];
    job.backupPath = m_backupPath;
    job.memoryBudget = m_page->MemoryBudgetBytes();
    // Invalid while it is being rewritten. Only a run that reports the backup as written makes it
    // valid again, so a failed run cannot leave a half-written file in use.
    if (job.saveBackup)
        m_backupValid = false;

    auto *thread = new SWFilterThread(job, this);
    connect(thread, &SWFilterThread::sig_Init_Processing, this, &KDN_LaCapture::onSWFilterInitProcessing);
    connect(thread, &SWFilterThread::sig_Save_Processing, this, &KDN_LaCapture::onSWFilterSaveProcessing);
    connect(thread, &SWFilterThread::sig_Update_Processing, this,
            &KDN_LaCapture::onSWFilterReplaceProcessing);
    connect(thread, &SWFilterThread::sig_Load_Processing, this, &KDN_LaCapture::onSWFilterLoadProcessing);
    connect(thread, &SWFilterThread::sig_Failed, this, &KDN_LaCapture::sig_CaptureWarning);
    connect(thread, &SWFilterThread::Done, this, &KDN_LaCapture::onSWFilterFinishProcessing);
    m_filterThread = thread;
    // Remembers which data the run began with. If it began at 5 and the data moves on to 6, the
    // backup is marked as 5 and the next run saves a new one.
    m_filterGeneration = m_dataGeneration;
    thread->start(QThread::InheritPriority);
    m_newData = false;
    m_settingsChanged = false;
}

void KDN_LaCapture::onSWFilterInitProcessing()
{
    emit sig_UpdateWFTConvertProgress(0.0, LaStateSWFilterStart);
}

void KDN_LaCapture::onSWFilterLoadProcessing(double value)
{
    emit sig_UpdateWFTConvertProgress(value, LaStateSWFilterLoad);
}

void KDN_LaCapture::onSWFilterSaveProcessing(double value)
{
    emit sig_UpdateWFTConvertProgress(value, LaStateSWFilterSave);
}

void KDN_LaCapture::onSWFilterReplaceProcessing(double value)
{
    emit sig_UpdateWFTConvertProgress(value, LaStateSWFilterReplace);
}

void KDN_LaCapture::onSWFilterFinishProcessing()
{
    if (SWFilterThread *thread = m_filterThread.data()) {
        // The thread may still be returning from its run when Done arrives, and deleting a QThread
        // that is still running is fatal.
        thread->wait();
        if (thread->BackupWritten()) {
            m_backupValid = true;
            m_backupGeneration = m_filterGeneration;
        }
        // Changes only if the store was rebuilt; a rebuild with the filter off marks the rows as
        // unfiltered.
        if (thread->Rebuilt())
            m_filterChangedStore = m_filterActive;
        delete thread;
    }
    emit sig_UpdateWFTConvertProgress(0.0, m_filterActive ? LaStateSWFilterFinish : LaStateSWFilterClosed);
    if (m_filterRerun) {
        // Reset before the new run, so that a request arriving during that run is noted afresh.
        // The new run reads the latest stored setting.
        m_filterRerun = false;
        if (m_dataPresent)
            StartSWFilterRun();
    }
}

QString KDN_LaCapture::UnfilteredRowsPath() const
{
    // All three conditions are needed: the store holds filtered rows, the backup is complete, and
    // it belongs to the present data. Otherwise the empty path says that there is no separate file
    // to read.
    if (m_filterChangedStore && m_backupValid && m_backupGeneration == m_dataGeneration)
        return m_backupPath;
    return QString();
}
