/*
 * Lets the user edit the line format and the line-wrap rules. The constructor lays out the
 * controls, fills them from the parameter block and connects the handlers; from then on the edits
 * live in the controls, and SettingOK writes them to the block. The format and wrap defaults of
 * SettingDefault also go to the controls alone, so they still need OK. The handlers keep the
 * length label, the pattern texts and the second pattern's enabled state in step with the input.
 */
#include "protocol/uart/ui/cUARTSetDlg.h"

#include "protocol/uart/core/UARTLayout.h"
#include "protocol/uart/core/cUARTParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QVBoxLayout>

using namespace UARTLayout;

namespace {
// Returns the widget it names, so creation and naming fit into one expression, also in the
// initialiser list.
template <class W> W *Named(const char *name, W *widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Two upper-case hex digits with a leading zero: 10 becomes 0A.
QString PatternText(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The slider counts groups of 8, so 2 reads as 16 bytes.
QString LengthText(int value)
{
    return cUARTSetDlg::tr("%1 bytes").arg(value * 8);
}
} // namespace

cUARTSetDlg::cUARTSetDlg(cUARTParam *param, QWidget *parent)
    : cSerialLineSetDlg(param, parent), m_param(param), m_cb_DBits(Named("m_cb_DBits", new QComboBox(this))),
      m_cb_Parity(Named("m_cb_Parity", new QComboBox(this))), m_cb_SBits(Named("m_cb_SBits", new QComboBox(this))),
      m_cb_Polarity(Named("m_cb_Polarity", new QComboBox(this))),
      m_ckIdleBreak(Named("checkBox_2", new QCheckBox(tr("Idle, Break"), this))),
      m_lengthLabel(Named("label", new QLabel(tr("16 bytes"), this))),
      m_slider(Named("horizontalSlider", new QSlider(Qt::Horizontal, this))),
      m_patternGroup(Named("groupBox_2", new QGroupBox(tr("Data"), this))),
      m_pattern1(Named("lineEdit", new QLineEdit(this))),
      m_ckPattern2(Named("checkBox", new QCheckBox(tr("2nd parttern"), this))),
      m_pattern2(Named("lineEdit_2", new QLineEdit(this))),
      m_ThresGridLayout(new QGridLayout), m_ChannelGridLayout(new QGridLayout)
{
    setWindowTitle(tr("RS485 Settings"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(722, 658);
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ChannelGridLayout->setObjectName(QStringLiteral("m_ChannelGridLayout"));

    // Format and line wrap in one group above the threshold.
    auto *options = Named("groupBox_4", new QGroupBox(tr("Options"), this));
    auto *grid = new QGridLayout(options);
    const struct
    {
        QComboBox *box;
        const char *labelName;
        const char *label;
    } rows[] = {
        {m_cb_DBits, "label_4", "Data Bits"},
        {m_cb_Parity, "label_5", "Parity"},
        {m_cb_SBits, "label_6", "Stop Bits"},
        {m_cb_Polarity, "label_7", "Polarity"},
    };
    int column = 0;
    for (const auto &row : rows) {
        grid->addWidget(Named(row.labelName, new QLabel(tr(row.label), options)), 0, column);
        grid->addWidget(row.box, 1, column);
        ++column;
    }
    auto *wrap = Named("groupBox", new QGroupBox(tr("Line Wrap"), options));
    auto *wrapGrid = new QGridLayout(wrap);
    wrapGrid->addWidget(m_ckIdleBreak, 0, 0);
    auto *lengthGroup = Named("groupBox_3", new QGroupBox(tr("Data Length"), wrap));
    auto *lengthLayout = new QVBoxLayout(lengthGroup);
    lengthLayout->addWidget(m_lengthLabel);
    lengthLayout->addWidget(m_slider);
    wrapGrid->addWidget(lengthGroup, 0, 1);
    // The group's own check box is the pattern switch; Qt disables the fields inside while it is
    // off.
    m_patternGroup->setCheckable(true);
    auto *patternGrid = new QGridLayout(m_patternGroup);
    patternGrid->addWidget(Named("label_3", new QLabel(tr("1st parttern"), m_patternGroup)), 0, 0);
    patternGrid->addWidget(m_pattern1, 0, 1);
    patternGrid->addWidget(Named("label_8", new QLabel(tr("h"), m_patternGroup)), 0, 2);
    patternGrid->addWidget(m_ckPattern2, 1, 0);
    patternGrid->addWidget(m_pattern2, 1, 1);
    patternGrid->addWidget(Named("label_9", new QLabel(tr("h"), m_patternGroup)), 1, 2);
    wrapGrid->addWidget(m_patternGroup, 0, 2);
    grid->addWidget(wrap, 2, 0, 1, 4);
    grid->addWidget(BaudNoticeLabel(), 3, 0, 1, 4);
    LayOutBusPage(options, m_ThresGridLayout, m_ChannelGridLayout);

    SetUpLines();
    const quint8 *b = m_param ? m_param->Block() : nullptr;

    // Entry 0 is 4 bits, so the index is the stored code and 8 bits sits at index 4. The parity,
    // stop bit and polarity lists follow their codes in the same way.
    for (int bits = 4; bits <= 16; ++bits)
        m_cb_DBits->addItem(QString::number(bits));
    m_cb_Parity->addItems({tr("None"), tr("Odd"), tr("Even"), tr("Mark"), tr("Space")});
    m_cb_SBits->addItems({QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("2.5"),
                          QStringLiteral("3"), QStringLiteral("3.5"), QStringLiteral("4"), QStringLiteral("4.5")});
    m_cb_Polarity->addItems({tr("Idle High"), tr("Idle Low")});
    if (m_param) {
        m_cb_DBits->setCurrentIndex(m_param->DataBitsCode());
        m_cb_Parity->setCurrentIndex(qBound(0, m_param->Field(kParityOffset), kParityCodes - 1));
        m_cb_SBits->setCurrentIndex(qBound(0, m_param->Field(kStopBitsOffset), kStopBitsCodes - 1));
        m_cb_Polarity->setCurrentIndex(qBound(0, m_param->Field(kPolarityOffset), 1));
    } else {
        m_cb_DBits->setCurrentIndex(kDefaultDataBitsCode);
    }

    m_slider->setRange(1, kMaxDataLength);
    m_slider->setPageStep(1);
    // Without parameters, or with a length outside 1-16 as a block without the tag may have, the
    // page shows 2.
    int length = m_param ? m_param->Field(kDataLengthOffset) : 0;
    if (length < 1 || length > kMaxDataLength)
        length = kDefaultDataLength;
    m_ckIdleBreak->setChecked(b && b[kIdleWrapOffset] != 0);
    // Set directly, since the slider's signal is connected only after its first value.
    m_lengthLabel->setText(LengthText(length));
    m_slider->setValue(length);
    connect(m_slider, &QSlider::valueChanged, this, &cUARTSetDlg::on_horizontalSlider_valueChanged);
    m_patternGroup->setChecked(b && b[kPatternOnOffset] != 0);
    m_ckPattern2->setChecked(b && b[kPattern2OnOffset] != 0);
    // Both switches must be on. The handlers react to clicked, which setChecked does not emit, so
    // the first state is set here.
    m_pattern2->setEnabled(m_patternGroup->isChecked() && m_ckPattern2->isChecked());
    const int stored[2] = {m_param ? m_param->Field(kPattern1Offset) : 0, m_param ? m_param->Field(kPattern2Offset) : 0};
    // A stored value outside one byte shows as 0A.
    for (int i = 0; i < 2; ++i)
        m_patterns[i] = stored[i] >= 0 && stored[i] <= 255 ? stored[i] : 10;
    m_pattern1->setText(PatternText(m_patterns[0]));
    m_pattern2->setText(PatternText(m_patterns[1]));
    connect(m_pattern1, &QLineEdit::textChanged, this, &cUARTSetDlg::on_lineEdit_Changed);
    connect(m_pattern2, &QLineEdit::textChanged, this, &cUARTSetDlg::on_lineEdit_2_Changed);
    connect(m_ckPattern2, &QCheckBox::clicked, this, &cUARTSetDlg::on_checkBox_Checked);
    connect(m_patternGroup, &QGroupBox::clicked, this, &cUARTSetDlg::on_groupBox_2_Checked);

    // A block of an older version gets its line-wrap fields now; the
    // controls keep what they show.
    if (m_param)
        m_param->UpdateWrapFields();
    // Comes last so that filling the controls does not count as a change.
    ConnectChangeSignals(this);
}

QString cUARTSetDlg::HexDigits(QString text)
{
    static const QRegularExpression kOther(QStringLiteral("[^abcdefABCDEF0123456789]"));
    // Other characters go first and the cut to two comes after: 0x1f loses its x and becomes 01.
    return text.remove(kOther).left(2).toUpper();
}

void cUARTSetDlg::on_horizontalSlider_valueChanged(int value)
{
    m_lengthLabel->setText(LengthText(value));
}

void cUARTSetDlg::on_lineEdit_Changed(const QString &text)
{
    const QString digits = HexDigits(text);
    // setText calls this handler again with the cleaned text; that passes unchanged, so the
    // recursion ends there.
    if (digits != text)
        m_pattern1->setText(digits);
}

void cUARTSetDlg::on_lineEdit_2_Changed(const QString &text)
{
    // Works like the first field: input of 7g becomes 7, and the repeated call then finds nothing
    // to change.
    const QString digits = HexDigits(text);
    if (digits != text)
        m_pattern2->setText(digits);
}

void cUARTSetDlg::on_checkBox_Checked(bool checked)
{
    // The check box can be clicked only while its group is on, so the group need not be asked.
    m_pattern2->setEnabled(checked);
}

void cUARTSetDlg::on_groupBox_2_Checked(bool checked)
{
    // Switching the group on makes Qt enable the fields inside it, so the second field must go off
    // again when its check box is clear.
    m_pattern2->setEnabled(m_ckPattern2->isChecked() && checked);
}

void cUARTSetDlg::SettingOK()
{
    ConfirmLines();
    if (!m_param)
        return;
    quint8 *b = m_param->Block();
    m_param->SetField(kDataBitsOffset, m_cb_DBits->currentIndex());
    m_param->SetField(kParityOffset, m_cb_Parity->currentIndex());
    m_param->SetField(kStopBitsOffset, m_cb_SBits->currentIndex());
    m_param->SetField(kPolarityOffset, m_cb_Polarity->currentIndex());
    // Both length fields get the slider value; the decoder reads the one at kDataLengthOffset.
    m_param->SetField(kLengthCopyOffset, m_slider->value());
    // No tag is written here. The constructor's UpdateWrapFields has set it; in a block without
    // the tag the next decoder reset would replace these settings by defaults.
    b[kIdleWrapOffset] = m_ckIdleBreak->isChecked() ? 1 : 0;
    m_param->SetField(kDataLengthOffset, m_slider->value());
    b[kPatternOnOffset] = m_patternGroup->isChecked() ? 1 : 0;
    // Kept even while the pattern group is off; the decoder needs both flags before it looks for a
    // pair.
    b[kPattern2OnOffset] = m_ckPattern2->isChecked() ? 1 : 0;
    bool ok = false;
    // An empty field fails to parse and stores 0. At most two hex digits keep the value at or
    // below 255.
    const int first = m_pattern1->text().toInt(&ok, 16);
    m_param->SetField(kPattern1Offset, ok ? first : 0);
    const int second = m_pattern2->text().toInt(&ok, 16);
    m_param->SetField(kPattern2Offset, ok ? second : 0);
}

void cUARTSetDlg::SettingDefault()
{
    DefaultLines();
    m_cb_DBits->setCurrentIndex(kDefaultDataBitsCode);
    m_cb_Parity->setCurrentIndex(0);
    m_cb_Polarity->setCurrentIndex(0);
    m_cb_SBits->setCurrentIndex(0);
    // The page's default has idle wrapping on, whereas UpdateWrapFields starts with it off.
    m_ckIdleBreak->setChecked(true);
    m_slider->setValue(kDefaultDataLength);
    // Setting it in code emits no clicked signal, but Qt itself disables the fields inside the
    // group.
    m_patternGroup->setChecked(false);
    m_ckPattern2->setChecked(false);
    m_pattern1->setText(QStringLiteral("00"));
    m_pattern2->setText(QStringLiteral("00"));
}
