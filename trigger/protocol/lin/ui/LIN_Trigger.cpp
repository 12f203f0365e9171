/*
 * Builds the LIN trigger dialog and moves its settings between the controls and the clause program
 * m_lin. The constructor creates m_lin first, then the controls, then the clause area, and loads
 * the record last. ExchangeData is the link in both directions: a save collects the controls into
 * m_lin's options and then stores the record, while a load reads the record into m_lin before it
 * shows anything. The version box also drives the event editors, through a slot that passes the
 * LIN 2.2 flag to each event.
 */
#include "trigger/protocol/lin/ui/LIN_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/lin/core/LINTriggerLayout.h"
#include "trigger/protocol/lin/ui/LIN_ClauseStruct.h"
#include "trigger/protocol/lin/ui/LIN_TrigObj.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace LINTriggerLayout;

namespace {

// These are only suggestions in an editable box; a load can show a rate that is not listed.
const quint32 kLinRates[] = {300, 600, 1200, 2400, 4800, 9600, 10400, 19200, 20000};
constexpr char kLinComboStyle[] = "font: 9pt \"Arial\";";

} // namespace

LIN_Trigger::LIN_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, LINTriggerRecord::Layout(), channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName("LIN_Trigger");
    // The record is dereferenced here, so the caller must not pass null.
    m_lin = new LIN_ClauseStruct(*record);
    SetClause(m_lin);

    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left);

    QGroupBox *simple = AddSimpleGroup(left);
    // The cast relies on AddSimpleGroup giving the group a box layout.
    auto *simpleColumn = static_cast<QBoxLayout *>(simple->layout());
    ckStartFrame = AddCheck(simple, "ckStartFrame", tr("Start of frame"));
    ckEndFrame = AddCheck(simple, "ckEndFrame", tr("End of frame"));
    ckDataFrame = AddCheck(simple, "ckDataFrame", tr("Data frame"));
    ckWakeUpFrame = AddCheck(simple, "ckWakeUpFrame", tr("Wake up frame"));
    ckSyncFrame = AddCheck(simple, "ckSyncFrame", tr("Sync frame"));

    auto *errors = new QGroupBox(tr("Error Trigger"), simple);
    errors->setObjectName("gbErrorTrig");
    auto *errorColumn = new QVBoxLayout(errors);
    ckSyncError = AddCheck(errors, "ckSyncError", tr("Sync error"));
    ckParityError = AddCheck(errors, "ckParityError", tr("Parity error"));
    ckStopError = AddCheck(errors, "ckStopError", tr("Stop bit error"));
    ckChkSumError = AddCheck(errors, "ckChkSumError", tr("Checksum error"));
    auto *model = new QGroupBox(tr("Checksum mode"), errors);
    model->setObjectName("gbChecksumMode");
    auto *modelRow = new QHBoxLayout(model);
    raClassic = new QRadioButton(tr("Classic"), model);
    raClassic->setObjectName("raClassic");
    raEnhanced = new QRadioButton(tr("Enhanced"), model);
    raEnhanced->setObjectName("raEnhanced");
    modelRow->addWidget(raClassic);
    modelRow->addWidget(raEnhanced);
    errorColumn->addWidget(model);
    simpleColumn->addWidget(errors);

    // The count width is passed on because the bit-time counts of a LIN block have 19 bits.
    cbDataRate = AddRateGroup(left, kCountBits);
    cbDataRate->parentWidget()->setObjectName("gbDataRate");
    cbDataRate->setStyleSheet(kLinComboStyle);

    auto *channelGroup = new QGroupBox(tr("Channel"), this);
    channelGroup->setObjectName("gbChannel");
    auto *channelRow = new QHBoxLayout(channelGroup);
    auto *lbCH = new QLabel(tr("CH"), channelGroup);
    lbCH->setObjectName("lbCH");
    spCH = new QSpinBox(channelGroup);
    spCH->setObjectName("spCH");
    // With no channels the range becomes 0-0 instead of ending at -1.
    spCH->setRange(0, qMax(0, ChannelCount() - 1));
    // The hidden box only mirrors m_channelBox on load and default; a save reads m_channelBox.
    spCH->hide();
    m_channelBox = MakeChannelBox();
    channelRow->addWidget(lbCH);
    channelRow->addWidget(m_channelBox, 1);
    left->addWidget(channelGroup);

    cbLinVersion = new QComboBox(this);
    cbLinVersion->setObjectName("cbLinVersion");
    cbLinVersion->setStyleSheet(kLinComboStyle);
    left->addWidget(cbLinVersion);
    left->addStretch();
    left->addWidget(MakeButtonRow());

    QWidget *frame = AddClauseGroup(top);

    // The editors follow the version box from its first item on.
    connect(cbLinVersion, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LIN_Trigger::on_cbLinVersion_currentIndexChanged);
    for (quint32 rate : kLinRates)
        cbDataRate->addItem(QString::number(rate));
    // The nine preset rates leave room for one more entry.
    cbDataRate->setMaxCount(10);
    // The item order matters: index 1 means LIN 2.2 in ExchangeData and in the version slot.
    // Adding the first item moves the index from -1 to 0 and so already calls that slot.
    cbLinVersion->addItems({QStringLiteral("LIN 1.3"), QStringLiteral("LIN 2.2")});
    CreateClauseArea(frame, kEvents, 0, false);
    // Takes the size the frame has once the clause area is built as its minimum, so the layout
    // cannot squeeze it below that.
    frame->setMinimumSize(frame->size());

    // Loading has to wait until the controls exist, since ExchangeData uses them without null
    // checks.
    LoadRecord();
}

LIN_Trigger::~LIN_Trigger() = default;

// Takes exactly one Frame bit and returns null for other values. ExchangeData uses the result
// unchecked, so a bit added to its list needs a case here too.
QCheckBox *LIN_Trigger::FrameBox(quint8 bit) const
{
    switch (bit) {
    case kStartOfFrame:
        return ckStartFrame;
    case kEndOfFrame:
        return ckEndFrame;
    case kDataFrame:
        return ckDataFrame;
    case kWakeUpFrame:
        return ckWakeUpFrame;
    case kSyncFrame:
        return ckSyncFrame;
    default:
        return nullptr;
    }
}

// The same rule holds for the error bits. The version and checksum model bits have no check box
// and give null.
QCheckBox *LIN_Trigger::ErrorBox(quint8 bit) const
{
    switch (bit) {
    case kSyncError:
        return ckSyncError;
    case kParityError:
        return ckParityError;
    case kStopBitError:
        return ckStopError;
    case kChecksumError:
        return ckChkSumError;
    default:
        return nullptr;
    }
}

void LIN_Trigger::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    // Uses the same function as LINTriggerRecord::BuildBlock, so both routes put the same counts
    // into bytes 139-144.
    LINTriggerRecord::AddRateBytes(record, block);
}

bool LIN_Trigger::ExchangeData(bool save)
{
    static constexpr quint8 kFrameChoices[] = {kStartOfFrame, kEndOfFrame, kDataFrame, kWakeUpFrame,
                                               kSyncFrame};
    static constexpr quint8 kErrorChoices[] = {kSyncError, kParityError, kStopBitError, kChecksumError};
    // A reference into m_lin, so the load branch sees the values that ExchangeProtocolBits has
    // just read.
    LINTrigOptions &options = m_lin->options;
    if (save) {
        ExchangeStateLayout(true);
        m_lin->SetResourceValue(0, m_channelBox->value());
        options.bitRate = cbDataRate->Rate();
        // Cleared first because the loop only adds bits. Start of frame and sync frame together
        // give 20h | 10h = 30h.
        options.frames = 0;
        for (quint8 bit : kFrameChoices)
            options.frames |= FrameBox(bit)->isChecked() ? bit : 0;
        options.errors = 0;
        for (quint8 bit : kErrorChoices)
            options.errors |= ErrorBox(bit)->isChecked() ? bit : 0;
        // The checksum model and version share this byte with the error choices: a parity error
        // with enhanced checksum under LIN 2.2 gives 08h | 40h | 20h = 68h.
        options.errors |= raEnhanced->isChecked() ? kEnhanced : 0;
        options.errors |= cbLinVersion->currentIndex() == 1 ? kVersion22 : 0;
        // Comes after the channel and options are complete, so that the stored record does not get
        // stale ones.
        StoreClauseRecord(kCodeWord);
        return true;
    }
    // Must run before the controls are set, because it fills the options and the channel word
    // shown below.
    m_lin->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    // A damaged channel word shows clamped to the box's range.
    ShowProtocolChannel(m_channelBox, m_lin->GetResourceValue(0));
    // Copies the box's value, not the raw word, so both boxes show the same clamped channel.
    spCH->setValue(m_channelBox->value());
    for (quint8 bit : kFrameChoices)
        FrameBox(bit)->setChecked(options.frames & bit);
    for (quint8 bit : kErrorChoices)
        ErrorBox(bit)->setChecked(options.errors & bit);
    // A change of index runs the version slot, which updates the event editors. If the index stays
    // the same, their flags already agree with it.
    cbLinVersion->setCurrentIndex(options.errors & kVersion22 ? 1 : 0);
    (options.errors & kEnhanced ? raEnhanced : raClassic)->setChecked(true);
    // Sets the text instead of picking an item, so a rate outside the presets is shown as stored.
    cbDataRate->setEditText(QString::number(options.bitRate));
    SyncRecordRate(true, Record());
    return true;
}

// A null record is ignored.
void LIN_Trigger::MakeRateDefaultRecord(TrigRecord *record, int flag)
{
    Q_UNUSED(flag);
    if (record)
        LINTriggerRecord::MakeRateDefault(*record);
}

void LIN_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        LINTriggerRecord::FillFromSetup(*record, setup);
}

// Start of frame ends up unchecked here, whereas the record made by MakeRateDefault has it chosen.
// The LIN version box keeps its setting.
void LIN_Trigger::on_bnDefault_clicked()
{
    cbDataRate->setEditText(QString::number(kDialogDefaultBitRate));
    raClassic->setChecked(true);
    m_channelBox->setValue(0);
    spCH->setValue(0);
    for (QCheckBox *box : {ckStartFrame, ckEndFrame, ckDataFrame, ckWakeUpFrame, ckSyncFrame, ckSyncError,
                           ckParityError, ckStopError, ckChkSumError})
        box->setChecked(false);
    ResetClauseProgram();
}

void LIN_Trigger::on_cbLinVersion_currentIndexChanged(int index)
{
    // It runs while the box is being filled too, before the clause program
    // exists.
    if (!m_lin)
        return;
    for (int i = 0; i < kEvents; ++i) {
        if (LIN_TrigObj *event = m_lin->Event(i)) {
            // The flag has to be set before the refresh, which reads it to enable the length box
            // and the data bytes. An index of -1 counts as LIN 1.3.
            event->version22 = index == 1;
            event->RefreshDataEnables();
        }
    }
}
