/*
 * Turns clicks on the start page into signals and shows the head of the recent file list in rows
 * that are created once and then refilled or hidden. SetRecentFiles goes on to FitToScreen and
 * that to FitToAvailableHeight, which sets heights, margins and spacings either at full size or
 * divided by 1.5. m_shrunk carries that decision from call to call.
 */
#include "app/ui/vxnStartMenu.h"

#include "app/kit/AppResources.h"
#include "app/kit/HintMsgWidget.h"
#include "app/kit/MessageHelpers.h"
#include "app/ui/RecentFileWidget.h"
#include "app/ui/sysDiagnostic.h"
#include "ui_vxnStartMenu.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

// The button style sheet in the constructor repeats this colour, so that the buttons blend into
// the page until hovered; change both together.
const QColor kPageColour(201, 229, 229);

} // namespace

vxnStartMenu::vxnStartMenu(QWidget *parent) : QWidget(parent), ui(new Ui::vxnStartMenu)
{
    initAppResources();
    ui->setupUi(this);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    for (int i = 0; i < kRecentRows; ++i) {
        m_rows[i] = new RecentFileWidget(QString(), this);
        // Inserted by index, so the rows stand in list order ahead of whatever the form has in
        // this layout.
        ui->VBoxLayout_RecentFile->insertWidget(i, m_rows[i]);
        connect(m_rows[i], &RecentFileWidget::sig_ClickedFile, this, &vxnStartMenu::on_FileClicked);
    }
    connect(ui->bnAddLA, &QToolButton::clicked, this, &vxnStartMenu::on_AddLaClicked);
    connect(ui->bnAddPA, &QToolButton::clicked, this, &vxnStartMenu::on_AddPaClicked);
    connect(ui->bnOpenFile, &QToolButton::clicked, this, &vxnStartMenu::on_OpenFileClicked);
    connect(ui->bnResumeLast, &QToolButton::clicked, this, &vxnStartMenu::on_ResumeLastClicked);
    const QString buttonSheet =
        QStringLiteral("QToolButton::hover { background-color: rgb(172, 202, 201);}") +
        QStringLiteral("QToolButton {background-color: rgb(201, 229, 229);}");
    for (QToolButton *button : {ui->bnAddPA, ui->bnAddLA, ui->bnOpenFile, ui->bnResumeLast})
        button->setStyleSheet(buttonSheet);
    m_shrunk = false;
}

vxnStartMenu::~vxnStartMenu() = default;

RecentFileWidget *vxnStartMenu::RecentRow(int i) const
{
    return i >= 0 && i < kRecentRows ? m_rows[i] : nullptr;
}

void vxnStartMenu::on_AddPaClicked(bool)
{
    emit sig_AddPA();
}

void vxnStartMenu::on_AddLaClicked(bool)
{
    emit sig_AddLA();
}

void vxnStartMenu::on_ResumeLastClicked()
{
    emit sig_ResumeLast();
}

void vxnStartMenu::on_OpenFileClicked(bool)
{
    // The keyboard as it is now, not as the click saw it.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    if ((held & Qt::ControlModifier) && (held & Qt::ShiftModifier)) {
        // exec blocks until the dialog closes, and no file selection follows.
        sysDiagnostic diagnostic(nullptr);
        diagnostic.exec();
        return;
    }
    emit sig_SelectFile();
}

void vxnStartMenu::on_FileClicked(const QString &path)
{
    // Checked at the click, since a listed file may have been deleted or moved after the list was
    // set.
    if (QFileInfo::exists(path)) {
        emit sig_OpenFile(path);
        return;
    }
    QWidget *holder = window();
    auto *hint = new HintMsgWidget(holder);
    hint->SetTexts(tr("File Not Exist!"), QString(), QString(), QString());
    hint->move(holder->mapToGlobal(holder->rect().center()));
    SetColorStyleSheet(hint, Qt::black, Qt::lightGray);
    hint->show();
}

void vxnStartMenu::SetRecentFiles(const QStringList &files)
{
    m_files = files;
    // Files past the fifth stay in m_files without a row. With two files, rows 0 and 1 are filled
    // and rows 2 to 4 hidden.
    for (int i = 0; i < kRecentRows; ++i) {
        if (i < files.size())
            m_rows[i]->SetFile(files.at(i));
        m_rows[i]->setVisible(i < files.size());
    }
    // Comes after the rows are shown or hidden, as the visible ones count in the size hint.
    FitToScreen();
}

void vxnStartMenu::FitToScreen()
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown)
        FitToAvailableHeight(shown->availableGeometry().height());
}

void vxnStartMenu::FitToAvailableHeight(int availableHeight)
{
    // Once shrunk, the page has a smaller size hint that could fit the same screen; without the
    // latch the next call could enlarge it again.
    if (m_shrunk || availableHeight < sizeHint().height())
        m_shrunk = true;
    const double f = m_shrunk ? 1.5 : 1.0;
    // Rounds down: when shrunk, 60 becomes 40, 40 becomes 26 and 15 becomes 10.
    const auto scaled = [f](int value) { return int(value / f); };
    ui->bnAddPA->setMinimumHeight(scaled(60));
    ui->bnAddLA->setMinimumHeight(scaled(60));
    ui->bnOpenFile->setMinimumHeight(scaled(40));
    ui->bnResumeLast->setMinimumHeight(scaled(40));
    ui->vlMain->setContentsMargins(scaled(40), scaled(30), scaled(40), scaled(30));
    ui->wdGap->setMinimumHeight(scaled(15));
    ui->vlMain->setSpacing(scaled(20));
    ui->vlMainBtn->setSpacing(scaled(20));
}

void vxnStartMenu::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPageColour);
    QWidget::paintEvent(event);
}

void vxnStartMenu::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
