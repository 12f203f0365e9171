#include "trigger/protocol/i2c/ui/I2C_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/i2c/core/I2CTriggerRecord.h"
#include "trigger/protocol/i2c/ui/I2C_ClauseStruct.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

I2C_Trigger::I2C_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, I2CTriggerRecord::kLayout, channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName(QStringLiteral("I2C_Trigger"));
    QVBoxLayout *column = new QVBoxLayout(this);
    QHBoxLayout *top = new QHBoxLayout;
    column->addLayout(top);

    gbSimpleTrig = AddSimpleGroup(top);
    ckStart = AddCheck(gbSimpleTrig, "ckStart", tr("Start of frame"));
    ckRStart = AddCheck(gbSimpleTrig, "ckRStart", tr("Repeat Start"));
    ckStop = AddCheck(gbSimpleTrig, "ckStop", tr("Stop of frame"));
    ckACK = AddCheck(gbSimpleTrig, "ckACK", tr("ACK"));
    ckNACK = AddCheck(gbSimpleTrig, "ckNACK", tr("NACK"));

    QGroupBox *channel = new QGroupBox(tr("Channel"), this);
    channel->setObjectName(QStringLiteral("groupBox_3"));
    QGridLayout *grid = new QGridLayout(channel);
    raI2CPort = new QRadioButton(tr("I2C Port"), channel);
    raI2CPort->setObjectName(QStringLiteral("raI2CPort"));
    raLaPort = new QRadioButton(tr("LA Port"), channel);
    raLaPort->setObjectName(QStringLiteral("raLaPort"));
    lbSCK = new QLabel(tr("SCK"), channel);
    lbSCK->setObjectName(QStringLiteral("lbSCK"));
    lbSDA = new QLabel(tr("SDA"), channel);
    lbSDA->setObjectName(QStringLiteral("lbSDA"));
    spSCK = new QSpinBox(channel);
    spSCK->setObjectName(QStringLiteral("spSCK"));
    spSDA = new QSpinBox(channel);
    spSDA->setObjectName(QStringLiteral("spSDA"));
    grid->addWidget(raI2CPort, 0, 0);
    grid->addWidget(raLaPort, 0, 1);
    grid->addWidget(lbSCK, 1, 0);
    grid->addWidget(spSCK, 1, 1);
    grid->addWidget(lbSDA, 2, 0);
    grid->addWidget(spSDA, 2, 1);
    top->addWidget(channel);

    QWidget *frame = AddClauseGroup(column, 0);
    gbClauseTrig = static_cast<QGroupBox *>(frame->parentWidget());
    column->addWidget(MakeButtonRow());

    SetClause(new I2C_ClauseStruct(*record));
    m_scl = MakeChannelBox();
    m_sda = MakeChannelBox();
    CreateClauseArea(frame, 8, 0, false);
    frame->setMinimumSize(frame->size());

    // The port choice stays in the record; its buttons are not shown.
    raI2CPort->hide();
    raLaPort->hide();
    spSCK->hide();
    spSDA->hide();
    grid->addWidget(m_scl, 1, 1);
    grid->addWidget(m_sda, 2, 1);
    connect(raLaPort, &QRadioButton::clicked, this, &I2C_Trigger::on_raLaPort_clicked);
    connect(raI2CPort, &QRadioButton::clicked, this, &I2C_Trigger::on_raI2CPort_clicked);

    LoadRecord();
}

I2C_ClauseStruct *I2C_Trigger::I2CClause() const
{
    return static_cast<I2C_ClauseStruct *>(Clause());
}

bool I2C_Trigger::ExchangeData(bool save)
{
    I2C_ClauseStruct *clause = I2CClause();
    if (save) {
        ExchangeStateLayout(true);
        clause->options.i2cPort = raI2CPort->isChecked();
        clause->SetResourceValue(0, m_scl->value());
        clause->SetResourceValue(1, m_sda->value());
        clause->options.start = ckStart->isChecked();
        clause->options.repeatedStart = ckRStart->isChecked();
        clause->options.stop = ckStop->isChecked();
        clause->options.ack = ckACK->isChecked();
        clause->options.nack = ckNACK->isChecked();
        StoreClauseRecord(I2CTriggerRecord::kCodeWord);
        return true;
    }
    clause->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    raI2CPort->setChecked(clause->options.i2cPort);
    raLaPort->setChecked(!clause->options.i2cPort);
    ShowProtocolChannel(m_scl, clause->GetResourceValue(0));
    ShowProtocolChannel(m_sda, clause->GetResourceValue(1));
    ckStart->setChecked(clause->options.start);
    ckRStart->setChecked(clause->options.repeatedStart);
    ckStop->setChecked(clause->options.stop);
    ckACK->setChecked(clause->options.ack);
    ckNACK->setChecked(clause->options.nack);
    SyncRecordRate(true, Record());
    UpdatePortEnables();
    return true;
}

void I2C_Trigger::UpdatePortEnables()
{
    const bool la = raLaPort->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(lbSCK), static_cast<QWidget *>(lbSDA),
                       static_cast<QWidget *>(m_scl), static_cast<QWidget *>(m_sda)})
        w->setEnabled(la);
}

void I2C_Trigger::on_raLaPort_clicked()
{
    UpdatePortEnables();
}

void I2C_Trigger::on_raI2CPort_clicked()
{
    UpdatePortEnables();
}

void I2C_Trigger::on_bnDefault_clicked()
{
    raLaPort->setChecked(true);
    UpdatePortEnables();
    ShowProtocolChannel(m_scl, 0);
    ShowProtocolChannel(m_sda, 1);
    for (QCheckBox *box : {ckStart, ckRStart, ckStop, ckACK, ckNACK})
        box->setChecked(false);
    ResetClauseProgram();
}

void I2C_Trigger::MakeRateDefaultRecord(TrigRecord *record, int i2cPort)
{
    if (record)
        I2CTriggerRecord::MakeRateDefaultRecord(*record, i2cPort != 0);
}

bool I2C_Trigger::UsesExtPin()
{
    return I2CClause() && I2CClause()->options.i2cPort;
}

QStringList I2C_Trigger::GetChannelLabels()
{
    return I2CTriggerRecord::GetChannelLabels();
}

int I2C_Trigger::GetTrigChannel()
{
    return I2CTriggerRecord::GetTrigChannel();
}

void I2C_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        I2CTriggerRecord::FillFromProtocolSetting(*record, setup);
}
