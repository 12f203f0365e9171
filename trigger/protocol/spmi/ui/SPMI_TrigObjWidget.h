#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class SPMI_TrigObj;
class QGroupBox;
class QLineEdit;
class cEditValueChecker;

// The editor of one SPMI frame event: the device (slave) address, the
// command, the data address and sixteen data bytes, four to a row.
class SPMI_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit SPMI_TrigObjWidget(SPMI_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override { ClearEditor(); }
    void StoreToObject() override { SaveToObject(); }
    void LoadFromObject() override;
    void SaveToObject();
    void ClearEditor();

    QLineEdit *DeviceEdit() const { return edDevID; }
    QLineEdit *CommandEdit() const { return edCmd; }
    QLineEdit *AddressEdit() const { return edAddress; }
    QLineEdit *DataEdit(int k) const { return k >= 0 && k < 16 ? m_data[k] : nullptr; }
    QGroupBox *DataGroup() const { return gbData; }

private:
    SPMI_TrigObj *m_object;
    cEditValueChecker *m_checker;
    QLineEdit *edDevID;
    QLineEdit *edCmd;
    QLineEdit *edAddress;
    QGroupBox *gbData;
    QLineEdit *m_data[16];
};
