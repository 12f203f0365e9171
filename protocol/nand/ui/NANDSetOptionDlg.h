#pragma once

#include "app/kit/cEditValueChecker.h"
#include "protocol/nand/core/cNANDParam.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The busy-time check's limit and its unit, and the four command patterns
// whose busy periods it watches. The dialog works on a copy of the
// settings; OK stores the limit, the unit and the commands into the
// caller's settings and marks them set; Cancel leaves them as they were. A
// limit that is no number (or below 0) keeps the one before, its text shown red.
class NANDSetOptionDlg : public QDialog
{
    Q_OBJECT
public:
    NANDSetOptionDlg(cNANDParam *param, QWidget *parent = nullptr);

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_m_Bn_BusyTimeUnit_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void BuildForm();
    void Retranslate();
    void ShowUnit();
    void JudgeBusyTime();

    cNANDParam *m_target;
    cNANDParam m_param;
    cEditValueChecker m_checker;
    int m_pendingUnit = 0;

    QGroupBox *groupBox = nullptr;
    QLabel *label = nullptr;
    QLineEdit *m_ED_BusyTime = nullptr;
    QPushButton *m_Bn_BusyTimeUnit = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QLineEdit *m_ED_BusyCmd[4] = {};
    QPushButton *bnDefault = nullptr;
    QPushButton *bnOK = nullptr;
    QPushButton *bnCancel = nullptr;
};
