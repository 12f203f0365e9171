/*
 * Declares the form that edits the single NAND_TrigObj handed to its constructor. Through
 * ProtocolEventEditor the form can be reset, filled from the object and stored back to it, while
 * the accessors hand out the widgets themselves, so a caller can change the form through them.
 * QWidget has to stay the first base class, because Qt's moc expects the QObject side first under
 * multiple inheritance.
 */
#pragma once

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

// Forward declarations are enough for these types because the class only holds pointers to them;
// cEditValueChecker is a member by value and needs its full header.
class NAND_TrigObj;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

// The editor of one NAND event: the command byte, the 3- or 4-byte row
// address with the optional column / feature address under one of six
// conditions, and up to four data bytes at a position of the data phase.
class NAND_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit NAND_TrigObjWidget(NAND_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;

    QLineEdit *CommandEdit() const { return edCommand; }
    QRadioButton *ThreeByteRadio() const { return ra3ByteAddr; }
    QRadioButton *FourByteRadio() const { return ra4ByteAddr; }
    QComboBox *ConditionBox() const { return cbAddrCond; }
    QLabel *LeadLabel() const { return lbAddrLeadText; }
    QLabel *MidLabel() const { return lbAddrMidText; }
    // 0 selects the first edit and every other k the second, so an out-of-range k is not noticed.
    QLineEdit *RowEdit(int k) const { return k == 0 ? edRowAddr : edRowAddr_2; }
    QLineEdit *ColumnEdit(int k) const { return k == 0 ? edColAddr : edColAddr_2; }
    QCheckBox *ColumnCheck() const { return ckCol; }
    QGroupBox *DataGroup() const { return gbDataOfs; }
    QSlider *OffsetSlider() const { return slDataOfs; }
    // k must be 0-3: it indexes the array of four edits directly, without a check.
    QLineEdit *DataEdit(int k) const { return edData[k]; }
    QLabel *OffsetLabel(int k) const { return lbDataOfs[k]; }
    const cEditValueChecker &Checker() const { return m_checker; }

public slots:
    void SetUIDisplay();
    void on_slDataOfs_valueChanged(int value);
    void on_cbAddrCond_currentIndexChanged(int index);

private:
    int RowBits() const;

    NAND_TrigObj *m_object;
    cEditValueChecker m_checker;
    QLineEdit *edCommand;
    QRadioButton *ra3ByteAddr;
    QRadioButton *ra4ByteAddr;
    QComboBox *cbAddrCond;
    QLabel *lbAddrLeadText;
    QLabel *lbAddrMidText;
    QLineEdit *edRowAddr;
    QLineEdit *edRowAddr_2;
    QCheckBox *ckCol;
    QLineEdit *edColAddr;
    QLineEdit *edColAddr_2;
    QGroupBox *gbDataOfs;
    QSlider *slDataOfs;
    QLineEdit *edData[4];
    QLabel *lbDataOfs[4];
};
