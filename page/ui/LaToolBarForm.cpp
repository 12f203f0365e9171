/*
 * Creates the toolbar's widgets in code: five tabs, each a row of buttons, separators and small
 * control groups. SetupUi fills the tabs from left to right through helpers that create a widget,
 * name it and in most cases append it to the current row. Two text passes then follow:
 * RetranslateUi sets the fixed captions and may run again on a language change, while
 * SetInitialStateTexts gives the state captions a first value. Object names matter as much as the
 * member pointers, because the toolbar connects its slots by name. The widgets belong to their Qt
 * parents.
 */
#include "page/ui/LaToolBarForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order of the rules matters. A tool button matches both QWidget and QToolButton, which weigh
// the same, so the later rule wins and gives it the lighter background. While pressed under the
// mouse it matches hover and pressed alike, and again the later one wins.
const char kTriggerStyle[] = "QWidget{background-color: rgb(201, 229, 229);}"
                             "QToolButton{background-color: rgb(220, 242, 242);}"
                             "QToolButton:hover{background-color: rgb(202, 221, 220);}"
                             "QToolButton:pressed{background-color: rgb(144, 185, 183);}";

// Looks a text up under the context "LaToolBar", the one tr() uses inside the toolbar class, so
// both share one set of translations. A text with no translation comes back unchanged, which is
// why "..." can pass through here too.
QString Tr(const char *text)
{
    return QCoreApplication::translate("LaToolBar", text);
}

// A large tool button: 32 x 32 icon, text under it, Arial 9, 63 x 63. A
// caption wider than 63 pixels ("Save Report", "Add Cursor") widens its
// button instead of being cut to "Sav...ort": the height stays.
QToolButton *Button(QWidget *tab, QHBoxLayout *row, const char *name, const char *icon, bool fixedSize = true)
{
    auto *button = new QToolButton(tab);
    // The toolbar's connectSlotsByName matches this name against its slots: "bnOpenFile" leads to
    // on_bnOpenFile_clicked. A misspelt name still gives a visible button, but one whose click
    // does nothing.
    button->setObjectName(QLatin1String(name));
    button->setFont(QFont(QStringLiteral("Arial"), 9));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // A null or empty path leaves the button without an icon; tbTunningTest is made that way.
    if (icon && *icon)
        button->setIcon(QIcon(QLatin1String(icon)));
    if (fixedSize) {
        // Minimum and maximum height are both 63, which pins the height. The width has a lower
        // bound but no upper one, so the layout can give a long caption the room it asks for.
        button->setMinimumSize(63, 63);
        button->setMaximumHeight(63);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    } else {
        // Only the lower bound is set, so the button may also grow in height. Callers that pass
        // false mostly add their own maximum afterwards.
        button->setMinimumSize(63, 63);
    }
    row->addWidget(button);
    return button;
}

QFrame *Separator(QWidget *tab, QHBoxLayout *row, const char *name)
{
    auto *line = new QFrame(tab);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line);
    return line;
}

QToolButton *HideButton(QWidget *tab, QHBoxLayout *row, const char *name)
{
    // The stretch takes up the spare width and pushes the button to the right end, so this has to
    // be the last call for a row: a widget added later would land to the right of the hide button.
    row->addStretch(1);
    auto *button = new QToolButton(tab);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_TOOLBAR_MIN.png")));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    row->addWidget(button, 0, Qt::AlignTop);
    return button;
}

// Makes an empty page and hands its row layout back through the pointer. Callers reuse one row
// variable, so after this call new buttons go to the new tab; the tab and row given to the other
// helpers must belong together.
QWidget *Tab(QTabWidget *tabs, const char *name, QHBoxLayout **row)
{
    auto *tab = new QWidget(tabs);
    tab->setObjectName(QLatin1String(name));
    *row = new QHBoxLayout(tab);
    (*row)->setContentsMargins(2, 2, 2, 2);
    (*row)->setSpacing(2);
    // The title stays empty until RetranslateUi sets it. The order of these calls fixes the tab
    // indexes that the toolbar later counts on.
    tabs->addTab(tab, QString());
    return tab;
}

// Unlike Button and Separator, this does not add the label to a layout, because some labels go
// into a nested column or a frame; the caller has to add it.
QLabel *Label(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(QFont(QStringLiteral("Arial"), 9));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Translates the text itself, so callers pass the English source text and not a translated one.
void Tip(QWidget *widget, const char *text)
{
    widget->setToolTip(Tr(text));
}

} // namespace

void LaToolBarForm::SetupUi(QWidget *toolbar)
{
    toolbar->setMinimumWidth(650);
    // Constructing the layout with the toolbar as parent also installs it there, so the tab widget
    // fills the whole toolbar.
    verticalLayout = new QVBoxLayout(toolbar);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    tabWidget = new QTabWidget(toolbar);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setFont(QFont(QStringLiteral("Arial"), 10));
    tabWidget->setTabsClosable(false);
    verticalLayout->addWidget(tabWidget);

    QHBoxLayout *row = nullptr;
    // The tabs are created in the order File 0, PA capture 1, LA capture 2, Adv. Capture 3, Cursor
    // 4. The toolbar removes those that do not suit its page kind, after which the capture tab
    // left over is at index 1.
    tbFile = Tab(tabWidget, "tbFile", &row);
    bnOpenFile = Button(tbFile, row, "bnOpenFile", ":/icon/res/RVO_Open.png");
    bnSaveFile = Button(tbFile, row, "bnSaveFile", ":/icon/res/RVO_Save.png");
    bnSaveAsFile = Button(tbFile, row, "bnSaveAsFile", ":/icon/res/RVO_Saveas.png");
    bnSaveAllFile = Button(tbFile, row, "bnSaveAllFile", ":/icon/res/RVO_SaveAll.png");
    bnSaveRpt = Button(tbFile, row, "bnSaveRpt", ":/icon/res/RVO_LA_SaveRpt.png");
    bnSaveAsPGV = Button(tbFile, row, "bnSaveAsPGV", ":/icon/res/PG.ico");
    // Free in height and limited to 150 in width, so its width can lie between 63 and 150 pixels.
    bnImport = Button(tbFile, row, "bnImport", ":/icon/res/KDN/LA_ImportIcon.png", false);
    bnImport->setMaximumWidth(150);
    bnBatchCvt = Button(tbFile, row, "bnBatchCvt", ":/icon/res/KDN/BatchRptSave.png");
    line_14 = Separator(tbFile, row, "line_14");
    bnNewPA = Button(tbFile, row, "bnNewPA", ":/icon/res/RVO_PARpt.png");
    bnNewLA = Button(tbFile, row, "bnNewLA", ":/icon/res/RVO_LARpt.png");
    bnCvtToLA = Button(tbFile, row, "bnCvtToLA", ":/image/res/PAtoLA.png", false);
    bnCvtToLA->setMaximumWidth(1000);
    bnStackDSO = Button(tbFile, row, "bnStackDSO", ":/icon/res/OtherDSO.png", false);
    bnStackDSO->setMaximumWidth(1000);
    line_11 = Separator(tbFile, row, "line_11");
    lbLangIcon = Label(tbFile, "lbLangIcon");
    lbLangIcon->setPixmap(QPixmap(QStringLiteral(":/image/res/RVO_LANG.png")));
    row->addWidget(lbLangIcon);
    // Has no caption: the flag icon is all that tells the language, and RetranslateUi gives it
    // just a tooltip. It is not made by Button, so its size and object name are set here.
    pbLanguage = new QPushButton(tbFile);
    pbLanguage->setObjectName(QStringLiteral("pbLanguage"));
    pbLanguage->setMinimumWidth(70);
    pbLanguage->setMaximumSize(500, 30);
    pbLanguage->setStyleSheet(QStringLiteral("text-align: left;"));
    // Stays in place when the toolbar finds no main window to read the language from.
    pbLanguage->setIcon(QIcon(QStringLiteral(":/image/res/english.png")));
    pbLanguage->setIconSize(QSize(60, 16));
    row->addWidget(pbLanguage);
    bnEnvSetting = Button(tbFile, row, "bnEnvSetting", ":/icon/res/EnvSetting.png");
    bnAbout = Button(tbFile, row, "bnAbout", ":/icon/res/KDN/VK3K/VK3K_AP_ZEK.png");
    tbHide = HideButton(tbFile, row, "tbHide");

    tbPACapture = Tab(tabWidget, "tbPACapture", &row);
    bnConnectDevPa = Button(tbPACapture, row, "bnConnectDevPa", ":/icon/res/RVO_Connect.png");
    line_13 = Separator(tbPACapture, row, "line_13");
    bnPaProtocol = Button(tbPACapture, row, "bnPaProtocol", ":/icon/res/RVO_ ProtocolCfg.png");
    bnPaMemory = Button(tbPACapture, row, "bnPaMemory", ":/icon/res/RVO_Option.png");
    bnPaWaveform = Button(tbPACapture, row, "bnPaWaveform", ":/icon/res/RVO_ProtocolWaveform.png", false);
    // InstantPopup opens the attached menu as soon as the button is pressed, without the delay of
    // the default mode.
    bnPaWaveform->setPopupMode(QToolButton::InstantPopup);
    line_12 = Separator(tbPACapture, row, "line_12");
    bnPaStart = Button(tbPACapture, row, "bnPaStart", ":/icon/res/RVO_Run.png");
    bnPaStop = Button(tbPACapture, row, "bnPaStop", ":/icon/res/RVO_Stop.png");
    line_16 = Separator(tbPACapture, row, "line_16");
    bnPaSearchLabel = Label(tbPACapture, "bnPaSearchLabel");
    bnPaSearchLabel->setMaximumHeight(38);
    bnPaSearchLabel->setPixmap(QPixmap(QStringLiteral(":/image/res/RVO_SearchTxt.png")));
    row->addWidget(bnPaSearchLabel);
    // The search controls form a column inside the row: the edit field with its two arrows on top,
    // the field selector under it and the status text at the bottom. Layouts own no widgets, so
    // each control still gets the tab as its parent.
    auto *search = new QVBoxLayout;
    auto *searchRow = new QHBoxLayout;
    bnPaSearchEdit = new QLineEdit(tbPACapture);
    bnPaSearchEdit->setObjectName(QStringLiteral("bnPaSearchEdit"));
    bnPaSearchEdit->setMaximumHeight(29);
    // Typing stops at 32 characters, and longer text that is pasted or set by code is cut to that
    // length.
    bnPaSearchEdit->setMaxLength(32);
    bnPaSearchEdit->setClearButtonEnabled(true);
    searchRow->addWidget(bnPaSearchEdit);
    bnPaSearchUp = new QToolButton(tbPACapture);
    bnPaSearchUp->setObjectName(QStringLiteral("bnPaSearchUp"));
    bnPaSearchUp->setIcon(QIcon(QStringLiteral(":/image/res/RVO_SearchUp.png")));
    searchRow->addWidget(bnPaSearchUp);
    bnPaSearchDown = new QToolButton(tbPACapture);
    bnPaSearchDown->setObjectName(QStringLiteral("bnPaSearchDown"));
    bnPaSearchDown->setIcon(QIcon(QStringLiteral(":/image/res/RVO_SearchDown.png")));
    searchRow->addWidget(bnPaSearchDown);
    search->addLayout(searchRow);
    bnPaSearchSelect = new QComboBox(tbPACapture);
    bnPaSearchSelect->setObjectName(QStringLiteral("bnPaSearchSelect"));
    search->addWidget(bnPaSearchSelect);
    bnPaSearchStatus = Label(tbPACapture, "bnPaSearchStatus");
    search->addWidget(bnPaSearchStatus);
    row->addLayout(search);
    bnPaShowLatest = Button(tbPACapture, row, "bnPaShowLatest", ":/image/res/RVO_ShowLatest.png");
    line_17 = Separator(tbPACapture, row, "line_17");
    bnPaShowSearchResult =
        Button(tbPACapture, row, "bnPaShowSearchResult", ":/icon/res/RVO_ShowSearchResult.png");
    bnPaShowNavigator = Button(tbPACapture, row, "bnPaShowNavigator", ":/icon/res/RVO_ShowNavigator.png");
    bnPaShowHiteItems = Button(tbPACapture, row, "bnPaShowHiteItems", ":/icon/res/RVO_ShowHideTimes.png");
    bnPaShowDetail = Button(tbPACapture, row, "bnPaShowDetail", ":/icon/res/RVO_ShowDetail.png");
    // Being checkable, these four keep their pressed look, and their clicked signal carries the
    // new state to the toolbar's slots that take a bool.
    for (QToolButton *toggle : {bnPaShowSearchResult, bnPaShowNavigator, bnPaShowHiteItems, bnPaShowDetail})
        toggle->setCheckable(true);
    line_10 = Separator(tbPACapture, row, "line_10");
    bnPaSaveCSV = Button(tbPACapture, row, "bnPaSaveCSV", ":/image/res/RVO_SaveCSV.png");
    bnStackDSO2 = Button(tbPACapture, row, "bnStackDSO2", ":/icon/res/OtherDSO.png", false);
    // With the lower bound of 63 from Button, the height can vary between 63 and 70.
    bnStackDSO2->setMaximumHeight(70);
    // Made without an icon, and hidden by the toolbar's constructor.
    tbTunningTest = Button(tbPACapture, row, "tbTunningTest", nullptr);
    tbHide_2 = HideButton(tbPACapture, row, "tbHide_2");

    tbLACapture = Tab(tabWidget, "tbLACapture", &row);
    bnConnectDevLa = Button(tbLACapture, row, "bnConnectDevLa", ":/icon/res/RVO_Connect.png");
    line_9 = Separator(tbLACapture, row, "line_9");
    bnQuickEnv = Button(tbLACapture, row, "bnQuickEnv", ":/icon/res/RVO_ ProtocolCfg.png", false);
    // Raises the lower bound of 63 that Button set, so the button is at least 80 wide even with a
    // short caption.
    bnQuickEnv->setMinimumWidth(80);
    bnQuickEnv->setPopupMode(QToolButton::InstantPopup);
    line_7 = Separator(tbLACapture, row, "line_7");
    bnTrigger = Button(tbLACapture, row, "bnTrigger", ":/icon/res/RVO_LA_TRIG.png", false);
    // The style sheet also applies to child widgets of the button, which is what its plain QWidget
    // rule reaches.
    bnTrigger->setStyleSheet(QLatin1String(kTriggerStyle));
    line_5 = Separator(tbLACapture, row, "line_5");
    // The rate is a small column in the row, the label above the button that shows the value. The
    // button is a QPushButton, so the font that Button would give is set by hand.
    auto *rate = new QVBoxLayout;
    lbSampleRate = Label(tbLACapture, "lbSampleRate");
    rate->addWidget(lbSampleRate);
    bnSampleRate = new QPushButton(tbLACapture);
    bnSampleRate->setObjectName(QStringLiteral("bnSampleRate"));
    bnSampleRate->setFont(QFont(QStringLiteral("Arial"), 9));
    rate->addWidget(bnSampleRate);
    row->addLayout(rate);
    line = Separator(tbLACapture, row, "line");
    bnLaMemory = Button(tbLACapture, row, "bnLaMemory", ":/icon/res/RVO_Option.png", false);
    bnLaMemory->setMaximumSize(500, 90);
    line_3 = Separator(tbLACapture, row, "line_3");
    bnLaThreshold = Button(tbLACapture, row, "bnLaThreshold", ":/icon/res/RVO_Threshold.png", false);
    // The caption has two lines, the word and the voltage, so the height is not pinned to 63 and
    // may reach 90.
    bnLaThreshold->setMaximumSize(160, 90);
    line_2 = Separator(tbLACapture, row, "line_2");
    bnLaStart = Button(tbLACapture, row, "bnLaStart", ":/icon/res/RVO_Run.png");
    bnLaRepeatStart = Button(tbLACapture, row, "bnLaRepeatStart", ":/icon/res/RVO_ReRun.png");
    bnLaStop = Button(tbLACapture, row, "bnLaStop", ":/icon/res/RVO_Stop.png");
    // This tab has two equal stretches, this one and the one HideButton adds. They share the spare
    // width, so the zoom and oscilloscope controls stand between the capture buttons and the hide
    // button.
    row->addStretch(1);
    line_8 = Separator(tbLACapture, row, "line_8");
    tbZoomWnd = Button(tbLACapture, row, "tbZoomWnd", ":/icon/res/RVO_Detect.png");
    tbZoomWnd->setPopupMode(QToolButton::InstantPopup);
    line_141 = Separator(tbLACapture, row, "line_141");
    pbConnectDSO = Button(tbLACapture, row, "pbConnectDSO", ":/icon/res/OtherDSO.png", false);
    // The checked state flips with each click, before the toolbar's slot runs.
    pbConnectDSO->setCheckable(true);
    pbConnectDSO->setMaximumSize(120, 70);
    // The serial, the delay label and the delay button have the frame as parent, so hiding or
    // disabling the frame would take all three along.
    frame = new QFrame(tbLACapture);
    frame->setObjectName(QStringLiteral("frame"));
    auto *dso = new QVBoxLayout(frame);
    dso->setContentsMargins(0, 0, 0, 0);
    lbDSO_SN = Label(frame, "lbDSO_SN");
    lbPhaseDelay = Label(frame, "lbPhaseDelay");
    pbPhaseDelay = new QPushButton(frame);
    pbPhaseDelay->setObjectName(QStringLiteral("pbPhaseDelay"));
    dso->addWidget(lbDSO_SN);
    dso->addWidget(lbPhaseDelay);
    dso->addWidget(pbPhaseDelay);
    row->addWidget(frame);
    tbHide_3 = HideButton(tbLACapture, row, "tbHide_3");

    AdvCaptureTab = Tab(tabWidget, "AdvCaptureTab", &row);
    pbExtClkMode = Button(AdvCaptureTab, row, "pbExtClkMode", ":/icon/res/RVO_CLK_INT.png", false);
    pbExtClkMode->setPopupMode(QToolButton::InstantPopup);
    bnPhaseSet = Button(AdvCaptureTab, row, "bnPhaseSet", ":/icon/res/KDN/KDN_ChDeskew.png", false);
    line_4 = Separator(AdvCaptureTab, row, "line_4");
    bnGlitchFilter =
        Button(AdvCaptureTab, row, "bnGlitchFilter", ":/icon/res/KDN/KDN_GlitchFilter.png", false);
    bnSWGlitchFilter =
        Button(AdvCaptureTab, row, "bnSWGlitchFilter", ":/icon/res/KDN/KDN_GlitchFilter.png", false);
    // Sets minimum and maximum width together and so replaces the lower bound of 63; a caption
    // wider than the button is not given more room.
    bnSWGlitchFilter->setFixedWidth(82);
    line_GlitchFilter = Separator(AdvCaptureTab, row, "line_GlitchFilter");
    tbHide_4 = HideButton(AdvCaptureTab, row, "tbHide_4");

    tbTag = Tab(tabWidget, "tbTag", &row);
    bnAddCursor = Button(tbTag, row, "bnAddCursor", ":/icon/res/RVO_AddCursor.png");
    bnDelCursor = Button(tbTag, row, "bnDelCursor", ":/icon/res/RVO_DelCursor.png");
    // The menu is attached in the toolbar's constructor, as it is for bnMoveTo.
    bnDelCursor->setPopupMode(QToolButton::InstantPopup);
    bnMoveTo = Button(tbTag, row, "bnMoveTo", ":/icon/res/RVO_MOVE_TO.png");
    bnMoveTo->setPopupMode(QToolButton::InstantPopup);
    toolButton_3 = Button(tbTag, row, "toolButton_3", ":/icon/res/AddCmt_Text(32).png");
    line_6 = Separator(tbTag, row, "line_6");
    // An empty place in the row. For an LA page the toolbar puts its cursor tool here; on a PA
    // page it stays empty and takes up no controls.
    vboxCursorMove = new QVBoxLayout;
    vboxCursorMove->setObjectName(QStringLiteral("vboxCursorMove"));
    row->addLayout(vboxCursorMove);
    tbHide_5 = HideButton(tbTag, row, "tbHide_5");

    // Needs all widgets to exist, since it goes through the member pointers without null checks;
    // so it comes after the last tab.
    RetranslateUi(toolbar);
    SetInitialStateTexts();
}

void LaToolBarForm::RetranslateUi(QWidget *)
{
    // Looking the index up each time keeps the titles right after tabs were removed. For a removed
    // tab indexOf gives -1, and setTabText ignores that index.
    tabWidget->setTabText(tabWidget->indexOf(tbFile), Tr("File"));
    tabWidget->setTabText(tabWidget->indexOf(tbPACapture), Tr("Capture"));
    // Same title as the PA tab: once the page kind is set, one of the two is gone.
    tabWidget->setTabText(tabWidget->indexOf(tbLACapture), Tr("Capture"));
    tabWidget->setTabText(tabWidget->indexOf(AdvCaptureTab), Tr("Adv. Capture"));
    tabWidget->setTabText(tabWidget->indexOf(tbTag), Tr("Cursor"));

    struct Texts
    {
        // The common base class lets one table hold both tool buttons and push buttons.
        QAbstractButton *button;
        const char *text;
        const char *tip;
    };
    // QT_TRANSLATE_NOOP just marks a text for the translation tools and leaves it as it is; the
    // lookup happens in the loop below. The text is the key, including spaces: "Delete Cursor "
    // ends in one, and dropping it would lose its translation. The table holds member pointers, so
    // it is built on each call.
    const Texts texts[] = {
        {bnOpenFile, QT_TRANSLATE_NOOP("LaToolBar", "Open"), QT_TRANSLATE_NOOP("LaToolBar", "Open")},
        {bnSaveFile, QT_TRANSLATE_NOOP("LaToolBar", "Save"), QT_TRANSLATE_NOOP("LaToolBar", "Save")},
        {bnSaveAsFile, QT_TRANSLATE_NOOP("LaToolBar", "Save As..."),
         QT_TRANSLATE_NOOP("LaToolBar", "Save As...")},
        {bnSaveAllFile, QT_TRANSLATE_NOOP("LaToolBar", "Save All"),
         QT_TRANSLATE_NOOP("LaToolBar", "Save All")},
        {bnSaveRpt, QT_TRANSLATE_NOOP("LaToolBar", "Save Report"),
         QT_TRANSLATE_NOOP("LaToolBar", "Save Report")},
        {bnSaveAsPGV, QT_TRANSLATE_NOOP("LaToolBar", "Save PGV"),
         QT_TRANSLATE_NOOP("LaToolBar", "Save As PGV File")},
        {bnImport, QT_TRANSLATE_NOOP("LaToolBar", "Import CSV"), nullptr},
        {bnBatchCvt, QT_TRANSLATE_NOOP("LaToolBar", "Batch Rpt. Save"), nullptr},
        {bnNewPA, QT_TRANSLATE_NOOP("LaToolBar", "Add PA"),
         QT_TRANSLATE_NOOP("LaToolBar", "Add Protocol Analyzer Page")},
        {bnNewLA, QT_TRANSLATE_NOOP("LaToolBar", "Add LA"),
         QT_TRANSLATE_NOOP("LaToolBar", "Add Logic Analyzer Page")},
        {bnCvtToLA, QT_TRANSLATE_NOOP("LaToolBar", "Convert to LA"),
         QT_TRANSLATE_NOOP("LaToolBar", "Convert to Logic Analyzer")},
        {bnStackDSO, QT_TRANSLATE_NOOP("LaToolBar", "Stack DSO"),
         QT_TRANSLATE_NOOP("LaToolBar", "Convert to Logic Analyzer to stack with DSO")},
        {pbLanguage, nullptr, QT_TRANSLATE_NOOP("LaToolBar", "Language")},
        {bnEnvSetting, QT_TRANSLATE_NOOP("LaToolBar", "Settings"),
         QT_TRANSLATE_NOOP("LaToolBar", "System Environments")},
        {bnAbout, QT_TRANSLATE_NOOP("LaToolBar", "About"), QT_TRANSLATE_NOOP("LaToolBar", "About")},
        {bnConnectDevPa, QT_TRANSLATE_NOOP("LaToolBar", "Connect"),
         QT_TRANSLATE_NOOP("LaToolBar", "Connect")},
        {bnPaProtocol, QT_TRANSLATE_NOOP("LaToolBar", "Protocol"),
         QT_TRANSLATE_NOOP("LaToolBar", "Protocol")},
        {bnPaStart, QT_TRANSLATE_NOOP("LaToolBar", "Go"), QT_TRANSLATE_NOOP("LaToolBar", "Go")},
        {bnPaStop, QT_TRANSLATE_NOOP("LaToolBar", "Stop"), QT_TRANSLATE_NOOP("LaToolBar", "Stop")},
        {bnPaSearchUp, "...", QT_TRANSLATE_NOOP("LaToolBar", "Find previous")},
        {bnPaSearchDown, "...", QT_TRANSLATE_NOOP("LaToolBar", "Find next")},
        {bnPaShowLatest, QT_TRANSLATE_NOOP("LaToolBar", "To bottom"),
         QT_TRANSLATE_NOOP("LaToolBar", "To bottom")},
        {bnPaShowSearchResult, QT_TRANSLATE_NOOP("LaToolBar", "Search Result"), nullptr},
        {bnPaShowNavigator, QT_TRANSLATE_NOOP("LaToolBar", "Navigator"), nullptr},
        {bnPaShowHiteItems, QT_TRANSLATE_NOOP("LaToolBar", "Hide items"), nullptr},
        {bnPaShowDetail, QT_TRANSLATE_NOOP("LaToolBar", "Detail"), nullptr},
        {bnPaSaveCSV, QT_TRANSLATE_NOOP("LaToolBar", "Save to text"),
         QT_TRANSLATE_NOOP("LaToolBar", "Save to text")},
        {bnStackDSO2, QT_TRANSLATE_NOOP("LaToolBar", "Stack DSO"),
         QT_TRANSLATE_NOOP("LaToolBar", "Convert to Logic Analyzer to stack with DSO")},
        {tbTunningTest, QT_TRANSLATE_NOOP("LaToolBar", "Tunning"), nullptr},
        {bnConnectDevLa, QT_TRANSLATE_NOOP("LaToolBar", "Connect"), nullptr},
        {bnQuickEnv, QT_TRANSLATE_NOOP("LaToolBar", "Quick Setting"), nullptr},
        {bnLaStart, QT_TRANSLATE_NOOP("LaToolBar", "Go"), nullptr},
        {bnLaRepeatStart, QT_TRANSLATE_NOOP("LaToolBar", "Repeat"), nullptr},
        {bnLaStop, QT_TRANSLATE_NOOP("LaToolBar", "Stop"), nullptr},
        {tbZoomWnd, QT_TRANSLATE_NOOP("LaToolBar", "Zoom"), nullptr},
        {pbConnectDSO, QT_TRANSLATE_NOOP("LaToolBar", "Stack DSO"), nullptr},
        {bnPhaseSet, QT_TRANSLATE_NOOP("LaToolBar", "Channel Deskew"), nullptr},
        {bnAddCursor, QT_TRANSLATE_NOOP("LaToolBar", "Add Cursor"), nullptr},
        {bnDelCursor, QT_TRANSLATE_NOOP("LaToolBar", "Delete Cursor "), nullptr},
        {bnMoveTo, QT_TRANSLATE_NOOP("LaToolBar", "Move To"), nullptr},
        {toolButton_3, QT_TRANSLATE_NOOP("LaToolBar", "Add Comment"), nullptr},
    };
    for (const Texts &t : texts) {
        // Null means leave alone, not clear: pbLanguage keeps its icon without a caption, and
        // bnImport gets a caption but no tooltip.
        if (t.text)
            t.button->setText(Tr(t.text));
        if (t.tip)
            t.button->setToolTip(Tr(t.tip));
    }
    // The edit field and the selector are not buttons and cannot go into the table. bnPaMemory is
    // here because its caption shows state, so a language change may renew its tooltip but not its
    // text.
    Tip(bnPaSearchEdit, "Search string to find");
    Tip(bnPaMemory, "Configuration");
    Tip(bnPaSearchSelect, "Select field to find");
    // The serial label lbDSO_SN is left out on purpose of state: a retranslation must not
    // overwrite the serial with "Demo".
    lbSampleRate->setText(Tr("Sample Rate"));
    lbPhaseDelay->setText(Tr("Phase Delay"));
}

// The captions that show the page's state (rate, filters, trigger, run mode,
// oscilloscope) get their form texts once; a language change leaves them to
// the toolbar, which knows the state.
void LaToolBarForm::SetInitialStateTexts()
{
    struct Texts
    {
        QAbstractButton *button;
        const char *text;
        const char *tip;
    };
    // First values, valid until the toolbar writes its own. Its constructor replaces the threshold
    // and memory captions straight away. The rate text pairs a frequency with its period: 1 / 200
    // MHz is 5 ns.
    const Texts texts[] = {
        {bnPaMemory, QT_TRANSLATE_NOOP("LaToolBar", "Configuration"),
         QT_TRANSLATE_NOOP("LaToolBar", "Configuration")},
        {bnPaWaveform, QT_TRANSLATE_NOOP("LaToolBar", "Waveform"), nullptr},
        {bnTrigger, QT_TRANSLATE_NOOP("LaToolBar", "Free Run"), nullptr},
        {bnSampleRate, "200MHz (5ns)", nullptr},
        {bnLaMemory, QT_TRANSLATE_NOOP("LaToolBar", "Memory"), nullptr},
        {bnLaThreshold, QT_TRANSLATE_NOOP("LaToolBar", "Threshold\n3.3V"), nullptr},
        {pbPhaseDelay, "0 ps", nullptr},
        {pbExtClkMode, QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(Default)"), nullptr},
        {bnGlitchFilter, QT_TRANSLATE_NOOP("LaToolBar", "Glitch Filter"), nullptr},
        {bnSWGlitchFilter, QT_TRANSLATE_NOOP("LaToolBar", "SWFilter"), nullptr},
    };
    // Every row has a text, so no null check is needed here; a row added without one would clear
    // its button's caption.
    for (const Texts &t : texts)
        t.button->setText(Tr(t.text));
    lbDSO_SN->setText(Tr("Demo"));
}
