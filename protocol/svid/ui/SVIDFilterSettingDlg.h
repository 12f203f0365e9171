#pragma once

#include "protocol/svid/core/cSVIDFilter.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// One condition of the SVID filter: the VR address, the command and the
// acknowledge, each "---" (any) or one value of its list. OK takes the
// three choices as the condition.
class SVIDFilterSettingDlg : public QDialog
{
    Q_OBJECT
public:
    using Condition = cSVIDFilter::Condition;

    explicit SVIDFilterSettingDlg(const Condition &condition = Condition(), QWidget *parent = nullptr);

    // The condition as OK took it; as given until then.
    Condition GetCondition() const { return m_condition; }

    // The three lists, by condition value ("---" first).
    static QStringList AddressTexts();
    static QStringList CommandTexts();
    static QStringList AckTexts();

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_cbAddrFilter_currentIndexChanged(int index);
    void on_cbCmdFilter_currentIndexChanged(int index);
    void on_cbAckFilter_currentIndexChanged(int index);

private:
    Condition m_condition;
    QComboBox *m_cbAddrFilter;
    QComboBox *m_cbCmdFilter;
    QComboBox *m_cbAckFilter;
    QPushButton *m_bnOK;
    QPushButton *m_bnCancel;
};
