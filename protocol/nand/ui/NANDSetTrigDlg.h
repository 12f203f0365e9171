#pragma once

#include "app/kit/cEditValueChecker.h"
#include "protocol/nand/core/cNANDParam.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// The NAND command / address / data trigger condition: one command byte,
// the column (or feature) address, a row address of 3 or 4 bytes and four
// data values at an offset, each a pattern with don't-care bits. The dialog
// works on a copy of the settings; OK stores the condition, with the bus
// cycles the device block sends, into the caller's settings and nothing
// else of them; Cancel leaves them as they were.
class NANDSetTrigDlg : public QDialog
{
    Q_OBJECT
public:
    // x8: the data values are 8-bit patterns, else 16-bit.
    NANDSetTrigDlg(cNANDParam *param, bool x8, QWidget *parent = nullptr);

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_m_SD_DataOfs_valueChanged(int value);
    // The row edit judged again for the chosen row width.
    void UpdateUI();
    void on_m_CK_ColAddr_clicked();
    void on_m_GP_Ofs_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void BuildForm();
    void Retranslate();
    void ShowStoredCondition();
    void StoreCondition();
    int DataBits() const { return m_x8 ? 8 : 16; }
    int RowBits() const;
    void ShowByteNumbers(int offset);

    cNANDParam *m_target;
    cNANDParam m_param;
    bool m_x8;
    cEditValueChecker m_checker;

    QGroupBox *groupBox = nullptr;
    QLineEdit *m_ED_CMD = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *m_ED_RowAddr = nullptr;
    QLabel *label_4 = nullptr;
    QCheckBox *m_CK_ColAddr = nullptr;
    QLineEdit *m_ED_ColAddr = nullptr;
    QRadioButton *m_RD_RowAddr = nullptr;
    QRadioButton *m_RD_RowAddrExt = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QGroupBox *m_GP_Ofs = nullptr;
    QSlider *m_SD_DataOfs = nullptr;
    QLineEdit *m_ED_DATA[4] = {};
    QLabel *m_LB_Ordinal[4] = {};
    QLabel *m_LB_Data[4] = {};
    QPushButton *bnDefault = nullptr;
    QPushButton *bnOK = nullptr;
    QPushButton *bnCancel = nullptr;
};
