#pragma once

#include <QDialog>

class QGroupBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class cPACfgCommon;

// "Configuration Settings": the operation mode of a PA page and each mode's
// options, edited in the current protocol's parameter block in place. The
// block belongs to the page's protocol settings store; only OK stores the
// widgets (all three pages, whichever mode is chosen). A stored mode outside
// 0 to 2 opens as the analyzer.
class PAConfigDlg : public QDialog
{
    Q_OBJECT

public:
    PAConfigDlg(quint8 *block, qint32 memoryBudgetKiB, QWidget *parent = nullptr);
    ~PAConfigDlg() override;

    // Device information item 22, a NUL-terminated text.
    void SetDeviceMemoryText(const char *text);
    cPACfgCommon *Page(int mode) const;

public slots:
    void on_bnOK_clicked();
    void on_bnDefault_clicked();
    void on_bnCancel_clicked();
    void on_m_OP_Realtime_clicked(bool checked);
    void on_m_OP_Logger_clicked(bool checked);
    void on_m_OP_Monitor_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    void ShowPage(int mode);

    quint8 *m_block;
    QGroupBox *m_gbWorkMode;
    QRadioButton *m_modes[3];
    QLabel *m_pictures[3];
    cPACfgCommon *m_pages[3];
    QGridLayout *m_area;
    QPushButton *m_bnDefault;
    QPushButton *m_bnOK;
    QPushButton *m_bnCancel;
};
