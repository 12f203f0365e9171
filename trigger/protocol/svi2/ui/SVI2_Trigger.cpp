/*
 * Builds the dialog's side column and clause area, and moves the settings between the boxes and
 * the clause program. ExchangeData goes both ways: saving fills the resource values and options
 * and then stores the record, loading shows them in the boxes. The SVT and AUX boxes also drive
 * the event objects, so that these hold the same checks as the dialog.
 */
#include "trigger/protocol/svi2/ui/SVI2_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/svi2/core/SVI2TriggerLayout.h"
#include "trigger/protocol/svi2/core/SVI2TriggerRecord.h"
#include "trigger/protocol/svi2/ui/SVI2_ClauseStruct.h"
#include "trigger/protocol/svi2/ui/SVI2_TrigObjWidget.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace SVI2TriggerLayout;

SVI2_Trigger::SVI2_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, SVI2TriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    resize(841, 617);
    QHBoxLayout *row = MakeFormRow("SVI2_Trigger");

    QVBoxLayout *column = AddSideColumn(row);
    QCheckBox *checks[kSignals];
    gbChannel = AddChannelGroup(
        column, {{nullptr, tr("SVC")}, {nullptr, tr("SVD")}, {"ckSVT", tr("SVT")}, {"ckAUX", tr("AUX")}}, m_channels,
        checks);
    // Only the SVT and AUX places of checks are read, indexed by signal.
    ckSVT = checks[Svt];
    ckAUX = checks[Aux];
    gbSimpleTrig = AddSimpleGroup(column, tr("Error Trigger"));
    ckTrigSVDErr = AddCheck(gbSimpleTrig, "ckTrigSVDErr", tr("SVD Packet Error"));
    ckTrigSVTErr = AddCheck(gbSimpleTrig, "ckTrigSVTErr", tr("SVT Packet Error"));
    column->addStretch(1);

    QWidget *frame = AddClauseGroup(row);

    m_svi2 = new SVI2_ClauseStruct(*record);
    SetClause(m_svi2);
    CreateClauseArea(frame, kEvents, 20, false);
    frame->setMinimumSize(frame->size());
    // clicked fires for the user, not for setChecked, so code that sets these boxes has to update
    // the channel boxes and the events itself.
    connect(ckSVT, &QCheckBox::clicked, this, [this](bool checked) { on_ckSVT_clicked(checked); });
    connect(ckAUX, &QCheckBox::clicked, this, [this](bool checked) { on_ckAUX_clicked(checked); });
    // Loading comes last, once the clause and the boxes exist.
    LoadRecord();
}

bool SVI2_Trigger::ExchangeData(bool save)
{
    // A reference into the clause, so the values set here are in place before the record is
    // stored; carried is left as it was.
    SVI2TrigOptions &options = m_svi2->options;
    if (save) {
        ExchangeStateLayout(true);
        for (int k = 0; k < kSignals; ++k)
            m_svi2->SetResourceValue(k, m_channels[k]->value());
        // One box supplies both svtUsed and svtCheck.
        options.svtUsed = ckSVT->isChecked();
        options.svdPacketError = ckTrigSVDErr->isChecked();
        options.svtPacketError = ckTrigSVTErr->isChecked();
        options.svtCheck = ckSVT->isChecked();
        options.auxCheck = ckAUX->isChecked();
        StoreClauseRecord(kCodeWord);
        return true;
    }
    m_svi2->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], m_svi2->GetResourceValue(k));
    ckSVT->setChecked(options.svtUsed);
    ckSVT->setChecked(options.svtCheck);
    ckTrigSVDErr->setChecked(options.svdPacketError);
    ckTrigSVTErr->setChecked(options.svtPacketError);
    ckAUX->setChecked(options.auxCheck);
    // The objects read their checks from the record themselves; only the
    // channel boxes follow the checks here.
    m_channels[Svt]->setEnabled(options.svtCheck);
    m_channels[Aux]->setEnabled(options.auxCheck);
    SyncRecordRate(true, Record());
    return true;
}

void SVI2_Trigger::on_bnDefault_clicked()
{
    // SVC, SVD, SVT and AUX go to channels 0 to 3.
    for (int k = 0; k < kSignals; ++k)
        ShowProtocolChannel(m_channels[k], k);
    ckSVT->setChecked(true);
    ckTrigSVDErr->setChecked(false);
    ckTrigSVTErr->setChecked(false);
    ckAUX->setChecked(false);
    // The objects follow the checks, or an editor would keep a group the
    // dialog no longer offers.
    on_ckSVT_clicked(true);
    on_ckAUX_clicked(false);
    ResetClauseProgram();
}

void SVI2_Trigger::on_ckSVT_clicked(bool checked)
{
    m_channels[Svt]->setEnabled(checked);
    // Each event stores the shared check byte, so one left out could write the old check back.
    for (int i = 0; i < kEvents; ++i)
        m_svi2->Event(i)->SetSvtCheck(checked);
}

void SVI2_Trigger::on_ckAUX_clicked(bool checked)
{
    m_channels[Aux]->setEnabled(checked);
    for (int i = 0; i < kEvents; ++i)
        m_svi2->Event(i)->SetAuxCheck(checked);
}

void SVI2_Trigger::MakeDefaultRecord(TrigRecord *record, const QVector<int> &channels, int count)
{
    // Clamped at 0 because mid takes the rest of the list for a length of -1; a count of 0 or less
    // gives an empty list. A null record is skipped.
    if (record)
        SVI2TriggerRecord::MakeDefaultRecord(*record, channels.mid(0, qMax(0, count)));
}
