/*
 * Builds the main window, its shortcuts and its two mode styles, and runs its exit sequence. The
 * constructor loads the theme sheets, connects the start page and makes the device and memory
 * managers; pages come later through CreatePage, which looks up a process-wide table of creators
 * and wires the new page's signals to the window. When a sub-window dies, sig_SubWinClose leads to
 * a queued toolbar check. Closing the window stops captures, asks about unsaved pages, records the
 * open ones in m_systemEnv and closes them last. Page commands arrive at RunCommand, which
 * forwards them to the window's slots.
 */
#include "app/ui/VXNMainWindow.h"

#include "app/core/RecentFileLists.h"
#include "app/core/UsbHotPlugScan.h"
#include "app/core/cMemManager.h"
#include "app/kit/AppResources.h"
#include "app/kit/ThemeStyleSheets.h"
#include "app/ui/PAAboutDlg.h"
#include "app/ui/PAInitDlg.h"
#include "app/ui/vxnNewPageWidget.h"
#include "app/ui/vxnStartMenu.h"
#include "device/core/cDeviceManager.h"
#include "page/ui/LaToolBar.h"
#include "page/ui/VirtualSubWindow.h"
#include "page/ui/VxAbout.h"
#include "page/ui/VxUpdateChecker.h"
#include "platform/UsbPresence.h"
#include "ui_VXNMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTabBar>

#include <map>

namespace {

// A function-local static is built on first use, so creators can be registered from static
// initialisers of other libraries whatever order those run in.
std::map<int, VXNMainWindow::PageCreator> &pageCreators()
{
    static std::map<int, VXNMainWindow::PageCreator> creators;
    return creators;
}

} // namespace

// Registering a kind again replaces its creator, and an empty function removes the entry. The
// table therefore never holds a creator that cannot be called, which CreatePage relies on when it
// calls the one it finds.
void VXNMainWindow::SetPageCreator(int pageKind, PageCreator creator)
{
    if (creator)
        pageCreators()[pageKind] = std::move(creator);
    else
        pageCreators().erase(pageKind);
}

bool VXNMainWindow::HasPageCreator(int pageKind)
{
    return pageCreators().count(pageKind) > 0;
}

// Returns null when the kind has no creator or the creator makes no page, so callers must test the
// result. A sub-window that is returned belongs to the MDI area.
QMdiSubWindow *VXNMainWindow::CreatePage(int pageKind)
{
    const auto found = pageCreators().find(pageKind);
    if (found == pageCreators().end())
        return nullptr;
    VirtualSubWindow *page = found->second(this);
    if (!page)
        return nullptr;
    QMdiSubWindow *sub = ui->mdiArea->addSubWindow(page);
    // Closing must delete the sub-window rather than hide it: the deletion is what fires the
    // destroyed signal connected below.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The window's Close action owns the close keys; the same keys on the
    // sub-window's own menu would make them ambiguous, and then neither acts.
    if (QMenu *menu = sub->systemMenu()) {
        for (QAction *action : menu->actions())
            action->setShortcuts({});
    }
    connect(page, &VirtualSubWindow::sig_CaptureEnable, this, &VXNMainWindow::onSubWndSetCapture);
    connect(page, &VirtualSubWindow::sig_ConvertLaSave, this, &VXNMainWindow::onCvtToLA_triggered);
    // Closing a page's sub-window brings the start page back when it was the last.
    connect(sub, &QObject::destroyed, this, &VXNMainWindow::sig_SubWinClose);
    return sub;
}

VXNMainWindow::VXNMainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::VXNMainWindow)
{
    initAppResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The two hidden labels serve as stores for the theme sheets: SetModeStyle reads a sheet back
    // from them instead of building it again.
    ui->lbLAModeStyleCarrier->hide();
    ui->lbPAModeStyleCarrier->hide();
    setAccessibleName(QStringLiteral("VXNMainWindow"));
    ui->lbLAModeStyleCarrier->setStyleSheet(ThemeStyleSheet(ShellTheme::LogicAnalyzer));
    ui->lbPAModeStyleCarrier->setStyleSheet(ThemeStyleSheet(ShellTheme::ProtocolAnalyzer));
    setStyleSheet(ThemeStyleSheet(ShellTheme::ProtocolAnalyzer, 14));

    // Exit runs the exit sequence of closeEvent, which a plain quit of the
    // event loop would skip, losing unsaved pages.
    connect(ui->actionExit, &QAction::triggered, this, &QWidget::close);
    // Queued because sig_SubWinClose is raised from inside a sub-window's destruction. The toolbar
    // check then runs from the event loop, when the dying sub-window is gone.
    connect(this, &VXNMainWindow::sig_SubWinClose, this, &VXNMainWindow::on_CheckToolbarEnable,
            Qt::QueuedConnection);

    // QMdiArea offers no accessor for its tab bar, so it is searched for among the children that
    // setupUi has made. With several bars the last one becomes pTabBar; with none it stays null,
    // which is why it is tested before use.
    const QList<QTabBar *> bars = findChildren<QTabBar *>();
    for (QTabBar *bar : bars) {
        bar->setStyleSheet(QStringLiteral("font-family: Arial;font-style: normal;font-size: 10pt"));
        pTabBar = bar;
    }
    if (pTabBar)
        pTabBar->setExpanding(false);

    m_deviceManager = new cDeviceManager;
    FileVersion = 7;

    QStringList recent;
    ReadRecentFiles(recent);
    m_startMenu = new vxnStartMenu(this);
    m_startMenu->SetRecentFiles(recent);
    connect(m_startMenu, &vxnStartMenu::sig_AddPA, this, &VXNMainWindow::onAddPA_triggered);
    connect(m_startMenu, &vxnStartMenu::sig_AddLA, this, &VXNMainWindow::onAddLA_triggered);
    connect(m_startMenu, &vxnStartMenu::sig_OpenFile, this, &VXNMainWindow::onOpenFile);
    connect(m_startMenu, &vxnStartMenu::sig_SelectFile, this, &VXNMainWindow::on_actionOpen_triggered);
    connect(m_startMenu, &vxnStartMenu::sig_ResumeLast, this, &VXNMainWindow::onResumeLast_triggered);
    ui->gridLayout->addWidget(m_startMenu, 0, 0, 2, 1);

    m_newPageWidget = new vxnNewPageWidget(this);
    connect(m_newPageWidget, &vxnNewPageWidget::sig_AddLAClicked, this, &VXNMainWindow::onAddLA_triggered);
    connect(m_newPageWidget, &vxnNewPageWidget::sig_AddPAClicked, this, &VXNMainWindow::onAddPA_triggered);
    m_newPageWidget->hide();

    m_memManager = new cMemManager;

    fRunning = false;
    fBusy = false;
    fResumeLast = false;
    iResumeIndex = 0;
    m_systemEnv.u2TransferSize = 0;
    m_systemEnv.u3TransferSize = 0;
    iLoadProgress = 0;
    fClosing = false;
    iLoadError = 0;
    fRestoreSize = true;
    iWindowMode = 2;
    fFirstStart = true;
    setAcceptDrops(true);

    SetUsbBackend(nullptr);
    SetWindowIdentity();
    InstallShortcuts();
}

void VXNMainWindow::InstallShortcuts()
{
    // The window's actions are in no menu: only actions added to a widget
    // answer their keys. Open and Save keep the keys of the form; the others
    // get the platform's standard ones.
    ui->actionClose->setShortcuts(QKeySequence::Close);
    // F1 is the ribbon's About: the box every page's About button opens,
    // with the program's name and version.
    auto *help = new QAction(tr("About"), this);
    help->setObjectName(QStringLiteral("actionHelpAbout"));
    help->setShortcuts(QKeySequence::HelpContents);
    connect(help, &QAction::triggered, this, &VXNMainWindow::onHelpKey);
    auto *saveAs = new QAction(tr("Save &As..."), this);
    saveAs->setObjectName(QStringLiteral("actionSaveAs"));
    saveAs->setShortcuts(QKeySequence::SaveAs);
    // Some platforms have no Save As key of their own: the common one.
    if (saveAs->shortcuts().isEmpty())
        saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The slot is overloaded; QOverload<>::of picks the version without arguments, which saves the
    // active page.
    connect(ui->actionSave, &QAction::triggered, this, QOverload<>::of(&VXNMainWindow::onSave_triggered));
    connect(saveAs, &QAction::triggered, this, &VXNMainWindow::onSaveAs_triggered);
    for (QAction *action : {ui->actionOpen, ui->actionSave, saveAs, ui->actionClose, help}) {
        // With this context the keys answer wherever the focus is inside the window, but not while
        // a modal dialog is in front of it.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

VXNMainWindow::~VXNMainWindow()
{
    // The pages go first, while the window is still whole: their sub-windows
    // report their end to it.
    disconnect(m_activationConnection);
    // Closed sub-windows waiting for their deletion are no longer listed by
    // the MDI area, so all are looked up as children.
    const QList<QMdiSubWindow *> subs = findChildren<QMdiSubWindow *>();
    // Without this, each deletion below would emit sig_SubWinClose on a window that is itself
    // being destroyed.
    for (QMdiSubWindow *sub : subs)
        disconnect(sub, nullptr, this, nullptr);
    qDeleteAll(subs);
    // The managers go after the pages, since a page can ask the window for MemoryManager() until
    // its own end.
    delete m_memManager;
    delete m_deviceManager;
    // Deleting a child by hand also takes it off its parent's list, so the base destructor does
    // not delete it a second time.
    delete m_splash;
    delete m_newPageWidget;
    // Frees only the structure of pointers; the form's widgets are children of the window and go
    // with the QWidget destructor.
    ui.reset();
    delete m_startMenu;
}

QMdiArea *VXNMainWindow::MdiArea() const
{
    return ui->mdiArea;
}

void VXNMainWindow::SetWindowIdentity()
{
    const QString name = QStringLiteral("PCBased LUMIDEX");
    setWindowTitle(name);
    QCoreApplication::setApplicationName(name);
}

void VXNMainWindow::SetModeStyle(bool protocolMode)
{
    const QString sheet =
        protocolMode ? ui->lbPAModeStyleCarrier->styleSheet() : ui->lbLAModeStyleCarrier->styleSheet();
    // Setting a sheet restyles every child widget, even when the text is the same, so an unchanged
    // one is skipped.
    if (sheet == styleSheet())
        return;
    setStyleSheet(sheet);
    update();
}

void VXNMainWindow::RefreshPageTitle(QMdiSubWindow *sub)
{
    VirtualSubWindow *page = PageOf(sub);
    if (!page)
        return;
    // The change mark is cleared before the title is fetched, so that the title shows the page as
    // unmodified.
    page->SetDataChanged(false);
    sub->setWindowTitle(page->GetWindowTitle());
}

void VXNMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    } else if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates special = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        // Places the window only when it is visible and back in its normal state, and only while
        // fRestoreSize holds. resizeEvent clears that flag when the window is resized in the
        // normal state under mode 1, so that size is kept.
        if (!(windowState() & special) && isVisible() && iWindowMode != 0 && fRestoreSize) {
            if (const QScreen *screen = QGuiApplication::primaryScreen()) {
                const int w = screen->geometry().width();
                const int h = screen->geometry().height();
                // Takes 70% of the width and 80% of the height, centred. A 1920 x 1080 screen
                // gives 1344 x 864 at left 959 - 672 = 287 and top 539 - 432 = 107. QRect's second
                // corner is inclusive, hence the - 1 on both sides.
                const int width = int(0.7 * w);
                const int height = int(0.8 * h);
                const int left = int((w - 1) / 2 - 0.5 * 0.7 * w);
                const int top = int((h - 1) / 2 - 0.5 * 0.8 * h);
                setGeometry(QRect(QPoint(left, top), QPoint(left + width - 1, top + height - 1)));
            }
        }
    }
    QMainWindow::changeEvent(event);
}

void VXNMainWindow::resizeEvent(QResizeEvent *)
{
    const Qt::WindowStates special = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (isVisible() && !(windowState() & special) && iWindowMode == 1)
        fRestoreSize = false;
    // If the toolbar check leads to another resize, the flag keeps that one from running the check
    // again inside itself.
    if (!fInResize) {
        fInResize = true;
        on_CheckToolbarEnable();
        fInResize = false;
    }
}

void VXNMainWindow::paintEvent(QPaintEvent *)
{
    if (!pTabBar)
        return;
    QPainter painter(this);
    // The bar sits deeper in the widget tree, so its top edge is mapped into window coordinates
    // before the two lines are drawn along it.
    const int y = pTabBar->mapTo(this, QPoint(0, 0)).y();
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(0, y, width(), y);
    painter.setPen(QColor(105, 105, 105));
    painter.drawLine(0, y + 1, width(), y + 1);
}

void VXNMainWindow::closeEvent(QCloseEvent *event)
{
    // Set before anything else, so that a page asking Closing() while its capture stops or its
    // save runs already sees the exit. A refused exit takes it back.
    fClosing = true;
    const QList<QMdiSubWindow *> subs = SubWindows();
    for (QMdiSubWindow *sub : subs) {
        if (VirtualSubWindow *page = PageOf(sub))
            emit page->sig_StopCapture();
    }
    // False means that the user cancelled, a page was not saved or the window is busy. The close
    // is then refused before anything has been recorded or closed.
    if (!onSaveAll_triggered(true)) {
        event->ignore();
        fClosing = false;
        return;
    }

    // Counts filled slots, not sub-windows, so a sub-window without a page leaves no gap. Slots
    // beyond the count keep what they held before; pageSlotCount is what tells which ones are
    // valid.
    int recorded = 0;
    for (int i = 0; i < subs.size() && recorded < SystemEnvRecord::kMaxPageSlots; ++i) {
        VirtualSubWindow *page = PageOf(subs.at(i));
        if (!page)
            continue;
        SystemEnvPageSlot &slot = m_systemEnv.pages[size_t(recorded++)];
        slot.serial = page->strDeviceSN;
        slot.protocolId = quint32(page->iProtocolID);
        slot.filePath = page->GetFilePath();
        slot.active = page->fActive;
    }
    m_systemEnv.pageSlotCount = recorded;
    SaveSystemEnv();
    // Needs both the slot count set above and the pages still open, so it must run before they are
    // closed.
    SaveLastEnvironment();
    on_actionClose_All_triggered();
    event->accept();
}

void VXNMainWindow::on_actionRun_triggered()
{
    // Changes the flag alone and starts no capture here. While it is set, opening a file does not
    // swap the open pages out.
    fRunning = true;
}

void VXNMainWindow::on_actionStop_triggered()
{
    fRunning = false;
}

void VXNMainWindow::RunCommand(Command command)
{
    // There is no default case, so a compiler that checks enum switches can report a new Command
    // value without a branch.
    switch (command) {
    case Command::Run:
        on_actionRun_triggered();
        break;
    case Command::Stop:
        on_actionStop_triggered();
        break;
    case Command::Open:
        on_actionOpen_triggered();
        break;
    case Command::Save:
        onSave_triggered();
        break;
    case Command::SaveAs:
        onSaveAs_triggered();
        break;
    case Command::SaveAll:
        onSaveAll_triggered();
        break;
    case Command::AddLaPage:
        onAddLA_triggered();
        break;
    case Command::AddPaPage:
        onAddPA_triggered();
        break;
    case Command::EnvironmentSettings:
        onEnvSettingClicked();
        break;
    case Command::Import:
        onImportSetting();
        break;
    case Command::AutoSave:
        onAutoSave_triggered();
        break;
    }
}

void VXNMainWindow::on_action_About_triggered()
{
    PAAboutDlg about(this);
    about.exec();
}

void VXNMainWindow::onHelpKey()
{
    QMdiSubWindow *sub = MdiArea()->currentSubWindow();
    VirtualSubWindow *page = sub ? PageOf(sub) : nullptr;
    if (page && page->pToolBar) {
        page->pToolBar->on_bnAbout_clicked();
        return;
    }
    VxAbout about(this);
    about.exec();
}

// Every logic-analyzer page reports its stacked oscilloscope here: one scope
// for all pages, so the window records which page stacks it.
void VXNMainWindow::DsoStackUpdated(VirtualSubWindow *page, const QString &serial, int channels)
{
    // onDsoStackUpdate has no parameter for the page, so the reporting one is handed over in this
    // member, which the slot clears when it is done.
    m_dsoSender = page;
    onDsoStackUpdate(serial, channels);
}

VirtualSubWindow *VXNMainWindow::DsoStackingPage() const
{
    // The member is a QPointer: when the stacking page is deleted, the answer becomes null without
    // any report.
    return m_dsoStacking.data();
}

void VXNMainWindow::onDsoStackUpdate(const QString &strSN, int)
{
    // A serial number claims the oscilloscope for the reporting page. An empty one releases it
    // only if that same page holds it: while page 1 stacks, an empty report from page 2 changes
    // nothing.
    if (!strSN.isEmpty())
        m_dsoStacking = m_dsoSender;
    else if (m_dsoStacking == m_dsoSender)
        m_dsoStacking = nullptr;
    m_dsoSender = nullptr;
}

// The commands below are offered by the pages' toolbars; the window's own
// actions of the same names do nothing.
void VXNMainWindow::UpdateStatusBar() {}
void VXNMainWindow::on_actionPause_triggered() {}
void VXNMainWindow::on_actionConnect_triggered() {}
void VXNMainWindow::on_actionConfigure_triggered() {}
void VXNMainWindow::on_actionProtocol_triggered() {}
void VXNMainWindow::on_actionProtocol_Configuration_triggered() {}
void VXNMainWindow::onNewPageBtnClicked(bool) {}
