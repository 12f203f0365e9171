#pragma once

#include "trigger/protocol/i2c/ui/I2CDataFields.h"
#include "trigger/protocol/smbus/core/SMBusTriggerRecord.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class SMBus_TrigObj;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class cEditValueChecker;

// The editor of one SMBus event: the address (7 bits, R/W, acknowledge),
// the command (typed, or chosen from the dialog's command list) with its
// acknowledge, and up to four data bytes with their acknowledges, at any
// offset or at a fixed one. In its PMBus variant the command always comes
// from the PMBus list and an extended command can follow it.
class SMBus_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit SMBus_TrigObjWidget(SMBus_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;

    // The dialog's command list changed (SMBus): the object keeps the new
    // choice; the command shows as a typed edit ("SMBus", reading "XXh"
    // unless `loading`, when it shows the stored command) or as the list,
    // its entry kept when the command still names the same list entry.
    void SetMainProtocol(int index, bool loading = false);
    void SetSubProtocol(int index, bool loading = false);

    QComboBox *AddressStatus() const { return cbAddrStatus; }
    QComboBox *AddressAck() const { return cbAddrAck; }
    QLineEdit *AddressValue() const { return leAddr; }
    QComboBox *CommandAck() const { return cbCmdAck; }
    QLineEdit *CommandValue() const { return leCmd; }
    QComboBox *CommandList() const { return cbCmd; }
    QCheckBox *Extended() const { return ckExtended; }
    QComboBox *ExtendedAck() const { return cbExtCmdAck; }
    QLineEdit *ExtendedValue() const { return leExtCmd; }
    QRadioButton *AnyOffset() const { return m_data.raAnyPos; }
    QRadioButton *FixedOffset() const { return m_data.raFixOfs; }
    QSpinBox *Offset() const { return m_data.spOffset; }
    QLineEdit *DataValue(int k) const { return k >= 0 && k < 4 ? m_data.edData_Value[k] : nullptr; }
    QComboBox *DataAck(int k) const { return k >= 0 && k < 4 ? m_data.cbData_ACK[k] : nullptr; }
    // Whether the command shows as a typed edit rather than a list.
    bool CommandTyped() const { return m_typed; }

private slots:
    void on_raAnyPos_clicked();
    void on_raFixOfs_clicked();
    void on_ckExtended_clicked(bool checked);

private:
    bool IsPMBus() const;
    void UpdateEnables();
    void ShowTyped(bool typed);
    // The list of the object's protocol choices into cbCmd, its entry by
    // the keep rule.
    void FillList();
    void SelectCommand(int entry);
    void TakeListChoice();

    SMBus_TrigObj *m_object;
    cEditValueChecker *m_checker;
    bool m_typed = true;
    QGroupBox *gbAddr;
    QComboBox *cbAddrStatus;
    QComboBox *cbAddrAck;
    QLineEdit *leAddr;
    QGroupBox *gbCmd;
    QComboBox *cbCmdAck;
    QLineEdit *leCmd = nullptr;
    QComboBox *cbCmd;
    QCheckBox *ckExtended = nullptr;
    QComboBox *cbExtCmdAck = nullptr;
    QLineEdit *leExtCmd = nullptr;
    I2CDataFields m_data;
};
