#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class MDIO_TrigObj;
class QComboBox;
class QLabel;
class QLineEdit;

// The editor of one MDIO frame event: the start and operation codes, the
// PHY and register address conditions (one value or a range each) and the
// DATA pattern. Its edits are not checked while typing.
class MDIO_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit MDIO_TrigObjWidget(MDIO_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;
    // The address labels by each row's compare mode, the second edit for
    // the ranges.
    void UpdateRangeRows();

    QComboBox *StBox() const { return cbST; }
    QComboBox *OpBox() const { return cbOP; }
    // Row 0 the PHY address, row 1 the register address.
    QComboBox *CompareBox(int row) const { return row == 0 ? cbPhyAdrRange : cbRegAdrRange; }
    QLabel *FirstLabel(int row) const { return row == 0 ? lbPhyAdrRange1 : lbRegAdrRange1; }
    QLabel *SecondLabel(int row) const { return row == 0 ? lbPhyAdrRange2 : lbRegAdrRange2; }
    QLineEdit *FirstEdit(int row) const { return row == 0 ? edPhyAdr1 : edRegAdr1; }
    QLineEdit *SecondEdit(int row) const { return row == 0 ? edPhyAdr2 : edRegAdr2; }
    QLineEdit *DataEdit() const { return edData_Value1; }
    QLineEdit *TaEdit() const { return edTAValue; }

private slots:
    void on_cbPhyAdrRange_currentIndexChanged(int index);
    void on_cbRegAdrRange_currentIndexChanged(int index);

private:
    MDIO_TrigObj *m_object;
    QComboBox *cbST;
    QComboBox *cbOP;
    QComboBox *cbPhyAdrRange;
    QComboBox *cbRegAdrRange;
    QLabel *lbPhyAdrRange1;
    QLabel *lbPhyAdrRange2;
    QLabel *lbRegAdrRange1;
    QLabel *lbRegAdrRange2;
    QLineEdit *edPhyAdr1;
    QLineEdit *edPhyAdr2;
    QLineEdit *edRegAdr1;
    QLineEdit *edRegAdr2;
    QLineEdit *edData_Value1;
    QLabel *lbTA;
    QLineEdit *edTAValue;
};
