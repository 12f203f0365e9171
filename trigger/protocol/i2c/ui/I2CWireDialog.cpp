/*
 * Builds the shared part of the dialog in two steps, so that a bus can put its own groups in
 * between. The constructor lays out the simple conditions and the channel group; FinishWire adds
 * the clause group, the buttons, the clause structure and the real channel boxes. StoreWire,
 * LoadWire and DefaultWire need those boxes and so may run only after FinishWire. Channel numbers
 * travel through the clause's resources 0 and 1, the conditions and the port choice through
 * Options.
 */
#include "trigger/protocol/i2c/ui/I2CWireDialog.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/core/cClauseTrig_Virtual.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

I2CWireDialog::I2CWireDialog(TrigRecord *record, int channelCount, QWidget *parent, const QString &clock,
                             const QString &data)
    : ProtocolTriggerDialog(record, I2CTriggerRecord::kLayout, channelCount, parent)
{
    m_column = new QVBoxLayout(this);
    m_top = new QHBoxLayout;
    m_column->addLayout(m_top);

    gbSimpleTrig = AddSimpleGroup(m_top);
    ckStart = AddCheck(gbSimpleTrig, "ckStart", tr("Start of frame"));
    ckRStart = AddCheck(gbSimpleTrig, "ckRStart", tr("Repeat Start"));
    ckStop = AddCheck(gbSimpleTrig, "ckStop", tr("Stop of frame"));
    ckACK = AddCheck(gbSimpleTrig, "ckACK", tr("ACK"));
    ckNACK = AddCheck(gbSimpleTrig, "ckNACK", tr("NACK"));

    QGroupBox *channel = new QGroupBox(tr("Channel"), this);
    channel->setObjectName(QStringLiteral("groupBox_3"));
    m_grid = new QGridLayout(channel);
    raI2CPort = new QRadioButton(tr("I2C Port"), channel);
    raI2CPort->setObjectName(QStringLiteral("raI2CPort"));
    raLaPort = new QRadioButton(tr("LA Port"), channel);
    raLaPort->setObjectName(QStringLiteral("raLaPort"));
    lbSCK = new QLabel(clock, channel);
    lbSCK->setObjectName(QStringLiteral("lbSCK"));
    lbSDA = new QLabel(data, channel);
    lbSDA->setObjectName(QStringLiteral("lbSDA"));
    // These two spin boxes only mark the places: FinishWire hides them and puts the channel boxes
    // into the same grid cells.
    spSCK = new QSpinBox(channel);
    spSCK->setObjectName(QStringLiteral("spSCK"));
    spSDA = new QSpinBox(channel);
    spSDA->setObjectName(QStringLiteral("spSDA"));
    m_grid->addWidget(raI2CPort, 0, 0);
    m_grid->addWidget(raLaPort, 0, 1);
    m_grid->addWidget(lbSCK, 1, 0);
    m_grid->addWidget(spSCK, 1, 1);
    m_grid->addWidget(lbSDA, 2, 0);
    m_grid->addWidget(spSDA, 2, 1);
    m_top->addWidget(channel);
}

void I2CWireDialog::FinishWire(cClauseTrig_Virtual *clause)
{
    QWidget *frame = AddClauseGroup(m_column, 0);
    // The cast is unchecked and relies on AddClauseGroup returning a frame whose direct parent is
    // the group box.
    gbClauseTrig = static_cast<QGroupBox *>(frame->parentWidget());
    m_column->addWidget(MakeButtonRow());

    // StoreWire and LoadWire reach the channels through this clause, and UsesExtPin answers false
    // as long as there is none.
    SetClause(clause);
    m_scl = MakeChannelBox();
    m_sda = MakeChannelBox();
    CreateClauseArea(frame, 8, 0, false);
    // Taken after the clause area is created, so that the layout cannot squeeze the frame below
    // the size it has then.
    frame->setMinimumSize(frame->size());

    // The port choice stays in the record; its buttons are not shown.
    raI2CPort->hide();
    raLaPort->hide();
    spSCK->hide();
    spSDA->hide();
    m_grid->addWidget(m_scl, 1, 1);
    m_grid->addWidget(m_sda, 2, 1);
    // clicked is not emitted by setChecked, which is why LoadWire and DefaultWire call
    // UpdatePortEnables themselves.
    connect(raLaPort, &QRadioButton::clicked, this, &I2CWireDialog::on_raLaPort_clicked);
    connect(raI2CPort, &QRadioButton::clicked, this, &I2CWireDialog::on_raI2CPort_clicked);
}

void I2CWireDialog::StoreWire(I2CTriggerRecord::Options &options)
{
    options.i2cPort = raI2CPort->isChecked();
    // The channels are stored with the I2C port chosen too, so a later change to the LA port finds
    // them again.
    Clause()->SetResourceValue(0, m_scl->value());
    Clause()->SetResourceValue(1, m_sda->value());
    options.start = ckStart->isChecked();
    options.repeatedStart = ckRStart->isChecked();
    options.stop = ckStop->isChecked();
    options.ack = ckACK->isChecked();
    options.nack = ckNACK->isChecked();
    // UsesExtPin reads this copy, so it follows the last store or load and not a button changed
    // since.
    m_port = options.i2cPort;
}

void I2CWireDialog::LoadWire(const I2CTriggerRecord::Options &options)
{
    m_port = options.i2cPort;
    raI2CPort->setChecked(options.i2cPort);
    // The two buttons exclude each other, so the call that passes true decides; the pair covers
    // both port choices.
    raLaPort->setChecked(!options.i2cPort);
    ShowProtocolChannel(m_scl, Clause()->GetResourceValue(0));
    ShowProtocolChannel(m_sda, Clause()->GetResourceValue(1));
    ckStart->setChecked(options.start);
    ckRStart->setChecked(options.repeatedStart);
    ckStop->setChecked(options.stop);
    ckACK->setChecked(options.ack);
    ckNACK->setChecked(options.nack);
    // Needed because the buttons were set by code: without it the boxes would keep the enabled
    // state of the previous port.
    UpdatePortEnables();
}

// Changes the controls only; m_port and the clause keep their values until the next StoreWire. The
// channels match those of a default record, but no condition is ticked, while
// MakeRateDefaultRecord sets start.
void I2CWireDialog::DefaultWire()
{
    raLaPort->setChecked(true);
    UpdatePortEnables();
    ShowProtocolChannel(m_scl, 0);
    ShowProtocolChannel(m_sda, 1);
    for (QCheckBox *box : {ckStart, ckRStart, ckStop, ckACK, ckNACK})
        box->setChecked(false);
}

void I2CWireDialog::UpdatePortEnables()
{
    const bool la = raLaPort->isChecked();
    // The casts give the braced list one element type; labels and channel boxes mixed would not
    // compile.
    for (QWidget *w : {static_cast<QWidget *>(lbSCK), static_cast<QWidget *>(lbSDA),
                       static_cast<QWidget *>(m_scl), static_cast<QWidget *>(m_sda)})
        w->setEnabled(la);
}

void I2CWireDialog::on_raLaPort_clicked()
{
    UpdatePortEnables();
}

void I2CWireDialog::on_raI2CPort_clicked()
{
    UpdatePortEnables();
}

// A null record is ignored, and a nonzero i2cPort means the port is chosen. The namespace has to
// be written out, because the member of the same name hides the function.
void I2CWireDialog::MakeRateDefaultRecord(TrigRecord *record, int i2cPort)
{
    if (record)
        I2CTriggerRecord::MakeRateDefaultRecord(*record, i2cPort != 0);
}

void I2CWireDialog::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        I2CTriggerRecord::FillFromProtocolSetting(*record, setup);
}
