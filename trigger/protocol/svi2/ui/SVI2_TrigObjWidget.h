#pragma once

#include "trigger/protocol/ui/ProtocolEventObject.h"

#include <QWidget>

class SVI2_TrigObj;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;

// The editor of one SVI2 packet condition: the SVD packet's fields and
// VID with its operator, NOT for the SVD part; the SVT packet's SVT1 and
// SVT0 and two telemetry rows with their operators, NOT for the SVT part
// (the rows' meaning follows SVT1 and SVT0); the AUX group, hidden. Each
// list's first item is "don't care", item n + 1 the value n.
class SVI2_TrigObjWidget : public QWidget, public ProtocolEventEditor
{
    Q_OBJECT

public:
    explicit SVI2_TrigObjWidget(SVI2_TrigObj *object, QWidget *parent = nullptr);

    void ResetFields() override { ResetEditor(); }
    void StoreToObject() override;
    void LoadFromObject() override;
    void ResetEditor();

    // The SVT group enabled as the object's SVT check says; off, its lists
    // at "don't care", its labels and operators back to their defaults.
    void RefreshSvtGroup();
    // The AUX group enabled as the object's AUX check says ("Xh" when off).
    void RefreshAuxGroup();

    void RefreshVDDVolt();
    void RefreshVDDNBVolt();
    void RefreshVDDNBCurrent();

    // The resource path of an operator or NOT button's icon.
    static QString IconPath(const QToolButton *button);

    QComboBox *List(const char *name) const;
    QToolButton *Button(const char *name) const;
    QLabel *VddLabel() const { return lbVDDVolt; }
    QLabel *VddnbLabel() const { return lbVDDNBVolt; }
    QGroupBox *SvtGroup() const { return gbSVTPacket; }
    QGroupBox *AuxGroup() const { return gbAUX; }
    int SvidOperator() const { return m_svidOperator; }
    int VddOperator() const { return m_vddOperator; }
    int VddnbOperator() const { return m_vddnbOperator; }

private slots:
    void on_bnNotSVD_clicked();
    void on_bnNotSVT_clicked();
    void on_bnOperSVID_clicked();
    void on_bnOperVDD_clicked();
    void on_bnOperVDDNB_clicked();
    void on_cbSVT1_currentIndexChanged(int index);
    void on_cbSVT0_currentIndexChanged(int index);

private:
    void ChooseTelemetryRows();
    void UpdateIcons();

    SVI2_TrigObj *m_object;
    QGroupBox *gbSVDPacket;
    QComboBox *cbVDD;
    QComboBox *cbVDDNB;
    QComboBox *cbPSI0_L;
    QComboBox *cbPSI1_L;
    QComboBox *cbTFN;
    QComboBox *cbLoadLineSlopeTrim;
    QComboBox *cbOffsetTrim;
    QToolButton *bnNotSVD;
    QToolButton *bnOperSVID;
    QComboBox *cbSVID;
    QGroupBox *gbSVTPacket;
    QToolButton *bnNotSVT;
    QComboBox *cbSVT1;
    QComboBox *cbSVT0;
    QToolButton *bnOperVDD;
    QLabel *lbVDDVolt;
    QComboBox *cbVDDVolt;
    QToolButton *bnOperVDDNB;
    QLabel *lbVDDNBVolt;
    QComboBox *cbVDDNBVolt;
    QGroupBox *gbAUX;
    QComboBox *cbAUX;
    int m_notSvd = 0;
    int m_notSvt = 0;
    int m_svidOperator = 0;
    int m_vddOperator = 0;
    int m_vddnbOperator = 0;
};
