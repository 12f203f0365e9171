/*
 * Lets the user choose how and where a page is saved, with one constructor for an LA page and one
 * for a PA page. Each fills its widgets and then calls Init, which offers the stored choices, sets
 * m_ready and does the first refresh; until m_ready is set the change slots do nothing. While the
 * dialog is open the widgets hold the choices. Only OK copies them into the members that Option
 * and the getters read, and stores them for the next time.
 */
#include "waveform/ui/SaveAsSettingDlg.h"

#include "ui_SaveAsSettingDlg.h"

#include "app/kit/AppResources.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The width of the folder box, in characters of its font.
constexpr int kPathCharacters = 48;

// True only when the restore button was clicked; leaving the box with Escape counts as choosing
// the defaults.
bool askRestoreBox(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, SaveAsSettingDlg::tr("Restore Last Save Settings?"),
                    SaveAsSettingDlg::tr("Do you want to restore last save settings?"), QMessageBox::NoButton,
                    parent);
    QPushButton *restore =
        box.addButton(SaveAsSettingDlg::tr("Restore Last Save Settings"), QMessageBox::AcceptRole);
    QPushButton *defaults =
        box.addButton(SaveAsSettingDlg::tr("Use Default Settings"), QMessageBox::RejectRole);
    restore->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
    defaults->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_DEFAULT.png")));
    const QFont font(QStringLiteral("Arial"), 9);
    restore->setFont(font);
    defaults->setFont(font);
    box.exec();
    return box.clickedButton() == restore;
}

} // namespace

SaveAsSettingDlg::SaveAsSettingDlg(const quint8 cursorShown[26], const QString &defaultPath, QWidget *parent,
                                   Services services)
    : QDialog(parent), m_ui(std::make_unique<Ui::SaveAsSettingDlg>()), m_paPage(false),
      m_defaultPath(defaultPath), m_services(std::move(services))
{
    initAppResources();
    // setupUi connects the on_ slots by name, so the first addItem below already calls
    // on_cbFileType_currentIndexChanged. m_ready is still false then, which keeps the slot from
    // working on a half-built dialog.
    m_ui->setupUi(this);
    m_ui->cbFileType->addItem(tr("Wavecrafter files (*.VKW)"));
    m_ui->cbFileType->addItem(QStringLiteral("Transitional Text File (.txt)"));
    m_ui->cbFileType->addItem(QStringLiteral("Text File (.txt)"));
    m_ui->edRangeStart->hide();
    m_ui->edRangeEnd->hide();
    // The item data is the range value, not the index. 0 means the buffer's start in one box and
    // its end in the other; a cursor is given by the code of its letter.
    m_ui->cbRangeStart->addItem(tr("Buffer Start"), 0);
    m_ui->cbRangeEnd->addItem(tr("Buffer End"), 0);
    for (int k = 0; k < 26; ++k) {
        if (!cursorShown[k])
            continue;
        // With only cursors A and C shown, each box has three entries, and index 2 is cursor C
        // with the data 67.
        const QChar letter(char('A' + k));
        const QString text = tr("Cursor") + QLatin1Char(' ') + letter;
        m_ui->cbRangeStart->addItem(text, 'A' + k);
        m_ui->cbRangeEnd->addItem(text, 'A' + k);
    }
    m_ui->ckIncludeHeader->setChecked(true);
    m_ui->ckIncludeTime->setChecked(true);
    m_ui->ckUseTimeS->setChecked(false);
    Init();
}

SaveAsSettingDlg::SaveAsSettingDlg(int recordCount, const QString &defaultPath, QWidget *parent,
                                   Services services)
    : QDialog(parent), m_ui(std::make_unique<Ui::SaveAsSettingDlg>()), m_paPage(true),
      m_recordCount(recordCount), m_defaultPath(defaultPath), m_services(std::move(services))
{
    initAppResources();
    m_ui->setupUi(this);
    m_ui->cbFileType->addItem(tr("Wavecrafter files (*.VKW)"));
    // Rows count from 1 here, and the edits open on the whole range.
    m_ui->edRangeStart->setText(QStringLiteral("1"));
    m_ui->edRangeEnd->setText(QString::number(recordCount));
    m_ui->cbRangeStart->hide();
    m_ui->cbRangeEnd->hide();
    m_ui->wdSaveOption->hide();
    m_ui->ckUseTimeS->hide();
    Init();
}

SaveAsSettingDlg::~SaveAsSettingDlg() = default;

void SaveAsSettingDlg::Init()
{
    // The folder box is as wide as its room, not as its longest recent path:
    // otherwise every save with a longer path widened the dialog.
    m_ui->cbFileDir->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_ui->cbFileDir->setMinimumContentsLength(kPathCharacters);
    m_settingsFile = m_services.settingsFile.isEmpty() ? SaveAsSettings::SettingsFilePath(m_paPage)
                                                       : m_services.settingsFile;
    // Done while m_ready is still false: the boxes it changes would otherwise each start a
    // refresh. The two calls below then do that work once, for the final choices.
    RestoreLastSettings();
    m_ready = true;
    FillRecentPaths();
    UpdateEstimate();
}

SaveAsSettings::State SaveAsSettingDlg::CurrentState() const
{
    SaveAsSettings::State s;
    s.fileType = m_ui->cbFileType->currentIndex();
    s.rangeStartIndex = m_ui->cbRangeStart->currentIndex();
    s.rangeEndIndex = m_ui->cbRangeEnd->currentIndex();
    s.includeHeader = m_ui->ckIncludeHeader->isChecked();
    s.includeTime = m_ui->ckIncludeTime->isChecked();
    s.useSeconds = m_ui->ckUseTimeS->isChecked();
    return s;
}

void SaveAsSettingDlg::ApplyState(const SaveAsSettings::State &state)
{
    // Indexes the boxes do not have (fewer cursors shown now) leave the box as it is.
    if (state.fileType >= 0 && state.fileType < m_ui->cbFileType->count())
        m_ui->cbFileType->setCurrentIndex(state.fileType);
    if (state.rangeStartIndex >= 0 && state.rangeStartIndex < m_ui->cbRangeStart->count())
        m_ui->cbRangeStart->setCurrentIndex(state.rangeStartIndex);
    if (state.rangeEndIndex >= 0 && state.rangeEndIndex < m_ui->cbRangeEnd->count())
        m_ui->cbRangeEnd->setCurrentIndex(state.rangeEndIndex);
    m_ui->ckIncludeHeader->setChecked(state.includeHeader);
    m_ui->ckIncludeTime->setChecked(state.includeTime);
    m_ui->ckUseTimeS->setChecked(state.useSeconds);
}

void SaveAsSettingDlg::RestoreLastSettings()
{
    // A protocol-analyzer page offers one file type and a range of its own
    // rows: no stored choice of it is worth a question.
    if (m_paPage)
        return;
    SaveAsSettings::State stored;
    if (!SaveAsSettings::Load(m_settingsFile, stored))
        return;
    // The constructor has set the defaults by now, so this compares the stored choices with them.
    // When both are equal, restoring would change nothing and the question is spared.
    if (stored == CurrentState())
        return;
    const bool restore = m_services.askRestore ? m_services.askRestore() : askRestoreBox(this);
    if (restore)
        ApplyState(stored);
}

void SaveAsSettingDlg::FillRecentPaths()
{
    // Clearing the box would lose the path typed so far, and filling an empty box selects its
    // first entry. The text is therefore kept and put back at the end.
    const QString kept = m_ui->cbFileDir->currentText();
    // Blocks the text changes made on the way, which would each run UpdateEstimate. The final
    // setEditText is blocked too, so callers run UpdateEstimate themselves afterwards.
    const QSignalBlocker block(m_ui->cbFileDir);
    m_ui->cbFileDir->clear();
    if (m_services.readRecent)
        m_ui->cbFileDir->addItems(
            m_services.readRecent(SaveAsSettings::RecentListKey(m_ui->cbFileType->currentIndex())));
    m_ui->cbFileDir->setEditText(kept);
}

void SaveAsSettingDlg::UpdateEstimate()
{
    // Stays empty, and so hides both labels, on a PA page, for a page file, without an estimate
    // callback, or when EstimateText has nothing to say.
    QString text;
    if (!m_paPage) {
        const int type = m_ui->cbFileType->currentIndex();
        m_ui->wdSaveOption->setVisible(type != SAVE_AS_OPTION::PageFile);
        if (type != SAVE_AS_OPTION::PageFile && m_services.estimate)
            text = SaveAsSettings::EstimateText(m_services.estimate(
                type, m_ui->cbRangeStart->currentData().toInt(), m_ui->cbRangeEnd->currentData().toInt()));
    }
    m_ui->lbEstSize->setText(text);
    m_ui->lbEstSize->setVisible(!text.isEmpty());
    m_ui->lbEstSizeTitle->setVisible(!text.isEmpty());
    // OK needs a path. Each change of the folder text comes through here, so the button follows
    // the typing.
    m_ui->bnOK->setEnabled(!m_ui->cbFileDir->currentText().isEmpty());
}

void SaveAsSettingDlg::on_bnBrowse_clicked()
{
    const int type = m_paPage ? 0 : m_ui->cbFileType->currentIndex();
    const QString filter =
        type == SAVE_AS_OPTION::PageFile ? tr("Wavecrafter files (*.VKW)") : m_ui->cbFileType->currentText();
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save file"), SaveAsSettings::BrowseStartPath(m_defaultPath, type), filter);
    // A cancelled dialog returns an empty path and leaves the text in the box alone.
    if (!path.isEmpty())
        m_ui->cbFileDir->setEditText(path);
    UpdateEstimate();
}

void SaveAsSettingDlg::on_bnOK_clicked()
{
    // Set first, because completing the path and choosing the recent list below both depend on the
    // type.
    m_fileType = m_ui->cbFileType->currentIndex();
    if (m_paPage) {
        // PacketRange turns the two typed texts into numbers and writes them to the last two
        // arguments.
        SaveAsSettings::PacketRange(m_ui->edRangeStart->text(), m_ui->edRangeEnd->text(), m_rangeStart,
                                    m_rangeEnd);
    } else {
        m_rangeStart = m_ui->cbRangeStart->currentData().toInt();
        m_rangeEnd = m_ui->cbRangeEnd->currentData().toInt();
    }
    m_includeHeader = m_ui->ckIncludeHeader->isChecked();
    m_includeTime = m_ui->ckIncludeTime->isChecked();
    m_useSeconds = m_ui->ckUseTimeS->isChecked();
    // The completed path, not the typed text, is what the caller gets and what joins the recent
    // list.
    m_chosenPath = SaveAsSettings::CompletePath(m_ui->cbFileDir->currentText(), m_fileType);
    SaveAsSettings::Store(m_settingsFile, CurrentState());
    if (m_services.saveRecent)
        m_services.saveRecent(SaveAsSettings::RecentListKey(m_fileType), m_chosenPath);
    accept();
}

void SaveAsSettingDlg::on_bnCancel_clicked()
{
    reject();
}

void SaveAsSettingDlg::on_cbFileType_currentIndexChanged(int)
{
    if (!m_ready)
        return;
    // Each file type has its own recent list, so the list is exchanged while the typed path stays.
    FillRecentPaths();
    UpdateEstimate();
}

void SaveAsSettingDlg::on_cbRangeStart_currentIndexChanged(int)
{
    if (m_ready)
        UpdateEstimate();
}

void SaveAsSettingDlg::on_cbRangeEnd_currentIndexChanged(int)
{
    if (m_ready)
        UpdateEstimate();
}

void SaveAsSettingDlg::on_cbFileDir_currentTextChanged(const QString &)
{
    if (m_ready)
        UpdateEstimate();
}

// Reads the members and not the widgets, so it describes the last OK. Before one, the path is
// empty and the file type is 0.
SAVE_AS_OPTION SaveAsSettingDlg::Option() const
{
    SAVE_AS_OPTION o;
    o.path = m_chosenPath;
    o.fileType = m_fileType;
    o.rangeStart = m_rangeStart;
    o.rangeEnd = m_rangeEnd;
    // Each ticked box adds its own flag; with the header and time boxes ticked and seconds off,
    // the value is IncludeHeader | IncludeTimeColumn.
    o.flags = (m_includeHeader ? SAVE_AS_OPTION::IncludeHeader : 0) |
              (m_includeTime ? SAVE_AS_OPTION::IncludeTimeColumn : 0) |
              (m_useSeconds ? SAVE_AS_OPTION::UseSeconds : 0);
    return o;
}
