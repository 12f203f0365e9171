#pragma once

#include "device/core/GlitchFilterSetting.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QLabel;
class QSlider;

// Edits the instrument's hardware glitch filter: the channels it acts on
// and the width in samples (1 to 7) below which a pulse is suppressed.
class GlitchFilterDlg : public QDialog
{
    Q_OBJECT
public:
    GlitchFilterDlg(const GlitchFilterSetting &setting, quint64 sampleRate, int channels,
                    QWidget *parent = nullptr);

    // The edited setting; valid after an accepted run.
    const GlitchFilterSetting &Setting() const { return m_setting; }

private slots:
    void on_hlFilterValue_valueChanged(int value);
    void on_bnClear_clicked();
    void on_bnSetAll_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

private:
    GlitchFilterSetting m_setting;
    quint64 m_sampleRate;
    QVector<QCheckBox *> m_boxes;
    QSlider *m_slider;
    QLabel *m_value;
    QLabel *m_disabled;
};
