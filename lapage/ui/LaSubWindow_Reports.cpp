// The report area of the logic-analyzer page: the transition, decode and
// measurement reports under the waveform, the moves between report rows and
// waveform times both ways, the report controls, and the report save and
// search on their worker threads.

#include "lapage/ui/LaSubWindow.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "app/kit/MessageHelpers.h"
#include "app/kit/VxLimitItemModel.h"
#include "app/kit/VxTableView.h"
#include "decode/core/LaMeasReport.h"
#include "decode/core/LaTransitionReport.h"
#include "decode/core/ReportTable.h"
#include "decode/ui/LaMeasRptItemDelegate.h"
#include "decode/ui/cPASaveCSV.h"
#include "device/core/KDN_LaCapture.h"
#include "lapage/core/LaReportRules.h"
#include "lapage/core/LaRptSaveThread.h"
#include "lapage/core/LaSearchThread.h"
#include "lapage/ui/LaSubWindowForm.h"
#include "page/ui/LaToolBar.h"
#include "waveform/ui/WaveformArea.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableView>
#include <QThread>
#include <QToolButton>

namespace {

// Periods in milliseconds of the two timers that prompt a running save or search thread to report
// its progress; they do not pace the work itself.
constexpr int kSaveTickMs = 200;
constexpr int kSearchTickMs = 500;

// setStyleSheet replaces the whole sheet of the search field, so these three exclude each other:
// cyan while focused for typing, pale yellow while a search runs, light red after a miss.
const char kSearchFocusStyle[] = "QLineEdit:focus{ background: rgb(0, 255, 255); }";
const char kSearchRunningStyle[] = "QLineEdit { background: rgb(239, 228, 176); }";
const char kSearchMissStyle[] = "QLineEdit { background: rgb(255, 128, 128); }";

} // namespace

// Both bounds are inclusive, which is why the caller passes rowCount() - 1 as last. The caller
// takes -1 as "no row".
int LaSubWindow::FindReportRowByTime(const QAbstractItemModel *model, int first, int last, quint64 time)
{
    return LaReportRules::FindRowByTime(model, first, last, time);
}

// The order of the entries is a contract: ShowTransitionReport gets the position in the menu,
// where 1 means the selected labels and any other value all labels. QT_TR_NOOP only marks the
// texts for translation; tr() looks them up when the menu is built.
void LaSubWindow::BuildTransReportMenu()
{
    for (const char *text : {QT_TR_NOOP("All Label"), QT_TR_NOOP("Selected Label")}) {
        QAction *entry = pTransRptMenu->addAction(tr(text));
        entry->setCheckable(true);
    }
    pTransRptMenu->actions().first()->setChecked(true);
}

// The setting is read again on each call, so a change shows up the next time a report is put into
// the view.
void LaSubWindow::ApplyRowNumberSetting()
{
    pReportView->InnerVerticalHeader()->setVisible(GetEnvSetting(EnvDisplayRowNumberInDecodeReport).toInt() !=
                                                   0);
}

void LaSubWindow::ClearTransitionReport()
{
    // The report is created by the first ShowTransitionReport, so until then there is nothing to
    // clear.
    if (pTransReport)
        pTransReport->Clear();
}

// For callers on any thread: the call returns once the rows are gone. A worker waits for the
// page's event loop to run the clear, so the page thread must not be waiting for that worker at
// the same time.
void LaSubWindow::ClearTransitionReportOnPageThread()
{
    if (!pTransReport)
        return;
    // A blocking queued call to the thread one is already on would deadlock, so the page thread
    // clears directly.
    if (QThread::currentThread() == thread())
        ClearTransitionReport();
    else
        QMetaObject::invokeMethod(this, [this] { ClearTransitionReport(); }, Qt::BlockingQueuedConnection);
}

void LaSubWindow::BindMeasReport()
{
    // The measurement report keeps a pointer to the table: the page's copy
    // is rebuilt only while no calculation reads it.
    pMeasReport->StopCalc(true);
    const WaveformLabels &labels = pWaveformArea->Model().labels;
    m_measLabels.clear();
    for (int i = 0; i < labels.Count(); ++i)
        m_measLabels.push_back(labels.Label(i));
    // The report gets the address of the vector's storage, which push_back may have moved, so the
    // binding has to be renewed after each rebuild of m_measLabels.
    pMeasReport->SetSampleData(m_measLabels.data(), int(m_measLabels.size()),
                               reinterpret_cast<const quint8 *>(pWaveformArea->CursorInfo()));
}

// Keeps the checkable entries exclusive by hand. An action that is not in the menu, or null, gives
// index -1: all entries lose their check and ShowTransitionReport(-1) falls into the branch for
// all labels.
void LaSubWindow::onTransRptMenuSel(QAction *pAction)
{
    const QList<QAction *> entries = pTransRptMenu->actions();
    const int entry = entries.indexOf(pAction);
    for (int i = 0; i < entries.size(); ++i)
        entries[i]->setChecked(i == entry);
    ShowTransitionReport(entry);
}

// Fills the transition report and makes it the one on display. The source is set before the model
// goes into the view, and the column widths after it, because they apply to the columns of the
// model then shown.
void LaSubWindow::ShowTransitionReport(int entry)
{
    if (!pTransReport)
        pTransReport = new LaTransitionReport(this);
    // A negative budget is raised to 0 first; cast straight to quint64, -1 would become
    // 18446744073709551615 KiB, in effect no limit.
    pTransReport->SetMemoryBudgetKiB(quint64(qMax<qint64>(0, BudgetKiB())));
    QVector<int> list;
    if (entry == 1) {
        list = pWaveformArea->GetSelectedLabelIndexes();
    } else {
        for (int i = 0; i < pWaveformArea->Model().labels.Count(); ++i)
            list << i;
    }
    // SetSource gets a bare pointer without a count, so -1 ends the list. Three labels give 0, 1,
    // 2, -1; an empty selection gives just -1.
    list << -1;
    std::vector<CHINFO> labels;
    const WaveformLabels &table = pWaveformArea->Model().labels;
    for (int i = 0; i < table.Count(); ++i)
        labels.push_back(table.Label(i));
    // The rows of the previous source go before the new one is set.
    pTransReport->Clear();
    // The report copies what it keeps of the labels.
    pTransReport->SetSource(pWaveformArea->Store(), labels.data(), list.constData(),
                            qint64(pWaveformArea->GetTriggerTimeStamp()),
                            pLaCapture->Settings().clockMode != LaClockTiming);
    pReportView->setModel(pTransReport);
    pReportView->SetItemDelegate(pPlainDelegate);
    ApplyRowNumberSetting();
    pReportView->show();
    ui->tbMeasReport->hide();
    for (int c = 0; c < pTransReport->columnCount(); ++c)
        pReportView->SetColumnWidth(c, LaReportRules::TransitionColumnWidth);
    // The kind on display: 1 transition, 2 decode, 3 measurement. It decides later whether a
    // decode update may take over the view and which model a save reads.
    iReportKind = 1;
    for (QAction *a : pDecodeRptMenu->actions())
        a->setChecked(false);
    ui->pbDecodeRpt->setText(QString());
    ui->pbDecodeRpt->setToolButtonStyle(Qt::ToolButtonIconOnly);
    UpdateReportControls(false, true);
}

// With noDecodeLabel set, the report for all labels is shown whatever was on display. Otherwise
// the report is rebuilt only if it is the one shown, with the same choice of labels as before.
void LaSubWindow::RefreshTransitionReport(bool noDecodeLabel)
{
    const QList<QAction *> entries = pTransRptMenu->actions();
    if (noDecodeLabel) {
        // value() gives null for an empty menu where an index would be out of range;
        // onTransRptMenuSel accepts null.
        onTransRptMenuSel(entries.value(0));
    } else if (iReportKind == 1) {
        onTransRptMenuSel(entries.value(entries.value(0)->isChecked() ? 0 : 1));
    }
}

// The kind changes before the label is looked up: while it is 1, onReportWindowUpdate leaves the
// transition report in the view, so a table arriving during the lookup would not be shown.
void LaSubWindow::onDecodeRptMenuSel(QAction *pAction)
{
    iReportKind = 2;
    for (QAction *a : pDecodeRptMenu->actions())
        a->setChecked(a == pAction);
    if (pAction)
        pWaveformArea->FindDecodeLabelByTitle(pAction->text());
    for (QAction *a : pTransRptMenu->actions())
        a->setChecked(false);
}

// Unlike the menu's slot this leaves iReportKind and the check marks alone, so a transition report
// on display keeps its place.
void LaSubWindow::onDecodeReportSel(QString strName)
{
    pWaveformArea->FindDecodeLabelByTitle(strName);
}

void LaSubWindow::onShowLastSelReport()
{
    const QString title = ui->cbReportSelect->currentText();
    if (!title.isEmpty())
        pWaveformArea->FindDecodeLabelByTitle(title);
}

// Takes a decode table into the report view unless a transition report is on display. In that case
// the menu of decode labels is still brought up to date, but the view, its column widths and the
// search controls stay as they are.
void LaSubWindow::onReportWindowUpdate(QString strName, QAbstractTableModel *pTable, int *piSizeHint)
{
    if (iReportKind == 2 && !strName.isEmpty() && pTable) {
        ui->pbDecodeRpt->setText(strName);
        ui->pbDecodeRpt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        ui->pbDecodeRpt->setText(QString());
        ui->pbDecodeRpt->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    bool switched = false;
    // Kind 1 is the one left out: the user chose the transition report, and a decode update must
    // not replace it.
    if (iReportKind == 0 || iReportKind == 2 || iReportKind == 3) {
        pReportView->setModel(pTable);
        ApplyRowNumberSetting();
        pReportView->show();
        ui->tbMeasReport->hide();
        iReportKind = 2;
        switched = true;
    }
    // The menu is rebuilt from the current labels, so renamed or removed ones do not linger.
    // clear() deletes the actions the menu owns; do not keep pointers to them across this call.
    pDecodeRptMenu->clear();
    for (const QString &title : pWaveformArea->GetDecodeLabelList()) {
        QAction *entry = pDecodeRptMenu->addAction(title);
        entry->setCheckable(true);
        entry->setChecked(pTable && title == strName);
    }
    ui->pbDecodeRpt->setMenu(pDecodeRptMenu);
    ui->pbDecodeRpt->setEnabled(!pDecodeRptMenu->actions().isEmpty());
    // Without a switch the view still shows another model, to which the widths below do not
    // belong.
    if (!switched)
        return;
    if (piSizeHint && pTable) {
        const QVector<int> widths = LaReportRules::DecodeColumnWidths(pTable->columnCount(), piSizeHint);
        for (int c = 0; c < widths.size(); ++c)
            pReportView->SetColumnWidth(c, widths[c]);
    }
    UpdateReportControls(false, true);
}

// Order matters: BindMeasReport stops a running calculation and renews the labels, then the store
// is set, and only then is a new calculation scheduled, so that it starts from matching inputs.
void LaSubWindow::on_tbMeasRpt_clicked()
{
    BindMeasReport();
    pMeasReport->SetWaveformStore(pWaveformArea->Store());
    pMeasReport->ScheduleCalc();
    pReportView->hide();
    ui->tbMeasReport->show();
    ui->tbMeasReport->setModel(pMeasReport);
    // Created on the first click and reused, since it is tied to pMeasReport, the one model this
    // table is given here.
    if (!pMeasDelegate)
        pMeasDelegate = new LaMeasRptItemDelegate(pMeasReport, this);
    ui->tbMeasReport->setItemDelegate(pMeasDelegate);
    ui->tbMeasReport->verticalHeader()->hide();
    for (int c = 0; c < pMeasReport->columnCount(); ++c)
        ui->tbMeasReport->setColumnWidth(
            c, pMeasReport->data(pMeasReport->index(0, c), Qt::SizeHintRole).toSize().width());
    iReportKind = 3;
    for (QAction *a : pDecodeRptMenu->actions())
        a->setChecked(false);
    UpdateReportControls(false, true);
}

void LaSubWindow::on_tbMeasReport_clicked(QModelIndex index)
{
    ui->tbMeasReport->edit(index);
}

// Turns a double-click into a waveform time. In the measurement report the clicked cell itself has
// the time, in the other reports column 0 of the row does. A cell without a time leaves the
// waveform where it is.
void LaSubWindow::onReportDoubleClicked(QModelIndex index)
{
    quint64 time = 0;
    bool ok = false;
    if (iReportKind == 3) {
        ok = LaReportRules::CellTime(index.model(), index.row(), index.column(), time);
    } else if (index.model()) {
        // The report view hands a window index: its row counts from the
        // window's first row.
        int row = index.row();
        // With FirstRow() at 1000, a click on window row 5 means row 1005 of the source model. An
        // index that already belongs to another model is used as it is.
        if (index.model() == pReportView->WindowModel())
            row += pReportView->WindowModel()->FirstRow();
        ok = LaReportRules::CellTime(pReportView->SourceModel(), row, 0, time);
    }
    if (!ok)
        return;
    // Must come before the emit: a directly connected receiver may call onReportWindowScrollTS
    // before emit returns, and -1 is how that slot knows the echo.
    i64LastReportTS = -1;
    emit UpdateDisplayTS(time);
}

// Moves the report to the row of a waveform time, the reverse of onReportDoubleClicked.
// i64LastReportTS holds the last time handled, so a repeated time costs no search, and -1 in it
// means that the next call is an echo.
void LaSubWindow::onReportWindowScrollTS(quint64 i64TimeStamp, bool fHighLightFocus)
{
    onZoomUpdate_Mask();
    if (i64LastReportTS == -1) {
        // The echo of a double-click: the report stays where it is.
        i64LastReportTS = qint64(i64TimeStamp);
        return;
    }
    QAbstractItemModel *model = pReportView->SourceModel();
    if (qint64(i64TimeStamp) == i64LastReportTS || !model)
        return;
    // With 100 rows the search covers 0 to 99. If no row is found the report stays put, but the
    // time is still remembered below.
    const int row = FindReportRowByTime(model, 0, model->rowCount() - 1, i64TimeStamp);
    if (row != -1)
        pReportView->ScrollBar()->setValue(row);
    i64LastReportTS = qint64(i64TimeStamp);
    if (fHighLightFocus && row != -1)
        pReportView->scrollTo(model->index(row, 0));
}

// Brings the buttons, the search fields and the view in line with the report on display. disable
// locks everything whatever the model; refreshFields also lets the search text and the column list
// change, so pass false to keep what the user entered.
void LaSubWindow::UpdateReportControls(bool disable, bool refreshFields)
{
    // A running save reads the report: nothing may change or save it again
    // until it has ended.
    disable = disable || fSaving;
    QAbstractItemModel *model = pReportView->SourceModel();
    // A forced disable counts as present, so that iReportCtrlState becomes 1. The next call
    // without a model is then not skipped by the test below and sets the state back to 0.
    const bool present = model || disable;
    if (disable) {
        ui->tbTransReport->setEnabled(false);
        pReportView->setEnabled(false);
        ui->pbDecodeRpt->setEnabled(false);
    } else {
        ui->tbTransReport->setEnabled(!pWaveformArea->Store()->IsEmpty());
        pReportView->setEnabled(true);
        ui->pbDecodeRpt->setEnabled(!pDecodeRptMenu->actions().isEmpty());
    }
    // No report and the controls are already in that state: nothing to redo. The three widgets
    // above are set before this, as they depend on the capture and the labels too.
    if (!present && iReportCtrlState == 0)
        return;
    iReportCtrlState = present ? 1 : 0;
    QWidget *const controls[] = {ui->cbSearchColSel, ui->lbSearch,     ui->edReportSearch, ui->tbSearchDown,
                                 ui->tbSearchUp,     ui->tbSaveReport, ui->tbMeasRpt};
    if (!model || disable) {
        if (refreshFields) {
            ui->cbSearchColSel->clear();
            ui->edReportSearch->setText(QString());
        }
        for (QWidget *w : controls)
            w->setEnabled(false);
        ui->tbRefresh->setEnabled(false);
        return;
    }
    if (refreshFields) {
        const QStringList entries = LaReportRules::SearchColumnEntries(model);
        QStringList items;
        for (int i = 0; i < ui->cbSearchColSel->count(); ++i)
            items << ui->cbSearchColSel->itemText(i);
        // Refilling the box would reset the chosen search column, so it is done only when the
        // columns really differ.
        if (items != entries) {
            ui->cbSearchColSel->clear();
            ui->cbSearchColSel->addItems(entries);
        }
    }
    for (QWidget *w : controls)
        w->setEnabled(true);
    ui->tbRefresh->setEnabled(!pTransRptMenu->actions().isEmpty());
}

// ------------------------------------------------------------ report save

void LaSubWindow::on_tbSaveReport_clicked()
{
    // The measurement report sits in its own table. For the others the source model is taken,
    // because the view itself may show only a window of its rows.
    QAbstractItemModel *model = iReportKind == 3 ? ui->tbMeasReport->model() : pReportView->SourceModel();
    auto *report = qobject_cast<ReportTable *>(model);
    if (!report || fSaving)
        return;
    stSaveOptions.lineCount = report->RowCount();
    stSaveOptions.columnCount = report->ColumnCount();
    stSaveOptions.columnSelectionOffered = iReportKind == 1;
    stSaveOptions.isTransitionReport = iReportKind == 1;
    stSaveOptions.rangeSelectionOffered = iReportKind != 3;
    if (stSaveOptions.lineCount == 0)
        return;
    // stSaveOptions outlives the dialog, so the format of the last accepted save shapes the
    // proposed name.
    stSaveOptions.fileName = LaReportRules::ProposedSaveName(strFilePath, fUntitled || PathNamesNoFolder(),
                                                             GetWorkingDirectory(), stSaveOptions.csv);
    stSaveOptions.cursorTable = reinterpret_cast<const quint8 *>(pWaveformArea->CursorInfo());
    stSaveOptions.rangeKind = 0;
    cPASaveCSV dialog(stSaveOptions, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    stSaveOptions = dialog.Options();
    // The file's format follows its name; the next proposal follows it too.
    stSaveOptions.csv = LaRptSaveThread::IsCsvName(stSaveOptions.fileName);
    StartReportSave();
}

// Starts the save with the options as they stand. It makes its own checks because it does not rely
// on the dialog having run; false means that no thread was started.
bool LaSubWindow::StartReportSave()
{
    QAbstractItemModel *model = iReportKind == 3 ? ui->tbMeasReport->model() : pReportView->SourceModel();
    auto *report = qobject_cast<ReportTable *>(model);
    if (!report || fSaving || stSaveOptions.fileName.isEmpty() || report->RowCount() == 0)
        return false;
    auto *thread = new LaRptSaveThread(this, iReportKind, report, stSaveOptions);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, &LaSubWindow::on_SaveThreadFinished);
    connect(thread, &QThread::finished, &tmSaveProgress, &QTimer::stop);
    // A QThread object belongs to the thread that created it, not to the one it runs, so this slot
    // is not held up by the writing.
    connect(&tmSaveProgress, &QTimer::timeout, thread, &LaRptSaveThread::on_UpdateProgress);
    connect(thread, &LaRptSaveThread::sig_UpdateSaveProgress, this, &LaSubWindow::onCaptureProgress);
    connect(thread, &LaRptSaveThread::sig_SaveFailed, this, &LaSubWindow::onReportSaveFailed);
    pSaveThread = thread;
    pToolBar->setEnabled(false);
    // Locks the report before the worker starts reading it. From the next line on, fSaving keeps
    // it locked even if something else calls UpdateReportControls(false, ...).
    UpdateReportControls(true, true);
    fSaving = true;
    thread->start(QThread::InheritPriority);
    tmSaveProgress.start(kSaveTickMs);
    return true;
}

// fSaving has to be cleared first, since UpdateReportControls would otherwise keep everything
// disabled. The thread object deletes itself after finished, so the pointer is dropped here.
void LaSubWindow::on_SaveThreadFinished()
{
    fSaving = false;
    pSaveThread = nullptr;
    pToolBar->setEnabled(true);
    UpdateReportControls(false, true);
}

void LaSubWindow::onReportSaveFailed(QString fileName, QString error)
{
    // Both texts go into one arg() call, which fills the places in a single pass. With chained
    // calls a file named "50%2.csv" would have its own "%2" replaced by the error.
    QMessageBox *box = OpenWarningBox(
        this, tr("Save Report"),
        tr("The report could not be saved to %1.\n%2").arg(QDir::toNativeSeparators(fileName), error));
    box->setObjectName(QStringLiteral("ReportSaveFailed"));
}

// ------------------------------------------------------------ report search

void LaSubWindow::on_tbSearchUp_clicked()
{
    StartReportSearch(true);
}

void LaSubWindow::on_tbSearchDown_clicked()
{
    StartReportSearch(false);
}

void LaSubWindow::on_edReportSearch_returnPressed()
{
    // Shift+Return searches towards row 0; the key then reaches the page,
    // which finds the search running.
    StartReportSearch(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

// Any edit takes away the miss colour, as the last result no longer applies to the new text.
void LaSubWindow::on_edReportSearch_textChanged(QString)
{
    ui->edReportSearch->setStyleSheet(QLatin1String(kSearchFocusStyle));
}

void LaSubWindow::StartReportSearch(bool fUp)
{
    if (fSearching || fSaving)
        return;
    QAbstractItemModel *model = pReportView->SourceModel();
    const QString text = ui->edReportSearch->text();
    // The first entry of the box is not a column: entry 0 gives -1, entry 3 gives column 2.
    const int filter = ui->cbSearchColSel->currentIndex() - 1;
    const QModelIndex current = pReportView->CurrentSourceIndex();
    const int columns = model ? model->columnCount() : 0;
    const int rows = model ? model->rowCount() : 0;
    // Without a current cell, row and column go in as -1, and SearchStart picks the starting point
    // from the direction and the table size.
    const LaReportRules::Cell start = LaReportRules::SearchStart(
        current.isValid() ? current.row() : -1, current.isValid() ? current.column() : -1, filter, columns, rows,
        fUp);
    if (text.isEmpty())
        return;
    // Blocks a second search until onSearchFinished clears it; Return and the two buttons all come
    // through here.
    fSearching = true;
    auto *thread = new LaSearchThread(this, iReportKind, qobject_cast<ReportTable *>(model), start.row, text, fUp,
                                      filter, start.column);
    // sigFinished carries the result, while QThread::finished marks the end of the thread itself.
    // The object may be deleted only after the latter.
    connect(thread, &LaSearchThread::sigFinished, this, &LaSubWindow::onSearchFinished);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, &tmSearchProgress, &QTimer::stop);
    connect(this, &LaSubWindow::sigStopSearchThread, thread, &LaSearchThread::onForceStop);
    connect(thread, &LaSearchThread::sig_UpdateSearchProgress, this, &LaSubWindow::onCaptureProgress);
    connect(&tmSearchProgress, &QTimer::timeout, thread, &LaSearchThread::onUpdateProgressTimer);
    pSearchThread = thread;
    thread->start(QThread::InheritPriority);
    tmSearchProgress.start(kSearchTickMs);
    // The worker searches for the text it was given, so the field must not show a different one
    // meanwhile.
    ui->edReportSearch->setReadOnly(true);
    ui->edReportSearch->setStyleSheet(QLatin1String(kSearchRunningStyle));
}

void LaSubWindow::onSearchFinished(int iRow, int iCol)
{
    fSearching = false;
    ui->edReportSearch->setReadOnly(false);
    // A stopped search says nothing about a match, so it is sorted out before the test for a miss.
    if (iRow == LaSearchThread::Stopped)
        return;
    if (iRow < 0) {
        ui->edReportSearch->setStyleSheet(QLatin1String(kSearchMissStyle));
        return;
    }
    ui->edReportSearch->setStyleSheet(QLatin1String(kSearchFocusStyle));
    // A hit without a column is shown at the start of its row: (12, -1) scrolls to row 12, column
    // 0.
    if (QAbstractItemModel *model = pReportView->SourceModel())
        pReportView->scrollTo(model->index(iRow, iCol < 0 ? 0 : iCol));
}

// Returns only when both workers have ended, so the caller can then delete the models they read.
void LaSubWindow::EndReportJobs()
{
    // A search stops between rows; a save stops too (its file is dropped,
    // an older one of that name stays): the models go with the page.
    emit sigStopSearchThread();
    if (pSearchThread) {
        // Destroying a QThread that is still running aborts the program, hence the wait. A
        // deleteLater already posted does no harm, because the destructor removes the object's
        // pending events.
        pSearchThread->wait();
        delete pSearchThread;
    }
    if (pSaveThread) {
        pSaveThread->RequestStop();
        pSaveThread->wait();
        delete pSaveThread;
    }
    // The slots that normally clear these flags depend on signals from the workers, which may
    // still be queued at this point.
    fSearching = fSaving = false;
}
