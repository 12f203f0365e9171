#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class SD_ClauseStruct;

// "SD Error Trigger Settings": the CRC error triggers, the DATA0 idle
// timeouts and the three command lists of the SD clause program, edited in
// place and written back on OK. Without AUX the AUX-low option is shown
// disabled and OK clears it; nothing reaches the program before OK.
class SD_ErrorSettingDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kListSize = 4;

    SD_ErrorSettingDlg(SD_ClauseStruct *clause, QWidget *parent = nullptr);

    QCheckBox *ckCRC7_Err;
    QCheckBox *ckCRC16_Err;
    QCheckBox *ckAuxCRC;
    QCheckBox *ckData0CRC;
    QCheckBox *ckData0Idle;
    QCheckBox *ckByPassCmd13;
    QLineEdit *edData0CRCTime;
    QLineEdit *edData0IdleTime;
    QToolButton *bnData0CRCUnit;
    QToolButton *bnData0IdleTimeUnit;
    QComboBox *cbWrCmd[kListSize];
    QComboBox *cbRdCmd[kListSize];
    QComboBox *cbIdleCmd[kListSize];
    QPushButton *buttons[3];

    int CrcUnit() const { return m_crcUnit; }
    int IdleUnit() const { return m_idleUnit; }

public slots:
    void on_bnData0CRCUnit_clicked();
    void on_bnData0IdleTimeUnit_clicked();
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

private:
    void LoadControls();
    void CheckTimes();

    SD_ClauseStruct *m_clause;
    int m_crcUnit = 2;
    int m_idleUnit = 2;
};
