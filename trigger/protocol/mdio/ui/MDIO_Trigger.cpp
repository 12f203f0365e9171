/*
 * Builds the MDIO trigger dialog and exchanges its controls with the trigger record. The
 * constructor lays out the groups, creates the clause program from the record, hands it to the
 * base dialog and loads the record last. When saving, ExchangeData first fills the clause
 * program's resources and options from the controls and then stores the record; when loading, it
 * goes the other way. The two functions that prepare records pass their work on to
 * MDIOTriggerRecord.
 */
#include "trigger/protocol/mdio/ui/MDIO_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/mdio/core/MDIOTriggerLayout.h"
#include "trigger/protocol/mdio/core/MDIOTriggerRecord.h"
#include "trigger/protocol/mdio/ui/MDIO_ClauseStruct.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace MDIOTriggerLayout;

namespace {

// An MDIO frame is commonly preceded by 32 one bits; the Default button restores this length.
constexpr int kMdioDefaultPreamble = 32;

} // namespace

MDIO_Trigger::MDIO_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, MDIOTriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("MDIO_Trigger"));
    setWindowTitle(tr("Dialog"));
    QVBoxLayout *column = new QVBoxLayout(this);
    QHBoxLayout *top = new QHBoxLayout;
    column->addLayout(top);

    gbSimpleTrig = AddSimpleGroup(top);
    ckFrameStart = AddCheck(gbSimpleTrig, "ckFrameStart", tr("Start of frame"));
    ckFrameStop = AddCheck(gbSimpleTrig, "ckFrameStop", tr("Stop of frame"));
    ckTAErr = AddCheck(gbSimpleTrig, "ckTAErr", tr("TA Error"));

    QGroupBox *channel = new QGroupBox(tr("Channel"), this);
    channel->setObjectName(QStringLiteral("groupBox_3"));
    QGridLayout *grid = new QGridLayout(channel);
    QLabel *lbMDC = new QLabel(tr("MDC"), channel);
    lbMDC->setObjectName(QStringLiteral("lbMDC"));
    QLabel *lbMDIO = new QLabel(tr("MDIO"), channel);
    lbMDIO->setObjectName(QStringLiteral("lbMDIO"));
    QLabel *lbEdge = new QLabel(tr("Clock Latch on"), channel);
    lbEdge->setObjectName(QStringLiteral("lbClockEdge"));
    spMDC = new QSpinBox(channel);
    spMDC->setObjectName(QStringLiteral("spMDC"));
    spMDIO = new QSpinBox(channel);
    spMDIO->setObjectName(QStringLiteral("spMDIO"));
    cbClockEdge = new QComboBox(channel);
    cbClockEdge->setObjectName(QStringLiteral("cbClockEdge"));
    grid->addWidget(lbMDC, 0, 0);
    grid->addWidget(spMDC, 0, 1);
    grid->addWidget(lbMDIO, 1, 0);
    grid->addWidget(spMDIO, 1, 1);
    grid->addWidget(lbEdge, 2, 0);
    grid->addWidget(cbClockEdge, 2, 1);

    QVBoxLayout *right = new QVBoxLayout;
    top->addLayout(right);
    right->addWidget(channel);
    QGroupBox *preamble = new QGroupBox(tr("Preamble"), this);
    preamble->setObjectName(QStringLiteral("groupBox_4"));
    QHBoxLayout *preambleRow = new QHBoxLayout(preamble);
    spIdleBit = new QSpinBox(preamble);
    spIdleBit->setObjectName(QStringLiteral("spIdleBit"));
    QLabel *bits = new QLabel(tr("bit(s)"), preamble);
    bits->setObjectName(QStringLiteral("lbIdleBit"));
    preambleRow->addWidget(spIdleBit);
    preambleRow->addWidget(bits);
    preambleRow->addStretch(1);
    right->addWidget(preamble);
    right->addStretch(1);

    QWidget *frame = AddClauseGroup(column, 0);
    // The group box is reached as the parent of the returned frame, so this cast needs
    // AddClauseGroup to place the frame directly in a QGroupBox.
    gbClauseTrig = static_cast<QGroupBox *>(frame->parentWidget());
    column->addWidget(MakeButtonRow());

    // The record must not be null here. ExchangeData uses m_mdio without testing it, so the clause
    // program has to exist before any exchange.
    m_mdio = new MDIO_ClauseStruct(*record);
    SetClause(m_mdio);
    m_mdc = MakeChannelBox();
    m_mdioBox = MakeChannelBox();
    // Channels count from 0: 16 channels give 0 to 15, and qMax keeps the range at 0 to 0 when
    // there are none.
    spMDC->setRange(0, qMax(0, ChannelCount() - 1));
    spMDIO->setRange(0, qMax(0, ChannelCount() - 1));
    CreateClauseArea(frame, kEvents, 0, false);
    frame->setMinimumSize(frame->size());
    // The range must be set before a value is loaded, because setValue clamps to it: a stored
    // length of 0 shows as 1, and a spin box left at its default range would stop at 99.
    spIdleBit->setRange(1, kMaxPreamble);
    // These two spin boxes stay as hidden children. The channel boxes added below share their grid
    // cells and are the ones ExchangeData reads and sets.
    spMDC->hide();
    spMDIO->hide();
    grid->addWidget(m_mdc, 0, 1);
    grid->addWidget(m_mdioBox, 1, 1);
    // Filled before the record is loaded, so that the stored edge finds its row; row 1 must remain
    // the falling edge, as ExchangeData tests for that index.
    cbClockEdge->addItems({tr("Rising Edge"), tr("Falling Edge")});

    LoadRecord();
}

bool MDIO_Trigger::ExchangeData(bool save)
{
    // A reference, so the assignments below change the clause program itself before
    // StoreClauseRecord runs.
    MDIOTrigOptions &options = m_mdio->options;
    if (save) {
        ExchangeStateLayout(true);
        m_mdio->SetResourceValue(0, m_mdc->value());
        m_mdio->SetResourceValue(1, m_mdioBox->value());
        options.startOfFrame = ckFrameStart->isChecked();
        options.stopOfFrame = ckFrameStop->isChecked();
        options.taError = ckTAErr->isChecked();
        options.preambleBits = spIdleBit->value();
        options.fallingEdge = cbClockEdge->currentIndex() == 1;
        StoreClauseRecord(kCodeWord);
        return true;
    }
    // Has to come before the lines below, which show the options and resources in the controls.
    m_mdio->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    ShowProtocolChannel(m_mdc, m_mdio->GetResourceValue(0));
    ShowProtocolChannel(m_mdioBox, m_mdio->GetResourceValue(1));
    ckFrameStart->setChecked(options.startOfFrame);
    ckFrameStop->setChecked(options.stopOfFrame);
    ckTAErr->setChecked(options.taError);
    spIdleBit->setValue(options.preambleBits);
    cbClockEdge->setCurrentIndex(options.fallingEdge ? 1 : 0);
    return true;
}

void MDIO_Trigger::on_bnDefault_clicked()
{
    // The channel, preamble, edge and check box values set here reach the clause program when
    // ExchangeData saves.
    ShowProtocolChannel(m_mdc, 0);
    ShowProtocolChannel(m_mdioBox, 1);
    spIdleBit->setValue(kMdioDefaultPreamble);
    cbClockEdge->setCurrentIndex(0);
    ckFrameStart->setChecked(false);
    ckFrameStop->setChecked(false);
    ckTAErr->setChecked(false);
    ResetClauseProgram();
}

void MDIO_Trigger::MakeRateDefaultRecord(TrigRecord *record, int flag)
{
    Q_UNUSED(flag);
    if (record)
        MDIOTriggerRecord::MakeRateDefaultRecord(*record);
}

// Works on the record passed in and leaves the dialog's controls as they are; a null record is
// ignored.
void MDIO_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        MDIOTriggerRecord::FillFromProtocolSetting(*record, setup);
}
