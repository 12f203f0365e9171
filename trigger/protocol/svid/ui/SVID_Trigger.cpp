/*
 * Runs the SVID trigger dialog: it builds the channel, error and clause groups and moves their
 * values to and from the record through the clause structure. ExchangeData() does both directions,
 * and the two check box handlers spread the ALERT and AUX choices to the channel boxes and to each
 * event object. The clause structure must exist before any of these run, since they use it without
 * a check.
 */
#include "trigger/protocol/svid/ui/SVID_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/svid/core/SVIDTriggerLayout.h"
#include "trigger/protocol/svid/core/SVIDTriggerRecord.h"
#include "trigger/protocol/svid/ui/SVID_ClauseStruct.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace SVIDTriggerLayout;

SVID_Trigger::SVID_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, SVIDTriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    QHBoxLayout *row = MakeFormRow("SVID_Trigger");

    QVBoxLayout *column = AddSideColumn(row);
    QCheckBox *checks[kSignals];
    gbChannel = AddChannelGroup(column,
                                {{nullptr, tr("SCLK")}, {nullptr, tr("SDATA")}, {"ckAlert", tr("Alert")},
                                 {"ckAUX", tr("AUX")}},
                                m_channels, checks);
    // Only these two signals are given a check box name, so only their entries of checks are used.
    ckAlert = checks[Alert];
    ckAUX = checks[Aux];
    column->addStretch(1);
    gbSimpleTrig = AddSimpleGroup(column, tr("Error Trigger"));
    ckParity = AddCheck(gbSimpleTrig, "ckParity", tr("Parity Error"));

    QWidget *frame = AddClauseGroup(row);

    m_svid = new SVID_ClauseStruct(*record);
    SetClause(m_svid);
    CreateClauseArea(frame, kEvents, 20, false);
    frame->setMinimumSize(frame->size());
    // clicked is sent for a user's click but not for setChecked(), so code that sets these boxes
    // has to call the handlers itself.
    connect(ckAlert, &QCheckBox::clicked, this, [this] { on_ckAlert_clicked(); });
    connect(ckAUX, &QCheckBox::clicked, this, [this](bool checked) { on_ckAUX_clicked(checked); });
    LoadRecord();
}

bool SVID_Trigger::ExchangeData(bool save)
{
    if (save) {
        ExchangeStateLayout(true);
        for (int k = 0; k < kSignals; ++k)
            m_svid->SetResourceValue(k, m_channels[k]->value());
        SVIDTrigOptions &options = m_svid->options;
        options.parityError = ckParity->isChecked();
        options.alert = ckAlert->isChecked();
        options.aux = ckAUX->isChecked();
        // Comes last in the save, once the channels and options above have been handed to the
        // clause structure.
        StoreClauseRecord(kCodeWord);
        return true;
    }
    // The editors show the stored lines only where the record uses them,
    // so the objects learn the options before they are shown.
    const SVIDTrigOptions stored = SVIDTriggerRecord::ReadOptions(m_svid->Record());
    for (int i = 0; i < kEvents; ++i) {
        m_svid->Event(i)->SetAlertOption(stored.alert);
        m_svid->Event(i)->SetAuxOption(stored.aux);
    }
    m_svid->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], m_svid->GetResourceValue(k));
    const SVIDTrigOptions &options = m_svid->options;
    ckParity->setChecked(options.parityError);
    ckAlert->setChecked(options.alert);
    ckAUX->setChecked(options.aux);
    on_ckAlert_clicked();
    on_ckAUX_clicked(options.aux);
    SyncRecordRate(true, Record());
    return true;
}

void SVID_Trigger::on_bnDefault_clicked()
{
    // Signal k goes to channel k: SCLK 0, SDATA 1, ALERT 2, AUX 3.
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], k);
    ckAlert->setChecked(true);
    ckAUX->setChecked(false);
    ckParity->setChecked(false);
    on_ckAlert_clicked();
    on_ckAUX_clicked(false);
    ResetClauseProgram();
}

void SVID_Trigger::on_ckAlert_clicked()
{
    // Takes the state from the box and not from an argument, so the load and default paths can
    // call it after setChecked().
    const bool on = ckAlert->isChecked();
    m_channels[Alert]->setEnabled(on);
    for (int i = 0; i < kEvents; ++i)
        m_svid->Event(i)->SetAlertOption(on);
}

void SVID_Trigger::on_ckAUX_clicked(bool checked)
{
    m_channels[Aux]->setEnabled(checked);
    for (int i = 0; i < kEvents; ++i)
        m_svid->Event(i)->SetAuxOption(checked);
}

void SVID_Trigger::MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count)
{
    // A negative length would make mid() take the whole list, hence the clamp to 0. Channels 4, 5,
    // 6, 7 with a count of 2 give the signals 4, 5, 0, 0. A null record is ignored.
    if (record)
        SVIDTriggerRecord::MakeDefaultRecord(*record, channels.mid(0, qMax(0, count)));
}
