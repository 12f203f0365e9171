/*
 * Lets the user choose the working directory, with the local drives and their free space listed
 * beside it. The path field is the state the handlers share: the buttons change it and refresh the
 * Temp label, and OK copies it out and creates the folder. System access goes through replaceable
 * hooks that get defaults when the dialog is built. SelectWorkingDirectory runs the dialog and,
 * for the initial choice, also writes the result to the settings.
 */
#include "app/ui/WorkDirSelDlg.h"

#include "app/core/EnvSettings.h"
#include "app/core/WorkingFolders.h"
#include "app/core/cSysEnv.h"
#include "app/kit/AppResources.h"
#include "ui_WorkDirSelDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace {

bool askContinueNonLocal(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, WorkDirSelDlg::tr("Working Directory Select"),
                    WorkDirSelDlg::tr("The selected directory is not in local HDD, do you wish to continue?"),
                    QMessageBox::NoButton, parent);
    const QFont font(QStringLiteral("Arial"), 9);
    QPushButton *yes = box.addButton(WorkDirSelDlg::tr("Yes"), QMessageBox::YesRole);
    yes->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
    yes->setFont(font);
    QPushButton *no = box.addButton(WorkDirSelDlg::tr("No"), QMessageBox::NoRole);
    no->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")));
    no->setFont(font);
    box.exec();
    return box.clickedButton() == yes;
}

// Fills just the empty hooks, so a caller can replace some and keep the rest, and the dialog can
// call them without testing.
WorkDirSelDlg::Hooks withSystemDefaults(WorkDirSelDlg::Hooks hooks)
{
    if (!hooks.drives)
        hooks.drives = platform::listLocalDrives;
    if (!hooks.chooseFolder) {
        hooks.chooseFolder = [](QWidget *parent, const QString &start) {
            return QFileDialog::getExistingDirectory(parent, WorkDirSelDlg::tr("Select Working Directory"),
                                                     start, QFileDialog::ShowDirsOnly);
        };
    }
    if (!hooks.isLocal)
        hooks.isLocal = platform::isLocalPath;
    if (!hooks.confirmNonLocal)
        hooks.confirmNonLocal = askContinueNonLocal;
    return hooks;
}

} // namespace

WorkDirSelDlg::WorkDirSelDlg(const QString &startFolder, QWidget *parent, Hooks hooks)
    : QDialog(parent), ui(new Ui::WorkDirSelDlg), m_hooks(withSystemDefaults(std::move(hooks)))
{
    initAppResources();
    ui->setupUi(this);
    ui->enWorkDir->setText(startFolder.isEmpty() ? DefaultWorkingDirectory() : startFolder);
    UpdateTempLabel();
    FillDriveList();
}

WorkDirSelDlg::~WorkDirSelDlg() = default;

QString WorkDirSelDlg::FreeSpaceText(qint64 freeBytes)
{
    const double x = double(freeBytes) / double(Q_INT64_C(1) << 30);
    int precision = 2;
    // Precision in format g counts all significant digits, so each digit before the point adds one
    // and two decimals remain. For 465.76 the loop passes 1, 10 and 100 and gives 5; below 1 it
    // stays at 2.
    for (double power = 1; power < x; power *= 10)
        ++precision;
    return QStringLiteral("%1 GB").arg(
        QLocale(QLocale::English, QLocale::UnitedStates).toString(x, 'g', precision));
}

void WorkDirSelDlg::UpdateTempLabel()
{
    // Joined without a separator, so the path has to end in a slash: D:/Work/ gives D:/Work/Temp/.
    ui->lbTempDir->setText(ui->enWorkDir->text() + QStringLiteral("Temp/"));
}

void WorkDirSelDlg::FillDriveList()
{
    const QFont font(QStringLiteral("Arial"), 9);
    for (const platform::DriveInfo &drive : m_hooks.drives()) {
        if (!drive.local || drive.totalBytes <= 0)
            continue;
        auto *row = new QHBoxLayout;
        auto *root = new QLabel(drive.root);
        root->setFont(font);
        auto *free = new QLabel(FreeSpaceText(drive.freeBytes));
        free->setFont(font);
        free->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(root);
        row->addWidget(free);
        ui->vboxDiskInfo->addLayout(row);
    }
}

void WorkDirSelDlg::on_bnDefault_clicked()
{
    ui->enWorkDir->setText(DefaultWorkingDirectory());
    UpdateTempLabel();
}

void WorkDirSelDlg::on_bnBrowse_clicked()
{
    QString folder = m_hooks.chooseFolder(this, ui->enWorkDir->text());
    if (folder.isEmpty())
        return;
    // Brought to forward slashes with one at the end, which UpdateTempLabel needs: D:\Work becomes
    // D:/Work/.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // A local folder is taken without a question; a No for any other leaves the field as it was.
    if (!m_hooks.isLocal(folder) && !m_hooks.confirmNonLocal(this))
        return;
    ui->enWorkDir->setText(folder);
    UpdateTempLabel();
}

void WorkDirSelDlg::on_bnOK_clicked()
{
    m_chosenPath = ui->enWorkDir->text();
    m_chosenPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The field can name a folder that does not exist yet; mkpath creates missing parents as well.
    if (!QFileInfo(m_chosenPath).isDir())
        QDir().mkpath(m_chosenPath);
    accept();
}

void WorkDirSelDlg::on_bnCancel_clicked()
{
    reject();
}

// Returns the chosen path, or an empty string on cancel. It is stored here only when initial is
// set; otherwise that is left to the caller.
QString SelectWorkingDirectory(const QString &startFolder, QWidget *parent, bool initial)
{
    WorkDirSelDlg dialog(startFolder, parent);
    if (initial)
        dialog.setWindowTitle(WorkDirSelDlg::tr("Initial Working Directory Setting"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.ChosenPath();
    if (initial && !documentFolder().isEmpty()) {
        cSysEnv env;
        if (env.OpenFile(EnvSettingsPath()) == 0) {
            env.WriteString(QStringLiteral("Working Directory"), chosen);
            // Comes after the write, so that the settings in use pick up the new directory.
            ReloadEnvSettings();
        }
    }
    return chosen;
}
