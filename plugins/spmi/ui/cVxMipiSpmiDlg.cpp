/*
 * Lets the user edit the SPMI settings held in a parameter block that the host passes in. The
 * constructor builds the controls, connects them, limits the channel ranges and only then fills
 * them through LoadControls, from the block or from a copy holding the defaults. OK gathers the
 * controls back into the block. The outcome reaches the host through iAccepted in the same block,
 * next to the usual dialog result.
 */
#include "plugins/spmi/ui/cVxMipiSpmiDlg.h"

#include "plugins/spmi/core/SpmiSettings.h"
#include "plugins/spmi/ui/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The position is the result type: the same index picks the label, the colour box and the stored
// colour setting, so the order must follow ResultType 0 to 11.
const char *const kColourLabels[12] = {
    "Start", "C-bit",         "A-bit",      "SR-bit",     "Master Arbitration", "Slave Arbitration",
    "SSC",   "Command Frame", "Data Frame", "Parity bit", "Bus Park",           "No Response Frame"};

// The position in the list is the stored range choice: 0 is the buffer's end named by first, 1 the
// trigger cursor, 2 Cursor A and so on to 6 for Cursor E. Reordering the items would change the
// meaning of stored settings.
QStringList RangeItems(const char *first)
{
    return {QString::fromLatin1(first),
            "Cursor Trigger(T)",
            "Cursor A",
            "Cursor B",
            "Cursor C",
            "Cursor D",
            "Cursor E"};
}

} // namespace

// The pointer is kept and written by the button slots, so the block must outlive the dialog.
cVxMipiSpmiDlg::cVxMipiSpmiDlg(LA_DECODE_PARAM *param, QWidget *parent) : QDialog(parent), m_param(param)
{
    setWindowTitle(tr("MIPI SPMI Configuration"));
    auto *top = new QVBoxLayout(this);

    auto *channel = new QGroupBox(tr("Channel"), this);
    auto *cl = new QGridLayout(channel);
    m_sclk = new QSpinBox(channel);
    m_sdat = new QSpinBox(channel);
    m_sclkText = new QLabel(channel);
    m_sdatText = new QLabel(channel);
    m_version = new QComboBox(channel);
    m_version->addItems({"v1.0", "v2.0"});
    m_arbitrationOff = new QCheckBox(tr("Arbitration OFF "), channel);
    cl->addWidget(new QLabel(tr("SCLK"), channel), 0, 0);
    cl->addWidget(m_sclk, 0, 1);
    cl->addWidget(m_sclkText, 0, 2);
    cl->addWidget(new QLabel(tr("SDATA"), channel), 1, 0);
    cl->addWidget(m_sdat, 1, 1);
    cl->addWidget(m_sdatText, 1, 2);
    cl->addWidget(new QLabel(tr("Version"), channel), 2, 0);
    cl->addWidget(m_version, 2, 1);
    cl->addWidget(m_arbitrationOff, 2, 2);
    top->addWidget(channel);

    auto *colour = new QGroupBox(tr("Color"), this);
    auto *gl = new QGridLayout(colour);
    // Two columns of six types, each a label and a box: type 7 lands in row 1, label in grid
    // column 2 and box in column 3.
    for (int t = 0; t < 12; ++t) {
        m_colours[t] = new CColorPicker(colour);
        gl->addWidget(new QLabel(tr(kColourLabels[t]), colour), t % 6, (t / 6) * 2);
        gl->addWidget(m_colours[t], t % 6, (t / 6) * 2 + 1);
    }
    top->addWidget(colour);

    auto *range = new QGroupBox(tr("Range"), this);
    auto *rl = new QGridLayout(range);
    m_from = new QComboBox(range);
    m_from->addItems(RangeItems("Buffer Head"));
    m_to = new QComboBox(range);
    m_to->addItems(RangeItems("Buffer Tail"));
    rl->addWidget(new QLabel(tr("Decoded Range"), range), 0, 0, 1, 4);
    rl->addWidget(new QLabel(tr("From"), range), 1, 0);
    rl->addWidget(m_from, 1, 1);
    rl->addWidget(new QLabel(tr("To"), range), 1, 2);
    rl->addWidget(m_to, 1, 3);
    top->addWidget(range);

    top->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    auto *bnDefault = new QPushButton(tr("Default"), this);
    auto *bnOK = new QPushButton(tr("OK"), this);
    auto *bnCancel = new QPushButton(tr("Cancel"), this);
    bnOK->setDefault(true);
    buttons->addWidget(bnDefault);
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    top->addLayout(buttons);
    // Kept for paintEvent, which places the separator line by this button's position.
    m_cancel = bnCancel;
    connect(bnDefault, &QPushButton::clicked, this, &cVxMipiSpmiDlg::on_bnDefault_clicked);
    connect(bnOK, &QPushButton::clicked, this, &cVxMipiSpmiDlg::on_bnOK_clicked);
    connect(bnCancel, &QPushButton::clicked, this, &cVxMipiSpmiDlg::on_bnCancel_clicked);
    connect(m_sclk, QOverload<int>::of(&QSpinBox::valueChanged), this, &cVxMipiSpmiDlg::UpdateChannelTexts);
    connect(m_sdat, QOverload<int>::of(&QSpinBox::valueChanged), this, &cVxMipiSpmiDlg::UpdateChannelTexts);

    // With no channels offered the range is still the valid 0 to 0; with 16 offered it is 0 to 15.
    const int offered = std::max(1, int(param->iChannelsOffered));
    // The ranges must be set before LoadControls, because a spin box forces a value into its
    // current range, which starts out as 0 to 99: channel 120 would otherwise show as 99 even when
    // 128 are offered.
    m_sclk->setRange(0, offered - 1);
    m_sdat->setRange(0, offered - 1);
    // A block the plug-in never wrote shows the defaults; the block itself
    // changes only on OK.
    if (param->iSettingWord & 1) {
        LoadControls(*param);
    } else {
        // The copy takes the host's values along and is freed once the controls have been filled
        // from it.
        std::unique_ptr<LA_DECODE_PARAM> defaults(new LA_DECODE_PARAM(*param));
        SpmiSettings::ApplyDefaults(defaults.get());
        LoadControls(*defaults);
    }
}

void cVxMipiSpmiDlg::LoadControls(const LA_DECODE_PARAM &source)
{
    const SpmiSettings::Options o = SpmiSettings::ReadOptions(uint32_t(source.iSettings[0]));
    m_sclk->setValue(source.iChannelMap[0]);
    m_sdat->setValue(source.iChannelMap[1]);
    // The list has seven items, so a stored choice of 7 or more shows the first item instead of an
    // empty box. The two lines below guard their boxes in the same way.
    m_from->setCurrentIndex(o.startChoice < m_from->count() ? o.startChoice : 0);
    m_to->setCurrentIndex(o.endChoice < m_to->count() ? o.endChoice : 0);
    m_version->setCurrentIndex(o.version < m_version->count() ? o.version : 0);
    m_arbitrationOff->setChecked(o.arbitrationOff);
    for (int t = 0; t < 12; ++t)
        m_colours[t]->setCurrentIndex(SpmiSettings::ColourSetting(&source, t));
    // Called directly as well, since setValue sends no valueChanged when the value stays the same,
    // and the labels would then remain empty.
    UpdateChannelTexts();
}

void cVxMipiSpmiDlg::UpdateChannelTexts()
{
    char text[32];
    // The text style comes from the host's block even when the controls were filled from the
    // defaults copy.
    SpmiSettings::ChannelText(m_param, m_sclk->value(), text, int(sizeof text));
    m_sclkText->setText(QString::fromLatin1(text));
    SpmiSettings::ChannelText(m_param, m_sdat->value(), text, int(sizeof text));
    m_sdatText->setText(QString::fromLatin1(text));
}

void cVxMipiSpmiDlg::on_bnDefault_clicked()
{
    SpmiSettings::ApplyDefaults(m_param);
    LoadControls(*m_param);
}

void cVxMipiSpmiDlg::on_bnOK_clicked()
{
    m_param->iChannelMap[0] = m_sclk->value();
    m_param->iChannelMap[1] = m_sdat->value();
    SpmiSettings::Options o;
    o.startChoice = m_from->currentIndex() & 0xF;
    o.endChoice = m_to->currentIndex() & 0xF;
    o.version = m_version->currentIndex() & 0xF;
    o.arbitrationOff = m_arbitrationOff->isChecked();
    m_param->iSettings[0] = int32_t(SpmiSettings::WriteOptions(uint32_t(m_param->iSettings[0]), o));
    for (int t = 0; t < 12; ++t)
        SpmiSettings::SetColourSetting(m_param, t, m_colours[t]->currentIndex() & 0xF);
    // Bit 0 marks the block as written; the constructor tests it and loads the stored values the
    // next time.
    m_param->iSettingWord = 1;
    m_param->iAccepted = 1;
    accept();
}

void cVxMipiSpmiDlg::on_bnCancel_clicked()
{
    m_param->iAccepted = 2;
    reject();
}

void cVxMipiSpmiDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The button is a direct child of the dialog, so its geometry is already in the dialog's
    // coordinates. The line runs 10 pixels above it, in the gap that the layout's extra spacing
    // leaves; a grey line with a white one just below looks engraved.
    const int y = m_cancel->geometry().top() - 10;
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(5, y, width() - 5, y);
    painter.setPen(Qt::white);
    painter.drawLine(5, y + 1, width() - 5, y + 1);
}
