#pragma once

#include "storage/core/ChannelRecord.h"

#include <QDialog>

class QGridLayout;
class QPushButton;
class QRadioButton;

// The "Custom Channel Settings" dialog: edits a copy of one storage
// probe's custom channel choice, the dedicated probe on slot B or LA leads
// on slot A or B, each with its record. Every change of page saves the
// page left into the copy. Read-only, it shows the eMMC probe's wiring and
// its OK stores nothing but the probe page's number.
class cPACustContainer : public QDialog
{
    Q_OBJECT
public:
    cPACustContainer(const CustomProbeContainer &block, bool readOnly, int probeKind,
                     QWidget *parent = nullptr);
    ~cPACustContainer() override;

    CustomProbeContainer Data() const { return m_block; }
    // The page shown, or none (page 3, or a stored page outside 0-3).
    QWidget *CurrentPage() const { return m_page; }
    qint32 SelectedPage() const { return m_block.iPage; }

signals:
    void okClick();
    void cancelClick();
    void defaultClick();

public slots:
    void on_m_Sel_eMMC_clicked();
    void on_m_Sel_LA_A_clicked();
    void on_m_Sel_LA_B_clicked();
    void on_m_Sel_NAND_clicked();
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_defaultButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    void OpenPage(int page);
    void ShowPage(QWidget *page);
    void ClosePage();
    void SaveCurrentPage();
    // Copies the shown page's record into the block's record of `page`.
    void TakePageRecord(int page);

    CustomProbeContainer m_block;
    bool m_readOnly;
    int m_probeKind;
    // The page number the shown page edits.
    int m_pageNumber = -1;
    QWidget *m_page = nullptr;
    QRadioButton *m_Sel_eMMC = nullptr;
    QRadioButton *m_Sel_LA_A = nullptr;
    QRadioButton *m_Sel_LA_B = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    QPushButton *m_defaultButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
