/*
 * Lets the user choose channels and a pulse width for the glitch filter, working on a private copy
 * of the setting. The constructor builds one check box per channel and a width slider from that
 * copy. Moving the slider refreshes the width text, and Reset and All On change just the boxes.
 * The copy takes over the widgets' state when OK is pressed, so the caller reads it after an
 * accepted run.
 */
#include "device/ui/GlitchFilterDlg.h"

#include "app/core/FormatHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
constexpr int kBoxesPerRow = 8;
constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 7;

QPushButton *Button(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}
} // namespace

GlitchFilterDlg::GlitchFilterDlg(const GlitchFilterSetting &setting, quint64 sampleRate, int channels,
                                 QWidget *parent)
    : QDialog(parent), m_setting(setting), m_sampleRate(sampleRate)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Glitch Filter Settings"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // A negative channel count gives no boxes, and a count above kChannels is cut to it.
    const int count = qBound(0, channels, GlitchFilterSetting::kChannels);
    for (int i = 0; i < count; ++i) {
        auto *box = new QCheckBox(QStringLiteral("Ch ") + ChannelNumberText(i), this);
        box->setFont(QFont(QStringLiteral("Arial"), 9));
        box->setChecked(m_setting.ChannelEnabled(i));
        // Eight boxes fill a row: channel 10 goes to row 10 / 8 = 1, column 10 % 8 = 2.
        grid->addWidget(box, i / kBoxesPerRow, i % kBoxesPerRow);
        m_boxes.append(box);
    }
    layout->addLayout(grid);

    auto *widthRow = new QHBoxLayout;
    auto *caption = new QLabel(tr("Filter signal width <"), this);
    caption->setObjectName(QStringLiteral("lbFilterText"));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("hlFilterValue"));
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("lbFilterValue"));
    m_disabled = new QLabel(tr("Filter Disabled"), this);
    m_disabled->setObjectName(QStringLiteral("lbDisable"));
    widthRow->addWidget(caption);
    widthRow->addWidget(m_slider);
    widthRow->addWidget(m_value);
    widthRow->addWidget(m_disabled);
    layout->addLayout(widthRow);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button(QStringLiteral("bnClear"), tr("Reset"), this));
    buttons->addWidget(Button(QStringLiteral("bnSetAll"), tr("All On"), this));
    buttons->addStretch();
    buttons->addWidget(Button(QStringLiteral("bnOK"), tr("OK"), this));
    buttons->addWidget(Button(QStringLiteral("bnCancel"), tr("Cancel"), this));
    layout->addLayout(buttons);

    m_slider->setRange(kMinWidth, kMaxWidth);
    // Matches the on_<object name>_<signal> slots to child widgets, so the widgets must exist and
    // carry their names by now.
    QMetaObject::connectSlotsByName(this);
    m_slider->setValue(m_setting.Width);
    // The slider emits nothing when its value does not change. With a width of 1 it already stands
    // at 1 after setRange, so this direct call is what fills in the text.
    on_hlFilterValue_valueChanged(m_slider->value());
}

void GlitchFilterDlg::on_hlFilterValue_valueChanged(int value)
{
    m_value->setText(glitchWidthText(value, m_sampleRate));
    m_disabled->setVisible(false);
}

void GlitchFilterDlg::on_bnClear_clicked()
{
    for (QCheckBox *box : qAsConst(m_boxes))
        box->setChecked(false);
}

void GlitchFilterDlg::on_bnSetAll_clicked()
{
    for (QCheckBox *box : qAsConst(m_boxes))
        box->setChecked(true);
}

void GlitchFilterDlg::on_bnOK_clicked()
{
    // The whole mask is zeroed first, so nothing from the earlier setting survives for channels
    // that have no box.
    std::fill(std::begin(m_setting.Mask), std::end(m_setting.Mask), quint8(0));
    for (int i = 0; i < m_boxes.size(); ++i)
        m_setting.SetChannel(i, m_boxes[i]->isChecked());
    // The slider holds 1 to 7, so the narrowing cast loses nothing.
    m_setting.Width = quint8(m_slider->value());
    accept();
}

void GlitchFilterDlg::on_bnCancel_clicked()
{
    reject();
}
