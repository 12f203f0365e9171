/*
 * Builds the UART trigger dialog and exchanges its widgets with the options, channel words and
 * events of a UART_ClauseStruct. ExchangeData does this in both directions: a save gathers the
 * widgets and then stores the clause record, and a load reads the options and then fills the
 * widgets. The character width ties the parts together, since the setDataWidth signal carries it
 * to each event editor and has to arrive before patterns are formatted. The static functions
 * prepare or describe records without needing a dialog.
 */
#include "trigger/protocol/uart/ui/UART_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/uart/core/UARTTriggerLayout.h"
#include "trigger/protocol/uart/ui/UART_ClauseStruct.h"
#include "trigger/protocol/uart/ui/UART_TrigObj.h"
#include "trigger/protocol/uart/ui/UART_TrigObjWidget.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace UARTTriggerLayout;

namespace {

const QStringList kUartRates = {"110",   "300",   "600",    "1200",   "2400",   "4800",   "9600",
                                "19200", "38400", "57600",  "115200", "230400", "460800", "921600"};
const QStringList kUartStopBits = {"1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5"};
// An index counted from 4 bits, so 4 + 4 = 8.
constexpr int kUartDefaultDataBits = 4; // 8 bits

// A stored index shown: itself when the list has it, else the first item.
int UartShownIndex(int index, int count)
{
    return index >= 0 && index < count ? index : 0;
}

} // namespace

UART_Trigger::UART_Trigger(TrigRecord *record, int ignored, int channelCount, bool portAvailable,
                           QWidget *parent)
    : ProtocolTriggerDialog(record, UARTTriggerRecord::Layout(), channelCount, parent),
      m_portAvailable(portAvailable)
{
    Q_UNUSED(ignored);
    setObjectName("UART_Trigger");
    // The dialog keeps this typed pointer for the UART options and events, while the base class
    // works on the same object through SetClause.
    m_uart = new UART_ClauseStruct(*record);
    SetClause(m_uart);

    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left);

    QGroupBox *simple = AddSimpleGroup(left);
    m_startFrame = AddCheck(simple, "ckStartFrame", tr("Start of frame"));
    m_endFrame = AddCheck(simple, "ckEndFrame", tr("End of frame"));
    m_breakFrame = AddCheck(simple, "ckBreakFrame", tr("Break/Idle frame"));
    m_parityError = AddCheck(simple, "ckParityError", tr("Parity Error"));

    auto *channelGroup = new QGroupBox(tr("Channel"), this);
    channelGroup->setObjectName("groupBox_3");
    auto *channelGrid = new QGridLayout(channelGroup);
    m_uartPort = new QRadioButton(tr("UART Port"), channelGroup);
    m_uartPort->setObjectName("raUART_Port");
    m_laPort = new QRadioButton(QStringLiteral("LA Port"), channelGroup);
    m_laPort->setObjectName("raLaPort_3");
    m_idle = new QComboBox(channelGroup);
    m_idle->setObjectName("cbChInput");
    m_txLabel = new QLabel(tr("Tx"), channelGroup);
    m_txLabel->setObjectName("lbTx");
    m_rxLabel = new QLabel(tr("Rx"), channelGroup);
    m_rxLabel->setObjectName("lbRx");
    m_tx = new QSpinBox(channelGroup);
    m_tx->setObjectName("spTx");
    m_rx = new QSpinBox(channelGroup);
    m_rx->setObjectName("spRx");
    m_txBox = MakeChannelBox();
    m_rxBox = MakeChannelBox();
    m_tx->setRange(m_txBox->minimum(), m_txBox->maximum());
    m_rx->setRange(m_rxBox->minimum(), m_rxBox->maximum());
    channelGrid->addWidget(m_uartPort, 0, 0);
    channelGrid->addWidget(m_laPort, 0, 1);
    channelGrid->addWidget(m_idle, 1, 0, 1, 2);
    channelGrid->addWidget(m_txLabel, 2, 0);
    channelGrid->addWidget(m_txBox, 2, 1);
    channelGrid->addWidget(m_rxLabel, 3, 0);
    channelGrid->addWidget(m_rxBox, 3, 1);
    // The port buttons are hidden but still hold the port choice: a load checks one of them and a
    // save reads it back.
    m_uartPort->hide();
    m_laPort->hide();
    m_tx->hide();
    m_rx->hide();
    left->addWidget(channelGroup);

    m_rate = AddRateGroup(left, kCountBits, tr("Baud Rate"));
    m_rate->setStyleSheet(QStringLiteral("font: 9pt \"Arial\";"));
    m_rate->setMinimumContentsLength(8);

    auto *optionGroup = new QGroupBox(tr("Option"), this);
    optionGroup->setObjectName("groupBox_2");
    auto *optionGrid = new QGridLayout(optionGroup);
    m_dataBits = new QComboBox(optionGroup);
    m_dataBits->setObjectName("cbDataBit");
    m_stopBits = new QComboBox(optionGroup);
    m_stopBits->setObjectName("cbStopBit");
    m_parity = new QComboBox(optionGroup);
    m_parity->setObjectName("cbParity");
    optionGrid->addWidget(new QLabel(tr("Data Bits"), optionGroup), 0, 0);
    optionGrid->addWidget(m_dataBits, 0, 1);
    optionGrid->addWidget(new QLabel(tr("Stop Bits"), optionGroup), 1, 0);
    optionGrid->addWidget(m_stopBits, 1, 1);
    optionGrid->addWidget(new QLabel(tr("Parity"), optionGroup), 2, 0);
    optionGrid->addWidget(m_parity, 2, 1);
    left->addWidget(optionGroup);
    left->addStretch();
    left->addWidget(MakeButtonRow());

    QWidget *frame = AddClauseGroup(top);

    // The area is created for the events that are sent to the device, fewer than the clause
    // program holds.
    CreateClauseArea(frame, kSentEvents, 0, false);
    // Taken after the area is created, so the frame cannot shrink below the size it has then.
    frame->setMinimumSize(frame->size());

    m_rate->addItems(kUartRates);
    // The items run upward from the smallest width, so an item's index is also the value stored in
    // the record: 8 bits is index 4.
    for (int bits = kMinDataBits; bits <= kMinDataBits + kMaxDataBitsIndex; ++bits)
        m_dataBits->addItem(QStringLiteral("%1 bit").arg(bits) + QLatin1Char('s'));
    m_parity->addItems({"None", "Odd", "Even", "Mark", "Space"});
    m_stopBits->addItems(kUartStopBits);
    m_idle->addItems({"Idle High", "Idle Low"});

    // Connected after the lists are filled, as adding the first item selects it and would already
    // send out a width.
    connect(m_dataBits, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &UART_Trigger::on_cbDataBit_currentIndexChanged);
    connect(m_uartPort, &QRadioButton::clicked, this, &UART_Trigger::on_raUART_Port_clicked);
    connect(m_laPort, &QRadioButton::clicked, this, &UART_Trigger::on_raLaPort_3_clicked);
    // Every event's editor is connected, including those the dialog does not offer, so all of them
    // parse and format at the same width. This precedes LoadRecord so that a width sent during
    // loading reaches them.
    for (int i = 0; i < kEvents; ++i)
        connect(this, &UART_Trigger::setDataWidth, m_uart->Event(i)->Editor(), &UART_TrigObjWidget::setDataWidth);

    LoadRecord();

    // This follows the load, which may have checked the UART port from the record. Without that
    // port the LA button wins, and the next save stores it as the choice.
    if (!m_portAvailable) {
        m_laPort->setChecked(true);
        m_uartPort->setEnabled(false);
    }
}

UART_Trigger::~UART_Trigger() = default;

void UART_Trigger::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    UARTTriggerRecord::AddRateBytes(record, block);
}

// In the save direction all widgets are read before StoreClauseRecord, so that it works on
// complete options. In the load direction the options come first, then the width, then the fields
// that depend on it.
bool UART_Trigger::ExchangeData(bool save)
{
    UARTTrigOptions &options = m_uart->options;
    if (save) {
        ExchangeStateLayout(true);
        m_uart->SetResourceValue(0, m_txBox->value());
        m_uart->SetResourceValue(1, m_rxBox->value());
        options.port = m_uartPort->isChecked();
        options.bitRate = m_rate->Rate();
        // A combo box without a selection reports -1, which is stored as index 0 in these three
        // lines.
        options.dataBits = qMax(0, m_dataBits->currentIndex());
        options.parity = qMax(0, m_parity->currentIndex());
        options.stopBits = qMax(0, m_stopBits->currentIndex());
        options.idleLow = m_idle->currentIndex() != 0;
        options.startFrame = m_startFrame->isChecked();
        options.endFrame = m_endFrame->isChecked();
        options.breakFrame = m_breakFrame->isChecked();
        options.parityError = m_parityError->isChecked();
        StoreClauseRecord(kCodeWord);
        return true;
    }
    // The reference above points at the options this call refreshes, so nothing may use them
    // earlier in a load.
    m_uart->ExchangeProtocolBits(false);
    // A damaged index above 16 bits shows 16 bits, so no stored pattern bit
    // is hidden.
    const int dataBits = qBound(0, options.dataBits, kMaxDataBitsIndex);
    // A stored index of 4 gives a width of 8; an index of 15 is first limited to the last item.
    m_width = dataBits + kMinDataBits;
    emit setDataWidth(m_width);
    // The objects were shown at the editors' earlier width; again at the
    // record's.
    for (int i = 0; i < kEvents; ++i)
        m_uart->Event(i)->RefreshEditor();
    ExchangeStateLayout(false);
    ShowProtocolChannel(m_txBox, m_uart->GetResourceValue(0));
    ShowProtocolChannel(m_rxBox, m_uart->GetResourceValue(1));
    m_idle->setCurrentIndex(options.idleLow ? 1 : 0);
    m_parity->setCurrentIndex(UartShownIndex(options.parity, kParityNames));
    m_stopBits->setCurrentIndex(UartShownIndex(options.stopBits, kStopNames));
    {
        // The width has already been sent to the editors, so the selection is set without its slot
        // sending it again.
        const QSignalBlocker quiet(m_dataBits);
        m_dataBits->setCurrentIndex(dataBits);
    }
    m_startFrame->setChecked(options.startFrame);
    m_endFrame->setChecked(options.endFrame);
    m_breakFrame->setChecked(options.breakFrame);
    m_parityError->setChecked(options.parityError);
    (options.port ? m_uartPort : m_laPort)->setChecked(true);
    // The rate is set as text and not as a list index, so a rate missing from the list, such as
    // 10000, is shown as it is.
    m_rate->setEditText(QString::number(options.bitRate));
    SyncRecordRate(true, Record());
    on_raLaPort_3_clicked();
    return true;
}

// A null record is ignored, and any nonzero uartPort selects the port's channels.
void UART_Trigger::MakeRateDefaultRecord(TrigRecord *record, int uartPort)
{
    if (record)
        UARTTriggerRecord::MakeRateDefault(*record, uartPort != 0);
}

// Answers from the stored option and not from the buttons, so a choice on screen counts only after
// a save.
bool UART_Trigger::UsesExtPin()
{
    return m_uart && m_uart->options.port;
}

QStringList UART_Trigger::GetChannelLabels()
{
    return {QStringLiteral("Tx (CH 14)"), QStringLiteral("Rx (CH 15)")};
}

// This is the port's own Tx channel, whatever channel words a record holds.
int UART_Trigger::GetTrigChannel()
{
    return kPortTx;
}

void UART_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        UARTTriggerRecord::FillFromSetup(*record, setup);
}

void UART_Trigger::on_bnDefault_clicked()
{
    m_idle->setCurrentIndex(0);
    m_laPort->setChecked(true);
    m_txBox->setValue(0);
    m_rxBox->setValue(1);
    m_rate->setEditText(QString::number(kDefaultBitRate));
    // If another width was selected, this runs the slot below, which updates m_width and informs
    // the editors. If 8 bits was already selected, no signal comes.
    m_dataBits->setCurrentIndex(kUartDefaultDataBits);
    m_parity->setCurrentIndex(0);
    m_stopBits->setCurrentIndex(0);
    // Sent in either case and before the program is reset, because an editor's don't-care text is
    // as long as its current width requires.
    emit setDataWidth(m_width);
    ResetClauseProgram();
}

// Index 4 gives a width of 8. An empty selection, index -1, would give 3, which the editors raise
// to their minimum of 4.
void UART_Trigger::on_cbDataBit_currentIndexChanged(int index)
{
    m_width = index + kMinDataBits;
    emit setDataWidth(m_width);
}

// Both port choices lead to the same state of the channel fields.
void UART_Trigger::on_raUART_Port_clicked()
{
    on_raLaPort_3_clicked();
}

void UART_Trigger::on_raLaPort_3_clicked()
{
    // The casts give the list one element type, as the pointers are to different widget classes.
    // The idle level and channel fields are enabled whichever port is chosen.
    for (QWidget *w : {static_cast<QWidget *>(m_idle), static_cast<QWidget *>(m_txLabel),
                       static_cast<QWidget *>(m_txBox), static_cast<QWidget *>(m_rxLabel),
                       static_cast<QWidget *>(m_rxBox)})
        w->setEnabled(true);
}
