#pragma once

#include <QVector>
#include <QWidget>

class LaChannelTrigger;
class LaLabelContext;
class LaLabelModel;
class LaLabelModelItemDelegate;
class QLabel;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTableView;
class VxHorTabWidget;
struct LaTrigSetting;

// The pattern of one condition of the multi-level trigger, edited channel by
// channel (a row of condition buttons per 32 channels) or label by label
// (the page's label table). The pattern lives at the setting's level index
// equal to the condition number, wherever the level stands in the sequence.
// Only the first row of buttons (channels 0-31) is stored: the instrument
// reads no more channels in this trigger mode.
class WqStateWidget : public QWidget
{
    Q_OBJECT

public:
    WqStateWidget(int condition, LaTrigSetting *setting, quint8 *dialogState, int channels, bool highRate,
                  QWidget *parent = nullptr);
    ~WqStateWidget() override;

    void SetLabelContext(LaLabelContext *labels);
    // Writes the pattern of the tab shown into the setting at the condition's
    // level and remembers the tab in the dialog state.
    void StoreToSetting(LaTrigSetting *setting);

    int Condition() const { return m_condition; }
    int ChannelRowCount() const { return m_rows.size(); }
    LaChannelTrigger *ChannelRow(int index) const { return m_rows.value(index); }
    LaLabelModel *LabelModel() const { return m_model; }

    QLabel *lbStateNum;
    QTabWidget *tabChannelSel;
    QTableView *tbLabelSetting;
    QPushButton *bnDefault;

public slots:
    void on_tabChannelSel_currentChanged(int index);
    void on_tbLabelSetting_clicked(const QModelIndex &index);
    void on_bnDefault_clicked();

private:
    QVector<LaChannelTrigger *> m_rows;
    VxHorTabWidget *m_podTabs;
    LaLabelModel *m_model = nullptr;
    LaLabelModelItemDelegate *m_delegate = nullptr;
    LaLabelContext *m_labels = nullptr;
    quint8 *m_dialogState;
    LaTrigSetting *m_setting;
    int m_condition;
    int m_channels;
    bool m_highRate;
};
