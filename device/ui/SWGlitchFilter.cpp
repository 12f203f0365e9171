/*
 * Edits a copy of the filter setting and hands it back through Setting(). The constructor creates
 * a hidden box for every possible channel; SetChannels then places and fills the ones in use from
 * the setting, which must be set before. OK writes the widgets into the copy and reports through
 * accept or reject whether anything differs.
 */
#include "device/ui/SWGlitchFilter.h"

#include "app/core/FormatHelpers.h"
#include "device/core/SwFilterWidthInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int kBoxesPerRow = 8;

QPushButton *Button(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}
} // namespace

SWGlitchFilter::SWGlitchFilter(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("SWFilter"));
    m_setting.Apply = 1;
    auto *layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    layout->addLayout(m_grid);
    for (int i = 0; i < SwFilterSetting::kChannels; ++i) {
        auto *box = new QCheckBox(this);
        box->setVisible(false);
        m_boxes.append(box);
    }
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(tr("Filter signal width <"), this));
    m_width = new QLineEdit(this);
    m_width->setObjectName(QStringLiteral("lineEdit"));
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("cbType"));
    // The index is stored as WidthUnit, so the order is fixed: 0 sample, 1 ms, 2 us, 3 ns.
    m_unit->addItems({tr("sample"), tr("ms"), tr("us"), tr("ns")});
    widthRow->addWidget(m_width);
    widthRow->addWidget(m_unit);
    layout->addLayout(widthRow);
    auto *buttons = new QHBoxLayout;
    // The object name has to match on_pbClaer_clicked letter for letter, or the button does
    // nothing.
    buttons->addWidget(Button(QStringLiteral("pbClaer"), tr("Reset"), this));
    buttons->addWidget(Button(QStringLiteral("pbSetAll"), tr("All On"), this));
    buttons->addStretch();
    buttons->addWidget(Button(QStringLiteral("pbOk"), tr("OK"), this));
    buttons->addWidget(Button(QStringLiteral("pbCancel"), tr("Cancel"), this));
    layout->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);
}

void SWGlitchFilter::SetChannels(int channels)
{
    if (channels <= 0)
        return;
    m_placed = qMin(channels, int(SwFilterSetting::kChannels));
    for (int i = 0; i < m_placed; ++i) {
        QCheckBox *box = m_boxes[i];
        box->setText(QStringLiteral("Ch ") + ChannelNumberText(i));
        box->setFont(QFont(QStringLiteral("Arial"), 9));
        box->setChecked(m_setting.Enables[i] != 0);
        // With eight boxes per row, index 10 goes to row 1, column 2.
        m_grid->addWidget(box, i / kBoxesPerRow, i % kBoxesPerRow);
        box->setVisible(true);
    }
    // A stored unit outside the list is shown as the nearest entry, so 7 selects index 3 and OK
    // then counts it as a change.
    m_unit->setCurrentIndex(qBound(0, int(m_setting.WidthUnit), m_unit->count() - 1));
    m_width->setText(QString::number(m_setting.Width, 'g', 6));
}

void SWGlitchFilter::on_pbClaer_clicked()
{
    for (int i = 0; i < m_placed; ++i)
        m_boxes[i]->setChecked(false);
}

void SWGlitchFilter::on_pbSetAll_clicked()
{
    for (int i = 0; i < m_placed; ++i)
        m_boxes[i]->setChecked(true);
}

void SWGlitchFilter::on_lineEdit_textChanged(const QString &text)
{
    const QString clean = SanitizeSwFilterWidth(text);
    if (clean != text) {
        // Keeps setText from calling this slot again. The text is replaced only when it differs,
        // because setText moves the cursor to the end.
        const QSignalBlocker block(m_width);
        m_width->setText(clean);
    }
}

// Each value is compared before it is overwritten. Channels beyond m_placed keep their enables,
// and a placed enable other than 0 or 1 is stored as 1, which counts as a change.
void SWGlitchFilter::on_pbOk_clicked()
{
    bool changed = false;
    for (int i = 0; i < m_placed; ++i) {
        const quint8 enable = m_boxes[i]->isChecked() ? 1 : 0;
        changed = changed || enable != m_setting.Enables[i];
        m_setting.Enables[i] = enable;
    }
    bool ok = false;
    // Reads a decimal point whatever the system locale; an empty field gives width 0.
    double width = m_width->text().toDouble(&ok);
    if (!ok)
        width = 0.0;
    changed = changed || width != m_setting.Width;
    m_setting.Width = width;
    changed = changed || m_unit->currentIndex() != m_setting.WidthUnit;
    m_setting.WidthUnit = m_unit->currentIndex();
    if (changed)
        accept();
    else
        reject();
}

void SWGlitchFilter::on_pbCancel_clicked()
{
    reject();
}
