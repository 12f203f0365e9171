#pragma once

#include "protocol/core/ThresholdScale.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace Ui {
class cThresWidget;
}

// The "Threshold" group of every protocol settings page: one input threshold
// in millivolts chosen with a slider (its bar shows the voltage), presets by
// supply voltage and, on pages that show them, a Schmitt circuit option
// whose eight thresholds are edited in the threshold settings dialog. The
// rules of ranges, presets and texts are ThresholdScale's; the widget talks
// to no device.
class cThresWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSchmittGroups = 4;

    // Runs the threshold settings dialog for the Schmitt thresholds: the four
    // group names, the four first and four second thresholds (mV) and the
    // Schmitt flag, all written only when it is accepted; returns whether it
    // was. The LA page's dialogs install it.
    using SchmittDialogRunner = std::function<bool(QWidget *parent, const QStringList &groups, qint32 *first,
                                                   qint32 *second, bool *schmitt)>;
    static void SetSchmittDialogRunner(SchmittDialogRunner runner);

    explicit cThresWidget(QWidget *parent = nullptr);
    ~cThresWidget() override;

    void SetType(int type);
    int Type() const { return m_scale.Type(); }
    void SetThreshold(qint16 millivolts);
    int Threshold() const;
    // The bar's text, "1.800V".
    QString ThresholdText() const;
    void SetEnabled(bool enabled);
    void ShowSchmittControls(bool show);
    // The four first thresholds, then the four second ones.
    void SetSchmittThresholds(const qint32 values[2 * kSchmittGroups]);
    void GetSchmittThresholds(qint32 values[2 * kSchmittGroups]) const;
    void SetSchmittChecked(bool checked);
    bool IsSchmittChecked() const;
    bool IsSchmittOn() const { return m_schmittOn; }
    // "ON" or "..."; pages test it for "ON".
    QString SchmittButtonText() const;
    void SetThresholdControlsEnabled(bool enabled);
    const QVector<ThresholdScale::Preset> &Presets() const { return m_scale.Presets(); }

signals:
    void sig_m_ThresSlider_valueChanged();

private slots:
    void on_m_ThresSlider_valueChanged(int value);
    void on_m_CBSelectThres_currentIndexChanged(int index);
    void on_m_CBSelectThres_activated(int index);
    void on_m_bnSchmitt_clicked();
    void on_m_ckSchmitt_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void FillPresets();
    void ApplyPreset(int index);
    void UpdateText();
    void ApplySchmittState();

    Ui::cThresWidget *ui;
    ThresholdScale m_scale;
    qint32 m_schmittFirst[kSchmittGroups] = {};
    qint32 m_schmittSecond[kSchmittGroups] = {};
    bool m_schmittOn = false;
};
