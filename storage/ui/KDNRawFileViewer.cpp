/*
 * Loads a raw dump whole, converts it into the store of a waveform display and fits the view to
 * it. A load runs between the display's start and stop of a capture, rebuilds the activity summary
 * and adds channel rows if there are none. The fit needs the real window size, so it waits in
 * m_fitPending until the dialog is shown. Decode reports come from the display into the table, and
 * a double click there goes back to the display as a time stamp.
 */
#include "storage/ui/KDNRawFileViewer.h"

#include "decode/core/DecoderPluginListCatalog.h"
#include "device/core/RawRecordConverter.h"
#include "waveform/core/WaveformStore.h"
#include "waveform/ui/WaveformArea.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// What the tuning runs dump: 8 samples of 20 bits after the time word and
// two more header words, at 2 GHz.
constexpr int kTuningSamplesPerRecord = 8;
constexpr int kTuningBitsPerSample = 20;
constexpr int kTuningExtraHeaderWords = 2;
constexpr qint64 kTuningSampleRate = 2000000000;
// The role under which column 0 of a report row has to give its time stamp; onReportDoubleClicked
// depends on it.
constexpr int kTimeRole = Qt::UserRole + 2;
// The converter fills a store of this many channels.
constexpr int kStoreChannels = 64;
} // namespace

KDNRawFileViewer::KDNRawFileViewer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KDNRawFileViewer"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Dialog"));
    resize(400, 300);

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    widget = new QWidget(splitter);
    widget->setObjectName(QStringLiteral("widget"));
    tableView = new QTableView(splitter);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbMessage = new QLabel(this);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbMessage->setWordWrap(true);
    lbMessage->hide();
    auto *window = new QVBoxLayout(this);
    window->addWidget(splitter, 1);
    window->addWidget(lbMessage);

    m_area = new WaveformArea(false, 64, 4, widget, &DecoderPluginListCatalog::Instance());
    auto *pane = new QVBoxLayout(widget);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->addWidget(m_area);
    // The display asks this dialog for its sample rate, which is 0 until LoadRawFile has set one.
    m_area->SetHost(this);
    // The display takes most of the height; the report below it the rest.
    m_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    widget->setMinimumHeight(120);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // QSplitter takes these as shares and scales them to the height it has, so the display gets
    // about three quarters.
    splitter->setSizes({3000, 1000});

    connect(m_area, &WaveformArea::sig_UpdateDecodeReport, this, &KDNRawFileViewer::onUpdateDecodeReport);
    connect(this, &KDNRawFileViewer::UpdateDisplayTS, m_area, &WaveformArea::onSetCenterTimeStamp);
    connect(tableView, &QTableView::doubleClicked, this, &KDNRawFileViewer::onReportDoubleClicked);
}

bool KDNRawFileViewer::LoadRawFile(const QString &path, int samplesPerRecord, int bitsPerSample,
                                   int extraHeaderWords, qint64 sampleRate)
{
    // Paired with onStopCapture near the end. The method has no early return, so a failed load
    // reaches the stop as well.
    m_area->onStartCapture();
    m_sampleRate = sampleRate;
    QByteArray bytes;
    QFile file(path);
    QString problem;
    if (!file.open(QIODevice::ReadOnly))
        problem = tr("Cannot open %1: %2").arg(path, file.errorString());
    else
        bytes = file.readAll();
    file.close();

    RawRecordConverter converter;
    // The rate is tested first because a negative one would turn into a huge unsigned number. The
    // test for 8 samples comes back below, where it picks the first row's channel; keep the two in
    // step.
    const bool laidOut = sampleRate > 0 && converter.Setup(samplesPerRecord, bitsPerSample, extraHeaderWords, 0,
                                                           quint64(sampleRate), samplesPerRecord == 8);
    if (!laidOut && problem.isEmpty())
        problem = tr("Records of %1 samples of %2 bits at %3 Hz cannot be shown.")
                      .arg(samplesPerRecord)
                      .arg(bitsPerSample)
                      .arg(sampleRate);
    const qint64 recordBytes = laidOut ? converter.RecordBytes() : 0;
    // Counted while the bytes are still held, as they are released before the rows and the fit
    // need the count. A file of 100 bytes with records of 40 gives 2 whole records and a rest of
    // 20.
    const qint64 whole = recordBytes > 0 ? bytes.size() / recordBytes : 0;
    if (laidOut) {
        converter.ConvertRaw(reinterpret_cast<const quint8 *>(bytes.constData()), quint64(bytes.size()),
                             m_area->Store());
    } else {
        m_area->Store()->Clear();
    }
    if (problem.isEmpty() && bytes.isEmpty())
        problem = tr("%1 is empty.").arg(path);
    else if (problem.isEmpty() && bytes.size() % recordBytes != 0)
        // The converter takes whole records only: the tail is said, not
        // dropped unseen.
        problem = tr("%1 ends in a partial record: %2 whole records of %3 bytes shown, the last %4 bytes not.")
                      .arg(path)
                      .arg(whole)
                      .arg(recordBytes)
                      .arg(bytes.size() % recordBytes);
    // Frees the file's bytes before the summary is built, so that a large dump is not held in
    // memory longer than the conversion needs it.
    bytes.clear();
    // The display draws from the store's activity summary.
    m_area->Model().summary.Build(*m_area->Store());
    if (whole > 0)
        AddSampleRows(samplesPerRecord == 8 ? 4 : 0, bitsPerSample);
    m_area->onStopCapture();
    // The view is fitted at the size it is shown with: the splitter places
    // the display only once the window is shown.
    m_fitPending = whole > 0;
    // A window already on screen gets no further show event from this load, so it is fitted here.
    if (m_fitPending && isVisible())
        ShowWholeDump();
    SetMessage(problem);
    return whole > 0;
}

void KDNRawFileViewer::AddSampleRows(int firstChannel, int bitsPerSample)
{
    // No page makes rows for this display: without them the dump would show
    // as an empty label column. Rows the user has made (or an earlier load
    // made) are kept.
    if (m_area->LabelCount() > 0)
        return;
    // Ends at the last channel of the store if the samples are wider. The tuning dump, with 20
    // bits from channel 4 on, gets the rows CH-04 to CH-23.
    const int last = std::min(firstChannel + bitsPerSample, int(kStoreChannels)) - 1;
    for (int channel = firstChannel; channel <= last; ++channel)
        m_area->onAddSpecifiedLabel(channel, QString::asprintf("CH-%02d", channel));
    m_area->VerticalBar()->setValue(0);
}

void KDNRawFileViewer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs once for each load, since ShowWholeDump clears the flag; hiding and showing the dialog
    // again keeps the user's zoom.
    if (m_fitPending)
        ShowWholeDump();
}

void KDNRawFileViewer::ShowWholeDump()
{
    m_fitPending = false;
    WaveformStore &store = *m_area->Store();
    // The empty test also protects the index RecordCount() - 1 below. The pending flag is already
    // cleared, so a store that cannot be mapped is not tried again at the next show.
    if (!store.MapForReading() || store.IsEmpty())
        return;
    m_area->UpdateLayout(true);
    m_area->ZoomToRange(store.TimestampAt(0), store.TimestampAt(store.RecordCount() - 1));
    m_area->VerticalBar()->setValue(0);
}

void KDNRawFileViewer::SetMessage(const QString &text)
{
    m_message = text;
    lbMessage->setText(text);
    lbMessage->setVisible(!text.isEmpty());
}

void KDNRawFileViewer::onUpdateDecodeReport(QString, QAbstractTableModel *model, int *)
{
    // The table does not take ownership of the model; a null model empties it.
    tableView->setModel(model);
}

void KDNRawFileViewer::onReportDoubleClicked(QModelIndex index)
{
    // The click may hit any column, but the time is read from the first one. A row without a
    // number there leaves ok false and the display where it is.
    const QModelIndex first = index.sibling(index.row(), 0);
    bool ok = false;
    const quint64 time = first.data(kTimeRole).toULongLong(&ok);
    if (ok)
        emit UpdateDisplayTS(time);
}

KDNRawFileViewer *OpenTuningRawViewer(QWidget *parent)
{
    auto *viewer = new KDNRawFileViewer(parent);
    // The result is not needed here, because the dialog is shown either way and carries its own
    // message. Loading before show() leaves the fit to showEvent.
    viewer->LoadRawFile(QStringLiteral("TuningData.bin"), kTuningSamplesPerRecord, kTuningBitsPerSample,
                        kTuningExtraHeaderWords, kTuningSampleRate);
    // Escape and the window's close button both end in rejected. Deletion is put off to the event
    // loop because the signal comes from inside the dialog; the returned pointer is valid only
    // until then.
    QObject::connect(viewer, &QDialog::rejected, viewer, &QObject::deleteLater);
    viewer->show();
    return viewer;
}
