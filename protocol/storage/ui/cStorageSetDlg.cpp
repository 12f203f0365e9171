/*
 * Edits the trigger, length filter, supply and tuning settings in a raw byte block, which it
 * reaches through a table of offsets. Load methods bring block values into the widgets and Store
 * methods write them back, but some clicks change the block at once: choosing CMD or DATA stores
 * the trigger kind and may set up an empty trigger, and an accepted sub-dialog stores its result.
 * Loaders set a widget and then emit its clicked signal, so texts and enabled states come from the
 * same slots as after a user's click.
 */
#include "protocol/storage/ui/cStorageSetDlg.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/core/ProtocolModuleTable.h"
#include "protocol/storage/fieldtables/SDFrameFields.h"
#include "protocol/storage/ui/StorageTrigDialogs.h"
#include "storage/core/TuningSetting.h"
#include "storage/core/VoltageCheck.h"
#include "storage/ui/KDN_TunningDlg.h"
#include "storage/ui/cVoltChk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstring>

namespace Block = ProtocolConfigBlock;

// File-local names kept out of the unity batch's anonymous namespace.
namespace StoragePagePieces {
// Inside a 36-byte trigger object: the set-up byte (low five bits 0: never
// set up), the command byte and its mask.
constexpr int kObjectSetupByte = 1;
constexpr int kObjectCommandByte = 2;
constexpr int kObjectCommandMask = 19;
constexpr quint8 kWholeByteMask = 0xFF;
constexpr quint8 kAnyCommandMask = 0xC0; // start and transmission bits only
constexpr quint8 kAnyCommandByte = 0x40;
// Inside the protocol bytes: the data pattern's length, values and masks.
constexpr int kPatternLengthByte = 30;
constexpr int kPatternValues = 31;
// The masks start 16 bytes after the values, so a pattern has room for 16 bytes; a value index of
// 16 would already hit the first mask.
constexpr int kPatternMasks = 47;
constexpr int kNewPatternLength = 8;
constexpr int kShownPatternBytes = 4;
// Reaches past the length byte at 30, so a cleared trigger has length 0 and the next DATA click
// sets up a new pattern.
constexpr int kClearedProtocolBytes = 36;
// The trigger copy the data dialog edits (trigger record bytes 240 to 855).
constexpr int kCopyClauseBytes = 88;
constexpr int kCopyProtocolOffset = 249;
constexpr int kCopyObjectsOffset = 328;
// From 249 these bytes run up to 328, where the objects begin; eight objects of 36 bytes then end
// at 616, the size of the copy.
constexpr int kProtocolBytes = 79;
constexpr int kObjectsBytes = 8 * StorageCmdTrigDialog::kObjectBytes;
// Options byte 17: the command list index the data form shows.
constexpr int kOptionsCommandIndex = 17;
// The data-length combo: 1 to 512 bytes.
constexpr int kLengthItems = 10;
constexpr int kLengthItemWhenNone = 8;
// The supply range dialog: the block's default limits and its 0-4.00 V scale.
constexpr VoltageCheckRange kVccRangeRequest{0, 0, 60, 350, 0, 400, 0};

// Shows the pattern from its last byte downwards, four bytes at most, with X for a nibble whose
// mask bits are all 0. Value 0x3A under mask 0xF0 gives "3X"; length 8 shows bytes 7 to 4; length
// 0 gives an empty text.
QString DataPatternText(const quint8 *protocol)
{
    const int length = protocol[kPatternLengthByte] & 0x1F;
    // Five length bits can say up to 31, so the index is capped at 15 to stay inside the values.
    const int last = std::min(length, 16) - 1;
    QString text;
    for (int i = last; i >= 0 && i > last - kShownPatternBytes; --i) {
        const quint8 value = protocol[kPatternValues + i];
        const quint8 mask = protocol[kPatternMasks + i];
        text += (mask & 0xF0) ? QString::number(value >> 4, 16) : QStringLiteral("X");
        text += (mask & 0x0F) ? QString::number(value & 0x0F, 16) + QLatin1Char(' ') : QStringLiteral("X ");
    }
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The list ends at the entry whose name is null; a null list has length 0.
int CommandListLength(const SDFrameTableRef *list)
{
    int n = 0;
    while (list && list[n].name)
        ++n;
    return n;
}

// The first entry of the list that names command `number` ("CMD 17 - ..."),
// or -1.
int CommandListEntry(const SDFrameTableRef *list, int number)
{
    // The blank after the number keeps command 1 from matching "CMD 17 - ...".
    const QByteArray key = QByteArrayLiteral("CMD ") + QByteArray::number(number) + ' ';
    for (int i = 0; list && list[i].name; ++i) {
        if (QByteArray(list[i].name).contains(key))
            return i;
    }
    return -1;
}
} // namespace StoragePagePieces

using namespace StoragePagePieces;

// Keeps the pointer to the block without copying the bytes, so the block has to outlive the page.
// The widgets are children of the page or of one of its group boxes, and Qt deletes them with it.
cStorageSetDlg::cStorageSetDlg(const StoragePageOffsets &offsets, quint8 *block, QWidget *parent)
    : cCommonSetDlg(parent), m_TrigOn(new QGroupBox(this)), m_gpTrig_CD(new QGroupBox(m_TrigOn)),
      m_rbTrig_CMD(new QRadioButton(m_gpTrig_CD)), m_rbTrig_DATA(new QRadioButton(m_gpTrig_CD)),
      m_btnTrig_CD(new QPushButton(m_gpTrig_CD)), m_Trig_Err_END(new QCheckBox(m_TrigOn)),
      m_Trig_Err_CRC16(new QCheckBox(m_TrigOn)), m_Trig_Err_CRC7(new QCheckBox(m_TrigOn)),
      m_Trig_VccDrop(new QCheckBox(m_TrigOn)), m_btnTrig_VccDrop(new QPushButton(m_TrigOn)),
      m_Filter_DATA(new QCheckBox(this)), m_cbFilter_DATA(new QComboBox(this)),
      m_lbFilter_DATA(new QLabel(this)), m_gpV(new QGroupBox(this)), m_rbV0(new QRadioButton(m_gpV)),
      m_rbV1(new QRadioButton(m_gpV)), m_btnTuning(new QPushButton(this)), m_offsets(offsets), m_block(block)
{
    const struct
    {
        QWidget *widget;
        const char *name;
    } names[] = {
        {m_TrigOn, "m_TrigOn"},
        {m_gpTrig_CD, "m_gpTrig_CD"},
        {m_rbTrig_CMD, "m_rbTrig_CMD"},
        {m_rbTrig_DATA, "m_rbTrig_DATA"},
        {m_btnTrig_CD, "m_btnTrig_CD"},
        {m_Trig_Err_END, "m_Trig_Err_END"},
        {m_Trig_Err_CRC16, "m_Trig_Err_CRC16"},
        {m_Trig_Err_CRC7, "m_Trig_Err_CRC7"},
        {m_Trig_VccDrop, "m_Trig_VccDrop"},
        {m_btnTrig_VccDrop, "m_btnTrig_VccDrop"},
        {m_Filter_DATA, "m_Filter_DATA"},
        {m_cbFilter_DATA, "m_cbFilter_DATA"},
        {m_lbFilter_DATA, "m_lbFilter_DATA"},
        {m_gpV, "m_gpV"},
        {m_rbV0, "m_rbV0"},
        {m_rbV1, "m_rbV1"},
        {m_btnTuning, "m_btnTuning"},
    };
    for (const auto &n : names)
        n.widget->setObjectName(QLatin1String(n.name));

    m_TrigOn->setTitle(tr("Trigger on"));
    m_TrigOn->setCheckable(true);
    m_TrigOn->setChecked(false);
    m_gpTrig_CD->setTitle(tr("CMD/DATA"));
    // Qt checks a group box when it becomes checkable. Unlike the other two groups, this one stays
    // so until LoadTriggerGroup or DefaultSharedWidgets sets it.
    m_gpTrig_CD->setCheckable(true);
    m_rbTrig_CMD->setText(tr("CMD"));
    m_rbTrig_DATA->setText(tr("DATA"));
    m_btnTrig_CD->setText(QStringLiteral("..."));
    m_Trig_Err_END->setText(tr("End bit error"));
    m_Trig_Err_CRC16->setText(tr("CRC16 error"));
    m_Trig_Err_CRC7->setText(tr("CRC7 error"));
    m_Trig_VccDrop->setText(tr("VCC Drop"));
    m_btnTrig_VccDrop->setText(QStringLiteral("..."));
    m_Filter_DATA->setText(tr("Data Length >"));
    m_lbFilter_DATA->setText(tr("bytes"));
    m_gpV->setTitle(tr("VCC detect channel"));
    m_gpV->setCheckable(true);
    m_gpV->setChecked(false);
    m_rbV0->setText(QStringLiteral("A0"));
    m_rbV1->setText(QStringLiteral("A1"));
    m_rbV0->setChecked(true);
    m_btnTuning->setText(tr("Tuning settings"));
    // Item i stands for 2 to the power i bytes. LoadLengthFilter and StoreLengthFilter rely on
    // this to turn a size into an index and back.
    for (int i = 0; i < kLengthItems; ++i)
        m_cbFilter_DATA->addItem(QString::number(1 << i));

    // Only the insides of the group boxes are laid out here; the page's outer widgets get no
    // position from this constructor.
    auto *commandData = new QHBoxLayout(m_gpTrig_CD);
    commandData->addWidget(m_rbTrig_CMD);
    commandData->addWidget(m_rbTrig_DATA);
    commandData->addWidget(m_btnTrig_CD, 1);
    auto *trigger = new QGridLayout(m_TrigOn);
    trigger->addWidget(m_gpTrig_CD, 0, 0, 1, 3);
    trigger->addWidget(m_Trig_Err_END, 1, 0);
    trigger->addWidget(m_Trig_Err_CRC16, 1, 1);
    trigger->addWidget(m_Trig_Err_CRC7, 1, 2);
    trigger->addWidget(m_Trig_VccDrop, 2, 0);
    trigger->addWidget(m_btnTrig_VccDrop, 2, 1, 1, 2);
    auto *supply = new QHBoxLayout(m_gpV);
    supply->addWidget(m_rbV0);
    supply->addWidget(m_rbV1);

    // The slots hang on clicked, which setChecked does not emit. Code that changes a box and wants
    // its slot to run has to emit clicked itself, as the loaders do.
    connect(m_gpTrig_CD, &QGroupBox::clicked, this, &cStorageSetDlg::on_m_gpTrig_CD_clicked);
    connect(m_rbTrig_CMD, &QRadioButton::clicked, this, &cStorageSetDlg::on_m_rbTrig_CMD_clicked);
    connect(m_rbTrig_DATA, &QRadioButton::clicked, this, &cStorageSetDlg::on_m_rbTrig_DATA_clicked);
    connect(m_btnTrig_CD, &QPushButton::clicked, this, &cStorageSetDlg::on_m_btnTrig_CD_clicked);
    connect(m_Trig_VccDrop, &QCheckBox::clicked, this, &cStorageSetDlg::on_m_Trig_VccDrop_clicked);
    connect(m_btnTrig_VccDrop, &QPushButton::clicked, this, &cStorageSetDlg::on_m_btnTrig_VccDrop_clicked);
    connect(m_Filter_DATA, &QCheckBox::clicked, this, &cStorageSetDlg::on_m_Filter_DATA_clicked);
    connect(m_btnTuning, &QPushButton::clicked, this, &cStorageSetDlg::on_m_btnTuning_clicked);
}

cStorageSetDlg::~cStorageSetDlg() = default;

// Numbers in the block are 32 bits wide and addressed by byte offset; the on/off flags are single
// bytes and go through m_block directly.
int cStorageSetDlg::Field(int offset) const
{
    return Block::Read<qint32>(m_block, offset);
}

void cStorageSetDlg::SetField(int offset, int value)
{
    Block::Write<qint32>(m_block, offset, value);
}

// Points into the block itself: a write through it changes the block at once, without WriteTuning.
TuningSetting *cStorageSetDlg::Tuning() const
{
    return reinterpret_cast<TuningSetting *>(m_block + m_offsets.tuning);
}

// A copy by value; changes to it reach the block only through WriteTuning.
TuningSetting cStorageSetDlg::ReadTuning() const
{
    TuningSetting tuning;
    std::memcpy(&tuning, m_block + m_offsets.tuning, sizeof tuning);
    return tuning;
}

void cStorageSetDlg::WriteTuning(const TuningSetting &tuning)
{
    std::memcpy(m_block + m_offsets.tuning, &tuning, sizeof tuning);
}

void cStorageSetDlg::LoadLengthFilter()
{
    const bool on = m_block[m_offsets.lengthFilterOn] != 0;
    m_Filter_DATA->setChecked(on);
    emit m_Filter_DATA->clicked(on);
    int item = kLengthItems - 1;
    if (on) {
        // The lowest set bit among the low ten picks the item: 64 gives item 6, 96 gives item 5.
        // With none of them set, as for 0 or 1024, item 8 (256 bytes) is shown.
        const quint32 bits = quint32(Field(m_offsets.lengthFilter)) & ((1u << kLengthItems) - 1);
        item = bits ? qCountTrailingZeroBits(bits) : kLengthItemWhenNone;
    }
    m_cbFilter_DATA->setCurrentIndex(item);
}

void cStorageSetDlg::LoadSupplyDetect()
{
    // The stored index runs opposite to the button names: 0 is A1 and 1 is A0, and -1 means off.
    // StoreSupplyDetect writes the same mapping, so the two have to change together.
    switch (Field(m_offsets.vccIndex)) {
    case -1:
        m_rbV0->setChecked(true);
        m_gpV->setChecked(false);
        break;
    case 0:
        m_gpV->setChecked(true);
        m_rbV1->setChecked(true);
        break;
    case 1:
        m_gpV->setChecked(true);
        m_rbV0->setChecked(true);
        break;
    default:
        // An index outside -1 to 1 switches the group off and leaves the radio choice as it was.
        m_gpV->setChecked(false);
        break;
    }
}

void cStorageSetDlg::LoadTriggerGroup()
{
    m_TrigOn->setChecked(m_block[m_offsets.triggerOn] != 0);
    const bool group = m_block[m_offsets.cmdDataGroup] != 0;
    m_gpTrig_CD->setChecked(group);
    // Runs on_m_gpTrig_CD_clicked, which picks the radio button from the block's flags and, with
    // the group on, stores the trigger kind.
    emit m_gpTrig_CD->clicked(group);
}

// Brings flags, kind and list index into agreement. Run after LoadTriggerGroup with neither flag
// set, it would put the kind back to -1 and wipe the trigger object that the click had just set
// up.
void cStorageSetDlg::NormaliseTriggerFlags()
{
    quint8 &command = m_block[m_offsets.commandFlag];
    quint8 &data = m_block[m_offsets.dataFlag];
    // Two flags at once name no single trigger, so both are dropped and the stored trigger is
    // reset below as if there were none.
    if (command && data)
        command = data = 0;
    if (!command && !data) {
        // Clears the first of the eight trigger objects, the one the CMD button shows.
        std::memset(m_block + m_offsets.trigObjects, 0, StorageCmdTrigDialog::kObjectBytes);
        std::memset(m_block + m_offsets.protocolBytes, 0, kClearedProtocolBytes);
        SetField(m_offsets.commandListIndex, -1);
    }
    SetField(m_offsets.triggerKind, command ? 0 : data ? 1 : -1);
    const int index = Field(m_offsets.commandListIndex);
    // -1 stands for no entry and is kept. An index past the end becomes -1, as does every other
    // index when the page has no command list.
    if (index < -1 || index >= CommandListLength(m_offsets.commandList))
        SetField(m_offsets.commandListIndex, -1);
}

void cStorageSetDlg::LoadErrorTriggers()
{
    m_Trig_Err_END->setChecked(m_block[m_offsets.endBitError] != 0);
    m_Trig_Err_CRC7->setChecked(m_block[m_offsets.crc7Error] != 0);
    m_Trig_Err_CRC16->setChecked(m_block[m_offsets.crc16Error] != 0);
    const bool drop = m_block[m_offsets.vccDrop] != 0;
    m_Trig_VccDrop->setChecked(drop);
    // Lets the slot fill in the limits and enable or disable the range button.
    emit m_Trig_VccDrop->clicked(drop);
}

// Until this has run there is no dialog, and on_m_btnTuning_clicked returns 0 without doing
// anything. The dialog gets a pointer into the block, not a copy.
void cStorageSetDlg::CreateTuningDialog()
{
    m_tuningDlg = new KDN_TunningDlg(ProtocolModuleTable::CurrentDevice(), Tuning(), this);
}

void cStorageSetDlg::StoreLengthFilter()
{
    m_block[m_offsets.lengthFilterOn] = m_Filter_DATA->isChecked() ? 1 : 0;
    // An empty selection has index -1, which would make the shift below undefined; it is stored as
    // item 0, 1 byte. The size is written even while the filter is off.
    const int item = std::clamp(m_cbFilter_DATA->currentIndex(), 0, kLengthItems - 1);
    SetField(m_offsets.lengthFilter, 1 << item);
}

void cStorageSetDlg::StoreSupplyDetect()
{
    const bool on = m_gpV->isChecked();
    SetField(m_offsets.vccIndex, on ? (m_rbV0->isChecked() ? 1 : 0) : -1);
    // A negative offset marks a page whose block has no separate on/off byte.
    if (m_offsets.vccOn >= 0)
        m_block[m_offsets.vccOn] = on ? 1 : 0;
}

// A flag is set only when the stored kind and the checked radio button agree, so at most one of
// the two becomes 1. With kind -1 both become 0 whatever button is checked, and the next
// NormaliseTriggerFlags then clears the trigger.
void cStorageSetDlg::StoreTriggerChoices()
{
    const int kind = Field(m_offsets.triggerKind);
    m_block[m_offsets.cmdDataGroup] = m_gpTrig_CD->isChecked() ? 1 : 0;
    m_block[m_offsets.commandFlag] = kind == 0 && m_rbTrig_CMD->isChecked() ? 1 : 0;
    m_block[m_offsets.dataFlag] = kind == 1 && m_rbTrig_DATA->isChecked() ? 1 : 0;
    m_block[m_offsets.endBitError] = m_Trig_Err_END->isChecked() ? 1 : 0;
    m_block[m_offsets.crc7Error] = m_Trig_Err_CRC7->isChecked() ? 1 : 0;
    m_block[m_offsets.crc16Error] = m_Trig_Err_CRC16->isChecked() ? 1 : 0;
    m_block[m_offsets.vccDrop] = m_Trig_VccDrop->isChecked() ? 1 : 0;
    m_block[m_offsets.triggerOn] = m_TrigOn->isChecked() ? 1 : 0;
}

void cStorageSetDlg::DefaultSharedWidgets()
{
    // The group goes off first: the radio clicks emitted below then end in TakeTriggerKind, which
    // resets the button text and leaves the block's trigger alone.
    m_gpTrig_CD->setChecked(false);
    if (m_offsets.groupWritesAtOnce)
        emit m_gpTrig_CD->clicked(false);
    // Checking CMD is what releases DATA; Qt ignores an attempt to uncheck the checked button of
    // an exclusive group.
    m_rbTrig_CMD->setChecked(true);
    emit m_rbTrig_CMD->clicked(true);
    m_rbTrig_DATA->setChecked(false);
    emit m_rbTrig_DATA->clicked(false);
    m_Trig_VccDrop->setChecked(false);
    emit m_Trig_VccDrop->clicked(false);
    m_Trig_Err_CRC7->setChecked(false);
    m_Trig_Err_CRC16->setChecked(false);
    m_Trig_Err_END->setChecked(false);
    m_TrigOn->setChecked(false);
    m_Filter_DATA->setChecked(false);
    emit m_Filter_DATA->clicked(false);
    m_cbFilter_DATA->setCurrentIndex(kLengthItemWhenNone);
    m_rbV0->setChecked(true);
    m_gpV->setChecked(false);
}

// Ends by emitting a radio button's clicked signal, whose slot updates the "..." button and, with
// the group on, the trigger kind. DATA is chosen only if the group is on and the block's data flag
// is set; otherwise the CMD slot runs.
void cStorageSetDlg::on_m_gpTrig_CD_clicked(bool checked)
{
    if (m_offsets.groupWritesAtOnce)
        m_block[m_offsets.cmdDataGroup] = checked ? 1 : 0;
    // These are the flags as last loaded or stored, not the radio button the user last picked,
    // because a radio click changes only the kind.
    const quint8 command = m_block[m_offsets.commandFlag];
    const quint8 data = m_block[m_offsets.dataFlag];
    if (checked && data) {
        m_rbTrig_DATA->setChecked(true);
        emit m_rbTrig_DATA->clicked(true);
        return;
    }
    // On a page that writes at once, switching the group off keeps the radio choice; on the others
    // it falls back to CMD.
    if (checked || !m_offsets.groupWritesAtOnce)
        m_rbTrig_CMD->setChecked(true);
    emit m_rbTrig_CMD->clicked(command != 0);
}

// Guards both radio slots: with the group off it shows "..." and returns false, and the slot has
// to stop before it touches the trigger bytes.
bool cStorageSetDlg::TakeTriggerKind(int kind)
{
    if (!m_gpTrig_CD->isChecked()) {
        m_btnTrig_CD->setText(QStringLiteral("..."));
        return false;
    }
    SetField(m_offsets.triggerKind, kind);
    return true;
}

void cStorageSetDlg::on_m_rbTrig_CMD_clicked(bool)
{
    if (!TakeTriggerKind(0))
        return;
    quint8 *object = m_block + m_offsets.trigObjects;
    // An object never set up becomes one that matches any command. The upper three bits of the
    // set-up byte are kept and its low five become 1, so this happens once and later clicks keep
    // the user's command.
    if ((object[kObjectSetupByte] & 0x1F) == 0) {
        object[kObjectSetupByte] = quint8((object[kObjectSetupByte] & 0xE1) | 1);
        object[kObjectCommandMask] = kAnyCommandMask;
        object[kObjectCommandByte] = kAnyCommandByte;
    }
    // Only a fully masked command byte names a single command: 0x51 with mask 0xFF shows CMD17,
    // since 0x51 & 0x3F is 17. Any other mask shows the general text.
    m_btnTrig_CD->setText(object[kObjectCommandMask] == kWholeByteMask
                              ? QStringLiteral("CMD%1").arg(object[kObjectCommandByte] & 0x3F)
                              : tr("Any Command"));
}

void cStorageSetDlg::on_m_rbTrig_DATA_clicked(bool)
{
    if (!TakeTriggerKind(1))
        return;
    quint8 *protocol = m_block + m_offsets.protocolBytes;
    // Length 0 means no pattern yet. It becomes 8 bytes with all masks 0, shown as "XX XX XX XX",
    // and the upper three bits of the length byte stay as they were.
    if ((protocol[kPatternLengthByte] & 0x1F) == 0) {
        protocol[kPatternLengthByte] = quint8((protocol[kPatternLengthByte] & 0xE8) | kNewPatternLength);
        std::memset(protocol + kPatternValues, 0, kNewPatternLength);
        std::memset(protocol + kPatternMasks, 0, kNewPatternLength);
    }
    m_btnTrig_CD->setText(DataPatternText(protocol));
}

void cStorageSetDlg::on_m_btnTrig_CD_clicked()
{
    if (m_rbTrig_CMD->isChecked())
        EditCommandTrigger();
    else
        EditDataTrigger();
}

// Works on a copy, so a cancelled dialog leaves the block unchanged. All eight objects are copied
// both ways, though the dialog is given only the first.
void cStorageSetDlg::EditCommandTrigger()
{
    quint8 copy[StorageDataTrigDialog::kCopyBytes] = {};
    std::memcpy(copy + kCopyObjectsOffset, m_block + m_offsets.trigObjects, kObjectsBytes);
    // Only one byte of the index is read, as a signed number, so a stored -1 (0xFF) comes out as
    // -1 again.
    const int index = qint8(m_block[m_offsets.commandListIndex]);
    std::unique_ptr<StorageCmdTrigDialog> dialog = StorageTrigDialogs::CreateCmd(
        copy + kCopyObjectsOffset, index, m_offsets.mmcLists, true, false, this);
    if (!dialog)
        return;
    if (dialog->exec() == 1) {
        qint8 chosen = -1;
        dialog->GetCmdTrigSetting(copy + kCopyObjectsOffset, &chosen);
        std::memcpy(m_block + m_offsets.trigObjects, copy + kCopyObjectsOffset, kObjectsBytes);
        SetField(m_offsets.commandListIndex, chosen);
        emit m_rbTrig_CMD->clicked(true);
    }
    // Refreshes the button after a cancel too, when no signal was emitted.
    on_m_rbTrig_CMD_clicked(true);
}

// Gathers objects, protocol bytes and options from their places in the block into the dialog's
// layout, and spreads them out again only when the user accepts.
void cStorageSetDlg::EditDataTrigger()
{
    quint8 copy[StorageDataTrigDialog::kCopyBytes] = {};
    quint8 options[StorageDataTrigDialog::kOptionBytes] = {};
    std::memcpy(copy + kCopyObjectsOffset, m_block + m_offsets.trigObjects, kObjectsBytes);
    std::memcpy(copy + kCopyProtocolOffset, m_block + m_offsets.protocolBytes, kProtocolBytes);
    std::memcpy(options, m_block + m_offsets.dataOptions, sizeof options);
    const quint8 *protocol = m_block + m_offsets.protocolBytes;
    if (std::all_of(protocol, protocol + kProtocolBytes, [](quint8 b) { return b == 0; }))
        options[kOptionsCommandIndex] = m_block[m_offsets.commandListIndex];
    std::unique_ptr<StorageDataTrigDialog> dialog = StorageTrigDialogs::CreateData(this);
    if (!dialog)
        return;
    dialog->SetDataTrigSetting(copy, options);
    if (dialog->exec() == 1) {
        dialog->GetDataTrigSetting(copy, options);
        // The clause part of the copy went in as zeros, not from the block, so accepting replaces
        // the block's clause area with just what the dialog returned.
        std::memcpy(m_block + m_offsets.clauseArea, copy, kCopyClauseBytes);
        std::memcpy(m_block + m_offsets.trigObjects, copy + kCopyObjectsOffset, kObjectsBytes);
        std::memcpy(m_block + m_offsets.protocolBytes, copy + kCopyProtocolOffset, kProtocolBytes);
        std::memcpy(m_block + m_offsets.dataOptions, options, sizeof options);
        const quint8 *object = m_block + m_offsets.trigObjects;
        // Keeps the masked bits of the six-bit command number, so the command list index can
        // follow the command chosen in the data dialog: 0x51 under mask 0xFF gives 17. If the list
        // has no such command, the old index stays.
        const int number = object[kObjectCommandByte] & object[kObjectCommandMask] & 0x3F;
        const int entry = CommandListEntry(m_offsets.commandList, number);
        if (entry >= 0)
            SetField(m_offsets.commandListIndex, entry);
        emit m_rbTrig_DATA->clicked(true);
    }
    on_m_rbTrig_DATA_clicked(true);
}

// Shows the block's limits while the box is on and "..." while it is off. It writes nothing;
// StoreTriggerChoices saves the check state.
void cStorageSetDlg::on_m_Trig_VccDrop_clicked(bool checked)
{
    m_btnTrig_VccDrop->setText(
        checked ? QStringLiteral("%1 - %2").arg(FormatVddLimitText(Field(m_offsets.vccLow)),
                                                FormatVddLimitText(Field(m_offsets.vccHigh)))
                : QStringLiteral("..."));
    m_btnTrig_VccDrop->setEnabled(checked);
}

void cStorageSetDlg::on_m_btnTrig_VccDrop_clicked()
{
    EditVccDropRange();
    // Shows the new limits, or the unchanged ones after a cancel, and leaves the button enabled.
    on_m_Trig_VccDrop_clicked(true);
}

void cStorageSetDlg::EditVccDropRange()
{
    // Only the two limits come from the block; the rest of the request stays as in the constant.
    VoltageCheckRange request = kVccRangeRequest;
    request.limitA = Field(m_offsets.vccLow);
    request.limitB = Field(m_offsets.vccHigh);
    cVoltChk dialog(request);
    if (dialog.exec() != 1)
        return;
    const VoltageCheckRange chosen = dialog.Range();
    StoreVccDropLimits(chosen.limitA, chosen.limitB);
}

// Handles at 350 and 60 are stored as low 60 and high 350.
void cStorageSetDlg::StoreVccDropLimits(int first, int second)
{
    // The dialog gives its two handles in either order; a low limit above
    // the high one would make every reading a drop.
    SetField(m_offsets.vccLow, std::min(first, second));
    SetField(m_offsets.vccHigh, std::max(first, second));
}

// Only enables or disables the size controls; the block changes in StoreLengthFilter.
void cStorageSetDlg::on_m_Filter_DATA_clicked(bool checked)
{
    m_cbFilter_DATA->setEnabled(checked);
    m_lbFilter_DATA->setEnabled(checked);
}

// Returns the dialog's result, or 0 when no dialog has been created.
int cStorageSetDlg::on_m_btnTuning_clicked()
{
    if (!m_tuningDlg)
        return 0;
    // Comes before LoadAutoSave and exec, so its preparations are done when the dialog loads and
    // opens.
    PrepareTuningRun();
    m_tuningDlg->LoadAutoSave(m_offsets.emmcTuningFile, OneLineTuning());
    const int result = m_tuningDlg->exec();
    if (result == 1) {
        // Set before the call below, so TuningRunAccepted already finds the block marked as tuned.
        // Any result other than 1 leaves the mark as it was.
        m_block[m_offsets.tuned] = 1;
        TuningRunAccepted();
    }
    return result;
}
