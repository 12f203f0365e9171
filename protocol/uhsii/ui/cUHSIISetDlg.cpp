/*
 * Builds the UHS-II settings page, fills it from the module's parameter block and writes it back.
 * The constructor creates the widgets, copies the condition records out of the block and then
 * emits clicked by hand, so that the slots serving the user also set the button captions. Slots
 * are bound by object name, which ties widget names to their handlers. Small tables turn a
 * condition, busy kind or rail into block offsets and widgets, so their order has to agree with
 * the enums. SettingOK gathers the check states and working copies into the block.
 */
#include "protocol/uhsii/ui/cUHSIISetDlg.h"

#include "app/core/FormatHelpers.h"
#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/storage/ui/StorageChannelArea.h"
#include "protocol/storage/ui/StorageTrigDialogs.h"
#include "protocol/uhsii/core/UHSIITrigCond.h"
#include "protocol/uhsii/core/cUHSIIParam.h"
#include "protocol/uhsii/ui/UHSIITrigDialogs.h"
#include "storage/core/ChannelRecord.h"
#include "storage/core/VoltageCheck.h"
#include "storage/core/cCustNANDData.h"
#include "storage/ui/KDN_ChannelWidget.h"
#include "storage/ui/cPeriodSet.h"
#include "storage/ui/cVoltChk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>

using namespace UHSIILayout;
namespace Block = ProtocolConfigBlock;

// File-local names kept out of the unity batch's anonymous namespace.
namespace UHSIISetPage {
// Entry i of the length list stands for 1 << i bytes, so the last one, index 12, is 4096.
constexpr int kLengthEntries = 13; // 1 to 4096 bytes
constexpr int kLaRecordBytes = int(sizeof(LaChannelRecord));
constexpr int kResponseChoices = 3;
// Where each condition record lies in the block and how many of its bytes
// the block keeps there (the response record's last four are the response
// choice, which the page writes apart). The working copies hold the
// records' full size.
struct ConditionPlace
{
    int offset;
    // `size` bytes are read from the block when the page opens, but only `stored` bytes go back in
    // SettingOK. Writing back the full size would overwrite a field that shares the record's tail.
    int stored;
    int size;
};
// Indexed by UHSIILayout::Condition, so the rows must keep the order of that enum. A swapped pair
// would load and save one condition's bytes as another's.
const ConditionPlace kConditionPlaces[kConditionCount] = {
    {kDcmdConditionOffset, kDcmdConditionSize, cUHSII_CM_DCMDTrigData::kSize},
    {kCcmdConditionOffset, kCcmdConditionSize, cUHSII_CM_CCMDTrigData::kSize},
    {kMsgConditionOffset, kMsgConditionSize, cUHSII_MSGTrigData::kSize},
    {kResConditionOffset, kResConditionSize, cUHSII_CM_RESTrigData::kSize},
    {kSdCommandConditionOffset, kSdCommandConditionSize, cUHSII_SDLegacyTrigData::kSize},
    {kSdResponseConditionOffset, kSdResponseConditionSize, cUHSII_SDLegacyTrigData::kSize},
};

// Where a busy check keeps its flag, value and unit. The text is only marked for translation in
// the table and goes through tr() in EditBusyPeriod, because the table is initialised before a
// translator can be installed.
struct BusyPlace
{
    int boxOffset;
    int valueOffset;
    int unitOffset;
    const char *text;
};
// By the page's busy kinds: the picture index is the kind.
const BusyPlace kBusyPlaces[3] = {
    {kChkEraseBusyOffset, kEraseBusyValueOffset, kEraseBusyUnitOffset,
     QT_TRANSLATE_NOOP("cUHSIISetDlg", "Check CMD38 (Erase) Busy Period")},
    {kChkReadBusyOffset, kReadBusyValueOffset, kReadBusyUnitOffset,
     QT_TRANSLATE_NOOP("cUHSIISetDlg", "Check CMD18 (Read Multiple Block) Busy Period")},
    {kChkWriteBusyOffset, kWriteBusyValueOffset, kWriteBusyUnitOffset,
     QT_TRANSLATE_NOOP("cUHSIISetDlg", "Check CMD25 (Write Multiple Block) Busy Period")},
};

// The block offsets of a rail's two limits, followed by the fixed nominal and scale bounds that
// EditVddRange hands to the dialog. Only the limits are stored in the block.
struct VddPlace
{
    int lowOffset;
    int highOffset;
    int nominalLow;
    int nominalHigh;
    int scaleMin;
    int scaleMax;
};
const VddPlace kVddPlaces[2] = {
    {kVdd1LowOffset, kVdd1HighOffset, 270, 360, 0, 500},
    {kVdd2LowOffset, kVdd2HighOffset, 170, 195, 150, 250},
};

// The seven check boxes in block order (offsets 406 to 412).
enum CheckBoxIndex
{
    // Each value is also the distance from kChkEraseBusyOffset, so the order is the storage order
    // and not the screen order: ReadTimeBox is 3 and its byte lies at 406 + 3 = 409.
    EraseTimeBox,
    PktErrBox,
    Crc16Box,
    ReadTimeBox,
    BusyTimeBox,
    Vdd1Box,
    Vdd2Box,
    kCheckBoxCount
};
// Maps a busy kind to its check box: kind 1 (ReadBusy) gives ReadTimeBox, which is 3. The two
// numberings differ, so one index can't stand in for the other.
const int kBusyBox[3] = {EraseTimeBox, ReadTimeBox, BusyTimeBox};
const int kVddBox[2] = {Vdd1Box, Vdd2Box};
} // namespace UHSIISetPage

using namespace UHSIISetPage;

// Loads in a fixed order: widgets first, then plain check states, then the working copies, and
// last the emitted clicks whose slots need all of these. The block pointer is taken once from the
// settings and kept for the page's life.
cUHSIISetDlg::cUHSIISetDlg(cUHSIIParam *settings, QWidget *parent)
    : cCommonSetDlg(parent), m_settings(settings), m_block(settings->Block())
{
    // The probe widget has to exist before BuildForm, which passes it on to be placed in the
    // channel area.
    m_probe = StoragePageChannelWidget(this);
    BuildForm();
    m_probe->show();
    LoadChannelWidget();

    const quint8 *b = m_block;
    for (int i = 0; i < kLogFilterCount; ++i)
        m_logBoxes[i]->setChecked(b[kLogFilterOffset + i] != 0);
    m_Filter_Unchanged->setChecked(b[kUnchangedOffset] != 0);
    for (int i = 0; i < kCheckBoxCount; ++i)
        m_checkBoxes[i]->setChecked(b[kChkEraseBusyOffset + i] != 0);

    // The working copies must be filled before clicked is emitted below, since the caption slots
    // read their text from them. QByteArray makes a deep copy here, so condition edits stay out of
    // the block until SettingOK.
    for (int c = 0; c < kConditionCount; ++c)
        m_conditions[c] = QByteArray(reinterpret_cast<const char *>(b) + kConditionPlaces[c].offset,
                                     kConditionPlaces[c].size);

    // The loop stops before SdResponseCondition, the last condition, because that one is chosen by
    // radio buttons and its m_condBoxes entry stays null.
    for (int c = 0; c < SdResponseCondition; ++c) {
        const bool on = b[kCondEnableOffset + c] != 0;
        m_condBoxes[c]->setChecked(on);
        // setChecked does not emit clicked, so the signal is sent by hand. It runs both the
        // connection that enables the button and the slot that writes its caption.
        emit m_condBoxes[c]->clicked(on);
    }

    // A stored choice the page does not know reads as "No RES".
    const quint32 choice = Field(kResponseChoiceOffset);
    // The range check is made on the unsigned value, so a stored 0xFFFFFFFF falls back to 0 just
    // as 3 does, and the result is a valid index into m_responseRadios.
    m_responseChoice = choice < quint32(kResponseChoices) ? qint32(choice) : 0;
    m_responseRadios[m_responseChoice]->setChecked(true);
    QPushButton *response = m_condButtons[SdResponseCondition];
    // Only choice 1 (NACK=0) uses the response record, so it alone shows a summary. The other two
    // choices switch the button off.
    if (m_responseChoice == 1) {
        response->setText(ConditionText(SdResponseCondition));
    } else {
        response->setEnabled(false);
        response->setText(QStringLiteral("..."));
    }

    m_TrigOn->setChecked(b[kTriggerOnOffset] != 0);
    const int vddChecks[2] = {kVdd1CheckOffset, kVdd2CheckOffset};
    // Each rail also has a check byte of its own. It is loaded after the block-order run and
    // therefore decides the box state; SettingOK writes the same state to both places.
    for (int rail = 0; rail < 2; ++rail) {
        QCheckBox *box = m_checkBoxes[kVddBox[rail]];
        box->setChecked(b[vddChecks[rail]] != 0);
        emit box->clicked(box->isChecked());
    }
    // The busy boxes were already set above, so only the signal is sent, to enable the buttons and
    // show the stored period. BusyCaption reads value and unit directly from the block.
    for (int kind : {WriteBusy, ReadBusy, EraseBusy}) {
        const bool on = b[kBusyPlaces[kind].boxOffset] != 0;
        emit m_checkBoxes[kBusyBox[kind]]->clicked(on);
    }

    LoadLengthFilter();
    // Connected last, when loading has finished setting the widgets.
    ConnectChangeSignals(this);
}

cUHSIISetDlg::~cUHSIISetDlg() = default;

quint32 cUHSIISetDlg::Field(int offset) const
{
    return Block::Read<quint32>(m_block, offset);
}

// Writes straight into the settings block. A value set from a dialog therefore stays there even if
// SettingOK is not called afterwards.
void cUHSIISetDlg::SetField(int offset, quint32 value)
{
    Block::Write<quint32>(m_block, offset, value);
}

void cUHSIISetDlg::BuildForm()
{
    setObjectName(QStringLiteral("cUHSIISetDlg"));
    setWindowTitle(QStringLiteral("Form"));
    setFont(QFont(QStringLiteral("Arial"), 10));

    // The returned grid belongs to the channel area widget, and its parent widget is what goes
    // into the page layout.
    m_ChannelGridLayout = PlaceStorageChannelArea(this, m_probe);
    QWidget *channelArea = m_ChannelGridLayout->parentWidget();

    auto *groups = new QVBoxLayout;
    groups->addWidget(BuildLogFilter());
    groups->addWidget(BuildTriggerGroup());
    groups->addStretch(1);
    auto *pageLayout = new QHBoxLayout(this);
    pageLayout->addWidget(channelArea);
    pageLayout->addLayout(groups, 1);
    // Binds slots named on_<object name>_<signal> to the child widgets. It must run after all of
    // them exist and have their object names; renaming a widget without its slot leaves the slot
    // unconnected.
    QMetaObject::connectSlotsByName(this);
}

QWidget *cUHSIISetDlg::BuildLogFilter()
{
    m_Log_Filter = new QGroupBox(tr("Log Filter"), this);
    m_Log_Filter->setObjectName(QStringLiteral("m_Log_Filter"));
    const char *const names[kLogFilterCount] = {"m_Filter_SYN",  "m_Filter_BSYN", "m_Filter_DIR",
                                                "m_Filter_LIDL", "m_Filter_DIDL", "m_Filter_EIDL"};
    const char *const texts[kLogFilterCount] = {"SYN", "BSYN", "DIR", "LIDL", "DIDL", "EIDL"};
    auto *grid = new QGridLayout(m_Log_Filter);
    // The index i is shared by the name, the text and the stored byte at kLogFilterOffset + i, so
    // the arrays must stay in block order. The grid is three wide: i = 4 (DIDL) lands in row 1,
    // column 1.
    for (int i = 0; i < kLogFilterCount; ++i) {
        m_logBoxes[i] = new QCheckBox(QLatin1String(texts[i]), m_Log_Filter);
        m_logBoxes[i]->setObjectName(QLatin1String(names[i]));
        grid->addWidget(m_logBoxes[i], i / 3, i % 3);
    }
    auto *setAll = new QPushButton(tr("Select All"), m_Log_Filter);
    setAll->setObjectName(QStringLiteral("m_Filter_SetAll"));
    auto *clearAll = new QPushButton(tr("Deselect All"), m_Log_Filter);
    clearAll->setObjectName(QStringLiteral("m_Filter_ClearAll"));
    grid->addWidget(setAll, 0, 3);
    grid->addWidget(clearAll, 1, 3);
    m_Filter_Unchanged = new QCheckBox(tr("Unchanged"), m_Log_Filter);
    m_Filter_Unchanged->setObjectName(QStringLiteral("m_Filter_Unchanged"));
    grid->addWidget(m_Filter_Unchanged, 2, 0);

    m_FilterPacketLenTxt = new QCheckBox(tr("Data Length > "), m_Log_Filter);
    m_FilterPacketLenTxt->setObjectName(QStringLiteral("m_FilterPacketLenTxt"));
    m_FilterPacketLen = new QComboBox(m_Log_Filter);
    m_FilterPacketLen->setObjectName(QStringLiteral("m_FilterPacketLen"));
    m_FilterPacketLen_Bytes = new QLabel(tr("bytes"), m_Log_Filter);
    m_FilterPacketLen_Bytes->setObjectName(QStringLiteral("m_FilterPacketLen_Bytes"));
    auto *lengthRow = new QHBoxLayout;
    lengthRow->addWidget(m_FilterPacketLenTxt);
    lengthRow->addWidget(m_FilterPacketLen);
    lengthRow->addWidget(m_FilterPacketLen_Bytes);
    lengthRow->addStretch(1);
    grid->addLayout(lengthRow, 3, 0, 1, 4);
    // clicked carries the new check state, which goes directly to setEnabled. A setChecked call
    // from code does not pass through here.
    connect(m_FilterPacketLenTxt, &QCheckBox::clicked, m_FilterPacketLen, &QWidget::setEnabled);
    connect(m_FilterPacketLenTxt, &QCheckBox::clicked, m_FilterPacketLen_Bytes, &QWidget::setEnabled);
    return m_Log_Filter;
}

QWidget *cUHSIISetDlg::BuildTriggerGroup()
{
    m_TrigOn = new QGroupBox(tr("Trigger On"), this);
    m_TrigOn->setObjectName(QStringLiteral("m_TrigOn"));
    m_TrigOn->setCheckable(true);
    // While a checkable group box is unchecked, Qt disables its children. Checking it enables them
    // again, except those that were explicitly disabled, such as the button of a cleared
    // condition.
    m_TrigOn->setChecked(false);
    auto *grid = new QGridLayout(m_TrigOn);

    const auto box = [this](const char *name, const QString &text) {
        auto *b = new QCheckBox(text, m_TrigOn);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    const auto button = [this](const char *name) {
        auto *b = new QPushButton(QStringLiteral("..."), m_TrigOn);
        b->setObjectName(QLatin1String(name));
        // Keeps the Enter key in a surrounding dialog from pressing one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    // A box enables its button when clicked.
    const auto pair = [](QCheckBox *b, QPushButton *p) {
        // The caption is not handled here; it comes from the box's own named slot.
        connect(b, &QCheckBox::clicked, p, &QWidget::setEnabled);
    };

    auto *cmLabel = new QLabel(tr("CM TRAN"), m_TrigOn);
    cmLabel->setObjectName(QStringLiteral("m_TrigCM_Txt"));
    auto *sdLabel = new QLabel(tr("SD TRAN"), m_TrigOn);
    sdLabel->setObjectName(QStringLiteral("m_TrigSD_Txt"));

    struct CondRow
    {
        int condition;
        const char *box;
        const char *text;
        const char *button;
    };
    const CondRow rows[] = {
        {DcmdCondition, "m_TrigCM_DCMD", "DCMD", "m_TrigCM_DCMD_Set"},
        {CcmdCondition, "m_TrigCM_CCMD", "CCMD", "m_TrigCM_CCMD_Set"},
        {MsgCondition, "m_TrigCM_MSG", "MSG", "m_TrigCM_MSG_Set"},
        {ResCondition, "m_TrigCM_RES", "RES", "m_TrigCM_RES_Set"},
        {SdCommandCondition, "m_TrigSD_CMD", "CCMD/DCMD", "m_TrigSD_CMD_Set"},
    };
    // Fills the widget arrays by condition number, so the order of the rows table doesn't matter.
    // Placement in the grid is done separately below.
    for (const CondRow &r : rows) {
        m_condBoxes[r.condition] = box(r.box, QLatin1String(r.text));
        m_condButtons[r.condition] = button(r.button);
        pair(m_condBoxes[r.condition], m_condButtons[r.condition]);
    }
    int row = 0;
    grid->addWidget(cmLabel, row++, 0, 1, 2);
    // The screen order, which differs from the condition order used for storage. `row` moves on
    // once both cells of a line are filled.
    for (int c : {CcmdCondition, DcmdCondition, ResCondition, MsgCondition}) {
        grid->addWidget(m_condBoxes[c], row, 0);
        grid->addWidget(m_condButtons[c], row++, 1);
    }
    grid->addWidget(sdLabel, row++, 0, 1, 2);
    grid->addWidget(m_condBoxes[SdCommandCondition], row, 0);
    grid->addWidget(m_condButtons[SdCommandCondition], row++, 1);

    auto *resLabel = new QLabel(tr("RES"), m_TrigOn);
    resLabel->setObjectName(QStringLiteral("label_2"));
    const char *const radioNames[kResponseChoices] = {"m_TrigSD_RES_NACK_No", "m_TrigSD_RES_NACK_0",
                                                      "m_TrigSD_RES_NACK_1"};
    const char *const radioTexts[kResponseChoices] = {"No RES", "NACK=0", "NACK=1"};
    auto *radioRow = new QHBoxLayout;
    radioRow->addWidget(resLabel);
    // The radio index is the response choice stored in the block: 0 for no response, 1 for NACK=0,
    // 2 for NACK=1. The buttons share one parent, so Qt keeps them mutually exclusive.
    for (int i = 0; i < kResponseChoices; ++i) {
        m_responseRadios[i] = new QRadioButton(QLatin1String(radioTexts[i]), m_TrigOn);
        m_responseRadios[i]->setObjectName(QLatin1String(radioNames[i]));
        radioRow->addWidget(m_responseRadios[i]);
    }
    grid->addLayout(radioRow, row, 0);
    m_condButtons[SdResponseCondition] = button("m_TrigSD_RES_Set");
    grid->addWidget(m_condButtons[SdResponseCondition], row++, 1);
    // Only the NACK=0 radio enables the button. The slots of the other two disable it.
    connect(m_responseRadios[1], &QRadioButton::clicked, m_condButtons[SdResponseCondition],
            &QWidget::setEnabled);

    auto *line = new QFrame(m_TrigOn);
    line->setObjectName(QStringLiteral("line_3"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 2);

    m_checkBoxes[Crc16Box] = box("m_chk_CRC16", tr("CRC16 Error"));
    m_checkBoxes[PktErrBox] = box("m_chk_PktErr", tr("Packet Type Error"));
    grid->addWidget(m_checkBoxes[Crc16Box], row++, 0);
    grid->addWidget(m_checkBoxes[PktErrBox], row++, 0);

    struct CheckRow
    {
        int box;
        const char *name;
        const char *text;
        const char *button;
    };
    // Listed in screen order; the box index links a row to its storage place. The texts are only
    // marked here and translated by the tr(c.text) call in the loop.
    const CheckRow checks[] = {
        {BusyTimeBox, "m_chk_BusyTime", QT_TR_NOOP("CMD25 Busy Period"), "m_chk_BusyTimeBtn"},
        {ReadTimeBox, "m_chk_ReadTime", QT_TR_NOOP("CMD18 Busy Period"), "m_chk_ReadTimeBtn"},
        {EraseTimeBox, "m_chk_EraseTime", QT_TR_NOOP("CMD38 Busy Period"), "m_chk_EraseTimeBtn"},
        {Vdd1Box, "m_chk_VDD1", QT_TR_NOOP("VDD1 Drop"), "m_chk_VDD1_Range"},
        {Vdd2Box, "m_chk_VDD2", QT_TR_NOOP("VDD2 Drop"), "m_chk_VDD2_Range"},
    };
    for (const CheckRow &c : checks) {
        m_checkBoxes[c.box] = box(c.name, tr(c.text));
        QPushButton *b = button(c.button);
        pair(m_checkBoxes[c.box], b);
        grid->addWidget(m_checkBoxes[c.box], row, 0);
        grid->addWidget(b, row++, 1);
        // Looks up which busy kind, if any, this box belongs to. For ReadTimeBox (3) the match is
        // at kind 1, so the button becomes m_busyButtons[1]; the rail loop then finds nothing.
        for (int kind = 0; kind < 3; ++kind) {
            if (kBusyBox[kind] == c.box)
                m_busyButtons[kind] = b;
        }
        for (int rail = 0; rail < 2; ++rail) {
            if (kVddBox[rail] == c.box)
                m_vddButtons[rail] = b;
        }
    }
    grid->setColumnStretch(1, 1);
    return m_TrigOn;
}

// Copies the stored rate, channel assignments, threshold and probe selection from the block into
// the channel widget. SettingOK is the counterpart that reads them back.
void cUHSIISetDlg::LoadChannelWidget()
{
    const quint8 *b = m_block;
    m_probe->SetSampleRate(Block::Read<quint64>(b, kSampleRateOffset));
    m_probe->SetProtocol(KDN_ChannelWidget::UhsII, QString());
    m_probe->SelectDefaultProbe(true);
    LaChannelRecord la;
    // The record is copied into a local object, so its place in the byte block needs no particular
    // alignment.
    std::memcpy(&la, b + kCustomChannelsOffset, kLaRecordBytes);
    m_probe->SetLaChannels(la);
    m_probe->SetNandDecodeChannels(
        cCustNANDData::FromBytes(reinterpret_cast<const char *>(b) + kNandChannelsOffset, kNandChannelsSize));
    m_probe->SetThreshold(Block::Read<qint16>(b, kThresholdOffset));
    m_probe->SetSecondarySelection(b[kCustomProbeUsedOffset] != 0, qint32(Field(kCustomProbeKindOffset)));
}

// Fills the list and selects the entry for the stored limit. It runs once, from the constructor; a
// second call would append the entries again.
void cUHSIISetDlg::LoadLengthFilter()
{
    for (int i = 0; i < kLengthEntries; ++i)
        m_FilterPacketLen->addItem(QString::number(1 << i));
    const quint32 limit = Field(kLogDataLengthLimitOffset);
    // The default limit doubles as the mark for a filter that is off. The signal is emitted to
    // grey out the list and its label, and the last entry is preselected for when the user turns
    // the filter on.
    if (limit == kDefaultLogDataLengthLimit) {
        m_FilterPacketLenTxt->setChecked(false);
        emit m_FilterPacketLenTxt->clicked(false);
        m_FilterPacketLen->setCurrentIndex(kLengthEntries - 1);
        return;
    }
    m_FilterPacketLenTxt->setChecked(true);
    // Ends on the largest power of two not above the limit. A non-default limit of 100 matches 1
    // to 64 and selects index 6, so a later SettingOK stores 64. A non-default value above 4096
    // selects the last entry.
    for (int i = 0; i < kLengthEntries; ++i) {
        if (limit >= (1u << i))
            m_FilterPacketLen->setCurrentIndex(i);
    }
}

// Writes the page state to the block. Busy periods and voltage limits are not handled here,
// because their dialogs have already stored them.
void cUHSIISetDlg::SettingOK()
{
    quint8 *b = m_block;
    Block::Write<quint64>(b, kSampleRateOffset, m_probe->SampleRate());
    // Sets the bit without touching the other mode flags in the same byte.
    b[kModeFlagsOffset] |= kHighRateModeBit;

    // `kind` starts at 0 so that a defined value is stored even if SecondarySelection leaves it
    // alone.
    int kind = 0;
    b[kCustomProbeUsedOffset] = m_probe->SecondarySelection(&kind) ? 1 : 0;
    SetField(kCustomProbeKindOffset, quint32(kind));
    // Channels, threshold and mask are written only while the secondary probe is selected;
    // otherwise the block keeps what it had.
    if (b[kCustomProbeUsedOffset]) {
        const LaChannelRecord la = m_probe->LaChannels();
        std::memcpy(b + kCustomChannelsOffset, &la, kLaRecordBytes);
        const cCustNANDData nand = m_probe->NandDecodeChannels();
        std::memcpy(b + kNandChannelsOffset, nand.constData(), kNandChannelsSize);
        Block::Write<qint16>(b, kThresholdOffset, qint16(m_probe->Threshold()));
        // The kind decides whose mask is stored: 0 takes the NAND decode channels, any other value
        // the LA channels.
        Block::Write<quint64>(b, kWord32Offset,
                              kind != 0 ? m_probe->LaChannelMask() : m_probe->NandDecodeChannelMask());
    }

    for (int i = 0; i < kLogFilterCount; ++i)
        b[kLogFilterOffset + i] = m_logBoxes[i]->isChecked() ? 1 : 0;
    b[kUnchangedOffset] = m_Filter_Unchanged->isChecked() ? 1 : 0;
    for (int i = 0; i < kCheckBoxCount; ++i)
        b[kChkEraseBusyOffset + i] = m_checkBoxes[i]->isChecked() ? 1 : 0;
    for (int c = 0; c < SdResponseCondition; ++c)
        b[kCondEnableOffset + c] = m_condBoxes[c]->isChecked() ? 1 : 0;

    // The response enable flag follows from the radios: choice 0 leaves it 0, choices 1 and 2 set
    // it to 1. With no radio checked the flag is 0 and the earlier m_responseChoice is kept.
    b[kCondEnableOffset + SdResponseCondition] = 0;
    for (int i = 0; i < kResponseChoices; ++i) {
        if (m_responseRadios[i]->isChecked()) {
            m_responseChoice = i;
            b[kCondEnableOffset + SdResponseCondition] = i != 0 ? 1 : 0;
            break;
        }
    }

    for (int c = 0; c < kConditionCount; ++c) {
        quint8 *record = b + kConditionPlaces[c].offset;
        // Only the stored length is copied, because the full working copy still holds the tail
        // bytes as they were when the page opened.
        std::memcpy(record, m_conditions[c].constData(), size_t(kConditionPlaces[c].stored));
        // The head is cleared in the block after the copy, so the order matters. The working copy
        // keeps its own head bytes.
        std::memset(record, 0, cUHSII_TrigBuilder::kHeadSize);
    }
    SetField(kResponseChoiceOffset, quint32(m_responseChoice));

    b[kTriggerOnOffset] = m_TrigOn->isChecked() ? 1 : 0;
    b[kVdd1CheckOffset] = m_checkBoxes[Vdd1Box]->isChecked() ? 1 : 0;
    b[kVdd2CheckOffset] = m_checkBoxes[Vdd2Box]->isChecked() ? 1 : 0;

    // Turns the list index back into bytes: index 9 gives 1 << 9 = 512. With the box cleared the
    // default is stored, which LoadLengthFilter reads as filter off.
    SetField(kLogDataLengthLimitOffset, m_FilterPacketLenTxt->isChecked()
                                            ? 1u << m_FilterPacketLen->currentIndex()
                                            : kDefaultLogDataLengthLimit);
}

// Changes the widgets and two working copies but writes nothing to the block itself, so the
// defaults take effect there only through SettingOK. The stored busy periods and voltage limits
// are not reset.
void cUHSIISetDlg::SettingDefault()
{
    m_probe->SetSampleRate(kDefaultSampleRate);
    m_probe->SetSecondarySelection(false, 0);
    for (QCheckBox *box : m_logBoxes)
        box->setChecked(false);
    m_Filter_Unchanged->setChecked(true);
    for (QCheckBox *box : m_checkBoxes)
        box->setChecked(false);
    for (int c = 0; c < SdResponseCondition; ++c)
        m_condBoxes[c]->setChecked(false);
    m_TrigOn->setChecked(false);

    // The MSG and SD command conditions take their defaults; the others
    // stay as edited.
    cUHSII_MSGTrigData(Working(MsgCondition)).SetDefault();
    // The record object is a temporary built on the working bytes, so the defaults land in
    // m_conditions and need no copying back.
    cUHSII_SD_CMDTrigData(Working(SdCommandCondition)).SetDefault();

    m_FilterPacketLenTxt->setChecked(false);
    m_FilterPacketLen->setCurrentIndex(kLengthEntries - 1);
    ConnectChangeSignals(this);
}

// QByteArray::data() detaches first if the bytes are shared, so writing here doesn't alter a copy
// handed out by WorkingCondition. Fetch the pointer anew for each use and don't keep it, because a
// detach or resize moves the data.
quint8 *cUHSIISetDlg::Working(int condition)
{
    return reinterpret_cast<quint8 *>(m_conditions[condition].data());
}

// Picks the record type that matches the condition, since the raw bytes don't carry it. The SD
// command and response records have the same size but are read by different types.
QString cUHSIISetDlg::ConditionText(int condition)
{
    quint8 *bytes = Working(condition);
    switch (condition) {
    case DcmdCondition:
        return cUHSII_CM_DCMDTrigData(bytes).GetTrigText();
    case CcmdCondition:
        return cUHSII_CM_CCMDTrigData(bytes).GetTrigText();
    case MsgCondition:
        return cUHSII_MSGTrigData(bytes).GetTrigText();
    case ResCondition:
        return cUHSII_CM_RESTrigData(bytes).GetTrigText();
    case SdCommandCondition:
        return cUHSII_SD_CMDTrigData(bytes).GetTrigText();
    case SdResponseCondition:
        return cUHSII_SD_RESTrigData(bytes).GetTrigText();
    default:
        return QStringLiteral("...");
    }
}

// Reads the working copy and not the block, so the caption shows edits that have not been saved
// yet.
void cUHSIISetDlg::ConditionCaption(int condition, bool checked)
{
    m_condButtons[condition]->setText(checked ? ConditionText(condition) : QStringLiteral("..."));
}

void cUHSIISetDlg::on_m_Filter_SetAll_clicked()
{
    for (QCheckBox *box : m_logBoxes)
        box->setChecked(true);
}

void cUHSIISetDlg::on_m_Filter_ClearAll_clicked()
{
    for (QCheckBox *box : m_logBoxes)
        box->setChecked(false);
}

// Runs on a user click and on the click the constructor emits, but not after setChecked. The
// sibling condition slots work the same way.
void cUHSIISetDlg::on_m_TrigCM_CCMD_clicked(bool checked)
{
    ConditionCaption(CcmdCondition, checked);
}

void cUHSIISetDlg::on_m_TrigCM_DCMD_clicked(bool checked)
{
    ConditionCaption(DcmdCondition, checked);
}

void cUHSIISetDlg::on_m_TrigCM_MSG_clicked(bool checked)
{
    ConditionCaption(MsgCondition, checked);
}

void cUHSIISetDlg::on_m_TrigCM_RES_clicked(bool checked)
{
    ConditionCaption(ResCondition, checked);
}

void cUHSIISetDlg::on_m_TrigSD_CMD_clicked(bool checked)
{
    ConditionCaption(SdCommandCondition, checked);
}

// The dialogs edit a copy; an accepted one is assigned back into the
// working copy.
void cUHSIISetDlg::on_m_TrigCM_CCMD_Set_clicked()
{
    // The record is built on the working bytes, so the assignment inside Edit updates
    // m_conditions. A cancelled dialog changes neither the bytes nor the caption.
    cUHSII_CM_CCMDTrigData record(Working(CcmdCondition));
    if (UHSIITrigDialogs::Edit(record))
        m_condButtons[CcmdCondition]->setText(record.GetTrigText());
}

void cUHSIISetDlg::on_m_TrigCM_DCMD_Set_clicked()
{
    cUHSII_CM_DCMDTrigData record(Working(DcmdCondition));
    if (UHSIITrigDialogs::Edit(record))
        m_condButtons[DcmdCondition]->setText(record.GetTrigText());
}

void cUHSIISetDlg::on_m_TrigCM_MSG_Set_clicked()
{
    cUHSII_MSGTrigData record(Working(MsgCondition));
    if (UHSIITrigDialogs::Edit(record))
        m_condButtons[MsgCondition]->setText(record.GetTrigText());
}

void cUHSIISetDlg::on_m_TrigCM_RES_Set_clicked()
{
    cUHSII_CM_RESTrigData record(Working(ResCondition));
    if (UHSIITrigDialogs::Edit(record))
        m_condButtons[ResCondition]->setText(record.GetTrigText());
}

// Converts the condition's working record into the setting form the storage dialog understands,
// and converts it back only after acceptance. Until then just the local buffer is involved, so
// each early return leaves the working copy as it was.
bool cUHSIISetDlg::EditSdCondition(int condition)
{
    quint8 setting[LegacySdTrigSetting::kSize];
    // The two SD conditions convert through different types, so the same choice has to be made
    // here and again when the setting is taken back.
    if (condition == SdResponseCondition)
        cUHSII_SD_RESTrigData(Working(condition)).GetTrigSetting(setting);
    else
        cUHSII_SD_CMDTrigData(Working(condition)).GetTrigSetting(setting);
    std::unique_ptr<StorageSdTrigDialog> dialog = StorageTrigDialogs::CreateSd(setting, this);
    // With no dialog created, the caller sees the same result as for a cancelled edit.
    if (!dialog)
        return false;
    dialog->SetTitle(tr("Legacy SD Trigger Settings"));
    if (dialog->exec() != QDialog::Accepted)
        return false;
    dialog->GetTrigSetting(setting);
    // Working is called again so that the pointer is fresh after the modal dialog, during which
    // other code may have run.
    if (condition == SdResponseCondition)
        cUHSII_SD_RESTrigData(Working(condition)).SetTrigSetting(setting);
    else
        cUHSII_SD_CMDTrigData(Working(condition)).SetTrigSetting(setting);
    return true;
}

void cUHSIISetDlg::on_m_TrigSD_CMD_Set_clicked()
{
    if (EditSdCondition(SdCommandCondition))
        m_condButtons[SdCommandCondition]->setText(ConditionText(SdCommandCondition));
}

// The button is enabled only for NACK=0, so that radio's slot can be reused to refresh the
// caption.
void cUHSIISetDlg::on_m_TrigSD_RES_Set_clicked()
{
    if (EditSdCondition(SdResponseCondition))
        on_m_TrigSD_RES_NACK_0_clicked();
}

// Only writes the caption; the enabling comes from the separate connection made in
// BuildTriggerGroup.
void cUHSIISetDlg::on_m_TrigSD_RES_NACK_0_clicked()
{
    m_condButtons[SdResponseCondition]->setText(ConditionText(SdResponseCondition));
}

// The response record itself is kept, so its summary returns when NACK=0 is chosen again.
void cUHSIISetDlg::on_m_TrigSD_RES_NACK_1_clicked()
{
    m_condButtons[SdResponseCondition]->setEnabled(false);
    m_condButtons[SdResponseCondition]->setText(QStringLiteral("..."));
}

void cUHSIISetDlg::on_m_TrigSD_RES_NACK_No_clicked()
{
    on_m_TrigSD_RES_NACK_1_clicked();
}

// Seeds the dialog with the stored value and unit plus the defaults, and takes the result only on
// acceptance. `kind` serves both as the table row and as the picture index, so the BusyKind values
// can't be renumbered alone.
void cUHSIISetDlg::EditBusyPeriod(int kind)
{
    const BusyPlace &place = kBusyPlaces[kind];
    const BusyPeriodSetting setting{tr("Busy Period Settings"),
                                    tr(place.text),
                                    kind,
                                    Field(place.valueOffset),
                                    qint32(Field(place.unitOffset)),
                                    kDefaultBusyValue,
                                    qint32(kDefaultBusyUnit)};
    cPeriodSet dialog(setting);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const BusyPeriodSetting edited = dialog.Setting();
    SetField(place.valueOffset, edited.value);
    SetField(place.unitOffset, quint32(edited.unit));
    // Passing true is right here, because the button that opens this dialog is enabled by its
    // checked box.
    BusyCaption(kind, true);
}

// Joins the stored number and the name of its unit. It reads the block, so EditBusyPeriod has to
// store both fields before calling it.
void cUHSIISetDlg::BusyCaption(int kind, bool checked)
{
    const BusyPlace &place = kBusyPlaces[kind];
    m_busyButtons[kind]->setText(checked ? QStringLiteral("%1 %2")
                                               .arg(Field(place.valueOffset))
                                               .arg(TimeUnitName(int(Field(place.unitOffset))))
                                         : QStringLiteral("..."));
}

void cUHSIISetDlg::on_m_chk_BusyTimeBtn_clicked()
{
    EditBusyPeriod(WriteBusy);
}

void cUHSIISetDlg::on_m_chk_ReadTimeBtn_clicked()
{
    EditBusyPeriod(ReadBusy);
}

void cUHSIISetDlg::on_m_chk_EraseTimeBtn_clicked()
{
    EditBusyPeriod(EraseBusy);
}

void cUHSIISetDlg::on_m_chk_BusyTime_clicked(bool checked)
{
    BusyCaption(WriteBusy, checked);
}

void cUHSIISetDlg::on_m_chk_ReadTime_clicked(bool checked)
{
    BusyCaption(ReadBusy, checked);
}

void cUHSIISetDlg::on_m_chk_EraseTime_clicked(bool checked)
{
    BusyCaption(EraseBusy, checked);
}

// `rail` is 0 for VDD1 and 1 for VDD2, and indexes the places, the boxes and the buttons alike.
// The stored limits can change; the nominal and scale bounds come from the table.
void cUHSIISetDlg::EditVddRange(int rail)
{
    const VddPlace &place = kVddPlaces[rail];
    const VoltageCheckRange range{qint32(Field(place.lowOffset)),
                                  qint32(Field(place.highOffset)),
                                  place.nominalLow,
                                  place.nominalHigh,
                                  place.scaleMin,
                                  place.scaleMax,
                                  rail};
    cVoltChk dialog(range);
    if (dialog.exec() == QDialog::Accepted) {
        const VoltageCheckRange edited = dialog.Range();
        // limitA was filled from the low offset and limitB from the high one, so they go back in
        // the same pairing.
        SetField(place.lowOffset, quint32(edited.limitA));
        SetField(place.highOffset, quint32(edited.limitB));
    }
    // Runs after a cancel too, where it rewrites the caption from the unchanged limits.
    VddCaption(rail, true);
}

void cUHSIISetDlg::VddCaption(int rail, bool checked)
{
    const VddPlace &place = kVddPlaces[rail];
    // The two-argument arg() replaces both markers in one pass, so the text of the first limit is
    // not searched for markers. The limits are cast to signed before formatting, as they are in
    // EditVddRange.
    m_vddButtons[rail]->setText(
        checked ? QStringLiteral("%1 - %2").arg(FormatVddLimitText(qint32(Field(place.lowOffset))),
                                                FormatVddLimitText(qint32(Field(place.highOffset))))
                : QStringLiteral("..."));
}

void cUHSIISetDlg::on_m_chk_VDD1_Range_clicked()
{
    EditVddRange(0);
}

void cUHSIISetDlg::on_m_chk_VDD2_Range_clicked()
{
    EditVddRange(1);
}

void cUHSIISetDlg::on_m_chk_VDD1_clicked(bool checked)
{
    VddCaption(0, checked);
}

void cUHSIISetDlg::on_m_chk_VDD2_clicked(bool checked)
{
    VddCaption(1, checked);
}

// Returns null when there is no module or when its parameters are of another type, so the caller
// has to check the result. The page is created without a parent, which leaves its ownership to the
// caller.
cCommonSetDlg *CreateUHSIISetDlg(cProtocolModule *module)
{
    // dynamic_cast of a null pointer gives null, so a module without parameters ends in the same
    // result.
    auto *settings = module ? dynamic_cast<cUHSIIParam *>(module->Param()) : nullptr;
    return settings ? new cUHSIISetDlg(settings) : nullptr;
}
