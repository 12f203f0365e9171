#pragma once

#include "storage/core/ChannelBudget.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/ProbeSetupRules.h"

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class VxSpinBox;
class cThresWidget;

// The "I/O Channel Settings" dialog: which I/O lines of the secondary LA
// choice are captured, on which channels of which probe slot, at which
// threshold. It edits a copy of the LA channel record; the budget of the
// current rate says how many rows each slot offers. A slot left keeps its
// rows for a return within the same run.
class cCustChSettings : public QDialog
{
    Q_OBJECT
public:
    cCustChSettings(const LaChannelRecord &record, const ChannelBudget &budget, QWidget *parent = nullptr);
    ~cCustChSettings() override;

    LaChannelRecord GetRecord() const { return m_record; }
    int RowCount() const { return m_rows; }
    // The note shown when the rate and probe choice leave no channel.
    QString NoChannelNote() const;
    QCheckBox *RowCheck(int i) const { return m_checks[i]; }
    VxSpinBox *RowChannel(int i) const { return m_spins[i]; }

private slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_m_Set8Ch_clicked();
    void on_m_Set16Ch_clicked();
    void on_m_SetAll_clicked();
    void on_m_ClearAll_clicked();
    void on_m_Sel_LA_A_clicked();
    void on_m_Sel_LA_B_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    void BuildRows();
    void WriteRows();
    void CheckFirst(int rows);
    void ChangeSlot(qint32 slot);

    LaChannelRecord m_record{};
    LaChannelRecord m_saved[2]{};
    ChannelBudget m_budget;
    int m_rows = 0;
    int m_slotARows = 0;
    int m_slotBRows = 0;
    IoRows::Range m_range{0, 0, -1};
    QCheckBox *m_checks[LaChannelRecord::kMapEntries] = {};
    VxSpinBox *m_spins[LaChannelRecord::kMapEntries] = {};
    QWidget *m_groupBox = nullptr;
    // Shown when neither slot has a channel left for I/O lines.
    QLabel *m_noRows = nullptr;
    QPushButton *m_SetAll = nullptr;
    QPushButton *m_ClearAll = nullptr;
    QPushButton *m_Set8Ch = nullptr;
    QPushButton *m_Set16Ch = nullptr;
    QRadioButton *m_Sel_LA_A = nullptr;
    QRadioButton *m_Sel_LA_B = nullptr;
    QPushButton *m_bnDefault = nullptr;
    QPushButton *m_bnOK = nullptr;
    QPushButton *m_bnCancel = nullptr;
    cThresWidget *m_thres = nullptr;
};
