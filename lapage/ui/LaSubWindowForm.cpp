/*
 * Builds the widget tree of the logic-analyzer page in one pass and keeps pointers through which
 * the page reaches its parts. setupUi nests a splitter in the central widget, fills its two panes,
 * adds the status bar and tool bar, then sets the translated text and connects the page's slots by
 * object name. The widgets belong to their Qt parents, so the form owns nothing and its pointers
 * hold only while the page's widgets live. The pointers are null until setupUi has run.
 */
#include "lapage/ui/LaSubWindowForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaObject>
#include <QSpacerItem>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The object name is more than a label: setupUi's closing connectSlotsByName pairs it with the
// page's slots. The icon size is set apart from the button size, which the caller fixes where it
// matters.
QToolButton *reportButton(QWidget *parent, const char *name, const char *icon, QSize iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(iconSize);
    return button;
}

} // namespace

void LaSubWindowForm::setupUi(QMainWindow *page)
{
    page->resize(800, 485);
    page->setMinimumWidth(650);
    page->setFont(QFont(QStringLiteral("Arial")));

    centralwidget = new QWidget(page);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    verticalLayout_2 = new QVBoxLayout(centralwidget);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setContentsMargins(5, 2, 5, 2);

    splitter = new QSplitter(Qt::Vertical, centralwidget);
    splitter->setObjectName(QStringLiteral("splitter"));
    // Dragging the handle can shrink a pane only to its minimum size, so neither the waveform nor
    // the reports can be folded away.
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(4);

    arWaveArea = new QWidget(splitter);
    arWaveArea->setObjectName(QStringLiteral("arWaveArea"));
    horizontalLayout_2 = new QHBoxLayout(arWaveArea);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    // Gives the still empty waveform pane a height hint of 400, so that the splitter does not
    // start it flat.
    horizontalLayout_2->addItem(new QSpacerItem(20, 400, QSizePolicy::Minimum, QSizePolicy::Expanding));

    verticalLayoutWidget = new QWidget(splitter);
    verticalLayoutWidget->setObjectName(QStringLiteral("verticalLayoutWidget"));
    verticalLayout = new QVBoxLayout(verticalLayoutWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(3);
    verticalLayout->setContentsMargins(0, 3, 0, 0);

    lbZoomWfm = new QLabel(verticalLayoutWidget);
    lbZoomWfm->setObjectName(QStringLiteral("lbZoomWfm"));
    // Starts hidden and takes no room in the layout until onUpdateZoomWindow shows it for a
    // selection other than -1.
    lbZoomWfm->hide();
    verticalLayout->addWidget(lbZoomWfm);

    // Created without a parent; addLayout below hands it to verticalLayout. Its widgets therefore
    // name verticalLayoutWidget as their parent themselves.
    horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    tbTransReport =
        reportButton(verticalLayoutWidget, "tbTransReport", ":/icon/res/RVO_RPT_TRANS.png", {55, 30});
    tbTransReport->setFixedSize(55, 30);
    // A press opens the button's menu at once, so the choice arrives through the menu's actions
    // and not through a click.
    tbTransReport->setPopupMode(QToolButton::InstantPopup);
    pbDecodeRpt = reportButton(verticalLayoutWidget, "pbDecodeRpt", ":/icon/res/RVO_RPT_BUS.png", {55, 30});
    pbDecodeRpt->setFixedHeight(30);
    pbDecodeRpt->setMinimumWidth(55);
    // Unlike its fixed neighbours this button may grow from 55 to 1000 pixels, which leaves room
    // for a text beside the icon. With the icon-only style set below no text is drawn, so the bold
    // font shows only after a change of style.
    pbDecodeRpt->setMaximumWidth(1000);
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    pbDecodeRpt->setFont(bold);
    pbDecodeRpt->setToolButtonStyle(Qt::ToolButtonIconOnly);
    pbDecodeRpt->setPopupMode(QToolButton::InstantPopup);
    tbMeasRpt = reportButton(verticalLayoutWidget, "tbMeasRpt", ":/icon/res/RVO_RPT_MEAS.png", {45, 30});
    tbMeasRpt->setFixedSize(55, 30);
    cbReportSelect = new QComboBox(verticalLayoutWidget);
    cbReportSelect->setObjectName(QStringLiteral("cbReportSelect"));
    tbSaveReport =
        reportButton(verticalLayoutWidget, "tbSaveReport", ":/icon/res/RVO_LA_SaveRpt.png", {30, 30});
    tbSaveReport->setFixedSize(30, 30);
    tbSaveReport->setText(QStringLiteral("..."));
    tbRefresh = reportButton(verticalLayoutWidget, "tbRefresh", ":/icon/res/RVO_Refresh.png", {24, 24});
    lbSearch = new QLabel(verticalLayoutWidget);
    lbSearch->setObjectName(QStringLiteral("lbSearch"));
    lbSearch->setPixmap(QPixmap(QStringLiteral(":/image/res/RVO_SearchTxt.png")));
    lbSearch->setScaledContents(false);
    cbSearchColSel = new QComboBox(verticalLayoutWidget);
    cbSearchColSel->setObjectName(QStringLiteral("cbSearchColSel"));
    cbSearchColSel->setFont(QFont(QStringLiteral("Arial"), 9));
    // A QComboBox drops entries beyond its maximum count, so a report with more than 20 columns
    // cannot list them all here.
    cbSearchColSel->setMaxCount(20);
    cbSearchColSel->setMinimumContentsLength(13);
    edReportSearch = new QLineEdit(verticalLayoutWidget);
    edReportSearch->setObjectName(QStringLiteral("edReportSearch"));
    edReportSearch->setMaxLength(30);
    edReportSearch->setClearButtonEnabled(true);
    edReportSearch->setStyleSheet(QStringLiteral("QLineEdit:focus{ background: rgb(0, 255, 255); }"));
    tbSearchUp = reportButton(verticalLayoutWidget, "tbSearchUp", ":/image/res/RVO_SearchUp.png", {20, 20});
    tbSearchDown =
        reportButton(verticalLayoutWidget, "tbSearchDown", ":/image/res/RVO_SearchDown.png", {20, 20});
    tbSearchDown->setMinimumWidth(27);
    // The casts give the braced list one element type; without them the differing pointer types
    // would not compile. The order of the list is the order on screen, from left to right.
    for (QWidget *w : {static_cast<QWidget *>(tbTransReport), static_cast<QWidget *>(pbDecodeRpt),
                       static_cast<QWidget *>(tbMeasRpt), static_cast<QWidget *>(cbReportSelect),
                       static_cast<QWidget *>(tbSaveReport), static_cast<QWidget *>(tbRefresh)})
        horizontalLayout_3->addWidget(w);
    // Takes up the spare width, which keeps the search controls at the right edge.
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QWidget *w : {static_cast<QWidget *>(lbSearch), static_cast<QWidget *>(cbSearchColSel),
                       static_cast<QWidget *>(edReportSearch), static_cast<QWidget *>(tbSearchUp),
                       static_cast<QWidget *>(tbSearchDown)})
        horizontalLayout_3->addWidget(w);
    verticalLayout->addLayout(horizontalLayout_3);

    tbMeasReport = new QTableView(verticalLayoutWidget);
    tbMeasReport->setObjectName(QStringLiteral("tbMeasReport"));
    tbMeasReport->setFont(QFont(QStringLiteral("Courier"), 10));
    tbMeasReport->setWordWrap(false);
    tbMeasReport->verticalHeader()->setDefaultSectionSize(30);
    // The minimum equals the default height, so rows can be dragged taller but not below 30
    // pixels.
    tbMeasReport->verticalHeader()->setMinimumSectionSize(30);
    tbMeasReport->verticalHeader()->setStretchLastSection(false);
    verticalLayout->addWidget(tbMeasReport);

    // Both panes already entered the splitter when they were created with it as parent. Adding
    // them again only moves each to the end, in this order, so the waveform stays on top.
    splitter->addWidget(arWaveArea);
    splitter->addWidget(verticalLayoutWidget);
    verticalLayout_2->addWidget(splitter);
    page->setCentralWidget(centralwidget);

    statusbar = new QStatusBar(page);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    page->setStatusBar(statusbar);

    toolBar = new QToolBar(page);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMinimumHeight(130);
    toolBar->setFont(QFont(QStringLiteral("Arial")));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setAllowedAreas(Qt::TopToolBarArea);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    page->addToolBar(Qt::TopToolBarArea, toolBar);

    // Needs the tool bar, whose title it sets, so it cannot run earlier.
    retranslateUi(page);
    // Has to stay last: it searches the children that exist and are named by now. A renamed widget
    // still compiles but loses its slot, such as on_tbSaveReport_clicked for tbSaveReport.
    QMetaObject::connectSlotsByName(page);
}

void LaSubWindowForm::retranslateUi(QMainWindow *)
{
    toolBar->setWindowTitle(QCoreApplication::translate("LaSubWindow", "toolBar"));
}
