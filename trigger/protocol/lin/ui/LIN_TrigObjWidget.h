#pragma once

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class LIN_TrigObj;
class QLabel;
class QLineEdit;
class QSpinBox;

// The editor of one LIN event: the identifier (6 bits) and parity (P1 P0)
// patterns, the data length (LIN 2.2 only) and eight data-byte patterns;
// under LIN 2.2 the bytes past the length are disabled (still stored).
class LIN_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    static constexpr int kDataBytes = 8;

    explicit LIN_TrigObjWidget(LIN_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;
    void UpdateDataEnables();

    QLineEdit *IdEdit() const { return edID_Value; }
    QLineEdit *ParityEdit() const { return edParity; }
    QSpinBox *LengthBox() const { return spDataSize; }
    QLabel *LengthLabel() const { return lbDataSize; }
    QLineEdit *DataEdit(int k) const { return k >= 0 && k < kDataBytes ? m_data[k] : nullptr; }

private slots:
    void on_spDataSize_valueChanged(int value);

private:
    LIN_TrigObj *m_object;
    cEditValueChecker m_checker;
    QLineEdit *edID_Value;
    QLineEdit *edParity;
    QLabel *lbDataSize;
    QSpinBox *spDataSize;
    QLineEdit *m_data[kDataBytes];
};
