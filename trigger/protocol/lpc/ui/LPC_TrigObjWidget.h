#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class LPC_TrigObj;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QSlider;
class QToolButton;
class cInputEdit;

// The editor of one LPC cycle condition: the cycle type, then the cycle's
// fields in bus order (LPCCycleTable) with their clock counts, each as a
// value edit (fixed ones disabled), a list (DMA channel, SIZE, MSIZE) or
// the four data-byte edits; the comparison button beside the address row;
// the data offset, fixed or "at least".
class LPC_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit LPC_TrigObjWidget(LPC_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override { ResetEditor(); }
    void StoreToObject() override { SaveToObject(); }
    void LoadFromObject() override;
    void SaveToObject();
    void ResetEditor();

    // The grid of the chosen cycle type: relayout places and shows the
    // rows, reset gives them their default texts.
    void RebuildContent(bool relayout, bool reset);
    // The data clocks of a SIZE or MSIZE item (-1: the current one), 0
    // without either list in the cycle.
    int DataClockCount(int item) const;

    QComboBox *CycleBox() const { return cbCycleType; }
    QComboBox *SizeList() const { return cbSize; }
    QComboBox *MSizeList() const { return cbMSize; }
    QComboBox *ChannelList() const { return cbChannel; }
    cInputEdit *ValueEdit(int row) const { return row >= 0 && row < 8 ? m_values[row] : nullptr; }
    cInputEdit *DataEdit(int j) const { return j >= 0 && j < 4 ? m_data[j] : nullptr; }
    QLabel *NameLabel(int row) const { return row >= 0 && row < 8 ? m_names[row] : nullptr; }
    QLabel *ClockLabel(int row) const { return row >= 0 && row < 8 ? m_clocks[row] : nullptr; }
    QLabel *AddressLabel() const { return lbAddress; }
    QToolButton *RangeButton() const { return bnAddrRange; }
    QCheckBox *FixOffsetBox() const { return ckFixOfs; }
    QSlider *OffsetSlider() const { return slDataOfs; }
    QLabel *OffsetLabel() const { return lbDataOfs; }
    QGroupBox *OffsetGroup() const { return gbDataOfs; }
    // The grid row (1-8) the address button stands in, -1 without one.
    int AddressRow() const;
    // The resource path of the comparison button's icon.
    QString RangeIcon() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onSelectChange_ResetContent(int);
    void onSelectChange_KeepContent(int);
    void onClickedAddrRangeBtn();
    void on_slDataOfs_valueChanged(int);

private:
    void PlaceDataEdits(int row, int clocks, bool relayout, bool reset);
    void ReadDataBytes(quint32 &value, quint32 &mask) const;
    void WriteDataBytes(quint32 value, quint32 mask);
    void UpdateRangeIcon();
    void UpdateOffsetLabel();
    int RowClocks(int row) const;

    LPC_TrigObj *m_object;
    QComboBox *cbCycleType;
    QWidget *gridWidget;
    QGridLayout *glContent;
    QLabel *lbClkNum;
    QLabel *m_names[8];
    QLabel *m_clocks[8];
    cInputEdit *m_values[8];
    QWidget *m_dataRow;
    cInputEdit *m_data[4];
    QComboBox *cbMSize;
    QComboBox *cbSize;
    QComboBox *cbChannel;
    QWidget *m_addressRow;
    QLabel *lbAddress;
    QToolButton *bnAddrRange;
    QGroupBox *gbDataOfs;
    QCheckBox *ckFixOfs;
    QSlider *slDataOfs;
    QLabel *lbDataOfs;
    int m_rowCount = 0;
    int m_addressRowIndex = -1;
    bool m_channelInUse = false;
    bool m_sizeInUse = false;
    bool m_msizeInUse = false;
};
