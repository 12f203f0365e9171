#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

// Picks the 8-bit DAC code of the tuning threshold with a slider. It takes
// and hands back the code offset by 10000 (10000 + DAC value); 10000 or less
// means no value yet and opens on DAC 40 (800 mV at 20 mV a step).
class PaThresDlg_D : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCodeBase = 10000;
    static constexpr int kDefaultDac = 40;
    static constexpr int kMaxDac = 255;

    PaThresDlg_D(int code, QWidget *parent = nullptr);

    // 10000 + the DAC value: the opening code until OK takes the slider's.
    int Code() const { return m_code; }

private slots:
    void on_pbOK_clicked();
    void on_pbCancel_clicked();
    void on_horizontalSlider_valueChanged(int value);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();

    int m_code;
    QLabel *lbThres = nullptr;
    QProgressBar *progressBar = nullptr;
    QSlider *horizontalSlider = nullptr;
    QPushButton *pbOK = nullptr;
    QPushButton *pbCancel = nullptr;
};
