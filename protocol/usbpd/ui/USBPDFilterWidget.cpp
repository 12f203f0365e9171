/*
 * Shows what the USB PD filter hides as two check lists and carries their state to and from the
 * filter's block. Item positions tie the two sides together: item i of a list belongs to entry i
 * of the stored list. FilterApply collects the checked items and hands them to the filter, while
 * FilterUpdate2UI checks items again from the stored entries. Both hold the filter's BlockLock
 * while they touch the block.
 */
#include "protocol/usbpd/ui/USBPDFilterWidget.h"

#include "protocol/core/ProtocolConfigBlock.h"
#include "protocol/usbpd/core/USBPDCodeNames.h"
#include "protocol/usbpd/core/USBPDLayout.h"
#include "protocol/usbpd/core/cUSBPDFilter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

using namespace USBPDLayout;
namespace Block = ProtocolConfigBlock;

// The order matters as much as the codes: a code's position here is both its list row and its
// entry in the stored block, so moving a code changes which item a stored block checks.
const int USBPDFilterWidget::kMessageCodes[kMessageItems] = {
    kFilterEmpty, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32, 33, 34, 35,
    49,           50, 51, 52, 53, 54, 63, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91};

namespace {
// The kinds run from 0 to CableResetKind, so an item's row is also its kind number.
constexpr int kUSBPDSOPItems = CableResetKind + 1;
const char kUSBPDListStyle[] = "background-color: rgb(201, 229, 229);";

QLabel *USBPDListTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(QFont(QStringLiteral("Arial"), 10));
    return label;
}

QPushButton *USBPDClearAllButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("ClearAll"), parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(QFont(QStringLiteral("Arial"), 9));
    return button;
}

// The items show their check box, but only the panel's press flips it: a
// click on the box would otherwise flip the pressed item twice.
QListWidget *USBPDCheckList(const char *name, const QStringList &texts, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setStyleSheet(QLatin1String(kUSBPDListStyle));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const QString &text : texts) {
        auto *item = new QListWidgetItem(text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

// Each item turns by its own state, so a mixed selection stays mixed: one checked and one
// unchecked item swap their states.
void USBPDFlipSelected(QListWidget *list)
{
    for (QListWidgetItem *item : list->selectedItems())
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void USBPDUncheckAll(QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
}

// Each entry of a stored list that is not empty checks the item of its
// index; entries past the items are passed over.
void USBPDCheckFromEntries(QListWidget *list, const quint8 *block, int offset, int entries)
{
    for (int i = 0; i < entries && i < list->count(); ++i) {
        // Only whether the entry is empty counts, not the value in it. Entries are 4 bytes wide,
        // so a filled entry at offset + 8 checks item 2.
        if (Block::Read<qint32>(block, offset + 4 * i) != kFilterEmpty)
            list->item(i)->setCheckState(Qt::Checked);
    }
}
} // namespace

// The filter may be null; Apply and the update from the block then do no more than clear the
// change flags.
USBPDFilterWidget::USBPDFilterWidget(cUSBPDFilter *filter, QWidget *parent)
    : cCommonFilterDlg(parent), m_filter(filter),
      m_bnSOPClearAll(USBPDClearAllButton("m_bnSOPClearAll", this)),
      m_bnMsgTypeClearAll(USBPDClearAllButton("m_bnMsgTypeClearAll", this))
{
    setObjectName(QStringLiteral("USBPDFilterWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial")));
    resize(387, 369);

    QStringList kinds;
    for (int kind = 0; kind < kUSBPDSOPItems; ++kind)
        kinds << USBPDCodeNames::Name(kind);
    m_ListWgtSOP = USBPDCheckList("m_ListWgtSOP", kinds, this);
    QStringList messages;
    for (int code : kMessageCodes)
        messages << (code == kFilterEmpty ? QStringLiteral("Reserved") : USBPDCodeNames::Name(code));
    m_ListWgtMsgType = USBPDCheckList("m_ListWgtMsgType", messages, this);

    auto *layout = new QVBoxLayout(this);
    auto *sopRow = new QHBoxLayout;
    sopRow->addWidget(USBPDListTitle(QStringLiteral("SOP_Sequence"), this));
    sopRow->addStretch(1);
    sopRow->addWidget(m_bnSOPClearAll);
    layout->addLayout(sopRow);
    layout->addWidget(m_ListWgtSOP, 1);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line_2"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *messageRow = new QHBoxLayout;
    messageRow->addWidget(USBPDListTitle(QStringLiteral("Message Type"), this));
    messageRow->addStretch(1);
    messageRow->addWidget(m_bnMsgTypeClearAll);
    layout->addLayout(messageRow);
    // The stretch of 3 against 1 for the kinds gives the longer message list most of the spare
    // height.
    layout->addWidget(m_ListWgtMsgType, 3);

    connect(m_ListWgtSOP, &QListWidget::itemPressed, this, &USBPDFilterWidget::Press_SOP);
    connect(m_ListWgtMsgType, &QListWidget::itemPressed, this, &USBPDFilterWidget::Press_MsgType);
    // The change signals are connected after the items are made, so filling the lists does not
    // report a change.
    connect(m_ListWgtSOP, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_ListWgtMsgType, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_bnSOPClearAll, &QPushButton::clicked, this, &USBPDFilterWidget::on_m_bnSOPClearAll_clicked);
    connect(m_bnMsgTypeClearAll, &QPushButton::clicked, this,
            &USBPDFilterWidget::on_m_bnMsgTypeClearAll_clicked);
    ConnectChangeSignals(this);
}

void USBPDFilterWidget::Press_SOP(QListWidgetItem *)
{
    USBPDFlipSelected(m_ListWgtSOP);
}

void USBPDFilterWidget::Press_MsgType(QListWidgetItem *)
{
    USBPDFlipSelected(m_ListWgtMsgType);
}

void USBPDFilterWidget::on_m_bnSOPClearAll_clicked()
{
    ClearSOPSelect();
}

void USBPDFilterWidget::on_m_bnMsgTypeClearAll_clicked()
{
    ClearMsgTypeSelect();
}

void USBPDFilterWidget::ClearSOPSelect()
{
    USBPDUncheckAll(m_ListWgtSOP);
}

void USBPDFilterWidget::ClearMsgTypeSelect()
{
    USBPDUncheckAll(m_ListWgtMsgType);
}

// Needs a filter that is not null and its BlockLock held, both of which FilterApply sees to. The
// vector starts full of empty entries, so an item that is no longer checked overwrites what was
// stored for it.
void USBPDFilterWidget::ActiveChkSOP()
{
    QVector<int> kinds(kFilterKindEntries, kFilterEmpty);
    bool active = false;
    for (int i = 0; i < m_ListWgtSOP->count(); ++i) {
        if (m_ListWgtSOP->item(i)->checkState() == Qt::Checked) {
            // With items 0 and 2 checked the entries are 0, empty, 2 and then empty to the end.
            // The index is the item's row, so the list must not have more items than the block has
            // entries.
            kinds[i] = i;
            active = true;
        }
    }
    m_filter->SetHiddenKinds(kinds, active);
    // An empty list switches off only its own part. The filter as a whole stays as it was, since
    // the other list may still be in use.
    if (active)
        m_filter->SetEnabled(true);
}

// Works as ActiveChkSOP does and under the same conditions, but the row is not the value here:
// item 1 stores code 17, taken from kMessageCodes.
void USBPDFilterWidget::ActiveChkMsgType()
{
    QVector<int> codes(kFilterCodeEntries, kFilterEmpty);
    bool active = false;
    for (int i = 0; i < m_ListWgtMsgType->count(); ++i) {
        if (m_ListWgtMsgType->item(i)->checkState() == Qt::Checked) {
            codes[i] = kMessageCodes[i];
            active = true;
        }
    }
    m_filter->SetHiddenCodes(codes, active);
    if (active)
        m_filter->SetEnabled(true);
}

void USBPDFilterWidget::FilterApply()
{
    if (m_filter) {
        // The enable byte is only ever set here; Clear switches it off.
        QMutexLocker lock(&m_filter->BlockLock());
        // Both lists are written under one hold of the lock, so another holder cannot find one
        // list new and the other old.
        ActiveChkSOP();
        ActiveChkMsgType();
    }
    ClearChangeFlags();
}

void USBPDFilterWidget::FilterClear()
{
    // Unchecks the items first; the filter itself is left to ClearFilterShared.
    ClearSOPSelect();
    ClearMsgTypeSelect();
    ClearFilterShared(m_filter);
}

void USBPDFilterWidget::FilterUpdate2UI()
{
    if (m_filter) {
        QMutexLocker lock(&m_filter->BlockLock());
        const quint8 *b = m_filter->Block();
        // With the filter off the lists are left as they stand, so checks that were not applied
        // are not wiped.
        if (b[kFilterEnabledOffset] != 0) {
            // The calls below only ever check items, so old checks have to go first.
            ClearControls(this);
            if (b[kFilterKindsOnOffset] != 0)
                USBPDCheckFromEntries(m_ListWgtSOP, b, kFilterKindsOffset, kFilterKindEntries);
            if (b[kFilterCodesOnOffset] != 0)
                USBPDCheckFromEntries(m_ListWgtMsgType, b, kFilterCodesOffset, kFilterCodeEntries);
        }
    }
    // Checking items above fires itemChanged, which is wired to On_WidgetChange, so the flags are
    // cleared last.
    ClearChangeFlags();
}
