/*
 * Builds the PROFIBUS trigger dialog and moves its settings between the controls, the clause
 * object's options and the trigger record. The constructor creates the clause object first, then
 * the controls, fills the combos and loads the record last. ExchangeData carries data both ways:
 * saving gathers the controls into the options before the record is stored, loading takes the
 * options and sets the controls from them. The parity controls follow the Parity Error box, and
 * code that sets that box has to refresh them itself.
 */
#include "trigger/protocol/profibus/ui/ProfiBus_Trigger.h"

#include "app/kit/VxSpinBox.h"
#include "trigger/protocol/profibus/ui/ProfiBus_ClauseStruct.h"
#include "trigger/protocol/ui/ProtocolChannelBox.h"
#include "trigger/protocol/ui/ProtocolRateCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <iterator>

using namespace ProfiBusTriggerRecord;

namespace {

// The first entry is also the rate that on_bnDefault_clicked sets.
const quint32 kProfiBusRates[] = {9600,   19200,   45450,   93750,   187500,
                                  500000, 1500000, 3000000, 6000000, 12000000};

// Choice k of the dialog and its bit: 0-5 in record byte 337, 6-7 in 336.
struct ProfiBusChoiceRow
{
    // Index into m_choices, so reordering the rows changes the display but not the stored bits.
    int k;
    const char *name;
    const char *text;
};
// In the order the group shows them.
constexpr ProfiBusChoiceRow kProfiBusChoiceRows[] = {
    {6, "ckStartFrame", "Start of frame"},
    {7, "ckEndFrame", "End of frame"},
    {4, "ckChkSumErr", "Chksum Error"},
    {3, "ckSDErr", "SD Error"},
    {2, "ckEDErr", "ED Error"},
    {1, "ckLEErr", "LE Error"},
    {0, "ckDASAErr", "DA/SA Error"},
    {5, "ckParityErr", "Parity Error"},
};
constexpr int kStartChoice = 6;
constexpr int kEndChoice = 7;
constexpr int kParityChoice = 5;

QString ProfiBusRateText(quint32 rate)
{
    return QString::number(rate);
}

} // namespace

ProfiBus_Trigger::ProfiBus_Trigger(TrigRecord *record, int ignored, int channelCount, QWidget *parent)
    : ProtocolTriggerDialog(record, kLayout, channelCount, parent)
{
    Q_UNUSED(ignored);
    setObjectName("ProfiBus_Trigger");
    m_profibus = new ProfiBus_ClauseStruct(*record);
    SetClause(m_profibus);

    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left);

    QGroupBox *simple = AddSimpleGroup(left);
    // The downcast relies on AddSimpleGroup giving the group a box layout.
    auto *simpleColumn = static_cast<QBoxLayout *>(simple->layout());
    for (const ProfiBusChoiceRow &row : kProfiBusChoiceRows)
        m_choices[row.k] = AddCheck(simple, row.name, tr(row.text));
    gbParity = new QGroupBox(tr("Parity Setting"), simple);
    gbParity->setObjectName("gbParity");
    auto *parityRow = new QHBoxLayout(gbParity);
    cbParitySel = new QComboBox(gbParity);
    cbParitySel->setObjectName("cbParitySel");
    parityRow->addWidget(cbParitySel);
    simpleColumn->addWidget(gbParity);
    left->addWidget(simple);

    auto *channelGroup = new QGroupBox(tr("Channel"), this);
    channelGroup->setObjectName("groupBox_3");
    auto *channelRow = new QHBoxLayout(channelGroup);
    auto *ch = new QLabel(tr("CH"), channelGroup);
    ch->setObjectName("label_2");
    spCH = new QSpinBox(channelGroup);
    spCH->setObjectName("spCH");
    channelRow->addWidget(ch);
    channelRow->addWidget(spCH, 1);
    left->addWidget(channelGroup);

    m_rate = AddRateGroup(left, kCountBits);
    m_rate->setStyleSheet(QStringLiteral("font: 9pt \"Arial\";"));
    m_rate->setMaxCount(int(std::size(kProfiBusRates)));
    left->addStretch();

    left->addWidget(MakeButtonRow());

    QWidget *frame = AddClauseGroup(top);

    connect(m_choices[kParityChoice], &QCheckBox::clicked, this, &ProfiBus_Trigger::on_ckParityErr_clicked);

    m_channelBox = MakeChannelBox();
    // qMax keeps the range at 0 to 0 when there are no channels.
    spCH->setRange(0, qMax(0, ChannelCount() - 1));
    CreateClauseArea(frame, 8, 0, false);
    frame->setMinimumSize(frame->size());
    // spCH stays hidden; m_channelBox takes its place after the label and is the box that loading,
    // saving and the defaults use.
    spCH->hide();
    channelRow->insertWidget(1, m_channelBox, 1);
    for (quint32 rate : kProfiBusRates)
        m_rate->addItem(ProfiBusRateText(rate));
    // Even has to be item 0 and Odd item 1, because ExchangeData turns the index into kOddParity
    // and back.
    cbParitySel->addItems({"Even", "Odd"});

    LoadRecord();
}

ProfiBus_Trigger::~ProfiBus_Trigger() = default;

void ProfiBus_Trigger::AddRateBytes(const TrigRecord &record, QByteArray &block) const
{
    // The namespace qualifier is required: the bare name would find this member and call itself
    // without end.
    ProfiBusTriggerRecord::AddRateBytes(record, block);
}

bool ProfiBus_Trigger::ExchangeData(bool save)
{
    if (save) {
        ExchangeStateLayout(true);
        m_profibus->SetResourceValue(0, m_channelBox->value());
        ProfiBusTrigOptions &options = m_profibus->options;
        // Bits other than the start and end flags are kept, unlike errorChoices below, which is
        // rebuilt from zero.
        options.frameChoices = quint8((options.frameChoices & ~(kStartOfFrame | kEndOfFrame)) |
                                      (m_choices[kStartChoice]->isChecked() ? kStartOfFrame : 0) |
                                      (m_choices[kEndChoice]->isChecked() ? kEndOfFrame : 0));
        options.errorChoices = 0;
        for (int k = 0; k < 6; ++k) {
            // Box k maps to bit k: SD Error (3) and Parity Error (5) ticked give 28h.
            if (m_choices[k]->isChecked())
                options.errorChoices |= quint8(1u << k);
        }
        // Taken over even when Parity Error is off and the combo is disabled, so the selection
        // still reaches the options.
        if (cbParitySel->currentIndex() != 0)
            options.errorChoices |= kOddParity;
        options.bitRate = m_rate->Rate();
        // Comes last, since the channel and the options must be in the clause object before the
        // record is stored.
        StoreClauseRecord(kCodeWord);
        return true;
    }
    m_profibus->ExchangeProtocolBits(false);
    ExchangeStateLayout(false);
    // A damaged channel word shows clamped to the box's range.
    ShowProtocolChannel(m_channelBox, m_profibus->GetResourceValue(0));
    const ProfiBusTrigOptions &options = m_profibus->options;
    m_choices[kStartChoice]->setChecked(options.frameChoices & kStartOfFrame);
    m_choices[kEndChoice]->setChecked(options.frameChoices & kEndOfFrame);
    for (int k = 0; k < 6; ++k)
        m_choices[k]->setChecked(options.errorChoices & (1u << k));
    // Sets text instead of an index, so a rate outside kProfiBusRates can be shown too.
    m_rate->setEditText(ProfiBusRateText(options.bitRate));
    cbParitySel->setCurrentIndex(options.errorChoices & kOddParity ? 1 : 0);
    SyncRecordRate(true, Record());
    // setChecked does not emit clicked, so the parity controls are brought into line by hand.
    on_ckParityErr_clicked();
    return true;
}

void ProfiBus_Trigger::MakeRateDefaultRecord(TrigRecord *record, int port)
{
    Q_UNUSED(port);
    // A null record is ignored, as in FillFromProtocolSetting.
    if (record)
        ProfiBusTriggerRecord::MakeRateDefault(*record);
}

void ProfiBus_Trigger::FillFromProtocolSetting(TrigRecord *record, const ProtocolTriggerRecord::Setup &setup)
{
    if (record)
        ProfiBusTriggerRecord::FillFromSetup(*record, setup);
}

void ProfiBus_Trigger::on_bnDefault_clicked()
{
    m_channelBox->setValue(0);
    for (QCheckBox *box : m_choices)
        box->setChecked(false);
    m_rate->setCurrentIndex(0);
    m_rate->setEditText(ProfiBusRateText(kProfiBusRates[0]));
    cbParitySel->setCurrentIndex(0);
    ResetClauseProgram();
    on_ckParityErr_clicked();
}

void ProfiBus_Trigger::on_ckParityErr_clicked()
{
    const bool on = m_choices[kParityChoice]->isChecked();
    cbParitySel->setEnabled(on);
    gbParity->setEnabled(on);
}
