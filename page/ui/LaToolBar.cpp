/*
 * Builds the toolbar around its form, cuts the form's five tabs down to those of the page's kind,
 * and keeps buttons enabled, shown and captioned to match capture, data, device and language. The
 * constructor leaves a protocol-analyzer state, which SetupForPageKind confirms or turns into a
 * logic-analyzer one. After that, index 1 is the capture tab for both kinds, and SetCaptureRunning
 * relies on it. The enabling methods share captureRunning, dataAvailable and dsoAllowed: each
 * stores one and combines it with others. Clicks reach the slots mostly through object names and
 * mostly leave at once as signals.
 */
#include "page/ui/LaToolBar.h"

#include "app/kit/MyWidgetAction.h"
#include "page/core/ClockModeTable.h"
#include "page/core/SampleRateTable.h"
#include "page/core/ToolbarCaptions.h"
#include "page/core/ToolbarDeviceRules.h"
#include "page/ui/LaCursorMove.h"
#include "page/ui/LaPageResources.h"
#include "page/ui/LaPopupScrollBar.h"
#include "page/ui/LaToolBarForm.h"
#include "page/ui/VirtualSubWindow.h"
#include "page/ui/VxAbout.h"
#include "page/ui/VxUpdateChecker.h" // before VxAbout.h, whose checker accessor needs the type

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char kTabStyle[] = "font-family: Arial;font-style: normal;font-size: 9pt";
const char kSearchStyle[] = "background-color: white;";
// The position is the language number UpdateLanguageFlag looks up, and the language menu lists the
// flags in the same order, so reordering them changes both.
const char *const kLanguageFlags[3] = {":/image/res/english.png", ":/image/res/tw.png", ":/image/res/cn.png"};
constexpr int kFlagWidth = 85;
constexpr int kFlagHeight = 22;

} // namespace

// One runner serves all toolbars. The function-local static is built on first use, so a
// replacement can be installed before a toolbar exists.
LaToolBar::ThresholdDialogRunner &LaToolBar::ThresholdRunner()
{
    static ThresholdDialogRunner runner = &LaThresWidget::Run;
    return runner;
}

void LaToolBar::SetThresholdDialogRunner(ThresholdDialogRunner runner)
{
    // An empty std::function throws when called, so null is turned into the real dialog here
    // instead of being stored.
    ThresholdRunner() = runner ? std::move(runner) : ThresholdDialogRunner(&LaThresWidget::Run);
}

LaToolBar::LaToolBar(VirtualSubWindow *page) : QWidget(page), page(page), ui(new LaToolBarForm)
{
    // Comes before SetupUi because the form already loads icons and pixmaps from :/ resource
    // paths.
    initLaPageResources();
    cursorInfo = CURSOR_INFO::Initial();
    ui->SetupUi(this);
    ui->tabWidget->setCurrentIndex(3);
    // Connects slots named on_, object name, underscore, signal to the form's widgets, so it has
    // to follow SetupUi. Renaming a widget or a slot cuts the connection without a compile error.
    // Names that start with onbn do not fit the pattern and are connected by hand below.
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    UpdateThresholdCaption();
    ui->bnLaMemory->setText(ToolbarCaptions::Memory(memoryMB));

    thresholdPopup = new LaPopupScrollBar(this);
    // Qt::Popup makes the child a window of its own that closes on a click outside it; the toolbar
    // still owns it.
    thresholdPopup->setWindowFlags(Qt::Popup);
    thresholdPopup->hide();
    connect(thresholdPopup, &LaPopupScrollBar::sig_sliderMoved, this, &LaToolBar::on_LAThresSliderCtrlMoved);

    triggerMenu = new QMenu(this);
    ui->bnPaMemory->setToolTip(tr("Configuration"));
    ui->bnAbout->setIcon(QIcon(QStringLiteral(":/icon/res/KDN/VK3K/VK3K_AP_ZEK.png")));
    trigIndex = 0;
    BuildTriggerMenu();
    connect(triggerMenu, &QMenu::triggered, this, &LaToolBar::on_TrigMenuClicked);

    moveToMenu = new QMenu(this);
    BuildMoveToMenu();
    ui->bnMoveTo->setMenu(moveToMenu);
    connect(moveToMenu, &QMenu::triggered, this, &LaToolBar::sig_MoveToAction);

    delCursorMenu = new QMenu(this);
    ui->bnDelCursor->setMenu(delCursorMenu);
    connect(delCursorMenu, &QMenu::triggered, this, &LaToolBar::onbnDelCursorMenu_clicked);

    languageMenu = new QMenu(this);
    for (const char *flag : kLanguageFlags)
        languageMenu->addAction(
            new MyWidgetAction(QPixmap(QLatin1String(flag)), kFlagWidth, kFlagHeight, languageMenu));
    ui->pbLanguage->setMenu(languageMenu);
    connect(languageMenu, &QMenu::triggered, this, &LaToolBar::onbnLanguageMenu_clicked);

    channelMode = 16;
    ui->bnPaSearchEdit->setFrame(false);
    ui->bnPaSearchEdit->setPlaceholderText(tr("Search"));
    ui->bnPaSearchEdit->setStyleSheet(QLatin1String(kSearchStyle));

    ui->toolButton_3->hide();
    // Conversion and stacking work on captured data, so these stay off until
    // SetDataAvailable(true).
    ui->bnCvtToLA->setEnabled(false);
    ui->bnStackDSO->setEnabled(false);
    ui->bnStackDSO2->setEnabled(false);
    isPaPage = true;
    // While the toolbar has no main window above it this changes nothing, and the form's English
    // flag stays.
    UpdateLanguageFlag();
    SetCaptureRunning(false);

    const QIcon dso(QStringLiteral(":/icon/res/OtherDSO.png"));
    ui->bnStackDSO->setIcon(dso);
    ui->pbConnectDSO->setIcon(dso);
    ui->bnStackDSO2->setIcon(dso);
    ui->tbTunningTest->hide();
    // Hidden until SetupForPageKind(false) shows it. No slot is named after this button, so its
    // click is wired by hand.
    ui->bnBatchCvt->hide();
    connect(ui->bnBatchCvt, &QToolButton::clicked, this, &LaToolBar::sig_bnBatchCvt_Clicked);
    ui->bnSWGlitchFilter->hide();

    UpdateQuickSetEnables();
    BuildTriggerMenu();

    // The signal returns to the toolbar's own slot, so code that holds the toolbar can ask for the
    // search focus by emitting it.
    connect(this, &LaToolBar::sig_setSearchFocus, this, &LaToolBar::on_setSearchFocus);
    ui->bnPaSearchEdit->installEventFilter(this);

    ui->bnImport->hide();
    connect(ui->bnImport, &QToolButton::clicked, this, &LaToolBar::sig_bnImportClicked);
    ui->bnPhaseSet->hide();
    connect(ui->bnSaveRpt, &QToolButton::clicked, this, &LaToolBar::sig_bnSaveRptClicked);
}

// The form's widgets, the popup and the menus are children of the toolbar.
LaToolBar::~LaToolBar() = default;

ToolbarDeviceCaps LaToolBar::DeviceCaps() const
{
    // The answer depends on the page kind, so isPaPage must be right before the capabilities are
    // asked for. A null page gives the default capabilities.
    return page ? page->DeviceCapsForToolbar(isPaPage) : ToolbarDeviceCaps();
}

// Walks up the parents and recognises the main window by its accessible name; if that name
// changes, the search ends in null and the language flag is no longer updated.
QWidget *LaToolBar::MainWindowAncestor() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (w->accessibleName() == QLatin1String("VXNMainWindow"))
            return w;
    }
    return nullptr;
}

// The flag of the main window's language: its property "language" holds the
// language number (0 "en", 1 "zh_TW", 2 "zh_CN").
void LaToolBar::UpdateLanguageFlag()
{
    QWidget *mainWindow = MainWindowAncestor();
    if (!mainWindow)
        return;
    // A missing property reads as 0, and any number other than 1 or 2 falls to the English flag.
    const int language = mainWindow->property("language").toInt();
    const char *flag = language == 1   ? kLanguageFlags[1]
                       : language == 2 ? kLanguageFlags[2]
                                       : kLanguageFlags[0];
    ui->pbLanguage->setIcon(QIcon(QLatin1String(flag)));
}

void LaToolBar::UpdateThresholdCaption()
{
    // Only the first threshold is shown, in volts. Dividing by 1000.0 keeps the fraction: 1600 mV
    // gives 1.6, where an integer division would give 1.
    ui->bnLaThreshold->setText(ToolbarCaptions::Threshold(podCount, thresholdMV[0] / 1000.0));
}

void LaToolBar::SetupForPageKind(bool isPa)
{
    QTabWidget *tabs = ui->tabWidget;
    if (isPa) {
        // removeTab takes a page out of the tab bar without deleting it, so its buttons can still
        // be set through ui. Positions shift with each removal, so indexOf is asked anew. File 0,
        // Capture 1 and Cursor 2 remain.
        tabs->removeTab(tabs->indexOf(ui->AdvCaptureTab));
        tabs->removeTab(tabs->indexOf(ui->tbLACapture));
        for (int i = 0; i < tabs->count(); ++i)
            tabs->widget(i)->setStyleSheet(QLatin1String(kTabStyle));
        tabs->setCurrentWidget(ui->tbPACapture);
        ui->bnSaveAsPGV->hide();
        ui->bnImport->hide();
        ui->bnBatchCvt->hide();
        ui->bnSaveRpt->hide();
        BuildWaveformMenu();
        isPaPage = true;
    } else {
        // File 0, Capture 1, Adv. Capture 2 and Cursor 3 remain.
        tabs->removeTab(tabs->indexOf(ui->tbPACapture));
        for (int i = 0; i < tabs->count(); ++i)
            tabs->widget(i)->setStyleSheet(QLatin1String(kTabStyle));
        tabs->setCurrentWidget(ui->tbLACapture);
        ui->bnCvtToLA->hide();
        ui->bnStackDSO->hide();
        // The import of foreign files opens its page beside this one.
        ui->bnImport->show();
        // So does the batch report export of page files.
        ui->bnBatchCvt->show();
        // Set before the menus are built, since DeviceCaps passes it on to the page.
        isPaPage = false;
        // The null checks from here on keep a second call from making the same menu or cursor tool
        // twice.
        if (!phaseMenu)
            BuildPhaseMenu();
        if (!clockModeMenu)
            BuildClockModeMenu();
        if (!zoomMenu)
            BuildZoomMenu();
        on_LaRecLengthUpdate(memoryMB);
        if (!quickSetMenu)
            BuildQuickSetMenu();
        if (!cursorMoveWidget) {
            cursorMoveWidget = new LaCursorMove(this);
            ui->vboxCursorMove->addWidget(cursorMoveWidget);
        }
        // UniqueConnection keeps a repeated setup from emitting the signal twice for one click.
        connect(ui->bnSaveAsPGV, &QToolButton::clicked, this, &LaToolBar::sig_bnSaveAsPGVFile_Clicked,
                Qt::UniqueConnection);
    }
    BuildMoveToMenu();
    BuildSampleRateMenu();
}

void LaToolBar::SetCaptureRunning(bool running)
{
    captureRunning = running;
    ui->bnPaStop->setEnabled(running);
    ui->bnLaStop->setEnabled(running);
    QWidget *idleOnly[] = {ui->bnPaStart,       ui->bnPaProtocol, ui->bnPaMemory,   ui->bnLaStart,
                           ui->bnLaRepeatStart, ui->bnSampleRate, ui->bnLaMemory,   ui->bnTrigger,
                           ui->bnLaThreshold,   ui->bnQuickEnv,   ui->bnPaWaveform, ui->bnConnectDevLa,
                           ui->bnConnectDevPa,  ui->lbSampleRate, ui->bnPaSaveCSV,  ui->pbExtClkMode,
                           ui->tbZoomWnd};
    for (QWidget *w : idleOnly)
        w->setEnabled(!running);
    // These also need a device that allows stacking, so the end of a capture must not simply
    // switch them on again.
    for (QWidget *w : {static_cast<QWidget *>(ui->lbDSO_SN), static_cast<QWidget *>(ui->pbConnectDSO),
                       static_cast<QWidget *>(ui->lbPhaseDelay), static_cast<QWidget *>(ui->pbPhaseDelay)})
        w->setEnabled(!running && dsoAllowed);
    ui->bnStackDSO->setEnabled(!running && dsoAllowed && dataAvailable);
    ui->bnStackDSO2->setEnabled(!running && dsoAllowed && dataAvailable);
    // The filter is offered below 2 GHz: 200000000 Hz enables it, 2000000000 Hz does not. The
    // index starts at -1 with no rate chosen; testing that first keeps -1 out of the table lookup.
    ui->bnGlitchFilter->setEnabled(
        !running && (sampleRateIndex == -1 || SampleRateTable::At(sampleRateIndex) < 2000000000));
    QTabWidget *tabs = ui->tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        // The capture tab at index 1 stays enabled so that Stop can be reached during a capture.
        // Disabling another tab's page also disables the buttons on it.
        if (i != 1)
            tabs->widget(i)->setEnabled(!running);
    }
    if (running)
        tabs->setCurrentIndex(1);
    ui->bnPaStart->setVisible(!running);
    ui->bnLaStart->setVisible(!running);
    ui->bnLaRepeatStart->setVisible(!running);
    ui->bnPaStop->setVisible(running);
    ui->bnLaStop->setVisible(running);
}

void LaToolBar::SetDataAvailable(bool has)
{
    // Stored because SetCaptureRunning and UpdateForDevice decide about the stacking buttons again
    // later.
    dataAvailable = has;
    ui->bnCvtToLA->setEnabled(has);
    ui->bnStackDSO->setEnabled(has && dsoAllowed);
    ui->bnStackDSO2->setEnabled(has && dsoAllowed);
}

void LaToolBar::UpdateForDevice(bool allowNewPages, int code, bool demo)
{
    ui->bnNewPA->setEnabled(allowNewPages);
    ui->bnNewLA->setEnabled(allowNewPages);
    ui->bnOpenFile->setEnabled(allowNewPages);
    modelCode = code;
    const bool stacking = ToolbarDeviceRules::StackingAllowed(code, demo);
    ui->bnStackDSO->setEnabled(stacking && dataAvailable);
    ui->bnStackDSO2->setEnabled(stacking && dataAvailable);
    for (QWidget *w : {static_cast<QWidget *>(ui->pbConnectDSO), static_cast<QWidget *>(ui->pbPhaseDelay),
                       static_cast<QWidget *>(ui->lbDSO_SN), static_cast<QWidget *>(ui->lbPhaseDelay)})
        w->setEnabled(stacking);
    // Remembered for SetCaptureRunning and SetDataAvailable, which would otherwise enable stacking
    // on a device that does not allow it.
    dsoAllowed = stacking;
    ui->bnImport->setEnabled(ToolbarDeviceRules::ImportAllowed(code, demo));
    // Redone last, when modelCode and dsoAllowed already hold the new device's values.
    UpdateQuickSetEnables();
    BuildTriggerMenu();
    BuildSampleRateMenu();
    BuildQuickSetMenu();
}

void LaToolBar::SetCurrentTab(int index)
{
    ui->tabWidget->setCurrentIndex(index);
}

void LaToolBar::SetStopEnabled(bool on)
{
    // Only a Stop button on the current tab that is not hidden is changed. isHidden tells of an
    // explicit hide, so the test holds even before the toolbar is on screen, when isVisible would
    // be false. After SetCaptureRunning(false) both buttons are hidden and the call has no effect.
    QWidget *current = ui->tabWidget->currentWidget();
    for (QToolButton *stop : {ui->bnLaStop, ui->bnPaStop}) {
        if (!stop->isHidden() && current && current->isAncestorOf(stop))
            stop->setEnabled(on);
    }
}

void LaToolBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    ui->bnPaSearchEdit->setPlaceholderText(tr("Search"));
    // Entry 0 is the choice that searches all fields. Changing its text in place keeps the list
    // and the selection; an empty box is left alone.
    if (ui->bnPaSearchSelect->count() > 0)
        ui->bnPaSearchSelect->setItemText(0, tr("Search All Field  "));
    RetranslateUi();
}

void LaToolBar::RetranslateUi()
{
    // The form renews its fixed texts and leaves captions that carry state alone; those are
    // rebuilt below from the stored members.
    ui->RetranslateUi(this);
    UpdateThresholdCaption();
    on_LaRecLengthUpdate(memoryMB);
    if (clockModeMenu) {
        const QList<QAction *> entries = clockModeMenu->actions();
        // Menu entry i is clock mode i. The button takes the text of the checked entry, or of mode
        // 0 when none is checked.
        int shown = 0;
        for (int i = 0; i < entries.size(); ++i) {
            entries[i]->setText(ClockModeTable::MenuText(i));
            if (entries[i]->isChecked())
                shown = i;
        }
        ui->pbExtClkMode->setText(ClockModeTable::ButtonText(shown));
    }
    if (triggerMenu)
        BuildTriggerMenu();
    if (zoomMenu)
        BuildZoomMenu();
    if (cursorMoveWidget)
        cursorMoveWidget->Retranslate();
    UpdateLanguageFlag();
}

void LaToolBar::AttachWaveformArea(WaveformArea *area)
{
    // A PA page has no cursor tool and ignores the area. On an LA page this must come after
    // SetupForPageKind, or the area is dropped without notice.
    if (cursorMoveWidget)
        cursorMoveWidget->SetWaveformArea(area);
}

void LaToolBar::on_bnNewLA_clicked()
{
    emit sig_bnAddLA_clicked();
}

void LaToolBar::on_bnNewPA_clicked()
{
    emit sig_bnAddPA_clicked();
}

void LaToolBar::on_bnSaveFile_clicked()
{
    emit sig_bnSaveFile_clicked();
}

void LaToolBar::on_bnOpenFile_clicked()
{
    emit sig_bnOpenFile_clicked();
}

void LaToolBar::on_bnCvtToLA_clicked()
{
    // The flag says whether an oscilloscope is to be stacked: false for the plain conversion, true
    // from both Stack DSO buttons.
    emit sig_bnCvtToLa_clicked(false);
}

void LaToolBar::on_bnStackDSO_clicked()
{
    emit sig_bnCvtToLa_clicked(true);
}

void LaToolBar::on_bnEnvSetting_clicked()
{
    emit sig_bnEnvSettingClicked();
}

void LaToolBar::on_bnConnectDevPa_clicked()
{
    emit sig_bnConnectDevice_clicked();
}

void LaToolBar::on_bnPaProtocol_clicked()
{
    emit sig_bnPaProtocol_clicked();
}

void LaToolBar::on_bnPaMemory_clicked()
{
    emit sig_bnPaMemory_clicked();
}

void LaToolBar::on_bnPaStart_clicked()
{
    emit sig_bnStartCapture_clicked();
}

void LaToolBar::on_bnPaStop_clicked()
{
    emit sig_bnStopCapture_clicked();
}

void LaToolBar::on_bnStackDSO2_clicked()
{
    emit sig_bnCvtToLa_clicked(true);
}

void LaToolBar::on_bnConnectDevLa_clicked()
{
    emit sig_bnConnectDevice_clicked();
}

void LaToolBar::on_bnLaMemory_clicked()
{
    emit sig_bnLaMemory_clicked(this);
}

void LaToolBar::on_bnLaStart_clicked()
{
    emit sig_bnStartCapture_clicked();
}

void LaToolBar::on_bnLaStop_clicked()
{
    emit sig_bnStopCapture_clicked();
}

void LaToolBar::on_bnGlitchFilter_clicked()
{
    emit sig_GlitchFilter_clicked(this);
}

void LaToolBar::on_bnAddCursor_clicked()
{
    emit sigAddCursor_clicked();
}

void LaToolBar::on_pbConnectDSO_clicked()
{
    // The button is checkable, so its checked state has already flipped when this runs, even on a
    // PA page, where no signal follows.
    if (!isPaPage)
        emit sigConnectDSO_Clicked();
}

void LaToolBar::on_bnAbout_clicked()
{
    auto *about = new VxAbout(this);
    // Blocks in its own event loop until the dialog is closed, so the dialog can be deleted right
    // after.
    about->exec();
    delete about;
}

void LaToolBar::on_bnSaveAsFile_clicked()
{
    emit sig_bnSaveAsFile_clicked();
}

void LaToolBar::on_bnSaveAllFile_clicked()
{
    emit sig_bnSaveAllFile_clicked();
}

// Each tab carries its own hide button, because a tab's row is not visible from the others; all
// five end in the same signal.
void LaToolBar::on_tbHide_clicked()
{
    emit sig_bnHideToolBar();
}

void LaToolBar::on_tbHide_2_clicked()
{
    emit sig_bnHideToolBar();
}

void LaToolBar::on_tbHide_3_clicked()
{
    emit sig_bnHideToolBar();
}

void LaToolBar::on_tbHide_4_clicked()
{
    emit sig_bnHideToolBar();
}

void LaToolBar::on_tbHide_5_clicked()
{
    emit sig_bnHideToolBar();
}

void LaToolBar::on_tabWidget_tabBarClicked(int) {}

void LaToolBar::on_bnLaRepeatStart_clicked()
{
    emit sig_bnRepeatCapture_clicked();
}

void LaToolBar::on_bnPhaseSet_clicked()
{
    emit sig_PhaseSet_clicked(this);
}

void LaToolBar::on_bnSWGlitchFilter_clicked()
{
    emit sig_SWGlitchFilter_clicked(this);
}
