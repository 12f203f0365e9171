/*
 * Moves the PWM settings between a parameter block and the page's widgets. The constructor builds
 * the form and fills it from the block, the click handlers keep the enabled states in step while
 * the user edits, and Update writes the widgets back when SettingOK calls it. The handlers hang on
 * clicked signals, which setChecked does not emit, so code that changes a check state must also
 * set the dependent enabled states or call the matching handler itself.
 */
#include "protocol/pwm/ui/cPWMSetDlg.h"

#include "app/kit/VxSpinBox.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolPageHelpers.h"
#include "protocol/pwm/core/cPWMParam.h"
#include "protocol/ui/cThresWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace PWMLayout;
namespace Block = ProtocolConfigBlock;

namespace {
// The order is the stored polarity: Update saves the combo index, 0 for high and 1 for low, and
// ShowBlock selects by the same number.
const char *const kMessages[] = {"High(1): Positive", "Low(0): Positive"};
// The names the form gives its labels, per channel.
const char *const kPulseLabels[] = {"label", "label_9", "label_13", "label_17", "label_21", "label_25"};
const char *const kMessageLabels[] = {"label_2", "label_10", "label_14", "label_18", "label_22", "label_26"};

} // namespace

// Outside any namespace, as the resource's initialiser must be named.
static void InitialisePWMArtwork()
{
    // The static local makes the registration run on the first call only, however many pages are
    // opened.
    static const bool once = [] {
        Q_INIT_RESOURCE(pwm_artwork);
        return true;
    }();
    (void)once;
}

int cPWMSetDlg::HighestChannel(int deviceChannels)
{
    // Without a device the page offers the 16 channels of the level word.
    const int count = deviceChannels > 0 ? deviceChannels : kLevelChannels;
    // Channels count from 0, hence the minus one: 8 device channels give 7, while 0 or 34 give 15.
    return std::min(count, kLevelChannels) - 1;
}

cPWMSetDlg::cPWMSetDlg(cPWMParam *param, QWidget *parent) : cCommonSetDlg(parent), m_param(param)
{
    // The resource must be registered before BuildForm loads the pictures under :/image/res.
    InitialisePWMArtwork();
    setObjectName(QStringLiteral("cPWMSetDlg"));
    setWindowTitle(QStringLiteral("PWM Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(734, 686);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    // The order matters: ShowBlock writes to widgets that BuildForm creates, and the change
    // signals are connected when the widgets exist and already show the block.
    BuildForm();
    ShowBlock();
    ConnectChangeSignals(this);
}

void cPWMSetDlg::BuildForm()
{
    auto *layout = new QVBoxLayout(this);
    auto *channels = new QGroupBox(tr("Channels"), this);
    channels->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout(channels);
    const int highest = HighestChannel(DeviceChannelCount());
    for (int k = 0; k < kChannels; ++k) {
        auto *group = new QGroupBox(QStringLiteral("PWM #%1").arg(k + 1), channels);
        group->setObjectName(QStringLiteral("m_GB_PWM%1").arg(k + 1));
        group->setCheckable(true);
        auto *box = new QVBoxLayout(group);
        auto *form = new QFormLayout;
        auto *pulseLabel = new QLabel(tr("Pulse"), group);
        pulseLabel->setObjectName(QLatin1String(kPulseLabels[k]));
        m_pulse[k] = new VxSpinBox(group);
        m_pulse[k]->setObjectName(QStringLiteral("m_SP_Pulse%1").arg(k + 1));
        m_pulse[k]->setRange(0, highest);
        form->addRow(pulseLabel, m_pulse[k]);
        m_direction[k] = new QCheckBox(tr("Direction"), group);
        m_direction[k]->setObjectName(QStringLiteral("m_CK_Dir%1").arg(k + 1));
        m_directionSpin[k] = new VxSpinBox(group);
        m_directionSpin[k]->setObjectName(QStringLiteral("m_SP_Dir%1").arg(k + 1));
        m_directionSpin[k]->setRange(0, highest);
        form->addRow(m_direction[k], m_directionSpin[k]);
        box->addLayout(form);
        auto *messageGrid = new QGridLayout;
        auto *messageLabel = new QLabel(tr("Direction Message"), group);
        messageLabel->setObjectName(QLatin1String(kMessageLabels[k]));
        m_message[k] = new QComboBox(group);
        m_message[k]->setObjectName(QStringLiteral("m_CB_DirMsg%1").arg(k + 1));
        for (const char *text : kMessages)
            m_message[k]->addItem(QString::fromLatin1(text));
        messageGrid->addWidget(messageLabel, 0, 0);
        messageGrid->addWidget(m_message[k], 1, 0);
        box->addLayout(messageGrid);
        // Three groups to a row: PWM #5 has k = 4 and lands in row 1, column 1.
        grid->addWidget(group, k / 3, k % 3);
        m_group[k] = group;
        // The group handler takes the channel number from 1, the direction handler the index from
        // 0.
        connect(group, &QGroupBox::clicked, this, [this, k](bool checked) { OnChannelGroupClicked(k + 1, checked); });
        connect(m_direction[k], &QCheckBox::clicked, this, [this, k](bool checked) { OnDirectionClicked(k, checked); });
    }
    layout->addWidget(channels);

    auto *options = new QGroupBox(tr("Options"), this);
    options->setObjectName(QStringLiteral("groupBox_2"));
    auto *row = new QHBoxLayout(options);
    m_graphGroup = new QButtonGroup(this);
    const struct
    {
        const char *name;
        const char *text;
        const char *picture;
    } graphs[] = {
        {"m_RD_Duty", "Time(X)-Duty(Y)", ":/image/res/Duty.png"},
        {"m_RD_Freq", "Time(X)-Freq.(Y)", ":/image/res/Freq.png"},
        {"m_RD_RPM", "Time(X)-RPM(Y)", ":/image/res/RPM.png"},
    };
    // The index g ties three things together: the button in m_graph, its id in the button group
    // and the flag Update writes at kDutyGraphOffset + g. Reordering the table above would store
    // the wrong graph kind.
    for (int g = 0; g < 3; ++g) {
        auto *column = new QVBoxLayout;
        m_graph[g] = new QRadioButton(tr(graphs[g].text), options);
        m_graph[g]->setObjectName(QLatin1String(graphs[g].name));
        auto *picture = new QLabel(options);
        picture->setPixmap(QPixmap(QLatin1String(graphs[g].picture)));
        column->addWidget(m_graph[g]);
        column->addWidget(picture);
        row->addLayout(column);
        m_graphGroup->addButton(m_graph[g], g);
    }
    auto *line = new QFrame(options);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line);
    auto *rateColumn = new QVBoxLayout;
    auto *rateLabel = new QLabel(tr("Sample Rate"), options);
    rateLabel->setObjectName(QStringLiteral("label_5"));
    m_sampleRate = new QComboBox(options);
    m_sampleRate->setObjectName(QStringLiteral("m_CB_SampleRate"));
    // Items follow kSampleRates one to one, because Update uses the combo index both as the stored
    // choice and as the index into that table.
    for (const SampleRate &rate : kSampleRates)
        m_sampleRate->addItem(QString::fromLatin1(rate.text));
    m_rs485Tx = new QCheckBox(tr("RS485 port - TX"), options);
    m_rs485Tx->setObjectName(QStringLiteral("m_CK_RS485_TX"));
    m_rs485Rx = new QCheckBox(tr("RS485 port - RX"), options);
    m_rs485Rx->setObjectName(QStringLiteral("m_CK_RS485_RX"));
    rateColumn->addWidget(rateLabel);
    rateColumn->addWidget(m_sampleRate);
    rateColumn->addWidget(m_rs485Tx);
    rateColumn->addWidget(m_rs485Rx);
    rateColumn->addStretch();
    row->addLayout(rateColumn);
    connect(m_rs485Tx, &QCheckBox::clicked, this, &cPWMSetDlg::OnRs485TxClicked);
    connect(m_rs485Rx, &QCheckBox::clicked, this, &cPWMSetDlg::OnRs485RxClicked);
    layout->addWidget(options);

    m_ThresGridLayout = new QGridLayout;
    m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
    m_ThresGridLayout->addWidget(ThresWidget());
    layout->addLayout(m_ThresGridLayout);
    layout->addStretch();
}

// Fills the widgets from the block without writing to it. With no parameters, a local default
// object stands in, which only has to live until the end of this call.
void cPWMSetDlg::ShowBlock()
{
    cPWMParam defaults;
    const cPWMParam *p = m_param ? m_param : &defaults;
    const quint8 *b = p->Block();
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while all
    // three are cleared, then restored before the stored flags are applied.
    m_graphGroup->setExclusive(false);
    for (QRadioButton *button : m_graph)
        button->setChecked(false);
    m_graphGroup->setExclusive(true);
    m_graph[0]->setChecked(b[kDutyGraphOffset] != 0);
    m_graph[1]->setChecked(b[kFreqGraphOffset] != 0);
    m_graph[2]->setChecked(b[kRateGraphOffset] != 0);
    for (int k = 0; k < kChannels; ++k) {
        m_pulse[k]->setValue(p->PulseChannel(k));
        m_directionSpin[k]->setValue(p->DirectionChannel(k));
        const bool on = p->ChannelEnabled(k);
        m_group[k]->setChecked(on);
        m_group[k]->setEnabled(on);
        const bool direction = p->DirectionEnabled(k);
        m_directionSpin[k]->setEnabled(direction);
        m_direction[k]->setChecked(direction);
        m_message[k]->setEnabled(direction);
        // Any stored polarity other than 1 shows as the first entry.
        m_message[k]->setCurrentIndex(p->Polarity(k) == 1 ? 1 : 0);
    }
    // The loop above disabled each group whose channel is off; from here the one after an enabled
    // channel is opened again. With #1 and #2 on, #3 can be clicked and #4 to #6 stay disabled.
    m_group[1]->setEnabled(p->ChannelEnabled(0));
    // The next channel after the last enabled one is offered too.
    for (int k = 1; k < kChannels; ++k) {
        if (p->ChannelEnabled(k - 1))
            m_group[k]->setEnabled(true);
    }
    m_rs485Tx->setEnabled(p->ChannelEnabled(0));
    m_rs485Tx->setChecked(p->Rs485Tx());
    m_rs485Rx->setEnabled(p->ChannelEnabled(1));
    m_rs485Rx->setChecked(p->Rs485Rx());
    const int choice = p->RateChoice();
    // A choice outside the table falls back to the default, so the combo always has a selection
    // from a stored block.
    m_sampleRate->setCurrentIndex(choice >= 0 && choice < kSampleRateCount ? choice : kDefaultRateChoice);
    // While an RS-485 option is on, the matching channel's pulse spin box and direction check box
    // are locked: TX for PWM #1, RX for PWM #2.
    m_pulse[0]->setEnabled(!p->Rs485Tx());
    m_direction[0]->setEnabled(!p->Rs485Tx());
    m_pulse[1]->setEnabled(!p->Rs485Rx());
    m_direction[1]->setEnabled(!p->Rs485Rx());
    ThresWidget()->SetEnabled(!p->PortFlag());
    ThresWidget()->SetThreshold(Block::Read<qint16>(b, Block::Threshold1Offset));
}

// Keeps the enabled channels a prefix. As n counts from 1, m_group[n] is the channel after the
// clicked one. Checking #2 opens #3; unchecking #2 clears and disables #3 to #6, while #2 itself
// stays enabled so that it can be checked again.
void cPWMSetDlg::OnChannelGroupClicked(int n, bool checked)
{
    if (n < 1 || n > kChannels)
        return;
    if (checked) {
        if (n < kChannels)
            m_group[n]->setEnabled(true);
    } else {
        m_direction[n - 1]->setChecked(false);
        // setChecked emits no clicked signal, so the handler is called directly to disable the
        // direction's spin box and message.
        OnDirectionClicked(n - 1, false);
        for (int k = n; k < kChannels; ++k) {
            m_group[k]->setChecked(false);
            m_group[k]->setEnabled(false);
            m_direction[k]->setChecked(false);
            OnDirectionClicked(k, false);
        }
    }
    // TX depends on PWM #1 and RX on PWM #2. Switching #1 off also drops RX, because the loop
    // above has just switched #2 off; switching #1 on leaves RX alone until #2 is checked.
    if (n == 1) {
        m_rs485Tx->setEnabled(checked);
        if (!checked) {
            m_rs485Tx->setChecked(false);
            OnRs485TxClicked(false);
            m_rs485Rx->setEnabled(false);
            m_rs485Rx->setChecked(false);
            OnRs485RxClicked(false);
        }
    } else if (n == 2) {
        m_rs485Rx->setEnabled(checked);
        if (!checked) {
            m_rs485Rx->setChecked(false);
            OnRs485RxClicked(false);
        }
    }
}

void cPWMSetDlg::OnDirectionClicked(int k, bool checked)
{
    if (k < 0 || k >= kChannels)
        return;
    m_directionSpin[k]->setEnabled(checked);
    m_message[k]->setEnabled(checked);
}

// Locks the inputs without changing their values, which Update still stores as the channel's pulse
// and direction fields.
void cPWMSetDlg::OnRs485TxClicked(bool checked)
{
    m_pulse[0]->setEnabled(!checked);
    m_direction[0]->setEnabled(!checked);
}

void cPWMSetDlg::OnRs485RxClicked(bool checked)
{
    m_pulse[1]->setEnabled(!checked);
    m_direction[1]->setEnabled(!checked);
}

void cPWMSetDlg::SettingOK()
{
    Update(m_param);
}

// Writes the page into the given block, or does nothing for null. The in-use and effective bytes
// are reset first, since the effective ones are later filled only for channels that are used;
// without the reset a channel switched off would keep its old input.
void cPWMSetDlg::Update(cPWMParam *param)
{
    if (!param)
        return;
    quint8 *b = param->Block();
    param->SetField(kEnabledCountOffset, 0);
    std::fill(b + kInUseOffset, b + kInUseOffset + 2 * kChannels, quint8(0));
    std::fill(b + kEffectiveOffset, b + kEffectiveOffset + 2 * kChannels, kNoChannel);
    // A combo without a selection reports -1, which would index before the table; it is taken as
    // entry 0.
    const int choice = std::max(0, m_sampleRate->currentIndex());
    param->SetField(kRateChoiceOffset, choice);
    param->SetSampleRate(kSampleRates[choice].rate);
    const bool tx = m_rs485Tx->isChecked();
    const bool rx = m_rs485Rx->isChecked();
    b[kRs485TxOffset] = tx ? 1 : 0;
    b[kRs485RxOffset] = rx ? 1 : 0;
    // One bit per input channel named in a spin box, whether or not its PWM channel is enabled.
    // With the page's default numbers, 0 to 11, the mask is 0xFFF. A channel named twice sets its
    // bit once.
    quint64 mask = 0;
    for (int k = 0; k < kChannels; ++k) {
        param->SetField(PulseChannelOffset(k), m_pulse[k]->value());
        param->SetField(DirectionChannelOffset(k), m_directionSpin[k]->value());
        for (int n : {m_pulse[k]->value(), m_directionSpin[k]->value()}) {
            if (n >= 0 && n < kLevelChannels)
                mask |= quint64(1) << n;
        }
    }
    Block::Write<quint64>(b, Block::AllOnes1Offset, mask);
    Block::Write<quint64>(b, Block::AllOnes2Offset, 0);
    int enabled = 0;
    for (int k = 0; k < kChannels; ++k) {
        b[kEnabledOffset + k] = m_group[k]->isChecked() ? 1 : 0;
        enabled += b[kEnabledOffset + k];
    }
    param->SetField(kEnabledCountOffset, enabled);
    // Counts pulse inputs plus direction inputs: two enabled channels, one of them with a
    // direction, give 3.
    int inputs = enabled;
    for (int g = 0; g < 3; ++g)
        b[kDutyGraphOffset + g] = m_graph[g]->isChecked() ? 1 : 0;
    for (int k = 0; k < kChannels; ++k) {
        b[kDirectionOffset + k] = m_direction[k]->isChecked() ? 1 : 0;
        inputs += b[kDirectionOffset + k];
    }
    param->SetField(kInputCountOffset, inputs);
    // In-use bytes come in pairs, pulse then direction, so PWM #2 owns bytes 2 and 3. Polarity
    // takes four bytes per channel.
    for (int k = 0; k < kChannels; ++k) {
        b[kInUseOffset + 2 * k] = b[kEnabledOffset + k];
        b[kInUseOffset + 2 * k + 1] = b[kDirectionOffset + k];
        param->SetField(kPolarityOffset + 4 * k, std::max(0, m_message[k]->currentIndex()));
    }
    // With the port flag set, the spin boxes do not reach the effective channels: only the fixed
    // RS-485 channels are entered, as the pulse of PWM #1 for TX and of PWM #2 for RX, and the
    // rest stay at kNoChannel. Without it, each enabled channel takes its spin values: PWM #3 with
    // pulse 4 and direction 5 writes them to effective bytes 4 and 5.
    if (param->PortFlag()) {
        if (tx)
            b[kEffectiveOffset] = kRs485TxChannel;
        if (rx)
            b[kEffectiveOffset + 2] = kRs485RxChannel;
    } else {
        for (int k = 0; k < kChannels; ++k) {
            if (!b[kEnabledOffset + k])
                continue;
            b[kEffectiveOffset + 2 * k] = quint8(m_pulse[k]->value());
            if (b[kDirectionOffset + k])
                b[kEffectiveOffset + 2 * k + 1] = quint8(m_directionSpin[k]->value());
        }
    }
    Block::Write<qint16>(b, Block::Threshold1Offset, qint16(ThresWidget()->Threshold()));
}

// Changes widgets only; the block keeps its values until Update runs.
void cPWMSetDlg::SettingDefault()
{
    m_group[1]->setEnabled(true);
    m_graph[0]->setChecked(true);
    for (int k = 0; k < kChannels; ++k) {
        m_directionSpin[k]->setEnabled(false);
        m_message[k]->setEnabled(false);
        m_message[k]->setCurrentIndex(0);
        m_direction[k]->setChecked(false);
        // Each channel gets a neighbouring pair: PWM #1 has pulse 0 and direction 1, PWM #6 has 10
        // and 11. The direction number is set even though the direction is off, ready for when it
        // is checked.
        m_pulse[k]->setValue(2 * k);
        m_directionSpin[k]->setValue(2 * k + 1);
    }
    // The threshold stays usable off the instrument's own port: the
    // default is a value, not a lock.
    ThresWidget()->SetEnabled(!(m_param && m_param->PortFlag()));
    ThresWidget()->SetThreshold(kDefaultThreshold);
}
