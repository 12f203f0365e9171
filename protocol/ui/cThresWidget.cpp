/*
 * Keeps a bar, a slider and a preset list on one threshold, with the bar's position as the value
 * that is read back. A preset goes through SetThreshold, which sets the bar and then the slider; a
 * slider move is copied to the bar by its slot, which also emits the widget's signal.
 * ThresholdScale converts between positions and millivolts. The Schmitt option runs beside this:
 * its check box and button text decide whether the threshold controls can be used, and its values
 * come from a dialog installed from outside.
 */
#include "protocol/ui/cThresWidget.h"

#include "ui_cThresWidget.h"

#include <QEvent>

#include <algorithm>

namespace {

// One runner serves all widgets. As a local static it is created on first use, so it can be
// installed before any widget exists.
cThresWidget::SchmittDialogRunner &Runner()
{
    static cThresWidget::SchmittDialogRunner runner;
    return runner;
}

// The button's text is also its state: ApplySchmittState and changeEvent compare it with this
// string, so both texts must stay distinct.
const char kSchmittOn[] = "ON";
const char kSchmittOff[] = "...";
constexpr int kTypeOneNarrower = 265;
constexpr int kTypeOneTaller = 30;
constexpr qint16 kInitialThreshold = 1600;

} // namespace

void cThresWidget::SetSchmittDialogRunner(SchmittDialogRunner runner)
{
    Runner() = std::move(runner);
}

cThresWidget::cThresWidget(QWidget *parent) : QWidget(parent), ui(new Ui::cThresWidget)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The ranges come before the first value, because a progress bar ignores a value outside its
    // range and a slider clamps it.
    ui->m_ThresProgress->setRange(m_scale.Minimum(), m_scale.Maximum());
    ui->m_ThresSlider->setRange(m_scale.Minimum(), m_scale.Maximum());
    SetThreshold(kInitialThreshold);
    // The first preset becomes current as it is inserted: 1800 mV.
    FillPresets();
    ui->m_bnSchmitt->hide();
    ui->m_ckSchmitt->hide();
    ApplySchmittState();
}

cThresWidget::~cThresWidget()
{
    delete ui;
}

void cThresWidget::FillPresets()
{
    // Clearing reports index -1, which ApplyPreset ignores. The first item added then becomes
    // current and is handed to ApplyPreset, so a caller that wants another threshold has to set it
    // after the refill.
    ui->m_CBSelectThres->clear();
    for (const ThresholdScale::Preset &preset : m_scale.Presets())
        ui->m_CBSelectThres->addItem(preset.text);
}

void cThresWidget::SetType(int type)
{
    const bool changed = m_scale.SetType(type);
    // Only a real change to type 1 alters the layout. The sizes are relative, so a repeated
    // SetType(1) would otherwise take another 265 off the box's width.
    if (changed && type == 1) {
        // The quick selection moves under the slider, inside its extent.
        const QRect slider = ui->m_ThresSlider->geometry();
        ui->m_QKSel_Label->move(slider.left(), slider.bottom() + 6);
        ui->m_CBSelectThres->setGeometry(slider.left() + ui->m_QKSel_Label->width(), slider.bottom() + 4,
                                         slider.width() - ui->m_QKSel_Label->width(),
                                         ui->m_CBSelectThres->height());
        QRect box = ui->m_GPThres->geometry();
        box.setWidth(box.width() - kTypeOneNarrower);
        box.setHeight(box.height() + kTypeOneTaller);
        ui->m_GPThres->setGeometry(box);
    }
    FillPresets();
    ui->m_ThresProgress->setRange(m_scale.Minimum(), m_scale.Maximum());
    ui->m_ThresSlider->setRange(m_scale.Minimum(), m_scale.Maximum());
    UpdateText();
}

void cThresWidget::SetThreshold(qint16 millivolts)
{
    int position = 0;
    // A threshold the scale has no position for leaves the bar as it was, and the slider is then
    // set to the bar's old value.
    if (m_scale.PositionFor(millivolts, &position))
        ui->m_ThresProgress->setValue(position);
    // When this moves the slider, its slot runs and the widget's signal is emitted, so a threshold
    // set by code is reported like one set by hand. An unmoved slider emits nothing, which is why
    // the text is updated separately below.
    ui->m_ThresSlider->setValue(ui->m_ThresProgress->value());
    UpdateText();
}

int cThresWidget::Threshold() const
{
    return m_scale.ThresholdAt(ui->m_ThresProgress->value());
}

QString cThresWidget::ThresholdText() const
{
    return m_scale.Text(ui->m_ThresProgress->value());
}

void cThresWidget::UpdateText()
{
    ui->m_ThresProgress->setFormat(ThresholdText());
}

// Differs from QWidget::setEnabled only by its capital letter. The group box gets its own flag
// here, so after SetEnabled(false) a call of the Qt method alone would leave the box disabled.
void cThresWidget::SetEnabled(bool enabled)
{
    ui->m_GPThres->setEnabled(enabled);
    setEnabled(enabled);
}

void cThresWidget::ShowSchmittControls(bool show)
{
    ui->m_ckSchmitt->setVisible(show);
    ui->m_bnSchmitt->setVisible(show);
}

// The array parameter is only a pointer, so its length is not checked and the caller must supply
// eight values. values[5], for example, becomes m_schmittSecond[1].
void cThresWidget::SetSchmittThresholds(const qint32 values[2 * kSchmittGroups])
{
    std::copy(values, values + kSchmittGroups, m_schmittFirst);
    std::copy(values + kSchmittGroups, values + 2 * kSchmittGroups, m_schmittSecond);
}

void cThresWidget::GetSchmittThresholds(qint32 values[2 * kSchmittGroups]) const
{
    std::copy(m_schmittFirst, m_schmittFirst + kSchmittGroups, values);
    std::copy(m_schmittSecond, m_schmittSecond + kSchmittGroups, values + kSchmittGroups);
}

void cThresWidget::SetSchmittChecked(bool checked)
{
    ui->m_ckSchmitt->setChecked(checked);
    // The text must be set before ApplySchmittState, which reads it: a restored setting then locks
    // the threshold controls without the dialog being run.
    if (checked)
        ui->m_bnSchmitt->setText(QString::fromLatin1(kSchmittOn));
    // Needed here because setChecked() does not emit clicked(), so the check box's slot does not
    // run.
    ApplySchmittState();
}

bool cThresWidget::IsSchmittChecked() const
{
    return ui->m_ckSchmitt->isChecked();
}

QString cThresWidget::SchmittButtonText() const
{
    return ui->m_bnSchmitt->text();
}

void cThresWidget::SetThresholdControlsEnabled(bool enabled)
{
    ui->m_ThresSlider->setEnabled(enabled);
    ui->m_CBSelectThres->setEnabled(enabled);
    ui->m_ThresProgress->setEnabled(enabled);
    ui->m_QKSel_Label->setEnabled(enabled);
}

void cThresWidget::on_m_ThresSlider_valueChanged(int value)
{
    ui->m_ThresProgress->setValue(value);
    UpdateText();
    emit sig_m_ThresSlider_valueChanged();
}

void cThresWidget::ApplyPreset(int index)
{
    const QVector<ThresholdScale::Preset> &presets = m_scale.Presets();
    // -1 while the list is being cleared: nothing changes.
    if (index < 0 || index >= presets.size())
        return;
    SetThreshold(qint16(presets[index].millivolts));
}

void cThresWidget::on_m_CBSelectThres_currentIndexChanged(int index)
{
    ApplyPreset(index);
}

void cThresWidget::on_m_CBSelectThres_activated(int index)
{
    // Picking the entry that is already current changes no index but still activates it, so a
    // preset can be applied again after the slider was moved. When the index does change, both
    // slots apply the same preset.
    ApplyPreset(index);
}

void cThresWidget::on_m_bnSchmitt_clicked()
{
    const SchmittDialogRunner &runner = Runner();
    if (!runner)
        return;
    const QStringList groups = {QStringLiteral("CH0-CH7"), QStringLiteral("CH8-CH15"), QStringLiteral("CH16-CH23"),
                                QStringLiteral("CH24-CH31")};
    qint32 first[kSchmittGroups];
    qint32 second[kSchmittGroups];
    // The dialog works on copies, so the members stay untouched until it is accepted.
    std::copy(m_schmittFirst, m_schmittFirst + kSchmittGroups, first);
    std::copy(m_schmittSecond, m_schmittSecond + kSchmittGroups, second);
    bool schmitt = true;
    // A cancelled dialog changes nothing, an accepted Schmitt setting stays.
    if (!runner(this, groups, first, second, &schmitt))
        return;
    std::copy(first, first + kSchmittGroups, m_schmittFirst);
    std::copy(second, second + kSchmittGroups, m_schmittSecond);
    ui->m_bnSchmitt->setText(QString::fromLatin1(kSchmittOn));
    // Takes the dialog's flag, which stays true unless the runner writes it. Ticking the check box
    // does not change this member.
    m_schmittOn = schmitt;
    SetThresholdControlsEnabled(false);
}

void cThresWidget::on_m_ckSchmitt_clicked(bool)
{
    ApplySchmittState();
}

// There are three states. Unchecked, the button is disabled and shows "..." and the threshold
// controls work; checked with "...", both can be used; checked with "ON", the threshold controls
// are locked. Unticking drops the "ON", so ticking again by hand needs the dialog accepted once
// more to lock them.
void cThresWidget::ApplySchmittState()
{
    const bool checked = ui->m_ckSchmitt->isChecked();
    ui->m_bnSchmitt->setEnabled(checked);
    if (!checked)
        ui->m_bnSchmitt->setText(QString::fromLatin1(kSchmittOff));
    SetThresholdControlsEnabled(!(checked && ui->m_bnSchmitt->text() == QLatin1String(kSchmittOn)));
}

void cThresWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Saved first, since retranslateUi sets the form's texts anew and would lose an "ON".
        const QString button = ui->m_bnSchmitt->text();
        ui->retranslateUi(this);
        // The button keeps its state text.
        ui->m_bnSchmitt->setText(button == QLatin1String(kSchmittOn) ? button : tr("..."));
        UpdateText();
    }
    QWidget::changeEvent(event);
}
