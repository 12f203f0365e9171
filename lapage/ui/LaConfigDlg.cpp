/*
 * Lets the user choose capture memory, channel count, transitional storage and trigger position,
 * and shows what each choice yields. The figures come from LaMemoryConfig; the dialog only turns
 * widget positions into its arguments. horizontalSlider drives progressBar, whose percentage the
 * calculations read, while slChannel holds a step index that is mapped to a channel count through
 * one of two lists, picked by fTransitional. A change runs from its slot to UpdateChannelInfo and
 * from there to UpdateRecordableTime. OK copies the widget state into the public fields before the
 * dialog is accepted.
 */
#include "lapage/ui/LaConfigDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QFrame *HorizontalLine(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

// Hands back the pointer it was given, with its concrete type, so that a widget can be created,
// named and assigned in one expression.
template <typename W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

LaConfigDlg::LaConfigDlg(quint64 memoryMiB, int trigPosPercent, int channels, int maxChannels, int minChannels,
                         qint64 deviceMemory, quint64 sampleRate, qint64 budgetKiB, QWidget *parent)
    : QDialog(parent),
      m_config(memoryMiB, trigPosPercent, channels, maxChannels, minChannels, deviceMemory, sampleRate,
               budgetKiB),
      iChannels(channels), iInitChannels(channels)
{
    // The widget pointers have no value until BuildForm has run, so it must come before any other
    // step here.
    BuildForm();
    // Replaces the caption that RetranslateUi has just set through BuildForm.
    lbAvailableMemory->setText(tr("Available Device Memory:"));
    setFixedSize(sizeHint());

    progressBar->setRange(0, 100);
    horizontalSlider->setRange(0, 100);
    const int percent = m_config.InitialPercent();
    // Set before the two connections below exist, so no slot runs while the channel widgets are
    // still without their ranges. The progress bar therefore has to be given the same value by
    // hand.
    horizontalSlider->setValue(percent);
    progressBar->setValue(percent);
    // Qt calls slots in the order they were connected. The progress bar must come first, because
    // on_SliderChange reads the percentage from it and would otherwise show the previous one.
    connect(horizontalSlider, &QSlider::valueChanged, progressBar, &QProgressBar::setValue);
    connect(horizontalSlider, &QSlider::valueChanged, this, &LaConfigDlg::on_SliderChange);

    // Each entry carries the bare number as its data, which on_okButton_clicked reads back:
    // position 10 is shown as "< 10%" and stored as 10.
    for (int position : LaMemoryConfig::TriggerPositions())
        cbTrigPos->addItem(QStringLiteral("< %1%").arg(position), position);
    iTrigPosPercent = m_config.InitialTrigPosition();
    // If the position is not in the list, findText gives -1 and the box shows no selection. Its
    // data then reads as 0, which OK raises to MinimumTrigPosition.
    cbTrigPos->setCurrentIndex(cbTrigPos->findText(QStringLiteral("< %1%").arg(iTrigPosPercent)));

    m_AvaiableMem->setText(m_config.InitialMemoryText());

    // The slider counts steps and the bar counts channels: with 3 steps up to 32 channels the
    // slider runs from 0 to 2 and the bar from 0 to 32.
    slChannel->setRange(0, m_config.ChannelStepCount() - 1);
    pbChannel->setRange(0, m_config.MaxChannels());
    slChannel->setEnabled(m_config.ChannelChoice());
    pbChannel->setEnabled(m_config.ChannelChoice());
    iSliderPos = m_config.InitialChannelStep();
    // InitialChannelStep may be negative; the slider then stands at step 0, and UpdateChannelRange
    // treats a kept -1 the same way.
    slChannel->setValue(qMax(0, iSliderPos));

    // Second handler on the same signal. on_ckTrMode_clicked was connected in BuildForm and runs
    // first; this one then switches the mode and refreshes everything, so its results are the ones
    // that remain.
    connect(ckTrMode, &QCheckBox::clicked, this, &LaConfigDlg::on_ckTrModeClicked);
    raUseSlotA->hide();
    raUseSlotB->hide();

    if (m_config.MemorySliderFixed()) {
        // With a fixed amount the user cannot move the slider, but setting it to 100 still goes
        // through the connections above and brings the bar and texts along.
        horizontalSlider->setEnabled(false);
        horizontalSlider->setValue(100);
    }
    UpdateChannelInfo();
    UpdateChannelRange();
}

// Creates the widgets as children of the dialog, so Qt deletes them with it. The rows are added
// from top to bottom in the order shown on screen.
void LaConfigDlg::BuildForm()
{
    setObjectName(QStringLiteral("LaConfigDlg"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);

    auto *memoryRow = new QHBoxLayout;
    lbAvailableMemory = Named(new QLabel(this), "lbAvailableMemory");
    m_AvaiableMem = Named(new QLabel(this), "m_AvaiableMem");
    m_AvaiableMem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    memoryRow->addWidget(lbAvailableMemory);
    memoryRow->addWidget(m_AvaiableMem, 1);
    layout->addLayout(memoryRow);
    progressBar = Named(new QProgressBar(this), "progressBar");
    progressBar->setMinimumWidth(400);
    layout->addWidget(progressBar);
    horizontalSlider = Named(new QSlider(Qt::Horizontal, this), "horizontalSlider");
    layout->addWidget(horizontalSlider);
    auto *timeRow = new QHBoxLayout;
    lbRecordTimeLabel = Named(new QLabel(this), "lbRecordTimeLabel");
    lbRecordTime = Named(new QLabel(this), "lbRecordTime");
    lbRecordTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeRow->addWidget(lbRecordTimeLabel);
    timeRow->addWidget(lbRecordTime, 1);
    layout->addLayout(timeRow);

    ckTrMode = Named(new QCheckBox(this), "ckTrMode");
    layout->addWidget(ckTrMode);
    line_ChMode = HorizontalLine(this, "line_ChMode");
    layout->addWidget(line_ChMode);
    auto *channelRow = new QHBoxLayout;
    lbMemPerChTitle = Named(new QLabel(this), "lbMemPerChTitle");
    lbMemoryPerCh = Named(new QLabel(this), "lbMemoryPerCh");
    lbMemoryPerCh->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    channelRow->addWidget(lbMemPerChTitle);
    channelRow->addWidget(lbMemoryPerCh, 1);
    layout->addLayout(channelRow);
    pbChannel = Named(new QProgressBar(this), "pbChannel");
    layout->addWidget(pbChannel);
    slChannel = Named(new QSlider(Qt::Horizontal, this), "slChannel");
    // The default page step of 10 would jump over several channel steps at a click beside the
    // handle.
    slChannel->setPageStep(1);
    layout->addWidget(slChannel);
    auto *slotRow = new QHBoxLayout;
    raUseSlotA = Named(new QRadioButton(this), "raUseSlotA");
    raUseSlotB = Named(new QRadioButton(this), "raUseSlotB");
    slotRow->addWidget(raUseSlotA);
    slotRow->addWidget(raUseSlotB);
    layout->addLayout(slotRow);
    line = HorizontalLine(this, "line");
    layout->addWidget(line);

    auto *bottom = new QHBoxLayout;
    lbTrigPos = Named(new QLabel(this), "lbTrigPos");
    cbTrigPos = Named(new QComboBox(this), "cbTrigPos");
    okButton = Named(new QPushButton(this), "okButton");
    okButton->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_OK.png")));
    cancelButton = Named(new QPushButton(this), "cancelButton");
    cancelButton->setIcon(QIcon(QStringLiteral(":/icon/res/RVO_BTN_CANCEL.png")));
    bottom->addWidget(lbTrigPos);
    bottom->addWidget(cbTrigPos);
    bottom->addStretch(1);
    bottom->addWidget(okButton);
    bottom->addWidget(cancelButton);
    layout->addLayout(bottom);

    RetranslateUi();
    // The slots carry the form's names but are connected here: a few of them
    // do not follow the naming scheme.
    connect(okButton, &QPushButton::clicked, this, &LaConfigDlg::on_okButton_clicked);
    connect(cancelButton, &QPushButton::clicked, this, &LaConfigDlg::on_cancelButton_clicked);
    // From here on, a setValue that changes slChannel also stores the position for the current
    // mode, even when it is made by code. That is why UpdateChannelRange blocks the signals.
    connect(slChannel, &QSlider::valueChanged, this, &LaConfigDlg::on_slChannel_valueChanged);
    connect(ckTrMode, &QCheckBox::clicked, this, &LaConfigDlg::on_ckTrMode_clicked);
    connect(raUseSlotA, &QRadioButton::clicked, this, &LaConfigDlg::on_raUseSlotA_clicked);
    connect(raUseSlotB, &QRadioButton::clicked, this, &LaConfigDlg::on_raUseSlotB_clicked);
}

void LaConfigDlg::RetranslateUi()
{
    setWindowTitle(tr("Memory Usage"));
    lbAvailableMemory->setText(tr("Available Memory: "));
    lbRecordTimeLabel->setText(tr("Recordable Time"));
    ckTrMode->setText(tr("Enable Transitional Storage"));
    lbMemPerChTitle->setText(tr("Memory / Channel:"));
    raUseSlotA->setText(tr("Use Slot A"));
    raUseSlotB->setText(tr("Use Slot B"));
    lbTrigPos->setText(tr("Trigger Position"));
    okButton->setText(tr("OK"));
    cancelButton->setText(tr("Cancel"));
}

// Works from the live percentage, so it follows the slider while the dialog is open;
// i64SelectedMemory is the copy taken at OK.
qint64 LaConfigDlg::GetSelectedMemoryBytes() const
{
    return m_config.SelectedBytes(progressBar->value());
}

// Loads the channel slider and bar with the steps of the mode in fTransitional. No label follows
// the slider here, so a caller that switches modes has to call UpdateChannelInfo afterwards.
void LaConfigDlg::UpdateChannelRange()
{
    // A new range clamps the slider, which must not overwrite the position
    // kept for the other mode.
    const QSignalBlocker block(slChannel);
    if (fTransitional) {
        const QList<int> &counts = m_config.TransitionalChannels();
        slChannel->setRange(0, qMax(0, counts.size() - 1));
        // The last entry serves as the maximum, which takes a list in ascending order. Counts of
        // 8, 16 and 32 give a slider from 0 to 2 and a bar from 0 to 32; an empty list gives 0 for
        // both, as last() must not be called on it.
        pbChannel->setRange(0, counts.isEmpty() ? 0 : counts.last());
        slChannel->setEnabled(counts.size() > 1);
        pbChannel->setEnabled(counts.size() > 1);
        // -1 stands for no remembered position and becomes the first step.
        slChannel->setValue(iTrSliderPos == -1 ? 0 : iTrSliderPos);
    } else {
        slChannel->setRange(0, m_config.ChannelStepCount() - 1);
        pbChannel->setRange(0, m_config.MaxChannels());
        slChannel->setEnabled(m_config.ChannelChoice());
        pbChannel->setEnabled(m_config.ChannelChoice());
        slChannel->setValue(iSliderPos == -1 ? 0 : iSliderPos);
    }
}

// Maps the slider's step to a channel count, shows it, and keeps it in iChannels, which
// GetChannelCount returns.
void LaConfigDlg::UpdateChannelInfo()
{
    const int k = slChannel->value();
    const int channels = fTransitional ? m_config.TransitionalChannelsAtStep(k) : m_config.ChannelsAtStep(k);
    pbChannel->setFormat(tr("%1-").arg(channels) + tr("Channel"));
    // QProgressBar ignores a value outside its range and would keep the old one, so the count is
    // clamped: 32 channels on a bar that ends at 16 fill it.
    pbChannel->setValue(qBound(pbChannel->minimum(), channels, pbChannel->maximum()));
    lbMemoryPerCh->setText(m_config.MemoryPerChannelText(progressBar->value(), channels));
    iChannels = channels;
    UpdateRecordableTime();
}

// Takes the mode from the check box itself. The time text is set in both modes, but both labels
// are greyed while transitional storage is ticked.
void LaConfigDlg::UpdateRecordableTime()
{
    const bool transitional = ckTrMode->isChecked();
    const int channels = m_config.ChannelsAtStep(slChannel->value());
    lbRecordTime->setText(m_config.RecordableTime(progressBar->value(), channels, transitional));
    lbRecordTime->setEnabled(!transitional);
    lbRecordTimeLabel->setEnabled(!transitional);
}

void LaConfigDlg::on_SliderChange()
{
    m_AvaiableMem->setText(m_config.MemoryText(progressBar->value()));
    UpdateChannelInfo();
}

// Each mode keeps its own position. Leaving normal mode at step 3, moving to step 1 in
// transitional mode and unticking the box brings the slider back to 3.
void LaConfigDlg::on_slChannel_valueChanged(int value)
{
    if (fTransitional)
        iTrSliderPos = value;
    else
        iSliderPos = value;
    UpdateChannelInfo();
}

void LaConfigDlg::on_ckTrModeClicked()
{
    // Must be set first, since both calls below choose their channel list by it.
    fTransitional = ckTrMode->isChecked();
    UpdateChannelRange();
    UpdateChannelInfo();
}

void LaConfigDlg::on_ckTrMode_clicked()
{
    UpdateRecordableTime();
}

void LaConfigDlg::on_raUseSlotA_clicked()
{
    UpdateChannelInfo();
}

void LaConfigDlg::on_raUseSlotB_clicked()
{
    UpdateChannelInfo();
}

void LaConfigDlg::on_okButton_clicked()
{
    i64SelectedMemory = GetSelectedMemoryBytes();
    // Never lets a position below the minimum out, including the 0 that an empty selection yields.
    iTrigPosPercent = qMax(LaMemoryConfig::MinimumTrigPosition, cbTrigPos->currentData().toInt());
    fTransitional = ckTrMode->isChecked();
    // Without a choice of slots, fUseSlotB keeps the value given to SetSlotChoice.
    if (fSlotChoice)
        fUseSlotB = raUseSlotB->isChecked();
    accept();
}

// Copies nothing, but fTransitional already follows the check box while the dialog is open, so the
// public fields count as results only after acceptance.
void LaConfigDlg::on_cancelButton_clicked()
{
    reject();
}

// setChecked does not emit clicked, so the refresh done by on_ckTrModeClicked has to be made here.
// The channel list goes in before InitialTransitionalStep is asked for a step, and the step is set
// before the range is rebuilt.
void LaConfigDlg::SetTransitionalStorage(bool checked, const QList<int> &channels, bool enabled)
{
    fTransitional = checked;
    ckTrMode->setChecked(checked);
    ckTrMode->setEnabled(enabled);
    m_config.SetTransitionalChannels(channels);
    iTrSliderPos = m_config.InitialTransitionalStep();
    UpdateChannelRange();
    UpdateChannelInfo();
}

void LaConfigDlg::SetSlotChoice(bool available, bool slotB)
{
    fUseSlotB = slotB;
    fSlotChoice = available;
    raUseSlotA->setEnabled(available);
    raUseSlotB->setEnabled(available);
    raUseSlotA->setChecked(available && !slotB);
    raUseSlotB->setChecked(available && slotB);
    UpdateChannelInfo();
}
