#pragma once

#include "protocol/espi/core/cESPIFilter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One condition of the eSPI filter: the command (an opcode or a cycle type)
// and the address comparison with its one or two addresses. OK refuses an
// address the value notation does not read, and marks its edit.
class ESPIFilterSettingDlg : public QDialog
{
    Q_OBJECT
public:
    using Condition = cESPIFilter::Condition;

    explicit ESPIFilterSettingDlg(QWidget *parent = nullptr);

    void SetCondition(const Condition &condition);
    Condition GetCondition() const { return m_condition; }

    // The 34 command texts, by condition item.
    static QStringList ItemTexts();
    // The 7 comparison texts, by comparison.
    static QStringList CompareTexts();

public slots:
    void on_cbAddressCond_currentIndexChanged(int index);
    void on_cbCommand_currentIndexChanged(int index);
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

private:
    void ShowValueArea();

    Condition m_condition;
    QComboBox *m_cbCommand;
    QComboBox *m_cbAddressCond;
    QWidget *m_wdAddrSetting;
    QLabel *m_lbValueText;
    QLineEdit *m_edValue;
    QLabel *m_lbValueText2;
    QLineEdit *m_edValue2;
    QPushButton *m_bnOK;
    QPushButton *m_bnCancel;
};
