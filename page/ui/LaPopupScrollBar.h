#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;

// A small frameless popup with a horizontal slider, a read-only value field
// and a unit label, for setting one number by dragging. Slider position p
// means p x dStep + dOffset, capped at dMaximum; every move shows the value
// through strFormat (its "%1") and emits sig_sliderMoved. The owner sets the
// numbers, the format and the slider's range before showing it; losing the
// keyboard focus hides it.
class LaPopupScrollBar : public QWidget
{
    Q_OBJECT
public:
    explicit LaPopupScrollBar(QWidget *parent = nullptr);
    ~LaPopupScrollBar() override;

    // The value of the slider's current position.
    double Value() const;
    double ValueAt(int position) const;

    QSlider *Slider() const { return slSlider; }
    QLineEdit *ValueField() const { return edValue; }
    QLabel *UnitLabel() const { return lbUnit; }

    double dMaximum = 0.0;
    double dOffset = 0.0;
    double dStep = 1.0;
    int iDecimals = 0; // significant digits shown; 0 shows the value as an integer
    QString strUnit;
    QString strFormat;

signals:
    void sig_sliderMoved();

private slots:
    void on_slSlider_sliderMoved(int position);
    void on_slSlider_valueChanged(int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void ShowValue(int position);

    QSlider *slSlider = nullptr;
    QLineEdit *edValue = nullptr;
    QLabel *lbUnit = nullptr;
};

// The value the popup's slider stands at.
double ThresholdSliderValue(const LaPopupScrollBar *popup);
