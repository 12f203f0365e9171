#pragma once

// The import wizard's form: the stacked widget and its three pages (format
// and file, oscilloscope sources, delimited text) with every control named
// as the wizard's slots expect them (on_<object>_<signal> connections by
// name). RetranslateUi sets the texts again.

class QButtonGroup;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QToolButton;
class QWidget;

class VxImportWizardForm
{
public:
    void SetupUi(QDialog *dialog);
    void RetranslateUi(QDialog *dialog);

    QStackedWidget *stPageWidget = nullptr;

    // Page 0: format and file.
    QWidget *page = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label = nullptr;
    QListWidget *ltFileFormat = nullptr;
    QLabel *label_3 = nullptr;
    QLabel *label_4 = nullptr;
    QComboBox *cbFileName = nullptr;
    QToolButton *bnBrowse = nullptr;
    QPushButton *bnNext = nullptr;
    QPushButton *bnCancel = nullptr;

    // Page 1: oscilloscope sources.
    QWidget *page_2 = nullptr;
    QLabel *label_5 = nullptr;
    QTableView *tbDsoImportView = nullptr;
    QPushButton *bnAddDSO = nullptr;
    QPushButton *bnDelDSO = nullptr;
    QPushButton *bnChangeDSO = nullptr;
    QWidget *wdDsoImportSetting = nullptr;
    QGroupBox *gbDataProcess = nullptr;
    QGroupBox *gbSeparator = nullptr;
    QRadioButton *raComma = nullptr;
    QRadioButton *raSpace = nullptr;
    QRadioButton *raTab = nullptr;
    QRadioButton *raSemi = nullptr;
    QRadioButton *raOtherSep = nullptr;
    QLineEdit *edOtherSep = nullptr;
    QLabel *label_6 = nullptr;
    QComboBox *cbVoltUnit = nullptr;
    QWidget *wdInputSel = nullptr;
    QRadioButton *raSingleEnd = nullptr;
    QLabel *lbThreshold = nullptr;
    QComboBox *cbThreshold = nullptr;
    QRadioButton *raDiff_A = nullptr;
    QRadioButton *raDiff_B = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *edRow = nullptr;
    QLabel *label_8 = nullptr;
    QLabel *label_9 = nullptr;
    QLineEdit *edCol = nullptr;
    QGroupBox *gbSampleItv = nullptr;
    QRadioButton *raSRRefer = nullptr;
    QLineEdit *edSR_Row = nullptr;
    QLabel *label_10 = nullptr;
    QLineEdit *edSR_Col = nullptr;
    QRadioButton *raSRManual = nullptr;
    QLineEdit *edSampleRate = nullptr;
    QPushButton *bnSR_Unit = nullptr;
    QGroupBox *gbTrigPos = nullptr;
    QRadioButton *raTrigRefer = nullptr;
    QLineEdit *edTR_Row = nullptr;
    QLabel *label_11 = nullptr;
    QLineEdit *edTR_Col = nullptr;
    QRadioButton *raTrigManual = nullptr;
    QLineEdit *edTrigPos = nullptr;
    QLabel *label_12 = nullptr;
    QTableView *tbPreview = nullptr;
    QPushButton *bnApply = nullptr;
    QPushButton *bnPrevious = nullptr;
    QPushButton *bnOK = nullptr;
    QPushButton *bnCancel_2 = nullptr;

    // Page 2: delimited text.
    QWidget *page_3 = nullptr;
    QGroupBox *gbSeparator_2 = nullptr;
    QRadioButton *raComma_2 = nullptr;
    QRadioButton *raSpace_2 = nullptr;
    QRadioButton *raTab_2 = nullptr;
    QRadioButton *raSemi_2 = nullptr;
    QRadioButton *raOtherSep_2 = nullptr;
    QLineEdit *edOtherSep_2 = nullptr;
    QGroupBox *gbSampleItv_2 = nullptr;
    QRadioButton *raSRRefer_2 = nullptr;
    QSpinBox *spRefColumn = nullptr;
    QRadioButton *raSRManual_2 = nullptr;
    QLineEdit *edSampleRate_2 = nullptr;
    QPushButton *bnSR_Unit_2 = nullptr;
    QLabel *label_16 = nullptr;
    QSpinBox *spStartRow = nullptr;
    QLabel *label_17 = nullptr;
    QLabel *label_14 = nullptr;
    QTableView *tbPreview_2 = nullptr;
    QPushButton *bnPrevious_2 = nullptr;
    QPushButton *bnOK_2 = nullptr;
    QPushButton *bnCancel_3 = nullptr;
};
