#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QVector>
#include <QWidget>

class SVID_TrigObj;
class QComboBox;
class QGridLayout;
class QLabel;
class QToolButton;
class cInputEdit;

// The editor of one SVID transaction event: the regulator address, the
// command (equal or not), the master payload (equal or not), the ALERT
// level, the acknowledge, the slave payload and the AUX level (its row
// hidden). Each list's first item is "don't care" (item data -1).
class SVID_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit SVID_TrigObjWidget(SVID_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override { ResetEditor(); }
    void StoreToObject() override;
    void LoadFromObject() override;
    void ResetEditor();

    // The "When Alert" row follows the object's Alert option; without it
    // the row is off at "X Don't care". The AUX row likewise.
    void ApplyAlertOption();
    void ApplyAuxOption();
    // Hides the AUX row for good.
    void HideAuxRow();
    bool AuxHidden() const { return m_auxHidden; }
    // The not-equal buttons' icons by the two flags.
    void UpdateNotIcons();

    QComboBox *AddressBox() const { return cbAddress; }
    QComboBox *CommandBox() const { return cbCommand; }
    QComboBox *AlertBox() const { return cbAlert; }
    QComboBox *AckBox() const { return cbAck; }
    QComboBox *AuxBox() const { return cbAUX; }
    QLabel *AlertLabel() const { return lbAlert; }
    cInputEdit *MasterPayload() const { return m_master; }
    cInputEdit *SlavePayload() const { return m_slave; }
    QToolButton *NotCommandButton() const { return bnNotCmd; }
    QToolButton *NotPayloadButton() const { return bnNotMasterPayload; }
    // The resource path of a not-equal button's icon.
    static QString IconPath(const QToolButton *button);
    bool CommandNotEqual() const { return m_commandNotEqual; }
    bool PayloadNotEqual() const { return m_payloadNotEqual; }
    // The y of the lines the grid draws between its rows.
    QVector<int> RowLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_bnNotMasterPayload_clicked();
    void on_bnNotCmd_clicked();

private:
    SVID_TrigObj *m_object;
    QGridLayout *glContent;
    QLabel *lbAddress;
    QComboBox *cbAddress;
    QLabel *lbCommand;
    QToolButton *bnNotCmd;
    QComboBox *cbCommand;
    QLabel *lbMasterPayload;
    QToolButton *bnNotMasterPayload;
    QLabel *lbAlert;
    QComboBox *cbAlert;
    QLabel *lbACK;
    QComboBox *cbAck;
    QLabel *lbSlavePayload;
    QLabel *lbAUX;
    QComboBox *cbAUX;
    // Plain line edits: no field binding, no checker, no focus slots.
    cInputEdit *m_master;
    cInputEdit *m_slave;
    bool m_payloadNotEqual = false;
    bool m_commandNotEqual = false;
    bool m_auxHidden = false;
};
