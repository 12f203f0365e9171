#pragma once

#include "device/ui/cPACfgCommon.h"

class QCheckBox;
class QComboBox;
class QLabel;

// The logger's page: whether the data are processed after the stop. The
// split size is not shown, yet OK stores its choice back.
class cPACfgLog : public cPACfgCommon
{
    Q_OBJECT

public:
    explicit cPACfgLog(quint8 *block, QWidget *parent = nullptr);

public slots:
    void SettingOK() override;
    void SettingDefault() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();

    QLabel *m_cbFileSize_Label;
    QComboBox *m_cbFileSize;
    QCheckBox *m_ckAnalysis;
};
