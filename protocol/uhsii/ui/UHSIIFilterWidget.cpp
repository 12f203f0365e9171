/*
 * Shows the UHS-II display filter as a panel of check boxes and lane radios and moves its state to
 * and from the filter's byte block. The constructor builds the controls, binds the button slots by
 * object name and loads the stored state through FilterUpdate2UI. FilterApply goes the other way:
 * it collects the controls into a local copy, works out whether any rule is in force, and writes
 * the fields under the block's lock. Without a block of the expected size the panel still works,
 * but nothing is read or stored.
 */
#include "protocol/uhsii/ui/UHSIIFilterWidget.h"

#include "protocol/core/cProtocolFilter.h"
#include "protocol/core/cProtocolModule.h"
#include "protocol/storage/ui/StoragePanelStyle.h"
#include "protocol/uhsii/core/UHSIILayout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

// Named apart from the library's other sources (unity batches).
namespace UHSIIFilterPanelParts {
using namespace UHSIILayout;

// Row order is the block's: SYN, BSYN, DIR, LIDL, DIDL, SDB/EDB.
const char *const kLssNames[] = {"SYN", "BSYN", "DIR", "LIDL", "DIDL", "SDB"};
const char *const kLssCaptions[] = {"SYN", "BSYN", "DIR", "LIDL", "DIDL", "SDB / EDB"};
// The index in this array and in the captions below is the lane value stored in the block: 0 is
// Any, 1 Both, 2 Host and 3 Card.
const char kLaneSuffix[] = {'A', 'B', 'H', 'C'};
const char *const kLaneCaptions[] = {"Any", "Both", "Host", "Card"};
// Lane choice 1 ("Both") for the idle symbols that Select All picks.
const int kBothLane = 1;
// These two rows are positions in kLssNames and have to move with it.
const int kLidlRow = 3;
const int kDidlRow = 4;

// The names become object names and the position is the entry's place in the block, so reordering
// them would change the meaning of stored filters.
const char *const kCmTranNames[] = {"m_cbCM_CCMD",      "m_cbCM_DCMD",     "m_cbCM_RES",
                                    "m_cbCM_DATA",      "m_cbCM_MSG_AMSG", "m_cbCM_MSG_FCREQ",
                                    "m_cbCM_MSG_FCRDY", "m_cbCM_MSG_STAT"};
const char *const kCmTranCaptions[] = {"CCMD", "DCMD", "RES", "DATA", "AMSG", "FCREQ", "FCRDY", "STAT"};
const char *const kSdTranNames[] = {"m_cbSD_CCMD", "m_cbSD_DCMD", "m_cbSD_RES", "m_cbSD_DATA",
                                    "m_cbSD_MSG_EBSY"};
const char *const kSdTranCaptions[] = {"CCMD", "DCMD", "RES", "DATA", "MSG"};

// The checks cover the name arrays only; the caption arrays are read with the same index and must
// be kept at the same length by hand.
static_assert(sizeof kLssNames / sizeof *kLssNames == kLssSymbols, "one LSS row per symbol");
static_assert(sizeof kCmTranNames / sizeof *kCmTranNames == kCmTranEntries, "one box per CM-TRAN entry");
static_assert(sizeof kSdTranNames / sizeof *kSdTranNames == kSdTranEntries, "one box per SD-TRAN entry");

// Free functions have no tr(), so the translation context is named explicitly. The parent owns the
// new box.
QCheckBox *MakeBox(QWidget *parent, const QString &name, const char *caption)
{
    auto *box = new QCheckBox(QCoreApplication::translate("UHSIIFilterWidget", caption), parent);
    box->setObjectName(name);
    return box;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QCoreApplication::translate("UHSIIFilterWidget", caption), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QGroupBox *MakeGroup(QWidget *parent, const char *name, const char *caption)
{
    auto *group = new QGroupBox(QCoreApplication::translate("UHSIIFilterWidget", caption), parent);
    group->setObjectName(QLatin1String(name));
    // Qt checks a group box when it is made checkable, so it is switched off again in the next
    // step.
    group->setCheckable(true);
    group->setChecked(false);
    return group;
}

// The two buttons of a group, under its boxes.
void AddButtonRow(QWidget *group, QBoxLayout *column, const char *setName, const char *clearName)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(MakeButton(group, setName, "Select All"));
    row->addWidget(MakeButton(group, clearName, "Deselect All"));
    column->addLayout(row);
}

// Boxes two to a row.
void AddBoxGrid(QWidget *group, QBoxLayout *column, const char *const *names, const char *const *captions,
                int count, QCheckBox **out)
{
    auto *grid = new QGridLayout;
    // Fills row by row: box 4 lands in row 2, column 0 and box 5 beside it.
    for (int i = 0; i < count; ++i) {
        out[i] = MakeBox(group, QLatin1String(names[i]), captions[i]);
        grid->addWidget(out[i], i / 2, i % 2);
    }
    column->addLayout(grid);
}

// setChecked raises toggled but not clicked, so slots that wait for a click do not run from here.
void SetAll(QCheckBox *const *boxes, int count, bool on)
{
    for (int i = 0; i < count; ++i)
        boxes[i]->setChecked(on);
}

bool AnySet(const quint8 *bytes, int count)
{
    for (int i = 0; i < count; ++i) {
        if (bytes[i])
            return true;
    }
    return false;
}
} // namespace UHSIIFilterPanelParts

// Holds plain pointers to controls whose Qt parents own them; deleting the form deletes no widget.
struct UHSIIFilterWidget::Form
{
    QGroupBox *lssGroup = nullptr;
    QGroupBox *cmTranGroup = nullptr;
    QGroupBox *sdTranGroup = nullptr;
    QCheckBox *unchanged = nullptr;
    QCheckBox *vdd1 = nullptr;
    QCheckBox *vdd2 = nullptr;
};

// The order matters: controls are created and named, slots are connected by name, the groups are
// set, the stored filter is loaded, and the change signals come last. A control added after the
// connecting step would not get its named slot.
UHSIIFilterWidget::UHSIIFilterWidget(cProtocolFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter), m_form(std::make_unique<Form>())
{
    using namespace UHSIIFilterPanelParts;
    setObjectName(QStringLiteral("UHSIIFilterWidget"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    auto *column = new QVBoxLayout(this);

    m_form->lssGroup = MakeGroup(this, "m_LSSGrp", "LSS");
    // The one group that starts switched on; this state is what remains if there is no block to
    // read.
    m_form->lssGroup->setChecked(true);
    auto *lssColumn = new QVBoxLayout(m_form->lssGroup);
    auto *lssGrid = new QGridLayout;
    for (int i = 0; i < kLssRows; ++i) {
        const QString symbol = QLatin1String(kLssNames[i]);
        m_lssBoxes[i] = MakeBox(m_form->lssGroup, QStringLiteral("m_cbLSS_") + symbol, kLssCaptions[i]);
        lssGrid->addWidget(m_lssBoxes[i], i, 0);
        // Each row's radios have a container of their own: exclusive within
        // the row only.
        auto *lanes = new QWidget(m_form->lssGroup);
        lanes->setObjectName(QStringLiteral("m_LSS_") + symbol + QStringLiteral("_Lanes"));
        auto *laneRow = new QHBoxLayout(lanes);
        laneRow->setContentsMargins(0, 0, 0, 0);
        for (int j = 0; j < kLaneChoices; ++j) {
            auto *radio =
                new QRadioButton(QCoreApplication::translate("UHSIIFilterWidget", kLaneCaptions[j]), lanes);
            radio->setObjectName(
                QStringLiteral("m_rbLSS_%1_%2").arg(symbol).arg(QLatin1Char(kLaneSuffix[j])));
            laneRow->addWidget(radio);
            m_lssRadios[i][j] = radio;
            // Ties the radio to the click of its row's box, not to its checked state. Code that
            // checks a box itself must therefore emit clicked as well if the radios are to follow.
            connect(m_lssBoxes[i], &QCheckBox::clicked, radio, &QWidget::setEnabled);
        }
        m_lssRadios[i][0]->setChecked(true);
        lssGrid->addWidget(lanes, i, 1);
    }
    lssColumn->addLayout(lssGrid);
    m_form->unchanged = MakeBox(m_form->lssGroup, QStringLiteral("m_cbLSS_Unchanged"), "Unchanged");
    lssColumn->addWidget(m_form->unchanged);
    AddButtonRow(m_form->lssGroup, lssColumn, "m_LSSSetBtn", "m_LSSClearBtn");
    column->addWidget(m_form->lssGroup);

    m_form->cmTranGroup = MakeGroup(this, "m_CM_TRAN_Grp", "CM-TRAN");
    auto *cmColumn = new QVBoxLayout(m_form->cmTranGroup);
    AddBoxGrid(m_form->cmTranGroup, cmColumn, kCmTranNames, kCmTranCaptions, kCmTranBoxes, m_cmTranBoxes);
    AddButtonRow(m_form->cmTranGroup, cmColumn, "m_CM_TRAN_SetBtn", "m_CM_TRAN_ClearBtn");
    column->addWidget(m_form->cmTranGroup);

    m_form->sdTranGroup = MakeGroup(this, "m_SD_TRAN_Grp", "SD-TRAN");
    auto *sdColumn = new QVBoxLayout(m_form->sdTranGroup);
    AddBoxGrid(m_form->sdTranGroup, sdColumn, kSdTranNames, kSdTranCaptions, kSdTranBoxes, m_sdTranBoxes);
    AddButtonRow(m_form->sdTranGroup, sdColumn, "m_SD_TRAN_SetBtn", "m_SD_TRAN_ClearBtn");
    column->addWidget(m_form->sdTranGroup);

    auto *vddRow = new QHBoxLayout;
    m_form->vdd1 = MakeBox(this, QStringLiteral("m_cbVDD1"), "VDD1");
    m_form->vdd2 = MakeBox(this, QStringLiteral("m_cbVDD2"), "VDD2");
    vddRow->addWidget(m_form->vdd1);
    vddRow->addWidget(m_form->vdd2);
    vddRow->addStretch(1);
    column->addLayout(vddRow);
    column->addStretch(1);

    // The radios follow their (unchecked) boxes until the user clicks one.
    for (int i = 0; i < kLssRows; ++i) {
        for (QRadioButton *radio : m_lssRadios[i])
            radio->setEnabled(m_lssBoxes[i]->isChecked());
    }
    // Binds slots called on_name_signal to the children with that object name, so renaming a
    // button here without renaming its slot breaks the link silently.
    QMetaObject::connectSlotsByName(this);
    setStyleSheet(StoragePanelStyleSheet());

    // Each group changes state once, so that its contents end enabled as
    // its stored flag says.
    const quint8 *block = Writable() ? m_filter->Block() : nullptr;
    // With no usable block the group's present state stands in for the stored flag.
    const bool lssOn = block ? block[UHSIILayout::kLssFilterOnOffset] != 0 : m_form->lssGroup->isChecked();
    const bool cmOn =
        block ? block[UHSIILayout::kCmTranFilterOnOffset] != 0 : m_form->cmTranGroup->isChecked();
    const bool sdOn =
        block ? block[UHSIILayout::kSdTranFilterOnOffset] != 0 : m_form->sdTranGroup->isChecked();
    // Setting a group to the state it already has does nothing in Qt. Going to the opposite first
    // makes sure the second call is a real change: a checked group with a stored 0 skips the first
    // call and changes on the second.
    m_form->lssGroup->setChecked(!lssOn);
    m_form->lssGroup->setChecked(lssOn);
    m_form->cmTranGroup->setChecked(!cmOn);
    m_form->cmTranGroup->setChecked(cmOn);
    m_form->sdTranGroup->setChecked(!sdOn);
    m_form->sdTranGroup->setChecked(sdOn);

    FilterUpdate2UI();
    // Done after the stored values are in place, so the setChecked calls above run before these
    // connections exist.
    ConnectChangeSignals(this);
}

// Defined here because Form is complete only in this source, and the owning pointer needs the full
// type to delete it.
UHSIIFilterWidget::~UHSIIFilterWidget() = default;

// The exact size is required because every access below uses fixed offsets into the block. All
// reading and writing of stored fields is guarded by this test.
bool UHSIIFilterWidget::Writable() const
{
    return m_filter && m_filter->Block() && m_filter->BlockSize() == UHSIILayout::kFilterSize;
}

// The controls are read into a local array first, so the lock is held only while bytes are copied.
// The change flags are cleared even when there was no block to write.
void UHSIIFilterWidget::FilterApply()
{
    using namespace UHSIILayout;
    if (Writable()) {
        quint8 fields[kFilterSize] = {};
        fields[kLssFilterOnOffset] = m_form->lssGroup->isChecked() ? 1 : 0;
        for (int i = 0; i < kLssRows; ++i) {
            fields[kLssHideOffset + i] = m_lssBoxes[i]->isChecked() ? 1 : 0;
            int lane = 0;
            // Runs downwards so that the lowest checked choice wins, and a row with no radio
            // checked keeps 0, the Any lane.
            for (int j = kLaneChoices - 1; j >= 0; --j) {
                if (m_lssRadios[i][j]->isChecked())
                    lane = j;
            }
            fields[kLssLaneOffset + i] = quint8(lane);
        }
        fields[kHideRepeatsOffset] = m_form->unchanged->isChecked() ? 1 : 0;
        fields[kCmTranFilterOnOffset] = m_form->cmTranGroup->isChecked() ? 1 : 0;
        for (int i = 0; i < kCmTranBoxes; ++i)
            fields[kCmTranHideOffset + i] = m_cmTranBoxes[i]->isChecked() ? 1 : 0;
        fields[kSdTranFilterOnOffset] = m_form->sdTranGroup->isChecked() ? 1 : 0;
        for (int i = 0; i < kSdTranBoxes; ++i)
            fields[kSdTranHideOffset + i] = m_sdTranBoxes[i]->isChecked() ? 1 : 0;
        fields[kHideVdd1Offset] = m_form->vdd1->isChecked() ? 1 : 0;
        fields[kHideVdd2Offset] = m_form->vdd2->isChecked() ? 1 : 0;

        // A group that is off adds nothing, though its entries are kept.
        const bool lssRule = fields[kLssFilterOnOffset] &&
                             (UHSIIFilterPanelParts::AnySet(fields + kLssHideOffset, kLssSymbols) ||
                              fields[kHideRepeatsOffset]);
        // With the group off but its CCMD box checked, the hide byte is still stored as 1 while
        // this rule is false. The user's choice survives without making the filter active.
        const bool cmRule = fields[kCmTranFilterOnOffset] &&
                            UHSIIFilterPanelParts::AnySet(fields + kCmTranHideOffset, kCmTranEntries);
        const bool sdRule = fields[kSdTranFilterOnOffset] &&
                            UHSIIFilterPanelParts::AnySet(fields + kSdTranHideOffset, kSdTranEntries);
        // The supply boxes belong to no group, so either one is enough to make the filter active.
        const bool active = fields[kHideVdd1Offset] || fields[kHideVdd2Offset] || lssRule || cmRule || sdRule;

        // Held to the end of this branch, so another user of the same lock sees either the old
        // fields or the complete new set.
        QMutexLocker lock(&m_filter->BlockLock());
        quint8 *block = m_filter->Block();
        // Only the panel's fields: the reserved bytes stay as stored.
        block[kFilterActiveOffset] = active ? 1 : 0;
        block[kLssFilterOnOffset] = fields[kLssFilterOnOffset];
        std::copy_n(fields + kLssHideOffset, kLssSymbols, block + kLssHideOffset);
        std::copy_n(fields + kLssLaneOffset, kLssSymbols, block + kLssLaneOffset);
        block[kCmTranFilterOnOffset] = fields[kCmTranFilterOnOffset];
        std::copy_n(fields + kCmTranHideOffset, kCmTranEntries, block + kCmTranHideOffset);
        block[kSdTranFilterOnOffset] = fields[kSdTranFilterOnOffset];
        std::copy_n(fields + kSdTranHideOffset, kSdTranEntries, block + kSdTranHideOffset);
        block[kHideVdd1Offset] = fields[kHideVdd1Offset];
        block[kHideVdd2Offset] = fields[kHideVdd2Offset];
        block[kHideRepeatsOffset] = fields[kHideRepeatsOffset];
    }
    ClearChangeFlags();
}

void UHSIIFilterWidget::FilterClear()
{
    ClearControls(this);
    // Stores the cleared controls through the normal path, which also releases the lock before it
    // is taken again below.
    FilterApply();
    if (Writable()) {
        QMutexLocker lock(&m_filter->BlockLock());
        // Forces the active byte to 0, whatever rule the cleared controls may still amount to.
        m_filter->Block()[UHSIILayout::kFilterActiveOffset] = 0;
    }
}

// Loads the controls from a snapshot of the block. An inactive filter leaves the controls as they
// are, and the change flags are cleared in either case.
void UHSIIFilterWidget::FilterUpdate2UI()
{
    using namespace UHSIILayout;
    if (Writable()) {
        quint8 block[kFilterSize];
        {
            // The inner scope ends the lock before any control is changed, so signals raised by
            // setChecked do not run while it is held.
            QMutexLocker lock(&m_filter->BlockLock());
            std::copy_n(m_filter->Block(), kFilterSize, block);
        }
        if (block[kFilterActiveOffset]) {
            ClearControls(this);
            m_form->lssGroup->setChecked(block[kLssFilterOnOffset] != 0);
            for (int i = 0; i < kLssRows; ++i) {
                m_lssBoxes[i]->setChecked(block[kLssHideOffset + i] != 0);
                const int lane = block[kLssLaneOffset + i];
                // The lane byte is used as an array index, so it is checked first: 2 selects the
                // Host radio, while 4 or more goes to the other branch.
                if (lane < kLaneChoices) {
                    m_lssRadios[i][lane]->setChecked(true);
                } else {
                    // A damaged lane checks none (Apply reads that as "Any").
                    for (QRadioButton *radio : m_lssRadios[i]) {
                        // Qt refuses to uncheck the checked button of an exclusive set, so
                        // exclusivity is lifted for the change and put back afterwards.
                        radio->setAutoExclusive(false);
                        radio->setChecked(false);
                        radio->setAutoExclusive(true);
                    }
                }
            }
            m_form->unchanged->setChecked(block[kHideRepeatsOffset] != 0);
            m_form->cmTranGroup->setChecked(block[kCmTranFilterOnOffset] != 0);
            for (int i = 0; i < kCmTranBoxes; ++i)
                m_cmTranBoxes[i]->setChecked(block[kCmTranHideOffset + i] != 0);
            m_form->sdTranGroup->setChecked(block[kSdTranFilterOnOffset] != 0);
            for (int i = 0; i < kSdTranBoxes; ++i)
                m_sdTranBoxes[i]->setChecked(block[kSdTranHideOffset + i] != 0);
            m_form->vdd1->setChecked(block[kHideVdd1Offset] != 0);
            m_form->vdd2->setChecked(block[kHideVdd2Offset] != 0);
        }
    }
    ClearChangeFlags();
}

// Switching the group on sends each box's present state again as a click, which sets its radios
// enabled or disabled to match. The boxes themselves do not change, and nothing is needed when the
// group goes off.
void UHSIIFilterWidget::on_m_LSSGrp_clicked(bool checked)
{
    if (!checked)
        return;
    for (QCheckBox *box : m_lssBoxes)
        emit box->clicked(box->isChecked());
}

void UHSIIFilterWidget::on_m_LSSSetBtn_clicked()
{
    using namespace UHSIIFilterPanelParts;
    for (int i = 0; i < kLssRows; ++i) {
        m_lssBoxes[i]->setChecked(true);
        // Sent by hand because setChecked raises no click, and the click is what enables the row's
        // radios.
        emit m_lssBoxes[i]->clicked(true);
        m_lssRadios[i][0]->setChecked(true);
    }
    // Has to follow the loop, which puts every row on Any. Checking Both here unchecks Any within
    // the same row.
    m_lssRadios[kLidlRow][kBothLane]->setChecked(true);
    m_lssRadios[kDidlRow][kBothLane]->setChecked(true);
}

void UHSIIFilterWidget::on_m_LSSClearBtn_clicked()
{
    // Only the boxes are cleared and their radios disabled; each row keeps its lane choice, and
    // the Unchanged box is not touched.
    for (QCheckBox *box : m_lssBoxes) {
        box->setChecked(false);
        emit box->clicked(false);
    }
}

void UHSIIFilterWidget::on_m_CM_TRAN_SetBtn_clicked()
{
    // No radios hang on these boxes, so setting them needs no click signal. The group's own check
    // mark stays as it is.
    UHSIIFilterPanelParts::SetAll(m_cmTranBoxes, kCmTranBoxes, true);
}

void UHSIIFilterWidget::on_m_CM_TRAN_ClearBtn_clicked()
{
    UHSIIFilterPanelParts::SetAll(m_cmTranBoxes, kCmTranBoxes, false);
}

void UHSIIFilterWidget::on_m_SD_TRAN_SetBtn_clicked()
{
    UHSIIFilterPanelParts::SetAll(m_sdTranBoxes, kSdTranBoxes, true);
}

void UHSIIFilterWidget::on_m_SD_TRAN_ClearBtn_clicked()
{
    UHSIIFilterPanelParts::SetAll(m_sdTranBoxes, kSdTranBoxes, false);
}

// Without a module the panel gets a null filter and simply stores nothing. It is created without a
// parent, so the caller has to take ownership of it.
cCommonFilterDlg *CreateUHSIIFilterWidget(cProtocolModule *module)
{
    return new UHSIIFilterWidget(module ? module->Filter() : nullptr);
}
