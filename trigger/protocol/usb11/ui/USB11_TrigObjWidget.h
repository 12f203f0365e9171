#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class USB11_TrigObj;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class cEditValueChecker;

// The editor of one USB 1.1 packet event: the packet identifier, the
// device address condition (one value or a range), the frame number and up
// to four data bytes at any offset or at a fixed one.
class USB11_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit USB11_TrigObjWidget(USB11_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;
    // The address labels by the compare mode, the second address edit for
    // the ranges, the data positions by the offset.
    void UpdateAddressView();

    QComboBox *PidBox() const { return cbPIDSel; }
    QComboBox *CompareBox() const { return cbAddrRange; }
    QLabel *FirstAddressLabel() const { return lbAddrRange1; }
    QLabel *SecondAddressLabel() const { return lbAddrRange2; }
    QLineEdit *FirstAddress() const { return edAddress_1; }
    QLineEdit *SecondAddress() const { return edAddress_2; }
    QLineEdit *FrameNumber() const { return edFrameNum; }
    QLineEdit *DataValue(int k) const { return k >= 0 && k < 4 ? edData_Value[k] : nullptr; }
    QLabel *DataPosition(int k) const { return k >= 0 && k < 4 ? lbD[k] : nullptr; }
    QRadioButton *AnyOffset() const { return raAnyPos; }
    QRadioButton *FixedOffset() const { return raFixPos; }
    QSpinBox *Offset() const { return spOffset; }

private slots:
    void on_raAnyPos_clicked();
    void on_raFixPos_clicked();
    void on_cbAddrRange_currentIndexChanged(int index);
    void on_spOffset_valueChanged(int value);

private:
    USB11_TrigObj *m_object;
    cEditValueChecker *m_checker;
    QComboBox *cbPIDSel;
    QComboBox *cbAddrRange;
    QLabel *lbAddrRange1;
    QLabel *lbAddrRange2;
    QLineEdit *edAddress_1;
    QLineEdit *edAddress_2;
    QLineEdit *edFrameNum;
    QGroupBox *gbData;
    QLineEdit *edData_Value[4];
    QLabel *lbD[4];
    QRadioButton *raAnyPos;
    QRadioButton *raFixPos;
    QLabel *lbOffset;
    QSpinBox *spOffset;
    QLabel *lbOffsetUnit;
};
