#pragma once

#include "app/kit/cEditValueChecker.h"
#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class CAN_TrigObj;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The editor of one CAN event: what it triggers on (identifier, data or
// both), the identifier pattern (11 or 29 bits) and eight data-byte
// patterns. The object's values are parsed from it on every save.
class CAN_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    static constexpr int kDataBytes = 8;

    explicit CAN_TrigObjWidget(CAN_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override;
    void StoreToObject() override;
    void LoadFromObject() override;
    void UpdateEnables();

    QComboBox *ModeBox() const { return m_mode; }
    QLineEdit *IdEdit() const { return m_id; }
    QLineEdit *DataEdit(int k) const { return k >= 0 && k < kDataBytes ? m_data[k] : nullptr; }

private slots:
    void on_cbTrigMode_currentIndexChanged(int index);

private:
    CAN_TrigObj *m_object;
    cEditValueChecker m_checker;
    QComboBox *m_mode;
    QLineEdit *m_id;
    QGroupBox *m_dataBox;
    QLineEdit *m_data[kDataBytes];
    int m_lastMode = -2;
};
