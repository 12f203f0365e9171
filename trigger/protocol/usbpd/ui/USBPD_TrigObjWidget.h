#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class USBPD_TrigObj;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class cEditValueChecker;

// The editor of one USB PD message event: the ordered set, the message
// header and, by the header's Extended bit, either a data object by its
// index or four payload bytes (at a fixed byte position or the first).
class USBPD_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit USBPD_TrigObjWidget(USBPD_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override { ClearEditor(); }
    void StoreToObject() override { SaveToObject(); }
    void LoadFromObject() override;
    void SaveToObject();
    void ClearEditor();
    void UpdateDataControls();

    QComboBox *SopBox() const { return cbSOPType; }
    QLineEdit *HeaderEdit() const { return leMsgHeader; }
    QLineEdit *ExtHeaderEdit() const { return leExtMsgHeader; }
    QSpinBox *ObjectIndexBox() const { return spDatObjOfs; }
    QLineEdit *DataObjectEdit() const { return leDatObj; }
    QCheckBox *FixPosBox() const { return ckFixOfs; }
    QSpinBox *OffsetBox() const { return spOffset; }
    // Payload byte k (0-3) and its byte-number label.
    QLineEdit *ByteEdit(int k) const { return k >= 0 && k < 4 ? edData[k] : nullptr; }
    QLabel *ByteLabel(int k) const { return k >= 0 && k < 4 ? lbD[k] : nullptr; }
    QGroupBox *DataObjectGroup() const { return gbDatObj; }
    QGroupBox *PayloadGroup() const { return gbData; }

private slots:
    void on_leMsgHeader_textChanged(const QString &text);
    void on_ckFixOfs_clicked();
    void on_spOffset_valueChanged(int value);

private:
    USBPD_TrigObj *m_object;
    cEditValueChecker *m_checker;
    QGroupBox *gbSOP;
    QComboBox *cbSOPType;
    QGroupBox *gbMsgHdr;
    QLineEdit *leMsgHeader;
    QLabel *lbExtHdr;
    QLineEdit *leExtMsgHeader;
    QGroupBox *gbDatObj;
    QLabel *label_4;
    QSpinBox *spDatObjOfs;
    QLineEdit *leDatObj;
    QGroupBox *gbData;
    QCheckBox *ckFixOfs;
    QLabel *lbOffset;
    QSpinBox *spOffset;
    QLabel *lbOffsetUnit;
    QLineEdit *edData[4];
    QLabel *lbD[4];
};
