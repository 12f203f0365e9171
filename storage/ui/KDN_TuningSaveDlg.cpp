/*
 * Asks for a tuning file name, cleans it while it is typed, and holds a separate helper that
 * writes the parameter set. Edits pass through on_TextEdited(), which strips forbidden characters.
 * OK then checks in turn for an unusable name, a missing folder and an existing file, and sets
 * m_fileName and m_filePath as its last step. The caller reads FilePath() after the dialog and
 * hands it to WriteTuningFileShown(), which reports a failure itself.
 */
#include "storage/ui/KDN_TuningSaveDlg.h"

#include "storage/core/TuningParameterFile.h"
#include "storage/ui/StorageDialogButtons.h"
#include "storage/ui/StorageResources.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

// Builds the widgets first, then the texts, then the connections, since Retranslate() writes into
// the label and both buttons.
KDN_TuningSaveDlg::KDN_TuningSaveDlg(TuningSaveNameArgs nameArgs, QWidget *parent) : QDialog(parent)
{
    initStorageResources();
    setObjectName(QStringLiteral("KDN_TuningSaveDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 10));
    resize(380, 100);

    lbFileName = new QLabel(this);
    lbFileName->setObjectName(QStringLiteral("lbFileName"));
    lbFileName->setMinimumSize(81, 21);
    leFileName = new QLineEdit(this);
    leFileName->setObjectName(QStringLiteral("leFileName"));
    leFileName->setMinimumSize(200, 31);
    leFileName->setMaxLength(kMaxNameLength);
    pbOK = MakeStorageDialogButton(this, "pbOK", ":/icon/res/RVO_BTN_OK.png");
    pbCancel = MakeStorageDialogButton(this, "pbCancel", ":/icon/res/RVO_BTN_CANCEL.png");
    pbOK->setMinimumSize(81, 21);
    pbCancel->setMinimumSize(81, 21);
    // Return in the name field takes the name, as OK does.
    pbOK->setDefault(true);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(lbFileName, 1);
    nameRow->addWidget(leFileName, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pbOK);
    buttons->addWidget(pbCancel);
    auto *window = new QVBoxLayout(this);
    window->addLayout(nameRow);
    window->addSpacing(6);
    window->addLayout(buttons);

    Retranslate();
    // Qt pairs on_pbOK_clicked and on_pbCancel_clicked with the children of those object names, so
    // the names must be set by now and change together with the slots. on_TextEdited does not
    // follow that pattern and is connected by hand below.
    QMetaObject::connectSlotsByName(this);
    // Bus "SD3" with a threshold of 800 gives "SD3_Vth800mV_untitled".
    leFileName->setText(QStringLiteral("%1_Vth%2mV_untitled").arg(nameArgs.bus).arg(nameArgs.thresholdMv));
    // Only what the user types is checked: textEdited, not textChanged.
    connect(leFileName, &QLineEdit::textEdited, this, &KDN_TuningSaveDlg::on_TextEdited);
}

// WithoutForbiddenChars() works from this list, but the tool tip in on_TextEdited() spells the
// characters out again, so both have to change together.
QStringList KDN_TuningSaveDlg::ForbiddenNameChars()
{
    return {QStringLiteral("\\"), QStringLiteral("/"), QStringLiteral(":"), QStringLiteral("?"), QStringLiteral("*"),
            QStringLiteral("\""), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("|")};
}

// Removes one forbidden character after the other, wherever it stands: "a/b:c" becomes "abc". The
// result can be empty.
QString KDN_TuningSaveDlg::WithoutForbiddenChars(const QString &text)
{
    QString clean = text;
    for (const QString &c : ForbiddenNameChars())
        clean.remove(c);
    return clean;
}

void KDN_TuningSaveDlg::on_TextEdited(const QString &text)
{
    const QString clean = WithoutForbiddenChars(text);
    if (clean == text)
        return;
    // Every forbidden character goes, however many a paste brought; the
    // cursor stays behind what the user typed.
    const int cursor = WithoutForbiddenChars(text.left(leFileName->cursorPosition())).size();
    // setText() moves the cursor to the end, so the position is worked out beforehand. With
    // "ab/cd" and the cursor behind the slash, "ab/" cleans to "ab" and the cursor goes to 2.
    // setText() does not emit textEdited, so this slot is not entered again.
    leFileName->setText(clean);
    leFileName->setCursorPosition(cursor);
    QToolTip::showText(leFileName->mapToGlobal(QPoint(0, 0)),
                       tr("A file name cannot contain any of the following chararcters:\n"
                          "\\ / : * ? \" < > |"),
                       this);
}

// A plain return keeps the dialog open with the typed name, so the user can correct it.
void KDN_TuningSaveDlg::on_pbOK_clicked()
{
    const QString typed = leFileName->text();
    // An empty name would save ".txt", a leading dot a hidden file that no
    // list of tuning files shows.
    if (typed.trimmed().isEmpty() || typed.startsWith(QLatin1Char('.'))) {
        QMessageBox::warning(this, tr("Save setting"),
                             typed.trimmed().isEmpty() ? tr("Please enter a file name.")
                                                       : tr("A file name cannot start with \".\"."));
        return;
    }
    // The suffix is added whatever was typed; the field is meant to hold the name without it.
    const QString name = typed + QStringLiteral(".txt");
    const QString folder = TuningFolderPath();
    if (folder.isEmpty()) {
        QMessageBox::warning(this, tr("Save setting"), tr("There is no documents folder to save the file in."));
        // Accepted with an empty FilePath(): callers have to test the path as well as the dialog's
        // result.
        accept();
        return;
    }
    const QString path = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(path)) {
        QMessageBox box(this);
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Confirm"));
        box.setText(tr("A file with this name already exists."));
        box.setInformativeText(tr("Do you want to overwrite it?"));
        QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(tr("No"), QMessageBox::NoRole);
        yes->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
        no->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")));
        yes->setFont(QFont(QStringLiteral("Arial"), 10));
        no->setFont(QFont(QStringLiteral("Arial"), 10));
        // Return in the question must not overwrite a file, so No is the default.
        box.setDefaultButton(no);
        box.exec();
        // Closing the box counts as No, because the test is for the Yes button alone.
        if (box.clickedButton() != yes)
            return;
    }
    m_fileName = name;
    m_filePath = path;
    accept();
}

void KDN_TuningSaveDlg::on_pbCancel_clicked()
{
    reject();
}

void KDN_TuningSaveDlg::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}

// Leaves the name field alone, so a language change keeps what the user typed.
void KDN_TuningSaveDlg::Retranslate()
{
    setWindowTitle(tr("Save setting"));
    lbFileName->setText(tr("File name"));
    pbOK->setText(tr("OK"));
    pbCancel->setText(tr("Cancel"));
}

bool WriteTuningFileShown(QWidget *parent, const QString &path, const TuningParameters &parameters)
{
    QString error;
    // The folder is prepared just for a path that lies directly in it; for another path the
    // directory has to exist already.
    if (QFileInfo(path).absolutePath() == QFileInfo(TuningFolderPath()).absoluteFilePath() &&
        PrepareTuningFolder().isEmpty())
        error = QObject::tr("The tuning folder %1 cannot be created.").arg(TuningFolderPath());
    TuningParameterFile file;
    // Skipped after a folder error, so the message names the first cause.
    if (error.isEmpty() && !file.Write(path, parameters))
        error = file.ErrorString();
    if (error.isEmpty())
        return true;
    QMessageBox::warning(parent, QObject::tr("Save setting"),
                         QObject::tr("The tuning parameters were not saved.") + QLatin1Char('\n') + error);
    return false;
}
