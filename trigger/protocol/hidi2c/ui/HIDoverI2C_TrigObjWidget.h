#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class HIDoverI2C_TrigObj;
class QComboBox;
class QGroupBox;
class QLineEdit;
class cEditValueChecker;

// The editor of one HID over I2C event: the address (7-bit, 7-bit with
// the R/W bit, or 10-bit; R/W; acknowledge) and the HID descriptor or
// report-descriptor item the first data bytes must hold.
class HIDoverI2C_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit HIDoverI2C_TrigObjWidget(HIDoverI2C_TrigObj *object, QWidget *parent = nullptr);

    // The editor's defaults (ResetEditor).
    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;
    void UpdateAddressChecker();

    QComboBox *AddressMode() const { return cbAddressMode; }
    QLineEdit *AddressValue() const { return edAddr_Value; }
    QComboBox *AddressRW() const { return cbAddr_RW; }
    QComboBox *AddressAck() const { return cbAddr_ACK; }
    QComboBox *Descriptor() const { return cbDescriptor; }

private slots:
    void on_cbAddressMode_currentIndexChanged(int index);
    // A choice of the user: the separator moves on to the first report
    // item; any item but "XXh" is read from the device, so R/W turns
    // "Read".
    void on_cbDescriptor_currentIndexChanged(int index);

private:
    HIDoverI2C_TrigObj *m_object;
    cEditValueChecker *m_checker;
    QGroupBox *gbAddress;
    QComboBox *cbAddressMode;
    QLineEdit *edAddr_Value;
    QComboBox *cbAddr_RW;
    QComboBox *cbAddr_ACK;
    QGroupBox *gbData;
    QComboBox *cbDescriptor;
};
