/*
 * Builds the form for one UART event and moves its contents to and from the event of the
 * UART_TrigObj it was made for. The form is either a set of hex patterns or a line of text, and
 * UpdateEnables shows the one in use and only as many data fields as the chosen size needs. The
 * data width comes from outside through setDataWidth and decides how patterns are parsed,
 * formatted and checked. Edits stay in the widgets until StoreToObject copies them into the event.
 */
#include "trigger/protocol/uart/ui/UART_TrigObjWidget.h"

#include "trigger/core/BitPattern.h"
#include "trigger/protocol/core/TriggerPatternText.h"
#include "trigger/protocol/uart/ui/UART_TrigObj.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The bypass number is stored in a single byte, so 255 is the largest that survives a save.
constexpr int kUartMaxBypass = 255;
const char *const kUartRowNames[4] = {"frData0", "frData4", "frData8", "frData12"};
const char *const kUartRowTexts[4] = {"0-3 ", "4-7 ", "8-11", "12-15"};

// One X stands for each started group of four bits: width 8 gives XXh, width 9 gives XXXh.
QString UartDontCareText(int width)
{
    return QString((width - 1) / 4 + 1, QLatin1Char('X')) + QLatin1Char('h');
}

} // namespace

UART_TrigObjWidget::UART_TrigObjWidget(UART_TrigObj *object, QWidget *parent)
    : QWidget(parent), m_object(object), m_checker(this)
{
    setObjectName("UART_TrigObjWidget");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *column = new QVBoxLayout(this);

    auto *lineRow = new QHBoxLayout;
    m_tx = new QRadioButton(tr("Tx"), this);
    m_tx->setObjectName("raTx");
    m_rx = new QRadioButton(tr("Rx"), this);
    m_rx->setObjectName("raRx");
    // All four radio buttons share this widget as parent, so without separate button groups Tx,
    // Rx, Hex and ASCII would exclude one another as one set.
    auto *lines = new QButtonGroup(this);
    lines->addButton(m_tx);
    lines->addButton(m_rx);
    lineRow->addWidget(m_tx);
    lineRow->addWidget(m_rx);
    lineRow->addStretch();
    column->addLayout(lineRow);

    auto *modeRow = new QHBoxLayout;
    m_hex = new QRadioButton(tr("Hex Value"), this);
    m_hex->setObjectName("raHex");
    m_ascii = new QRadioButton(tr("ASCII"), this);
    m_ascii->setObjectName("raASCII");
    auto *modes = new QButtonGroup(this);
    modes->addButton(m_hex);
    modes->addButton(m_ascii);
    modeRow->addWidget(m_hex);
    modeRow->addWidget(m_ascii);
    modeRow->addStretch();
    column->addLayout(modeRow);

    auto *bypassRow = new QHBoxLayout;
    m_bypassOn = new QCheckBox(tr("Bypass"), this);
    m_bypassOn->setObjectName("cbByPass");
    m_bypass = new QSpinBox(this);
    m_bypass->setObjectName("spBypass");
    m_bypassLabel = new QLabel(tr("Data(s) after Break"), this);
    m_bypassLabel->setObjectName("lbBypass");
    bypassRow->addWidget(m_bypassOn);
    bypassRow->addWidget(m_bypass);
    bypassRow->addWidget(m_bypassLabel);
    bypassRow->addStretch();
    column->addLayout(bypassRow);

    m_asciiGroup = new QGroupBox(tr("Data (ASCII)"), this);
    m_asciiGroup->setObjectName("gbDataAscii");
    auto *asciiColumn = new QVBoxLayout(m_asciiGroup);
    m_text = new QLineEdit(m_asciiGroup);
    m_text->setObjectName("edDataASCII");
    m_text->setMaxLength(kAsciiLength);
    asciiColumn->addWidget(m_text);
    column->addWidget(m_asciiGroup);

    m_hexGroup = new QGroupBox(tr("Data (Hex)"), this);
    m_hexGroup->setObjectName("gbDataHex");
    auto *hexColumn = new QVBoxLayout(m_hexGroup);
    auto *sizeRow = new QHBoxLayout;
    auto *sizeLabel = new QLabel(tr("Data Size"), m_hexGroup);
    sizeLabel->setObjectName("label_10");
    m_size = new QComboBox(m_hexGroup);
    m_size->setObjectName("cbDataSize");
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_size);
    sizeRow->addStretch();
    hexColumn->addLayout(sizeRow);
    for (int r = 0; r < 4; ++r) {
        m_rows[r] = new QWidget(m_hexGroup);
        m_rows[r]->setObjectName(kUartRowNames[r]);
        auto *row = new QHBoxLayout(m_rows[r]);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(QLatin1String(kUartRowTexts[r]), m_rows[r]));
        for (int k = 4 * r; k < 4 * r + 4; ++k) {
            m_data[k] = new QLineEdit(m_rows[r]);
            // The first field has no number and the next is edData_2, so the last, at k = 15, is
            // edData_16.
            m_data[k]->setObjectName(k == 0 ? QString("edData") : QString("edData_%1").arg(k + 1));
            row->addWidget(m_data[k]);
        }
        hexColumn->addWidget(m_rows[r]);
    }
    column->addWidget(m_hexGroup);
    column->addStretch();

    // Size n sits at index n - 1. The list is filled before the signal is connected, so filling it
    // does not run the slot.
    for (int n = 1; n <= kWords; ++n)
        m_size->addItem(QString::number(n));
    m_bypass->setRange(0, kUartMaxBypass);
    for (QLineEdit *edit : m_data)
        m_checker.AddPatternEdit(edit, m_width);

    connect(m_size, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &UART_TrigObjWidget::on_cbDataSize_currentIndexChanged);
    // The clicked signal comes from the user and not from setChecked, which is why code that sets
    // these buttons calls UpdateEnables itself.
    connect(m_hex, &QRadioButton::clicked, this, &UART_TrigObjWidget::on_raHex_clicked);
    connect(m_ascii, &QRadioButton::clicked, this, &UART_TrigObjWidget::on_raASCII_clicked);
    connect(m_bypassOn, &QCheckBox::clicked, this, &UART_TrigObjWidget::on_cbByPass_clicked);
    // This has to come last, since it uses every field, the size list and the checker.
    ResetFields();
}

void UART_TrigObjWidget::setDataWidth(int width)
{
    m_width = qBound(4, width, 16);
    UpdateEnables();
    // The checker is given a width with each field, so a new width means dropping all the fields
    // and adding them again. The text in them is not changed, only checked anew.
    m_checker.RemoveAllEdits();
    for (QLineEdit *edit : m_data)
        m_checker.AddPatternEdit(edit, m_width);
    m_checker.RecheckAll();
}

void UART_TrigObjWidget::UpdateEnables()
{
    const bool hex = m_hex->isChecked();
    m_asciiGroup->setVisible(!hex);
    m_hexGroup->setVisible(hex);
    // k is the index of the last word in use, and no selection counts as one word. For six words k
    // is 5: fields 0-5 are enabled, and the rows starting at 0 and 4 show while those starting at
    // 8 and 12 are hidden.
    const int k = qMax(0, m_size->currentIndex());
    for (int i = 0; i < kWords; ++i)
        m_data[i]->setEnabled(i <= k);
    for (int r = 0; r < 4; ++r)
        m_rows[r]->setVisible(4 * r <= k);
    m_bypass->setEnabled(m_bypassOn->isChecked());
    m_bypassLabel->setEnabled(m_bypassOn->isChecked());
    m_checker.RecheckAll();
}

void UART_TrigObjWidget::on_cbDataSize_currentIndexChanged(int)
{
    UpdateEnables();
}

void UART_TrigObjWidget::on_raHex_clicked()
{
    UpdateEnables();
}

void UART_TrigObjWidget::on_raASCII_clicked()
{
    UpdateEnables();
}

void UART_TrigObjWidget::on_cbByPass_clicked()
{
    UpdateEnables();
}

// Changes only the widgets; the object's event follows at the next StoreToObject.
void UART_TrigObjWidget::ResetFields()
{
    for (QLineEdit *edit : m_data)
        edit->setText(UartDontCareText(m_width));
    // Index 7 selects eight words.
    m_size->setCurrentIndex(7);
    m_hex->setChecked(true);
    m_tx->setChecked(true);
    m_bypass->setValue(0);
    m_bypassOn->setChecked(false);
    UpdateEnables();
}

void UART_TrigObjWidget::StoreToObject()
{
    UARTTrigEvent &event = m_object->event;
    // Clearing all the words first leaves those past the count with value 0 and mask 0, so nothing
    // from a longer earlier sequence remains.
    for (int k = 0; k < kWords; ++k)
        event.values[k] = event.masks[k] = 0;
    event.hex = m_hex->isChecked();
    if (event.hex) {
        event.count = qMax(0, m_size->currentIndex()) + 1;
        for (int k = 0; k < event.count; ++k) {
            quint64 value = 0;
            quint64 mask = 0;
            ReadTriggerPattern(m_data[k]->text(), m_width).ToValueMask(&value, &mask);
            event.values[k] = quint16(value);
            event.masks[k] = quint16(mask);
        }
    } else {
        // Characters beyond Latin-1 become '?', as the conversion makes them.
        const QByteArray bytes = m_text->text().toLatin1().left(kWords);
        // Unlike the hex form, which has at least one word, an empty text gives a count of 0.
        event.count = bytes.size();
        for (int k = 0; k < bytes.size(); ++k) {
            // The cast to quint8 prevents sign extension where char is signed: 0xE9 would
            // otherwise be stored as 0xFFE9.
            event.values[k] = quint8(bytes[k]);
            event.masks[k] = 0x00FF;
        }
    }
    event.bypass = m_bypass->value();
    event.bypassOn = m_bypassOn->isChecked();
    event.rx = m_rx->isChecked();
}

void UART_TrigObjWidget::LoadFromObject()
{
    const UARTTrigEvent &event = m_object->event;
    // A damaged record's count shows clamped to 1-16.
    const int count = qBound(1, event.count, kWords);
    if (event.hex) {
        for (int k = 0; k < kWords; ++k)
            m_data[k]->setText(
                QString::fromLatin1(FormatBitPattern(PatternOf(event.values[k], event.masks[k], m_width), 16)));
    } else {
        QByteArray bytes;
        // The lower limit here is 0, not 1, so that an event with no characters loads as empty
        // text.
        for (int k = 0; k < qBound(0, event.count, kWords); ++k)
            bytes.append(char(event.values[k] & 0xFF));
        m_text->setText(QString::fromLatin1(bytes));
    }
    m_size->setCurrentIndex(count - 1);
    m_bypass->setValue(qBound(0, event.bypass, kUartMaxBypass));
    m_bypassOn->setChecked(event.bypassOn);
    (event.hex ? m_hex : m_ascii)->setChecked(true);
    (event.rx ? m_rx : m_tx)->setChecked(true);
    // Needed even when the size index changed and its slot ran, because the mode and bypass
    // buttons are set after that.
    UpdateEnables();
}
