#pragma once

#include "protocol/nand/core/NandPartFile.h"
#include "protocol/nand/core/cNANDParam.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

// The choice of the NAND part on the bus: a vendor (the ten built-in lists
// or the user's custom part file), one of its parts, the start-up mode and
// the tREA and tDQSQ limits. The dialog works on a copy of the settings;
// OK writes the chosen part into it (caption and summary texts, command
// name table, busy-time table, row-address fields, bus width and I/O text
// of the channel block) and only then into the caller's settings, so Cancel
// leaves them byte for byte as they were. The caller sets the title.
class NANDSetVendorsDlg : public QDialog
{
    Q_OBJECT
public:
    NANDSetVendorsDlg(cNANDParam *param, QWidget *parent = nullptr);

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_m_SD_tREA_valueChanged(int value);
    void on_m_SD_tDQSQ_valueChanged(int value);
    void on_m_CB_Vendors_currentIndexChanged(int index);
    void on_m_LV_Models_currentRowChanged(int row);
    void on_m_bnEditCustom_clicked();
    void on_m_bnRefreshCustom_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void BuildForm();
    void Retranslate();
    // Reads the vendor's list afresh and shows one row per part; the edit
    // and refresh buttons are shown for the custom file only.
    void FillPartList(int vendor);
    void AddPartRows();
    // Part n's bus width, sync flag, differential strobe and busy-time table
    // into the copy; false (nothing changed) for a part the list lacks.
    bool TakePart(int n);
    // Part n's start-up mode and timings into the controls.
    void ShowPart(int n);
    void ShowSyncControls(bool sync);
    void WriteCommandTexts(int part);
    void WriteRowFields(int part);
    void WriteBusWidth();

    cNANDParam *m_param;
    cNANDParam m_edit;
    NandPartList m_list;
    // The 8-bit texts of the rows, as the caption takes them.
    QList<QByteArray> m_rowTexts;
    int m_busWidth = 8;
    bool m_sync = false;

    QLabel *m_vendorsLabel = nullptr;
    QComboBox *m_vendors = nullptr;
    QListWidget *m_models = nullptr;
    QPushButton *m_editCustom = nullptr;
    QPushButton *m_refreshCustom = nullptr;
    QGroupBox *m_configuration = nullptr;
    QGroupBox *m_startup = nullptr;
    QCheckBox *m_ddr = nullptr;
    QGroupBox *m_option = nullptr;
    QGroupBox *m_tReaGroup = nullptr;
    QSlider *m_tRea = nullptr;
    QGroupBox *m_tDqsqGroup = nullptr;
    QSlider *m_tDqsq = nullptr;
    QPushButton *m_default = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
