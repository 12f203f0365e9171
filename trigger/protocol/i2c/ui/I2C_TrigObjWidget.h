/*
 * Declares the editor of one I2C event, which is a widget and a ProtocolEventEditor at once, so
 * that the same object shows the fields and carries out reset, store and load.
 */
#pragma once

#include "trigger/protocol/i2c/ui/I2CDataFields.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class I2C_TrigObj;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class cEditValueChecker;

// The editor of one I2C event: the address (mode, value, R/W,
// acknowledge) and up to four data bytes with their acknowledges, at any
// offset or at a fixed one.
class I2C_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    // The editor keeps the object pointer without owning it, so the object must stay alive while
    // fields are stored or loaded.
    I2C_TrigObjWidget(I2C_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;
    // To be called after an offset button is set by code, since only a click reaches the slots.
    void UpdateEnables();

    QComboBox *AddressMode() const { return cbAddressMode; }
    QLineEdit *AddressValue() const { return edAddr_Value; }
    QComboBox *AddressRW() const { return cbAddr_RW; }
    QComboBox *AddressAck() const { return cbAddr_ACK; }
    QRadioButton *AnyOffset() const { return m_data.raAnyPos; }
    QRadioButton *FixedOffset() const { return m_data.raFixOfs; }
    QSpinBox *Offset() const { return m_data.spOffset; }
    // k counts from 0, so data byte 1 is k = 0; outside 0-3 the answer is null.
    QLineEdit *DataValue(int k) const { return k >= 0 && k < 4 ? m_data.edData_Value[k] : nullptr; }
    QComboBox *DataAck(int k) const { return k >= 0 && k < 4 ? m_data.cbData_ACK[k] : nullptr; }

private slots:
    // The constructor connects these slots explicitly; adding connectSlotsByName would run them
    // twice per signal, as their names fit its pattern.
    void on_cbAddressMode_currentIndexChanged(int index);
    void on_raAnyPos_clicked();
    void on_raFixOfs_clicked();

private:
    I2C_TrigObj *m_object;
    cEditValueChecker *m_checker;
    QGroupBox *gbAddress;
    QComboBox *cbAddressMode;
    QLineEdit *edAddr_Value;
    QComboBox *cbAddr_RW;
    QComboBox *cbAddr_ACK;
    // Its pointers are null until the constructor calls Build; the controls themselves belong to
    // their Qt parents.
    I2CDataFields m_data;
};
