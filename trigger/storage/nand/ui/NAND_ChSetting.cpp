/*
 * Lets the user assign an analyzer channel to each of sixteen I/O lines. The caller presets the
 * boxes with SetChannel, and OK copies them into a result array that the caller then reads. Until
 * OK that array holds -1, so a cancelled dialog yields no channels.
 */
#include "trigger/storage/nand/ui/NAND_ChSetting.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/ui/ProtocolButtonRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NAND_ChSetting::NAND_ChSetting(int channelCount, bool x16, bool dqCaptions, bool highRate, QWidget *parent)
    : QDialog(parent), m_channelCount(channelCount), m_x16(x16)
{
    setObjectName(QStringLiteral("NAND_ChSetting"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("I/O Channel Settings"));
    QFont arial(QStringLiteral("Arial"), 9);
    setFont(arial);
    auto *column = new QVBoxLayout(this);
    auto *rows = new QHBoxLayout;
    QVBoxLayout *halves[2] = {new QVBoxLayout, new QVBoxLayout};
    for (int i = 0; i < 16; ++i) {
        m_result[i] = -1;
        auto *row = new QHBoxLayout;
        m_captions[i] = new QLabel((dqCaptions ? QStringLiteral("DQ") : QStringLiteral("I/O")) + QString::number(i), this);
        m_boxes[i] = new VxSpinBox(this);
        m_boxes[i]->setFont(font());
        m_boxes[i]->setObjectName(QStringLiteral("spIO_%1").arg(i));
        m_boxes[i]->m_SkipFirstPod = highRate;
        // qMax keeps the upper limit at 0 when the channel count is zero.
        m_boxes[i]->setRange(0, qMax(0, channelCount - 1));
        row->addWidget(m_captions[i]);
        row->addWidget(m_boxes[i], 1);
        halves[i < 8 ? 0 : 1]->addLayout(row);
        // Rows 8-15 are only disabled, not removed, so every loop over the sixteen boxes stays
        // valid on an 8-bit bus.
        if (i >= 8) {
            m_captions[i]->setEnabled(x16);
            m_boxes[i]->setEnabled(x16);
        }
    }
    rows->addLayout(halves[0]);
    rows->addLayout(halves[1]);
    column->addLayout(rows);
    QPushButton *buttons[3];
    column->addWidget(MakeProtocolButtonRow(this, buttons));
    connect(buttons[0], &QPushButton::clicked, this, &NAND_ChSetting::on_bnDefault_clicked);
    connect(buttons[1], &QPushButton::clicked, this, &NAND_ChSetting::on_bnOK_clicked);
    connect(buttons[2], &QPushButton::clicked, this, &NAND_ChSetting::on_bnCancel_clicked);
}

// With all set, row is ignored: channel 8 puts 8 in row 0 and 23 in row 15. Otherwise a row
// outside 0-15 changes nothing.
void NAND_ChSetting::SetChannel(int channel, int row, bool all)
{
    if (all) {
        for (int i = 0; i < 16; ++i)
            m_boxes[i]->setValue(channel + i);
    } else if (row >= 0 && row < 16) {
        m_boxes[row]->setValue(channel);
    }
}

void NAND_ChSetting::on_bnDefault_clicked()
{
    for (int i = 0; i < 16; ++i)
        m_boxes[i]->setValue(i);
}

// Reads the disabled rows too, so on an 8-bit bus the caller decides whether to use rows 8-15.
void NAND_ChSetting::on_bnOK_clicked()
{
    for (int i = 0; i < 16; ++i)
        m_result[i] = m_boxes[i]->value();
    accept();
}
