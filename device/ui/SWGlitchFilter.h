#pragma once

#include "device/core/SwFilterSetting.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

// Edits the software glitch filter: the channels it filters, a width below
// 1000 with at most four decimals, and the width's unit. OK accepts only
// when something changed.
class SWGlitchFilter : public QDialog
{
    Q_OBJECT
public:
    explicit SWGlitchFilter(QWidget *parent = nullptr);

    // The caller sets the setting, then places the channels (pods x channels
    // per pod); a count of 0 or less places nothing.
    void SetSetting(const SwFilterSetting &setting) { m_setting = setting; }
    void SetChannels(int channels);
    const SwFilterSetting &Setting() const { return m_setting; }

private slots:
    void on_pbClaer_clicked();
    void on_pbSetAll_clicked();
    void on_lineEdit_textChanged(const QString &text);
    void on_pbOk_clicked();
    void on_pbCancel_clicked();

private:
    SwFilterSetting m_setting{};
    QVector<QCheckBox *> m_boxes;
    int m_placed = 0;
    QGridLayout *m_grid;
    QComboBox *m_unit;
    QLineEdit *m_width;
};
