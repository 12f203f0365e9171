#pragma once

#include <QWidget>

class QLabel;
class QSlider;

// The slider editor of the environment settings: a horizontal slider with its
// value to the right; a negative value shows as "Default".
class vxnEnvSlider : public QWidget
{
    Q_OBJECT

public:
    explicit vxnEnvSlider(QWidget *parent = nullptr);

    QSlider *Slider() const { return m_slider; }
    QLabel *ValueLabel() const { return m_label; }
    int Value() const;
    void SetValue(int value);
    void SetRange(int minimum, int maximum);

public slots:
    void UpdateSliderValue(int unused = 0);

private:
    QSlider *m_slider = nullptr;
    QLabel *m_label = nullptr;
};
