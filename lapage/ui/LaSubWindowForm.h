#pragma once

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QSplitter;
class QStatusBar;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The form of the logic-analyzer page: the splitter with the waveform pane
// above and the zoom window, the report controls and the report table below,
// the status bar and the tool bar that carries the page toolbar. The page
// refers to the widgets by these names.
class LaSubWindowForm
{
public:
    void setupUi(QMainWindow *page);
    void retranslateUi(QMainWindow *page);

    QWidget *centralwidget = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QSplitter *splitter = nullptr;
    QWidget *arWaveArea = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QWidget *verticalLayoutWidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *lbZoomWfm = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QToolButton *tbTransReport = nullptr;
    QToolButton *pbDecodeRpt = nullptr;
    QToolButton *tbMeasRpt = nullptr;
    QComboBox *cbReportSelect = nullptr;
    QToolButton *tbSaveReport = nullptr;
    QToolButton *tbRefresh = nullptr;
    QLabel *lbSearch = nullptr;
    QComboBox *cbSearchColSel = nullptr;
    QLineEdit *edReportSearch = nullptr;
    QToolButton *tbSearchUp = nullptr;
    QToolButton *tbSearchDown = nullptr;
    QTableView *tbMeasReport = nullptr;
    QStatusBar *statusbar = nullptr;
    QToolBar *toolBar = nullptr;
};
