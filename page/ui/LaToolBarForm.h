/*
 * Holds the page toolbar's widget pointers in one plain class, through which the toolbar's code
 * reaches each control. The pointers are null until SetupUi has run, so that call must come before
 * any use. The toolbar's menu code then attaches menus to some of the buttons and rewrites
 * captions, icons and enabled states as choices and devices change, so several widgets display
 * state as well as take clicks. RetranslateUi can run again at a language change and has to leave
 * those state captions alone.
 */
#pragma once

// The page toolbar's form: the tab widget, its five tab pages and every
// button, label and separator, named as the toolbar's slots expect them
// (on_<object>_<signal> connections by name). Built once by the toolbar;
// RetranslateUi sets every text and tool tip again.

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

// A plain class without a destructor of its own, so destroying the form does not delete the
// widgets it points to. Slots are matched by object name at run time: a renamed object still
// compiles, but its slot is no longer called.
class LaToolBarForm
{
public:
    void SetupUi(QWidget *toolbar);
    // The fixed texts and tool tips; the captions that show state keep theirs.
    void RetranslateUi(QWidget *toolbar);

    QVBoxLayout *verticalLayout = nullptr;
    QTabWidget *tabWidget = nullptr;

    // Tab "File".
    QWidget *tbFile = nullptr;
    QToolButton *bnOpenFile = nullptr;
    QToolButton *bnSaveFile = nullptr;
    QToolButton *bnSaveAsFile = nullptr;
    QToolButton *bnSaveAllFile = nullptr;
    QToolButton *bnSaveRpt = nullptr;
    QToolButton *bnSaveAsPGV = nullptr;
    QToolButton *bnImport = nullptr;
    QToolButton *bnBatchCvt = nullptr;
    QFrame *line_14 = nullptr;
    QToolButton *bnNewPA = nullptr;
    QToolButton *bnNewLA = nullptr;
    QToolButton *bnCvtToLA = nullptr;
    QToolButton *bnStackDSO = nullptr;
    QFrame *line_11 = nullptr;
    QLabel *lbLangIcon = nullptr;
    QPushButton *pbLanguage = nullptr;
    QToolButton *bnEnvSetting = nullptr;
    QToolButton *bnAbout = nullptr;
    QToolButton *tbHide = nullptr;

    // Tab "Capture" of PA pages.
    QWidget *tbPACapture = nullptr;
    QToolButton *bnConnectDevPa = nullptr;
    QFrame *line_13 = nullptr;
    QToolButton *bnPaProtocol = nullptr;
    QToolButton *bnPaMemory = nullptr;
    QToolButton *bnPaWaveform = nullptr;
    QFrame *line_12 = nullptr;
    QToolButton *bnPaStart = nullptr;
    QToolButton *bnPaStop = nullptr;
    QFrame *line_16 = nullptr;
    QLabel *bnPaSearchLabel = nullptr;
    QLineEdit *bnPaSearchEdit = nullptr;
    QToolButton *bnPaSearchUp = nullptr;
    QToolButton *bnPaSearchDown = nullptr;
    QComboBox *bnPaSearchSelect = nullptr;
    QLabel *bnPaSearchStatus = nullptr;
    QToolButton *bnPaShowLatest = nullptr;
    QFrame *line_17 = nullptr;
    QToolButton *bnPaShowSearchResult = nullptr;
    QToolButton *bnPaShowNavigator = nullptr;
    QToolButton *bnPaShowHiteItems = nullptr;
    QToolButton *bnPaShowDetail = nullptr;
    QFrame *line_10 = nullptr;
    QToolButton *bnPaSaveCSV = nullptr;
    QToolButton *bnStackDSO2 = nullptr;
    QToolButton *tbTunningTest = nullptr;
    QToolButton *tbHide_2 = nullptr;

    // Tab "Capture" of LA pages.
    QWidget *tbLACapture = nullptr;
    QToolButton *bnConnectDevLa = nullptr;
    QFrame *line_9 = nullptr;
    QToolButton *bnQuickEnv = nullptr;
    QFrame *line_7 = nullptr;
    // Has no attached menu; its click slot pops up the trigger menu by hand. The second caption
    // line names the current trigger type.
    QToolButton *bnTrigger = nullptr;
    QFrame *line_5 = nullptr;
    QLabel *lbSampleRate = nullptr;
    // The caption shows the chosen rate and its period, so it is state and not a fixed text.
    QPushButton *bnSampleRate = nullptr;
    QFrame *line = nullptr;
    QToolButton *bnLaMemory = nullptr;
    QFrame *line_3 = nullptr;
    // The caption is either the bare title or the title with a voltage below it, and the icon
    // follows the Schmitt setting.
    QToolButton *bnLaThreshold = nullptr;
    QFrame *line_2 = nullptr;
    QToolButton *bnLaStart = nullptr;
    QToolButton *bnLaRepeatStart = nullptr;
    QToolButton *bnLaStop = nullptr;
    QFrame *line_8 = nullptr;
    QToolButton *tbZoomWnd = nullptr;
    QFrame *line_141 = nullptr;
    QToolButton *pbConnectDSO = nullptr;
    QFrame *frame = nullptr;
    QLabel *lbDSO_SN = nullptr;
    QLabel *lbPhaseDelay = nullptr;
    QPushButton *pbPhaseDelay = nullptr;
    QToolButton *tbHide_3 = nullptr;

    // Tab "Adv. Capture" of LA pages.
    QWidget *AdvCaptureTab = nullptr;
    QToolButton *pbExtClkMode = nullptr;
    QToolButton *bnPhaseSet = nullptr;
    QFrame *line_4 = nullptr;
    // Enabled only while the sample rate is below the limit checked in onbnSampleRateMenu_clicked.
    QToolButton *bnGlitchFilter = nullptr;
    QToolButton *bnSWGlitchFilter = nullptr;
    QFrame *line_GlitchFilter = nullptr;
    QToolButton *tbHide_4 = nullptr;

    // Tab "Cursor".
    QWidget *tbTag = nullptr;
    QToolButton *bnAddCursor = nullptr;
    QToolButton *bnDelCursor = nullptr;
    QToolButton *bnMoveTo = nullptr;
    QToolButton *toolButton_3 = nullptr;
    QFrame *line_6 = nullptr;
    QVBoxLayout *vboxCursorMove = nullptr;
    QToolButton *tbHide_5 = nullptr;

private:
    void SetInitialStateTexts();
};
