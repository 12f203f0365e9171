#pragma once

#include <QDialog>
#include <QString>

class QDoubleSpinBox;
class QLabel;

// What the caller shows in LaThresholdManual: one or two threshold values
// in volts, their captions and the spin boxes' range and step.
struct LaThresholdManualParams
{
    QString firstLabel;
    QString secondLabel;
    double firstValue = 0;
    double secondValue = 0;
    bool twoValues = false;
    double minimum = -5.0;
    double maximum = 5.0;
    double step = 0.05;
};

// Lets the user type one or two threshold voltages instead of moving the
// threshold sliders.
class LaThresholdManual : public QDialog
{
    Q_OBJECT
public:
    explicit LaThresholdManual(const LaThresholdManualParams &params, QWidget *parent = nullptr);

    // Both spin boxes' values, the hidden one included. Always true.
    bool GetValues(double *first, double *second) const;

private slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();

private:
    QLabel *m_labelA;
    QLabel *m_labelB;
    QDoubleSpinBox *m_spinA;
    QDoubleSpinBox *m_spinB;
};
