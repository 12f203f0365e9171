#pragma once

#include "decode/core/LaPluginAbi.h"

#include <QDialog>

class CColorPicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// The SPMI plug-in's settings dialog over the host's parameter block: the
// SCLK and SDAT channels, the version, arbitration off, the colours of the
// twelve result types and the decoded range. OK writes the controls into the
// block and sets accepted to 1; Cancel only sets accepted to 2.
class cVxMipiSpmiDlg : public QDialog
{
    Q_OBJECT
public:
    explicit cVxMipiSpmiDlg(LA_DECODE_PARAM *param, QWidget *parent = nullptr);

    QSpinBox *SclkSpin() const { return m_sclk; }
    QSpinBox *SdatSpin() const { return m_sdat; }
    QLabel *SclkText() const { return m_sclkText; }
    QLabel *SdatText() const { return m_sdatText; }
    QComboBox *VersionBox() const { return m_version; }
    QCheckBox *ArbitrationOffBox() const { return m_arbitrationOff; }
    QComboBox *FromBox() const { return m_from; }
    QComboBox *ToBox() const { return m_to; }
    CColorPicker *ColourBox(int type) const { return m_colours[type]; }

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void LoadControls(const LA_DECODE_PARAM &source);
    void UpdateChannelTexts();

    LA_DECODE_PARAM *m_param;
    QSpinBox *m_sclk;
    QSpinBox *m_sdat;
    QLabel *m_sclkText;
    QLabel *m_sdatText;
    QComboBox *m_version;
    QCheckBox *m_arbitrationOff;
    QComboBox *m_from;
    QComboBox *m_to;
    CColorPicker *m_colours[12];
    QWidget *m_cancel;
};
