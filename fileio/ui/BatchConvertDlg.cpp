/*
 * Lets the user gather waveform files, choose report options and run the conversion on a worker
 * thread. The widgets are read once into a BatchSettings when a run starts, and the worker gets
 * that snapshot. m_worker is the dialog's running flag: while it is set, the start button acts as
 * Stop, closing is refused and onUpdateUI leaves the controls alone. A timer asks the worker for
 * progress, which comes back through queued signals, and errors collect in m_errors until the run
 * has finished.
 */
#include "fileio/ui/BatchConvertDlg.h"

#include "app/core/RecentFileLists.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace BatchDialogTexts {

const char kDefaultSeparator[] = "//========%FileName%";
// These keys are used both to read the recent lists at start and to save to them when a run
// begins, so both places must use the same ones.
const char kOutputDirKey[] = "BatchOutputDir";
const char kTemplateKey[] = "BatchTemplateFile";

QString FileFilter()
{
    return QStringLiteral("%1 files (*%2 | *.LAW)")
        .arg(QStringLiteral("Wavecrafter 3000 series"), QStringLiteral(".VKW"));
}

} // namespace BatchDialogTexts

BatchConvertDlg::BatchConvertDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Batch Report Save Dialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Must come first: the recent lists and onUpdateUI below work on the widgets it creates.
    BuildControls();

    m_timer = new QTimer(this);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &BatchConvertDlg::onProgressTimer);

    // Adding to an empty combo box selects its first item, so the first remembered entry becomes
    // the starting text of each box.
    QStringList recent;
    ReadRecentList(QLatin1String(BatchDialogTexts::kOutputDirKey), recent);
    cbOutputDir->addItems(recent);
    // The list is reused, and clearing it keeps output folders out of the template choices.
    recent.clear();
    ReadRecentList(QLatin1String(BatchDialogTexts::kTemplateKey), recent);
    cbTemplateFile->addItems(recent);
    onUpdateUI();
}

BatchConvertDlg::~BatchConvertDlg()
{
    // A run still going ends after its label; its thread is waited for.
    if (m_worker) {
        // The order matters. Cutting the signals first keeps on_BatchFinished from being called on
        // a dialog that is being destroyed, and the thread must have ended before its object is
        // deleted. The wait blocks the calling thread until then.
        m_worker->disconnect(this);
        m_worker->RequestStop();
        m_worker->wait();
        delete m_worker.data();
    }
}

void BatchConvertDlg::BuildControls()
{
    auto *top = new QVBoxLayout(this);

    auto *files = new QHBoxLayout;
    listFile = new QListWidget(this);
    listFile->setObjectName(QStringLiteral("listFile"));
    files->addWidget(listFile, 1);
    auto *fileButtons = new QVBoxLayout;
    // The pointer is taken by reference, so each call fills the member passed to it and adds the
    // button to the column in call order.
    const auto button = [this, fileButtons](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        fileButtons->addWidget(b);
    };
    button(bnSelDir, "bnSelDir", tr("Select Directory"));
    button(bnSelFile, "bnSelFile", tr("Select File(s)"));
    button(bnRemoveSel, "bnRemoveSel", tr("Remove Selected"));
    button(bnMoveUp, "bnMoveUp", tr("Move Up"));
    button(bnMoveDown, "bnMoveDown", tr("Move Down"));
    fileButtons->addStretch(1);
    files->addLayout(fileButtons);
    top->addLayout(files, 1);

    auto *output = new QHBoxLayout;
    output->addWidget(new QLabel(tr("Report Output Directory"), this));
    cbOutputDir = new QComboBox(this);
    cbOutputDir->setObjectName(QStringLiteral("cbOutputDir"));
    cbOutputDir->setEditable(true);
    output->addWidget(cbOutputDir, 1);
    bnSelOutputDir = new QToolButton(this);
    bnSelOutputDir->setObjectName(QStringLiteral("bnSelOutputDir"));
    bnSelOutputDir->setText(QStringLiteral("..."));
    output->addWidget(bnSelOutputDir);
    top->addLayout(output);

    gbOption = new QGroupBox(tr("Report Save Options"), this);
    gbOption->setObjectName(QStringLiteral("gbOption"));
    auto *grid = new QGridLayout(gbOption);
    auto *ext = new QHBoxLayout;
    ext->addWidget(new QLabel(tr("File Ext.:"), gbOption));
    // Radio buttons with the same parent exclude one another. The extension pair gets its own
    // parent widget, and so does the settings pair below; in one shared parent, choosing .TXT
    // would uncheck the decode settings choice.
    auto *extGroup = new QWidget(gbOption);
    auto *extRow = new QHBoxLayout(extGroup);
    extRow->setContentsMargins(0, 0, 0, 0);
    raFileExtCsv = new QRadioButton(QStringLiteral(".CSV"), extGroup);
    raFileExtCsv->setObjectName(QStringLiteral("raFileExtCsv"));
    raFileExtTxt = new QRadioButton(QStringLiteral(".TXT"), extGroup);
    raFileExtTxt->setObjectName(QStringLiteral("raFileExtTxt"));
    raFileExtCsv->setChecked(true);
    extRow->addWidget(raFileExtCsv);
    extRow->addWidget(raFileExtTxt);
    ext->addWidget(extGroup);
    ext->addStretch(1);
    grid->addLayout(ext, 0, 0, 1, 3);

    auto *settingsGroup = new QWidget(gbOption);
    auto *settingsRows = new QGridLayout(settingsGroup);
    settingsRows->setContentsMargins(0, 0, 0, 0);
    raUseOwnSetting =
        new QRadioButton(tr("Save decode report using file native decode settings"), settingsGroup);
    raUseOwnSetting->setObjectName(QStringLiteral("raUseOwnSetting"));
    raUseOwnSetting->setChecked(true);
    raUseTemplate =
        new QRadioButton(tr("Save decode report using template file decode settings"), settingsGroup);
    raUseTemplate->setObjectName(QStringLiteral("raUseTemplate"));
    cbTemplateFile = new QComboBox(settingsGroup);
    cbTemplateFile->setObjectName(QStringLiteral("cbTemplateFile"));
    cbTemplateFile->setEditable(true);
    bnSelTemplateFile = new QToolButton(settingsGroup);
    bnSelTemplateFile->setObjectName(QStringLiteral("bnSelTemplateFile"));
    bnSelTemplateFile->setText(QStringLiteral("..."));
    settingsRows->addWidget(raUseOwnSetting, 0, 0, 1, 3);
    settingsRows->addWidget(raUseTemplate, 1, 0, 1, 3);
    settingsRows->addWidget(cbTemplateFile, 2, 1);
    settingsRows->addWidget(bnSelTemplateFile, 2, 2);
    // Column 0 stays empty in the template row, which indents the file box under its radio button.
    settingsRows->setColumnMinimumWidth(0, 20);
    settingsRows->setColumnStretch(1, 1);
    grid->addWidget(settingsGroup, 1, 0, 1, 3);

    ckOneFile = new QCheckBox(tr("Save all reports in 1 file"), gbOption);
    ckOneFile->setObjectName(QStringLiteral("ckOneFile"));
    grid->addWidget(ckOneFile, 2, 0, 1, 3);
    lbFileSeparate = new QLabel(tr("File Separate by"), gbOption);
    lbFileSeparate->setObjectName(QStringLiteral("lbFileSeparate"));
    edFileSeperator = new QLineEdit(QLatin1String(BatchDialogTexts::kDefaultSeparator), gbOption);
    edFileSeperator->setObjectName(QStringLiteral("edFileSeperator"));
    bnAddSepSyntax = new QToolButton(gbOption);
    bnAddSepSyntax->setObjectName(QStringLiteral("bnAddSepSyntax"));
    bnAddSepSyntax->setText(QStringLiteral("+"));
    bnAddSepSyntax->setPopupMode(QToolButton::InstantPopup);
    auto *syntax = new QMenu(bnAddSepSyntax);
    // The data is a backslash and the letter n, two characters, because the separator is edited on
    // a single line.
    syntax->addAction(tr("Add New Line (\\n)"))->setData(QStringLiteral("\\n"));
    syntax->addAction(tr("Add File Name (%FileName%)"))->setData(QStringLiteral("%FileName%"));
    bnAddSepSyntax->setMenu(syntax);
    connect(syntax, &QMenu::triggered, this, &BatchConvertDlg::on_AddFileSepActionClicked);
    auto *separator = new QHBoxLayout;
    separator->addSpacing(20);
    separator->addWidget(lbFileSeparate);
    separator->addWidget(edFileSeperator, 1);
    separator->addWidget(bnAddSepSyntax);
    grid->addLayout(separator, 3, 0, 1, 3);
    ckSaveTimeCol = new QCheckBox(tr("Save Timestamp Information"), gbOption);
    ckSaveTimeCol->setObjectName(QStringLiteral("ckSaveTimeCol"));
    ckSaveTimeCol->setChecked(true);
    ckSaveHeader = new QCheckBox(tr("Save Header Information"), gbOption);
    ckSaveHeader->setObjectName(QStringLiteral("ckSaveHeader"));
    ckSaveHeader->setChecked(true);
    grid->addWidget(ckSaveTimeCol, 4, 0, 1, 3);
    grid->addWidget(ckSaveHeader, 5, 0, 1, 3);
    top->addWidget(gbOption);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // The bar counts hundredths of a percent, so on_UpdateProgress multiplies by 100.
    progressBar->setRange(0, 10000);
    progressBar->setValue(0);
    progressBar->setFormat(QString());
    progressBar->setTextVisible(true);
    top->addWidget(progressBar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bnOK = new QPushButton(tr("Start Convert"), this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnCancel = new QPushButton(tr("Close"), this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    // Otherwise pressing Enter in one of the edit fields could trigger these two buttons.
    bnOK->setAutoDefault(false);
    bnCancel->setAutoDefault(false);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    top->addLayout(buttons);

    connect(bnSelDir, &QPushButton::clicked, this, &BatchConvertDlg::on_bnSelDir_clicked);
    connect(bnSelFile, &QPushButton::clicked, this, &BatchConvertDlg::on_bnSelFile_clicked);
    connect(bnRemoveSel, &QPushButton::clicked, this, &BatchConvertDlg::on_bnRemoveSel_clicked);
    connect(bnMoveUp, &QPushButton::clicked, this, &BatchConvertDlg::on_bnMoveUp_clicked);
    connect(bnMoveDown, &QPushButton::clicked, this, &BatchConvertDlg::on_bnMoveDown_clicked);
    connect(bnSelOutputDir, &QToolButton::clicked, this, &BatchConvertDlg::on_bnSelOutputDir_clicked);
    connect(bnSelTemplateFile, &QToolButton::clicked, this, &BatchConvertDlg::on_bnSelTemplateFile_clicked);
    connect(bnOK, &QPushButton::clicked, this, &BatchConvertDlg::on_bnOK_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &BatchConvertDlg::on_bnCancel_clicked);
    connect(listFile, &QListWidget::currentRowChanged, this, &BatchConvertDlg::on_listFile_currentRowChanged);
    // clicked is sent for user clicks and not for setChecked, so code that sets one of these
    // buttons itself must call onUpdateUI afterwards. The casts give the list one common element
    // type.
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(raFileExtCsv), static_cast<QAbstractButton *>(raFileExtTxt),
          static_cast<QAbstractButton *>(raUseOwnSetting), static_cast<QAbstractButton *>(raUseTemplate),
          static_cast<QAbstractButton *>(ckOneFile)})
        connect(b, &QAbstractButton::clicked, this, &BatchConvertDlg::onUpdateUI);
    resize(640, 560);
}

void BatchConvertDlg::AddFiles(const QStringList &files)
{
    for (const QString &file : files) {
        // Passing the list as parent appends the item and hands over its ownership. Paths already
        // in the list are added again.
        auto *item = new QListWidgetItem(file, listFile);
        item->setToolTip(file);
    }
    onUpdateUI();
}

// Copies the widget state into a plain value, so the worker has no need to touch widgets from its
// thread. The files keep the order shown in the list, which is what the move buttons change.
BatchSettings BatchConvertDlg::Settings() const
{
    BatchSettings settings;
    for (int i = 0; i < listFile->count(); ++i)
        settings.files << listFile->item(i)->text();
    settings.separator = edFileSeperator->text();
    settings.templateFile = cbTemplateFile->currentText();
    settings.outputDir = cbOutputDir->currentText();
    // "D:/out" becomes "D:/out/", while a text that already ends in a slash stays as it is.
    if (!settings.outputDir.endsWith(QLatin1Char('/')))
        settings.outputDir += QLatin1Char('/');
    settings.oneFile = ckOneFile->isChecked();
    settings.saveTimeColumn = ckSaveTimeCol->isChecked();
    settings.saveHeader = ckSaveHeader->isChecked();
    // The template path is filled in above whether or not it is wanted; this flag tells which
    // decode settings were chosen.
    settings.useTemplate = raUseTemplate->isChecked();
    settings.csv = raFileExtCsv->isChecked();
    return settings;
}

void BatchConvertDlg::on_bnSelDir_clicked()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, QString(), QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    QStringList files;
    // QDir matches name filters without regard to case by default, so "*.law" also finds ".LAW".
    // Subfolders are not searched.
    for (const QString &name : dir.entryList({QStringLiteral("*.VKW"), QStringLiteral("*.law")}, QDir::Files))
        files << dir.absolutePath() + QLatin1Char('/') + name;
    // The chosen folder serves as the output folder only while none is entered; a user's own entry
    // is kept.
    if (cbOutputDir->currentText().isEmpty())
        cbOutputDir->setEditText(folder);
    AddFiles(files);
}

void BatchConvertDlg::on_bnSelFile_clicked()
{
    // A cancelled dialog returns an empty list, and AddFiles then adds nothing.
    AddFiles(QFileDialog::getOpenFileNames(this, tr("Open File"), QStringLiteral("."),
                                           BatchDialogTexts::FileFilter()));
}

void BatchConvertDlg::on_bnRemoveSel_clicked()
{
    // Deleting an item also takes it out of its list. With no current item the pointer is null and
    // the delete does nothing.
    delete listFile->currentItem();
    onUpdateUI();
}

// Moves the current item by step rows, -1 for up and 1 for down. Without a current row, or when
// the target lies outside the list, nothing happens: in a list of three, row 2 cannot move to 3.
void BatchConvertDlg::MoveCurrent(int step)
{
    const int row = listFile->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= listFile->count())
        return;
    // takeItem hands the item to the caller and insertItem gives it back. The target index counts
    // in the shortened list: moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A,
    // C.
    QListWidgetItem *item = listFile->takeItem(row);
    listFile->insertItem(to, item);
    // Taking the item out moved the current row elsewhere; selecting it again lets repeated clicks
    // carry the same file along.
    listFile->setCurrentRow(to);
    listFile->setFocus();
    onUpdateUI();
}

void BatchConvertDlg::on_bnMoveUp_clicked()
{
    MoveCurrent(-1);
}

void BatchConvertDlg::on_bnMoveDown_clicked()
{
    MoveCurrent(1);
}

void BatchConvertDlg::on_bnSelOutputDir_clicked()
{
    cbOutputDir->setEditText(
        QFileDialog::getExistingDirectory(this, QString(), QString(), QFileDialog::ShowDirsOnly));
}

void BatchConvertDlg::on_bnSelTemplateFile_clicked()
{
    cbTemplateFile->setEditText(QFileDialog::getOpenFileName(
        this, tr("Open Template File"), QStringLiteral("."), BatchDialogTexts::FileFilter()));
    onUpdateUI();
}

void BatchConvertDlg::on_bnOK_clicked()
{
    if (m_worker) {
        // Stop: the run ends after the label being decoded; one request.
        m_worker->RequestStop();
        // Stays disabled until on_BatchFinished restores the buttons through SetRunningLook.
        bnOK->setEnabled(false);
        return;
    }
    const QString outputDir = cbOutputDir->currentText();
    if (!outputDir.isEmpty())
        SaveRecentList(QLatin1String(BatchDialogTexts::kOutputDirKey), outputDir);
    const QString templateFile = cbTemplateFile->currentText();
    if (!templateFile.isEmpty())
        SaveRecentList(QLatin1String(BatchDialogTexts::kTemplateKey), templateFile);
    // Messages from an earlier run must not appear in this run's error box.
    m_errors.clear();
    SetRunningLook(true);

    // Settings still reads correctly here, because disabled widgets keep their text and check
    // state.
    auto *worker = new BatchConvertThread(Settings());
    m_worker = worker;
    // All connections are made before start, so that even a very short run cannot finish
    // unnoticed. The worker object deletes itself through the event loop once its thread has
    // ended.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, &BatchConvertDlg::on_BatchFinished);
    connect(worker, &QThread::finished, m_timer, &QTimer::stop);
    // Queued delivery runs the dialog's slots in the dialog's own thread, the only one that may
    // change widgets.
    connect(worker, &BatchConvertThread::sig_UpdateProgress, this, &BatchConvertDlg::on_UpdateProgress,
            Qt::QueuedConnection);
    connect(worker, &BatchConvertThread::sig_Error, this, &BatchConvertDlg::on_Error, Qt::QueuedConnection);
    connect(this, &BatchConvertDlg::sig_RequestProgressUpdate, worker,
            &BatchConvertThread::onRequestProgressUpdate, Qt::QueuedConnection);
    worker->start(QThread::InheritPriority);
    m_timer->start(200);
}

void BatchConvertDlg::on_bnCancel_clicked()
{
    reject();
}

// The Close button, the Escape key and the window's close box all arrive here in a QDialog, so
// this one check covers them. The request is dropped during a run, not remembered for its end.
void BatchConvertDlg::reject()
{
    // Closing waits for the run to end ("Stop" ends it).
    if (m_worker)
        return;
    QDialog::reject();
}

void BatchConvertDlg::SetRunningLook(bool running)
{
    // The search takes in nested widgets as well, so new controls are covered without being
    // listed. The start button is left out because it serves as Stop during a run.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w != bnOK && w != progressBar && !qobject_cast<QMenu *>(w))
            w->setEnabled(!running);
    }
    // Needed after a stop request, which disabled the button.
    bnOK->setEnabled(true);
    bnOK->setText(running ? tr("Stop") : tr("Start Convert"));
    // The loop enabled everything, including controls that the chosen options rule out; onUpdateUI
    // disables those again.
    if (!running)
        onUpdateUI();
}

void BatchConvertDlg::on_BatchFinished()
{
    // Cleared before SetRunningLook, because onUpdateUI returns at once while a worker is set and
    // the controls would not get their proper state. It also lets the dialog close again.
    m_worker = nullptr;
    SetRunningLook(false);
    if (m_errors.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, tr("Error While Saving Reports..."), m_errors,
                    QMessageBox::NoButton, this);
    QPushButton *ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
    ok->setFont(QFont(QStringLiteral("Arial"), 9));
    ok->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
    box.exec();
}

void BatchConvertDlg::onProgressTimer()
{
    // Only asks for news; the display changes when on_UpdateProgress receives the answer.
    emit sig_RequestProgressUpdate();
}

void BatchConvertDlg::on_UpdateProgress(int fileIndex, int stage, int labelIndex, int labelCount,
                                        double percent)
{
    // The total can be read from the list because the list is disabled during a run and keeps its
    // length.
    QString text = tr("File") + QStringLiteral(" %1/%2 -").arg(fileIndex).arg(listFile->count());
    // Label 2 of 5 at 37.5 percent gives " (2/5)...37.50%".
    const QString labels =
        QStringLiteral(" (%1/%2)...%3%").arg(labelIndex).arg(labelCount).arg(percent, 0, 'f', 2);
    switch (stage) {
    case BatchConvertThread::StageLoading:
        text += tr("Loading File") + QStringLiteral("...%1%").arg(percent, 0, 'f', 2);
        break;
    case BatchConvertThread::StageDecoding:
        text += tr("Processing Decode") + labels;
        break;
    case BatchConvertThread::StageSaving:
        text += tr("Saving Decode Report") + labels;
        break;
    default:
        text += tr("Finished") + QStringLiteral("!");
        break;
    }
    // QProgressBar replaces %p, %v and %m in its format. The percent sign here stands last, so it
    // is shown as it is.
    progressBar->setFormat(text);
    // 37.5 percent sets the bar to 3750 of 10000.
    progressBar->setValue(int(percent * 100));
}

void BatchConvertDlg::onUpdateUI()
{
    // During a run SetRunningLook has disabled the controls, and a late signal must not enable
    // some of them again.
    if (m_worker)
        return;
    const int row = listFile->currentRow();
    const int count = listFile->count();
    // The first row cannot go up and the last cannot go down. MoveCurrent checks the range itself
    // and does not rely on these states.
    bnMoveUp->setEnabled(count > 0 && row > 0);
    bnMoveDown->setEnabled(count > 0 && row != count - 1);
    const bool templ = raUseTemplate->isChecked();
    cbTemplateFile->setEnabled(templ);
    bnSelTemplateFile->setEnabled(templ);
    // The separator is offered only when all reports go into one file.
    const bool one = ckOneFile->isChecked();
    edFileSeperator->setEnabled(one);
    bnAddSepSyntax->setEnabled(one);
    lbFileSeparate->setEnabled(one);
}

void BatchConvertDlg::on_listFile_currentRowChanged(int)
{
    // The new row number is not needed, as onUpdateUI reads the current row itself.
    onUpdateUI();
}

void BatchConvertDlg::on_AddFileSepActionClicked(QAction *action)
{
    // The piece stored with the menu entry goes to the end of the text, wherever the cursor
    // stands.
    edFileSeperator->setText(edFileSeperator->text() + action->data().toString());
}

void BatchConvertDlg::on_Error(int code, QString file)
{
    // Gathered instead of shown at once, so a failing file does not hold up the run with a message
    // box; on_BatchFinished shows them together.
    m_errors += BatchConvertThread::ErrorText(code, file);
}
